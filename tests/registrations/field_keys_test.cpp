// The field keys as a user types them: which characters reach a field, where Esc
// leads, Enter moving on, and the last key recorded.
#include "registrations/field_keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace repquib;

// Checks the decision alone, with no widget or focus involved. What a field then does with each
// outcome is tested through the window below.
TEST(FieldKeys, EachHandlerLetsItsOwnCharactersThrough)
{
    // The characters that the control keys produce as text: Esc 27, Enter 13, Backspace 8 and
    // Ctrl+V 22.
    const QChar esc(27), enter(13), backspace(8), ctrlV(22);
    // escAction tells whether the field has somewhere to go on Esc; the outcome for Esc depends on
    // it.
    struct Case {
        TeclasCampo kind;
        QChar c;
        bool escAction;
        KeyOutcome expected;
    };
    // The kinds differ in what they do with the rest. Esc without an action passes in the free
    // text kind but is discarded by SoDigitos. A comma passes in SoValores and not in SoDigitos,
    // while a point and a minus are discarded by both.
    const Case cases[] = {
        {TeclasCampo::EscVoltaEnterAvanca, QLatin1Char('a'), true, KeyOutcome::Pass},
        {TeclasCampo::EscVoltaEnterAvanca, QLatin1Char('.'), true, KeyOutcome::Pass},
        {TeclasCampo::EscVoltaEnterAvanca, enter, true, KeyOutcome::Advance},
        {TeclasCampo::EscVoltaEnterAvanca, esc, true, KeyOutcome::Esc},
        {TeclasCampo::EscVoltaEnterAvanca, esc, false, KeyOutcome::Pass},
        {TeclasCampo::SoDigitos, QLatin1Char('7'), true, KeyOutcome::Pass},
        {TeclasCampo::SoDigitos, backspace, true, KeyOutcome::Pass},
        {TeclasCampo::SoDigitos, QLatin1Char('a'), true, KeyOutcome::Discard},
        {TeclasCampo::SoDigitos, QLatin1Char(','), true, KeyOutcome::Discard},
        {TeclasCampo::SoDigitos, QLatin1Char('.'), true, KeyOutcome::Discard},
        {TeclasCampo::SoDigitos, QLatin1Char('-'), true, KeyOutcome::Discard},
        {TeclasCampo::SoDigitos, ctrlV, true, KeyOutcome::Discard},
        {TeclasCampo::SoDigitos, enter, true, KeyOutcome::Advance},
        {TeclasCampo::SoDigitos, esc, true, KeyOutcome::Esc},
        {TeclasCampo::SoDigitos, esc, false, KeyOutcome::Discard},
        {TeclasCampo::SoValores, QLatin1Char(','), true, KeyOutcome::Pass},
        {TeclasCampo::SoValores, QLatin1Char('5'), true, KeyOutcome::Pass},
        {TeclasCampo::SoValores, QLatin1Char('.'), true, KeyOutcome::Discard},
        {TeclasCampo::SoValores, QLatin1Char('-'), true, KeyOutcome::Discard},
        {TeclasCampo::SoValores, ctrlV, true, KeyOutcome::Discard},
        {TeclasCampo::SoValores, enter, false, KeyOutcome::Advance},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(classifyKey(c.kind, c.c, c.escAction), c.expected)
            << "handler " << static_cast<int>(c.kind) << " character " << static_cast<int>(c.c.unicode());
    }
    // The last argument marks a field of several lines. With it Enter is passed on as text, where
    // the same call without it gives Advance.
    EXPECT_EQ(classifyKey(TeclasCampo::EscVoltaEnterAvanca, enter, true, true), KeyOutcome::Pass)
        << "Enter starts a new line in a memo";
}

// Four fields in one window, each with a different setting for Esc, Enter and recording. Qt's tab
// order follows the order in which the widgets are created, so the order of the members below is
// also the order in which Enter and Tab walk: first, digits, values, memo, and back to first.
class FieldKeysWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        // The casts give the list a single element type; without them the line edits and the text
        // edit have no common type to deduce.
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(digits),
                           static_cast<QWidget *>(values), static_cast<QWidget *>(memo)})
            layout->addWidget(w);
        // No field to go back to, so Esc has no action here, but keys are recorded in key2.
        installFieldKeys(first, TeclasCampo::EscVoltaEnterAvanca, nullptr, &key2);
        installFieldKeys(digits, TeclasCampo::SoDigitos, first, &key2);
        // No place to record is given, so what is typed in this field must leave key2 as it was.
        installFieldKeys(values, TeclasCampo::SoValores, digits);
        FieldKeySettings memoKeys;
        // Esc can also be given as a function instead of a target field.
        memoKeys.esc = [this] { values->setFocus(); };
        memoKeys.multiLine = true;
        installFieldKeys(memo, memoKeys);
        window.show();
        window.activateWindow();
        // Focus checks fail in a window that is not active, so the fixture stops here rather than
        // letting every later check fail for that reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Parent of all the fields, which it deletes with itself, so the plain pointers need no
    // delete.
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *digits = new QLineEdit(&window);
    QLineEdit *values = new QLineEdit(&window);
    QPlainTextEdit *memo = new QPlainTextEdit(&window);
    QChar key2;
};

