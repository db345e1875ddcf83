/*
 * Sends real key presses to line edits guarded by OrderFieldKeys and checks where the focus goes
 * and which characters get in. Tab follows the window's own order, while Shift+Tab is expected to
 * end where the callback given with the field leads.
 */
#include "orders/order_field_keys.h"

#include <QColor>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace repquib {
namespace {

class OrderFieldKeysWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {first, digits, values, last})
            layout->addWidget(w);
        keys->add(digits, {OrderFieldKeys::Accepts::Digits, [this] { first->setFocus(); }, QColor()});
        keys->add(values, {OrderFieldKeys::Accepts::Values, [this] { digits->setFocus(); }, QColor()});
        window.show();
        window.activateWindow();
        // A widget has the focus only while its window is active, so the focus checks would mean
        // nothing before this. A failed ASSERT here also skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    // Qt's default tab order is the order in which the children are created, so the order of these
    // members decides where Tab goes. The window is declared first because it is their parent and
    // deletes them.
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *digits = new QLineEdit(&window);
    QLineEdit *values = new QLineEdit(&window);
    QLineEdit *last = new QLineEdit(&window);
    OrderFieldKeys *keys = new OrderFieldKeys(&window);
};

TEST_F(OrderFieldKeysWindow, TabAndShiftTabLeaveDigitAndValueFields)
{
    struct Case {
        const char *kind;
        QLineEdit *field;
        QWidget *before;
        QWidget *after;
    };
    const Case cases[] = {
        {"digits", digits, first, values},
        {"values", values, digits, last},
    };
    for (const Case &c : cases) {
        c.field->setText(QStringLiteral("12"));
        c.field->setFocus();
        QTest::keyClick(c.field, Qt::Key_Tab);
        EXPECT_TRUE(c.after->hasFocus()) << c.kind << ": Tab moves on";
        c.field->setFocus();
        QTest::keyClick(c.field, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(c.before->hasFocus()) << c.kind << ": Shift+Tab moves back";
        EXPECT_EQ(c.field->text(), QStringLiteral("12")) << c.kind;
    }
    // Letters still stay out.
    digits->setFocus();
    // The field still holds "12" from the loop. Clearing the selection and moving to the end makes
    // the typing append: "a" is dropped and "3" gives "123".
    digits->deselect();
    digits->end(false);
    QTest::keyClicks(digits, QStringLiteral("a3"));
    EXPECT_EQ(digits->text(), QStringLiteral("123"));
}

} // namespace
} // namespace repquib
