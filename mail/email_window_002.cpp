/*
 * Builds the composer window, loads what a message needs and sends the message. The constructor
 * wires the form, setInputs fills the fields and switches, and pointB then reads account,
 * signature and attachments, so setInputs has to run before it. Both ways of sending take the same
 * snapshot from composed: EnviaClick goes through the account in Conta, SpeedButton4Click through
 * the desktop's mail program. Each shows the outcome and records success in Enviado. The settings
 * and signature windows may change stored data, so the account or signature is read again once
 * they close.
 */
#include "mail/email_window_002.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "mail/address_book_window_072.h"
#include "mail/email_settings_window_066.h"
#include "mail/mail_fields.h"
#include "mail/signature.h"
#include "mail/signature_window_071.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "platform/secret_box.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/empty_mark.h"
#include "ui/template/entry_colours.h"

#include "ui_email_window_002.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

namespace repquib {

// Set by the constructor and cleared by the destructor of the window it points to.
TRepForDet002 *RepForDet002 = nullptr;

namespace {

TemplateParameters windowParameters002()
{
    TemplateParameters p;
    p.title = QStringLiteral("Enviar email - 002");
    p.registeredName = QStringLiteral("RepForDet002");
    p.escCloses = false; // Esc walks back through the fields; in edtTo it closes
    p.keyboardRestoresDesignHeight = false;
    p.minimiseList = {QStringLiteral("RepForDet054"), QStringLiteral("RepForDet065"), QStringLiteral("RepForDet007"),
                      QStringLiteral("RepForDet037"), QStringLiteral("RepForDet003"), QStringLiteral("RepForDet077"),
                      QStringLiteral("RepForDet020")};
    return p;
}

} // namespace

// setupUi has to run before the rest: the filters, models and connections all attach to widgets it
// creates.
TRepForDet002::TRepForDet002(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, windowParameters002(), parent), m_ui(std::make_unique<Ui::EmailPanel002>())
{
    RepForDet002 = this;
    setWindowTitle(QStringLiteral("ENVIA EMAIL"));
    auto *panel = new QWidget(Tela1);
    m_ui->setupUi(panel);
    // Kept so that eventFilter can tell a press on the bare panel from one in a field.
    m_telaPed = panel;
    placeWorkPanel(Tela1, panel);

    // In a Qt dialog an auto-default button can answer Enter; here Enter moves from field to
    // field, see handleKey.
    for (QPushButton *button : panel->findChildren<QPushButton *>())
        button->setAutoDefault(false);
    keepLowerCase(m_ui->edtTo);
    keepLowerCase(m_ui->ComCopia);
    keepLowerCase(m_ui->edtBCC);
    m_ui->lvFiles->header()->resizeSection(0, 220);
    for (QWidget *field : {static_cast<QWidget *>(m_ui->edtTo), static_cast<QWidget *>(m_ui->edtSubject),
                           static_cast<QWidget *>(m_ui->ComCopia), static_cast<QWidget *>(m_ui->edtBCC),
                           static_cast<QWidget *>(m_ui->Memo1), static_cast<QWidget *>(m_ui->lvFiles)})
        field->installEventFilter(this);
    // Qt delivers the mouse events of a text edit to its viewport, so a filter on Memo1 alone
    // would miss the double click.
    m_ui->Memo1->viewport()->installEventFilter(this);
    panel->installEventFilter(this);

    m_agenda = new QueryModel(dm.QEmaCon,
                              {{QStringLiteral("Nome"), QStringLiteral("Nome"), {}, QColor(Qt::darkBlue), {}},
                               {QStringLiteral("Email"), QStringLiteral("Email"), {}, QColor(Qt::darkBlue), {}}},
                              this);
    m_ui->DBGrid1->setModel(m_agenda);
    m_contatos = new QueryModel(dm.QContatos,
                                {{QStringLiteral("NOME"), QStringLiteral("NOME"), {}, QColor(Qt::darkBlue), {}},
                                 {QStringLiteral("CARGO"), QStringLiteral("CARGO"), {}, QColor(Qt::darkBlue), {}},
                                 {QStringLiteral("CELULAR"), QStringLiteral("CELULAR"), {}, QColor(Qt::darkBlue), {}},
                                 {QStringLiteral("TELEFONE"), QStringLiteral("TELEFONE"), {}, QColor(Qt::darkBlue), {}},
                                 {QStringLiteral("EMAIL"), QStringLiteral("EMAIL"), {}, QColor(Qt::darkBlue), {}}},
                                this);
    m_ui->DBGridItem->setModel(m_contatos);
    // The grids' cursor is the query's current row.
    connect(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&dm](const QModelIndex &current) {
                // A grid without a current row reports an invalid index, and the query then stays
                // where it is. The pickers read the address from the query's row, so grid and
                // query have to move together.
                if (current.isValid())
                    dm.QEmaCon.moveTo(current.row());
            });
    connect(m_ui->DBGridItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&dm](const QModelIndex &current) {
                if (current.isValid())
                    dm.QContatos.moveTo(current.row());
            });

    OpenDialog1 = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Anexar arquivos")); };

    const auto clicked = [this](QPushButton *button, auto action) { connect(button, &QPushButton::clicked, this, action); };
    clicked(m_ui->Envia, [this] { EnviaClick(); });
    clicked(m_ui->SpeedButton4, [this] { SpeedButton4Click(); });
    clicked(m_ui->btnAttachment, [this] { btnAttachmentClick(); });
    clicked(m_ui->BitBtn2, [this] { BitBtn2Click(); });
    clicked(m_ui->BitBtn3, [this] { BitBtn3Click(); });
    clicked(m_ui->Configura, [this] { ConfiguraClick(); });
    clicked(m_ui->Contatos, [this] { ContatosClick(); });
    clicked(m_ui->Assinatura, [this] { AssinaturaClick(); });
    // The number ends up in TipCam and selects the target field: 1 edtTo, 2 ComCopia, 3 edtBCC.
    clicked(m_ui->SpeedButton1, [this] { abreAgenda(1); });
    clicked(m_ui->SpeedButton2, [this] { abreAgenda(2); });
    clicked(m_ui->SpeedButton3, [this] { abreAgenda(3); });
    clicked(m_ui->SpeedButton7, [this] { MostraContatosCliente(2); });
    clicked(m_ui->SpeedButton8, [this] { MostraContatosCliente(3); });
    clicked(m_ui->SelecionaAgenda, [this] { PegaEmailAgenda(); });
    clicked(m_ui->CancelaAgenda, [this] {
        SelEma.clear();
        m_ui->Panel17->hide();
        m_ui->edtTo->setFocus();
    });
    connect(m_ui->DBGrid1, &QTableView::doubleClicked, this, [this] { PegaEmailAgenda(); });
    clicked(m_ui->SelecionaContato, [this] { PegaEmailContato(); });
    clicked(m_ui->CancelaContato, [this] {
        m_ui->TelaContatos->hide();
        SelEma.clear();
    });
    connect(m_ui->DBGridItem, &QTableView::doubleClicked, this, [this] { PegaEmailContato(); });
}

