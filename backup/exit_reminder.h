#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// Position 43 of the option string: "S" or "0" ask for the backup reminder at exit.
bool remindsAtExit(const QString &par);

// What the reminder says about the last backup copy.
struct LastCopy {
    std::optional<QDate> date; // CONCOP.DataCopia
    // Whole days since the last copy; while no copy was ever made, since the installation, so
    // a new installation is not held at its first exits; 10 when neither date is known.
    int NrDias = 10;

    static LastCopy on(const std::optional<QDate> &date, const std::optional<QDate> &installed, const QDate &today);

    // A copy a day old or older, or none at all, clears "Não quero aviso".
    bool clearsAviso() const;
    // The date as dd/mm/yyyy, or "SEM CÓPIA DE SEGRURANÇA".
    QString caption() const;
};

// The day the installation began: the day its main database was made.
std::optional<QDate> installationDate(TDMTab &dm);

// Reads CONCOP and, without a copy, the installation's day; a date that cannot be read counts
// as none.
LastCopy readLastCopy(TDMTab &dm, const QDate &today);

// "Fecha o sistema" without a copy is refused after more than three days, unless the
// user takes the risk.
bool mayCloseWithoutCopy(int nrDias, bool risco);
QString copyRequiredMessage(); // "TEM que ser feito a copia de dados!!!!"

// The option string with position 43 "N" when the user wants no reminder, "S" otherwise.
QString withReminderSwitch(QString par, bool noReminder);
// Reloads the option string, sets position 43 and writes it back; returns the new string.
QString saveReminderSwitch(TDMTab &dm, bool noReminder);

} // namespace repquib
