#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

// The streams of a compound file, the container of .xls workbooks (and of encrypted .xlsx
// ones), read from the file's bytes. Throws SpreadsheetRefused (Damaged) for a file whose
// header, allocation tables or sector chains do not hold together: a chain that runs in a
// circle is refused when it comes back to a sector, so that reading one costs no more than the
// sectors the file has; a stream's chain, and the chain of the mini stream that holds the small
// ones, must have the sectors its size needs, no more and no fewer.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray &file);

    // Whether the file names a stream so (case does not matter), whatever its content.
    bool hasStream(const QString &name) const;
    // A stream by name (case does not matter); nothing when there is none.
    std::optional<QByteArray> stream(const QString &name) const;

private:
    std::optional<qsizetype> streamEntry(const QString &name) const; // where in the directory
    QByteArray sectorData(quint32 sector) const;
    QByteArray chain(quint32 start) const;
    QByteArray miniStream(quint32 start) const;

    const QByteArray &m_file;
    qsizetype m_sectorSize = 512;
    qsizetype m_sectorCount = 0;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_directory;
    mutable QByteArray m_miniContainer; // the root entry's stream, read when first needed
    mutable bool m_miniContainerRead = false;
};

} // namespace repquib
