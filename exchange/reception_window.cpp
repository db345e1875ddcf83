/*
 * Runs the import again from a kept archive and shows its outcome, for the windows that receive
 * orders. The work folder is readied first, then the archive is chosen and handed to the same
 * OrderReception, whose closing message or error ends the run.
 */
#include "exchange/reception_window.h"

#include "data/db_error.h"
#include "platform/error_dialog.h"
#include "ui/template/house_font.h"

#include <QFileDialog>
#include <QPushButton>

#include <exception>

namespace repquib {

namespace {

TemplateParameters receptionWindowParameters(const QString &titulo)
{
    TemplateParameters p;
    p.title = titulo;
    p.loadsPar = false; // no option string and no row in the open-window registry
    p.escCloses = false; // closed by the back image only
    return p;
}

} // namespace

JanelaRecepcao::JanelaRecepcao(TDMTab &dm, const QString &titulo, QWidget *parent)
    : TelaPadrao(dm, receptionWindowParameters(titulo), parent)
{
    setWindowTitle(QStringLiteral("RECEBE PEDIDO FTP"));
    // Set after construction of the base, as a plain member, so it can be replaced before
    // reprocessa is called.
    AbreArq = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QString(), start, QStringLiteral("*.rar"));
    };
}

OrderReception JanelaRecepcao::recepcao()
{
    // Built anew at each call, so a change to pastaTrabalho counts from the next run on.
    return OrderReception(dm(), dialogoImportacao, pastaTrabalho);
}

bool JanelaRecepcao::preparaPastaTrabalho(OrderReception &recepcao)
{
    try {
        recepcao.prepare();
        return true;
    } catch (const OrderReceptionError &error) {
        showErrorDialog(error.message());
        return false;
    }
}

void JanelaRecepcao::reprocessa()
{
    OrderReception recepcao = this->recepcao();
    if (!preparaPastaTrabalho(recepcao))
        return;
    // Both a cancelled dialog and an unset AbreArq give an empty name, which ends the run without
    // a message.
    const QString escolhido = AbreArq ? AbreArq(recepcao.copiesFolder()) : QString();
    if (escolhido.isEmpty())
        return;
    try {
        MostraMensagem(recepcao.reprocess(escolhido).closingMessage());
    } catch (const MessageError &error) {
        showErrorDialog(error.message());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    } catch (const std::exception &error) {
        // Takes the standard exceptions the two handlers above did not, reading their text in the
        // local 8-bit encoding.
        showErrorDialog(QString::fromLocal8Bit(error.what()));
    }
}

QPushButton *JanelaRecepcao::botao(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(houseFont(QStringLiteral("Segoe UI"), 17));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(46);
    // Keeps Enter in a dialog from pressing the button merely because it has the focus.
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: rgb(0, 120, 215); border: none; "
                                         "padding: 6px 24px; } QPushButton:hover { background-color: rgb(0, 90, 170); }"));
    return button;
}

} // namespace repquib
