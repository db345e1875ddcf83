/*
 * Turns a field's focus changes and F2 key into the steps a subclass supplies. Focus events still
 * reach the field after their step, while F2 is consumed.
 */
#include "registrations/code_field.h"

#include "ui/template/focus_moves.h"
#include "ui/template/focus_reason.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace repquib {

CampoDeCodigo::CampoDeCodigo(QLineEdit *field) : QObject(field), m_field(field) {}

void CampoDeCodigo::voltaParaCampo()
{
    keyboardSentBackTo(m_field);
    // Focus events arrive during setFocus itself, so the flag needs to be up only around that call
    // for eventFilter to skip them.
    m_returning = true;
    m_field->setFocus(Qt::OtherFocusReason);
    m_returning = false;
}

bool CampoDeCodigo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        if (!userMovedFocus(event) || m_returning || !m_field->window()->isEnabled())
            return false;
        if (type == QEvent::FocusIn)
            focoEntrou();
        else
            focoSaiu();
    } else if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        teclaF2();
        return true;
    }
    return false;
}

} // namespace repquib
