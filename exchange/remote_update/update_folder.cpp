/*
 * Turns a sales-person entry into the folder and file names of its update, or into its numeric
 * code, with one parser for both, so that the two agree on what counts as a code. It also builds
 * the file's path and clears folders.
 */
#include "exchange/remote_update/update_folder.h"

#include "app/update_stamps.h"

#include <QDir>
#include <QFile>

namespace repquib {

namespace {

// The code at the start of an entry: its leading digits, at least three of them, up to the end
// or a blank; empty when there is none.
QString codeText(const QString &entry)
{
    // isDigit also accepts digits of other scripts, hence the limit to ASCII. "007 - ANA" gives
    // "007"; "07 - ANA" and "007-ANA" give nothing.
    qsizetype digits = 0;
    while (digits < entry.size() && entry.at(digits).isDigit() && entry.at(digits).unicode() < 128)
        ++digits;
    if (digits < 3 || (digits < entry.size() && entry.at(digits) != QLatin1Char(' ')))
        return {};
    return entry.left(digits);
}

} // namespace

QString salesPersonEntry(int code, const QString &name)
{
    const QString sign = code < 0 ? QStringLiteral("-") : QString();
    // The sign is put apart so that the padding covers the digits alone (-7 gives "-007"), and the
    // 64-bit value keeps qAbs from overflowing at the lowest int.
    return sign + QStringLiteral("%1").arg(qAbs(qint64(code)), 3, 10, QLatin1Char('0')) + QStringLiteral(" - ") + name;
}

bool UpdateFileName::general() const
{
    return folder == generalUpdateFolderName();
}

UpdateFileName updateFileNameFor(const QString &salesPersonEntry)
{
    const QString code = codeText(salesPersonEntry);
    if (code.isEmpty())
        return {generalUpdateFolderName(), generalUpdateFileName()};
    return {QStringLiteral("VEN") + code, QStringLiteral("VEN") + code + QStringLiteral(".Txt")};
}

int salesPersonCodeOf(const QString &salesPersonEntry)
{
    bool ok = false;
    const int code = codeText(salesPersonEntry).toInt(&ok);
    // A code too large for an int also gives 0.
    return ok ? code : 0;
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
        // A failure does not stop the loop, so the message names each file that stayed.
        if (!QFile::remove(dir.filePath(file)))
            failed << file;
    }
    if (failed.isEmpty())
        return CopyResult::success();
    return CopyResult::failure(
        QStringLiteral("%1: não foi possível apagar %2").arg(folder, failed.join(QStringLiteral(", "))));
}

} // namespace repquib
