#include "exchange/remote_update/update_folder.h"

#include "app/update_stamps.h"

#include <QDir>
#include <QFile>

namespace repquib {

namespace {

// Three characters that read as an integer: digits, with a minus sign in front.
bool isCodeText(const QString &text)
{
    if (text.size() != 3)
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-')))
            return false;
    }
    return true;
}

} // namespace

QString salesPersonEntry(int code, const QString &name)
{
    const QString sign = code < 0 ? QStringLiteral("-") : QString();
    return sign + QStringLiteral("%1").arg(qAbs(qint64(code)), 3, 10, QLatin1Char('0')) + QStringLiteral(" - ") + name;
}

bool UpdateFileName::general() const
{
    return folder == generalUpdateFolderName();
}

UpdateFileName updateFileNameFor(const QString &salesPersonEntry)
{
    const QString code = salesPersonEntry.left(3);
    if (!isCodeText(code))
        return {generalUpdateFolderName(), generalUpdateFileName()};
    return {QStringLiteral("VEN") + code, QStringLiteral("VEN") + code + QStringLiteral(".Txt")};
}

int salesPersonCodeOf(const QString &salesPersonEntry)
{
    const QString code = salesPersonEntry.left(3);
    return isCodeText(code) ? code.toInt() : 0;
}

QString updateFilePath(const QString &dropboxFolder, const UpdateFileName &name)
{
    return QDir(QDir(dropboxFolder).filePath(name.folder)).filePath(name.file);
}

CopyResult removeFilesOf(const QString &folder, const QStringList &keep)
{
    const QDir dir(folder);
    QStringList failed;
    for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (keep.contains(file))
            continue;
        if (!QFile::remove(dir.filePath(file)))
            failed << file;
    }
    if (failed.isEmpty())
        return CopyResult::success();
    return CopyResult::failure(
        QStringLiteral("%1: não foi possível apagar %2").arg(folder, failed.join(QStringLiteral(", "))));
}

} // namespace repquib
