#pragma once

#include "platform/question_dialog.h"
#include "tests/notice_catcher.h"
#include "tests/user_input.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

class QAbstractButton;
class QAbstractItemView;
class QModelIndex;
class QLineEdit;

namespace repquib {
class TRepFor001;
}

namespace repquib::testing::road {

// The answer to a question the program may ask on the road: given to a question whose text
// starts with `start`.
struct Reply {
    QString start;
    Answer answer = Answer::No;
};

class User;

// Waits until `done` holds, running the program's events meanwhile; false when the long
// deadline of the tests passed first.
bool waitUntil(const std::function<bool()> &done);

// One step of the road ("A: o cliente CNPJ"): the notices and questions shown while it lives
// are its own; a question is answered by the step's replies, then by the replies every step
// gives (everydayReplies); one neither knows fails the step, naming its text, and is answered No.
class Step {
public:
    Step(User &user, const QString &name, std::vector<Reply> replies = {});
    ~Step();
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

    const QString &name() const { return m_name; }
    // The notices shown since the step began, in order.
    QStringList notices() const;
    // The questions asked since the step began, in order.
    const QStringList &questions() const { return m_questions; }
    // The notices so far joined for a failure message.
    std::string shown() const;

private:
    friend class User;
    Answer answer(const QString &question, bool withCancel);

    User &m_user;
    QString m_name;
    std::vector<Reply> m_replies;
    QStringList m_questions;
    int m_firstNotice = 0;
    Step *m_outer = nullptr;
    QElapsedTimer m_clock;
    ::testing::ScopedTrace m_trace;
};

// The replies a user gives on any step of the road (road_replies.cpp): the one place where a
// question that a new version asks on the way is answered.
const std::vector<Reply> &everydayReplies();

// The person at the keyboard of one installation: starts the program as it starts, opens
// windows by the buttons a user clicks, types into the field that has the keyboard and clicks
// what a user clicks. Notices (and plain message boxes) are read and dismissed as they show;
// questions are answered by
// the current step; an error dialog fails the step that shows it.
class User {
public:
    User();
    ~User();
    User(const User &) = delete;
    User &operator=(const User &) = delete;

    // The main window and the modules of a run, as the program opens them; returns once the
    // start-up has brought the client list up.
    void startProgram();
    TRepFor001 &mainWindow() const;

    // Keys as typed: each goes to the widget that has the keyboard focus at that moment.
    void type(const QString &text);
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks into a field where a user clicks it and types the text there, as a newcomer does:
    // nothing selected, no Home first, so what the field shows stays in front of what is typed.
    // An empty text empties the field with Backspace.
    void typeInto(QWidget *field, const QString &text, ClickPlace place = ClickPlace::Middle);
    // Replaces what a field holds, as a user does with a value the program proposed: a click,
    // Ctrl+A and the text typed over it.
    void typeOver(QWidget *field, const QString &text);
    // A left click at the middle of a widget, as a mouse makes it.
    void click(QWidget *widget);
    // A left click into a field at a place a user clicks.
    void clickAt(QWidget *field, ClickPlace place);
    // Runs the steps, as the user, once the next notice shows, leaving that notice to them (a
    // click elsewhere dismisses it); the notices after it are read and dismissed as before.
    void onNextNotice(std::function<void()> steps);
    // A click and a double click on a cell of a list or grid (their view's viewport).
    void clickCell(QAbstractItemView *view, const QModelIndex &cell);
    void doubleClickCell(QAbstractItemView *view, const QModelIndex &cell);
    // Runs the queued work of the window system, and activates the window on top when none is
    // active, as a desktop's window manager does when a window closes.
    static void settle();

    // Runs `act` on the window of type W that `open` opens: `open` returns once that window has
    // closed, so `act` runs inside it, as soon as it is up and ready for the user, and must
    // leave it closed (as a user leaves it). A window that never opens, or that `act` leaves
    // open or leaves after a fatal failure, fails the step and is closed.
    template <class W>
    void inWindow(const std::function<void()> &open, const std::function<void(W &)> &act)
    {
        inWindowOf(W::staticMetaObject, open, [&act](QWidget &window) { act(static_cast<W &>(window)); });
    }

    // Closes the window and the windows above it (every modal window when null), as a user
    // gets out of them after a failure.
    static void closeDownTo(QWidget *window);

    // The notices shown since the program started.
    const QStringList &notices() const { return m_notices.notices; }

private:
    friend class Step;
    void inWindowOf(const QMetaObject &type, const std::function<void()> &open, const std::function<void(QWidget &)> &act);

    NoticeCatcher m_notices;
    Step *m_step = nullptr;
    std::unique_ptr<OnNextNotice> m_onNextNotice;
};

// The button of a menu tile: `caption` under the tile whose heading is `heading`, or the only
// button of the menu so captioned.
QAbstractButton *menuEntry(QWidget &menu, const QString &heading, const QString &caption);
QAbstractButton *menuEntry(QWidget &menu, const QString &caption);

// A child widget by its object name, failing the step when it is missing.
template <class T>
T *widget(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace repquib::testing::road