TRepForDet002::~TRepForDet002()
{
    // If a second window has taken over the pointer, destroying the first must not clear it.
    if (RepForDet002 == this)
        RepForDet002 = nullptr;
}

QLineEdit *TRepForDet002::edtTo() const { return m_ui->edtTo; }
QLineEdit *TRepForDet002::edtSubject() const { return m_ui->edtSubject; }
QLineEdit *TRepForDet002::ComCopia() const { return m_ui->ComCopia; }
QLineEdit *TRepForDet002::edtBCC() const { return m_ui->edtBCC; }
QPlainTextEdit *TRepForDet002::Memo1() const { return m_ui->Memo1; }
QPlainTextEdit *TRepForDet002::MemoAss() const { return m_ui->MemoAss; }
QTreeWidget *TRepForDet002::lvFiles() const { return m_ui->lvFiles; }
QPushButton *TRepForDet002::Envia() const { return m_ui->Envia; }

// Fills the fields and stores the switches without acting on them: pointB and EnviaClick read them
// later. Addresses are put in lower case, subject and text stay as given.
void TRepForDet002::setInputs(const EmailFormInputs &inputs)
{
    // A client's or manufacturer's address stored empty comes as the empty mark: an empty field.
    m_ui->edtTo->setText(shownText(inputs.edtTo).toLower());
    m_ui->edtSubject->setText(inputs.edtSubject);
    m_ui->ComCopia->setText(shownText(inputs.ComCopia).toLower());
    m_ui->edtBCC->setText(shownText(inputs.edtBCC).toLower());
    m_ui->Memo1->setPlainText(inputs.Memo1);
    NaoFazAss = inputs.NaoFazAss;
    Anexo = inputs.Anexo;
    NaoVerAnexo = inputs.NaoVerAnexo;
    RetornaImediato = inputs.RetornaImediato;
    Anexos = inputs.Anexos;
}

