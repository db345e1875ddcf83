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
#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>

namespace repquib::testing::road {

Step::Step(User &user, const QString &name, std::vector<Reply> replies)
    : m_user(user), m_name(name), m_replies(std::move(replies)), m_firstNotice(int(user.notices().size())),
      m_outer(user.m_step), m_trace(__FILE__, __LINE__, name.toStdString())
{
    m_user.m_step = this;
}

Step::~Step()
{
    m_user.m_step = m_outer;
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
    const std::vector<Reply> *lists[] = {&m_replies, &everydayReplies()};
    for (const std::vector<Reply> *replies : lists) {
        for (const Reply &reply : *replies) {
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
    setErrorDialogHandler([this](const QString &text) {
        m_errors << text;
        ADD_FAILURE() << "an error dialog: " << text.toStdString();
    });
}

User::~User()
{
    setQuestionHandler({});
    setPlainMessageHandler({});
    setErrorDialogHandler({});
}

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
        settle();
        return maintenance->isEnabled() && RepFor001->isActiveWindow();
    })) << notices().join(QLatin1Char('|')).toStdString();
}

TRepFor001 &User::mainWindow() const
{
    return *RepFor001;
}

namespace {

QWidget *keyboardTarget()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

// Where a user clicks a widget: on its box for a check box or a radio button (its caption may
// end well before the widget does), in its middle for the others.
QPoint clickPoint(const QWidget &widget)
{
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

void User::type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = keyboardTarget();
        if (!target) {
            ADD_FAILURE() << "nothing has the keyboard to type " << QString(c).toStdString();
            return;
        }
        QTest::keyClick(target, c.toLatin1() ? c.toLatin1() : 'x');
        if (!c.toLatin1())
            ADD_FAILURE() << "the road types ASCII only: " << text.toStdString();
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

void User::typeInto(QWidget *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    click(field);
    if (QApplication::focusWidget() != field) {
        ADD_FAILURE() << "a click did not give the keyboard to " << field->objectName().toStdString() << "; it is at "
                      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        return;
    }
    press(Qt::Key_End);
    press(Qt::Key_Home, Qt::ShiftModifier);
    if (text.isEmpty())
        press(Qt::Key_Backspace);
    type(text);
}

void User::click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is hidden";
    EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString() << " is disabled";
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, clickPoint(*widget));
    settle();
}

void User::clickCell(QAbstractItemView *view, const QModelIndex &cell)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(cell.isValid());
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

bool User::readyForTheUser(QWidget *window)
{
    if (!window->isVisible() || !window->isActiveWindow())
        return false;
    if (auto *screen = qobject_cast<TelaPadrao *>(window))
        return screen->JaFez == 1;
    return true;
}

void User::closeAbove(QWidget *keep)
{
    for (int round = 0; round < 20; ++round) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == keep)
            return;
        modal->close();
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->reject();
        settle();
    }
}

bool waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(kPatienceMs);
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

} // namespace repquib::testing::road
