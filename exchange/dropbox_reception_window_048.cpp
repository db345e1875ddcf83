/*
 * Builds a reception window with two buttons and runs the reception from a cloud folder. The first
 * button checks the folder, prepares the work folder, receives through a FolderReceptionSource,
 * empties the work folder and closes with one message. The second hands over to the base window's
 * reprocessa. The base window also supplies the reception object and the work folder's
 * preparation.
 */
#include "exchange/dropbox_reception_window_048.h"

#include "exchange/reception_sources.h"
#include "platform/dropbox_folder.h"
#include "platform/error_dialog.h"

#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace repquib {

TRepForDet048::TRepForDet048(TDMTab &dm, QWidget *parent)
    : JanelaRecepcao(dm, QStringLiteral("Recebe pedidos por  DROPBOX - 048"), parent)
{
    Teclado->hide(); // this window has no on-screen keyboard
    auto *column = new QVBoxLayout(Tela1);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(24);
    SpeedButton1 = botao(QStringLiteral("RECEBE PEDIDOS DO DROPBOX"), QStringLiteral("SpeedButton1"), Tela1);
    SpeedButton3 = botao(QStringLiteral("REPROCESSA PEDIDO"), QStringLiteral("SpeedButton3"), Tela1);
    for (QPushButton *button : {SpeedButton1, SpeedButton3}) {
        button->setMinimumWidth(420);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet048::SpeedButton1Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TRepForDet048::SpeedButton3Click);
}

QString TRepForDet048::pastaDoDropbox() const
{
    return pastaPedidos.isEmpty() ? dropboxOrdersFolder() : pastaPedidos;
}

QString TRepForDet048::nadaProcessado()
{
    return QStringLiteral("O ARQUIVO NAO FOI PROCESSADO - TALVEZ O DROPBOX NAO TENHA LIBERADO O ARQUIVO - "
                          "AGUARDE ALGUNS INSTANTES E REFAÇA O PROCESSO");
}

void TRepForDet048::SpeedButton1Click()
{
    // One reading of the folder serves both the check and the source, so the two cannot differ.
    const QString pasta = pastaDoDropbox();
    if (!QFileInfo(pasta).isDir()) {
        MostraMensagem(dropboxFolderMissingMessage(pasta));
        return;
    }
    // The local variable hides the method of the same name already in its own initializer, so
    // this-> is required.
    OrderReception recepcao = this->recepcao();
    // The work folder has to be ready before receive runs; otherwise the click ends here with the
    // cloud folder untouched.
    if (!preparaPastaTrabalho(recepcao))
        return;
    FolderReceptionSource source(pasta);
    // An archive whose orders had been imported before leaves the folder all the same: its
    // copy stays in "CopiaRecebidos".
    const OrderReceptionResult result = recepcao.receive(source, OrderReception::ImportedBefore::Remove);
    // The reception is over by now, so a failure to empty the work folder is shown but does not
    // hold back the closing message.
    try {
        recepcao.emptyWorkFolder();
    } catch (const OrderReceptionError &error) {
        showErrorDialog(error.message());
    }
    MostraMensagem(result.anyArchive() ? result.closingMessage(QStringLiteral("PROCESSO EFETIVADO!!!!"))
                                       : result.closingMessage(nadaProcessado()));
}

void TRepForDet048::SpeedButton3Click()
{
    reprocessa();
}

} // namespace repquib
