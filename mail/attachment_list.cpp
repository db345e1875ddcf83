/*
 * Keeps the files to be mailed as a text list, one path per line, and turns each listed path into
 * an attachment with its name and type. The writer prefers the 8-bit code page and falls back to
 * UTF-8 for the whole list, while the reader decides line by line and tries UTF-8 first.
 */
#include "mail/attachment_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace repquib {

namespace {

const char *const kWindowsCodePage = "windows-1252";

QString decodeLine(const QByteArray &line)
{
    // Without state, a sequence cut off at the end of the line counts as an error instead of
    // waiting for more bytes. A code-page line ending in é (byte E9) is thus not taken for UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows(kWindowsCodePage);
    // Qt may lack a converter for this code page; Latin-1 then still gives one character for each
    // byte.
    if (windows.isValid())
        return windows.decode(line);
    return QString::fromLatin1(line);
}

} // namespace

Attachment attachmentFor(const QString &path)
{
    static const QMimeDatabase types;
    const QFileInfo info(path);
    return {path, info.fileName(), types.mimeTypeForFile(info).name()};
}

QString attachmentListFile(const QString &emailFolder)
{
    return QDir(emailFolder).filePath(QStringLiteral("Anexo.TXT"));
}

QList<Attachment> readAttachmentList(const QString &emailFolder)
{
    QList<Attachment> attachments;
    QFile list(attachmentListFile(emailFolder));
    if (!list.open(QIODevice::ReadOnly))
        return attachments;
    while (!list.atEnd()) {
        QByteArray bytes = list.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        const QString path = decodeLine(bytes);
        if (path.isEmpty())
            continue;
        if (QFileInfo(path).isFile())
            attachments << attachmentFor(path);
    }
    return attachments;
}

bool writeAttachmentList(const QString &emailFolder, const QStringList &paths)
{
    QString text;
    for (const QString &path : paths)
        text += path + QStringLiteral("\r\n");
    // The older form when it holds every path unchanged.
    QByteArray bytes = text.toUtf8();
    QStringEncoder windows(kWindowsCodePage, QStringEncoder::Flag::Stateless);
    if (windows.isValid()) {
        const QByteArray eightBit = windows.encode(text);
        // Decoding back and comparing also catches a character that was replaced without an error
        // being reported. One such character sends the whole list to UTF-8.
        if (!windows.hasError() && QString(QStringDecoder(kWindowsCodePage).decode(eightBit)) == text)
            bytes = eightBit;
    }
    // The data goes to a temporary file that replaces the list only at commit, so a failed write
    // leaves the former list in place.
    QSaveFile file(attachmentListFile(emailFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

void removeAttachmentList(const QString &emailFolder)
{
    QFile::remove(attachmentListFile(emailFolder));
}

} // namespace repquib
