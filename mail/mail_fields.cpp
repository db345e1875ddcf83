/*
 * Small helpers that restrict what a line edit accepts and fit a form's panel into its work area.
 */
#include "mail/mail_fields.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace repquib {

// Rewrites the text in place and refuses nothing: with Lower, "Ana@X" becomes "ana@x".
QValidator::State LetterCaseValidator::validate(QString &input, int &) const
{
    input = m_case == Case::Lower ? input.toLower() : input.toUpper();
    return Acceptable;
}

void keepLowerCase(QLineEdit *edit)
{
    // setValidator takes no ownership; the edit as parent deletes it.
    edit->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Lower, edit));
}

void keepUpperCase(QLineEdit *edit)
{
    edit->setValidator(new LetterCaseValidator(LetterCaseValidator::Case::Upper, edit));
}

void acceptDigitsOnly(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void placeWorkPanel(QWidget *tela1, QWidget *panel)
{
    constexpr int margin = 10;
    panel->setFixedSize(panel->size());
    auto *layout = new QVBoxLayout(tela1);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(panel);
    // A 600 by 400 panel gives a 620 by 420 work area.
    tela1->setFixedSize(panel->width() + 2 * margin, panel->height() + 2 * margin);
}

} // namespace repquib
