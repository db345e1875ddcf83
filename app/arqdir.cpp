/*
 * Loads up to kLines lines of a settings text file and derives folders and a library path from
 * such lines. read gathers the text and passes it to fromLines, and line hands single values back
 * by a number that starts at 1.
 */
#include "app/arqdir.h"

#include <QFile>
#include <QTextStream>

namespace repquib {

std::optional<ArqDir> ArqDir::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    // The loop can also end because reading failed, so without this test a partial list would pass
    // for a whole file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return fromLines(lines);
}

ArqDir ArqDir::fromLines(const QStringList &lines)
{
    ArqDir config;
    config.m_lines = lines.mid(0, kLines);
    return config;
}

std::optional<QString> ArqDir::line(int n) const
{
    if (n < 1 || n > m_lines.size())
        return std::nullopt;
    return m_lines.at(n - 1);
}

namespace {

QString withoutLast(const QString &line, qsizetype count)
{
    return line.size() > count ? line.left(line.size() - count) : QString();
}

} // namespace

QString folderOfMainDatabase(const QString &line)
{
    // 17 is the length of "DALMORQUIB_FB.FDB": "C:\Dados\DALMORQUIB_FB.FDB" gives "C:\Dados\". The
    // name itself is not compared, and a line of 17 characters or fewer gives an empty folder.
    return withoutLast(line, 17);
}

QString folderOfOtherDatabase(const QString &line)
{
    return withoutLast(line, 22);
}

QString clientLibraryBeside(const QString &line, const QString &current)
{
    // Either kind of slash may come last, and lastIndexOf gives -1 for one that is absent. In
    // "C:\Dados\X.FDB" the last one is at 8, so the first 9 characters are kept.
    const qsizetype separator = std::max(line.lastIndexOf(QLatin1Char('\\')), line.lastIndexOf(QLatin1Char('/')));
    if (separator < 0)
        return current;
    return line.left(separator + 1) + QStringLiteral("fbclient.dll");
}

} // namespace repquib
