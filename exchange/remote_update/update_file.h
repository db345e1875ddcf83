#pragma once

#include "platform/file_copy.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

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

    // Writes the lines to the temporary name and flushes them to the disk.
    CopyResult stage();
    // Moves the staged file into place, over an older one.
    CopyResult commit();

private:
    QString m_path;
    QByteArray m_bytes;
    int m_lineCount = 0;
    bool m_staged = false;
    bool m_committed = false;
};

// The lines of an update text file with a current line, read whole when opened. A line ends at
// LF, with or without CR before it.
class UpdateFileCursor {
public:
    explicit UpdateFileCursor(QList<QByteArray> lines) : m_lines(std::move(lines)) {}
    // The lines of a whole file's bytes, read in place: the cursor keeps the bytes.
    explicit UpdateFileCursor(const QByteArray &bytes);

    // The file's lines; nothing, with the reason in error, when it cannot be read.
    static std::optional<UpdateFileCursor> read(const QString &path, QString &error);

    bool atEnd() const { return m_current >= m_lines.size(); }
    // The current line; empty at the end. Its bytes may be those the cursor keeps: a line
    // kept longer than the cursor is copied first.
    QByteArray current() const { return atEnd() ? QByteArray() : m_lines.at(m_current); }
    // The record code of the current line, its first three characters.
    QByteArray code() const { return current().left(3); }
    // The current line's number, counted from 1.
    int lineNumber() const { return static_cast<int>(m_current) + 1; }
    void next();

    // Reads the run of lines of this code that begins at the current line: the text of each
    // (its first field) followed by CR LF. The cursor stops on the first line after the run.
    QString readMemoRun(const QByteArray &code);

private:
    QByteArray m_bytes; // what the lines of a file read whole point into
    QList<QByteArray> m_lines;
    qsizetype m_current = 0;
};

} // namespace repquib
