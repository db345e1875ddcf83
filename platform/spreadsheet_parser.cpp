#include "platform/spreadsheet_parser.h"

#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_cell_records.h"
#include "platform/xlsx_sheet_parser.h"

#include <QDate>
#include <QFile>

#include <freexl.h>

#include <memory>
#include <new>

namespace repquib {

namespace {

// FreeXL's date ("2026-05-30") or date and time ("2026-05-30 14:30:00") as the sheet shows
// it: "30/05/2026", "30/05/2026 14:30:00"; midnight adds no time.
QString isoDateText(const char *text)
{
    const QString value = QString::fromUtf8(text);
    const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
    if (!date.isValid())
        return value;
    QString shown = date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = value.mid(10).trimmed();
    if (!time.isEmpty() && time != QLatin1String("00:00:00"))
        shown += QLatin1Char(' ') + time;
    return shown;
}

// ---------------------------------------------------------------------------------------
// Legacy binary workbooks (BIFF, through FreeXL).

using XlsHandle = std::unique_ptr<const void, int (*)(const void *)>;

XlsHandle openXls(const QByteArray &name, bool cells)
{
    const void *handle = nullptr;
    const int opened = cells ? freexl_open(name.constData(), &handle) : freexl_open_info(name.constData(), &handle);
    XlsHandle owner(handle, freexl_close);
    if (!handle)
        owner.release();
    refuseUnless(opened == FREEXL_OK && handle, SpreadsheetRefusal::Damaged);
    return owner;
}

unsigned int xlsInfo(const void *handle, unsigned short what)
{
    unsigned int value = 0;
    refuseUnless(freexl_get_info(handle, what, &value) == FREEXL_OK, SpreadsheetRefusal::Damaged);
    return value;
}

// The dimensions of the first sheet, checked with the counts of the workbook before FreeXL
// makes room for its cells.
void checkXlsCounts(const QByteArray &name)
{
    const XlsHandle info = openXls(name, false);
    refuseUnless(xlsInfo(info.get(), FREEXL_BIFF_SHEET_COUNT) > 0, SpreadsheetRefusal::Damaged);
    refuseUnless(xlsInfo(info.get(), FREEXL_BIFF_XF_COUNT) <= unsigned(kMaxSpreadsheetStyles)
                     && xlsInfo(info.get(), FREEXL_BIFF_FORMAT_COUNT) <= unsigned(kMaxSpreadsheetStyles)
                     && xlsInfo(info.get(), FREEXL_BIFF_STRING_COUNT) <= unsigned(kMaxSpreadsheetCells),
                 SpreadsheetRefusal::TooLarge);
    refuseUnless(freexl_select_active_worksheet(info.get(), 0) == FREEXL_OK, SpreadsheetRefusal::Damaged);
    unsigned int rows = 0;
    unsigned short columns = 0;
    refuseUnless(freexl_worksheet_dimensions(info.get(), &rows, &columns) == FREEXL_OK, SpreadsheetRefusal::Damaged);
    emptySpreadsheetGrid(rows, columns); // refuses what is beyond the caps
}

SpreadsheetGrid readXls(const QString &path, const QByteArray &content)
{
    // Read first: it refuses what FreeXL would take for damage (a password) or leave empty
    // (cell records of older versions), and gives the cells FreeXL reads otherwise than the
    // sheet shows them.
    const std::vector<XlsCellText> texts = xlsCellTexts(xlsWorkbookStream(content));
    const QByteArray name = QFile::encodeName(path);
    checkXlsCounts(name);
    const XlsHandle handle = openXls(name, true);
    refuseUnless(freexl_select_active_worksheet(handle.get(), 0) == FREEXL_OK, SpreadsheetRefusal::Damaged);
    unsigned int rows = 0;
    unsigned short columns = 0;
    refuseUnless(freexl_worksheet_dimensions(handle.get(), &rows, &columns) == FREEXL_OK, SpreadsheetRefusal::Damaged);

    SpreadsheetGrid grid = emptySpreadsheetGrid(rows, columns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            refuseUnless(freexl_get_cell_value(handle.get(), r, c, &value) == FREEXL_OK, SpreadsheetRefusal::Damaged);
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
    for (const XlsCellText &text : texts) {
        refuseUnless(text.row < grid.rowCount() && text.column < grid.columnCount, SpreadsheetRefusal::Damaged);
        grid.rows[std::size_t(text.row)][text.column] = text.text;
    }
    return grid;
}

} // namespace

SpreadsheetAnswer parseSpreadsheet(const QString &path)
{
    try {
        QFile file(path);
        refuseUnless(file.open(QIODevice::ReadOnly), SpreadsheetRefusal::Unreadable);
        const QByteArray content = file.readAll();
        refuseUnless(file.error() == QFileDevice::NoError, SpreadsheetRefusal::Unreadable);
        file.close();
        if (content.startsWith(QByteArray("PK\x03\x04", 4)))
            return parseXlsxSheet(content);
        if (content.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return readXls(path, content);
        return SpreadsheetRefusal::Damaged;
    } catch (const SpreadsheetRefused &refused) {
        return refused.why;
    } catch (const std::bad_alloc &) {
        return SpreadsheetRefusal::TooLarge;
    } catch (const std::exception &) {
        return SpreadsheetRefusal::Damaged;
    }
}

} // namespace repquib
