#pragma once

namespace repquib::testing {

// Qt Test's checks (QVERIFY, QCOMPARE and their QTRY_ waits) report to Qt Test's own log, which a
// GoogleTest program does not keep: a check that fails only returns from the function it is in,
// and the test would pass. Installed by every test program, this fails the test in which one
// failed. (Qt Test keeps a failure for the rest of the process: in a program run whole, the first
// test that had one fails, and the tests after it are not judged on it.)
void installQtTestChecksWatch();

} // namespace repquib::testing
