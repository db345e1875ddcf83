#pragma once

#include "mail/attachment_list.h"
#include "mail/email_account.h"
#include "mail/email_form_inputs.h"
#include "mail/message_sending.h"
#include "ui/template/screen_template.h"

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace repquib {

namespace Ui {
class EmailPanel002;
}

class QueryModel;

// The e-mail window: composes one message with its attachments and sends it through
// the installation's account or hands it to the desktop's mail program. Every mailing
// of the system passes through it.
class TRepForDet002 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet002(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet002() override;

    // Sets the recipients, subject, text and switches before the window is shown.
    void setInputs(const EmailFormInputs &inputs);

    // Switches of EmailFormInputs.
    int NaoFazAss = 0;
    QString Anexo;
    int NaoVerAnexo = 0;
    int RetornaImediato = 0;
    QStringList Anexos;

    // Whether the message went out: sent through the account, or handed to the mail
    // program and confirmed by the user as sent.
    bool Enviado = false;

    // Working state.
    QString UsuEma = kSemUsuario;
    std::optional<EmailAccount> Conta; // the account read at activation
    int Cond = 0;                      // 1 when the account was read
    int JaFezAssinatura = 0;           // 9 once the signature went into the text
    int TipCam = 0;                    // where a picked address goes: 1 To, 2 copy, 3 blind copy
    QString SelEma;

    // The attachments, in the order of lvFiles.
    const QList<Attachment> &anexos() const { return m_anexos; }

    // The open-file dialog of "Anexar arquivos" (replaceable for tests); empty: cancelled.
    std::function<QString()> OpenDialog1;

    QLineEdit *edtTo() const;
    QLineEdit *edtSubject() const;
    QLineEdit *ComCopia() const;
    QLineEdit *edtBCC() const;
    QPlainTextEdit *Memo1() const;
    QPlainTextEdit *MemoAss() const;
    QTreeWidget *lvFiles() const;
    QPushButton *Envia() const;

    void EnviaClick();
    void SpeedButton4Click();
    void btnAttachmentClick();
    void BitBtn2Click();
    void BitBtn3Click();
    void ConfiguraClick();
    void ContatosClick();
    void AssinaturaClick();
    void abreAgenda(int tipCam);
    void PegaEmailAgenda();
    void MostraContatosCliente(int tipCam);
    void PegaEmailContato();

protected:
    void pointB() override;
    void keyboardShown(bool shown) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CarregaConfEmail();
    // Reads the account; false when there is none.
    bool leConta();
    void LeAssinatura();
    void InsereAssinatura();
    bool LeListaAnexos();
    void AtualizaListaAnexos();
    void addPicked(const QString &address);
    bool handleKey(QObject *watched, int key);
    ComposedEmail composed() const;

    std::unique_ptr<Ui::EmailPanel002> m_ui;
    QWidget *m_telaPed = nullptr;
    QList<Attachment> m_anexos;
    QueryModel *m_agenda = nullptr;
    QueryModel *m_contatos = nullptr;
};

// The open e-mail window, null while none is open.
extern TRepForDet002 *RepForDet002;

} // namespace repquib
