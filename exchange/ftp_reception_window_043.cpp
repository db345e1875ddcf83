/*
 * Runs the central office's reception of orders over FTP, from editing the account to fetching the
 * waiting archives. The constructor builds the widgets first and then hands the four account
 * fields to the object that loads, saves and connects with them. The open connection is the state
 * the handlers share: connecting creates it, listing and deleting borrow it, and a finished
 * reception closes it. The listing shown belongs to that connection, so closing it also empties
 * the list. Failures of the server folder arrive as OrderReceptionError and end as status text or
 * a dialog.
 */
#include "exchange/ftp_reception_window_043.h"

#include "exchange/ftp_account_fields.h"
#include "exchange/reception_sources.h"
#include "platform/error_dialog.h"
#include "platform/ftp_client.h"
#include "platform/question_dialog.h"
#include "platform/secret_box.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace repquib {

namespace {

// These texts are only shown. The handlers decide by conectado(), so a caption is no record of the
// connection's state.
const QString kConectar043 = QStringLiteral("Conectar");
const QString kDesconectar043 = QStringLiteral("Descnnectar");
const QString kConectado043 = QStringLiteral("Conectado");
const QString kDesconectado043 = QStringLiteral("Desconectado");
const QString kFalhou043 = QStringLiteral("FALHOU - NÃO FOI POSSÍVEL CONECTAR!!!");

QFrame *receptionPanel043(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    // The rule is tied to the object name, for instance "#TelaConta", so the border and background
    // stay on this frame. A rule for QFrame would also reach the labels inside, since QLabel
    // derives from QFrame.
    panel->setStyleSheet(QStringLiteral("#%1 { background-color: rgb(255, 255, 225); border: 2px solid rgb(0, 45, 66); }")
                             .arg(name));
    return panel;
}

QLineEdit *receptionEdit043(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumHeight(34);
    edit->setFont(houseFont(QStringLiteral("Segoe UI"), 16));
    return edit;
}

} // namespace

