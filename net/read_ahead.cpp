/*
 * Keeps up to depth requests for coming positions running in one group. take drops those for
 * passed positions, tops the queue up, then finishes the matching request or fetches directly.
 */
#include "net/read_ahead.h"

#include <utility>

HttpReadAhead::HttpReadAhead(size_t end, int depth, std::function<std::string(size_t)> urlAt)
    : end_(end), depth_(depth > 1 ? static_cast<size_t>(depth) : 1), urlAt_(std::move(urlAt)) {}

std::string HttpReadAhead::take(size_t position, const std::string& url) {
    while (!ahead_.empty() && ahead_.front().position < position) {
        group_.abandon(ahead_.front().request);
        ahead_.pop_front();
    }
    if (next_ < position)
        next_ = position;
    while (ahead_.size() < depth_ && next_ < end_) {
        std::string next = urlAt_(next_);
        // A position with no url starts nothing but is still passed over.
        if (!next.empty())
            ahead_.push_back(Ahead{next_, next, group_.start(next)});
        ++next_;
    }
    if (!ahead_.empty() && ahead_.front().position == position) {
        Ahead mine = std::move(ahead_.front());
        ahead_.pop_front();
        // A page read ahead under another address is dropped, and the current url is fetched
        // instead.
        if (mine.url == url)
            return group_.finish(mine.request);
        group_.abandon(mine.request);
    }
    return group_.finish(group_.start(url));
}
