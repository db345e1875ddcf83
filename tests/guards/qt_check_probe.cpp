// A GoogleTest test whose Qt Test check fails: its program must report the test failed
// (tests/qt_test_checks.h), which the test QtTestCheckGuard.AFailedQtTestCheckFailsItsTest expects.
#include <QTest>

#include <gtest/gtest.h>

TEST(QtTestCheckProbe, AFailedQtTestCheck)
{
    QCOMPARE(1 + 1, 3);
}
