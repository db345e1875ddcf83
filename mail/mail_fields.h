#pragma once

#include <QValidator>

class QLineEdit;
class QWidget;

namespace repquib {

// An edit whose letters are kept in one case as they are typed.
class LetterCaseValidator : public QValidator {
public:
    enum class Case { Lower, Upper };
    LetterCaseValidator(Case letterCase, QObject *parent) : QValidator(parent), m_case(letterCase) {}
    State validate(QString &input, int &) const override;

private:
    Case m_case;
};

void keepLowerCase(QLineEdit *edit);
void keepUpperCase(QLineEdit *edit);
// Only the digits 0 to 9 can be typed.
void acceptDigitsOnly(QLineEdit *edit);

// Puts a window's panel (built from its .ui file) into the work area Tela1, which takes
// the panel's size so that its rounded outline fits the panel.
void placeWorkPanel(QWidget *tela1, QWidget *panel);

} // namespace repquib
