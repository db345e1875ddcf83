#pragma once

#include "platform/file_copy.h"

#include <QByteArray>
#include <QHash>
#include <QString>


namespace repquib {

// An update text file being written: its lines gathered in Windows-1252, each ended by CR LF.
// The file is first written whole under a temporary name beside its place (stage) and takes its
// name only when committed, so that a file cut short never stands where a whole one is looked for.
class UpdateFileWriter {
public:
    explicit UpdateFileWriter(QString path);
    // Removes the temporary file unless it was committed.
    ~UpdateFileWriter();
    UpdateFileWriter(const UpdateFileWriter &) = delete;
    UpdateFileWriter &operator=(const UpdateFileWriter &) = delete;

    const QString &path() const { return m_path; }
    QString temporaryPath() const;

    // One record line (or any line), without its line end.
    void writeLine(const QByteArray &line);
    // The lines of a memo run (see memoRunLines).
    void writeMemoRun(const QByteArray &code, const QString &text);
    int lineCount() const { return m_lineCount; }
    // The record lines of a code written so far ("001", "006"...: the code and the separator).
    int recordCount(const QByteArray &code) const { return m_records.value(code); }

    // Writes the lines to the temporary name and flushes them to the disk.
    CopyResult stage();
    // Moves the staged file into place, over an older one.
    CopyResult commit();

private:
    QString m_path;
    QByteArray m_bytes;
    int m_lineCount = 0;
    QHash<QByteArray, int> m_records;
    bool m_staged = false;
    bool m_committed = false;
};

} // namespace repquib
