#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace repquib {

// ArqDir.txt: where the databases of this computer are, one value per line.
// Lines beyond the ninth are read and ignored; a missing line leaves its setting alone.
class ArqDir {
public:
    static constexpr int kLines = 9;

    // Reads the file; std::nullopt when it cannot be opened or read.
    static std::optional<ArqDir> read(const QString &path);
    static ArqDir fromLines(const QStringList &lines);

    // Line n (1 to 9), or nothing when the file is shorter.
    std::optional<QString> line(int n) const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    QStringList m_lines;
};

// The folder of a database file named in ArqDir.txt: the line without the file name's
// length, so it ends with the folder separator.
QString folderOfMainDatabase(const QString &line);     // without "DALMORQUIB_FB.FDB"
QString folderOfOtherDatabase(const QString &line);    // without "DALMORQUIBTRANS_FB.FDB" or "..LOCAL_FB.FDB"

// The client library beside the main database: the line up to its last folder
// separator + "fbclient.dll"; a line without a separator leaves the current value.
QString clientLibraryBeside(const QString &line, const QString &current);

} // namespace repquib
