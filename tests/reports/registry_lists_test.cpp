// The registry lists 056, 057 and 058: every row of the table, in code order, a card
// each, read back from the PDF; no password of the table in the report or its text.
#include "data/dmtab.h"
#include "platform/report/report.h"
#include "reports/carriers_report_058.h"
#include "reports/manufacturers_report_057.h"
#include "reports/registry_lists.h"
#include "reports/sales_people_report_056.h"
#include "tests/reports/report_fixture.h"

#include <QPushButton>
#include <QRegularExpression>

namespace repquib::testing {

namespace {

// Adds nothing to ReportFixture but relies on its rows: the expected cards include sales people 3
// and 7 and manufacturers 1 and 2, so changing those names in the fixture breaks this test.
class RegistryLists : public ReportFixture {};

// The codes and names of the cards, in the order printed ("Nome: 3 JOAO SILVA").
QStringList cards(const QString &text)
{
    // The colon right after "Nome" keeps the "Nome Fan.:" label out, and the code must be digits
    // followed by one space. The lazy group stops before the blanks that end the line, or at the
    // end of the text for the last card. A card without a name would still be found, as its code
    // alone.
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Nome:\\s+(\\d+ [^\\n]*?)\\s*(\\n|$)")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1).trimmed();
    return found;
}

// Runs one scenario over three windows: fill the table, print, compare the text of the PDF, then
// empty the table and print again from the same window. The rows for all three are entered first,
// since each pass of the loop deletes rows from its own table only.
TEST_F(RegistryLists, EachListPrintsEveryRowOfItsTableInCodeOrder)
{
    // Rows entered out of code order; sales person 5 with a password of the remote data.
    insert(QStringLiteral("VENDEDOR"), {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("ANA LIMA")},
                                        {QStringLiteral("TELEFONE"), QStringLiteral("(11) 3333-0005")},
                                        {QStringLiteral("CELULAR"), QStringLiteral("(11) 98888-0005")},
                                        {QStringLiteral("CNPJ"), QStringLiteral("123.456.789-05")}, {QStringLiteral("BANCO"), QStringLiteral("BANCO DO NORTE")},
                                        {QStringLiteral("AGENCIA"), QStringLiteral("0123")}, {QStringLiteral("CONTACORRENTE"), QStringLiteral("45678-9")},
                                        {QStringLiteral("RUA"), QStringLiteral("RUA DO VENDEDOR 5")}, {QStringLiteral("BAIRRO"), QStringLiteral("VILA NOVA")},
                                        {QStringLiteral("CIDADE"), QStringLiteral("SOROCABA")}, {QStringLiteral("UF"), QStringLiteral("SP")},
                                        {QStringLiteral("CEP"), QStringLiteral("18000-005")}, {QStringLiteral("EMAIL"), QStringLiteral("ana@vendas.com.br")},
                                        {QStringLiteral("SENHA"), QStringLiteral("segredo77")}});
    // Joins manufacturers 1 and 2 of the fixture, so list 057 must show 1, 2 and 4.
    f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"), {{4, QStringLiteral("MALHARIA SUL")}});
    // The fixture enters manufacturer 2 with a name only; these values are what the details of
    // case 57 look for.
    dm().QTransf.setSql(QStringLiteral("update REPRES set NOMEFANTASIA = 'AURORA', CNPJ = '12.345.678/0001-02', "
                                       "ENDERECO = 'AV. DAS FABRICAS 200', CIDADE = 'FRANCA', UF = 'SP', BAIRRO = 'DISTRITO', "
                                       "CEP = '14400-000', IE = '310.123', EMAIL = 'vendas@aurora.com.br' where CODIGO = 2"));
    dm().QTransf.execSql();
    // Carrier 8 is passed before carrier 2, so a list printed in order of entry would fail against
    // the expected 2, 8. The fixture itself enters no carriers.
    f.insertCodes(QStringLiteral("TRANSP"), QStringLiteral("DESCRICAO"),
                  {{8, QStringLiteral("TRANSPORTES OITO")}, {2, QStringLiteral("RODOVIARIO DOIS")}});
    dm().QTransf.setSql(QStringLiteral("update TRANSP set CNPJ = '98.765.432/0001-10', IE = '110.220', CIDADE = 'JUNDIAI', "
                                       "EMAIL = 'frete@dois.com.br', ENDERECO = 'RUA DO PORTO 9', BAIRRO = 'CAIS', UF = 'SP', "
                                       "CEP = '13200-000' where CODIGO = 2"));
    dm().QTransf.execSql();

