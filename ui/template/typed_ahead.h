#pragma once

#include <QList>
#include <QString>

class QKeyEvent;
class QWidget;

namespace repquib {

// A key the user typed while a notice had the keyboard: what it would have typed in a field.
struct TypedKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Whether a key is typing meant for a field (a character, Backspace or Delete), as opposed to
// Enter, Esc, moving about or a shortcut.
bool isTyping(const QKeyEvent &event);

// Gives the keys to the field that has the keyboard in that window once the events waiting
// have run (the code that showed the notice may still move the focus). Only a field that takes
// text gets them, and it treats them as if they had been typed there; anywhere else, as on a
// button, they are dropped.
void giveBackTyping(QWidget *window, const QList<TypedKey> &keys);

} // namespace repquib
