/*
 * Drives the composer, account, signature and address book windows with simulated keys and clicks,
 * and checks the fields, the notices and the stored rows. The fixture gives each test its own
 * databases and data module, and collects notices and plain messages in lists that the tests
 * compare. A window is shown, awaited until its activation work is done, and then operated; input
 * sent earlier could meet fields that are not yet filled. Several tests open a second window on
 * the same data module to check what was really stored.
 */
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "mail/address_book.h"
#include "mail/address_book_window_072.h"
#include "mail/email_settings_window_066.h"
#include "mail/email_folder.h"
#include "mail/email_window_002.h"
#include "mail/signature.h"
#include "mail/signature_window_071.h"
#include "platform/plain_message.h"
#include "platform/secret_box.h"
#include "tests/notice_catcher.h"
#include "tests/patience.h"
#include "tests/test_databases.h"
#include "ui/template/include_hint.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::NoticeCatcher;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

// GoogleTest builds a new fixture for each test, so rows, notices and messages from one test do
// not reach the next.
class MailWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler captures this, so TearDown has to replace it before the fixture is
        // destroyed.
        setPlainMessageHandler([this](const QString &text) { plainMessages << text; });
    }
    void TearDown() override { setPlainMessageHandler({}); }

    // Gives the composer tests a stored account on the local host. The account window tests leave
    // it out and so begin with an empty account table.
    void addAccount()
    {
        EmailAccount account;
        account.email = QStringLiteral("eu@exemplo.com");
        account.smtp = QStringLiteral("127.0.0.1");
        account.porta = 1;
        account.servidor = Proprio;
        const SecretBox secrets;
        EmailAccounts(*dm, secrets).save(account, QStringLiteral("x"));
    }

    // Returns void because the ASSERT macros need it. Being active is not enough: JaFez becomes 1
    // when the window's own activation work has run, and that can come later.
    template <typename Window>
    static void showAndActivate(Window &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.JaFez == 1; }, kPatienceMs));
    }

    // Finds a widget by its object name, for widgets the tests reach without an accessor. The
    // template keyword is required because Window is a template parameter.
    template <typename Child, typename Window>
    static Child *child(const Window &window, const char *name)
    {
        auto *found = window.template findChild<Child *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    int rows(const char *table)
    {
        return scalar(dm->DalmorQuib, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

    TestDatabases dbs;
    // Members are destroyed in reverse order, so dm goes before the dbs it was made from. Keep
    // this declaration order.
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    NoticeCatcher catcher;
    QStringList plainMessages;
};

} // namespace

// Follows one composer window from opening to closing, so each step starts from the fields and
// focus left by the one before.
TEST_F(MailWindowsTest, TheComposerAddsTheSignatureOnceAndPicksAddresses)
{
    addAccount();
    Signatures(*dm).save(kSemUsuario, QStringLiteral("Ana\nVendas"));
    AddressBook book(*dm);
    // Inserted in reverse alphabetical order, so finding ANA in the first grid row below proves
    // that the grid sorts by name.
    book.insert(QStringLiteral("BETO"), QStringLiteral("beto@loja.com"));
    book.insert(QStringLiteral("ANA"), QStringLiteral("ana@loja.com"));
    insertRow(dm->QCli, schemaTable(QStringLiteral("CLIENTE")),
              {{QStringLiteral("CODIGO"), 7}, {QStringLiteral("NOME"), QStringLiteral("LOJA SETE")}});
    insertRow(dm->QCli, schemaTable(QStringLiteral("CLIENTE")),
              {{QStringLiteral("CODIGO"), 8}, {QStringLiteral("NOME"), QStringLiteral("LOJA OITO")}});
    // Adds a contact belonging to the client whose code is owner. The columns this test does not
    // look at are filled with a dot.
    const auto contact = [&](int code, int owner, const char *email) {
        QVariantMap row{{QStringLiteral("CODIGO"), code}, {QStringLiteral("ASSOCIA"), 1},
                        {QStringLiteral("CODASS"), owner}, {QStringLiteral("EMAIL"), QString::fromLatin1(email)}};
        for (const char *column : {"NOME", "CARGO", "TELEFONE", "RAMAL", "CELULAR", "DIAMESANI", "OBSERVACAO"})
            row.insert(QLatin1String(column), QStringLiteral("."));
        insertRow(dm->QContatos, schemaTable(QStringLiteral("CONTATOS")), row);
    };
    contact(1, 7, "compras@loja7.com");
    contact(2, 8, "outro@loja8.com");
    // Ordering by CODIGO makes client 7 the current record after opening. The contact list further
    // down depends on that position.
    dm->QCli.setSql(QStringLiteral("select * from CLIENTE order by CODIGO")); // on client 7
    dm->QCli.open();

    TRepForDet002 window(*dm);
    // The mixed-case address and the body text are given before the window is shown; the address
    // is expected back in lower case.
    window.setInputs(emailFormInputsFrom({{QStringLiteral("edtTo"), QStringLiteral("Cliente@X.com")},
                                          {QStringLiteral("Memo1"), QStringLiteral("Olá")}}));
    showAndActivate(window);
    // The signature has its own flag, separate from JaFez, so it needs a second wait. The body
    // then reads "Olá", the two signature lines and a final line break.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.JaFezAssinatura == 9; }, kPatienceMs));
    EXPECT_EQ(window.edtTo()->text(), QStringLiteral("cliente@x.com"));
    EXPECT_EQ(window.Memo1()->toPlainText(), QStringLiteral("Olá\nAna\nVendas\n"));
    // Leaves the recipients field and returns to it, to show that coming back does not add the
    // signature again.
    window.edtSubject()->setFocus();
    window.edtTo()->setFocus();
    EXPECT_EQ(window.Memo1()->toPlainText(), QStringLiteral("Olá\nAna\nVendas\n")) << "placed once per window";

    // F2 beside the copy field: the address book by name, twice.
    child<QPushButton>(window, "SpeedButton2")->click();
    auto *agenda = child<QTableView>(window, "DBGrid1");
    ASSERT_EQ(agenda->model()->rowCount(), 2);
    EXPECT_EQ(agenda->model()->index(0, 0).data().toString(), QStringLiteral("ANA"));
    // No row is selected first, so this takes the row the grid starts on, ANA. The second time row
    // 1 is chosen, BETO, and the new address is appended after a semicolon instead of replacing
    // the first.
    child<QPushButton>(window, "SelecionaAgenda")->click();
    child<QPushButton>(window, "SpeedButton2")->click();
    agenda->selectRow(1);
    child<QPushButton>(window, "SelecionaAgenda")->click();
    EXPECT_EQ(window.ComCopia()->text(), QStringLiteral("ana@loja.com;beto@loja.com"));
    // The address book panel closes itself after a choice.
    EXPECT_TRUE(child<QWidget>(window, "Panel17")->isHidden());

    // F3 beside the blind copy: the current client's contacts only.
    child<QPushButton>(window, "SpeedButton8")->click();
    // Two contacts were stored, one for client 7 and one for client 8. A single row shows that the
    // list is limited to the current client.
    ASSERT_EQ(child<QTableView>(window, "DBGridItem")->model()->rowCount(), 1);
    child<QPushButton>(window, "SelecionaContato")->click();
    EXPECT_EQ(window.edtBCC()->text(), QStringLiteral("compras@loja7.com"));

    // The attachment buttons need a chosen row.
    child<QPushButton>(window, "BitBtn2")->click();
    child<QPushButton>(window, "BitBtn3")->click();
    // Nothing is selected in the attachment list, so each button answers with a hint through the
    // plain message handler, delete first and then open, in the order of the clicks.
    EXPECT_EQ(plainMessages, (QStringList{QStringLiteral("Posicione o anexo (clicando) e depois delete"),
                                          QStringLiteral("Posicione o anexo (clicando) e depois abra")}));

    // Esc walks back through the fields; in the recipients it closes the window.
    QTest::keyClick(window.edtBCC(), Qt::Key_Escape);
    EXPECT_TRUE(window.ComCopia()->hasFocus());
    // Esc is sent straight to edtSubject next, so the test checks where the focus lands at the two
    // ends of this walk and not in between.
    QTest::keyClick(window.ComCopia(), Qt::Key_Escape);
    QTest::keyClick(window.edtSubject(), Qt::Key_Escape);
    EXPECT_TRUE(window.edtTo()->hasFocus());
    QTest::keyClick(window.edtTo(), Qt::Key_Escape);
    // Closing may finish after the key event has returned, hence the wait. Enviado stays false
    // because nothing was sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
    EXPECT_FALSE(window.Enviado);
}

// Each attachment appears twice, as a row in lvFiles and as an entry in anexos(). The checks move
// between the two to show that they stay in step.
TEST_F(MailWindowsTest, AttachmentsAreAddedFromTheFileDialogAndRemovedFromTheList)
{
    addAccount();
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("tabela.pdf"));
    {
        // The inner block closes the file, so its content is on disk before the window copies it.
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF tabela");
    }
    TRepForDet002 window(*dm);
    // Starts without a signature and with one attachment whose path does not exist, which gives
    // row 0 a known content.
    window.setInputs(emailFormInputsFrom({{QStringLiteral("NaoFazAss"), 1},
                                          {QStringLiteral("NaoVerAnexo"), 9},
                                          {QStringLiteral("Anexo"), QStringLiteral("/nao/existe/P1.pdf")}}));
    showAndActivate(window);
    ASSERT_EQ(window.lvFiles()->topLevelItemCount(), 1) << "Anexo is listed without a test";
    EXPECT_EQ(window.lvFiles()->topLevelItem(0)->text(0), QStringLiteral("P1.pdf"));

    // The file dialog is a replaceable function; returning a path directly keeps a real dialog
    // from opening and blocking the test.
    window.OpenDialog1 = [&] { return chosen; };
    child<QPushButton>(window, "btnAttachment")->click();
    ASSERT_EQ(window.anexos().size(), 2);
    // The file was picked in another folder, so this path can exist only if the button made a
    // copy.
    const QString copy = QDir(emailFolder(*dm)).filePath(QStringLiteral("tabela.pdf"));
    EXPECT_EQ(window.anexos().at(1).path, copy) << "copied into the e-mail folder";
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(window.lvFiles()->topLevelItem(1)->text(1), QStringLiteral("application/pdf"));

    // With P1.pdf removed, tabela.pdf moves up from row 1 to row 0. A row was selected this time,
    // so no hint appears.
    window.lvFiles()->setCurrentItem(window.lvFiles()->topLevelItem(0));
    child<QPushButton>(window, "BitBtn2")->click();
    ASSERT_EQ(window.anexos().size(), 1);
    EXPECT_EQ(window.lvFiles()->topLevelItem(0)->text(0), QStringLiteral("tabela.pdf"));
    EXPECT_TRUE(plainMessages.isEmpty());

    // A copy that fails is reported, and the file goes from where it was picked.
    const QString blocked = elsewhere.filePath(QStringLiteral("preco.pdf"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder named preco.pdf, with another folder inside it, takes the place where the copy
    // would go. A file can neither be written over it nor replace it by a simple delete, so the
    // copy must fail.
    ASSERT_TRUE(QDir(emailFolder(*dm)).mkpath(QStringLiteral("preco.pdf/ocupado")));
    window.OpenDialog1 = [&] { return blocked; };
    child<QPushButton>(window, "btnAttachment")->click();
    ASSERT_EQ(window.anexos().size(), 2);
    // The attachment is still added, with its original path, and the failure is reported in
    // exactly one notice.
    EXPECT_EQ(window.anexos().at(1).path, blocked);
    ASSERT_EQ(catcher.notices.size(), 1);
    EXPECT_TRUE(catcher.notices[0].startsWith(QStringLiteral("NÃO FOI POSSÍVEL COPIAR O ANEXO PARA A PASTA DE EMAIL")));
}

// Uses one window to create the account and a second to reload and change it. CONFEMAIL must hold
// a single row after two saves from the first window.
TEST_F(MailWindowsTest, TheAccountWindowPresetsTheProviderAndUpdatesItsOneRow)
{
    TRepForDet066 window(*dm);
    showAndActivate(window);
    // With no account stored, the window announces that the e-mail has to be set up. Typing must
    // wait until this notice has appeared and Email has the focus again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return catcher.notices == QStringList{QStringLiteral("VAMOS CONFIGURAR O EMAIL")}; }, kPatienceMs))
        << catcher.notices.join(QLatin1Char('|')).toStdString();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Email()->hasFocus(); }, kPatienceMs));

    // Enter leaves the field, which puts the address in lower case and fills in port, server and
    // both check boxes from the gmail.com domain.
    QTest::keyClicks(window.Email(), QStringLiteral("Vendas@GMail.com"));
    QTest::keyClick(window.Email(), Qt::Key_Return);
    EXPECT_TRUE(window.Porta()->hasFocus());
    EXPECT_EQ(window.Email()->text(), QStringLiteral("vendas@gmail.com"));
    EXPECT_EQ(window.Porta()->text(), QStringLiteral("465"));
    EXPECT_EQ(window.Smtp()->text(), QStringLiteral("smtp.gmail.com"));
    EXPECT_TRUE(window.ReqAut()->isChecked());
    EXPECT_TRUE(window.ReqCon()->isChecked());
    EXPECT_EQ(window.tipoEmail(), Gmail);
    // Neither the letter nor the comma is accepted, so the preset 465 stays unchanged.
    QTest::keyClicks(window.Porta(), QStringLiteral("a,"));
    EXPECT_EQ(window.Porta()->text(), QStringLiteral("465")) << "digits only";

    QTest::keyClicks(window.Senha(), QStringLiteral("segredo"));
    // The first click inserts the row and the second updates it. The password field is already
    // empty by the second click, yet the stored password survives.
    window.GraCli1()->click();
    window.GraCli1()->click();
    // mid(1) skips the set-up notice that was checked earlier.
    EXPECT_EQ(catcher.notices.mid(1), (QStringList{QStringLiteral("PARÂMETROS INCLUIDOS"),
                                                  QStringLiteral("PARÂMETROS ALTERADOS")}));
    EXPECT_EQ(rows("CONFEMAIL"), 1) << "a second GRAVA changes the row it added";
    EXPECT_TRUE(window.Senha()->text().isEmpty());
    const QString stored = scalar(dm->DalmorQuib, QStringLiteral("select SENHA from CONFEMAIL")).toString();
    // The column is read back through a new SecretBox, so the password can be recovered without
    // the object that stored it.
    EXPECT_EQ(SecretBox().open(stored), QStringLiteral("segredo"));

    // Opened again: the account is shown, the password is not.
    TRepForDet066 again(*dm);
    showAndActivate(again);
    EXPECT_EQ(again.Cond, 1);
    EXPECT_EQ(again.Email()->text(), QStringLiteral("vendas@gmail.com"));
    EXPECT_EQ(again.Porta()->text(), QStringLiteral("465"));
    EXPECT_TRUE(again.Senha()->text().isEmpty());
    // The placeholder is the visible sign that a password is stored, as the field itself stays
    // empty.
    EXPECT_FALSE(again.Senha()->placeholderText().isEmpty());
    // Saving with no port must leave the 465 already in the table.
    again.Porta()->clear();
    again.GraCli1()->click();
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select PORTA from CONFEMAIL")).toInt(), 465)
        << "an empty port stores nothing";
    // A valid port is then saved while the password field is still empty, which shows that one
    // field can change without losing the other.
    again.Porta()->setText(QStringLiteral("587"));
    again.GraCli1()->click();
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select PORTA from CONFEMAIL")).toInt(), 587);
    EXPECT_EQ(SecretBox().open(scalar(dm->DalmorQuib, QStringLiteral("select SENHA from CONFEMAIL")).toString()),
              QStringLiteral("segredo"))
        << "the empty password field kept the stored password";
}

