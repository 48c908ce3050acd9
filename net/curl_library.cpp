/*
 * Loads libcurl at run time rather than linking against it, and binds the functions the client
 * calls into one CurlLibrary table. The load runs once per process, on the first call to
 * curlLibrary. A missing library or entry point is reported on standard error and leaves
 * curlLibrary returning null for the rest of the run. curl() dereferences that pointer, so it may
 * only be called once curlLibrary() has returned non-null.
 */
#include "net/curl_library.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

// The library's soname: the ABI these declarations were compiled against.
constexpr const char* kCurlSoname = "libcurl.so.4";

// The cast turns dlsym's object pointer into the entry's function pointer type. Returns false when
// the name is absent.
template <typename Function> bool bind(void* library, const char* name, Function& entry) {
    entry = reinterpret_cast<Function>(dlsym(library, name));
    return entry != nullptr;
}

const CurlLibrary* load() {
    // RTLD_NOW resolves libcurl's own symbols at once, so an unresolved dependency fails here and
    // not in the middle of a request. RTLD_LOCAL keeps its symbols from resolving libraries loaded
    // later.
    void* library = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "voxa: cannot load %s: %s\n", kCurlSoname, dlerror());
        return nullptr;
    }
    static CurlLibrary curl;
    // && stops at the first missing name and leaves later entries unbound, and such a table is
    // never handed out.
    const bool complete = bind(library, "curl_global_init", curl.global_init) &&
                          bind(library, "curl_share_init", curl.share_init) &&
                          bind(library, "curl_share_setopt", curl.share_setopt) &&
                          bind(library, "curl_share_cleanup", curl.share_cleanup) &&
                          bind(library, "curl_multi_init", curl.multi_init) &&
                          bind(library, "curl_multi_setopt", curl.multi_setopt) &&
                          bind(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                          bind(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                          bind(library, "curl_multi_perform", curl.multi_perform) &&
                          bind(library, "curl_multi_poll", curl.multi_poll) &&
                          bind(library, "curl_multi_info_read", curl.multi_info_read) &&
                          bind(library, "curl_multi_cleanup", curl.multi_cleanup) &&
                          bind(library, "curl_easy_init", curl.easy_init) &&
                          bind(library, "curl_easy_setopt", curl.easy_setopt) &&
                          bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                          bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                          bind(library, "curl_slist_append", curl.slist_append) &&
                          bind(library, "curl_slist_free_all", curl.slist_free_all);
    if (!complete) {
        std::fprintf(stderr, "voxa: %s lacks an entry point the client needs\n", kCurlSoname);
        return nullptr;
    }
    // The library stays loaded: requests may run until the process ends.
    return &curl;
}

} // namespace

const CurlLibrary* curlLibrary() {
    // A function-local static is initialised once, even when several threads make the first call
    // together, so dlopen runs at most once.
    static const CurlLibrary* library = load();
    return library;
}

const CurlLibrary& curl() {
    return *curlLibrary();
}
