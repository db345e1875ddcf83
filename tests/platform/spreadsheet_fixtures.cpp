/*
 * Finds or writes the workbooks the spreadsheet tests read, and holds what the reader should make
 * of them. Lists of file names become paths through savedWorkbook(); the cells those books show
 * are kept in tables that expectCells() compares with what readSpreadsheet() returns. Books to be
 * refused go another way: their names lead through formulaPlaces() to the sheet and cell that
 * formulasRefusal() puts into the expected message. writeXlsx() and writeXls() make new books
 * instead, the first inside the test process with libxlsxwriter, the second by handing the rows as
 * JSON to a Python child that runs xlwt. The tables are static, built at first use and constant
 * afterwards.
 */
#include "tests/platform/spreadsheet_fixtures.h"
#include "platform/spreadsheet_reader.h"
#include "tests/patience.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <stdexcept>

namespace repquib::testing {

namespace {

// Starts from the path of this source file as the compiler was given it, so the committed books
// are found beside the source, not in the build folder. Moving this file means moving the
// workbooks folder with it.
QString workbooksFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("workbooks"));
}

// Debian's Python, which has the modules of its packages (xlwt).
QString debianPython()
{
    // With a list of folders, findExecutable() looks only in those, so a python3 that comes
    // earlier in PATH, such as one from a virtual environment without xlwt, is not taken first.
    // PATH is searched only when /usr/bin has none, and the result is empty when that fails too.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return python.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : python;
}

} // namespace

// A committed book wins over one of the same name written by the build. The second path is
// returned without a check that the file is there, so a misspelled name gives a path into the
// build's folder and shows up only when the book is read.
QString savedWorkbook(const QString &name)
{
    const QString committed = QDir(workbooksFolder()).filePath(name);
    if (QFileInfo::exists(committed))
        return committed;
    return QDir(QStringLiteral(REPQUIB_PYTHON_WORKBOOKS)).filePath(name);
}

// Keeps the order of the names, so the path at an index belongs to the name at the same index.
QStringList savedWorkbooks(const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths << savedWorkbook(name);
    return paths;
}

// A book belongs here only if the reader gives exactly savedWorkbookCells() for it, down to the
// empty cells. Committed books and books written by the build may be mixed, as savedWorkbook()
// looks in both folders.
QStringList savedWorkbookNames()
{
    return {QStringLiteral("planilha_libreoffice.xlsx"),        QStringLiteral("planilha_libreoffice.xls"),
            QStringLiteral("planilha_gnumeric.xls"),
            QStringLiteral("planilha_gnumeric_biff5.xls"),      QStringLiteral("planilha_gnumeric.xlsx"),
            QStringLiteral("planilha_openpyxl.xlsx"),           QStringLiteral("planilha_xlsxwriter.xlsx"),
            QStringLiteral("texto_vazio_writeexcel.xls"),       QStringLiteral("grafico_primeiro_writeexcel.xls"),
            QStringLiteral("grafico_primeiro_excel_writer_xlsx.xlsx"), QStringLiteral("formula_vazia_writeexcel.xls"),
            QStringLiteral("formula_vazia_outra_aba_writeexcel.xls"), QStringLiteral("formula_nome_latin1_writeexcel.xls"),
            QStringLiteral("formula_nome_latin1_writeexcel_gnumeric.xls"),
            QStringLiteral("formula_nome_latin1_writeexcel_gnumeric.xlsx")};
}

QStringList savedWorkbooks()
{
    return savedWorkbooks(savedWorkbookNames());
}

