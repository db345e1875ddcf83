#pragma once

#include <QtGlobal>

class QWidget;

namespace repquib {

// Where the user was taking the keyboard, and where the program sent it back, as the typing that
// a notice holds back needs to know them.

// The field the user is moving into while the check of the field left runs (a click or Tab
// whose focus change is not over yet); null when no move is under way.
QWidget *fieldBeingEntered();

// What a field the keyboard is sent back to does when it is left again as it is.
enum class LeftAgain {
    Checked, // it is checked again: the keyboard leaves it only with a value it takes
    LetGo,   // the window lets it go, for the user to put it right later
};

// Records that the keyboard goes back to a field whose value was refused, for the user to put
// right: what was typed meanwhile was meant for another field and never goes into this one.
// Every window's "back to the field" step calls it, before or after its notice.
void keyboardSentBackTo(QWidget *field, LeftAgain again = LeftAgain::Checked);
// Whether the window lets the field the keyboard was last sent back to go when it is left again.
bool keyboardSentBackLetsGo();

// A point in the sequence of send-backs, taken as a notice comes up. A send-back recorded in the
// same step just before the notice counts as coming after it.
quint64 keyboardSendBacksSoFar();
// The field the keyboard was last sent back to after that point; null when none was, or when
// that field is gone.
QWidget *keyboardSentBackSince(quint64 point);

} // namespace repquib
