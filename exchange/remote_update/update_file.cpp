#include "exchange/remote_update/update_file.h"

#include "exchange/remote_update/update_line.h"

#include <QFile>

#include <cstring>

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
}

void UpdateFileWriter::writeMemoRun(const QByteArray &code, const QString &text)
{
    for (const QByteArray &line : memoRunLines(code, text))
        writeLine(line);
}

CopyResult UpdateFileWriter::stage()
{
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

std::optional<UpdateFileCursor> UpdateFileCursor::read(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return UpdateFileCursor(bytes);
}

UpdateFileCursor::UpdateFileCursor(const QByteArray &bytes) : m_bytes(bytes)
{
    // Each line refers to its bytes in m_bytes, which lives as long as the lines do.
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    qsizetype start = 0;
    while (start < size) {
        const void *found = std::memchr(data + start, '\n', static_cast<std::size_t>(size - start));
        const qsizetype end = found ? static_cast<const char *>(found) - data : size;
        qsizetype length = end - start;
        if (length > 0 && data[start + length - 1] == '\r')
            --length;
        m_lines << QByteArray::fromRawData(data + start, length);
        start = end + 1;
    }
}

void UpdateFileCursor::next()
{
    if (!atEnd())
        ++m_current;
}

QString UpdateFileCursor::readMemoRun(const QByteArray &code)
{
    QString text;
    while (!atEnd() && this->code() == code) {
        text += readUpdateText(UpdateRecordLine(current()).field(1)) + QStringLiteral("\r\n");
        next();
    }
    return text;
}

} // namespace repquib
