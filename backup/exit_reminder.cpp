/*
 * Works out whether the exit reminder is wanted, how old the last copy is and whether closing
 * without one is allowed. Functions that take a TDMTab do the database access and hand plain
 * values to the others. The reminder choice is one letter of the option string, set by
 * saveReminderSwitch and consulted through remindsAtExit.
 */
#include "backup/exit_reminder.h"

#include "backup/backup_copy.h"
#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"

namespace repquib {

namespace {

constexpr int kReminderPosition = 43;

} // namespace

bool remindsAtExit(const QString &par)
{
    return ComputerFlags(par).remindsBackup();
}

LastCopy LastCopy::on(const std::optional<QDate> &date, const std::optional<QDate> &installed, const QDate &today)
{
    LastCopy last;
    last.date = date;
    // A copy's date wins over the installation's. With a copy on the 10th and today the 14th,
    // NrDias is 4; with neither date it keeps its initial 10, which is past the limit in
    // mayCloseWithoutCopy.
    if (const std::optional<QDate> &since = date ? date : installed)
        last.NrDias = static_cast<int>(since->daysTo(today));
    return last;
}

bool LastCopy::clearsAviso() const
{
    // A copy made today gives 0 days and leaves the check box as it was.
    return !date || NrDias >= 1;
}

QString LastCopy::caption() const
{
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("SEM CÓPIA DE SEGRURANÇA");
}

std::optional<QDate> installationDate(TDMTab &dm)
{
    const QDate made = Statement(dm.DalmorQuib, QStringLiteral("select MON$CREATION_DATE from MON$DATABASE"))
                           .scalar()
                           .toDateTime()
                           .date();
    return made.isValid() ? std::optional<QDate>(made) : std::nullopt;
}

LastCopy readLastCopy(TDMTab &dm, const QDate &today)
{
    std::optional<QDate> copied;
    try {
        copied = lastBackupDate(dm);
    } catch (const DbError &) {
    }
    std::optional<QDate> installed;
    // The installation's day matters only without a copy, so the second query is spared otherwise.
    if (!copied) {
        try {
            installed = installationDate(dm);
        } catch (const DbError &) {
        }
    }
    return LastCopy::on(copied, installed, today);
}

bool mayCloseWithoutCopy(int nrDias, bool risco)
{
    // Day 3 still passes; from day 4 on the risk must be accepted.
    return nrDias <= 3 || risco;
}

QString copyRequiredMessage()
{
    return QStringLiteral("TEM que ser feito a copia de dados!!!!");
}

QString withReminderSwitch(QString par, bool noReminder)
{
    // A short string is padded with "N" so that the index below exists: 40 letters gain three, and
    // the last of them is then overwritten. Other positions keep their letters.
    if (par.size() < kReminderPosition)
        par = par.leftJustified(kReminderPosition, QLatin1Char('N'));
    par[kReminderPosition - 1] = noReminder ? QLatin1Char('N') : QLatin1Char('S');
    return par;
}

QString saveReminderSwitch(TDMTab &dm, bool noReminder)
{
    // The string is read again first, so changes saved to other positions since the last load are
    // not overwritten with old ones.
    const QString par = withReminderSwitch(LeParametro(dm), noReminder);
    GravaParametro(dm, par);
    return par;
}

} // namespace repquib
