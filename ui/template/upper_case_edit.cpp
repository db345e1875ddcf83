/*
 * Rewrites a line edit's text in upper case after each user edit; setText does not emit
 * textEdited, so the handler never re-enters.
 */
#include "ui/template/upper_case_edit.h"

#include <QLineEdit>

namespace repquib {

void upperCaseAsTyped(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(caret);
        }
    });
}

} // namespace repquib