// The steps depend on each other: each one starts from the focus, the text and the key2 left by
// the one before.
TEST_F(FieldKeysWindow, TypingEnterAndEscMoveAsTheFieldsSay)
{
    digits->setFocus();
    QTest::keyClicks(digits, QStringLiteral("12a3"));
    EXPECT_EQ(digits->text(), QStringLiteral("123"));
    EXPECT_EQ(key2, QLatin1Char('3')) << "the recording handler keeps the last key";
    // Backspace must reach the field to delete the 3, and it is recorded too: key2 is expected to
    // hold 8 further down.
    QTest::keyClick(digits, Qt::Key_Backspace);
    EXPECT_EQ(digits->text(), QStringLiteral("12"));

    values->setFocus();
    // The point and the letter are dropped, and the comma stays as the decimal separator.
    QTest::keyClicks(values, QStringLiteral("1,5.x"));
    EXPECT_EQ(values->text(), QStringLiteral("1,5"));
    EXPECT_EQ(key2, QChar(8)) << "a handler that does not record leaves the last key alone";

    QTest::keyClick(values, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus()) << "Enter moves on";
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n")) << "Enter starts a new line in the memo";
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_TRUE(values->hasFocus());
    QTest::keyClick(values, Qt::Key_Escape);
    EXPECT_TRUE(digits->hasFocus()) << "Esc goes to the field before";
    QTest::keyClick(digits, Qt::Key_Escape);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(key2, QChar(27)) << "Esc is recorded before it acts";

    memo->setFocus();
    // By default a QPlainTextEdit takes Tab as text. With this set, Tab leaves the memo, and since
    // it is the last field the focus goes round to the first.
    memo->setTabChangesFocus(true);
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus()) << "the tab order wraps";
    values->setFocus();
    QTest::keyClick(values, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Tab);
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(first->hasFocus()) << "no Esc action: Esc changes nothing";
}

TEST_F(FieldKeysWindow, EnterInTheLastFieldGoesToTheFirst)
{
    // A hidden widget is skipped in the tab order, which makes values the last field that can take
    // the focus.
    memo->hide();
    values->setFocus();
    QTest::keyClick(values, Qt::Key_Return);
    EXPECT_TRUE(first->hasFocus());
}

// Ctrl+A selects what a field holds, so that what is typed next replaces it.
TEST_F(FieldKeysWindow, CtrlASelectsInEveryKindOfField)
{
    for (QLineEdit *field : {first, digits, values}) {
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("2"));
        // Ctrl+A arrives as a control character, which the digit and value fields might discard
        // like Ctrl+V. It has to get through to the line edit for the selection to happen.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field->selectedText(), QStringLiteral("2")) << field->objectName().toStdString();
        // If nothing were selected, the 3 would be added to the 2 already there instead of
        // replacing it.
        QTest::keyClicks(field, QStringLiteral("3"));
        EXPECT_EQ(field->text(), QStringLiteral("3"));
    }
}

TEST_F(FieldKeysWindow, TabAndShiftTabLeaveEveryKindOfField)
{
    // The neighbours are written out for each field because the order is a ring: before first
    // comes memo.
    struct Case {
        const char *kind;
        QLineEdit *field;
        QWidget *before;
        QWidget *after;
    };
    const Case cases[] = {
        {"EscVoltaEnterAvanca", first, memo, digits},
        {"SoDigitos recording Key2", digits, first, values},
        {"SoValores", values, digits, memo},
    };
    memo->setTabChangesFocus(true);
    for (const Case &c : cases) {
        c.field->setText(QStringLiteral("12"));
        // A mark that none of the keys pressed here produces, so any recording of Tab or Shift+Tab
        // would show.
        key2 = QLatin1Char('x');
        c.field->setFocus();
        QTest::keyClick(c.field, Qt::Key_Tab);
        EXPECT_TRUE(c.after->hasFocus()) << c.kind << ": Tab moves on";
        // The Tab above moved the focus away, so it is put back before trying the other direction.
        c.field->setFocus();
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
        QTest::keyClick(c.field, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(c.before->hasFocus()) << c.kind << ": Shift+Tab moves back";
        EXPECT_EQ(c.field->text(), QStringLiteral("12")) << c.kind;
        EXPECT_EQ(key2, QLatin1Char('x')) << c.kind << ": Tab is no typed key";
    }
}
