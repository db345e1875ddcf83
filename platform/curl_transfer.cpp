/*
 * Drives one transfer to its end on the calling thread, in turns of moving what is ready, asking
 * the callback when a tick has passed, and waiting for activity or the next tick.
 */
#include "platform/curl_transfer.h"

#include <chrono>

namespace repquib {

CURLcode performWatched(CURLM *multi, CURL *easy, const std::function<bool()> &keepGoing, int tickMs)
{
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::milliseconds(tickMs);
    auto lastAsked = Clock::now() - tick; // asked once at the start, however short the transfer
    CURLcode result = CURLE_OK;
    bool finished = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            finished = true;
            break;
        }
        if (keepGoing && Clock::now() - lastAsked >= tick) {
            lastAsked = Clock::now();
            if (!keepGoing()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        // The wait ends early when data arrives, so only the clock test above keeps a busy
        // transfer from asking at every turn.
        if (curl_multi_poll(multi, nullptr, 0, tickMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // A transfer that failed still counts as finished: its own result comes in this message, not
    // from curl_multi_perform().
    if (finished) {
        int left = 0;
        while (const CURLMsg *message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                result = message->data.result;
        }
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

} // namespace repquib
