/*
 * Drives the program's windows with simulated keys and mouse clicks, and answers what the program
 * asks meanwhile. A User installs the handlers for questions, plain messages and error dialogs,
 * and passes each question to the innermost living Step. Keys go to whatever holds the focus, so
 * input is followed by settle, which runs queued events and activates the top window again before
 * the next input. Work inside a modal window runs from a timer in inWindowOf, because the call
 * that opens such a window returns only after it has closed.
 */
#include "tests/road/user.h"

#include "app/program.h"
#include "main_window/main_window_001.h"
#include "platform/error_dialog.h"
#include "platform/plain_message.h"
#include "platform/portuguese_interface.h"
#include "platform/sealed_setting.h"
#include "tests/patience.h"
#include "ui/template/screen_template.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace repquib::testing::road {

// The count of notices read so far marks where this step begins: with 4 already read, notices()
// returns those from index 4 on. A step begun while another lives keeps it in m_outer and takes
// all questions until it ends, so the outer step's own replies do not apply meanwhile.
Step::Step(User &user, const QString &name, std::vector<Reply> replies)
    : m_user(user), m_name(name), m_replies(std::move(replies)), m_firstNotice(int(user.notices().size())),
      m_outer(user.m_step), m_trace(__FILE__, __LINE__, name.toStdString())
{
    m_user.m_step = this;
    m_clock.start();
}

Step::~Step()
{
    // Steps must end in the reverse order of their start, as nested scopes do, or m_step would
    // point to a step that is gone.
    m_user.m_step = m_outer;
    // REPQUIB_ROAD_VERBOSE: how long each step took.
    if (qEnvironmentVariableIsSet("REPQUIB_ROAD_VERBOSE"))
        std::printf("step %s: %lld ms\n", m_name.toLocal8Bit().constData(), static_cast<long long>(m_clock.elapsed()));
}

QStringList Step::notices() const
{
    return m_user.notices().mid(m_firstNotice);
}

std::string Step::shown() const
{
    return notices().join(QStringLiteral(" | ")).toStdString();
}

Answer Step::answer(const QString &question, bool withCancel)
{
    m_questions << question;
    // The step's own replies come first, so they can override an everyday one. Within a list the
    // first matching start wins, so a longer start must stand before a shorter one that it begins
    // with.
    const std::vector<Reply> *lists[] = {&m_replies, &everydayReplies()};
    for (const std::vector<Reply> *replies : lists) {
        for (const Reply &reply : *replies) {
            // A Cancel reply is passed over when the question offers no Cancel, and the search
            // goes on with the replies after it.
            if (question.startsWith(reply.start) && (reply.answer != Answer::Cancel || withCancel))
                return reply.answer;
        }
    }
    ADD_FAILURE() << "a question the road does not answer (add its reply to the step or to road_replies.cpp): "
                  << question.toStdString();
    return Answer::No;
}

User::User()
{
    setQuestionHandler([this](const QString &text, bool withCancel) {
        if (!m_step) {
            ADD_FAILURE() << "a question outside every step: " << text.toStdString();
            return Answer::No;
        }
        return m_step->answer(text, withCancel);
    });
    // The plain message box (a notice that waits for its OK) is read as the other notices are.
    setPlainMessageHandler([this](const QString &text) { m_notices.notices << text; });
    setErrorDialogHandler([](const QString &text) { ADD_FAILURE() << "an error dialog: " << text.toStdString(); });
}

User::~User()
{
    // The question and message handlers hold a pointer to this user, so they are taken out before
    // it goes.
    setQuestionHandler({});
    setPlainMessageHandler({});
    setErrorDialogHandler({});
}

// A failed assertion leaves only this method, not the test, so the caller checks HasFatalFailure
// before it uses the main window.
void User::startProgram()
{
    usePortugueseInterface();
    sealSettingPasswords();
    openProgramWindows(qApp);
    // The start-up is done when the functions that act on the databases can be clicked (the
    // notices it shows on the way are read and dismissed meanwhile).
    auto *maintenance = RepFor001->findChild<QWidget *>(QStringLiteral("Man"));
    ASSERT_NE(maintenance, nullptr);
    ASSERT_TRUE(waitUntil([maintenance] {
        // Without settle inside the wait, the main window might not become active again after a
        // start-up window closes, and the condition would not come true.
        settle();
        return maintenance->isEnabled() && RepFor001->isActiveWindow();
    })) << notices().join(QLatin1Char('|')).toStdString();
}

