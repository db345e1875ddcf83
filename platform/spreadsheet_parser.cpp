#include "platform/spreadsheet_parser.h"

#include <QDate>
#include <QFile>

#include <freexl.h>
#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>

#include <memory>
#include <new>

namespace repquib {

namespace {

// Thrown inside the parser, answered as a refusal.
struct Refused {
    SpreadsheetRefusal why;
};

void refuseUnless(bool condition, SpreadsheetRefusal why)
{
    if (!condition)
        throw Refused{why};
}

SpreadsheetGrid emptyGrid(long long rows, long long columns)
{
    refuseUnless(rows >= 0 && columns >= 0 && rows <= kMaxSpreadsheetRows && columns <= kMaxSpreadsheetColumns
                     && rows * columns <= kMaxSpreadsheetCells,
                 SpreadsheetRefusal::TooLarge);
    SpreadsheetGrid grid;
    grid.columnCount = static_cast<int>(columns);
    QStringList empty;
    for (long long c = 0; c < columns; ++c)
        empty << QString();
    grid.rows.assign(static_cast<std::size_t>(rows), empty);
    return grid;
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
    emptyGrid(rows, columns); // refuses what is beyond the caps
}

SpreadsheetGrid readXls(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    checkXlsCounts(name);
    const XlsHandle handle = openXls(name, true);
    refuseUnless(freexl_select_active_worksheet(handle.get(), 0) == FREEXL_OK, SpreadsheetRefusal::Damaged);
    unsigned int rows = 0;
    unsigned short columns = 0;
    refuseUnless(freexl_worksheet_dimensions(handle.get(), &rows, &columns) == FREEXL_OK, SpreadsheetRefusal::Damaged);

    SpreadsheetGrid grid = emptyGrid(rows, columns);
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
    return grid;
}

// ---------------------------------------------------------------------------------------
// Office Open XML workbooks (through orcus).

// The styles of a workbook, with the counts it declares and the styles it defines capped:
// orcus makes room for what a file announces.
class CappedStyles : public orcus::spreadsheet::import_styles {
public:
    explicit CappedStyles(orcus::spreadsheet::document &document)
        : import_styles(document.get_styles(), document.get_string_pool())
    {
    }

    void set_font_count(size_t n) override { import_styles::set_font_count(announced(n)); }
    void set_fill_count(size_t n) override { import_styles::set_fill_count(announced(n)); }
    void set_border_count(size_t n) override { import_styles::set_border_count(announced(n)); }
    void set_number_format_count(size_t n) override { import_styles::set_number_format_count(announced(n)); }
    void set_cell_xf_count(size_t n) override { import_styles::set_cell_xf_count(announced(n)); }
    void set_cell_style_xf_count(size_t n) override { import_styles::set_cell_style_xf_count(announced(n)); }
    void set_dxf_count(size_t n) override { import_styles::set_dxf_count(announced(n)); }
    void set_cell_style_count(size_t n) override { import_styles::set_cell_style_count(announced(n)); }

    size_t commit_font() override { return defined(import_styles::commit_font()); }
    size_t commit_fill() override { return defined(import_styles::commit_fill()); }
    size_t commit_border() override { return defined(import_styles::commit_border()); }
    size_t commit_cell_protection() override { return defined(import_styles::commit_cell_protection()); }
    size_t commit_number_format() override { return defined(import_styles::commit_number_format()); }
    size_t commit_cell_xf() override { return defined(import_styles::commit_cell_xf()); }
    size_t commit_cell_style_xf() override { return defined(import_styles::commit_cell_style_xf()); }
    size_t commit_dxf() override { return defined(import_styles::commit_dxf()); }
    size_t commit_cell_style() override { return defined(import_styles::commit_cell_style()); }

private:
    static size_t announced(size_t n)
    {
        refuseUnless(n <= size_t(kMaxSpreadsheetStyles), SpreadsheetRefusal::TooLarge);
        return n;
    }

    size_t defined(size_t index)
    {
        refuseUnless(++m_defined <= size_t(kMaxSpreadsheetStyles) * 8, SpreadsheetRefusal::TooLarge);
        return index;
    }

    size_t m_defined = 0;
};

class CappedFactory : public orcus::spreadsheet::import_factory {
public:
    explicit CappedFactory(orcus::spreadsheet::document &document) : import_factory(document), m_styles(document) {}

    orcus::spreadsheet::iface::import_styles *get_styles() override { return &m_styles; }

private:
    CappedStyles m_styles;
};

QString cellText(const ixion::cell_access &cell)
{
    switch (cell.get_value_type()) {
    case ixion::cell_value_t::numeric:
        return spreadsheetNumberText(cell.get_numeric_value());
    case ixion::cell_value_t::string: {
        const std::string_view value = cell.get_string_value();
        return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    }
    case ixion::cell_value_t::boolean:
        return cell.get_boolean_value() ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    default:
        return {};
    }
}

SpreadsheetGrid readXlsx(const QString &path)
{
    QFile file(path);
    refuseUnless(file.open(QIODevice::ReadOnly), SpreadsheetRefusal::Unreadable);
    const QByteArray content = file.readAll();

    orcus::spreadsheet::document document{{kMaxSpreadsheetRows, kMaxSpreadsheetColumns}};
    try {
        CappedFactory factory{document};
        orcus::orcus_xlsx reader(&factory);
        reader.read_stream(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
        document.recalc_formula_cells();
    } catch (const Refused &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw Refused{SpreadsheetRefusal::TooLarge};
    } catch (const std::exception &) {
        throw Refused{SpreadsheetRefusal::Damaged};
    }
    refuseUnless(document.get_sheet_count() > 0, SpreadsheetRefusal::Damaged);
    const orcus::spreadsheet::sheet *sheet = document.get_sheet(0);
    refuseUnless(sheet != nullptr, SpreadsheetRefusal::Damaged);

    const ixion::abs_range_t range = sheet->get_data_range();
    if (!range.valid())
        return {};
    const long long rows = static_cast<long long>(range.last.row) + 1;
    const long long columns = static_cast<long long>(range.last.column) + 1;
    SpreadsheetGrid grid = emptyGrid(rows, columns);
    const ixion::model_context &context = document.get_model_context();
    for (long long r = 0; r < rows; ++r) {
        for (long long c = 0; c < columns; ++c) {
            const ixion::abs_address_t address(0, static_cast<ixion::row_t>(r), static_cast<ixion::col_t>(c));
            grid.rows[static_cast<std::size_t>(r)][static_cast<int>(c)] = cellText(context.get_cell_access(address));
        }
    }
    return grid;
}

} // namespace

SpreadsheetAnswer parseSpreadsheet(const QString &path)
{
    try {
        QFile file(path);
        refuseUnless(file.open(QIODevice::ReadOnly), SpreadsheetRefusal::Unreadable);
        const QByteArray head = file.read(8);
        file.close();
        if (head.startsWith(QByteArray("PK\x03\x04", 4)))
            return readXlsx(path);
        if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return readXls(path);
        return SpreadsheetRefusal::Damaged;
    } catch (const Refused &refused) {
        return refused.why;
    } catch (const std::bad_alloc &) {
        return SpreadsheetRefusal::TooLarge;
    } catch (const std::exception &) {
        return SpreadsheetRefusal::Damaged;
    }
}

} // namespace repquib