const std::vector<QStringList> &savedWorkbookCells()
{
    // Numbers are expected with a decimal comma and no padding: 95.456 rounded to two places is
    // 95,46, and 120.5 is 120,5, while the text "10.50" keeps its point. A document typed as a
    // number has lost its leading zero, so the CNPJ 04252011000110 is expected as 4252011000110.
    // Every line has 13 entries, with QString() for an empty cell; the first line's length is the
    // width expectCells() asks for by default. Column F is the price and H the name, which is why
    // so many places in formulaPlaces() are F2 or H2.
    static const std::vector<QStringList> cells{
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE"),
         QStringLiteral("QTD"), QStringLiteral("PRECO"), QStringLiteral("IPI"), QStringLiteral("NOME"),
         QStringLiteral("CNPJ"), QStringLiteral("CEP"), QStringLiteral("REGIAO"), QStringLiteral("UF"),
         QStringLiteral("CADASTRO")},
        // A typed date, ROUND(95.456;2), a document and a postal code typed as numbers, a date with a time.
        {QStringLiteral("SAN-01"), QStringLiteral("sandália de couro"), QStringLiteral("L-100"),
         QStringLiteral("30/05/2026"), QStringLiteral("10"), QStringLiteral("95,46"), QStringLiteral("5"),
         QStringLiteral("Calçados Ação Ltda"), QStringLiteral("4252011000110"), QStringLiteral("1310100"),
         QStringLiteral("3"), QStringLiteral("SP"), QStringLiteral("15/06/2026 14:30:00")},
        // DATE(2026;12;31), ROUND(7.5;0), VLOOKUP on the second sheet, "10.50" as text, empty cells at the end.
        {QStringLiteral("BOT-02"), QStringLiteral("bota cano médio"), QStringLiteral("L-200"),
         QStringLiteral("31/12/2026"), QStringLiteral("8"), QStringLiteral("120,5"), QStringLiteral("10.50"),
         QStringLiteral("Loja Ótica"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("89201-100"), QString(),
         QString(), QString()},
        // Empty cells between filled ones; a CPF typed as a number.
        {QStringLiteral("CIN-03"), QString(), QString(), QString(), QStringLiteral("3"), QStringLiteral("1.234,56"),
         QString(), QStringLiteral("Joana Dárc"), QStringLiteral("1234567890"), QString(), QString(),
         QStringLiteral("SC"), QString()},
    };
    return cells;
}

QStringList formatWorkbookNames()
{
    return {QStringLiteral("formatos_gnumeric.xls"), QStringLiteral("formatos_gnumeric_biff5.xls"),
            QStringLiteral("formatos_gnumeric.xlsx"), QStringLiteral("formatos_openpyxl.xlsx"),
            QStringLiteral("formatos_xlsxwriter.xlsx")};
}

// The format books are found the same way as the saved ones, in the committed folder first and
// then in the build's.
QStringList formatWorkbooks()
{
    return savedWorkbooks(formatWorkbookNames());
}

const std::vector<QStringList> &formatWorkbookCells()
{
    // A percentage is expected as the number shown before its sign, not as the stored fraction:
    // 0.15/2 is stored as 0.075 and expected as 7,5, and 5,00 % loses its zeros and becomes 5.
    // Booleans come out as the Portuguese words, and a very small number in scientific form, so
    // 0,0000000000123 is 1,23E-11.
    static const std::vector<QStringList> cells{
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTD"), QStringLiteral("PRECO"),
         QStringLiteral("IPI"), QStringLiteral("ST"), QStringLiteral("COMISSAO"), QStringLiteral("NOME"),
         QStringLiteral("ATIVO"), QStringLiteral("CNPJ"), QStringLiteral("COD.FABRICA"), QStringLiteral("DESCONTO"),
         QStringLiteral("FATOR")},
        // "sandália *de couro*" and "Calçados *Ação* Ltda" in runs; 15 %, 15,5 %, 5,00 %; 12,5 shown
        // in magenta ("[Magenta]0.00", no time); a factor of 0,0000000000123.
        {QStringLiteral("SAN-01"), QStringLiteral("sandália de couro"), QStringLiteral("2"), QStringLiteral("95,46"),
         QStringLiteral("15"), QStringLiteral("15,5"), QStringLiteral("5"), QStringLiteral("Calçados Ação Ltda"),
         QStringLiteral("VERDADEIRO"), QStringLiteral("04.252.011/0001-10"), QStringLiteral("00123"),
         QStringLiteral("12,5"), QStringLiteral("1,23E-11")},
        // 10 %, 0 %, and 7,5 % from =0.15/2 where the writer keeps a formula's result.
        {QStringLiteral("BOT-02"), QStringLiteral("bota cano médio"), QStringLiteral("3"), QStringLiteral("120,5"),
         QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("7,5"), QStringLiteral("Loja Ótica"),
         QStringLiteral("FALSO"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("000045"), QStringLiteral("7"),
         QStringLiteral("0,5")},
    };
    return cells;
}

