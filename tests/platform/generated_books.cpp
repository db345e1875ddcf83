/*
 * Builds .xlsx packages in memory by joining XML text. The makers prepare two pieces, the shared
 * strings and the sheet's rows, which book() wraps with the workbook and relationship parts and
 * zips. Cells refer to shared strings by position, so the two pieces must keep the same order.
 * textFormulasLine() and longText() supply the texts written and can be called again for the texts
 * to expect back.
 */
#include "tests/platform/generated_books.h"

#include "tests/fuzz/zip_members.h"

#include <QString>
#include <QStringList>

namespace repquib::testing {

namespace {

const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelations = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A book of one sheet Plan1 with the shared strings and the sheet's data given.
QByteArray book(const QByteArray &strings, const QByteArray &sheetData)
{
    // The namespace of the relationship files themselves, while kRelations is the base of the
    // relationship types and of r:id. The two .rels parts number their placeholders differently,
    // each following the order of its own arg() values.
    const QString packageRelations = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
    return zipMembers({
        {QStringLiteral("_rels/.rels"),
         QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/officeDocument\" "
                        "Target=\"xl/workbook.xml\"/></Relationships>")
             .arg(packageRelations, kRelations)
             .toUtf8()},
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets><sheet name=\"Plan1\" sheetId=\"1\" r:id=\"rId1\"/>"
                        "</sheets></workbook>")
             .arg(kMain, kRelations)
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QStringLiteral("<Relationships xmlns=\"%2\"><Relationship Id=\"rId1\" Type=\"%1/worksheet\" "
                        "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"%1/sharedStrings\" "
                        "Target=\"sharedStrings.xml\"/></Relationships>")
             .arg(kRelations, packageRelations)
             .toUtf8()},
        {QStringLiteral("xl/sharedStrings.xml"), "<sst xmlns=\"" + kMain.toUtf8() + "\">" + strings + "</sst>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet xmlns=\"" + kMain.toUtf8() + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
    });
}

// Keeps the result in the cell itself, not as a shared string's index. Nothing is escaped here:
// the formula must come with its & already written as an XML entity, and the result must hold no
// markup characters.
QByteArray textResult(const char *column, int row, const QByteArray &formula, const QString &result)
{
    return "<c r=\"" + QByteArray(column) + QByteArray::number(row) + "\" t=\"str\"><f>" + formula + "</f><v>"
           + result.toUtf8() + "</v></c>";
}

} // namespace

// Row 17 gives "cliente 17" twice, then "cliente 17-x", "CLIENTE 17" and "cliente 17cliente 17-x".
QStringList textFormulasLine(int row)
{
    const QString name = QStringLiteral("cliente %1").arg(row);
    return {name, name, name + QStringLiteral("-x"), name.toUpper(), name + name + QStringLiteral("-x")};
}

QByteArray textFormulasBook(int rows)
{
    QByteArray strings;
    QByteArray data;
    for (int row = 1; row <= rows; ++row) {
        const QStringList line = textFormulasLine(row);
        const QByteArray r = QByteArray::number(row);
        strings += "<si><t>" + line[0].toUtf8() + "</t></si>";
        // Rows count from 1 and shared strings from 0, so row 17 points at string 16.
        data += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + QByteArray::number(row - 1) + "</v></c>";
        data += textResult("B", row, "A" + r, line[1]);
        data += textResult("C", row, "A" + r + "&amp;\"-x\"", line[2]);
        data += textResult("D", row, "UPPER(A" + r + ")", line[3]);
        data += textResult("E", row, "B" + r + "&amp;C" + r, line[4]);
        data += "</row>";
    }
    return book(strings, data);
}

QString longText(long long cell)
{
    return QStringLiteral("%1").arg(cell, 12, 10, QLatin1Char('0')) + QStringLiteral(" - texto longo de uma célula ")
           + QStringLiteral("da planilha");
}

// Both counts must be at least 1: columns is a divisor, and the last closing tag needs a row
// already open.
QByteArray longTextsBook(int cells, int columns)
{
    QByteArray strings;
    QByteArray data;
    // A string entry takes 69 bytes with its tags, so 90 for each cell spares the buffer from
    // growing in the loop.
    strings.reserve(qsizetype(cells) * 90);
    data.reserve(qsizetype(cells) * 40);
    for (int cell = 0; cell < cells; ++cell) {
        // With 10 columns, cell 10 closes row 1 and opens row 2. The cells carry no r attribute,
        // so their column follows from their order alone.
        if (cell % columns == 0)
            data += (cell > 0 ? "</row><row r=\"" : "<row r=\"") + QByteArray::number(cell / columns + 1) + "\">";
        strings += "<si><t>" + longText(cell).toUtf8() + "</t></si>";
        data += "<c t=\"s\"><v>" + QByteArray::number(cell) + "</v></c>";
    }
    data += "</row>";
    return book(strings, data);
}

QByteArray joinsBook(int joins)
{
    QByteArray formula = "A1";
    QString result = QStringLiteral("nome");
    // Two joins make A1&(A1&"")&A1, whose result is "nome" three times: the empty string adds
    // nothing, and the result holds joins + 1 copies.
    for (int i = 0; i < joins; ++i) {
        formula += i % 2 ? "&amp;A1" : "&amp;(A1&amp;\"\")";
        result += QStringLiteral("nome");
    }
    return book("<si><t>nome</t></si>", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>" + textResult("B", 1, formula, result)
                                              + "</row>");
}

} // namespace repquib::testing