TRepForDet043::TRepForDet043(TDMTab &dm, QWidget *parent)
    : JanelaRecepcao(dm, QStringLiteral("RECEBE PEDIDOS  FTP - 043"), parent), secrets(std::make_unique<SecretBox>()),
      arquivoFtpHost(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("FtpHost.ini")))
{
    // The fields must exist before m_campos is made, because it receives their pointers, and the
    // buttons must exist before they are connected.
    buildContent();
    m_campos = std::make_unique<CamposContaFtp>(HostTxt, PortTxt, UserTxt, PassTxt);
    connect(BitBtn2, &QPushButton::clicked, this, &TRepForDet043::BitBtn2Click);
    connect(ConnectButton, &QPushButton::clicked, this, &TRepForDet043::ConnectButtonClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepForDet043::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet043::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TRepForDet043::SpeedButton3Click);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them forward.
TRepForDet043::~TRepForDet043() = default;

// Fills Tela1, which the base class must have created by now, with two panels side by side: the
// account on the left, the server folder and its buttons on the right. The widgets get Qt parents,
// which delete them, so the member pointers own nothing.
void TRepForDet043::buildContent()
{
    auto *row = new QHBoxLayout(Tela1);
    row->setContentsMargins(30, 20, 30, 20);
    row->setSpacing(24);

    // The account and the connection.
    QFrame *conta = receptionPanel043(QStringLiteral("TelaConta"), Tela1);
    auto *contaColumn = new QVBoxLayout(conta);
    contaColumn->setContentsMargins(16, 16, 16, 16);
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    HostTxt = receptionEdit043(QStringLiteral("HostTxt"), conta);
    PortTxt = receptionEdit043(QStringLiteral("PortTxt"), conta);
    PortTxt->setMaxLength(6);
    PortTxt->setMaximumWidth(110);
    UserTxt = receptionEdit043(QStringLiteral("UserTxt"), conta);
    PassTxt = receptionEdit043(QStringLiteral("PassTxt"), conta);
    // A QLineEdit's limit also cuts text set from code, so a loaded password longer than 30
    // characters would be shortened, just as a typed one is.
    PassTxt->setMaxLength(30);
    const std::pair<QString, QLineEdit *> labelled[] = {{QStringLiteral("Página do servidor"), HostTxt},
                                                         {QStringLiteral("PORTA"), PortTxt},
                                                         {QStringLiteral("USUÁRIO"), UserTxt},
                                                         {QStringLiteral("SENHA"), PassTxt}};
    // The grid row of each pair, following the array's order: server 0, port 1, user 2, password
    // 3.
    int line = 0;
    for (const auto &[caption, edit] : labelled) {
        auto *label = new QLabel(caption, conta);
        label->setFont(houseFont(QStringLiteral("Segoe UI"), 16));
        label->setBuddy(edit);
        fields->addWidget(label, line, 0);
        fields->addWidget(edit, line, 1);
        ++line;
    }
    HostTxt->setMinimumWidth(200);
    contaColumn->addLayout(fields);
    auto *contaButtons = new QHBoxLayout;
    BitBtn2 = botao(QStringLiteral("GRAVA"), QStringLiteral("BitBtn2"), conta);
    BitBtn2->setToolTip(QStringLiteral("Grava os dados para a conexão do ftp"));
    ConnectButton = botao(kConectar043, QStringLiteral("ConnectButton"), conta);
    contaButtons->addWidget(BitBtn2);
    contaButtons->addWidget(ConnectButton);
    contaColumn->addLayout(contaButtons);
    StatusBar1 = new QLabel(conta);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFont(houseFont(QStringLiteral("Segoe UI"), 15));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->setWordWrap(true);
    StatusBar1->setMinimumHeight(44);
    contaColumn->addWidget(StatusBar1);
    contaColumn->addStretch();
    row->addWidget(conta, 0, Qt::AlignTop);

    // What waits on the server, and the reception.
    Tela3 = receptionPanel043(QStringLiteral("Tela3"), Tela1);
    auto *serverColumn = new QVBoxLayout(Tela3);
    serverColumn->setContentsMargins(16, 16, 16, 16);
    // Though hidden, this field supplies the folder for listing and deleting, so both work on the
    // same place. Reception takes pastaServidor() directly instead.
    CurrentDirEdit = new QLineEdit(pastaServidor(), Tela3);
    CurrentDirEdit->setObjectName(QStringLiteral("CurrentDirEdit"));
    CurrentDirEdit->hide();
    DirectoryListBox = new QListWidget(Tela3);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setFont(houseFont(QStringLiteral("Segoe UI"), 16));
    DirectoryListBox->setMinimumSize(240, 220);
    serverColumn->addWidget(DirectoryListBox, 1);
    auto *serverButtons = new QVBoxLayout;
    SpeedButton1 = botao(QStringLiteral("RECEBE PEDIDOS"), QStringLiteral("SpeedButton1"), Tela3);
    SpeedButton2 = botao(QStringLiteral("ELIMINA POSICIONADO"), QStringLiteral("SpeedButton2"), Tela3);
    SpeedButton3 = botao(QStringLiteral("REPROCESSA "), QStringLiteral("SpeedButton3"), Tela3);
    serverButtons->addWidget(SpeedButton1);
    serverButtons->addWidget(SpeedButton2);
    serverButtons->addWidget(SpeedButton3);
    serverColumn->addLayout(serverButtons);
    Tela3->setMaximumWidth(700);
    row->addWidget(Tela3, 1);
    row->addStretch();
}

// Loads the account into the fields. The key is read from secrets at this call and not in the
// constructor, so one put there in between is the one used.
void TRepForDet043::pointB()
{
    m_campos->carrega(dm(), *secrets);
    ArredondaPainel(Tela3);
}

// False both when no client was made and when the client exists but has lost its connection.
bool TRepForDet043::conectado() const
{
    return m_ftp && m_ftp->connected();
}

// Saves the account without needing a connection, and leaves an open one as it is.
void TRepForDet043::BitBtn2Click()
{
    m_campos->grava(dm(), *secrets);
}

// Brings the connection and all that shows it back to the start together. The names are cleared
// because they can't be acted on without a connection.
void TRepForDet043::desconecta()
{
    m_ftp.reset(); // says QUIT to the server
    DirectoryListBox->clear();
    CurrentDirEdit->setText(pastaServidor());
    ConnectButton->setText(kConectar043);
    ConnectButton->setDefault(true);
    StatusBar1->setText(kDesconectado043);
}

// Works as a switch: an open connection is closed, otherwise a new one is tried with the fields as
// they stand. The outcome is left in m_ftp and StatusBar1, where SpeedButton1Click reads it.
void TRepForDet043::ConnectButtonClick()
{
    if (conectado()) {
        desconecta();
        return;
    }
    // A client whose connection dropped may still be held here. It is released before the new
    // login starts, not after it.
    m_ftp.reset();
    QString failure;
    m_ftp = m_campos->conecta(failure);
    if (!m_ftp) {
        StatusBar1->setText(kFalhou043 + QLatin1Char('\n') + failure);
        return;
    }
    ConnectButton->setText(kDesconectar043);
    ConnectButton->setDefault(false);
    QString erro;
    // A failed listing does not undo the login: the connection stays and the cause goes under the
    // status. The host is written to the ini file only when the folder could be listed.
    if (ListaPastaServidor(erro)) {
        StatusBar1->setText(kConectado043);
        GravaFtpHostIni(HostTxt->text(), QStringLiteral("FTPHOST"));
    } else {
        StatusBar1->setText(kConectado043 + QLatin1Char('\n') + erro);
    }
}

// Needs a client in m_ftp, which it dereferences; the callers see to that. Clearing comes first,
// so a failed listing leaves an empty list and not names from an earlier one.
bool TRepForDet043::ListaPastaServidor(QString &erro)
{
    DirectoryListBox->clear();
    try {
        FtpReceptionSource source(*m_ftp, CurrentDirEdit->text());
        DirectoryListBox->addItems(source.list());
        return true;
    } catch (const OrderReceptionError &error) {
        erro = error.message();
        return false;
    }
}

// The key goes under the "Server" group: "FTPHOST" becomes the entry FTPHOST in the section
// [Server]. sync() writes it out at once.
void TRepForDet043::GravaFtpHostIni(const QString &value, const QString &key)
{
    QSettings ini(arquivoFtpHost, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Server/") + key, value);
    ini.sync();
}

void TRepForDet043::SpeedButton1Click()
{
    // Without a connection the panel's account connects first.
    if (!conectado())
        ConnectButtonClick();
    // ConnectButtonClick returns nothing, so the connection is asked again. On failure StatusBar1
    // already holds the cause, which the message repeats.
    if (!conectado()) {
        MostraMensagem(QStringLiteral("VOCÊ NÃO ESTÁ CONECTADO\n") + StatusBar1->text());
        return;
    }
    // The local has the method's name, so the call needs this-> to reach the method.
    OrderReception recepcao = this->recepcao();
    if (!preparaPastaTrabalho(recepcao))
        return;
    CurrentDirEdit->setText(pastaServidor());
    OrderReceptionResult result;
    try {
        // The source borrows the client and lives only inside the try block, so it is gone before
        // desconecta() destroys that client.
        FtpReceptionSource source(*m_ftp, pastaServidor());
        result = recepcao.receive(source, OrderReception::ImportedBefore::Keep);
    } catch (const OrderReceptionError &error) {
        // The folder could not be listed: the connection stays for another try.
        showErrorDialog(error.message());
        return;
    }
    // Reached only when receive() returned. The counterpart of the early returns above, which
    // leave the connection open.
    desconecta();
    MostraMensagem(result.closingMessage(QStringLiteral("TODOS OS ARQUIVOS BAIXADOS!!!!")));
}

void TRepForDet043::SpeedButton2Click()
{
    const QListWidgetItem *item = DirectoryListBox->currentItem();
    if (!conectado() || !item || item->text().isEmpty()) {
        MostraMensagem(QStringLiteral("CLIQUE NO ITEM QUE DESEJA DELETAR!!! - NÃO HÁ ITEM PARA ELIMINAR"));
        return;
    }
    // The name is copied because the listing below clears the widget, which deletes the item.
    const QString name = item->text();
    if (askQuestion(QStringLiteral("Elimina o arquivo %1 do servidor?").arg(name)) != Answer::Yes)
        return;
    try {
        FtpReceptionSource(*m_ftp, CurrentDirEdit->text()).remove(name);
    } catch (const OrderReceptionError &error) {
        showErrorDialog(error.message());
    }
    // The folder is listed again even after a failed deletion, so the list shows what the server
    // holds now. One click can therefore bring two error dialogs.
    QString erro;
    if (!ListaPastaServidor(erro))
        showErrorDialog(erro);
}

// Leaves the work to the base class and asks for no connection first.
void TRepForDet043::SpeedButton3Click()
{
    reprocessa();
}

} // namespace repquib
