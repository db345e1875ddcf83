/*
 * Clicks the keys of the on-screen keyboard with simulated mouse clicks and checks what arrives at
 * the widget that has the focus. KeyboardWindow supplies an active window with two line edits and
 * the keyboard, finds keys by object name and clicks them in turn; KeyRecorder takes the focus
 * where the events themselves matter. The focus is the state they share: keys go to whatever holds
 * it at the moment of the click, so it is set before the presses, and the keyboard must not take
 * it. The last tests measure the height of the keyboard's bar and the placing of the keys in it.
 */
#include "ui/template/touch_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace repquib {
namespace {

// Writes down every key event it receives, before any handling of its own.
class KeyRecorder : public QWidget {
public:
    // Holds copies of the event's data, since the event itself may not be used once event() has
    // returned.
    struct Seen {
        QEvent::Type type;
        int key;
        QString text;
    };
    std::vector<Seen> seen;

    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }

protected:
    // Overrides event() and not keyPressEvent() because QWidget::event() uses Tab to move the
    // focus before it would call the key handler, so a Tab press could go unrecorded. Returning
    // true ends the handling here, and the recorder keeps the focus for the release.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            seen.push_back({event->type(), key->key(), key->text()});
            return true;
        }
        return QWidget::event(event);
    }
};

// A shown, active window holding two line edits and the keyboard, the first
// line edit focused.
struct KeyboardWindow {
    // The order matters: QApplication::focusWidget() reports a widget of the active window, so the
    // window is shown and active before the focus is set and checked. The checks are EXPECT
    // because the ASSERT macros return from the function, which a constructor does not allow.
    KeyboardWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(keyboard, 1);
        window.resize(550, 260);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), first);
    }

    // Finds the button by its object name, "Key_Shift" for "Shift". An unknown name is recorded as
    // a failure and gives null, which press() skips.
    QPushButton *key(const QString &name) const
    {
        auto *button = keyboard->findChild<QPushButton *>(QStringLiteral("Key_") + name);
        EXPECT_NE(button, nullptr) << name.toStdString();
        return button;
    }

    void press(const QStringList &names) const
    {
        for (const QString &name : names)
            if (QPushButton *button = key(name))
                QTest::mouseClick(button, Qt::LeftButton);
    }

    // Declared first because members are initialised in this order and the other three take it as
    // their parent. As the parent it also deletes them.
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
    TouchKeyboard *keyboard = new TouchKeyboard(&window);
};

