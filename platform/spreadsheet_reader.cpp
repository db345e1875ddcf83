#include "platform/spreadsheet_reader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>
#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>

#include <cmath>
#include <memory>

namespace repquib {

namespace {

QString damaged(const QString &path)
{
    return QStringLiteral("A planilha %1 está danificada ou não é uma planilha do Excel.").arg(QFileInfo(path).fileName());
}

QString tooLarge(const QString &path)
{
    return QStringLiteral("A planilha %1 é grande demais para ser lida.").arg(QFileInfo(path).fileName());
}

void sizeGrid(SpreadsheetGrid &grid, long long rows, long long columns, const QString &path)
{
    if (rows < 0 || columns < 0 || rows * columns > kMaxSpreadsheetCells)
        throw SpreadsheetError(tooLarge(path));
    grid.columnCount = static_cast<int>(columns);
    QStringList empty;
    for (long long c = 0; c < columns; ++c)
        empty << QString();
    grid.rows.assign(static_cast<std::size_t>(rows), empty);
}

QString isoDateText(const char *text)
{
    const QString value = QString::fromUtf8(text);
    const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
    if (!date.isValid())
        return value;
    QString shown = date.toString(QStringLiteral("dd/MM/yyyy"));
    if (value.size() > 10)
        shown += value.mid(10);
    return shown;
}

// Legacy binary workbooks (BIFF, through FreeXL).
SpreadsheetGrid readXls(const QString &path)
{
    const void *handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        throw SpreadsheetError(damaged(path));
    }
    const std::unique_ptr<const void, int (*)(const void *)> closer(handle, freexl_close);

    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0
        || freexl_select_active_worksheet(handle, 0) != FREEXL_OK)
        throw SpreadsheetError(damaged(path));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        throw SpreadsheetError(damaged(path));

    SpreadsheetGrid grid;
    sizeGrid(grid, rows, columns, path);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                throw SpreadsheetError(damaged(path));
            QString &cell = grid.rows[r][c];
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell = spreadsheetNumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                cell = value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                cell = value.value.text_value ? isoDateText(value.value.text_value) : QString();
                break;
            default:
                break;
            }
        }
    }
    return grid;
}

// Office Open XML workbooks (through orcus).
SpreadsheetGrid readXlsx(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(damaged(path));
    const QByteArray content = file.readAll();

    orcus::spreadsheet::document document{{1048576, 16384}};
    try {
        orcus::spreadsheet::import_factory factory{document};
        orcus::orcus_xlsx reader(&factory);
        reader.read_stream(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
        document.recalc_formula_cells();
    } catch (const std::exception &) {
        throw SpreadsheetError(damaged(path));
    }
    if (document.get_sheet_count() == 0)
        throw SpreadsheetError(damaged(path));
    const orcus::spreadsheet::sheet *sheet = document.get_sheet(0);
    if (!sheet)
        throw SpreadsheetError(damaged(path));

    SpreadsheetGrid grid;
    const ixion::abs_range_t range = sheet->get_data_range();
    if (!range.valid())
        return grid;
    const long long rows = static_cast<long long>(range.last.row) + 1;
    const long long columns = static_cast<long long>(range.last.column) + 1;
    sizeGrid(grid, rows, columns, path);

    const ixion::model_context &context = document.get_model_context();
    try {
        for (long long r = 0; r < rows; ++r) {
            for (long long c = 0; c < columns; ++c) {
                const ixion::abs_address_t address(0, static_cast<ixion::row_t>(r), static_cast<ixion::col_t>(c));
                const ixion::cell_access cell = context.get_cell_access(address);
                QString &text = grid.rows[static_cast<std::size_t>(r)][static_cast<int>(c)];
                switch (cell.get_value_type()) {
                case ixion::cell_value_t::numeric:
                    text = spreadsheetNumberText(cell.get_numeric_value());
                    break;
                case ixion::cell_value_t::string: {
                    const std::string_view value = cell.get_string_value();
                    text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
                    break;
                }
                case ixion::cell_value_t::boolean:
                    text = cell.get_boolean_value() ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
                    break;
                default:
                    break;
                }
            }
        }
    } catch (const std::exception &) {
        throw SpreadsheetError(damaged(path));
    }
    return grid;
}

} // namespace

QString SpreadsheetGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount)
        return {};
    return rows[static_cast<std::size_t>(row)][column];
}

QString spreadsheetNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

SpreadsheetGrid readSpreadsheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(QStringLiteral("Não foi possível abrir a planilha %1.").arg(QFileInfo(path).fileName()));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(QByteArray("PK\x03\x04", 4)))
        return readXlsx(path);
    if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        return readXls(path);
    throw SpreadsheetError(damaged(path));
}

} // namespace repquib
