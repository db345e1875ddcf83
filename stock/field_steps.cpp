/*
 * Follows which field the user is in, from the focus events of the observed fields, and calls
 * entrou and saiu on real changes only. m_atual holds the current field; m_voltando silences both
 * calls while the code itself moves the focus.
 */
#include "stock/field_steps.h"

#include "catalogue/catalogue_layout.h"
#include "ui/template/focus_moves.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace repquib {

void PassosDosCampos::observa(QWidget *field)
{
    field->installEventFilter(this);
}

void PassosDosCampos::voltaPara(QWidget *field)
{
    keyboardSentBackTo(field);
    poeFocoEm(field);
}

void PassosDosCampos::poeFocoEm(QWidget *field)
{
    m_voltando = true;
    field->setFocus(Qt::OtherFocusReason);
    m_voltando = false;
}

void PassosDosCampos::entraEm(QWidget *field)
{
    poeFocoEm(field);
    m_atual = field;
    if (entrou)
        entrou(field);
}

bool PassosDosCampos::focoNoPopup() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && std::any_of(m_popups.begin(), m_popups.end(), [focus](const QWidget *popup) {
               return popup == focus || popup->isAncestorOf(focus);
           });
}

bool PassosDosCampos::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || !mudancaDeCampo(watched, event))
        return false;
    if (type == QEvent::FocusIn) {
        // Focus coming back from a popup finds m_atual unchanged, so entrou is not repeated.
        const bool back = watched == m_atual;
        m_atual = watched;
        if (!back && !m_voltando && entrou)
            entrou(watched);
    } else if (watched == m_atual && !m_voltando && !focoNoPopup()) {
        // Cleared before saiu, which may itself move the focus and so set m_atual anew.
        m_atual = nullptr;
        if (saiu)
            saiu(watched);
    }
    return false;
}

} // namespace repquib
