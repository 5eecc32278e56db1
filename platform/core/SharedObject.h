#pragma once

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace plat {

// A system library loaded by name at run time, and its functions found by
// name. Handles are never closed: what is loaded stays for the process.
class SharedObject {
public:
    // The library's handle, or null with `error` saying why.
    static void* open(const char* name, std::string& error)
    {
        void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error = std::string("cannot load ") + name + ": " + (why ? why : "unknown error");
        }
        return handle;
    }

    // Sets `out` to `symbol` from the first of `handles` that has it; when
    // none has it, false, and `missing` names the first symbol not found.
    template <typename F>
    static bool find(std::initializer_list<void*> handles, const char* symbol, F& out, std::string& missing)
    {
        for (void* handle : handles) {
            out = reinterpret_cast<F>(::dlsym(handle, symbol));
            if (out)
                return true;
        }
        if (missing.empty())
            missing = std::string("no ") + symbol;
        return false;
    }
};

} // namespace plat
