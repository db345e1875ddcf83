/*
 * Builds the argument list for an external mail program, starts it and waits a limited time for
 * its outcome. Addresses are checked while the list is built, so a refused one returns before any
 * process exists. Failures come back in HandOverResult rather than as exceptions.
 */
#include "platform/mail_program.h"

#include "platform/outside_programs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <memory>

namespace repquib {

namespace {

bool looksLikeOption(const QString &value)
{
    // Trimmed first because the trimmed address is what gets passed on: " -x" would arrive as
    // "-x".
    return value.trimmed().startsWith(QLatin1Char('-'));
}

} // namespace

QString mailProgram()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    return settings.value(QStringLiteral("Mail/MailProgram"), QString::fromLatin1(outside_programs::kMailProgram))
        .toString();
}

HandOverResult handToMailProgram(const MailHandOver &mail, const QString &program, int waitMs)
{
    QStringList arguments{QStringLiteral("--utf8")};
    const auto addresses = [&](const QString &option, const QStringList &list) -> bool {
        for (const QString &address : list) {
            if (address.trimmed().isEmpty())
                continue;
            if (looksLikeOption(address))
                return false;
            arguments << option << address.trimmed();
        }
        return true;
    };
    if (!addresses(QStringLiteral("--cc"), mail.cc) || !addresses(QStringLiteral("--bcc"), mail.bcc))
        return {false, -1, QStringLiteral("Endereço inválido")};
    arguments << QStringLiteral("--subject") << mail.subject << QStringLiteral("--body") << mail.body;
    for (const QString &path : mail.attachments) {
        const QFileInfo file(path);
        // Folders are left out as well as missing files. The absolute path does not depend on the
        // working folder and does not start with "-".
        if (file.isFile())
            arguments << QStringLiteral("--attach") << file.absoluteFilePath();
    }
    for (const QString &address : mail.to) {
        if (address.trimmed().isEmpty())
            continue;
        if (looksLikeOption(address))
            return {false, -1, QStringLiteral("Endereço inválido")};
        arguments << address.trimmed();
    }

    // The unique_ptr deletes the process on the early returns; the application as parent still
    // owns it once released.
    auto process = std::make_unique<QProcess>(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted())
        return {false, -1, process->errorString()};
    // False here means the wait ran out, unless the process failed in some other way.
    if (!process->waitForFinished(waitMs)) {
        // A mail client started in the foreground keeps it running while its window is open.
        QObject::connect(process.get(), &QProcess::finished, process.get(), &QObject::deleteLater);
        // Destroying a QProcess kills its running program, so ownership is given up and
        // deleteLater() cleans up when it finishes.
        process.release();
        return {true, 0, {}};
    }
    // After a crash the exit code means nothing, so the process's own error text is returned.
    if (process->exitStatus() != QProcess::NormalExit)
        return {false, -1, process->errorString()};
    const int code = process->exitCode();
    return {code == 0, code, code == 0 ? QString() : QStringLiteral("%1 terminou com o código %2").arg(program).arg(code)};
}

} // namespace repquib
