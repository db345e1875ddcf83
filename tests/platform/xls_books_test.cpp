// .xls books in shapes only some writers give them, read through the reader program: xlwt's
// formulas, which keep the empty text for every result; formulas kept with the empty text in books
// otherwise calculated, and formulas shared by a range that truly give it; text results kept with
// their bytes swapped, and results of one and two characters that only look so; gnumeric's BIFF5
// in a UTF-16 code page; JExcelAPI's FORMULA records, numbered as Excel 4.0 had them.
#include "platform/spreadsheet_reader.h"
#include "platform/xls_cell_records.h"
#include "tests/fuzz/biff_records.h"
#include "tests/platform/compound_file_writer.h"
#include "tests/platform/document_properties.h"
#include "tests/platform/spreadsheet_fixtures.h"
#include "tests/test_files.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

class XlsBooksTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// xlwt keeps the empty text for every formula's result and asks nothing: a book whose formulas
// keep no other result was never calculated, and is refused naming its first formula, whatever
// the formula makes (a number, a text, the empty text, another cell's value).
TEST_F(XlsBooksTest, XlwtFormulasAreRefusedNamingTheirCell)
{
    const char *const formulas[] = {
        "ROUND(95.456,2)", "4+6", "-A1", "SUM(A1:A3)", "SUM(A1,5)", "DATE(2026,5,30)", "A1>0",
        "\"Calçados \"&\"Ação Ltda\"", "A1&\"x\"", "CONCATENATE(\"a\",A1)", "IF(A1>0,\"sim\",\"nao\")",
        "IF(A1>0,\"sim\",1)", "IF(A1>0,\"\",\"x\")", "IF(A1>0,\"\",0)", "A1", "A1&A1", "UPPER(A1)",
        "VLOOKUP(1,A1:B3,2,FALSE)", "INDEX(A1:B3,1,2)", "UPPER(\"ação\")", "TRIM(\"  x \")",
    };
    const QString file = path(QStringLiteral("xlwt.xls"));
    for (const char *formula : formulas) {
        SCOPED_TRACE(formula);
        writeXls(file, {{1.5, QStringLiteral("nome")}}, {{QStringLiteral("B2"), QString::fromUtf8(formula)}});
        try {
            readSpreadsheet(file);
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("A planilha xlwt.xls tem fórmulas sem o resultado calculado, a primeira na célula "
                                     "B2 da aba Plan1: abra-a no LibreOffice ou no Excel, recalcule tudo (Ctrl+Shift+F9 "
                                     "no LibreOffice, Ctrl+Alt+F9 no Excel), salve-a e tente de novo."));
        }
    }
}

// A price or a name from a formula whose result the book does not hold as the sheet shows it,
// refused naming the formula's cell: xlwt's books of formulas that give a value from elsewhere
// (LibreOffice shows the value they give, never "" or 0), also beside a result it keeps; a
// calculated book of WriteExcel with one such formula given the empty text, where the cell it
// copies holds something or the text it changes has letters; WriteExcel's names beyond Latin-1,
// kept with their bytes swapped, from text constants, from the cell below that holds the name
// (one character among them, and "S" handed as a string of characters, "匀"), or from another
// sheet (the book names no writer, and nothing in it shows the name kept as written).
// LibreOffice, opening them, calculates them again and shows the names.
TEST_F(XlsBooksTest, ResultsTheBookDoesNotHoldAsTheSheetShowsThemAreRefusedNamingTheirCell)
{
    struct Case {
        const char *what;
        QString book;
    };
    std::vector<Case> cases = {
        {"=F3 (a number) by xlwt", "formula_copia_numero_xlwt.xls"},
        {"=H3 (a text) by xlwt", "formula_copia_texto_xlwt.xls"},
        {"=Tabela!B1 by xlwt", "formula_outra_aba_xlwt.xls"},
        {"VLOOKUP() on another sheet by xlwt", "formula_procv_xlwt.xls"},
        {"INDEX() on another sheet by xlwt", "formula_indice_xlwt.xls"},
        {"UPPER(\"calçados ação ltda\") by xlwt", "formula_maiusculas_xlwt.xls"},
        {"TRIM(\"  Calçados Ação Ltda \") by xlwt", "formula_arrumar_xlwt.xls"},
        {"=F3 given \"\" in a calculated book", "formula_copia_numero_vazia_writeexcel.xls"},
        {"=H3 given \"\" in a calculated book", "formula_copia_texto_vazia_writeexcel.xls"},
        {"UPPER() of a name given \"\" in a calculated book", "formula_maiusculas_vazia_writeexcel.xls"},
        {"TRIM() of a name given \"\" in a calculated book", "formula_arrumar_vazia_writeexcel.xls"},
        {"\"Łódź & Filhos Ltda\" swapped", "formula_nome_europa_central_writeexcel.xls"},
        {"\"中文一\" swapped", "formula_nome_chines_writeexcel.xls"},
        {"a kept result beside =Tabela!B1 and VLOOKUP() by xlwt", "formula_mista_xlwt.xls"},
        {"=Tabela!A1 of a Chinese name by WriteExcel", "formula_chines_outra_aba_writeexcel.xls"},
    };
    for (const QString &book : writeExcelTextResultNames())
        cases.push_back({"a name beyond ASCII by WriteExcel", book});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(c.book.toStdString());
        try {
            readSpreadsheet(savedWorkbook(c.book));
            ADD_FAILURE() << "read";
        } catch (const SpreadsheetError &error) {
            EXPECT_EQ(error.message(), formulasRefusal(c.book));
        }
    }
}

