/*
 * Gathers the lines in memory and touches the disk only at stage, which must come before commit;
 * until a commit succeeds, the destructor deletes what stage left.
 */
#include "exchange/remote_update/update_file.h"

#include "exchange/remote_update/update_line.h"

#include <QFile>

namespace repquib {

UpdateFileWriter::UpdateFileWriter(QString path) : m_path(std::move(path)) {}

UpdateFileWriter::~UpdateFileWriter()
{
    if (m_staged && !m_committed)
        QFile::remove(temporaryPath());
}

QString UpdateFileWriter::temporaryPath() const
{
    return m_path + QStringLiteral(".gravando");
}

void UpdateFileWriter::writeLine(const QByteArray &line)
{
    m_bytes += line;
    m_bytes += "\r\n";
    ++m_lineCount;
    // A bare code without its separator adds to the line count but to no record count.
    if (line.size() > 3 && line[3] == kUpdateSeparator)
        ++m_records[line.left(3)];
}

void UpdateFileWriter::writeMemoRun(const QByteArray &code, const QString &text)
{
    for (const QByteArray &line : memoRunLines(code, text))
        writeLine(line);
}

CopyResult UpdateFileWriter::stage()
{
    // Set before the write, so that what a failed write leaves behind is removed too.
    m_staged = true;
    return writeFileContents(temporaryPath(), m_bytes);
}

CopyResult UpdateFileWriter::commit()
{
    if (!m_staged)
        return CopyResult::failure(QStringLiteral("%1: arquivo não gravado").arg(m_path));
    const CopyResult moved = moveIntoPlace(temporaryPath(), m_path, ExistingTarget::Replace);
    m_committed = moved.ok;
    return moved;
}

} // namespace repquib
