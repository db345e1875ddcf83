/*
 * Saves a prepared report as a PDF in the e-mail folder and hands it to the e-mail window for a
 * chosen sales person. The constructor settles the folder first, because both later steps write
 * into m_pasta; gravaPdf returns the path that envia then takes. Inside envia the choice arrives
 * through the current row of dm.QVen and the attachment through a list file that lasts no longer
 * than the call.
 */
#include "reports/sales_person_mailing.h"

#include "data/dmtab.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "mail/segment_mailing.h"
#include "platform/error_dialog.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "reports/workbook_export.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QDir>

namespace repquib {

namespace {

constexpr int kSalesPersonLookup = 9;
constexpr int kEmailWindow = 2;

// Removes the attachment list when the mailing ends, however it ends.
class AttachmentListGuard {
public:
    // Removing on entry as well keeps a list left by an earlier mailing from being taken for this
    // one.
    explicit AttachmentListGuard(QString folder) : m_folder(std::move(folder)) { removeAttachmentList(m_folder); }
    ~AttachmentListGuard() { removeAttachmentList(m_folder); }
    AttachmentListGuard(const AttachmentListGuard &) = delete;
    AttachmentListGuard &operator=(const AttachmentListGuard &) = delete;

private:
    QString m_folder;
};

// No current row and a field the query lacks both give an empty text, so callers need test
// neither.
QString currentText(const SharedQuery &query, const QString &field)
{
    return query.hasCurrentRow() && query.fieldIndex(field) >= 0 ? query.asString(field).trimmed() : QString();
}

} // namespace

QString salesPersonWithoutEmailMessage(const QString &name)
{
    return QStringLiteral("O VENDEDOR %1 NÃO TEM EMAIL CADASTRADO").arg(name);
}

SalesPersonMailing::SalesPersonMailing(TDMTab &dm) : m_dm(dm), m_pasta(emailFolder(dm))
{
    if (!makeEmailFolder(m_pasta))
        throw report::ReportError(folderNotCreatedMessage(m_pasta));
}

QString SalesPersonMailing::gravaPdf(const report::PreparedReport &prepared, const QDateTime &moment)
{
    const QString path = newReportPath(m_pasta, QStringLiteral("RelVen"), QStringLiteral(".pdf"), moment);
    try {
        report::savePdf(prepared, path);
    } catch (...) {
        // newReportPath has already created the file to hold its name, so a failed save would
        // leave an empty or partial PDF behind.
        QFile::remove(path);
        throw;
    }
    return path;
}

void SalesPersonMailing::envia(const QString &pdf)
{
    openWindow(kSalesPersonLookup);
    const SharedQuery &QVen = m_dm.QVen;
    const QString email = currentText(QVen, QStringLiteral("EMAIL"));
    // The notice does not end the mailing: the e-mail window still opens, with an empty address.
    // Without a current row there is nobody to name, so no notice appears.
    if (QVen.hasCurrentRow() && !usableAddress(email))
        MostraMensagem(salesPersonWithoutEmailMessage(currentText(QVen, QStringLiteral("NOME"))));

    // Declared before the list is written, so that the early return below removes a partly written
    // list too.
    AttachmentListGuard list(m_pasta);
    if (!writeAttachmentList(m_pasta, {QDir::toNativeSeparators(pdf)})) {
        showErrorDialog(QStringLiteral("Não Pude gravar ") + QDir::toNativeSeparators(attachmentListFile(m_pasta)));
        return;
    }
    try {
        openWindow(kEmailWindow, {{QStringLiteral("edtTo"), usableAddress(email) ? email : QString()},
                                  {QStringLiteral("edtSubject"), QStringLiteral("Relatorio")},
                                  {QStringLiteral("Anexo"), QString()}});
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromUtf8(error.what()));
    }
}

} // namespace repquib
