// Books of real writers whose formulas' kept results the one rule judges, read through the reader
// program (make_formula_workbooks.sh made them): a writer that keeps 0 for every formula
// (Syncfusion's exporter), WriteExcel's names kept with their bytes swapped and saved again by
// gnumeric, excelize's prices and names from lookups, other sheets and stale lists, LibreOffice's
// price list edited by excelize and saved again by gnumeric, LibreOffice's names changed in case;
// and the container whose allocation table is listed out of its order.
#include "platform/spreadsheet_reader.h"
#include "tests/platform/spreadsheet_fixtures.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

// Results the reader works out and finds otherwise, and results of formulas it cannot work out
// in books no program that calculates saved: refused naming the cell, never read as 0, a stale
// price, a swapped name or a shared string's index.
TEST(KeptResultsBooks, ResultsTheReaderCannotVouchForAreRefusedNamingTheCell)
{
    const struct Case {
        const char *what;
        const char *book;
    } cases[] = {
        // 0 kept for ROUND(86.7812*1.1;2), which makes 95,46, and ROUND(C3*1.1;2) (1234,5).
        {"Syncfusion's prices", "precos_syncfusion.xlsx"},
        {"Syncfusion's lot quantity, 0 for 17/8", "lotes_syncfusion.xlsx"},
        {"Syncfusion's client name, 0 for UPPER(C2)", "clientes_syncfusion.xlsx"},
        // "N" for "一", "疍魑" for "赵军", "灥坛" for "数字", an error for "주식회사".
        {"=C2 swapped, saved again by gnumeric (.xls)", "nomes_copia_writeexcel_gnumeric.xls"},
        {"=C2 swapped, saved again by gnumeric (.xlsx)", "nomes_copia_writeexcel_gnumeric.xlsx"},
        {"=C2&\"\" swapped (.xls)", "nomes_junta_writeexcel_gnumeric.xls"},
        {"=C2&\"\" swapped (.xlsx)", "nomes_junta_writeexcel_gnumeric.xlsx"},
        {"=\"一\" swapped (.xls)", "nomes_constante_writeexcel_gnumeric.xls"},
        {"=\"一\" swapped (.xlsx)", "nomes_constante_writeexcel_gnumeric.xlsx"},
        {"=Tabela!A2 swapped (.xls)", "nomes_outra_aba_writeexcel_gnumeric.xls"},
        {"=Tabela!A2 swapped (.xlsx)", "nomes_outra_aba_writeexcel_gnumeric.xlsx"},
        {"WriteExcel's own =Tabela!A2", "nomes_outra_aba_writeexcel.xls"},
        // excelize never calculates: "12.125" kept for what it cannot show.
        {"a price from VLOOKUP", "precos_procv_excelize.xlsx"},
        {"a price from INDIRECT", "precos_indireto_excelize.xlsx"},
        {"ROUND(..)&\"\", whose text follows the program's language", "precos_junta_excelize.xlsx"},
        {"a list refreshed after its kept values: 22, not 12,125", "precos_renovada_excelize.xlsx"},
        {"a name from VLOOKUP kept as \"6\"", "clientes_procv_excelize.xlsx"},
        {"a name from Tabela!B1 kept as \"6\"", "clientes_outra_aba_excelize.xlsx"},
        {"a name from IFERROR(UPPER(C2);\"\") kept as \"6\"", "clientes_seerro_excelize.xlsx"},
    };
    QStringList named;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString book = QString::fromLatin1(c.book);
        named << book;
        try {
            const SpreadsheetGrid grid = readSpreadsheet(savedWorkbook(book));
            ADD_FAILURE() << "read: " << grid.cell(1, 3).toStdString();
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), formulasRefusal(book));
        }
    }
    // The imports' tests refuse every one of them too.
    EXPECT_EQ(named, keptResultRefusedNames());
}

