// The e-mail window's pickers: the address book ("F2") and the current client's contacts ("F3").
#include "mail/email_window_002.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "mail/address_book.h"
#include "platform/error_dialog.h"

#include "ui_email_window_002.h"

namespace repquib {

// Opens the address book for one target field. The target is stored first because addPicked reads
// it only when the user has chosen.
void TRepForDet002::abreAgenda(int tipCam)
{
    TipCam = tipCam;
    m_ui->Panel17->move(m_ui->edtTo->x(), 3);
    m_ui->Panel17->show();
    m_ui->Panel17->raise();
    // After a database error the dialog is shown and the grid is still reloaded, so the panel
    // stays open.
    try {
        AddressBook(dm()).openByName();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    m_agenda->reload();
    // Selecting the first row also moves the query there through the constructor's connection, so
    // a row can be taken at once.
    if (m_agenda->rowCount() > 0)
        m_ui->DBGrid1->selectRow(0);
    m_ui->DBGrid1->setFocus();
}

void TRepForDet002::addPicked(const QString &address)
{
    // Any value other than 2 or 3 goes to edtTo.
    QLineEdit *field = TipCam == 2 ? m_ui->ComCopia : TipCam == 3 ? m_ui->edtBCC : m_ui->edtTo;
    field->setText(addPickedAddress(field->text(), address));
    field->setFocus();
}

// Takes the address from the query's current row, which follows the grid. If it cannot be read, an
// empty address is passed on.
void TRepForDet002::PegaEmailAgenda()
{
    try {
        SelEma = dm().QEmaCon.asString(QStringLiteral("Email")).trimmed();
    } catch (const DbError &) {
        SelEma.clear();
    }
    addPicked(SelEma);
    m_ui->Panel17->hide();
}

void TRepForDet002::MostraContatosCliente(int tipCam)
{
    TipCam = tipCam;
    // An error at any step leaves before the panel is shown. The client's code is bound as a
    // parameter, after the statement is set and before it is opened.
    try {
        const int client = dm().QCli.asInteger(QStringLiteral("Codigo"));
        SharedQuery &contacts = dm().QContatos;
        contacts.setSql({QStringLiteral("SELECT *  FROM CONTATOS"), QStringLiteral(" where ASSOCIA  = 1"),
                         QStringLiteral(" AND CODASS  = :CODASS")});
        contacts.setParam(QStringLiteral("CODASS"), client);
        contacts.open();
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("Não há contatos para este cliente"));
        return;
    }
    m_contatos->reload();
    if (m_contatos->rowCount() > 0)
        m_ui->DBGridItem->selectRow(0);
    m_ui->TelaContatos->show();
    m_ui->TelaContatos->raise();
    m_ui->DBGridItem->setFocus();
}

void TRepForDet002::PegaEmailContato()
{
    // The panel is hidden before addPicked moves the focus to the target field.
    m_ui->TelaContatos->hide();
    try {
        SelEma = dm().QContatos.asString(QStringLiteral("Email")).trimmed();
    } catch (const DbError &) {
        SelEma.clear();
    }
    addPicked(SelEma);
}

} // namespace repquib