    // The details mix values of one row with labels of the card, such as "BANCO:" or "Cep:".
    // Titles carry accents and are read as UTF-8 below.
    const struct {
        int window;
        QStringList cards;
        QStringList details; // of one row
        const char *title;
    } cases[] = {
        {56, {"3 JOAO SILVA", "5 ANA LIMA", "7 MARIA SOUZA"},
         {"(11) 3333-0005", "(11) 98888-0005", "123.456.789-05", "BANCO DO NORTE", "45678-9", "RUA DO VENDEDOR 5", "SOROCABA", "VILA NOVA",
          "18000-005", "0123", "ana@vendas.com.br", "BANCO:", "C.CORRENTE:", "AGÊNCIA:"},
         "RELAÇÃO DE VENDEDORES"},
        {57, {"1 QUIB DISTRIBUIDORA", "2 CALCADOS AURORA", "4 MALHARIA SUL"},
         {"AURORA", "12.345.678/0001-02", "AV. DAS FABRICAS 200", "FRANCA", "DISTRITO", "14400-000", "310.123", "vendas@aurora.com.br",
          "Nome Fan.:", "I.E.:"},
         "RELAÇÃO DAS REPRESENTADAS"},
        {58, {"2 RODOVIARIO DOIS", "8 TRANSPORTES OITO"},
         {"98.765.432/0001-10", "110.220", "JUNDIAI", "frete@dois.com.br", "RUA DO PORTO 9", "CAIS", "13200-000", "Cep:"},
         "RELAÇÃO DAS TRANSPORTADORAS"},
    };
    for (const auto &c : cases) {
        // Names the window in the message of a failure, as the three cases share the same lines.
        SCOPED_TRACE(c.window);
        std::unique_ptr<TelaListaCadastro> window;
        if (c.window == 56)
            window = std::make_unique<TRepForDet056>(dm());
        else if (c.window == 57)
            window = std::make_unique<TRepForDet057>(dm());
        else
            window = std::make_unique<TRepForDet058>(dm());
        // New for each window, so the sizes checked below are 1 after the first click and 2 after
        // the second.
        std::vector<report::PreparedReport> previews;
        // Takes the place of the preview and keeps the prepared report, which is moved in because
        // the callback receives it by value.
        window->preview = [&previews](report::PreparedReport prepared, const QString &) { previews.push_back(std::move(prepared)); };
        window->show();
        window->FormActivate();
        EXPECT_EQ(window->Executa->text(), QStringLiteral("IMPRIMIR"));
        window->Executa->click();
        // ASSERT rather than EXPECT: back() on an empty vector is undefined, so without a report
        // the test has to end here, leaving the remaining windows untried.
        ASSERT_EQ(previews.size(), 1u);
        const QString text = pdfText(previews.back());
        // Compares whole lists, so a missing row, an extra row and a wrong order all fail; the
        // full text is printed to show which.
        EXPECT_EQ(cards(text), c.cards) << text.toStdString();
        // Looks anywhere in the text, so this proves that a value is printed, not on which card it
        // stands.
        for (const QString &detail : c.details)
            EXPECT_TRUE(text.contains(detail)) << detail.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title)));
        EXPECT_TRUE(text.contains(QStringLiteral("QUIB REPRESENTACOES")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1 de 1")));
        // The second run depends on this: click() does nothing on a disabled button.
        EXPECT_TRUE(window->Executa->isEnabled());
        // Checks the columns that were loaded, whatever the case of their names, so a password
        // column fails even when no card prints it. The export below looks for the value itself,
        // which would also show up under another column name.
        for (const FieldDef &field : window->TLista.fields())
            EXPECT_NE(field.name.toUpper(), QStringLiteral("SENHA"));
        EXPECT_FALSE(textExport(previews.back()).join(QLatin1Char('\n')).contains(QStringLiteral("segredo77")));

        // A second run shows the table as it stands now.
        const RegistryList &list = RegistryList::of(c.window);
        dm().QTransf.setSql(QStringLiteral("delete from %1").arg(list.table));
        dm().QTransf.execSql();
        window->Executa->click();
        ASSERT_EQ(previews.size(), 2u);
        // back() is now the second report; the first stays at index 0. An empty table must still
        // give a report with its title and print date, only without cards.
        const QString empty = pdfText(previews.back());
        EXPECT_TRUE(cards(empty).isEmpty());
        EXPECT_TRUE(empty.contains(QString::fromUtf8(c.title)));
        EXPECT_TRUE(empty.contains(QStringLiteral("Impresso em:")));
    }
    // Stands after the loop and so covers both runs of each window: printing an empty table must
    // not raise an error dialog either.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace

} // namespace repquib::testing
