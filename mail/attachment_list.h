#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace repquib {

// One file to be mailed: its full path, its name without the folder and its type.
struct Attachment {
    QString path;
    QString fileName;
    QString contentType;
};

Attachment attachmentFor(const QString &path);

// The attachment list that a window which mails writes before it opens the e-mail
// window: "Anexo.TXT" in the e-mail folder, one full path per line.
QString attachmentListFile(const QString &emailFolder);

// The listed files that exist, in the order listed (a path listed twice gives two
// attachments); blank lines and missing files are skipped, and a list that cannot
// be read gives nothing. Lines are read as UTF-8 when they are valid UTF-8, else in
// the 8-bit Windows code page of older installations.
QList<Attachment> readAttachmentList(const QString &emailFolder);

// Writes the list for the e-mail window (Windows code page when every path fits it,
// else UTF-8; CR LF lines). False when it cannot be written.
bool writeAttachmentList(const QString &emailFolder, const QStringList &paths);

// Deletes the list once the e-mail window has closed.
void removeAttachmentList(const QString &emailFolder);

} // namespace repquib
