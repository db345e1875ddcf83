#pragma once

#include <QDate>
#include <QString>

namespace repquib {

// What a window keeps for all the date fields of its period panel: the stored date
// (dd, mm, aa), the field the calendar serves (CpoDat, counted from 1) and whether
// leaving the calendar writes into that field (not while NaoFazDat is set).
class PeriodState {
public:
    // The stored date; invalid until a field is entered or the calendar changes.
    QDate storedDate() const { return m_stored; }
    QString dd() const;
    QString mm() const;
    QString aa() const;
    int CpoDat() const { return m_cpoDat; }
    bool NaoFazDat() const { return m_naoFazDat; }

    // Entering a field: the field becomes the served one and the text it must show
    // is returned: its own when valid, emptyDefault when empty, today otherwise. The
    // stored date is taken from that text.
    QString enterField(int field, const QString &text, const QDate &emptyDefault,
                       const QDate &today);

    // The focus coming back into a field after a notice: served, text untouched.
    void serveField(int field) { m_cpoDat = field; }

    // F2 or a calendar button: the field is served and the calendar opens on the
    // stored date, or on today when there is none. Leaving the calendar writes
    // nothing until calendarOpened().
    QDate openCalendar(int field, const QDate &today);
    void calendarOpened() { m_naoFazDat = false; }

    // Every change of the calendar's date, by the user or by code.
    void calendarChanged(const QDate &date) { m_stored = date; }

    // A key pressed in the calendar: after an arrow key, leaving the calendar writes
    // nothing and leaves it shown; any other key undoes that.
    void calendarKey(int qtKey);

    // Whether the calendar, losing the focus now, writes its date into the served
    // field and hides.
    bool leavingWrites() const { return !m_naoFazDat; }

    // The text written into the served field: the stored date as dd/mm/yyyy.
    QString fieldText() const;

private:
    QDate m_stored;
    int m_cpoDat = 0;
    bool m_naoFazDat = false;
};

} // namespace repquib
