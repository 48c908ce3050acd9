#include "text/side_thread.h"

#include <utility>

SideThread::SideThread(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
          try {
              work();
          } catch (...) {
              error_ = std::current_exception();
          }
      }) {}

SideThread::~SideThread() {
    if (thread_.joinable())
        thread_.join();
}

void SideThread::join() {
    thread_.join();
    if (error_)
        std::rethrow_exception(std::exchange(error_, nullptr));
}