TRepFor001 &User::mainWindow() const
{
    return *RepFor001;
}

namespace {

// Null when no window of the program is active, so callers check the result before sending a key.
QWidget *keyboardTarget()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Where a user clicks a widget: on its box for a check box or a radio button (its caption may
// end well before the widget does), in its middle for the others.
QPoint clickPoint(const QWidget &widget)
{
    // SE_CustomBase stands here for "no box", which leads to the widget's middle.
    QStyle::SubElement box = QStyle::SE_CustomBase;
    if (qobject_cast<const QCheckBox *>(&widget))
        box = QStyle::SE_CheckBoxIndicator;
    else if (qobject_cast<const QRadioButton *>(&widget))
        box = QStyle::SE_RadioButtonIndicator;
    if (box == QStyle::SE_CustomBase)
        return widget.rect().center();
    QStyleOptionButton option;
    option.initFrom(&widget);
    return widget.style()->subElementRect(box, &option, &widget).center();
}

// A left click at a point of a widget, which the user sees and can use.
void clickAtPoint(QWidget &widget, QPoint point)
{
    EXPECT_TRUE(widget.isVisible()) << widget.objectName().toStdString() << " is hidden";
    EXPECT_TRUE(widget.isEnabled()) << widget.objectName().toStdString() << " is disabled";
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, point);
}

// Whether a window is up and ready for the user: shown, active and, for a window of the
// screen template, past its first activation.
bool readyForTheUser(QWidget *window)
{
    if (!window->isVisible() || !window->isActiveWindow())
        return false;
    if (auto *screen = qobject_cast<TelaPadrao *>(window))
        return screen->JaFez == 1;
    return true;
}

} // namespace

void User::type(const QString &text)
{
    for (const QChar c : text) {
        // Looked up again for each character, since a key may move the focus to another field.
        QWidget *target = keyboardTarget();
        ASSERT_NE(target, nullptr) << "nothing has the keyboard to type " << text.toStdString();
        // The cast to char below holds for ASCII only: ã is 0xE3, not below 0x80, and stops the
        // typing here.
        ASSERT_LT(c.unicode(), 0x80) << "the road types what a keyboard's keys type alone: " << text.toStdString();
        QTest::keyClick(target, static_cast<char>(c.unicode()));
    }
    settle();
}

void User::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = keyboardTarget();
    if (!target) {
        ADD_FAILURE() << "nothing has the keyboard for key " << key;
        return;
    }
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

void User::typeInto(QWidget *field, const QString &text, ClickPlace place)
{
    ASSERT_NE(field, nullptr);
    clickAt(field, place);
    // Keys follow the focus, so typing after a click that did not take would fill another field.
    if (QApplication::focusWidget() != field) {
        ADD_FAILURE() << "a click did not give the keyboard to " << field->objectName().toStdString() << "; it is at "
                      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        return;
    }
    if (text.isEmpty()) {
        auto *line = qobject_cast<QLineEdit *>(field);
        // Each round deletes the last character, so "abc" takes three. The limit of 200 ends the
        // loop when a field refuses to become empty. A field that is no QLineEdit is only clicked.
        for (int key = 0; line && !line->text().isEmpty() && key < 200; ++key) {
            press(Qt::Key_End);
            press(Qt::Key_Backspace);
        }
        return;
    }
    type(text);
}

void User::typeOver(QWidget *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    click(field);
    ASSERT_EQ(QApplication::focusWidget(), field) << "a click did not give the keyboard to " << field->objectName().toStdString();
    // The first character typed replaces the selection. An empty text sends no key, so the old
    // value would stay.
    press(Qt::Key_A, Qt::ControlModifier);
    type(text);
}

void User::clickAt(QWidget *field, ClickPlace place)
{
    ASSERT_NE(field, nullptr);
    clickAtPoint(*field, pointIn(*field, place));
    settle();
}

void User::onNextNotice(std::function<void()> steps)
{
    m_notices.closes = false;
    m_onNextNotice = std::make_unique<OnNextNotice>([this, steps = std::move(steps)] {
        // Closing is switched back on before the steps run, so that notices the steps themselves
        // raise are dismissed as usual.
        m_notices.closes = true;
        steps();
    });
}

