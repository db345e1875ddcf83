/*
 * Sends the marked orders to the central office over FTP from a panel laid over the order list.
 * Opening the panel loads the account, connecting turns its fields into the client m_ftp, and
 * sending passes that client through an FtpDestination to enviaPacote of the base window. The
 * connection ends after each sending attempt, and an account that delivered an archive is then
 * stored. Button caption and status text are changed together with m_ftp, so that they show its
 * state.
 */
#include "exchange/ftp_export_window_042.h"

#include "exchange/ftp_account_fields.h"
#include "exchange/ftp_destination.h"
#include "platform/secret_box.h"
#include "printout/central_send_printout_policy.h"
#include "ui/template/rounded_corners.h"

#include "ui_ftp_panel_042.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace repquib {

namespace {

const QString kConectar = QStringLiteral("Conectar");
const QString kDesconectar = QStringLiteral("Desconectar");
const QString kConectado = QStringLiteral("Conectado");
const QString kDesconectado = QStringLiteral("Desconectado");
const QString kFalhou = QStringLiteral("FALHOU - NÃO FOI POSSÍVEL CONECTAR!!!");

JanelaEnvioCentralParametros parametros042()
{
    return {QStringLiteral("Envia pedidos para a central por FTP - 042"), QStringLiteral("ENVIA PEDIDOS CENTRAL"),
            QStringLiteral("RepForDet042"), QStringLiteral("Mostrar para enviar"), QStringLiteral("Enviar por ftp")};
}

} // namespace

TRepForDet042::TRepForDet042(TDMTab &dm, QWidget *parent)
    : JanelaEnvioCentral(dm, parametros042(), parent), secrets(std::make_unique<SecretBox>()),
      m_panel(std::make_unique<Ui::FtpPanel042>())
{
    // The FTP panel, hidden over the list until "Enviar por ftp".
    Tela3 = new QFrame(paginaLista());
    // Creates the widgets that the pointers below refer to, so it comes before them and before
    // m_campos, which changes its fields as soon as it is built.
    m_panel->setupUi(Tela3);
    Tela3->hide();
    HostTxt = m_panel->HostTxt;
    PortTxt = m_panel->PortTxt;
    UserTxt = m_panel->UserTxt;
    PassTxt = m_panel->PassTxt;
    BitBtn2 = m_panel->BitBtn2;
    ConnectButton = m_panel->ConnectButton;
    SpeedButton1 = m_panel->SpeedButton1;
    SpeedButton15 = m_panel->SpeedButton15;
    StatusBar1 = m_panel->StatusBar1;
    m_campos = std::make_unique<CamposContaFtp>(HostTxt, PortTxt, UserTxt, PassTxt);

    connect(BitBtn2, &QPushButton::clicked, this, &TRepForDet042::BitBtn2Click);
    connect(ConnectButton, &QPushButton::clicked, this, &TRepForDet042::ConnectButtonClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet042::SpeedButton1Click);
    connect(SpeedButton15, &QPushButton::clicked, this, &TRepForDet042::SpeedButton15Click);
}

TRepForDet042::~TRepForDet042() = default;

// A client whose connection was lost still exists but counts as not connected.
bool TRepForDet042::conectado() const
{
    return m_ftp && m_ftp->connected();
}

const PrintoutPolicy &TRepForDet042::politicaImpressao() const
{
    return ftpExportWindowPrintoutPolicy();
}

void TRepForDet042::CadGruCliClick()
{
    // The panel appears only when the account could be read and the list could be filtered; a
    // failure of either leaves it as it was.
    if (!m_campos->carrega(dm(), *secrets))
        return;
    if (!filtraParaEnvio())
        return;
    // Sized here, once the window has taken its scale.
    Tela3->setFixedSize(Tela3->sizeHint());
    ArredondaPainel(Tela3);
    const int arrows = SpeedButton12->mapTo(paginaLista(), QPoint(0, 0)).x();
    // Placed 10 pixels left of the arrow buttons, but never nearer than 10 to the left edge:
    // arrows at 900 and a width of 400 give 490, arrows at 300 give 10 instead of -110.
    Tela3->move(std::max(10, arrows - Tela3->width() - 10), 40);
    Tela3->show();
    Tela3->raise();
    HostTxt->setFocus();
}

void TRepForDet042::BitBtn2Click()
{
    m_campos->grava(dm(), *secrets);
}

// Works without a connection too, where it just puts the caption and the status back.
void TRepForDet042::desconecta()
{
    m_ftp.reset(); // says QUIT to the server
    ConnectButton->setText(kConectar);
    StatusBar1->setText(kDesconectado);
}

// The button toggles: called while connected, it disconnects. SpeedButton1Click therefore calls it
// only without a connection.
void TRepForDet042::ConnectButtonClick()
{
    if (conectado()) {
        desconecta();
        return;
    }
    // Drops a client left over from a lost connection before the new login starts.
    m_ftp.reset();
    QString failure;
    m_ftp = m_campos->conecta(failure);
    if (m_ftp) {
        StatusBar1->setText(kConectado);
        ConnectButton->setText(kDesconectar);
    } else {
        // The reason stays in the status text, from which SpeedButton1Click takes it for its
        // message.
        StatusBar1->setText(kFalhou + QLatin1Char('\n') + failure);
        ConnectButton->setText(kConectar);
    }
}

void TRepForDet042::SpeedButton1Click()
{
    // Without a connection the panel's account connects first.
    if (!conectado())
        ConnectButtonClick();
    // Asked again because ConnectButtonClick returns no result; whether it succeeded shows only in
    // m_ftp.
    if (!conectado()) {
        MostraMensagem(QStringLiteral("VOCÊ NÃO ESTÁ CONECTADO!!!!\n") + StatusBar1->text());
        ConnectButton->setFocus();
        return;
    }
    // With nothing marked, the connection stays open, so the user can mark orders and send without
    // another login.
    if (pedidosParaEnvio().isEmpty()) {
        MostraMensagem(avisoNadaMarcado());
        return;
    }
    std::optional<SendResult> result;
    {
        // The destination holds a reference to the client, so the block ends its life before
        // desconecta destroys the client.
        FtpDestination destino(*m_ftp);
        result = enviaPacote(destino);
    }
    // Done whatever the outcome, so the next sending logs in again with the fields as they then
    // stand.
    desconecta();
    if (!result)
        return;
    // The account that took the orders is the one to use from now on, here and for the reception.
    if (!result->archiveName.isEmpty())
        m_campos->mantemContaUsada(dm(), *secrets);
    // An empty archive name means that no order went out, which selects the other message. The
    // sending is reported even when the account could not be stored, since that failure has had
    // its own dialog.
    mostraEnvio(*result, result->archiveName.isEmpty() ? avisoNenhumEnviado() : QStringLiteral("PEDIDO(S) ENVIADO(S)!!"));
}

// Hiding the panel also ends the connection, so none stays open without a button in view to close
// it.
void TRepForDet042::SpeedButton15Click()
{
    desconecta();
    Tela3->hide();
}

} // namespace repquib
