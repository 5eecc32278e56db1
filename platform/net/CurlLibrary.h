#pragma once

#include <memory>
#include <curl/curl.h>

#include <string>

namespace plat {

// libcurl, loaded when the first HTTP client sets itself up rather than when
// the process starts: with its TLS and name-resolution chain it is about a
// third of the libraries the loader would map before the first picture.
//
// Threads: any. The first load() of a name blocks while it loads; the library
// then stays loaded for the life of the process.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_cleanup) share_cleanup = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_version_info) version_info = nullptr;

    // The file it was loaded from.
    std::string file;

    // The system's builds, the one taken first when both are there. The GnuTLS
    // build speaks TLS through the library the media engine's libraries load
    // and set up anyway; the OpenSSL one sets up OpenSSL besides, its
    // configuration and crypto engines, about 2 MB resident for the same
    // exchanges.
    static constexpr const char* kGnuTlsName = "libcurl-gnutls.so.4";
    static constexpr const char* kName = "libcurl.so.4";

    // The library of that name (null: the system's, kGnuTlsName when it
    // loads, else kName) with every function found, globally set up
    // (curl_global_init) once; null when it cannot be loaded, with `error`
    // saying why. The answer for a name is kept, failures included.
    static std::shared_ptr<const CurlLibrary> load(std::string& error, const char* name = nullptr);
};

} // namespace plat
