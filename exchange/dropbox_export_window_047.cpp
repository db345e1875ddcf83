/*
 * Ties the shared send window to a cloud folder. A click filters the orders, finds the folder,
 * lets enviaPacote deliver through a DropboxDestination and shows the outcome. A step that fails
 * ends the click before the next one runs.
 */
#include "exchange/dropbox_export_window_047.h"

#include "exchange/dropbox_destination.h"
#include "platform/dropbox_folder.h"
#include "printout/central_send_printout_policy.h"

#include <QFileInfo>
#include <QPushButton>

namespace repquib {

namespace {

JanelaEnvioCentralParametros parametros047()
{
    const QString titulo = QStringLiteral("Envia ped. para a central por DROPBOX-047");
    return {titulo, titulo, QStringLiteral("RepForDet047"), QStringLiteral("Mostra para enviar"),
            QStringLiteral("Enviar por dropbox")};
}

} // namespace

TRepForDet047::TRepForDet047(TDMTab &dm, QWidget *parent)
    : JanelaEnvioCentral(dm, parametros047(), parent)
{
}

QString TRepForDet047::pastaDoDropbox() const
{
    return pastaPedidos.isEmpty() ? dropboxOrdersFolder() : pastaPedidos;
}

const PrintoutPolicy &TRepForDet047::politicaImpressao() const
{
    return dropboxWindowPrintoutPolicy();
}

void TRepForDet047::CadGruCliClick()
{
    if (!filtraParaEnvio())
        return;
    // Read once, so that the check, the delivery and the notice speak of the same folder even if
    // the settings change meanwhile.
    const QString pasta = pastaDoDropbox();
    if (!QFileInfo(pasta).isDir()) {
        MostraMensagem(dropboxFolderMissingMessage(pasta));
        return;
    }
    DropboxDestination destino(pasta);
    const std::optional<SendResult> result = enviaPacote(destino);
    if (!result)
        return;
    // A result without an archive name means that nothing was sent, and gets its own notice.
    mostraEnvio(*result, result->archiveName.isEmpty()
                             ? avisoNenhumEnviado()
                             : QStringLiteral("PEDIDO(S) ENVIADO(S) PARA O DROPBOX: ") + destino.shownFolder());
}

} // namespace repquib
