/*
 * Keeps the one date and field number shared by the date fields of a panel. Entering a field
 * replaces the stored date, and the text written back later is formatted from it.
 */
#include "ui/template/period_state.h"

#include "ui/template/period_dates.h"

#include <QtCore/qnamespace.h>

namespace repquib {

QString PeriodState::dd() const
{
    return m_stored.isValid() ? m_stored.toString(QStringLiteral("dd")) : QString();
}

QString PeriodState::mm() const
{
    return m_stored.isValid() ? m_stored.toString(QStringLiteral("MM")) : QString();
}

QString PeriodState::aa() const
{
    return m_stored.isValid() ? m_stored.toString(QStringLiteral("yyyy")) : QString();
}

QString PeriodState::enterField(int field, const QString &text, const QDate &emptyDefault,
                                const QDate &today)
{
    m_cpoDat = field;
    QString shown = text;
    // Blank text takes emptyDefault and other text that does not parse takes today; parsing the
    // result again keeps the stored date equal to what the field shows.
    if (!parseDate(text).isValid())
        shown = formatDate(isEmptyDateText(text) ? emptyDefault : today);
    m_stored = parseDate(shown);
    return shown;
}

QDate PeriodState::openCalendar(int field, const QDate &today)
{
    m_cpoDat = field;
    m_naoFazDat = true;
    return m_stored.isValid() ? m_stored : today;
}

void PeriodState::calendarKey(int qtKey)
{
    m_naoFazDat = qtKey == Qt::Key_Left || qtKey == Qt::Key_Up || qtKey == Qt::Key_Right
                  || qtKey == Qt::Key_Down;
}

QString PeriodState::fieldText() const
{
    return formatDate(m_stored);
}

} // namespace repquib
