#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <map>
#include <vector>

namespace repquib::testing {

// Small workbooks made at test time: .xlsx with libxlsxwriter, .xls with Python's
// xlwt. A cell is a QString (text) or a number; a null QVariant leaves it empty.
using SheetRows = std::vector<QVariantList>;

// A workbook saved by another program: kept in tests/platform/workbooks (LibreOffice's, made
// by make_workbooks.sh, gnumeric's, by make_gnumeric_workbooks.sh, Perl's writers', by
// perl_writers.pl, JExcelAPI's, by jexcelapi_writer.java), or written by openpyxl, XlsxWriter or
// xlwt when the tests are built (python_writers.py, tests/CMakeLists.txt).
QString savedWorkbook(const QString &name);
QStringList savedWorkbooks(const QStringList &names);
// The names of the workbooks that hold the same cells (savedWorkbookCells()): LibreOffice's
// .xlsx and .xls, gnumeric's .xls (BIFF8 and BIFF5) and .xlsx,
// openpyxl's, XlsxWriter's, WriteExcel's .xls with one cell written as an empty text,
// WriteExcel's .xls and Excel::Writer::XLSX's .xlsx that open on a chart sheet, and WriteExcel's
// calculated books whose formulas give the empty text where they truly do (on the first sheet
// among others, or alone with the calculated formula on another sheet) and the name from a
// formula with its result kept in Latin-1, also saved again by gnumeric as .xls and .xlsx.
QStringList savedWorkbookNames();
QStringList savedWorkbooks(); // their paths
// The cells those workbooks show, by worksheet line.
const std::vector<QStringList> &savedWorkbookCells();

// Workbooks whose texts are in formatted runs (kept by gnumeric's .xls as RSTRING records) and
// whose numbers show as percentages, a commission from a formula among them, a number in a
// colour and one too small for ten decimals: gnumeric's .xls (BIFF8 and BIFF5) and .xlsx,
// openpyxl's, XlsxWriter's. They hold formatWorkbookCells().
QStringList formatWorkbookNames();
QStringList formatWorkbooks(); // their paths
const std::vector<QStringList> &formatWorkbookCells();

// The books with formulas whose results they do not really hold, and what the reader says of
// each, naming its first such cell: openpyxl's (empty results), XlsxWriter's, WriteExcel's and
// Excel::Writer::XLSX's (0 for a result, and the book asks to be calculated), LibreOffice's
// .xls saved from the command line (0 for a text result: a formula of its own, and one shared
// by a range), xlwt's (the empty text for a price and a name, without asking to calculate),
// WriteExcel's with the results given (a name with accents kept with its bytes swapped),
// JExcelAPI's copy of LibreOffice's .xls (FORMULA records numbered as Excel 4.0's, asking to be
// calculated); xlwt's with a price or a name from another cell of the sheet, a cell of another
// sheet, VLOOKUP, INDEX, UPPER or TRIM of a text (never calculated, as every book of xlwt);
// WriteExcel's calculated books with one such formula given the empty text for a result, and with
// a name of Central Europe or China kept with its bytes swapped; xlwt's with one result kept (the
// quantity), a price from another sheet and a name from VLOOKUP kept with the empty text, and
// the same quantity beside one text function or IF kept so (xlwtMixedNames());
// WriteExcel's with names beyond ASCII kept swapped (writeExcelTextResultNames(), and a Chinese
// name from another sheet, and a name with accents from another sheet); those of WriteExcel's
// saved again by gnumeric without calculating them (gnumericSavedWriteExcelNames()); excelize's
// with names from UPPER() kept as the index of a shared string (excelize_writer.mjs); the books
// of make_formula_workbooks.sh the reader cannot vouch for (keptResultRefusedNames()).
// formula_sem_resultado.xlsx, a streaming generator's, is named too, and the same generator's
// book of the cells of planilha.fods, whose price from a VLOOKUP no program that calculates
// vouches for (planilha_streaming.xlsx, F3).
QStringList formulaWorkbookNames();
QString formulasRefusal(const QString &name);
// WriteExcel's books of a name from a formula of a text constant alone, or from one that gives
// the value of the cell below written with the name, kept in UTF-16 with its bytes swapped: a
// Chinese name of two characters, "Ñ", "€", an emoji, and "S" handed as a string of characters
// (perl_writers.pl). Each is refused naming H2.
QStringList writeExcelTextResultNames();
// WriteExcel's books of a name kept with its bytes swapped saved again by gnumeric's ssconvert,
// which keeps the results as they were (make_gnumeric_workbooks.sh): a name of Central Europe
// from a text constant (.xls, .xlsx), a Chinese name copied from the cell below (.xlsx), a name
// with accents from another sheet (.xls, .xlsx). Each is refused naming H2.
QStringList gnumericSavedWriteExcelNames();
// The books of make_formula_workbooks.sh whose kept results the reader cannot vouch for, each
// refused naming D2 (E2, the lot's quantity): Syncfusion's, which keep 0 for every formula (a
// price, a lot's quantity, a client's name); WriteExcel's names beyond Latin-1 from =C2, =C2&"",
// a constant and =Tabela!A2 kept with their bytes swapped, saved again by gnumeric (.xls and
// .xlsx), and WriteExcel's own =Tabela!A2; excelize's prices from VLOOKUP, INDIRECT,
// ROUND(..)&"" and a list refreshed after its kept values, and names from VLOOKUP, another
// sheet's cell and IFERROR(UPPER(..);"") kept as a shared string's index.
QStringList keptResultRefusedNames();
// xlwt's books with one result kept (the quantity) beside one formula kept with the empty text
// that cannot give it (python_writers.py's XLWT_MIXED): a name from LEFT, MID or SUBSTITUTE of a
// name on another sheet (refused naming H2), a price from TEXT of a price there, from an IF that
// gives that price or "", or from IF(E3>0,E3,"") where E3 holds 8 (refused naming F2).
QStringList xlwtMixedNames();

// Reads a workbook through the reader program and checks every cell against what it shows: a
// grid of the lines expected, as wide as their first or as `columns` when the book says it is
// wider, its cells beyond a line's expected ones empty.
void expectCells(const QString &file, const std::vector<QStringList> &expected, int columns = 0);

void writeXlsx(const QString &path, const SheetRows &rows);
// With formulas in cells that hold nothing else ("B2" to "ROUND(95.456,2)"), which xlwt saves
// with the empty text for their results. Throws std::runtime_error when xlwt cannot write it (the
// build needs xlwt too).
void writeXls(const QString &path, const SheetRows &rows, const std::map<QString, QString> &formulas = {});

} // namespace repquib::testing
