/*
 * Mails an order as a PDF: the button's checks come first, then the printout into the e-mail
 * folder, the attachment list and the e-mail window. MailingRun brackets that work and undoes its
 * traces on success and on exceptions alike. EnviaPedidoPorEmail reports failure by throwing,
 * EnviaEmailClick turns that into a dialog and a bool, and the registered operation wraps the
 * click for callers that only have a map of inputs.
 */
#include "printout/order_by_email.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "orders/uncalculated_order.h"
#include "platform/error_dialog.h"
#include "printout/order_printout_entry.h"
#include "printout/printout_error.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace repquib {

namespace {

// Puts EmPdf back and removes the attachment list when the run ends, however it ends.
class MailingRun {
public:
    explicit MailingRun(PrintoutFields &fields) : m_fields(fields) { m_fields.EmPdf = 9; }
    // EmPdf goes to 0, not to the value it had before the run. The folder is empty until useFolder
    // is called, and then there is no list to remove.
    ~MailingRun()
    {
        if (!m_folder.isEmpty())
            removeAttachmentList(m_folder);
        m_fields.EmPdf = 0;
    }
    // A copy would reset EmPdf and delete the list a second time, while the first run is still
    // going.
    MailingRun(const MailingRun &) = delete;
    MailingRun &operator=(const MailingRun &) = delete;

    void useFolder(const QString &folder) { m_folder = folder; }

private:
    PrintoutFields &m_fields;
    QString m_folder;
};

// An unreadable address or a missing client row gives an empty recipient, so the mail window still
// opens and the address can be typed there.
QString clientAddress(const SharedQuery &client)
{
    if (!client.isActive() || !client.hasCurrentRow())
        return {};
    try {
        return SharedQuery::textOf(client.value(QStringLiteral("EMAIL")));
    } catch (const DbError &) {
        return {};
    }
}

} // namespace

QString orderMailSubject()
{
    return QStringLiteral("Remessa de Pedidos");
}

void EnviaPedidoPorEmail(TDMTab &dm, PrintoutFields &fields, int pedido, const PrintoutOptions &options)
{
    // What it would say it is worth is its calculation's: one whose items were saved since waits.
    if (isUncalculated(dm.DalmorQuib, pedido))
        throw PrintoutError(uncalculatedRefusal(pedido));
    // Created after the refusal above, so a refused order leaves EmPdf untouched, and before
    // printOrder, which receives the same fields and runs with EmPdf at 9.
    MailingRun run(fields);
    const QString folder = emailFolder(dm);
    if (!makeEmailFolder(folder))
        throw PrintoutError(folderNotCreatedMessage(folder));
    // Handed over only once the folder exists; from here on the destructor removes the list.
    run.useFolder(folder);
    // Drops a list left from an earlier run, so that a failing printOrder cannot leave the
    // previous order's PDF listed.
    removeAttachmentList(folder);

    const QString pdf = printOrder(dm, pedido, fields, options);
    // An empty path still writes a list, with no entries, and the window then opens without an
    // attachment.
    const QStringList listed = pdf.isEmpty() ? QStringList() : QStringList{pdf};
    if (!writeAttachmentList(folder, listed))
        throw PrintoutError(QStringLiteral("Não Pude gravar ") + QDir::toNativeSeparators(attachmentListFile(folder)));

    // The PDF goes to the window in memory; the list stays for readers that look for it.
    QVariantMap inputs{{QStringLiteral("edtTo"), clientAddress(dm.QCli)},
                       {QStringLiteral("edtSubject"), orderMailSubject()}};
    if (!pdf.isEmpty() && QFileInfo(pdf).isFile()) {
        inputs.insert(QStringLiteral("Anexo"), pdf);
        inputs.insert(QStringLiteral("NaoVerAnexo"), 9);
    }
    openWindow(2, inputs);
    QCoreApplication::processEvents();
    // Puts the shared order query back on its first row once the window is done.
    dm.QCapPed.first();
}

bool EnviaEmailClick(TDMTab &dm, PrintoutFields &fields, const EnviaEmailState &state, const PrintoutOptions &options)
{
    // Tested before the other fields, so an order that is both uncalculated and incomplete gets
    // this message.
    if (state.SitPed == 999) {
        MostraMensagem(QStringLiteral("PEDIDO NÃO FOI CALCULADO"));
        return false;
    }
    if (state.Cond == 0 || state.Pedido.isEmpty() || state.CodigoFornecedor.isEmpty()) {
        MostraMensagem(QStringLiteral("PEDIDO NÃO ESTÁ PREPARADO/FINALIZADO PARA O ENVIO"));
        return false;
    }
    try {
        EnviaPedidoPorEmail(dm, fields, state.Pedido.toInt(), options);
        return true;
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromStdString(error.what()));
    }
    return false;
}

void registerOrderByEmailOperation()
{
    registerOperation(QStringLiteral("EnviaEmailClick"), WindowOpener([](const QVariantMap &inputs) {
                          // Without the data module the result has no "Enviou" key at all, which
                          // differs from a run that returned false.
                          if (!DMTab)
                              return QVariantMap();
                          PrintoutFields fields;
                          bool ok = false;
                          const int type = inputs.value(QStringLiteral("TipRel")).toInt(&ok);
                          // A missing or non-numeric TipRel leaves the field at its default
                          // instead of selecting type 0 explicitly.
                          if (ok)
                              fields.TipRel = type;
                          EnviaEmailState state;
                          state.SitPed = inputs.value(QStringLiteral("SitPed")).toInt();
                          // A missing Cond converts to 0, which the click refuses as an order that
                          // is not ready.
                          state.Cond = inputs.value(QStringLiteral("Cond")).toInt();
                          state.Pedido = inputs.value(QStringLiteral("Pedido")).toString();
                          state.CodigoFornecedor = inputs.value(QStringLiteral("CodigoFornecedor")).toString();
                          const bool ran = EnviaEmailClick(*DMTab, fields, state);
                          return QVariantMap{{QStringLiteral("Enviou"), ran}};
                      }));
}

} // namespace repquib
