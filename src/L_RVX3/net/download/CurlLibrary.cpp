/*
 * Finds libcurl at run time and fills a table of function pointers from it. load() tries the
 * library names in turn, looks up each function and hands the table over only when none is
 * missing. The object owns the library handle, so its pointers are good only as long as it lives.
 */
#include "download/CurlLibrary.h"

#include <dlfcn.h>

namespace rvx {
namespace {

// The names libcurl's ABI 4 goes by: Linux, then macOS, then a
// development link.
constexpr const char* kNames[] = {"libcurl.so.4", "libcurl.4.dylib", "libcurl.so", "libcurl.dylib"};

// Keeps only the first missing name, so load() can look up all functions in a row and test once at
// the end.
template <typename F>
bool resolve(void* handle, const char* name, F& function, std::string& missing) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    if (!function && missing.empty()) missing = name;
    return function != nullptr;
}

}  // namespace

CurlLibrary::~CurlLibrary() {
    if (handle_) dlclose(handle_);
}

std::unique_ptr<CurlLibrary> CurlLibrary::load(std::string& why) {
    auto lib = std::make_unique<CurlLibrary>();
    std::string first;
    for (const char* name : kNames) {
        // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL
        // keeps libcurl's symbols from serving libraries loaded afterwards.
        lib->handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (lib->handle_) break;
        // Each failure replaces dlerror's text, so the one for the first name is copied.
        if (first.empty()) first = dlerror();
    }
    if (!lib->handle_) {
        why = "libcurl cannot be loaded: " + first;
        return nullptr;
    }
    std::string missing;
    void* h = lib->handle_;
    resolve(h, "curl_global_init", lib->global_init, missing);
    resolve(h, "curl_global_cleanup", lib->global_cleanup, missing);
    resolve(h, "curl_easy_init", lib->easy_init, missing);
    resolve(h, "curl_easy_cleanup", lib->easy_cleanup, missing);
    resolve(h, "curl_easy_setopt", lib->easy_setopt, missing);
    resolve(h, "curl_easy_perform", lib->easy_perform, missing);
    resolve(h, "curl_easy_getinfo", lib->easy_getinfo, missing);
    resolve(h, "curl_easy_strerror", lib->easy_strerror, missing);
    resolve(h, "curl_slist_append", lib->slist_append, missing);
    resolve(h, "curl_slist_free_all", lib->slist_free_all, missing);
    resolve(h, "curl_url", lib->url, missing);
    resolve(h, "curl_url_cleanup", lib->url_cleanup, missing);
    resolve(h, "curl_url_set", lib->url_set, missing);
    resolve(h, "curl_url_get", lib->url_get, missing);
    resolve(h, "curl_free", lib->free, missing);
    // Returning null destroys lib, whose destructor closes the library again.
    if (!missing.empty()) {
        why = "the libcurl of this system is too old for downloads (it has no " + missing + ")";
        return nullptr;
    }
    return lib;
}

}  // namespace rvx