// Results the reader works out and finds as kept: read as LibreOffice shows the books once it
// has calculated them, whoever kept them and however (a number kept as the text "12.125", a
// STRING record of gnumeric's .xls among them): 12,125, never 12125.
TEST(KeptResultsBooks, ResultsTheReaderWorksOutReadAsTheSheetShowsThem)
{
    const std::vector<QStringList> oneLine{{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                                            QStringLiteral("CUSTO"), QStringLiteral("PRECO")},
                                           {QStringLiteral("SAN-01"), QStringLiteral("sandália de couro"),
                                            QStringLiteral("11,0227"), QStringLiteral("12,125")}};
    std::vector<QStringList> twoLines = oneLine;
    twoLines.push_back({QStringLiteral("CIN-03"), QStringLiteral("cinto de couro"), QStringLiteral("1122,2727"),
                        QStringLiteral("1234,5")});
    for (const char *book : {"precos_outra_aba_excelize.xlsx", "precos_se_excelize.xlsx", "precos_seerro_excelize.xlsx"})
        expectCells(savedWorkbook(QString::fromLatin1(book)), oneLine);
    for (const char *book :
         {"precos_libreoffice.xlsx", "precos_libreoffice_excelize.xlsx", "precos_libreoffice_excelize_gnumeric.xls"})
        expectCells(savedWorkbook(QString::fromLatin1(book)), twoLines);
    // =C2 of the cost beside it, kept as the text "12.125".
    expectCells(savedWorkbook(QStringLiteral("formula_copia_numero_excelize.xlsx")),
                {{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("CUSTO"), QStringLiteral("PRECO")},
                 {QStringLiteral("SAN-01"), QStringLiteral("sandália de couro"), QStringLiteral("12,125"),
                  QStringLiteral("12,125")}});
}

// LibreOffice maps some letters in its own way: UPPER("straße") keeps "STRAẞE", LOWER("ΌΣΟΣ")
// "όσος" with its final sigma, LOWER("İSTANBUL") "İstanbul"; read as it kept them, of constants
// and of the cells beside them alike.
TEST(KeptResultsBooks, NamesLibreOfficeChangedInCaseReadAsItKeptThem)
{
    expectCells(savedWorkbook(QStringLiteral("formula_caixa_libreoffice.xlsx")),
                {{QStringLiteral("CODIGO"), QStringLiteral("RAZAO"), QStringLiteral("NOME")},
                 {QStringLiteral("C-1"), QStringLiteral("straße"), QStringLiteral("STRAẞE")},
                 {QStringLiteral("C-2"), QStringLiteral("ΌΣΟΣ"), QStringLiteral("όσος")},
                 {QStringLiteral("C-3"), QStringLiteral("istanbul"), QStringLiteral("ISTANBUL")},
                 {QStringLiteral("C-4"), QStringLiteral("İSTANBUL"), QStringLiteral("İstanbul")},
                 {QStringLiteral("C-5"), QStringLiteral("straße"), QStringLiteral("STRAẞE")},
                 {QStringLiteral("C-6"), QStringLiteral("ΌΣΟΣ"), QStringLiteral("όσος")},
                 {QStringLiteral("C-7"), QStringLiteral("İSTANBUL"), QStringLiteral("İstanbul")}});
}

// WriteExcel's book of 3.000 lines reads whole; the same book with two entries of the list of its
// allocation table's sectors swapped (both the table's own sectors) is refused as damaged, where it
// read whole with its prices taken from the wrong sectors.
TEST(KeptResultsBooks, AnAllocationTableListedWithTwoSectorsSwappedIsRefusedAsDamaged)
{
    std::vector<QStringList> lines{
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD"), QStringLiteral("PRECO")}};
    for (int line = 1; line <= 3000; ++line)
        lines.push_back({QStringLiteral("REF-%1").arg(line, 5, 10, QLatin1Char('0')),
                         QStringLiteral("camiseta modelo %1").arg(line), QString::number(line % 97),
                         spreadsheetNumberText((line % 1000) / 8.0 + 10)});
    expectCells(savedWorkbook(QStringLiteral("grande_writeexcel.xls")), lines);
    const QString swapped = savedWorkbook(QStringLiteral("difat_trocada_writeexcel.xls"));
    try {
        readSpreadsheet(swapped);
        ADD_FAILURE() << "read";
    } catch (const SpreadsheetError &error) {
        EXPECT_EQ(error.message(), damagedSpreadsheetMessage(swapped));
    }
}

} // namespace
} // namespace repquib::testing
