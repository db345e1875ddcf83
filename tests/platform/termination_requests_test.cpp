#include "platform/termination_requests.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

using namespace repquib;

// Each request of the system to end comes out of the event loop as a signal of the
// object, and the program lives on to close itself.
TEST(TerminationRequests, TheSystemsRequestsReachTheEventLoop)
{
    TerminationRequests requests;
    QSignalSpy requested(&requests, &TerminationRequests::requested);
    EXPECT_FALSE(TerminationRequests::pending());
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(std::raise(signalNumber), 0);
        // Seen at once by work that holds the event loop up.
        EXPECT_TRUE(TerminationRequests::pending());
        EXPECT_TRUE(requested.count() > 0 || requested.wait(5000)) << signalNumber;
        ASSERT_EQ(requested.count(), 1);
        EXPECT_EQ(requested.takeFirst().at(0).toInt(), signalNumber);
    }
}
