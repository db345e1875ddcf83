/*
 * Ties the PDF mode of the printout and the attachment list to the lifetime of one object.
 */
#include "order_query/mailing_run.h"

#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "printout/printout_error.h"
#include "printout/printout_fields.h"

#include <QDir>

namespace repquib {

EnvioEmPdf::EnvioEmPdf(TDMTab &dm, PrintoutFields &fields) : m_fields(fields), m_pasta(emailFolder(dm))
{
    // Checked before EmPdf is set: when a constructor throws, its destructor does not run, and
    // nothing would set EmPdf back to 0.
    if (!makeEmailFolder(m_pasta))
        throw PrintoutError(folderNotCreatedMessage(m_pasta));
    m_fields.EmPdf = 9;
}

EnvioEmPdf::~EnvioEmPdf()
{
    removeAttachmentList(m_pasta);
    m_fields.EmPdf = 0;
}

void EnvioEmPdf::novaLista()
{
    removeAttachmentList(m_pasta);
}

void EnvioEmPdf::gravaLista(const QStringList &arquivos)
{
    if (!writeAttachmentList(m_pasta, arquivos))
        throw PrintoutError(QStringLiteral("Não Pude gravar ") + QDir::toNativeSeparators(attachmentListFile(m_pasta)));
}

void EnvioEmPdf::apagaLista()
{
    removeAttachmentList(m_pasta);
}

} // namespace repquib
