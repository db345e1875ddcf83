/*
 * Filters the key presses of data-entry widgets and colours the widgets as the focus comes and
 * goes. A FieldKeys object sits on its field as an event filter: typedCharacter reduces a key
 * press to one character, classifyKey turns that into an outcome, and eventFilter passes it on,
 * drops it, runs the Esc action or moves the focus. Both filter objects are children of their
 * widget and are deleted with it.
 */
#include "registrations/field_keys.h"

#include "ui/template/entry_colours.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace repquib {

namespace {

constexpr char16_t kEscKey = 27;
constexpr char16_t kEnter = 13;
constexpr char16_t kBackspace = 8;

// Compares with '0' to '9' because QChar::isDigit would also take digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The character a key press types, as the handlers see it.
QChar typedCharacter(const QKeyEvent &key)
{
    // Tested before the text is read: Ctrl+A can carry a one-character control code, which the
    // digit-only kinds would discard.
    if (key.matches(QKeySequence::SelectAll))
        return {}; // selects the field's text, as in every other field
    switch (key.key()) {
    case Qt::Key_Escape:
        return QChar(kEscKey);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(kEnter);
    case Qt::Key_Backspace:
        return QChar(kBackspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {}; // moves the focus, as in every other field
    default:
        break;
    }
    const QString text = key.text();
    // Keys with no text, or with more than one character, give the null QChar, which eventFilter
    // leaves to the field.
    return text.size() == 1 ? text.at(0) : QChar();
}

const QColor kFocusedGrid(255, 255, 225);

class FocusColours : public QObject {
public:
    FocusColours(QWidget *field, bool grid) : QObject(field), m_grid(grid) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn)
            colourEntry(widget, m_grid ? kFocusedGrid : kFocusedEntry);
        else if (event->type() == QEvent::FocusOut)
            colourEntry(widget, m_grid ? QColor(Qt::white) : kIdleEntry);
        // False lets the field itself and its other filters still see the focus event.
        return false;
    }

private:
    bool m_grid;
};

} // namespace

KeyOutcome classifyKey(TeclasCampo kind, QChar c, bool hasEscAction, bool multiLine)
{
    // Esc comes before the character filter, which would otherwise discard it for SoDigitos and
    // SoValores.
    if (c == QChar(kEscKey) && hasEscAction)
        return KeyOutcome::Esc;
    // A comma, for example, is discarded under SoDigitos but passes under SoValores; Enter is let
    // through here to be decided below.
    if (kind != TeclasCampo::EscVoltaEnterAvanca) {
        const bool allowed = isDigit(c) || c == QChar(kBackspace) || c == QChar(kEnter)
            || (kind == TeclasCampo::SoValores && c == QLatin1Char(','));
        if (!allowed)
            return KeyOutcome::Discard;
    }
    if (c == QChar(kEnter))
        return multiLine ? KeyOutcome::Pass : KeyOutcome::Advance;
    return KeyOutcome::Pass;
}

void focusNextTabStop(QWidget *from)
{
    QWidget *window = from->window();
    // The focus chain is a ring, so coming back to the starting widget ends the search and leaves
    // the focus where it was.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window)
            && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

FieldKeys::FieldKeys(QWidget *field, FieldKeySettings settings)
    : QObject(field), m_field(field), m_settings(std::move(settings))
{
    field->installEventFilter(this);
}

bool FieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QChar c = typedCharacter(*key);
    if (c.isNull())
        return false; // arrows, Delete, function keys: the field's own behaviour
    // Recorded before the outcome is known, so discarded keys and Esc count as the last key too.
    if (m_settings.key2)
        *m_settings.key2 = c;
    switch (classifyKey(m_settings.kind, c, static_cast<bool>(m_settings.esc), m_settings.multiLine)) {
    case KeyOutcome::Pass:
        return false;
    case KeyOutcome::Discard:
        return true;
    case KeyOutcome::Esc:
        m_settings.esc();
        return true;
    case KeyOutcome::Advance:
        focusNextTabStop(m_field);
        return true;
    }
    return false;
}

FieldKeys *installFieldKeys(QWidget *field, TeclasCampo kind, QWidget *escTarget, QChar *key2)
{
    FieldKeySettings settings;
    settings.kind = kind;
    // The lambda holds a bare pointer, so escTarget must live as long as the field can receive
    // keys.
    if (escTarget)
        settings.esc = [escTarget] { escTarget->setFocus(Qt::BacktabFocusReason); };
    settings.key2 = key2;
    return installFieldKeys(field, std::move(settings));
}

FieldKeys *installFieldKeys(QWidget *field, FieldKeySettings settings)
{
    return new FieldKeys(field, std::move(settings));
}

void installFocusColours(QWidget *field, bool grid)
{
    colourEntry(field, grid ? QColor(Qt::white) : kIdleEntry);
    field->installEventFilter(new FocusColours(field, grid));
}

} // namespace repquib
