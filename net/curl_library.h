#pragma once

#include <curl/curl.h>

// The libcurl entry points the HTTP client calls, from the library loaded on
// first use rather than with the program: libcurl brings two dozen libraries
// of its own (TLS, Kerberos, LDAP, SSH and more) whose loading would otherwise
// stand between starting the program and its first window.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURLSH* (*share_init)();
    CURLSHcode (*share_setopt)(CURLSH* share, CURLSHoption option, ...);
    CURLSHcode (*share_cleanup)(CURLSH* share);
    CURLM* (*multi_init)();
    CURLMcode (*multi_setopt)(CURLM* multi, CURLMoption option, ...);
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd extra[], unsigned int extraCount,
                            int timeoutMs, int* ready);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* easy);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// libcurl, loaded by the first call from any thread (a call meanwhile waits
// for it) and kept for the whole run; null when the library or one of its
// entry points cannot be found.
const CurlLibrary* curlLibrary();

// The loaded library's entry points, for code that runs only where
// curlLibrary() has answered (directly or through a handle it made possible).
const CurlLibrary& curl();