// Two values are kept apart here: tipoEmail() is the provider, while servidor() also takes the
// encryption choice into account and is what the table stores.
TEST_F(MailWindowsTest, OnlyTheOwnServerGoesWithoutEncryptionAndOnlyByTheUsersChoiceWithAWarning)
{
    TRepForDet066 window(*dm);
    showAndActivate(window);
    EXPECT_FALSE(window.SemCriptografia()->isEnabled()) << "no provider chosen";
    window.Email()->setText(QStringLiteral("vendas@minhaempresa.com.br"));
    // Calls the leave handler directly, so the provider is worked out without moving the focus.
    window.EmailExit();
    EXPECT_EQ(window.tipoEmail(), Proprio) << "an unknown provider is the own server";
    EXPECT_FALSE(window.SemCriptografia()->isChecked()) << "encrypted unless the user says otherwise";
    EXPECT_TRUE(window.AvisoSemCriptografia()->isHidden());
    EXPECT_EQ(window.servidor(), Proprio);

    window.SemCriptografia()->setChecked(true);
    EXPECT_FALSE(window.AvisoSemCriptografia()->isHidden()) << "the warning shows beside the choice";
    EXPECT_TRUE(window.AvisoSemCriptografia()->text().contains(QStringLiteral("senha")));
    window.Smtp()->setText(QStringLiteral("smtp.minhaempresa.com.br"));
    window.GraCli1()->click();
    // With the box checked, the table holds ProprioSemCriptografia, although the provider is still
    // Proprio.
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select SERVIDOR from CONFEMAIL")).toInt(), ProprioSemCriptografia);

    TRepForDet066 again(*dm);
    showAndActivate(again);
    // On loading, the single stored value is split again into the provider Proprio and a checked
    // box.
    EXPECT_EQ(again.tipoEmail(), Proprio);
    EXPECT_TRUE(again.SemCriptografia()->isChecked());
    // Moving to a known provider clears and disables the box, so servidor() returns plain Gmail
    // and the earlier choice cannot carry over.
    again.setTipoEmail(Gmail);
    EXPECT_FALSE(again.SemCriptografia()->isChecked()) << "another provider drops the choice";
    EXPECT_FALSE(again.SemCriptografia()->isEnabled());
    EXPECT_EQ(again.servidor(), Gmail);
}

