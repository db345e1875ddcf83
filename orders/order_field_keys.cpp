/*
 * Gives a group of fields the same key and colour behaviour through one event filter and a rule
 * per field. A field joins with add(); from then on its focus and key events are looked up in
 * m_rules and handled before the widget sees them. What the rule refuses is consumed, and the rest
 * goes on to the widget.
 */
#include "orders/order_field_keys.h"

#include "ui/template/entry_colours.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

namespace repquib {

void focusNextField(QWidget *field)
{
    // For a field known to OrderFieldKeys the Tab runs through eventFilter again, so keyTyped
    // hears the Tab right after the Enter that caused it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &tab);
}

void OrderFieldKeys::add(QWidget *field, Rule rule)
{
    m_rules.insert(field, std::move(rule));
    field->installEventFilter(this);
    // A rule without a valid leaveColour falls back to kIdleEntry, here and at the other places
    // where the focus colour is taken off.
    colourEntry(field, m_rules.value(field).leaveColour.isValid() ? m_rules.value(field).leaveColour : kIdleEntry);
}

bool OrderFieldKeys::accepted(Accepts accepts, const QString &text, int key)
{
    // Tab and Shift+Tab move the focus as in every other field; a real Tab carries "\t".
    if (accepts == Accepts::Any || key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Tab
        || key == Qt::Key_Backtab || text.isEmpty())
        return true;
    const QChar c = text.at(0);
    // isDigit() is also true for the digits of other scripts, hence the limit to ASCII.
    if (c.isDigit() && c.unicode() < 128)
        return true;
    // Typing "12,5" goes through with Accepts::Values, but a point is refused there as well.
    return accepts == Accepts::Values && c == QLatin1Char(',');
}

// A field left by switching windows keeps its focus colour, so it can still look focused when
// another one is entered. The colour in the palette tells which fields need resetting.
void OrderFieldKeys::showFocusOnlyIn(const QWidget *focused)
{
    for (auto rule = m_rules.cbegin(); rule != m_rules.cend(); ++rule) {
        // The cast holds because add() puts only widgets into m_rules.
        auto *field = static_cast<QWidget *>(rule.key());
        if (field != focused && field->palette().color(QPalette::Base) == kFocusedEntry)
            colourEntry(field, rule->leaveColour.isValid() ? rule->leaveColour : kIdleEntry);
    }
}

bool OrderFieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_rules.constFind(watched);
    if (found == m_rules.cend())
        return QObject::eventFilter(watched, event);
    auto *field = static_cast<QWidget *>(watched);
    const Rule &rule = *found;
    switch (event->type()) {
    case QEvent::FocusIn:
        showFocusOnlyIn(field);
        colourEntry(field, kFocusedEntry);
        break;
    case QEvent::FocusOut:
        // With the whole window inactive the field remains the one to return to, so its colour
        // stays.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
            colourEntry(field, rule.leaveColour.isValid() ? rule.leaveColour : kIdleEntry);
        break;
    case QEvent::MouseButtonDblClick:
        showFocusOnlyIn(field);
        colourEntry(field, kFocusedEntry);
        if (doubleClicked)
            doubleClicked();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Called before the checks below, so the listener also hears keys that are then refused.
        if (keyTyped)
            keyTyped(key->key());
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextField(field);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (rule.escape)
                rule.escape();
            // Consumed even when the rule has no escape action, so Esc does not travel on to a
            // parent window.
            return true;
        }
        // Shortcuts skip the checks: Ctrl+C, for one, carries a control character as its text,
        // which accepted() would refuse.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (!accepted(rule.accepts, key->text(), key->key()))
                return true;
            // A second, finer check by the rule itself, asked only about printable characters, so
            // Backspace and Tab are not put to it.
            if (rule.takes && !key->text().isEmpty() && key->text().at(0).isPrint() && !rule.takes(key->text().at(0)))
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace repquib