TEST(TouchKeyboard, KeysTypeIntoTheFocusedLineEdit)
{
    struct Case {
        const char *name;
        QStringList keys;
        QString typed;
    };
    // In the second case the first Shift is used up by the cedilla, and the next two cancel each
    // other, so the A comes out small. Characters outside ASCII are written as escapes.
    const Case cases[] = {
        {"shift lasts one letter", {"Shift", "A", "Cedilla", "A", "O"}, QStringLiteral("A\u00e7ao")},
        {"shift on cedilla, twice cancels", {"Shift", "Cedilla", "Shift", "Shift", "A"},
         QStringLiteral("\u00c7a")},
        {"digits and punctuation", {"1", "Comma", "5", "Space", "Minus", "Slash", "Period", "0"},
         QStringLiteral("1,5 -/.0")},
        {"backspace erases the last character", {"A", "B", "Backspace", "C"}, QStringLiteral("ac")},
        {"backspace on empty text", {"Backspace", "Z"}, QStringLiteral("z")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so neither text nor a pending Shift carries over.
        KeyboardWindow w;
        w.press(c.keys);
        EXPECT_EQ(w.first->text(), c.typed);
        EXPECT_FALSE(w.keyboard->isShifted());
    }
}

TEST(TouchKeyboard, EachKeySendsAPressAndReleaseWithItsCodeAndText)
{
    struct Case {
        QStringList keys;
        int key;
        QString text;
    };
    // Shift changes the text of a letter but not its key code, and leaves the digit 7 as it is.
    // Enter is sent as Key_Return, not as Key_Enter, which Qt uses for the numeric keypad.
    const Case cases[] = {
        {{"A"}, Qt::Key_A, QStringLiteral("a")},
        {{"Shift", "M"}, Qt::Key_M, QStringLiteral("M")},
        {{"Cedilla"}, Qt::Key_Ccedilla, QStringLiteral("\u00e7")},
        {{"Shift", "Cedilla"}, Qt::Key_Ccedilla, QStringLiteral("\u00c7")},
        {{"Shift", "7"}, Qt::Key_7, QStringLiteral("7")},
        {{"Comma"}, Qt::Key_Comma, QStringLiteral(",")},
        {{"Period"}, Qt::Key_Period, QStringLiteral(".")},
        {{"Minus"}, Qt::Key_Minus, QStringLiteral("-")},
        {{"Slash"}, Qt::Key_Slash, QStringLiteral("/")},
        {{"Space"}, Qt::Key_Space, QStringLiteral(" ")},
        {{"Backspace"}, Qt::Key_Backspace, QStringLiteral("\b")},
        {{"Enter"}, Qt::Key_Return, QStringLiteral("\r")},
        {{"Tab"}, Qt::Key_Tab, QStringLiteral("\t")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.join(QLatin1Char('+')).toStdString());
        KeyboardWindow w;
        auto *recorder = new KeyRecorder;
        w.window.layout()->addWidget(recorder);
        // A child added to a window that is already visible stays hidden until it is shown itself,
        // and a hidden widget cannot hold the focus.
        recorder->show();
        recorder->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), recorder);
        QSignalSpy sent(w.keyboard, &TouchKeyboard::keySent);

        w.press(c.keys);

        // Two events are expected even for a case such as Shift and M, which is two clicks: Shift
        // sends nothing of its own and just changes the letter that follows.
        ASSERT_EQ(recorder->seen.size(), 2u);
        EXPECT_EQ(recorder->seen[0].type, QEvent::KeyPress);
        EXPECT_EQ(recorder->seen[1].type, QEvent::KeyRelease);
        for (const KeyRecorder::Seen &seen : recorder->seen) {
            EXPECT_EQ(seen.key, c.key);
            EXPECT_EQ(seen.text, c.text);
        }
        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(sent[0][0].toInt(), c.key);
        EXPECT_EQ(sent[0][1].toString(), c.text);
    }
}

TEST(TouchKeyboard, LetterKeysShowTheCurrentCase)
{
    KeyboardWindow w;
    const QStringList letters{"A", "Q", "Z", "Cedilla"};
    // Joins the labels into one string, so a single comparison covers the whole set; the cedilla
    // is in it because its capital lies outside A to Z.
    auto labels = [&] {
        QStringList shown;
        for (const QString &name : letters)
            shown << w.key(name)->text();
        return shown.join(QString());
    };
    EXPECT_EQ(labels(), QStringLiteral("aqz\u00e7"));
    w.press({"Shift"});
    EXPECT_TRUE(w.keyboard->isShifted());
    EXPECT_EQ(labels(), QStringLiteral("AQZ\u00c7"));
    // Typing one letter uses up the Shift, and all the labels go back to small letters, not just
    // that of the key clicked.
    w.press({"Q"});
    EXPECT_EQ(labels(), QStringLiteral("aqz\u00e7"));
    EXPECT_FALSE(w.key("Shift")->isChecked());
}

TEST(TouchKeyboard, EnterAndTabActOnTheFocusedControl)
{
    KeyboardWindow w;
    QSignalSpy returns(w.first, &QLineEdit::returnPressed);
    w.press({"O", "K", "Enter"});
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(w.first->text(), QStringLiteral("ok"));

    // The X lands in the second line edit, which shows that the target is looked up at each click
    // and not kept from an earlier one.
    w.press({"Tab", "X"});
    EXPECT_EQ(QApplication::focusWidget(), w.second);
    EXPECT_EQ(w.second->text(), QStringLiteral("x"));
}