TEST_F(MailWindowsTest, EscWalksBackThroughTheFieldsOfTheAccountAndAddressBookWindows)
{
    {
        TRepForDet066 window(*dm);
        showAndActivate(window);
        // The set-up notice has to arrive before the focus is tested, since the test waits for
        // Email to regain it afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.notices.size() == 1; }, kPatienceMs))
            << catcher.notices.join(QLatin1Char('|')).toStdString();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Email()->hasFocus(); }, kPatienceMs));
        window.Senha()->setFocus();
        // The list is the expected path backwards from Senha. Each key goes to whichever widget
        // has the focus, so one wrong step also makes the later ones fail.
        for (QLineEdit *back : {window.Smtp(), window.NomRem(), window.Porta(), window.Email()}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(back->hasFocus()) << back->objectName().toStdString();
        }
        QTest::keyClick(window.Email(), Qt::Key_Escape);
        EXPECT_TRUE(window.Email()->hasFocus()) << "the first field keeps the focus";
        EXPECT_TRUE(window.isVisible()) << "Esc does not close the window";
    }
    // Drops the account window's notice, so the final check covers the address book window alone.
    catcher.notices.clear();

    TRepForDet072 window(*dm);
    showAndActivate(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Codigo()->hasFocus(); }, kPatienceMs));
    // Enter moves forward from an empty Codigo to Nome and on to EmailCon, without a notice about
    // the empty fields.
    QTest::keyClick(window.Codigo(), Qt::Key_Return);
    QTest::keyClick(window.Nome(), Qt::Key_Return);
    ASSERT_TRUE(window.EmailCon()->hasFocus());
    window.GravaContatos()->setFocus();
    // The button has the focus when Enter arrives, and the empty table proves that nothing was
    // saved. The walk back with Esc starts from this button.
    QTest::keyClick(window.GravaContatos(), Qt::Key_Return);
    EXPECT_EQ(rows("EMACON"), 0) << "Enter does not press GRAVA";
    for (QLineEdit *back : {window.EmailCon(), window.Nome(), window.Codigo()}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(back->hasFocus()) << back->objectName().toStdString();
    }
    EXPECT_TRUE(catcher.notices.isEmpty());
}