// LibreOffice keeps a text result of one character in UTF-16 as it is: "Ā" (U+0100) and "一"
// (U+4E00) end in a zero byte as a swapped character does, but read whole as they are.
TEST_F(XlsBooksTest, OneCharacterResultsOfLibreOfficeReadAsTheSheetShowsThem)
{
    expectCells(savedWorkbook(QStringLiteral("formula_um_caractere_libreoffice.xls")),
                {{QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                 {QStringLiteral("A-1"), QStringLiteral("Ā")},
                 {QStringLiteral("A-2"), QStringLiteral("一")}});
}

// Names of two characters calculated by LibreOffice and by gnumeric, kept in UTF-16 as they
// are, read: "一一" reads "NN" swapped, "가가" "¬¬", "乐子" "偎偛", but the books name who saved
// them, and neither program swaps.
TEST_F(XlsBooksTest, TwoCharacterResultsOfLibreOfficeAndGnumericReadAsTheSheetShowsThem)
{
    for (const QString &book : {QStringLiteral("formula_dois_caracteres_libreoffice.xls"),
                               QStringLiteral("formula_dois_caracteres_gnumeric.xls")}) {
        expectCells(savedWorkbook(book), {{QStringLiteral("CODIGO"), QStringLiteral("NOME")},
                                          {QStringLiteral("A-1"), QStringLiteral("一一")},
                                          {QStringLiteral("A-2"), QStringLiteral("가가")},
                                          {QStringLiteral("A-3"), QStringLiteral("乐子")}});
    }
}

// Names LibreOffice gives again by =B2&"", kept in UTF-16 as they are, read: two non-Latin
// scripts in one name, a narrow no-break space, a thin space, a line separator and a symbol for
// private use do not read as words, but neither do their swaps, and the book names who saved it.
TEST_F(XlsBooksTest, TextResultsOfLibreOfficeThatDoNotReadAsWordsEitherWayReadAsTheSheetShowsThem)
{
    const QString texts[] = {QStringLiteral("Москва 東京"),       QStringLiteral("Ωμέγα Жук"),
                             QStringLiteral("東京 한국"),         QStringLiteral("Loja\u202FÓtica"),
                             QStringLiteral("Loja\u2009Ótica"),  QStringLiteral("Loja\u2028Ótica"),
                             QStringLiteral("Loja \uE000 Ótica")};
    std::vector<QStringList> cells{{QStringLiteral("CODIGO"), QStringLiteral("TEXTO"), QStringLiteral("NOME")}};
    for (const QString &text : texts)
        cells.push_back({QStringLiteral("T-%1").arg(cells.size()), text, text});
    expectCells(savedWorkbook(QStringLiteral("formula_textos_libreoffice.xls")), cells);
}

// LibreOffice keeps a formula filled down a column as one formula shared by the range, its
// cells relative to each line's: TRIM() of the names of a line that holds none is the empty text,
// read as the sheet shows it.
TEST_F(XlsBooksTest, EmptyTextsOfAFormulaSharedByARangeReadWhereItsCellsHoldNothing)
{
    expectCells(savedWorkbook(QStringLiteral("formula_vazia_compartilhada_libreoffice.xls")),
                {{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("SOBRENOME"), QStringLiteral("COMPLETO")},
                 {QStringLiteral("A-1"), QStringLiteral("Ana"), QStringLiteral("Lima"), QStringLiteral("Ana Lima")},
                 {QStringLiteral("A-2"), QString(), QString(), QString()},
                 {QStringLiteral("A-3"), QStringLiteral("Bia"), QString(), QStringLiteral("Bia")}});
}

// gnumeric's Excel 95 books in code page 1200, saved from its own .xls: texts of ASCII alone one
// byte a character ("AB", "SP" and "CODIGO" of an even length among them), the others in UTF-16,
// each read as the sheet shows it; "あいう" in UTF-16, whose bytes all look like ASCII ("B0D0F0"),
// beside other names of Japan. gnumeric says each sheet reaches column IV: its grid ends at its
// last cell.
TEST_F(XlsBooksTest, GnumericExcel95BooksInUtf16ReadAsTheSheetShowsThem)
{
    expectCells(savedWorkbook(QStringLiteral("planilha_gnumeric_biff5_unicode.xls")), savedWorkbookCells());
    expectCells(savedWorkbook(QStringLiteral("nomes_japoneses_gnumeric_biff5_unicode.xls")),
                {{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UF")},
                 {QStringLiteral("AB"), QStringLiteral("あいう"), QStringLiteral("SP")},
                 {QStringLiteral("TOQ-22"), QStringLiteral("東京商事"), QStringLiteral("PR")},
                 {QStringLiteral("CODIGO"), QStringLiteral("さくら"), QStringLiteral("RJ")}});
    expectCells(savedWorkbook(QStringLiteral("nomes_gnumeric_biff5_unicode.xls")),
                {{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UF")},
                 {QStringLiteral("AB"), QStringLiteral("Łódź & Filhos Ltda"), QStringLiteral("SP")},
                 {QStringLiteral("ABC"), QStringLiteral("中文一"), QStringLiteral("RJ")},
                 {QStringLiteral("SAN-01"), QStringLiteral("Calçados Ação Ltda"), QStringLiteral("SC")},
                 {QStringLiteral("MOS-1"), QStringLiteral("Москва"), QStringLiteral("MG")},
                 {QStringLiteral("TOQ-22"), QStringLiteral("東京商事"), QStringLiteral("PR")}});
}

// JExcelAPI numbers the FORMULA records of a book it copies as Excel 4.0 did: they are the
// formulas they are, read with their results when the book does not ask to calculate them (the
// copy asks it: formulasRefusal(), spreadsheet_reader_test.cpp).
TEST_F(XlsBooksTest, JExcelApiFormulasNumberedAsExcel4ReadWithTheirResults)
{
    const QByteArray stream = xlsWorkbookStream(contentOf(savedWorkbook(QStringLiteral("formula_jexcelapi.xls"))));
    std::vector<BiffRecordBytes> records = splitBiffRecords(stream);
    int formulas = 0;
    for (BiffRecordBytes &record : records) {
        if (record.type == 0x0406) {
            qToLittleEndian(quint16(0), record.body.data() + 14); // the option flags
            ++formulas;
        }
    }
    ASSERT_GT(formulas, 0);
    writeFile(path(QStringLiteral("jexcelapi.xls")),
              compoundFile({{QStringLiteral("Workbook"), joinBiffRecords(records)},
                            documentPropertiesOf(savedWorkbook(QStringLiteral("formula_jexcelapi.xls")))}));
    expectCells(path(QStringLiteral("jexcelapi.xls")), savedWorkbookCells());
}

} // namespace
} // namespace repquib::testing
