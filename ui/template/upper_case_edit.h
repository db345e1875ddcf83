#pragma once

class QLineEdit;

namespace repquib {

// Turns what the user types into an edit into upper case as it is typed, keeping the
// caret where it was.
void upperCaseAsTyped(QLineEdit *edit);

} // namespace repquib