// Takes both windows through insert, update and reload, and the signature through deletion as
// well, reading the results from the tables as well as from the fields.
TEST_F(MailWindowsTest, TheSignatureAndAddressBookWindowsSaveUpdateAndDelete)
{
    {
        TRepForDet071 window(*dm);
        showAndActivate(window);
        EXPECT_TRUE(window.MemoAss()->toPlainText().isEmpty());
        QTest::keyClicks(window.MemoAss(), QStringLiteral("Ana"));
        window.GraAssi()->click();
        // Adds a second line, so the stored text becomes "Ana\nVendas". The second save must
        // report a change, not a new signature.
        window.MemoAss()->appendPlainText(QStringLiteral("Vendas"));
        window.GraAssi()->click();
        EXPECT_EQ(Signatures(*dm).read(kSemUsuario), QStringLiteral("Ana\nVendas"));
        window.DeletaPerMulFin()->click();
        EXPECT_TRUE(window.MemoAss()->toPlainText().isEmpty());
        // Deleting removes the row itself as well as clearing the text.
        EXPECT_EQ(rows("ASSINATURA"), 0);
        EXPECT_EQ(catcher.notices, (QStringList{QStringLiteral("ASSINATURA INCLUIDA"), QStringLiteral("ASSINATURA ALTERADA"),
                                                QStringLiteral("Registro Excluído")}));
    }
    catcher.notices.clear();

    TRepForDet072 window(*dm);
    showAndActivate(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Codigo()->hasFocus(); }, kPatienceMs));
    QTest::keyClicks(window.Codigo(), QStringLiteral("a"));
    EXPECT_TRUE(window.Codigo()->text().isEmpty()) << "letters are refused";
    // Enter on an empty code marks the entry as new by writing INC in the field.
    QTest::keyClick(window.Codigo(), Qt::Key_Return);
    EXPECT_EQ(window.Codigo()->text(), QStringLiteral("INC"));
    QTest::keyClicks(window.Nome(), QStringLiteral("ana souza"));
    QTest::keyClick(window.Nome(), Qt::Key_Return);
    QTest::keyClicks(window.EmailCon(), QStringLiteral("Ana@Loja.com"));
    window.GravaContatos()->click();
    EXPECT_TRUE(window.Codigo()->hasFocus());
    EXPECT_TRUE(window.Nome()->text().isEmpty()) << "the form is cleared for the next entry";
    // The table was empty, so the first entry receives code 1, the code typed below to load it
    // again.
    std::optional<AddressEntry> stored = AddressBook(*dm).find(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nome, QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(stored->email, QStringLiteral("ana@loja.com"));

    // The form was cleared by the save, so typing adds to an empty field. An existing code loads
    // its entry, and saving then updates that row, leaving the count at 1.
    QTest::keyClicks(window.Codigo(), QStringLiteral("1"));
    QTest::keyClick(window.Codigo(), Qt::Key_Return);
    EXPECT_EQ(window.Nome()->text(), QStringLiteral("ANA SOUZA"));
    window.EmailCon()->setText(QStringLiteral("ana@novo.com"));
    window.GravaContatos()->click();
    EXPECT_EQ(AddressBook(*dm).find(1)->email, QStringLiteral("ana@novo.com"));
    EXPECT_EQ(rows("EMACON"), 1);

    // Code 9 was never stored, so Enter has to produce the missing-code notice.
    QTest::keyClicks(window.Codigo(), QStringLiteral("9"));
    QTest::keyClick(window.Codigo(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return catcher.notices == QStringList{codeMissingNotice(QStringLiteral("Código Inexiste"))}; },
        kPatienceMs))
        << catcher.notices.join(QLatin1Char('|')).toStdString();

    // The focus must be back on Codigo before the next keys are sent.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Codigo()->hasFocus(); }, kPatienceMs));
    // Esc followed by Tab in the first field hides the window; the wait allows for closing after
    // the key events.
    QTest::keyClick(window.Codigo(), Qt::Key_Escape);
    QTest::keyClick(window.Codigo(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
}
