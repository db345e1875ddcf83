// The e-mail window's attachments: the list read at activation, adding, removing and viewing.
#include "mail/email_window_002.h"

#include "data/dmtab.h"
#include "mail/email_folder.h"
#include "platform/error_dialog.h"
#include "platform/file_copy.h"
#include "platform/open_file.h"
#include "platform/plain_message.h"

#include "ui_email_window_002.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace repquib {

namespace {

// Qt can keep a current item that is no longer selected, so both are checked. The result is -1
// when nothing is selected, and callers test for it before indexing m_anexos.
int selectedRow(const QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return -1;
    return list->indexOfTopLevelItem(item);
}

} // namespace

// Appends to m_anexos without clearing it. False means the folder could not be created and the
// user has already been told.
bool TRepForDet002::LeListaAnexos()
{
    const QString folder = emailFolder(dm());
    if (!makeEmailFolder(folder)) {
        showErrorDialog(folderNotCreatedMessage(folder));
        return false;
    }
    m_anexos << readAttachmentList(folder);
    return true;
}

// Rebuilds the whole list from m_anexos, so that row n shows attachment n. Removing and opening
// rely on that match.
void TRepForDet002::AtualizaListaAnexos()
{
    QTreeWidget *list = m_ui->lvFiles;
    list->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const Attachment &attachment : std::as_const(m_anexos)) {
        // Passing the list as parent already adds the item to it, at the end.
        auto *item = new QTreeWidgetItem(list, {attachment.fileName, attachment.contentType});
        item->setIcon(0, icon);
    }
}

void TRepForDet002::btnAttachmentClick()
{
    const QString folder = emailFolder(dm());
    if (!makeEmailFolder(folder)) {
        showErrorDialog(folderNotCreatedMessage(folder));
        return;
    }
    const QString chosen = OpenDialog1 ? OpenDialog1() : QString();
    if (chosen.isEmpty())
        return;
    m_ui->lvFiles->clear();
    const QFileInfo source(chosen);
    const QString copy = QDir(folder).filePath(source.fileName());
    QString attached = copy;
    // A file picked from the e-mail folder itself must not be copied onto itself. When no copy
    // exists yet its canonical path is empty, which differs from the source's, and the copy is
    // made.
    if (QFileInfo(copy).canonicalFilePath() != source.canonicalFilePath()) {
        const CopyResult result = copyFileSafely(chosen, copy, ExistingTarget::Replace);
        if (!result.ok) {
            // The file is still sent, from where the user picked it.
            attached = source.absoluteFilePath();
            MostraMensagem(QStringLiteral("NÃO FOI POSSÍVEL COPIAR O ANEXO PARA A PASTA DE EMAIL\n") + result.error);
        }
    }
    m_anexos << attachmentFor(attached);
    AtualizaListaAnexos();
}

void TRepForDet002::BitBtn2Click()
{
    const int row = selectedRow(m_ui->lvFiles);
    if (row < 0 || row >= m_anexos.size()) {
        showPlainMessage(QStringLiteral("Posicione o anexo (clicando) e depois delete"));
        return;
    }
    // The entry leaves both lists at the same row to keep them aligned. takeTopLevelItem hands the
    // item over to the caller, hence the delete.
    m_anexos.removeAt(row);
    delete m_ui->lvFiles->takeTopLevelItem(row);
}

void TRepForDet002::BitBtn3Click()
{
    const int row = selectedRow(m_ui->lvFiles);
    if (row < 0 || row >= m_anexos.size()) {
        showPlainMessage(QStringLiteral("Posicione o anexo (clicando) e depois abra"));
        return;
    }
    openWithDesktop(m_anexos.at(row).path);
}

} // namespace repquib
