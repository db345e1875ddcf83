/*
 * Writes a report's rows into a new spreadsheet file and supplies the file names, messages and
 * opening of written reports. writeWorkbook reserves a name through newReportPath, lays out
 * header, headings, data and totals as the WorkbookSheet says, and saves at the end. Both cells
 * and totals go through writeCell, so a total is formatted like its column. The reserved file
 * exists from the start, which is why each failure after that point has to remove it.
 */
#include "reports/workbook_export.h"

#include "platform/data_folder.h"
#include "platform/error_dialog.h"
#include "platform/open_file.h"
#include "platform/shown_number.h"
#include "platform/spreadsheet_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace repquib {

namespace {

const QString kAmountFormat = QStringLiteral("\"R$ \"#,##0.00");
const QString kDecimalFormat = QStringLiteral("#,##0.00");
const QString kDateFormat = QStringLiteral("dd/mm/yyyy");

// Null, text that is no number, infinity and NaN all count as 0, so one bad value spoils neither
// its cell nor the column's total.
double numberOr0(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

void writeCell(SpreadsheetWriter &writer, int row, int column, SheetCell kind, const QVariant &value)
{
    switch (kind) {
    case SheetCell::Text:
        // A value that already holds a QString is passed on in place, without the copy toString
        // would make.
        if (value.typeId() == QMetaType::QString)
            writer.setText(row, column, *static_cast<const QString *>(value.constData()));
        else
            writer.setText(row, column, value.isNull() ? QString() : value.toString());
        break;
    case SheetCell::Number:
        writer.setNumber(row, column, numberOr0(value));
        break;
    case SheetCell::Quantity:
        // Fractions of pieces stay: 12,5 m is 12,5 in the sheet as on the printout.
        writer.setNumber(row, column, roundShown(numberOr0(value), 4));
        break;
    case SheetCell::Amount:
        // To the cent as the printouts round it: 1,005 is 1,01 though binary holds 1,00499...
        writer.setNumber(row, column, roundShown(numberOr0(value), 2), kAmountFormat);
        break;
    case SheetCell::Decimal:
        writer.setNumber(row, column, numberOr0(value), kDecimalFormat);
        break;
    case SheetCell::Date:
        writer.setDate(row, column, value.toDate(), kDateFormat);
        break;
    }
}

} // namespace

QString reportsFolder()
{
    const QString folder = dataHome() + QStringLiteral("/Relatorios");
    // mkpath also creates missing parent folders; an existing folder skips it.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw SpreadsheetWriteError(QStringLiteral("Não Pude Criar o diretório ") + folder);
    return folder;
}

QString newReportPath(const QString &folder, const QString &stem, const QString &extension, const QDateTime &moment)
{
    // With the stem "RelVen" and 5 March 2024, 14:07:09, the base is "RelVen_05032024140709"; the
    // second try appends "_2" to it.
    const QString base = QDir(folder).filePath(stem + QLatin1Char('_') + moment.toString(QStringLiteral("ddMMyyyyHHmmss")));
    for (int n = 1;; ++n) {
        const QString path = n == 1 ? base + extension : QStringLiteral("%1_%2%3").arg(base).arg(n).arg(extension);
        QFile file(path);
        // NewOnly makes the test for the name and its creation one step, so two runs within the
        // same second cannot both get it. The file closes on return and stays, empty, as the
        // reservation.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        // A file that exists means the name is taken, so the next number is tried. Any other
        // failure would repeat for every number, and throwing keeps the loop from running for
        // ever.
        if (file.exists())
            continue;
        throw SpreadsheetWriteError(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, file.errorString()));
    }
}

QString writeWorkbook(const WorkbookSheet &sheet, const ReportRows &rows, const RunProgress &progress)
{
    const QString path = newReportPath(reportsFolder(), sheet.stem, QStringLiteral(".xlsx"), QDateTime::currentDateTime());
    try {
        SpreadsheetWriter writer(path);
        int row = sheet.titleRow;
        writer.setText(row++, 1, sheet.title);
        if (!sheet.period.isEmpty())
            writer.setText(row, 1, sheet.period);
        // The period's row is skipped even when it is empty, unless periodRow is off. With the
        // defaults the title is in row 2, the period in 3 and filter lines start in 4, which
        // leaves room for three of them above the headings in row 7.
        if (sheet.periodRow || !sheet.period.isEmpty())
            ++row;
        for (const QString &line : sheet.filterLines)
            writer.setText(row++, 1, line);
        const int columnCount = static_cast<int>(sheet.columns.size());
        std::vector<int> fields(sheet.columns.size());
        for (int c = 0; c < columnCount; ++c) {
            writer.setText(sheet.headingRow, c + 1, sheet.columns[static_cast<std::size_t>(c)].heading);
            // Resolved once per column here, so the data loop does not search for the field name
            // in each row.
            fields[static_cast<std::size_t>(c)] = rows.fieldIndex(sheet.columns[static_cast<std::size_t>(c)].field);
        }
        for (int h = 0; h < sheet.moreHeadings.size(); ++h)
            writer.setText(sheet.headingRow, columnCount + h + 1, sheet.moreHeadings[h]);
        std::vector<FixedPointTotal> sums(sheet.columns.size());
        row = sheet.firstDataRow;
        for (int r = 0; r < rows.rowCount(); ++r, ++row) {
            if (progress)
                progress(r);
            for (int c = 0; c < columnCount; ++c) {
                const WorkbookColumn &column = sheet.columns[static_cast<std::size_t>(c)];
                const QVariant &value = rows.value(r, fields[static_cast<std::size_t>(c)]);
                writeCell(writer, row, c + 1, column.kind, value);
                // The sum takes the value before the cell's rounding: two amounts of 1.004 show as
                // 1.00 each and total 2.01.
                if (column.totalled)
                    sums[static_cast<std::size_t>(c)].add(numberOr0(value));
            }
        }
        if (sheet.totals) {
            // After the loop, row is one past the last data row. Five rows from row 9 leave it at
            // 14, so the totals stand in 13 + 2 = 15; with no rows they stand in 8 + 2 = 10.
            const int totalsRow = (rows.rowCount() > 0 ? row - 1 : sheet.firstDataRow - 1) + 2;
            for (int c = 0; c < columnCount; ++c) {
                const WorkbookColumn &column = sheet.columns[static_cast<std::size_t>(c)];
                if (column.totalled)
                    writeCell(writer, totalsRow, c + 1, column.kind, sums[static_cast<std::size_t>(c)].value());
            }
        }
        writer.save();
    } catch (...) {
        // The writer is already destroyed when this handler runs, as it was local to the try
        // block.
        QFile::remove(path);
        throw;
    }
    return path;
}

QString workbookDoneMessage(const QString &path)
{
    const QFileInfo file(path);
    // Both texts go into a single arg call, so a "%2" inside the folder's name is not taken for
    // the placeholder.
    return QStringLiteral("PROCESSO EFETIVADO. A PLANILHA FOI GRAVADA NA PASTA %1 COM O NOME %2")
        .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName());
}

void openReportFile(const QString &path)
{
    if (!openWithDesktop(path))
        showErrorDialog(QStringLiteral("Não foi possível abrir o arquivo %1").arg(path));
}

QString periodText(const QDate &start, const QDate &end)
{
    return start.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ") + end.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace repquib
