/*
 * Reads and writes the one-line date and time stamps that tell which master data a computer holds
 * and which is published. Text files pass through one line reader, then a lenient conversion that
 * falls back to defaults or a strict one that yields nothing. The general update is found first,
 * whatever the case of its names, and then read. Nothing is cached, so each call sees the disk as
 * it is.
 */
#include "app/update_stamps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

namespace repquib {

namespace {

// Ten characters for the date and eight for the time, the widths that dateOf and timeOf cut;
// toLine writes with the same formats, so the widths must change together.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

QDate dateOf(const QString &line)
{
    return QDate::fromString(line.mid(0, 10).trimmed(), kDateFormat);
}

QTime timeOf(const QString &line)
{
    // No separator stands between the parts: "10/03/202414:05:09" gives "10/03/2024" from position
    // 0 and "14:05:09" from position 10.
    return QTime::fromString(line.mid(10, 8).trimmed(), kTimeFormat);
}

// The lines of an 8-bit text file written by the central office (Windows-1252);
// nothing when it cannot be read.
std::optional<QStringList> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder windows1252("windows-1252");
    // Latin-1 stands in where Qt has no Windows-1252 converter; digits, slashes and colons read
    // the same in both.
    QString text = windows1252.isValid() ? windows1252.decode(bytes) : QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // An empty file splits into one empty string, removed here, so it gives an empty list and not
    // nullopt. Of two line ends in a row at the end, one blank line stays.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line opens no new line
    return lines;
}

// The path of the entry of a folder whose name matches without regard to case; the exact
// name wins when both are there.
QString entryIgnoringCase(const QDir &folder, const QString &name, QDir::Filters kind)
{
    if (!folder.exists())
        return {};
    const QStringList entries = folder.entryList(kind | QDir::NoDotAndDotDot | QDir::Hidden);
    if (entries.contains(name))
        return folder.filePath(name);
    // With several names differing only in case, the first in the folder listing is taken.
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return {};
}

} // namespace

UpdateStamp UpdateStamp::defaultStamp()
{
    return {QDate(2000, 5, 25), QTime(0, 0, 0)};
}

UpdateStamp UpdateStamp::at(const QDateTime &moment)
{
    const QTime time = moment.time();
    // Milliseconds are dropped because the line format has none; a stamp with them would not equal
    // itself once written and read back.
    return {moment.date(), QTime(time.hour(), time.minute(), time.second())};
}

UpdateStamp UpdateStamp::fromLine(const QString &line)
{
    UpdateStamp stamp = defaultStamp();
    const QDate date = dateOf(line);
    // Returning before the time is looked at keeps a read time from being paired with the default
    // date.
    if (!date.isValid())
        return stamp;
    stamp.date = date;
    const QTime time = timeOf(line);
    if (time.isValid())
        stamp.time = time;
    return stamp;
}

std::optional<UpdateStamp> UpdateStamp::parse(const QString &line)
{
    const QDate date = dateOf(line);
    const QTime time = timeOf(line);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return UpdateStamp{date, time};
}

QString UpdateStamp::toLine() const
{
    return date.toString(kDateFormat) + time.toString(kTimeFormat);
}

QString localStampFileName()
{
    return QStringLiteral("DatAtuLoc.txt");
}

QString publishedStampFileName()
{
    return QStringLiteral("DatAtu.txt");
}

QString generalUpdateFolderName()
{
    return QStringLiteral("GERAL");
}

QString generalUpdateFileName()
{
    return QStringLiteral("GERAL.Txt");
}

UpdateStamp readLocalStamp(const QString &masterDataFolder)
{
    const std::optional<QStringList> lines = readLines(QDir(masterDataFolder).filePath(localStampFileName()));
    if (!lines || lines->isEmpty())
        return UpdateStamp::defaultStamp();
    return UpdateStamp::fromLine(lines->first());
}

std::optional<UpdateStamp> readPublishedStamp(const QString &dropboxFolder)
{
    const std::optional<QStringList> lines = readLines(QDir(dropboxFolder).filePath(publishedStampFileName()));
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return UpdateStamp::parse(lines->last());
}

QString findGeneralUpdateFile(const QString &dropboxFolder)
{
    const QString folder = entryIgnoringCase(QDir(dropboxFolder), generalUpdateFolderName(), QDir::Dirs);
    // An empty path given to QDir means the current directory, so without this return the search
    // would go on there.
    if (folder.isEmpty())
        return {};
    return entryIgnoringCase(QDir(folder), generalUpdateFileName(), QDir::Files);
}

GeneralUpdate readGeneralUpdate(const QString &dropboxFolder)
{
    GeneralUpdate general;
    const QString path = findGeneralUpdateFile(dropboxFolder);
    if (path.isEmpty())
        return general;
    // Set before reading: a file that exists but cannot be read counts as present, with the
    // default stamp and an empty password.
    general.present = true;
    const std::optional<QStringList> lines = readLines(path);
    if (!lines)
        return general;
    if (lines->size() >= 1)
        general.stamp = UpdateStamp::fromLine(lines->at(0));
    if (lines->size() >= 2)
        general.password = lines->at(1);
    return general;
}

CopyResult writeStampFile(const QString &path, const UpdateStamp &stamp)
{
    return writeFileSafely(path, stamp.toLine().toLatin1() + "\r\n");
}

CopyResult takePublishedStamp(const QString &dropboxFolder, const QString &masterDataFolder)
{
    return copyFileSafely(QDir(dropboxFolder).filePath(publishedStampFileName()),
                          QDir(masterDataFolder).filePath(localStampFileName()), ExistingTarget::Replace);
}

} // namespace repquib
