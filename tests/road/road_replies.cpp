/*
 * Gives callers one shared, empty list of replies, built on the first call and returned by
 * reference.
 */
#include "tests/road/user.h"

namespace repquib::testing::road {

const std::vector<Reply> &everydayReplies()
{
    static const std::vector<Reply> replies{};
    return replies;
}

} // namespace repquib::testing::road
