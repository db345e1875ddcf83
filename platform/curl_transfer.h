#pragma once

#include <curl/curl.h>

#include <functional>

namespace repquib {

// Runs the transfer set up on `easy` through `multi`, which keeps its connections for the next
// transfer. Every `tickMs` or so, whether data moves or the server keeps silent, and once at the
// start, `keepGoing` is asked whether to go on (a window repaints there); false abandons the
// transfer at once with CURLE_ABORTED_BY_CALLBACK. Returns the transfer's result; `easy` is out of
// `multi` again when it returns.
CURLcode performWatched(CURLM *multi, CURL *easy, const std::function<bool()> &keepGoing, int tickMs = 50);

} // namespace repquib
