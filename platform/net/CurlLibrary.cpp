#include "platform/net/CurlLibrary.h"

#include "platform/core/SharedObject.h"

#include <map>
#include <memory>
#include <mutex>

namespace plat {

namespace {

struct Loaded {
    // Shared with every client that uses it, so that a client outliving this
    // table at the process's exit still has its library.
    std::shared_ptr<const CurlLibrary> library; // null when loading failed
    std::string error;
};

std::mutex loadedLock; // guards loaded()
std::map<std::string, Loaded>& loaded()
{
    static std::map<std::string, Loaded> byName;
    return byName;
}

Loaded open(const char* name)
{
    Loaded result;
    // Never closed: libcurl's global state and its TLS library's last as
    // long as the process.
    void* handle = SharedObject::open(name, result.error);
    if (!handle)
        return result;
    auto lib = std::make_unique<CurlLibrary>();
    std::string missing;
    bool ok = true;
    ok = SharedObject::find({handle}, "curl_global_init", lib->global_init, missing) && ok;
    ok = SharedObject::find({handle}, "curl_easy_init", lib->easy_init, missing) && ok;
    ok = SharedObject::find({handle}, "curl_easy_cleanup", lib->easy_cleanup, missing) && ok;
    ok = SharedObject::find({handle}, "curl_easy_setopt", lib->easy_setopt, missing) && ok;
    ok = SharedObject::find({handle}, "curl_easy_getinfo", lib->easy_getinfo, missing) && ok;
    ok = SharedObject::find({handle}, "curl_easy_strerror", lib->easy_strerror, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_init", lib->multi_init, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_cleanup", lib->multi_cleanup, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_add_handle", lib->multi_add_handle, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_remove_handle", lib->multi_remove_handle, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_perform", lib->multi_perform, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_poll", lib->multi_poll, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_wakeup", lib->multi_wakeup, missing) && ok;
    ok = SharedObject::find({handle}, "curl_multi_info_read", lib->multi_info_read, missing) && ok;
    ok = SharedObject::find({handle}, "curl_share_init", lib->share_init, missing) && ok;
    ok = SharedObject::find({handle}, "curl_share_cleanup", lib->share_cleanup, missing) && ok;
    ok = SharedObject::find({handle}, "curl_share_setopt", lib->share_setopt, missing) && ok;
    ok = SharedObject::find({handle}, "curl_slist_append", lib->slist_append, missing) && ok;
    ok = SharedObject::find({handle}, "curl_slist_free_all", lib->slist_free_all, missing) && ok;
    if (!ok) {
        result.error = std::string(name) + " is too old: " + missing;
        return result;
    }
    if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        result.error = std::string(name) + " could not be set up";
        return result;
    }
    result.library = std::move(lib);
    return result;
}

} // namespace

std::shared_ptr<const CurlLibrary> CurlLibrary::load(std::string& error, const char* name)
{
    std::lock_guard guard(loadedLock);
    auto it = loaded().find(name);
    if (it == loaded().end())
        it = loaded().emplace(name, open(name)).first;
    error = it->second.error;
    return it->second.library;
}

} // namespace plat
