// Clients exported to a workbook on one computer (044) and imported on another (050): the user
// adds a few lines of clients without a tax number to the sheet (the zero CNPJ), as a sheet
// kept by hand holds them; the import stores the new ones and passes over those registered. And
// a manufacturer's price list (091) imported back as its products (051).
#include "platform/spreadsheet_reader.h"
#include "reports/product_list_091.h"
#include "reports/workbook_export.h"
#include "spreadsheets/client_export.h"
#include "spreadsheets/client_import.h"
#include "spreadsheets/client_line.h"
#include "spreadsheets/product_import.h"
#include "spreadsheets/product_line.h"
#include "tests/spreadsheets/sheet_run_fixture.h"
#include "tests/walk/installation.h"
#include "tests/walk/steps/step_helpers.h"
#include "tests/walk/walk_model.h"
#include "tests/walk/world.h"
#include "tests/walk/world_template.h"
#include "ui/template/selection_filter_values.h"

#include <cmath>

namespace repquib::testing::walk {

namespace {

// The sheet's column (from 1) of an export field.
int exportColumn(const QString &field)
{
    const std::vector<WorkbookColumn> &columns = clientExportColumns();
    for (std::size_t at = 0; at < columns.size(); ++at) {
        if (columns[at].field == field)
            return static_cast<int>(at) + 1;
    }
    return 0;
}

StepOutcome exportAndImportClients(StepContext &context)
{
    const Site source = kSites[static_cast<std::size_t>(context.random.uniform(0, 2))];
    Installation &from = context.world.site(source);
    from.enter();
    const WorkbookSheet sheet = clientExportSheet();
    const QString path = writeWorkbook(sheet, clientExportRows(from.dm(), 0));
    context.here.enter();
    SpreadsheetGrid grid = readSpreadsheet(path);
    // The clients the user adds to the sheet, without a tax number, below those exported.
    while (grid.rowCount() < sheet.firstDataRow - 1)
        grid.rows.push_back(QStringList(grid.columnCount));
    const int added = context.random.uniform(0, 2);
    for (int line = 0; line < added; ++line) {
        Person person;
        const int serial = context.model.nextSerial();
        const Script script = drawScript(context.random);
        person.names << fullWidthText(wordsOf(script, context.random, 1) + QStringLiteral(" %1").arg(serial, 4, 10, QLatin1Char('0')),
                                      script, 80, context.random);
        person.tradeNames << fullWidthText(wordsOf(script, context.random, 1), script, 50, context.random);
        person.salesPerson = isLaptop(context.site()) ? salesPersonOf(context.site()) : context.random.uniform(1, 2);
        person.origin = context.site();
        QStringList row(grid.columnCount);
        row[exportColumn(QStringLiteral("NOME")) - 1] = person.names.last();
        row[exportColumn(QStringLiteral("NOMEFAN")) - 1] = person.tradeNames.last();
        row[exportColumn(QStringLiteral("CGC")) - 1] = kZeroCnpj;
        row[exportColumn(QStringLiteral("CODVEN")) - 1] = QString::number(person.salesPerson);
        grid.rows.push_back(row);
        context.model.addPerson(person);
        see(context, QStringLiteral("a line added to the sheet: ") + person.names.last().left(30));
    }
    if (grid.rowCount() < sheet.firstDataRow)
        return StepOutcome::NothingToDo; // nobody to import
    SpreadsheetColumnMap map = clientColumnMap(context.here.dm());
    map.ensureRows();
    map.setColumn(static_cast<int>(ClientLineField::Nome), exportColumn(QStringLiteral("NOME")));
    map.setColumn(static_cast<int>(ClientLineField::NomFan), exportColumn(QStringLiteral("NOMEFAN")));
    map.setColumn(static_cast<int>(ClientLineField::Cnpj), exportColumn(QStringLiteral("CGC")));
    map.setColumn(static_cast<int>(ClientLineField::CodVen), exportColumn(QStringLiteral("CODVEN")));
    ClientSheetImport import(context.here.dm(), grid, false, context.world.now().date());
    SheetRunControls controls;
    const bool ran = controls.runFrom(sheet.firstDataRow, import);
    for (const QString &notice : controls.notices)
        see(context, notice);
    if (!ran)
        throw StepFailure(QStringLiteral("the client import did not run: ") + (controls.notices + controls.errors).join(QLatin1Char(' ')));
    for (const QString &line : controls.listed())
        see(context, line);
    see(context, QStringLiteral("clients of %1 imported: %2 new, %3 registered")
                     .arg(siteName(source))
                     .arg(import.stored())
                     .arg(import.skipped()));
    return StepOutcome::Done;
}

// The sheet's column (from 1) of a field of the price list.
int priceListColumn(const WorkbookSheet &sheet, const QString &field)
{
    for (std::size_t at = 0; at < sheet.columns.size(); ++at) {
        if (sheet.columns[at].field == field)
            return static_cast<int>(at) + 1;
    }
    return 0;
}

// A number of the sheet, as its reader gives it, in ten-thousandths.
qint64 tenThousandthsOfText(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return std::llround(text.toDouble() * 10000.0);
}

// A manufacturer's price list (091) to a workbook and imported back (051) as that manufacturer's
// products: code, bar code, description, unit and price. The window lists the first
// manufacturer; its list is built for any. The sheet shows prices in cents, and what the sheet
// says is what the import stores; a field the map does not take (IPI, the sizes) an updated
// product keeps as it held it, and a new one has none.
StepOutcome importPriceList(StepContext &context)
{
    const int manufacturer = context.random.uniform(kFirstManufacturer, kLastManufacturer);
    SelectionFilterValues filters;
    filters.CodRepFil = manufacturer;
    ReportRows rows = ProductListReport::dataSet();
    ProductListReport::build(context.here.dm(), filters, rows);
    const WorkbookSheet sheet = ProductListReport::sheet(filters);
    const SpreadsheetGrid grid = readSpreadsheet(writeWorkbook(sheet, rows));
    if (grid.rowCount() < sheet.firstDataRow)
        return StepOutcome::NothingToDo;
    SpreadsheetColumnMap map = productColumnMap(context.here.dm(), manufacturer);
    map.ensureRows();
    const auto mapColumn = [&](ProductField field, const QString &column) {
        map.setColumn(static_cast<int>(field), priceListColumn(sheet, column));
    };
    mapColumn(ProductField::Codigo, QStringLiteral("Produto"));
    mapColumn(ProductField::CodigoBarra, QStringLiteral("CodigoBarra"));
    mapColumn(ProductField::Descricao, QStringLiteral("Descricao"));
    mapColumn(ProductField::Unidade, QStringLiteral("Und"));
    mapColumn(ProductField::PrecoVenda, QStringLiteral("Preco"));
    ProductSheetImport import(context.here.dm(), grid, {manufacturer, 1, QString(), false});
    SheetRunControls controls;
    const bool ran = controls.runFrom(sheet.firstDataRow, import);
    for (const QString &line : controls.listed() + controls.notices)
        see(context, line);
    if (!ran)
        throw StepFailure(QStringLiteral("the product import did not run: ") + (controls.notices + controls.errors).join(QLatin1Char(' ')));
    // What the sheet says of each product is what the import stores.
    const int codeColumn = priceListColumn(sheet, QStringLiteral("Produto")) - 1;
    const int descriptionColumn = priceListColumn(sheet, QStringLiteral("Descricao")) - 1;
    const int priceColumn = priceListColumn(sheet, QStringLiteral("Preco")) - 1;
    for (int row = sheet.firstDataRow - 1; row < grid.rowCount(); ++row) {
        CatalogueEntry &entry = context.model.catalogue(context.site())[{manufacturer, grid.cell(row, codeColumn).trimmed()}];
        entry.description = grid.cell(row, descriptionColumn).trimmed();
        entry.price = tenThousandthsOfText(grid.cell(row, priceColumn));
    }
    see(context, QStringLiteral("the price list of manufacturer %1 imported back: %2 products updated, %3 new")
                     .arg(manufacturer)
                     .arg(import.updated())
                     .arg(import.inserted()));
    return StepOutcome::Done;
}

} // namespace

std::vector<StepKind> workbookSteps()
{
    return {
        {.name = "clients.workbook", .weight = 2, .sites = {Site::A, Site::B, Site::C}, .run = exportAndImportClients},
        {.name = "products.workbook", .weight = 2, .sites = {Site::A, Site::B, Site::C}, .run = importPriceList},
    };
}

} // namespace repquib::testing::walk
