#include "mail/mail_fields.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace repquib {

QValidator::State LetterCaseValidator::validate(QString &input, int &) const
{
    input = m_case == Case::Lower ? input.toLower() : input.toUpper();
    return Acceptable;
}

void keepLowerCase(QLineEdit *edit)
{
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

} // namespace repquib
