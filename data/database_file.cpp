/*
 * Creates a database file, or finds out whether one is missing, through Firebird's object
 * interface. Both functions build a parameter block, make one attachment and detach it at once.
 * The status wrapper turns an engine failure into an exception, which is caught and reduced to a
 * text or a yes/no answer; the interfaces are then released on the common path, and only after
 * that is the result reported.
 */
#include "data/database_file.h"

#include "data/db_error.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>

#include <firebird/Interface.h>

namespace repquib {

namespace {

QString statusText(Firebird::IUtil *util, const Firebird::FbException &error)
{
    char buffer[1024] = {};
    // One byte less than the buffer is offered, so the zero-filled last byte still ends the text.
    util->formatStatus(buffer, sizeof buffer - 1, error.getStatus());
    return QString::fromLocal8Bit(buffer);
}

// Whether a failed attachment's status says the file could not be opened because it is not there:
// the engine's "open" failure with the system's "no such file" (or, on a Windows server, "no such
// folder"). A server reached over TCP sends the system's reason as words only, not as its code:
// there, the "open" failure says it.
bool namesMissingFile(const intptr_t *status)
{
    bool openFailed = false;
    bool reasonCoded = false;
    bool notThere = false;
    // The vector is a run of entries, a type followed by its value, up to isc_arg_end. The whole
    // of it is scanned because the open failure and the system's reason are separate entries.
    for (const intptr_t *at = status; *at != isc_arg_end;) {
        const intptr_t type = *at++;
        if (type == isc_arg_gds && *at == isc_io_open_err) {
            openFailed = true;
        } else if (type == isc_arg_unix) {
            reasonCoded = true;
            notThere = notThere || *at == ENOENT;
        } else if (type == isc_arg_win32) {
            reasonCoded = true;
            notThere = notThere || *at == 2 || *at == 3; // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
        }
        // A counted string takes two slots after its type, the length and the pointer; the other
        // types take one. A wrong step would read a value as a type.
        at += type == isc_arg_cstring ? 2 : 1;
    }
    // An open failure with ENOENT gives true, and so does one with no system code at all. An open
    // failure with only EACCES gives false, since a reason was coded and it was another one.
    return openFailed && (notThere || !reasonCoded);
}

} // namespace

void createDatabaseFile(const QString &path, const QString &user, const QString &password)
{
    // Checked before the engine is involved, so an existing file is reported without any attempt
    // to create over it.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("O banco de dados já existe e não será substituído: %1").arg(path));

    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::IUtil *util = master->getUtilInterface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IXpbBuilder *dpb = nullptr;
    // Declared outside the try and null until obtained, so the cleanup below can tell what there
    // is to release after a failure at any step.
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
        // The text is made here, while the exception and its status still exist.
        failure = statusText(util, error);
    }
    if (provider)
        provider->release();
    if (dpb)
        dpb->dispose();
    status.dispose();
    // Thrown only after the cleanup, so that a failure leaves no interface unreleased.
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(path, failure));
}

bool databaseFileMissing(const QString &target, const QString &user, const QString &password)
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::IUtil *util = master->getUtilInterface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IXpbBuilder *dpb = nullptr;
    Firebird::IProvider *provider = nullptr;
    bool missing = false;
    try {
        const QByteArray userName = user.toUtf8();
        const QByteArray secret = password.toUtf8();
        dpb = util->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, userName.constData());
        dpb->insertString(&status, isc_dpb_password, secret.constData());
        provider = master->getDispatcher();
        const QByteArray where = QFile::encodeName(target);
        // The answer comes from really attaching: success leaves missing false, and a failure is
        // judged by its status vector. A refused login, for example, carries no open failure and
        // so stays false.
        Firebird::IAttachment *attachment = provider->attachDatabase(
            &status, where.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        attachment->detach(&status);
    } catch (const Firebird::FbException &error) {
        missing = namesMissingFile(error.getStatus()->getErrors());
    }
    if (provider)
        provider->release();
    if (dpb)
        dpb->dispose();
    status.dispose();
    return missing;
}

} // namespace repquib
