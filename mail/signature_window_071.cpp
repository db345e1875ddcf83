/*
 * Shows the stored signature in an editor and lets the user save or delete it. pointB sets the key
 * UsuEma and loads the text; the two button handlers then work on the row of that same key through
 * a short-lived Signatures object. Database errors are shown in a dialog and leave the editor's
 * text as it was.
 */
#include "mail/signature_window_071.h"

#include "data/db_error.h"
#include "mail/mail_fields.h"
#include "mail/signature.h"
#include "platform/error_dialog.h"
#include "ui/template/entry_colours.h"

#include "ui_signature_window_071.h"

namespace repquib {

TRepForDet071 *RepForDet071 = nullptr;

TRepForDet071::TRepForDet071(TDMTab &dm, QWidget *parent)
    : TelaEmail(dm, QStringLiteral("Inclusão de assinatura - 071"), QStringLiteral("RepForDet071"), parent),
      m_ui(std::make_unique<Ui::SignaturePanel071>())
{
    RepForDet071 = this;
    placeForm(*m_ui);

    // In a dialog, Enter can press an auto-default button; switching this off keeps Enter from
    // saving, deleting or closing by accident.
    for (QPushButton *button : {m_ui->GraAssi, m_ui->DeletaPerMulFin, m_ui->SpeedButton11})
        button->setAutoDefault(false);
    // Both need the filter: focus events reach the editor itself, while mouse events arrive at its
    // viewport.
    m_ui->MemoAss->installEventFilter(this);
    m_ui->MemoAss->viewport()->installEventFilter(this);
    connect(m_ui->GraAssi, &QPushButton::clicked, this, [this] { GraAssiClick(); });
    connect(m_ui->DeletaPerMulFin, &QPushButton::clicked, this, [this] { DeletaPerMulFinClick(); });
    connect(m_ui->SpeedButton11, &QPushButton::clicked, this, [this] { FechaTela(); });
}

TRepForDet071::~TRepForDet071()
{
    if (RepForDet071 == this)
        RepForDet071 = nullptr;
}

QPlainTextEdit *TRepForDet071::MemoAss() const { return m_ui->MemoAss; }
QPushButton *TRepForDet071::GraAssi() const { return m_ui->GraAssi; }
QPushButton *TRepForDet071::DeletaPerMulFin() const { return m_ui->DeletaPerMulFin; }

void TRepForDet071::pointB()
{
    UsuEma = kSemUsuario;
    try {
        // A key without a row gives an empty editor.
        m_ui->MemoAss->setPlainText(Signatures(dm()).read(UsuEma).value_or(QString()));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    m_ui->MemoAss->setFocus();
}

void TRepForDet071::GraAssiClick()
{
    Signatures::Saved saved = Signatures::Saved::Inserted;
    try {
        saved = Signatures(dm()).save(UsuEma, m_ui->MemoAss->toPlainText());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        // Leaving here keeps the success message from appearing after a failed save.
        return;
    }
    MostraMensagem(saved == Signatures::Saved::Updated ? QStringLiteral("ASSINATURA ALTERADA")
                                                       : QStringLiteral("ASSINATURA INCLUIDA"));
}

void TRepForDet071::DeletaPerMulFinClick()
{
    try {
        Signatures(dm()).remove(UsuEma);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // Cleared only once the delete has succeeded, so a failure doesn't cost the user the text. The
    // message also appears when there was no row to delete.
    m_ui->MemoAss->clear();
    MostraMensagem(QStringLiteral("Registro Excluído"));
    m_ui->MemoAss->setFocus();
}

bool TRepForDet071::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->MemoAss && event->type() == QEvent::FocusIn)
        colourEntry(m_ui->MemoAss, kFocusedEntry);
    else if (watched == m_ui->MemoAss && event->type() == QEvent::FocusOut)
        colourEntry(m_ui->MemoAss, kIdleEntry);
    else if (m_ui->MemoAss && watched == m_ui->MemoAss->viewport() && event->type() == QEvent::MouseButtonDblClick)
        MostraTeclado();
    // The filter only reacts to the events; the base class decides whether they go on to the
    // editor.
    return TelaEmail::eventFilter(watched, event);
}

} // namespace repquib