// Prepares the window in a fixed order: account first, because leConta sets the Cond tested at the
// end, then signature, attachments and focus. The focus comes last because entering edtTo makes
// eventFilter call InsereAssinatura, which takes its text from the MemoAss filled here.
void TRepForDet002::pointB()
{
    UsuEma = kSemUsuario;
    m_ui->DBGrid1->setColumnWidth(0, 460);
    m_ui->DBGrid1->setColumnWidth(1, 300);
    CarregaConfEmail();
    if (NaoFazAss == 0)
        LeAssinatura();
    // With 9 the single file in Anexo takes the place of the list stored in the e-mail folder.
    // Otherwise the list is read, and a folder that cannot be created ends the preparation after
    // its error dialog.
    if (NaoVerAnexo != 9) {
        if (!LeListaAnexos())
            return;
    } else {
        m_anexos << attachmentFor(Anexo);
    }
    // These are added to whichever source was used above; a path that is missing or is a directory
    // is skipped without a message.
    for (const QString &path : std::as_const(Anexos)) {
        if (QFileInfo(path).isFile())
            m_anexos << attachmentFor(path);
    }
    AtualizaListaAnexos();
    // Cond is 0 when no account was read; the settings window is then about to open, so the focus
    // is left alone.
    if (Cond != 0)
        m_ui->edtTo->setFocus();
    colourEntry(m_ui->lvFiles, kIdleEntry);
}

// Keeps Conta and Cond in step: Cond is 1 exactly when Conta holds an account. A database error
// counts as having no account, and the reset keeps an earlier account from being used for the next
// send.
bool TRepForDet002::leConta()
{
    Cond = 0;
    try {
        const SecretBox secrets;
        Conta = EmailAccounts(dm(), secrets).load(UsuEma);
    } catch (const DbError &) {
        Conta.reset();
    }
    if (Conta)
        Cond = 1;
    return Conta.has_value();
}

// The zero-delay timer fires once control is back in the event loop. Having this window as its
// context, it is dropped if the window is destroyed first.
void TRepForDet002::CarregaConfEmail()
{
    if (leConta())
        return;
    // After the activation: the notice and the settings window are modal.
    QTimer::singleShot(0, this, [this] {
        MostraMensagem(QStringLiteral("VAMOS CONFIGURAR O EMAIL"));
        ConfiguraClick();
    });
}

// No stored signature and a failed read end the same way, with an empty MemoAss.
void TRepForDet002::LeAssinatura()
{
    std::optional<QString> signature;
    try {
        signature = Signatures(dm()).read(UsuEma);
    } catch (const DbError &) {
    }
    m_ui->MemoAss->setPlainText(signature.value_or(QString()));
}

