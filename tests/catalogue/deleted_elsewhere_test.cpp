// A record another computer deleted while a window shows it: a save or delete writes
// nothing and says the record no longer exists.
#include "catalogue/payment_condition_window_038.h"
#include "catalogue/product_window_032.h"
#include "platform/question_dialog.h"
#include "registrations/client_registration_008.h"
#include "registrations/manufacturer_registration_022.h"
#include "registrations/region_registration_014.h"
#include "registrations/registration_template.h"
#include "tests/catalogue/catalogue_rows.h"
#include "tests/reports/stand_in_lookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace repquib;
using namespace repquib::testing;

namespace {

// Fills a field and leaves it with Enter, so the window reacts as it does to a user. The window is
// made active again each time because focus and key handling depend on it.
void typeAndLeave(QWidget *window, QLineEdit *edit, const QString &text)
{
    RegistrationFixture::reactivate(window);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// One scenario for the test below. A failed ASSERT inside run returns only from that function, so
// the checks on message and table still follow it.
struct Case {
    const char *name;
    // Shows the record, lets another computer delete it, and saves or deletes it.
    std::function<void(RegistrationFixture &)> run;
    QString message;
    const char *table; // holds no row afterwards
};

// Narrows the product list by class and collection, opens the product found, removes it behind the
// window and then saves a changed colour.
void product(RegistrationFixture &f)
{
    f.insert(QStringLiteral("CLASSE"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("REPRESENTADA"), 1}});
    insertProduct(f, {1, 2, 1}, QStringLiteral("A1"), QStringLiteral("VERAO"));
    TRepForDet032 window(f.dm());
    RegistrationFixture::showActive(&window);
    typeAndLeave(&window, window.CodCla, QStringLiteral("2"));
    typeAndLeave(&window, window.Colecao, QStringLiteral("VERAO"));
    // Places the shared product query on the row that the next click opens for change.
    f.dm().QPro.first();
    window.SpeedButton1->click();
    // Confirms that the window is in its change state before the rows go; otherwise the save would
    // test a new entry instead.
    ASSERT_EQ(window.Cond, 1);
    // The key's first part, 1, selects the rows, and the table's first letter selects its column
    // name. That shortcut fits just these three tables: PREPRO also starts with P but keeps the
    // key under LINHA.
    for (const char *table : {"PRODUTO", "CORPRO", "TAMPRO"})
        f.deleteRows(QLatin1String(table), table[0] == 'P' ? QStringLiteral("COD_LINHA") : QStringLiteral("CODIGOFORNECEDOR"), 1);
    // The changed colour gives the save a dependent row to write. The table widget takes ownership
    // of the item.
    window.MemoCor->setItem(0, 0, new QTableWidgetItem(QStringLiteral("VERDE")));
    window.BitBtn2->click();
    EXPECT_EQ(f.count(QStringLiteral("CORPRO")), 0) << "no colour row for a product that is gone";
}

// Typing the description of a stored condition makes the window take up that record, which the
// check for code 7 confirms before the row is deleted.
void condition(RegistrationFixture &f)
{
    f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"), {{3, QStringLiteral("TRES")}});
    f.insert(QStringLiteral("CONPGT"), {{QStringLiteral("REP"), 3}, {QStringLiteral("CODIGO"), 7},
                                        {QStringLiteral("DESCRICAO"), QStringLiteral("A VISTA")}});
    StandInLookup lookup{23, f.dm().QRep, QStringLiteral("select * from REPRES")};
    TRepForDet038 window(f.dm());
    RegistrationFixture::showActive(&window);
    typeAndLeave(&window, window.Rep, QStringLiteral("3"));
    typeAndLeave(&window, window.Descricao, QStringLiteral("A VISTA"));
    ASSERT_EQ(window.Cod, 7);
    f.deleteRows(QStringLiteral("CONPGT"), QStringLiteral("CODIGO"), 7);
    window.BitBtn2->click();
    EXPECT_EQ(window.Descricao->text(), QStringLiteral("A VISTA")) << "the entry keeps what was typed";
}

// Loads the region by its code, so the save is a change of row 5 and not a new entry.
void regionSave(RegistrationFixture &f)
{
    f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), {{5, QStringLiteral("NORTE")}});
    TRepForDet014 window(f.dm());
    RegistrationFixture::showActive(&window);
    RegistrationFixture::enterCode(window, QStringLiteral("5"));
    f.deleteRows(QStringLiteral("REGIAO"), QStringLiteral("CODIGO"), 5);
    window.BitBtn2->click();
}