TEST(TouchKeyboard, NeverTakesTheFocus)
{
    KeyboardWindow w;
    EXPECT_EQ(w.keyboard->focusPolicy(), Qt::NoFocus);
    const auto keys = w.keyboard->findChildren<QPushButton *>();
    // Pins the number of keys, so that a search finding too few buttons cannot let the loop pass
    // unnoticed. Adding or removing a key means changing it.
    ASSERT_EQ(keys.size(), 46);
    for (QPushButton *key : keys) {
        SCOPED_TRACE(key->objectName().toStdString());
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
        // Tab moves the focus on purpose, so its policy is checked but it is not clicked.
        if (key->objectName() == QLatin1String("Key_Tab"))
            continue;
        QTest::mouseClick(key, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), w.first);
    }
    // A click on the free space around the keys does not take it either.
    QTest::mouseClick(w.keyboard, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(QApplication::focusWidget(), w.first);
}

TEST(TouchKeyboard, WithoutAFocusedControlKeysGoNowhere)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *keyboard = new TouchKeyboard(&window);
    layout->addWidget(keyboard);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The window holds nothing but the keyboard, which refuses the focus, so there is no target
    // for the keys.
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QSignalSpy sent(keyboard, &TouchKeyboard::keySent);

    for (const char *name : {"A", "Backspace", "Enter", "Tab", "Space"})
        QTest::mouseClick(keyboard->findChild<QPushButton *>(QStringLiteral("Key_") + name),
                          Qt::LeftButton);

    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST(TouchKeyboard, ItsBarIsTallEnoughToReadTheKeysAndAtMostHalfTheWindow)
{
    const int margins = 20;
    const int readable = TouchKeyboard::readableHeight() + margins;
    struct Case {
        int wanted;
        int window;
        int bar;
    };
    // The height wanted is raised to the readable one, then capped at half the window: 239 in 400
    // gives 200. The cap wins over readability, as 74 in 200 gives 100. A window height of 0 sets
    // no cap.
    for (const Case &c : {Case{74, 768, readable}, Case{228, 768, 228}, Case{239, 400, 200}, Case{74, 200, 100},
                          Case{74, 0, readable}}) {
        EXPECT_EQ(keyboardBarHeight(c.wanted, margins, c.window), c.bar) << c.wanted << " in " << c.window;
    }
    // Readable: a key row of that height shows labels of at least 14 pixels.
    QWidget parent;
    auto *layout = new QVBoxLayout(&parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *keyboard = new TouchKeyboard(&parent);
    layout->addWidget(keyboard);
    // With the layout's margins at zero the keyboard gets exactly the readable height, so the font
    // is measured at the smallest size promised.
    parent.resize(800, TouchKeyboard::readableHeight());
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_GE(keyboard->font().pixelSize(), 14);
}

TEST(TouchKeyboard, FillsTheBarItIsGiven)
{
    const QSize bars[] = {{550, 74}, {300, 74}, {1280, 180}};
    for (const QSize &bar : bars) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(bar.width()).arg(bar.height()).toStdString());
        QWidget parent;
        auto *layout = new QVBoxLayout(&parent);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *keyboard = new TouchKeyboard(&parent);
        layout->addWidget(keyboard);
        parent.resize(bar);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

        EXPECT_EQ(keyboard->geometry(), QRect(QPoint(0, 0), bar));
        const QRect inside = keyboard->rect();
        const auto keys = keyboard->findChildren<QPushButton *>();
        for (QPushButton *key : keys) {
            SCOPED_TRACE(key->objectName().toStdString());
            // A key's geometry() is relative to its parent, so comparing it with the keyboard's
            // own rectangle requires the keys to be direct children of the keyboard.
            EXPECT_TRUE(inside.contains(key->geometry())) << key->geometry().height();
            EXPECT_GE(key->height(), 8);
            for (QPushButton *other : keys) {
                if (other != key) {
                    // QRect::intersects() needs a shared pixel, so keys that merely touch pass.
                    EXPECT_FALSE(key->geometry().intersects(other->geometry()));
                }
            }
        }
        // The space bar is the widest key, Backspace wider than a letter.
        const auto width = [&](const char *name) {
            return keyboard->findChild<QPushButton *>(QStringLiteral("Key_") + name)->width();
        };
        EXPECT_GT(width("Space"), width("Backspace"));
        EXPECT_GT(width("Backspace"), width("A"));
    }
}

} // namespace
} // namespace repquib