// Puts the signature into the message text once per window, when edtTo first gets the focus.
void TRepForDet002::InsereAssinatura()
{
    if (JaFezAssinatura == 9)
        return;
    // Set before the work, so that coming back to edtTo does not insert the signature again, even
    // after a failed read.
    JaFezAssinatura = 9;
    std::optional<QString> signature;
    try {
        // The read only tells whether a signature is stored; the text itself comes from MemoAss.
        // After a database error the optional stays empty and the company lines are still passed
        // on.
        if (Signatures(dm()).read(UsuEma))
            signature = m_ui->MemoAss->toPlainText();
    } catch (const DbError &) {
    }
    // The qualifier is needed: inside the class the bare name would find this method and not the
    // free function.
    m_ui->Memo1->setPlainText(repquib::InsereAssinatura(m_ui->Memo1->toPlainText(), signature, companyLines(dm())));
}

// The values are matched by position, so their order here must follow the members of
// ComposedEmail.
ComposedEmail TRepForDet002::composed() const
{
    return {m_ui->edtTo->text(), m_ui->ComCopia->text(), m_ui->edtBCC->text(), m_ui->edtSubject->text(),
            m_ui->Memo1->toPlainText(), m_anexos};
}

// The send runs inside this call and holds up the window, so the button is disabled and repainted
// first; otherwise the waiting text would not show until the send was over.
void TRepForDet002::EnviaClick()
{
    m_ui->Envia->setEnabled(false);
    m_ui->Envia->setText(QStringLiteral("Aguarde ...."));
    m_ui->Envia->repaint();
    repaintKeepingInput();

    const SmtpSendResult result = sendThroughAccount(Conta, composed());

    m_ui->Envia->setText(QStringLiteral("ENVIAR"));
    m_ui->Envia->setEnabled(true);
    switch (result.kind) {
    case SmtpSendResult::Kind::Sent:
        Enviado = true;
        MostraMensagem(result.notice);
        // With 9 the window closes after a successful send; otherwise it stays open for another
        // message.
        if (RetornaImediato == 9)
            FechaTela();
        else
            m_ui->edtTo->setFocus();
        break;
    case SmtpSendResult::Kind::ConfigurationError:
        MostraMensagem(result.notice);
        break;
    case SmtpSendResult::Kind::SendError:
        // The cause goes into the message text, while the notice carries the general wording.
        // Enviado is not touched by a failure.
        m_ui->Memo1->appendPlainText(result.errorLine);
        MostraMensagem(result.notice);
        break;
    }
}

// Needs no account, since Conta is not used. A failed handover returns before the question and
// leaves Enviado as it was.
void TRepForDet002::SpeedButton4Click()
{
    const HandOverOutcome outcome = sendThroughMailProgram(composed());
    m_ui->Envia->setText(QStringLiteral("ENVIAR"));
    m_ui->Envia->setEnabled(true);
    if (!outcome.ok) {
        showErrorDialog(outcome.errorDialog);
        return;
    }
    MostraMensagem(outcome.notice);
    // Handing the message over is no send: only the user knows whether it went out.
    Enviado = askQuestion(mailProgramSentQuestion()) == Answer::Yes;
}

void TRepForDet002::ConfiguraClick()
{
    {
        // The inner block destroys the settings window before the account is read again.
        TRepForDet066 window(dm());
        window.exec();
    }
    // What was stored there is the account of the next send.
    leConta();
}

// Nothing is read back here, because abreAgenda opens the address query anew each time.
void TRepForDet002::ContatosClick()
{
    TRepForDet072 window(dm());
    window.exec();
}

void TRepForDet002::AssinaturaClick()
{
    {
        TRepForDet071 window(dm());
        window.exec();
    }
    // Refreshes MemoAss only. Once JaFezAssinatura is 9, the signature already in the message text
    // stays as it is.
    LeAssinatura();
}

} // namespace repquib
