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

// A libcurl built with libssh2 sets it up in curl_global_init, and libssh2's
// set-up sets up its crypto library for SCP and SFTP: with OpenSSL that is
// every built-in crypto engine, about 1.5 MB resident. No exchange here may
// use those protocols (only HTTP and HTTPS are allowed), so libssh2, when the
// libcurl just loaded brought it, is set up first without its crypto; its
// later set-ups only count. Under the load lock: libssh2's set-up is not
// thread-safe, and nothing else here sets it up.
void setUpSshWithoutCrypto()
{
    void* ssh = ::dlopen("libssh2.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!ssh)
        return;
    constexpr int kNoCrypto = 0x0001; // LIBSSH2_INIT_NO_CRYPTO
    int (*init)(int) = nullptr;
    std::string missing;
    if (SharedObject::find({ssh}, "libssh2_init", init, missing))
        init(kNoCrypto);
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
    ok = SharedObject::find({handle}, "curl_version_info", lib->version_info, missing) && ok;
    if (!ok) {
        result.error = std::string(name) + " is too old: " + missing;
        return result;
    }
    setUpSshWithoutCrypto();
    if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        result.error = std::string(name) + " could not be set up";
        return result;
    }
    lib->file = name;
    result.library = std::move(lib);
    return result;
}

Loaded& loadNamed(const char* name)
{
    auto it = loaded().find(name);
    if (it == loaded().end())
        it = loaded().emplace(name, open(name)).first;
    return it->second;
}

} // namespace

std::shared_ptr<const CurlLibrary> CurlLibrary::load(std::string& error, const char* name)
{
    std::lock_guard guard(loadedLock);
    if (!name) {
        if (const Loaded& preferred = loadNamed(kGnuTlsName); preferred.library) {
            error.clear();
            return preferred.library;
        }
        name = kName;
    }
    const Loaded& l = loadNamed(name);
    error = l.error;
    return l.library;
}

} // namespace plat