void User::click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    clickAtPoint(*widget, clickPoint(*widget));
    settle();
}

void User::clickCell(QAbstractItemView *view, const QModelIndex &cell)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(cell.isValid());
    // A cell scrolled out of sight has no point to click, so it is brought into view before its
    // rectangle is taken. That rectangle is in viewport coordinates, hence the click on the
    // viewport.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    settle();
}

void User::doubleClickCell(QAbstractItemView *view, const QModelIndex &cell)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(cell.isValid());
    view->scrollTo(cell);
    // A mouse's double click: press and release, then the second press (the double click) and release.
    const QPoint at = view->visualRect(cell).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    settle();
}

void User::settle()
{
    // Handling one event may queue others, so a single pass could leave work behind.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    // As a desktop's window manager does: when a window closes, the one under it is active again.
    QWidget *top = QApplication::activeModalWidget();
    if (!top)
        top = RepFor001;
    if (top && top->isVisible() && !top->isActiveWindow()) {
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top)) << top->windowTitle().toStdString();
        QCoreApplication::processEvents();
    }
}

void User::inWindowOf(const QMetaObject &type, const std::function<void()> &open,
                      const std::function<void(QWidget &)> &act)
{
    bool seen = false;
    // The window is the user's once its event loop has waited for input: a window that runs
    // work of its own while it opens (a search, with the events it lets through) has finished
    // it by then.
    bool idle = false;
    QTimer poll;
    poll.setInterval(5);
    // With poll as its context the connection ends together with the timer, so the dispatcher does
    // not write to idle after this call.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &poll,
                     [&idle] { idle = true; });
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (seen || !window || !window->inherits(type.className()) || !readyForTheUser(window)) {
            // A wait that happened before the window was ready must not count. The first tick that
            // finds it ready therefore returns at the idle check, and a later one acts, once the
            // loop has blocked in between.
            idle = false;
            return;
        }
        if (!idle)
            return;
        // The steps process events themselves, so the timer is stopped first; otherwise a tick
        // could run them a second time on the same window.
        seen = true;
        poll.stop();
        // Turns null if the window is deleted as it closes, which counts as closed below.
        const QPointer<QWidget> guard(window);
        act(*window);
        // The window fades out before it closes.
        if (!::testing::Test::HasFatalFailure())
            waitUntil([&guard] { return !guard || !guard->isVisible(); });
        // A window still open would keep open() from returning, so it is closed by force after the
        // failure is recorded.
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << "a window was left open: " << guard->windowTitle().toStdString();
            closeDownTo(guard);
        }
    });
    poll.start();
    open();
    settle();
    EXPECT_TRUE(seen) << "the window did not open: " << type.className();
}

void User::closeDownTo(QWidget *window)
{
    const QPointer<QWidget> target(window);
    for (int round = 0; round < 20; ++round) {
        // A null argument means every modal window, so only a given window ends the loop early.
        // The pointer itself is just tested; target tells whether the window still exists.
        if (window && (!target || !target->isVisible()))
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        modal->close();
        // A dialog may ignore close(), for instance in its close event, so it is then rejected.
        // The 20 rounds bound the loop if even that fails.
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->reject();
        settle();
    }
}

bool waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(kPatienceMs);
    // The condition is tested before the deadline, so one that comes true during the last round
    // still counts.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

QAbstractButton *menuEntry(QWidget &menu, const QString &heading, const QString &caption)
{
    for (QLabel *label : menu.findChildren<QLabel *>()) {
        // The label's parent is taken as the tile. If it lacks the caption, the search goes on
        // with further labels of the same heading.
        if (label->text() != heading || !label->parentWidget())
            continue;
        for (QAbstractButton *button : label->parentWidget()->findChildren<QAbstractButton *>()) {
            if (button->text() == caption)
                return button;
        }
    }
    ADD_FAILURE() << "no menu entry " << caption.toStdString() << " under " << heading.toStdString();
    return nullptr;
}

QAbstractButton *menuEntry(QWidget &menu, const QString &caption)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *button : menu.findChildren<QAbstractButton *>()) {
        if (button->text() == caption)
            found << button;
    }
    EXPECT_EQ(found.size(), 1) << "menu entries " << caption.toStdString();
    // No match gives null, which click() reports as a fatal failure; several matches fail the
    // check above and give the first.
    return found.value(0);
}

} // namespace repquib::testing::road
