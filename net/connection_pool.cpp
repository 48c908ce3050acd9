#include "net/connection_pool.h"

#include <array>
#include <mutex>

namespace {

// libcurl's global state and the cookie store. Each kind of shared data has
// its own lock, so that a second thread could use the store safely; the GUI
// thread alone never contends for it.
struct CurlProcess {
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    CurlProcess() {
        if (curlLibrary() == nullptr || curl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return;
        share = curl().share_init();
        if (!share)
            return;
        curl().share_setopt(share, CURLSHOPT_USERDATA, this);
        curl().share_setopt(share, CURLSHOPT_LOCKFUNC, &CurlProcess::lock);
        curl().share_setopt(share, CURLSHOPT_UNLOCKFUNC, &CurlProcess::unlock);
        if (curl().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
            curl().share_cleanup(share);
            share = nullptr;
        }
    }

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        auto* process = static_cast<CurlProcess*>(self);
        if (data < process->locks.size())
            process->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        auto* process = static_cast<CurlProcess*>(self);
        if (data < process->locks.size())
            process->locks[data].unlock();
    }
};

} // namespace

CURLSH* sharedCookieStore() {
    // Never deleted: the store must outlive every request.
    static CurlProcess* process = new CurlProcess;
    return process->share;
}

ConnectionPool::~ConnectionPool() {
    if (multi_)
        curl().multi_cleanup(multi_);
}

CURLM* ConnectionPool::handle() {
    if (!multi_) {
        multi_ = curl().multi_init();
        // Enough idle connections for the requests a walk over the friends
        // keeps under way.
        if (multi_)
            curl().multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 64L);
    }
    return multi_;
}

bool ConnectionPool::attach(CURL* easy) {
    CURLM* multi = handle();
    if (!multi || curl().multi_add_handle(multi, easy) != CURLM_OK)
        return false;
    ++attached_;
    return true;
}

void ConnectionPool::detach(CURL* easy) {
    curl().multi_remove_handle(multi_, easy);
    --attached_;
}

bool ConnectionPool::closeIdle() {
    if (attached_ > 0)
        return false;
    if (multi_)
        curl().multi_cleanup(multi_);
    multi_ = nullptr;
    return true;
}

ConnectionPool& connectionPool() {
    thread_local ConnectionPool pool;
    return pool;
}
