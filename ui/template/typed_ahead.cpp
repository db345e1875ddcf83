#include "ui/template/typed_ahead.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace repquib {

namespace {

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

void giveBackTyping(QWidget *window, const QList<TypedKey> &keys)
{
    if (!window || keys.isEmpty())
        return;
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window), keys] {
        for (const TypedKey &typed : keys) {
            QWidget *field = window ? window->focusWidget() : nullptr;
            if (!takesText(field))
                return;
            QKeyEvent press(QEvent::KeyPress, typed.key, typed.modifiers, typed.text);
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, typed.key, typed.modifiers, typed.text);
            QCoreApplication::sendEvent(field, &release);
        }
    });
}

} // namespace repquib
