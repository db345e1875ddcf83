// The enter and exit steps of the item screen's fields run once the focus has
// settled, in the order the focus moved, one at a time.
#include "orders/item_field_steps.h"

#include "data/db_error.h"
#include "platform/error_dialog.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace repquib {
namespace {

TEST(ItemFieldSteps, StepsRunInTurnAndAFailedStepEndsAlone)
{
    QStringList errors;
    setErrorDialogHandler([&](const QString &text) { errors << text; });
    ItemFieldSteps steps;
    QStringList ran;
    steps.post([&] {
        ran << QStringLiteral("first");
        // A step that waits in a nested loop (a notice) holds the next one back.
        steps.post([&] { ran << QStringLiteral("posted by first"); });
        QCoreApplication::processEvents();
        ran << QStringLiteral("first ends");
    });
    steps.post([&] { throw DbError(QStringLiteral("falhou")); });
    steps.post([&] { ran << QStringLiteral("third"); });
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs before the event loop turns";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("first ends"), QStringLiteral("third"),
                               QStringLiteral("posted by first")}));
    EXPECT_EQ(errors, QStringList{QStringLiteral("falhou")});
    setErrorDialogHandler({});
}

TEST(ItemFieldSteps, AFieldLeftBeforeItsEnterStepRunsIsNotEntered)
{
    QWidget window;
    auto *a = new QLineEdit(&window);
    auto *b = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ItemFieldSteps steps;
    QStringList ran;
    steps.watch(a, [&] { ran << QStringLiteral("enter a"); }, [&] { ran << QStringLiteral("exit a"); });
    steps.watch(b, [&] { ran << QStringLiteral("enter b"); }, [&] { ran << QStringLiteral("exit b"); });
    a->setFocus(Qt::TabFocusReason);
    b->setFocus(Qt::TabFocusReason);
    steps.flush();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("exit a"), QStringLiteral("enter b")}));
}

} // namespace
} // namespace repquib
