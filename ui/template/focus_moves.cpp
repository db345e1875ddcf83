#include "ui/template/focus_moves.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace repquib {

namespace {

// The widget the last completed focus change put the keyboard in. While a field is being left,
// the application already names the field being entered as its focus widget, and this one still
// names the field left: the two differ for as long as the move is under way.
QPointer<QWidget> &settledFocus()
{
    static QPointer<QWidget> widget;
    return widget;
}

void followFocusChanges()
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    QObject::connect(application, &QApplication::focusChanged, application,
                     [](QWidget *, QWidget *now) { settledFocus() = now; });
}

struct SendBacks {
    QPointer<QWidget> field;
    LeftAgain again = LeftAgain::Checked;
    quint64 count = 0;
    bool fresh = false; // recorded in the step now running
};

SendBacks &sendBacks()
{
    static SendBacks state;
    return state;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(followFocusChanges)

QWidget *fieldBeingEntered()
{
    QWidget *focus = QApplication::focusWidget();
    return focus != settledFocus().data() ? focus : nullptr;
}

void keyboardSentBackTo(QWidget *field, LeftAgain again)
{
    SendBacks &state = sendBacks();
    state.field = field;
    state.again = again;
    state.fresh = true;
    const quint64 count = ++state.count;
    QTimer::singleShot(0, QCoreApplication::instance(), [count] {
        if (sendBacks().count == count)
            sendBacks().fresh = false;
    });
}

bool keyboardSentBackLetsGo()
{
    return sendBacks().again == LeftAgain::LetGo;
}

quint64 keyboardSendBacksSoFar()
{
    const SendBacks &state = sendBacks();
    return state.fresh ? state.count - 1 : state.count;
}

QWidget *keyboardSentBackSince(quint64 point)
{
    const SendBacks &state = sendBacks();
    return state.count > point ? state.field.data() : nullptr;
}

} // namespace repquib
