/*
 * Turns a failed Qt Test check into a GoogleTest failure by reading Qt Test's failure flag as each
 * test ends.
 */
#include "tests/qt_test_checks.h"

#include <QTest>

#include <gtest/gtest.h>

namespace repquib::testing {

namespace {

class QtTestChecksWatch : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (m_reported || !QTest::currentTestFailed())
            return;
        m_reported = true;
        ADD_FAILURE() << "a Qt Test check (QVERIFY, QCOMPARE or a QTRY_ wait) failed in this test; "
                         "GoogleTest does not see those: write it as an EXPECT_ or ASSERT_, and a wait "
                         "as QTest::qWaitFor";
    }

    bool m_reported = false;
};

} // namespace

// Call it before the tests run. GoogleTest's listener list owns the object and deletes it.
void installQtTestChecksWatch()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtTestChecksWatch);
}

} // namespace repquib::testing
