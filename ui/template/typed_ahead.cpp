#include "ui/template/typed_ahead.h"

#include "ui/template/focus_moves.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <vector>

namespace repquib {

namespace {

quint64 &noticesShown()
{
    static quint64 count = 0;
    return count;
}

bool takesText(const QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return !memo->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    return false;
}

bool takesClickFocus(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus);
}

bool movesFocus(const TypedKey &key)
{
    return key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab;
}

// What entering a line by Tab does to it, for keys that go into it while the keyboard stays
// elsewhere: the text is selected, so that typing replaces it (in a masked line, the cursor is
// at its first blank).
void enterAsByTab(QWidget *field)
{
    auto *line = qobject_cast<QLineEdit *>(field);
    if (!line || line->hasSelectedText())
        return;
    if (line->inputMask().isEmpty())
        line->selectAll();
    else
        line->home(false);
}

void sendKey(QWidget *field, const TypedKey &typed)
{
    QKeyEvent press(QEvent::KeyPress, typed.key, typed.modifiers, typed.text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, typed.key, typed.modifiers, typed.text);
    QCoreApplication::sendEvent(field, &release);
}

// Runs the steps given for a window, in the order given, once the window is active and the events
// waiting have run; never when the window is gone first.
class WhenActive : public QObject {
public:
    static void run(QWidget *window, std::function<void()> step)
    {
        auto *pending = static_cast<WhenActive *>(window->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
        if (!pending)
            pending = new WhenActive(window);
        pending->m_steps.push_back(std::move(step));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            watched->removeEventFilter(this);
            runSoon();
        }
        return false;
    }

private:
    static inline const QString kName = QStringLiteral("repquib_typing_given_back");

    explicit WhenActive(QWidget *window) : QObject(window)
    {
        setObjectName(kName);
        if (window->isActiveWindow())
            runSoon();
        else
            window->installEventFilter(this);
    }

    void runSoon()
    {
        QTimer::singleShot(0, this, [this] {
            setParent(nullptr); // steps given from now on wait for their own turn
            const std::vector<std::function<void()>> steps = std::move(m_steps);
            for (const auto &step : steps)
                step();
            delete this;
        });
    }

    std::vector<std::function<void()>> m_steps;
};

void giveBack(const NoticeStart &start, const HeldInput &held)
{
    const quint64 shown = noticesShown();
    const QPointer<QWidget> sentBackTo = keyboardSentBackSince(start.sendBacks);
    bool sentBack = !sentBackTo.isNull();
    QPointer<QWidget> heading = start.heading;
    bool clicked = false; // the heading is where the user clicked while the notice showed
    bool entered = false;  // keys went into the heading already
    for (const HeldInput::Step &step : held.steps()) {
        if (!start.window || noticesShown() != shown)
            return;
        if (step.click) {
            if (sentBack) {
                clicked = true;
                entered = true;
                // The click the user dismissed the notice with. Where the window lets the refused
                // field go, it chose a field: the keyboard goes there (leaving the refused field
                // with the window's own checks) and the keys that follow go on from it, Tab
                // included. A field checked again would only refuse once more: the keyboard stays
                // in it, where the focus shows, and the keys that follow go into it as the keys
                // typed once the notice is gone do, never into a field that does not show the
                // focus.
                heading = sentBackTo;
                if (takesClickFocus(step.clicked) && keyboardSentBackLetsGo()) {
                    heading = step.clicked;
                    step.clicked->setFocus(Qt::MouseFocusReason);
                    sentBack = start.window && start.window->focusWidget() != step.clicked;
                }
            } else if (takesClickFocus(step.clicked)) {
                step.clicked->setFocus(Qt::MouseFocusReason);
            }
            continue;
        }
        if (sentBack) {
            if (movesFocus(step.key))
                return; // on from a field the keyboard never reached, past its checks
            // Into the refused field only after a click into it: then it is what the user chose.
            if (heading && (heading != sentBackTo || clicked) && takesText(heading)) {
                if (!entered && !clicked && start.headingByKey)
                    enterAsByTab(heading);
                entered = true;
                sendKey(heading, step.key);
            }
            continue;
        }
        QWidget *field = start.window->focusWidget();
        if (movesFocus(step.key) ? field != nullptr : takesText(field))
            sendKey(field, step.key);
    }
}

} // namespace

bool isTyping(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete)
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isTypedAhead(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
        return !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    return isTyping(event);
}

NoticeStart noticeComingUp()
{
    ++noticesShown();
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    // A click moves the keyboard as its button goes down: a button held means a click.
    QWidget *heading = fieldBeingEntered();
    return {window, heading, heading && QGuiApplication::mouseButtons() == Qt::NoButton, keyboardSendBacksSoFar()};
}

void giveBackTyping(const NoticeStart &start, const HeldInput &held)
{
    if (!start.window || held.isEmpty())
        return;
    WhenActive::run(start.window, [start, held] { giveBack(start, held); });
}

} // namespace repquib
