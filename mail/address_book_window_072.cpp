/*
 * Edits the address book through three fields and a save button. Entering the code field clears
 * the form; when the user leaves it, its text becomes Cod, and a Cod other than zero loads that
 * entry's name and address. Saving uses Cod to choose between insert and update, so it relies on
 * the exit step having run first. A successful save moves the focus back to the code field, and
 * that clears the form for the next entry.
 */
#include "mail/address_book_window_072.h"

#include "data/db_error.h"
#include "mail/address_book.h"
#include "mail/mail_fields.h"
#include "platform/error_dialog.h"
#include "ui/template/column_edit.h"
#include "ui/template/entry_colours.h"
#include "ui/template/focus_reason.h"
#include "ui/template/include_hint.h"

#include "ui_address_book_window_072.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace repquib {

TRepForDet072 *RepForDet072 = nullptr;

namespace {

const QString kInc = QStringLiteral("INC");

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TRepForDet072::TRepForDet072(TDMTab &dm, QWidget *parent)
    : TelaEmail(dm, QStringLiteral("Cadastro de contatos email - 072"), QStringLiteral("RepForDet072"), parent),
      m_ui(std::make_unique<Ui::AddressBookPanel072>())
{
    RepForDet072 = this;
    placeForm(*m_ui);

    // In a dialog, Enter in a text field can click an auto-default button, which would save or
    // close while the user is only moving between fields.
    m_ui->GravaContatos->setAutoDefault(false);
    m_ui->SpeedButton8->setAutoDefault(false);
    keepUpperCase(m_ui->Nome);
    keepLowerCase(m_ui->EmailCon);
    limitToColumn(m_ui->Nome, QStringLiteral("EMACON"), QStringLiteral("NOME"));
    limitToColumn(m_ui->EmailCon, QStringLiteral("EMACON"), QStringLiteral("EMAIL"));
    // The casts give the braced list a single element type, which line edits mixed with a button
    // would not have.
    for (QWidget *field : {static_cast<QWidget *>(m_ui->Codigo), static_cast<QWidget *>(m_ui->Nome),
                           static_cast<QWidget *>(m_ui->EmailCon), static_cast<QWidget *>(m_ui->GravaContatos)})
        field->installEventFilter(this);
    connect(m_ui->GravaContatos, &QPushButton::clicked, this, [this] { GravaContatosClick(); });
    // The same caption closes the settings and signature windows; here too.
    connect(m_ui->SpeedButton8, &QPushButton::clicked, this, [this] { FechaTela(); });
}

TRepForDet072::~TRepForDet072()
{
    // A newer window may have taken over the global pointer, so a window clears it only while it
    // still points to itself.
    if (RepForDet072 == this)
        RepForDet072 = nullptr;
}

QLineEdit *TRepForDet072::Codigo() const { return m_ui->Codigo; }
QLineEdit *TRepForDet072::Nome() const { return m_ui->Nome; }
QLineEdit *TRepForDet072::EmailCon() const { return m_ui->EmailCon; }
QPushButton *TRepForDet072::GravaContatos() const { return m_ui->GravaContatos; }

void TRepForDet072::pointB()
{
    UsuEma = kSemUsuario;
    // The focus-in event passes through the event filter and runs CodigoEnter, so no separate
    // clearing is needed here.
    m_ui->Codigo->setFocus();
}

void TRepForDet072::CodigoEnter()
{
    m_ui->Codigo->clear();
    m_ui->Nome->clear();
    m_ui->EmailCon->clear();
    colourEntry(m_ui->Codigo, kFocusedEntry);
    try {
        AddressBook(dm()).openByCode();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TRepForDet072::CodigoExit()
{
    colourEntry(m_ui->Codigo, kIdleEntry);
    // KEY2 still holds Esc only if nothing but Tab or Backtab was pressed after it. The window
    // then closes without a lookup.
    if (KEY2 == Qt::Key_Escape) {
        FechaTela();
        return;
    }
    // A blank field becomes INC, and INC gives Cod 0, as a typed 0 does: a new entry with nothing
    // to look up. Typing 17 gives Cod 17 and goes on to the search.
    if (m_ui->Codigo->text().isEmpty())
        m_ui->Codigo->setText(kInc);
    Cod = m_ui->Codigo->text() == kInc ? 0 : m_ui->Codigo->text().toInt();
    if (Cod == 0)
        return;
    std::optional<AddressEntry> entry;
    try {
        entry = AddressBook(dm()).find(Cod);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    if (!entry) {
        MostraMensagem(codeMissingNotice(QStringLiteral("Código Inexiste")));
        // Getting the focus back runs CodigoEnter, which blanks the rejected code.
        m_ui->Codigo->setFocus();
        return;
    }
    m_ui->Nome->setText(entry->nome);
    m_ui->EmailCon->setText(entry->email);
}

void TRepForDet072::GravaContatosClick()
{
    try {
        AddressBook book(dm());
        // The row is chosen by Cod, set when the code field was left, and not by the text the
        // field holds now.
        if (Cod == 0) {
            const int codigo = book.insert(m_ui->Nome->text(), m_ui->EmailCon->text());
            m_ui->Codigo->setText(QString::number(codigo));
        } else {
            book.update({Cod, m_ui->Nome->text(), m_ui->EmailCon->text()});
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        // Returning before the focus change keeps the typed name and address for another attempt;
        // entering the code field would clear them.
        return;
    }
    m_ui->Codigo->setFocus();
}

bool TRepForDet072::eventFilter(QObject *watched, QEvent *event)
{
    // The code field has its own rules for Enter, Esc and focus, so it bypasses the shared chain.
    // It is still in the chain's list because that list names the fields in order.
    if (watched == m_ui->Codigo) {
        if (codigoEvent(event))
            return true;
    } else if (chainFieldEvent(watched, event, {m_ui->Codigo, m_ui->Nome, m_ui->EmailCon, m_ui->GravaContatos})) {
        return true;
    }
    return TelaEmail::eventFilter(watched, event);
}

bool TRepForDet072::codigoEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        // Tab and Backtab leave the field: they are no key typed into it, and after Esc the
        // field is left to close the window.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            KEY2 = key;
        // Esc is consumed but closes nothing yet: KEY2 remembers it until the field is left.
        if (key == Qt::Key_Escape)
            return true;
        if (isEnter(key)) {
            focusNextChild();
            return true;
        }
        const QString text = keyEvent->text();
        // isDigit also accepts digits of other scripts, so the limit of 128 narrows it to 0 to 9.
        // Keys that produce no text, such as Shift, pass through the test below.
        const bool digit = text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128;
        const bool editing = key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left
                             || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End
                             || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        return !digit && !editing && !text.isEmpty(); // letters and signs are refused
    }
    case QEvent::FocusIn:
        // Without this reset, an Esc from an earlier visit to the field could close the window at
        // the next exit.
        KEY2 = 0;
        CodigoEnter();
        break;
    case QEvent::FocusOut:
        // When the focus goes for another reason than the user's move, only the colour is
        // restored, with no lookup and no closing.
        if (userMovedFocus(event))
            CodigoExit();
        else
            colourEntry(m_ui->Codigo, kIdleEntry);
        break;
    case QEvent::MouseButtonDblClick:
        MostraTeclado();
        break;
    default:
        break;
    }
    return false;
}

} // namespace repquib
