#include "data/database_file.h"

#include "data/db_error.h"

#include <QFile>
#include <QFileInfo>

#include <firebird/Interface.h>

namespace repquib {

namespace {

QString statusText(Firebird::IUtil *util, const Firebird::FbException &error)
{
    char buffer[1024] = {};
    util->formatStatus(buffer, sizeof buffer - 1, error.getStatus());
    return QString::fromLocal8Bit(buffer);
}

} // namespace

void createDatabaseFile(const QString &path, const QString &user, const QString &password)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("O banco de dados já existe e não será substituído: %1").arg(path));

    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::IUtil *util = master->getUtilInterface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IXpbBuilder *dpb = nullptr;
    Firebird::IProvider *provider = nullptr;
    QString failure;
    try {
        const QByteArray userName = user.toUtf8();
        const QByteArray secret = password.toUtf8();
        dpb = util->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertInt(&status, isc_dpb_page_size, 8192);
        dpb->insertString(&status, isc_dpb_user_name, userName.constData());
        dpb->insertString(&status, isc_dpb_password, secret.constData());
        dpb->insertString(&status, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        provider = master->getDispatcher();
        const QByteArray file = QFile::encodeName(path);
        Firebird::IAttachment *attachment = provider->createDatabase(
            &status, file.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        attachment->detach(&status);
    } catch (const Firebird::FbException &error) {
        failure = statusText(util, error);
    }
    if (provider)
        provider->release();
    if (dpb)
        dpb->dispose();
    status.dispose();
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(path, failure));
}

} // namespace repquib