// Unlike the save, this needs no loaded entry: the delete takes the query's current row. The query
// is placed before the row disappears, so the window still names code 5.
void regionDelete(RegistrationFixture &f)
{
    f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), {{5, QStringLiteral("NORTE")}});
    TRepForDet014 window(f.dm());
    RegistrationFixture::showActive(&window);
    window.query().first();
    f.deleteRows(QStringLiteral("REGIAO"), QStringLiteral("CODIGO"), 5);
    window.SpeedButton12->click();
}

// Opens the manufacturer, then its contacts panel, then the contact itself, in that order, since
// each step works on what the one before has shown.
void contact(RegistrationFixture &f)
{
    f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"), {{2, QStringLiteral("FABRICA")}});
    // CODASS 2 ties the contact to the manufacturer inserted above, whose code is entered below.
    f.insert(QStringLiteral("CONTATOS"), {{"CODIGO", 9}, {"ASSOCIA", 0}, {"CODASS", 2}, {"NOME", "ANA"}, {"CARGO", "C"},
                                          {"TELEFONE", "T"}, {"RAMAL", "R"}, {"CELULAR", "C"}, {"EMAIL", "E"},
                                          {"DIAMESANI", "00/00"}, {"OBSERVACAO", "O"}});
    TRepForDet022 window(f.dm());
    RegistrationFixture::showActive(&window);
    RegistrationFixture::enterCode(window, QStringLiteral("2"));
    window.SPContatosClick();
    f.dm().QContatos.first();
    window.DBGridItemCellClick();
    ASSERT_EQ(window.NomFor->text(), QStringLiteral("ANA"));
    f.deleteRows(QStringLiteral("CONTATOS"), QStringLiteral("CODIGO"), 9);
    // Sets a name that differs from the stored one, so the last check can tell typed text from
    // reloaded text.
    window.NomFor->setText(QStringLiteral("ANA PAULA"));
    window.GravaContatoClick();
    EXPECT_EQ(window.NomFor->text(), QStringLiteral("ANA PAULA")) << "the panel keeps what was typed";
}

// Gives the window client 5 before it is shown, and Enter in the code field then loads the record.
// The name check proves that it did.
void client(RegistrationFixture &f)
{
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("LOJA")},
                                         {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")}});
    TRepForDet008 window(f.dm());
    window.CodCliTra = 5;
    window.Cod = 5;
    RegistrationFixture::showActive(&window);
    auto *code = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_FALSE(window.findChild<QLineEdit *>(QStringLiteral("Nome"))->text().isEmpty());
    f.deleteRows(QStringLiteral("CLIENTE"), QStringLiteral("CODIGO"), 5);
    // Answers the window's question with yes, so the delete really reaches the missing row. The
    // handler is set outside the window and the fixture, so it is cleared afterwards to keep it
    // from answering in later tests.
    setQuestionHandler([](const QString &, bool) { return Answer::Yes; });
    window.SpeedButton10Click();
    setQuestionHandler({});
}

} // namespace

// Runs each scenario and applies the same two checks: exactly one notice with the expected text,
// and an empty table.
TEST(DeletedElsewhere, NothingIsWrittenAndTheUserIsToldTheRecordIsGone)
{
    // The numbers in the messages are the codes that the scenarios insert, such as 7 for the
    // payment condition and 9 for the contact. Change them together.
    const Case cases[] = {
        {"product save", product, productGoneMessage(), "PRODUTO"},
        {"payment condition save", condition, noRowChangedMessage(7), "CONPGT"},
        {"registration save", regionSave, noRowChangedMessage(5), "REGIAO"},
        {"registration delete", regionDelete, noRowRemovedMessage(5), "REGIAO"},
        {"manufacturer contact change", contact, noRowChangedMessage(9), "CONTATOS"},
        {"client delete", client, noRowRemovedMessage(5), "CLIENTE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps one case's rows and notices out of the next; both checks
        // below count from nothing.
        RegistrationFixture f;
        c.run(f);
        EXPECT_EQ(f.notices.notices, QStringList{c.message});
        // Each scenario inserted a single row here and deleted it, so a count of 1 would mean the
        // save had put it back.
        EXPECT_EQ(f.count(QLatin1String(c.table)), 0) << "nothing written back";
    }
}