namespace {

// Where the first formula whose result a book does not really hold is, by the book's name.
struct FormulaPlace {
    // The sheet's name as the book has it, which depends on the writer: Sheet for openpyxl's,
    // Sheet1 for XlsxWriter's and Plan1 for the others in the table.
    QString sheet;
    // Column letter and line number counted from 1, as the refusal prints it: F2 is the sixth
    // column of the line below the headings.
    QString cell;
};

// The key is the bare file name, without a folder. Each name that formulaWorkbookNames() gives
// needs an entry here, written out or added by one of the loops, because formulasRefusal() takes
// the cell and sheet from this table alone.
const QHash<QString, FormulaPlace> &formulaPlaces()
{
    // The lambda runs once, at the first call, so the loops can fill the table before it becomes
    // const. Later calls return the same table.
    static const QHash<QString, FormulaPlace> places = [] {
        QHash<QString, FormulaPlace> found{
            {QStringLiteral("formula_openpyxl.xlsx"), {QStringLiteral("Sheet"), QStringLiteral("F2")}},
            {QStringLiteral("formula_xlsxwriter.xlsx"), {QStringLiteral("Sheet1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_resultado_xlsxwriter.xlsx"), {QStringLiteral("Sheet1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_excel_writer_xlsx.xlsx"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_texto_libreoffice.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_texto_compartilhada_libreoffice.xls"), {QStringLiteral("Plan1"), QStringLiteral("N2")}},
            {QStringLiteral("formula_sem_resultado.xlsx"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("planilha_streaming.xlsx"), {QStringLiteral("Plan1"), QStringLiteral("F3")}},
            {QStringLiteral("formula_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_resultado_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_jexcelapi.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_copia_numero_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_copia_texto_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_outra_aba_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_procv_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_indice_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_maiusculas_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_arrumar_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_copia_numero_vazia_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_copia_texto_vazia_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_maiusculas_vazia_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_arrumar_vazia_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_nome_europa_central_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_nome_chines_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_mista_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_chines_outra_aba_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_nome_outra_aba_writeexcel.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_nome_excelize.xlsx"), {QStringLiteral("Plan1"), QStringLiteral("D2")}},
            {QStringLiteral("formula_esquerda_mista_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_meio_mista_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_substituir_mista_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("H2")}},
            {QStringLiteral("formula_texto_mista_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_se_outra_aba_mista_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
            {QStringLiteral("formula_se_mista_xlwt.xls"), {QStringLiteral("Plan1"), QStringLiteral("F2")}},
        };
        // These groups share one cell, so their names come from the functions that list them, and
        // a book added to such a list gets its place without a change here. insert() replaces an
        // entry with the same key, so a name also written out above would take the loop's cell.
        for (const QString &name : gnumericSavedWriteExcelNames())
            found.insert(name, {QStringLiteral("Plan1"), QStringLiteral("H2")});
        // One book of this group differs: lotes_syncfusion.xlsx is refused for the quantity in E2,
        // the others for D2. A new book with its first such formula elsewhere needs its own case
        // here.
        for (const QString &name : keptResultRefusedNames())
            found.insert(name, {QStringLiteral("Plan1"), name == QLatin1String("lotes_syncfusion.xlsx")
                                                             ? QStringLiteral("E2")
                                                             : QStringLiteral("D2")});
        for (const QString &name : writeExcelTextResultNames())
            found.insert(name, {QStringLiteral("Plan1"), QStringLiteral("H2")});
        return found;
    }();
    return places;
}

} // namespace

// Unlike the groups added by loops, these books do not share a cell: the first three are refused
// at H2 and the last three at F2. A name added here therefore needs its own line in
// formulaPlaces() as well.
QStringList xlwtMixedNames()
{
    return {QStringLiteral("formula_esquerda_mista_xlwt.xls"),  QStringLiteral("formula_meio_mista_xlwt.xls"),
            QStringLiteral("formula_substituir_mista_xlwt.xls"), QStringLiteral("formula_texto_mista_xlwt.xls"),
            QStringLiteral("formula_se_outra_aba_mista_xlwt.xls"), QStringLiteral("formula_se_mista_xlwt.xls")};
}

// formulaPlaces() gives D2 to each name added here, unless the name is singled out there.
QStringList keptResultRefusedNames()
{
    return {QStringLiteral("precos_syncfusion.xlsx"),
            QStringLiteral("lotes_syncfusion.xlsx"),
            QStringLiteral("clientes_syncfusion.xlsx"),
            QStringLiteral("nomes_copia_writeexcel_gnumeric.xls"),
            QStringLiteral("nomes_copia_writeexcel_gnumeric.xlsx"),
            QStringLiteral("nomes_junta_writeexcel_gnumeric.xls"),
            QStringLiteral("nomes_junta_writeexcel_gnumeric.xlsx"),
            QStringLiteral("nomes_constante_writeexcel_gnumeric.xls"),
            QStringLiteral("nomes_constante_writeexcel_gnumeric.xlsx"),
            QStringLiteral("nomes_outra_aba_writeexcel_gnumeric.xls"),
            QStringLiteral("nomes_outra_aba_writeexcel_gnumeric.xlsx"),
            QStringLiteral("nomes_outra_aba_writeexcel.xls"),
            QStringLiteral("precos_procv_excelize.xlsx"),
            QStringLiteral("precos_indireto_excelize.xlsx"),
            QStringLiteral("precos_junta_excelize.xlsx"),
            QStringLiteral("precos_renovada_excelize.xlsx"),
            QStringLiteral("clientes_procv_excelize.xlsx"),
            QStringLiteral("clientes_outra_aba_excelize.xlsx"),
            QStringLiteral("clientes_seerro_excelize.xlsx")};
}

// A name added here is given H2 on Plan1 by formulaPlaces() and joins formulaWorkbookNames() by
// itself.
QStringList gnumericSavedWriteExcelNames()
{
    return {QStringLiteral("formula_nome_europa_central_writeexcel_gnumeric.xls"),
            QStringLiteral("formula_nome_europa_central_writeexcel_gnumeric.xlsx"),
            QStringLiteral("formula_chines_copia_writeexcel_gnumeric.xlsx"),
            QStringLiteral("formula_nome_outra_aba_writeexcel_gnumeric.xls"),
            QStringLiteral("formula_nome_outra_aba_writeexcel_gnumeric.xlsx")};
}

QStringList writeExcelTextResultNames()
{
    QStringList names;
    // Five texts by two kinds of formula give ten names, from
    // formula_chines_constante_writeexcel.xls to formula_s_copia_writeexcel.xls. The parts have to
    // match the file names letter for letter, since savedWorkbook() looks the books up by them.
    for (const char *text : {"chines", "enhe", "euro", "emoji", "s"}) {
        for (const char *kind : {"constante", "copia"})
            names << QStringLiteral("formula_%1_%2_writeexcel.xls").arg(QLatin1String(text), QLatin1String(kind));
    }
    return names;
}

QStringList formulaWorkbookNames()
{
    // The groups are joined by calling their functions, so a name belongs either in this literal
    // or in one group; in both, it would be listed twice.
    return QStringList{QStringLiteral("formula_openpyxl.xlsx"),          QStringLiteral("formula_xlsxwriter.xlsx"),
            QStringLiteral("formula_resultado_xlsxwriter.xlsx"), QStringLiteral("formula_excel_writer_xlsx.xlsx"),
            QStringLiteral("formula_writeexcel.xls"),         QStringLiteral("formula_texto_libreoffice.xls"),
            QStringLiteral("formula_texto_compartilhada_libreoffice.xls"), QStringLiteral("formula_xlwt.xls"),
            QStringLiteral("formula_resultado_writeexcel.xls"), QStringLiteral("formula_jexcelapi.xls"),
            QStringLiteral("formula_copia_numero_xlwt.xls"),  QStringLiteral("formula_copia_texto_xlwt.xls"),
            QStringLiteral("formula_outra_aba_xlwt.xls"),     QStringLiteral("formula_procv_xlwt.xls"),
            QStringLiteral("formula_indice_xlwt.xls"),        QStringLiteral("formula_maiusculas_xlwt.xls"),
            QStringLiteral("formula_arrumar_xlwt.xls"),       QStringLiteral("formula_copia_numero_vazia_writeexcel.xls"),
            QStringLiteral("formula_copia_texto_vazia_writeexcel.xls"),
            QStringLiteral("formula_maiusculas_vazia_writeexcel.xls"),
            QStringLiteral("formula_arrumar_vazia_writeexcel.xls"),
            QStringLiteral("formula_nome_europa_central_writeexcel.xls"),
            QStringLiteral("formula_nome_chines_writeexcel.xls"),
            QStringLiteral("formula_mista_xlwt.xls"),
            QStringLiteral("formula_chines_outra_aba_writeexcel.xls"),
            QStringLiteral("formula_nome_outra_aba_writeexcel.xls"),
            QStringLiteral("formula_nome_excelize.xlsx"),     QStringLiteral("planilha_streaming.xlsx")}
           + writeExcelTextResultNames() + gnumericSavedWriteExcelNames() + xlwtMixedNames() + keptResultRefusedNames();
}

// Expects the bare file name, which is both the key of the place and the name printed in the
// message. For formula_xlwt.xls the sentence names cell F2 of sheet Plan1.
QString formulasRefusal(const QString &name)
{
    // value() gives an empty place for a name not in the table, so the message would then have
    // blanks for cell and sheet instead of failing here.
    const FormulaPlace place = formulaPlaces().value(name);
    // The three values are filled in by a single arg() call, so a percent sign in a file name is
    // not taken for a placeholder. The text stands for the reader's own wording and has to change
    // with it.
    return QStringLiteral("A planilha %1 tem fórmulas sem o resultado calculado, a primeira na célula %2 da aba %3: "
                          "abra-a no LibreOffice ou no Excel, recalcule tudo (Ctrl+Shift+F9 no LibreOffice, "
                          "Ctrl+Alt+F9 no Excel), salve-a e tente de novo.")
        .arg(name, place.cell, place.sheet);
}

// The expected table needs at least its first line when no width is given, because that line sets
// the width. A book the reader refuses makes readSpreadsheet() throw, and the exception passes
// through to the test.
void expectCells(const QString &file, const std::vector<QStringList> &expected, int columns)
{
    // Adds the book's path to each failure below, which tells the books apart when one test checks
    // several.
    SCOPED_TRACE(file.toStdString());
    const SpreadsheetGrid grid = readSpreadsheet(file);
    // The size checks are fatal because the loops index the expected lines by the grid's own rows:
    // a grid with more rows than expected would read past the end. ASSERT leaves only this
    // function, so the calling test goes on.
    ASSERT_EQ(grid.rowCount(), int(expected.size()));
    ASSERT_EQ(grid.columnCount, columns > 0 ? columns : int(expected[0].size()));
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QStringList &line = expected[std::size_t(r)];
        // value() gives an empty string past the end of a line, so a short line means its
        // remaining cells must be empty. With 14 columns and a line of 13 texts, the last cell is
        // compared with the empty string.
        for (int c = 0; c < grid.columnCount; ++c)
            EXPECT_EQ(grid.cell(r, c), line.value(c)) << "line " << r + 1 << " column " << c + 1;
    }
}

void writeXlsx(const QString &path, const SheetRows &rows)
{
    // Kept in a variable so that the pointer from constData() stays valid beyond the call that
    // opens the book.
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new(name.constData());
    // With no name given, the library names the sheet itself, Sheet1 for the first.
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QVariant &cell = rows[r].at(c);
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            // Skipped rather than written, so the file has no cell there; written as a number it
            // would become 0.
            if (cell.isNull())
                continue;
            if (cell.typeId() == QMetaType::QString)
                worksheet_write_string(sheet, row, col, cell.toString().toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, row, col, cell.toDouble(), nullptr);
        }
    }
    // Closing is what writes the file and releases the book, so a path that cannot be written
    // shows up here, and neither the book nor its sheet may be used afterwards.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("xlsx fixture not written");
}

// Rows and formulas are merged into one sheet, Plan1. xlwt raises an error when a cell is written
// twice, so a formula's cell must be null in the rows or lie beyond them.
void writeXls(const QString &path, const SheetRows &rows, const std::map<QString, QString> &formulas)
{
    const QString python = debianPython();
    if (python.isEmpty())
        throw std::runtime_error("xls fixture not written: no python3");
    // A null QVariant becomes JSON null and then Python's None, which the script skips, so empty
    // cells stay empty here as in writeXlsx().
    QJsonArray sheet;
    for (const QVariantList &row : rows)
        sheet.append(QJsonArray::fromVariantList(row));
    QJsonObject given;
    for (const auto &[cell, formula] : formulas)
        given.insert(cell, formula);
    // Reads one JSON array of two items, the rows and the object of formulas. cell_to_rowcol2()
    // turns "B2" into row 1 and column 1, counted from 0 as in the loop above it. With -c, the
    // argument after the script is sys.argv[1], here the path to save to.
    const QString script = QStringLiteral(
        "import json, sys\n"
        "import xlwt\n"
        "rows, formulas = json.loads(sys.stdin.read())\n"
        "book = xlwt.Workbook(encoding='utf-8')\n"
        "sheet = book.add_sheet('Plan1')\n"
        "for r, row in enumerate(rows):\n"
        "    for c, cell in enumerate(row):\n"
        "        if cell is not None:\n"
        "            sheet.write(r, c, cell)\n"
        "for cell, formula in formulas.items():\n"
        "    sheet.write(*xlwt.Utils.cell_to_rowcol2(cell), xlwt.Formula(formula))\n"
        "book.save(sys.argv[1])\n");
    // A local object, so leaving by an exception also ends a python3 that is still running: the
    // destructor kills it.
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, path});
    if (!process.waitForStarted(kPatienceMs))
        throw std::runtime_error("xls fixture not written: python3 did not start");
    // The cells go through standard input because a command line is limited in length, which a
    // large sheet could exceed.
    process.write(QJsonDocument(QJsonArray{sheet, given}).toJson(QJsonDocument::Compact));
    // The script reads to the end of its input before it does anything, so without this close it
    // would go on waiting and the wait below would run to its limit.
    process.closeWriteChannel();
    process.waitForFinished(kPatienceMs);
    // A Python error, such as a missing xlwt or a formula it cannot parse, ends the child with a
    // code other than 0 and leaves its traceback on standard error, which is passed on in the
    // exception.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFile::exists(path))
        throw std::runtime_error("xls fixture not written by xlwt: " + process.readAllStandardError().toStdString());
}

} // namespace repquib::testing
