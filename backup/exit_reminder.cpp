#include "backup/exit_reminder.h"

#include "backup/backup_copy.h"
#include "data/computer_flags.h"
#include "data/db_error.h"

namespace repquib {

namespace {

constexpr int kReminderPosition = 43;

} // namespace

bool remindsAtExit(const QString &par)
{
    return ComputerFlags(par).remindsBackup();
}

LastCopy LastCopy::on(const std::optional<QDate> &date, const QDate &today)
{
    LastCopy last;
    last.date = date;
    if (date)
        last.NrDias = static_cast<int>(date->daysTo(today));
    return last;
}

bool LastCopy::clearsAviso() const
{
    return !date || NrDias >= 1;
}

QString LastCopy::caption() const
{
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("SEM CÓPIA DE SEGRURANÇA");
}

LastCopy readLastCopy(TDMTab &dm, const QDate &today)
{
    try {
        return LastCopy::on(lastBackupDate(dm), today);
    } catch (const DbError &) {
        return LastCopy::on(std::nullopt, today);
    }
}

bool mayCloseWithoutCopy(int nrDias, bool risco)
{
    return nrDias <= 3 || risco;
}

QString copyRequiredMessage()
{
    return QStringLiteral("TEM que ser feito a copia de dados!!!!");
}

QString withReminderSwitch(QString par, bool noReminder)
{
    if (par.size() < kReminderPosition)
        par = par.leftJustified(kReminderPosition, QLatin1Char('N'));
    par[kReminderPosition - 1] = noReminder ? QLatin1Char('N') : QLatin1Char('S');
    return par;
}

QString saveReminderSwitch(TDMTab &dm, bool noReminder)
{
    const QString par = withReminderSwitch(LeParametro(dm), noReminder);
    GravaParametro(dm, par);
    return par;
}

} // namespace repquib
