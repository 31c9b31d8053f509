// libcurl, loaded when the first download needs it rather than with the
// program. Linked in, libcurl and the TLS, LDAP and Kerberos libraries it
// brings would cost every start about 6 MiB of memory (the start-up figure
// of make bench) for a download only `--airports update` makes. The types
// are curl.h's own, so a call through a member checks as a call of the
// function would.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace rvx {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_global_cleanup) global_cleanup = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_free) free = nullptr;

    CurlLibrary() = default;
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    // The library of this system with every function above; or null, and
    // why in words ("libcurl cannot be loaded: libcurl.so.4: cannot open
    // shared object file ...").
    static std::unique_ptr<CurlLibrary> load(std::string& why);

  private:
    void* handle_ = nullptr;
};

}  // namespace rvx
