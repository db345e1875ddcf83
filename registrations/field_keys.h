#pragma once

#include <QChar>
#include <QObject>

#include <functional>

class QWidget;

namespace repquib {

// The key handlers of the data-entry fields: which characters reach a field, what
// Esc does and whether Enter moves on to the next field.
enum class TeclasCampo {
    EscVoltaEnterAvanca, // every character; Enter moves on
    SoDigitos,           // digits and Backspace
    SoValores,           // digits, the comma and Backspace
};

// What becomes of one typed character.
enum class KeyOutcome {
    Pass,    // reaches the field
    Discard, // dropped silently
    Esc,     // the field's Esc action runs
    Advance, // dropped; the focus moves to the next tab stop
};

// The rule of a handler for one character. hasEscAction: the field has an Esc
// action (else Esc is an ordinary character, dropped by the filtered handlers).
// multiLine: a memo, where Enter starts a new line.
KeyOutcome classifyKey(TeclasCampo kind, QChar c, bool hasEscAction, bool multiLine = false);

// Moves the focus to the next tab stop of the window after a widget (wrapping around).
void focusNextTabStop(QWidget *from);

// One field's handler, installed on the field and owned by it.
struct FieldKeySettings {
    TeclasCampo kind = TeclasCampo::EscVoltaEnterAvanca;
    std::function<void()> esc; // empty: no Esc action
    QChar *key2 = nullptr;     // the window's last-key field; null: keys are not recorded
    bool multiLine = false;
};

class FieldKeys : public QObject {
    Q_OBJECT
public:
    FieldKeys(QWidget *field, FieldKeySettings settings);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_field;
    FieldKeySettings m_settings;
};

// Installs a handler on a field; Esc focuses escTarget when it is given.
FieldKeys *installFieldKeys(QWidget *field, TeclasCampo kind, QWidget *escTarget, QChar *key2 = nullptr);
FieldKeys *installFieldKeys(QWidget *field, FieldKeySettings settings);

// The focus colours of an edit field (entered, left) or of a grid; installed on the widget.
void installFocusColours(QWidget *field, bool grid = false);

} // namespace repquib
