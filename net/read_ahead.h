#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "net/http.h"

// Reads one page for each position of a sequence (the friends of a list, in
// order) with the requests of the next positions already under way while the
// reader works on the current one, so that a walk over many pages costs about
// one round trip per `depth` pages rather than one per page. The reader still
// sees every page in position order and decides at each position, from what
// holds then, whether it needs a page and which: a page read ahead for a
// position that is passed over, or for an address that no longer applies, is
// dropped unread.
class HttpReadAhead {
public:
    // urlAt(position) names the page a position needs, "" for none; it is
    // asked when the position's request is about to start. depth is the
    // number of requests under way at once (1: one at a time, none ahead).
    HttpReadAhead(size_t end, int depth, std::function<std::string(size_t)> urlAt);

    // The body of the page at url for the position, as httpRequest returns
    // it. Positions are taken in increasing order. A page not read ahead for
    // this position and address is fetched now.
    std::string take(size_t position, const std::string& url);

private:
    struct Ahead {
        size_t position;
        std::string url;
        size_t request;
    };

    HttpRequestGroup group_;
    size_t end_;
    size_t depth_;
    std::function<std::string(size_t)> urlAt_;
    size_t next_ = 0; // the next position to consider for reading ahead
    std::deque<Ahead> ahead_;
};
