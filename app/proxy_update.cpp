#include "app/proxy_update.h"

#include "data/main_window_fields.h"
#include "backup/backup_set.h"
#include "backup/restore_database_files.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/dropbox_folder.h"
#include "platform/notifications.h"

#include <QDir>
#include <QFileInfo>

namespace repquib {

QString dropboxUpdateNotice()
{
    return QStringLiteral("OS DADOS DO SEU SISTEMA FORAM ATUALIZADOS PELO  DROPBOX");
}

ProxyUpdate::ProxyUpdate(TDMTab &dm, MainWindowFields &fields, ProxyUpdateHost &host,
                         NotificationCentre &notifications)
    : m_dm(dm), m_fields(fields), m_host(host), m_notifications(notifications)
{
}

ProxyUpdateReport ProxyUpdate::run()
{
    return run(readLocalStamp(m_fields.GuardaCaminhoTrans), dropboxUpdateFolder());
}

ProxyUpdateReport ProxyUpdate::run(const UpdateStamp &local, const QString &dropboxFolder)
{
    m_fields.CaminhoDropBox = dropboxFolder;
    const std::optional<UpdateStamp> published = readPublishedStamp(dropboxFolder);
    const GeneralUpdate general = readGeneralUpdate(dropboxFolder);
    if (general.present)
        m_fields.SenhaGeral = general.password;

    ProxyUpdateReport report;
    report.step = decideProxyUpdate(local, published, general);
    switch (report.step) {
    case ProxyUpdateStep::Nothing:
        return report;

    case ProxyUpdateStep::General: {
        const CopyResult taken = takeOverPublishedDatabase(true);
        if (!taken.ok) {
            reportFailure(report, taken);
            return report;
        }
        report.replaced = true;
        m_host.MostraPainelAtualizacaoGeral();
        return report;
    }

    case ProxyUpdateStep::NewDay:
    case ProxyUpdateStep::SameDayNewTime: {
        const CopyResult taken = takeOverPublishedDatabase(false);
        if (!taken.ok) {
            reportFailure(report, taken);
            return report;
        }
        report.replaced = true;
        report.endsActivation = true;
        StartupResult started = StartupResult::Ready;
        if (report.step == ProxyUpdateStep::NewDay) {
            announce();
            started = m_host.IniciaSistema();
        } else {
            m_fields.AtuVen = 1;
            started = m_host.IniciaSistema();
            announce();
        }
        if (started == StartupResult::Ready)
            m_host.MostraPainelVendedores();
        return report;
    }
    }
    return report;
}

CopyResult ProxyUpdate::takeOverPublishedDatabase(bool reopen)
{
    // The file the master-data connection works on, whatever ArqDir.txt calls it.
    const QString target = m_dm.DalmorQuibTransFB.database();
    if (!QFileInfo(target).isFile())
        return CopyResult::failure(QStringLiteral("%1: o arquivo em uso não foi encontrado").arg(target));
    DatabaseFilesReplacement replacement(
        {{QDir(m_fields.CaminhoDropBox).filePath(publishedDatabaseFileName()), target, knownTableOf(Database::MasterData)}},
        m_keepAlive);
    if (!replacement.stage())
        return replacement.staged().front();

    FbConnection &connection = m_dm.DalmorQuibTransFB;
    const bool wasOpen = connection.isOpen();
    connection.close();
    const CopyResult swapped = replacement.commit();
    if (wasOpen && (reopen || !swapped.ok)) {
        try {
            connection.open();
        } catch (const DbError &) {
            // Every query opens its connection again when it runs, and says then what is wrong.
        }
    }
    return swapped;
}

void ProxyUpdate::reportFailure(ProxyUpdateReport &report, const CopyResult &failure)
{
    report.error = failure.error;
    m_host.MostraMensagem(QStringLiteral("NÃO FOI POSSÍVEL ATUALIZAR OS DADOS PELO DROPBOX - O SISTEMA CONTINUA "
                                         "COM OS DADOS QUE TINHA\n")
                          + failure.error);
}

void ProxyUpdate::announce()
{
    m_notifications.notify(dropboxUpdateNotice());
}

} // namespace repquib
