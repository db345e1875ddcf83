#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;

namespace repquib {

// A key the user typed while a notice had the keyboard: what it would have typed in a field, or
// Tab and Shift+Tab, which move on to the next or the previous field.
struct TypedKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Whether a key is typing meant for a field (a character, Backspace or Delete), as opposed to
// Enter, Esc, moving about or a shortcut.
bool isTyping(const QKeyEvent &event);
// Whether a key is held back for after a notice: typing, Tab or Shift+Tab.
bool isTypedAhead(const QKeyEvent &event);

// What the user did while a notice showed, in order: the keys typed and the widgets clicked on
// the program's other windows.
class HeldInput {
public:
    struct Step {
        TypedKey key;
        bool click = false;
        QPointer<QWidget> clicked; // a click: the widget that takes the keyboard there, if any
    };

    void typed(const TypedKey &key) { m_steps.append({key, false, {}}); }
    void clicked(QWidget *widget) { m_steps.append({{}, true, widget}); }
    bool isEmpty() const { return m_steps.isEmpty(); }
    const QList<Step> &steps() const { return m_steps; }

private:
    QList<Step> m_steps;
};

// Taken as a notice comes up: the window it stands over and where the keyboard was going.
struct NoticeStart {
    QPointer<QWidget> window;  // the window that was active
    QPointer<QWidget> heading; // the field the user was moving into, if a move was under way
    bool headingByKey = false; // moving into it with the keyboard (Tab, Enter), not a click
    quint64 sendBacks = 0;     // see keyboardSendBacksSoFar()
};

// Takes the start of a notice and counts it.
NoticeStart noticeComingUp();

// Gives the window back what the user did while the notice showed, once the window is active
// again and the events waiting have run (the code that showed the notice may still move the
// focus). When that code sent the keyboard back to a field whose value was refused, nothing of
// it goes into that field (unless the user clicked into it meanwhile): the keys go where the user
// had clicked or tabbed to (replacing the text of a line tabbed to, as Tab selects it), up to a
// Tab, or are dropped; the focus stays in the refused field. A click while the notice shows (the
// one that dismisses it) decides where the keys after it go: where the window lets the refused
// field go (see keyboardSentBackTo), it takes the keyboard where it was made, and the keys then
// go on from there, Tab included; a field checked again keeps the keyboard and shows the focus,
// and the keys after the click go into it, up to a Tab. Otherwise a click takes the keyboard
// where it was made, and the keys go to the field that has the keyboard as they are given, as if
// typed there (Tab moving on with the window's own checks); only a field that takes text gets
// characters, so nothing is ever pressed on a button. When a key given back brings up a notice
// of its own, the rest is dropped: it was typed before that notice could be seen.
void giveBackTyping(const NoticeStart &start, const HeldInput &held);

} // namespace repquib
