/*
 * Describes the report windows as data, one ReportWindowDefinition per number, and translates a
 * definition into the parameters of the window template. Small helpers start a definition of some
 * kind or add a period, filters or buttons to it, and buildDefinitions then adjusts single fields.
 * Since these are plain assignments, the last one wins, and the order of helper calls and
 * adjustments matters. No query is opened here: an opening holds a member pointer and its SQL, so
 * the table can be built without a TDMTab. The table is built at the first request and then shared
 * by every lookup.
 */
#include "reports/report_window_definition.h"

#include "data/dmtab.h"

#include <stdexcept>

namespace repquib {

namespace {

// These must match the registered names that templateParameters composes, with the number padded
// to three digits: 54 gives RepForDet054.
const QString kReportsMenu = QStringLiteral("RepForDet054");
const QString kMaintenanceMenu = QStringLiteral("RepForDet020");
const QString kOrderWindow = QStringLiteral("RepForDet037");

// A full-screen report opened by the reports menu, which its minimise-all button
// minimises first, then the menus found in the registry.
ReportWindowDefinition report(int number, const char *title)
{
    ReportWindowDefinition d;
    d.number = number;
    // Titles carry accents and are read as UTF-8; the table and column names further down are
    // plain ASCII, for which Latin-1 is enough.
    d.title = QString::fromUtf8(title);
    d.companion = kReportsMenu;
    d.minimiseList = {kReportsMenu, kMaintenanceMenu};
    return d;
}

// A report whose minimise-all button finds the menus only through the registry.
ReportWindowDefinition reportWithoutCompanion(int number, const char *title)
{
    ReportWindowDefinition d = report(number, title);
    // Only the companion is dropped; both menus stay in minimiseList.
    d.companion.clear();
    return d;
}

// A chart of the charts menu: Esc does not close it; minimise-all looks for the order window.
ReportWindowDefinition chart(int number, const char *title)
{
    // Starts from an empty definition instead of report(), so a chart has no companion and its
    // minimise list holds the order window alone.
    ReportWindowDefinition d;
    d.number = number;
    d.title = QString::fromUtf8(title);
    d.chart = true;
    d.escCloses = false;
    d.minimiseList = {kOrderWindow};
    d.showsExecutaOnKeyboardHide = true;
    return d;
}

// The window gets its content from buildDialogContent, which places just the Executa button. A
// period, filters, a grid or a workbook set on such a definition would get no widgets.
ReportWindowDefinition dialog(int number, const char *title)
{
    ReportWindowDefinition d;
    d.number = number;
    d.title = QString::fromUtf8(title);
    d.dialog = true;
    return d;
}

// A registry list: a dialog whose one button "IMPRIMIR" prints the list.
ReportWindowDefinition registryList(int number, const char *title)
{
    // Only the caption differs from a plain dialog; without it buildExecuta would write "Imprime".
    ReportWindowDefinition d = dialog(number, title);
    d.executaCaption = QStringLiteral("IMPRIMIR");
    return d;
}

// The period fields with the default period at the first activation.
void withPeriod(ReportWindowDefinition &d, const char *table, const char *column, bool escHidesCalendar)
{
    // Leaves periodPanel.fields as they are. A report with other captions or field rules changes
    // them afterwards, as 102, 060 and 103 do.
    d.period = ReportPeriod::StartAndEnd;
    d.periodPanel.escHidesCalendar = escHidesCalendar;
    d.dateColumn = {QString::fromLatin1(table), QString::fromLatin1(column)};
    d.defaultPeriod = true;
}

// One offer can name several columns for the same pick: 065 applies its sales person both to the
// clients and to the orders.
FilterOffer offer(Filtro filtro, std::initializer_list<FilterColumn> columns, const char *caption = "")
{
    return FilterOffer{filtro, QString::fromUtf8(caption), QList<FilterColumn>(columns)};
}

FilterColumn on(const char *table, const char *column)
{
    return {QString::fromLatin1(table), QString::fromLatin1(column)};
}

// Client and sales person on the orders, the focus back on the period after a pick.
SelectionFilterParameters clientAndSalesPersonOnOrders()
{
    SelectionFilterParameters f;
    // The order of this list is the order of the offers, which is why the variants below prepend
    // the manufacturer.
    f.offers = {offer(Filtro::Cliente, {on("CAPPED", "CodigoCliente")}),
                offer(Filtro::Vendedor, {on("CAPPED", "CodigoVendedor")})};
    f.focusAfterPick = true;
    return f;
}

// A report printed by Executa2 "IMPRIMIR RELATÓRIO" and written to a workbook by SpeedButton2.
void printsWithWorkbook(ReportWindowDefinition &d)
{
    // Sets the caption as well, so a report that wants another one must assign it after this call,
    // as 055 does.
    d.workbook = true;
    d.executaName = QStringLiteral("Executa2");
    d.executaCaption = QStringLiteral("IMPRIMIR RELATÓRIO");
}

// The orders reports that also narrow by manufacturer, its filter first.
SelectionFilterParameters manufacturerClientAndSalesPersonOnOrders()
{
    // Works on its own copy of the list, so the result is manufacturer, client, sales person, and
    // the reports without a manufacturer are unaffected.
    SelectionFilterParameters f = clientAndSalesPersonOnOrders();
    f.offers.prepend(offer(Filtro::Representada, {on("CAPPED", "CodigoFornecedor")}));
    return f;
}

const char *const kSalesPersonOnClientsAndOrders = "FILTRAR POR VENDEDOR (nos clientes e nos pedidos)";

// The member pointer names a query of TDMTab without needing the object; it is applied to a TDMTab
// only when the query is opened.
QueryOpening opening(SharedQuery TDMTab::*query, const char *sql)
{
    return QueryOpening{query, QString::fromLatin1(sql)};
}

// Three queries on sizes, colours and prices, shared by the two product reports 091 and 099.
QList<QueryOpening> productDetails()
{
    return {opening(&TDMTab::QTamPro, "Select * from TAMPRO"), opening(&TDMTab::QCorPro, "Select * from CorPro"),
            opening(&TDMTab::QPrePro, "Select * from PrePro")};
}

// Each block has its own d, so nothing carries over from one report to the next. Lookup goes by
// number and not by position, so a new report may stand anywhere, but its number must be unique:
// the first match is the one that is found.
std::vector<ReportWindowDefinition> buildDefinitions()
{
    std::vector<ReportWindowDefinition> all;

    {
        auto d = report(53, "Relatório de pedidos efetivados no período - 053");
        withPeriod(d, "CAPPED", "DataPedido", true);
        d.clearsClientFilter = true;
        d.filters = manufacturerClientAndSalesPersonOnOrders();
        printsWithWorkbook(d);
        all.push_back(d);
    }
    {
        auto d = report(55, "Relatório de clientes  - 055");
        d.filters.offers = {offer(Filtro::Vendedor, {on("CLIENTE", "CODVEN")}, kSalesPersonOnClientsAndOrders)};
        // This opening supplies the rows of the grid that ReportGrid::Segments makes buildSegments
        // create; the two settings belong together.
        d.atPointB = {opening(&TDMTab::QSeg, "select * from SEGMENTO")};
        d.unfilteredAtClose = {&TDMTab::QCli};
        d.grid = ReportGrid::Segments;
        d.swipe = SwipeSteps{13, 21, 10};
        printsWithWorkbook(d);
        // Has to follow printsWithWorkbook, which would otherwise put back "IMPRIMIR RELATÓRIO".
        // The object name Executa2 stays.
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    all.push_back(registryList(56, "Relatório de vendedores - 056"));
    all.push_back(registryList(57, "Relatório das representadas - 057"));
    all.push_back(registryList(58, "Relatório das transportadoras - 058"));
    {
        auto d = chart(60, "Desempenho  gráfico dos vendedores-060");
        d.chartTitle = QStringLiteral("ESTATÍSTICA DE VENDAS POR REPRESENTADA");
        d.chart3d = true;
        withPeriod(d, "CAPPED", "DataPedido", false);
        // Index 1 is the second period field. The panel parameters must already hold at least two
        // fields at this point.
        d.periodPanel.fields[1].refocusWhenInvalid = false;
        d.focusAtPointB = FirstFocus::DatPedIni;
        // ChartData takes effect only together with chart, because buildChartPanel is what creates
        // this grid.
        d.grid = ReportGrid::ChartData;
        d.swipe = SwipeSteps{12, 23, 0};
        all.push_back(d);
    }
    {
        auto d = chart(61, "Desempenho gráfico anual - 061");
        d.chartTitle = QStringLiteral("DESEMPENO POR PERÍODO");
        d.chart3d = true;
        // Asks for the years A1 to A3 through buildYears; this chart calls no withPeriod and
        // compares years instead.
        d.focusAtPointB = FirstFocus::A1;
        all.push_back(d);
    }
    {
        auto d = reportWithoutCompanion(62, "Relatório de clientes por região/cidade/bairro  - 062");
        d.atPointA = {opening(&TDMTab::QReg, "select * from REGIAO")};
        d.clearsClientFilter = true;
        d.filters.offers = {offer(Filtro::Regiao, {on("CLIENTE", "CODIGOREGIAO")})};
        d.showsExecutaOnKeyboardHide = true;
        // Makes buildExecuta install the window as event filter on the button.
        d.executaEscCloses = true;
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    {
        auto d = report(63, "Relatório de previsão de comissão - 063");
        withPeriod(d, "CAPPED", "DataPedido", false);
        d.periodPanel.roundedCalendar = true;
        d.clearsClientFilter = true;
        d.filters = clientAndSalesPersonOnOrders();
        // Built by hand rather than with the three-filter helper, because here the manufacturer
        // has a caption of its own. It still comes first.
        d.filters.offers.prepend(offer(Filtro::Representada, {on("CAPPED", "CodigoFornecedor")}, "FILTRAR POR FORNECEDOR"));
        d.showsExecutaOnKeyboardHide = true;
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    {
        auto d = reportWithoutCompanion(65, "Por região/cidade/bairro - com último pedido  - 065");
        d.atPointA = {opening(&TDMTab::QReg, "select * from REGIAO")};
        d.clearsClientFilter = true;
        // The region narrows only the clients and the manufacturer only the orders, while the
        // sales person has a column on each table.
        d.filters.offers = {
            offer(Filtro::Regiao, {on("CLIENTE", "CODIGOREGIAO")}),
            offer(Filtro::Representada, {on("CAPPED", "CODIGOFORNECEDOR")}, "FILTRAR POR REPRESENTADA (nos pedidos)"),
            offer(Filtro::Vendedor, {on("CLIENTE", "CODVEN"), on("CAPPED", "CODIGOVENDEDOR")},
                  kSalesPersonOnClientsAndOrders)};
        d.showsExecutaOnKeyboardHide = true;
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    {
        auto d = report(70, "Relatório de pedidos programados - 070");
        // Set up like 053 except for the date column: the period here selects by the scheduled
        // date and not by the order date.
        withPeriod(d, "CAPPED", "DataProgramacao", true);
        d.clearsClientFilter = true;
        d.filters = manufacturerClientAndSalesPersonOnOrders();
        printsWithWorkbook(d);
        all.push_back(d);
    }
    {
        auto d = report(74, "Representatividade dos produtos no período - 074");
        withPeriod(d, "CAPPED", "DataPedido", true);
        d.clearsClientFilter = true;
        d.filters = clientAndSalesPersonOnOrders();
        printsWithWorkbook(d);
        d.runSetsManufacturerOne = true;
        all.push_back(d);
    }
    {
        auto d = report(78, "Comissão por vededor - Pedidos baixados - 078");
        d.escCloses = false;
        withPeriod(d, "COMVEN", "DataMovimento", false);
        // Esc is switched off for the window as a whole, but in the first period field it still
        // closes it, through the connection made in buildFullScreenContent.
        d.escInStartFieldCloses = true;
        d.clearsClientFilter = true;
        // The filter columns belong to COMVEN, the table of the period, so the helpers written for
        // CAPPED cannot be used.
        d.filters.offers = {offer(Filtro::Vendedor, {on("COMVEN", "CodigoVendedor")}),
                            offer(Filtro::Representada, {on("COMVEN", "CodigoRepresentada")})};
        d.filters.focusAfterPick = true;
        d.showsExecutaOnKeyboardHide = true;
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    {
        auto d = report(81, "Débitos do cliente - 081");
        withPeriod(d, "DEBCLI", "DataVencimento", false);
        d.clearsClientFilter = true;
        // Again the columns of the report's own table, DEBCLI, with the sales person offered
        // before the client.
        d.filters.offers = {offer(Filtro::Vendedor, {on("DEBCLI", "CodVen")}),
                            offer(Filtro::Cliente, {on("DEBCLI", "CodCli")})};
        d.filters.focusAfterPick = true;
        d.showsExecutaOnKeyboardHide = true;
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    {
        auto d = report(91, "Relacção de produtos  - 091");
        // A non-empty beforePar also makes templateParameters clear loadsPar, so the template
        // leaves loading the option string to the window. The same holds for 101.
        d.beforePar = {opening(&TDMTab::QCla, "select * from CLASSE")};
        d.clearsClientFilter = true;
        d.atPointB = productDetails();
        d.filters.offers = {offer(Filtro::Colecao, {on("PRODUTO", "Linha")}),
                            offer(Filtro::Classe, {on("PRODUTO", "Cod_Classe")})};
        d.filters.collectionLookupGetsCodRep = true;
        d.runSetsManufacturerOne = true;
        printsWithWorkbook(d);
        all.push_back(d);
    }
    {
        auto d = report(98, "Demonstrativo de preço compra x vendas - 098");
        withPeriod(d, "CAPPED", "DataPedido", false);
        d.clearsClientFilter = true;
        d.filters = clientAndSalesPersonOnOrders();
        d.showsExecutaOnKeyboardHide = true;
        // Sets the workbook flag directly instead of calling printsWithWorkbook, which adds
        // SpeedButton2 without renaming the print button to Executa2.
        d.workbook = true;
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    {
        auto d = report(99, "Produtos por classe com seus lotes - 099");
        d.clearsClientFilter = true;
        d.atPointB = productDetails();
        d.unfilteredAtClose = {&TDMTab::QPro};
        d.filters.offers = {offer(Filtro::Colecao, {on("PRODUTO", "Linha")}),
                            offer(Filtro::Classe, {on("PRODUTO", "COD_CLASSE")})};
        d.runSetsManufacturerOne = true;
        // The name and caption that printsWithWorkbook would give, without its workbook button.
        // Report 100 does the same.
        d.executaName = QStringLiteral("Executa2");
        d.executaCaption = QStringLiteral("IMPRIMIR RELATÓRIO");
        all.push_back(d);
    }
    {
        auto d = report(100, "Analítico de entrada - 100");
        d.escCloses = false;
        withPeriod(d, "MOVESTECAB", "DATAMOVIMENTO", true);
        d.clearsClientFilter = true;
        d.executaName = QStringLiteral("Executa2");
        d.executaCaption = QStringLiteral("IMPRIMIR RELATÓRIO");
        all.push_back(d);
    }
    {
        auto d = report(101, "Curva ABC - auxiliar  de compras - 101");
        d.escCloses = false;
        // Filled in field by field because withPeriod stands for a single start and end and would
        // also ask for the default period. The period kind and the panel fields have to agree:
        // both say three pairs.
        d.period = ReportPeriod::ThreePairs;
        d.periodPanel.fields = PeriodPanelParameters::threePairs();
        d.periodPanel.roundedCalendar = true;
        d.dateColumn = on("CAPPED", "DataPedido");
        d.beforePar = {opening(&TDMTab::QCla, "select * from CLASSE")};
        d.clearsClientFilter = true;
        printsWithWorkbook(d);
        all.push_back(d);
    }
    {
        auto d = report(102, "Relação de lotes - 102");
        withPeriod(d, "LOTE", "DataVencimento", false);
        // Comes after withPeriod and replaces the whole field list, here to say in the captions
        // that the dates are the lots' due dates.
        d.periodPanel.fields = PeriodPanelParameters::startAndEnd(
            QStringLiteral("Data inicial (data vencimento do lote)"), QStringLiteral("Data final (data vencimento do lote)"));
        d.clearsClientFilter = true;
        d.showsExecutaOnKeyboardHide = true;
        d.executaCaption = QStringLiteral("IMPRIMIR");
        all.push_back(d);
    }
    {
        // Same period, focus, grid and swipe settings as 060. Without chart3d, buildChartPanel
        // makes no "EM 3D" box.
        auto d = chart(103, "Desempenho  gráfico de vendas no período - 103");
        withPeriod(d, "CAPPED", "DataPedido", false);
        d.periodPanel.fields[1].refocusWhenInvalid = false;
        d.focusAtPointB = FirstFocus::DatPedIni;
        d.grid = ReportGrid::ChartData;
        d.swipe = SwipeSteps{12, 23, 0};
        all.push_back(d);
    }
    return all;
}

} // namespace

// The local static is built at the first call and lives until the program ends, so references into
// it stay valid. That first call must not come from another file's static initialiser, since the
// table copies the QString constants above, which might not be constructed yet.
const std::vector<ReportWindowDefinition> &reportWindowDefinitions()
{
    static const std::vector<ReportWindowDefinition> definitions = buildDefinitions();
    return definitions;
}

// Returns a reference into the shared table, which callers can keep. An unknown number throws
// std::out_of_range, so there is no empty definition to test for.
const ReportWindowDefinition &reportWindowDefinition(int number)
{
    for (const ReportWindowDefinition &definition : reportWindowDefinitions()) {
        if (definition.number == number)
            return definition;
    }
    throw std::out_of_range("no report window " + std::to_string(number));
}

// Hands the template only what it needs to know; period, filters, grid and buttons stay in the
// definition, where TelaRelatorio reads them.
TemplateParameters templateParameters(const ReportWindowDefinition &definition)
{
    TemplateParameters p;
    p.layout = definition.dialog ? TemplateParameters::Layout::Dialog : TemplateParameters::Layout::FullScreen;
    p.title = definition.title;
    // Padded with zeros to three digits: 56 gives RepForDet056 and 100 gives RepForDet100.
    p.registeredName = QStringLiteral("RepForDet%1").arg(definition.number, 3, 10, QLatin1Char('0'));
    p.escCloses = definition.escCloses;
    p.dialogSize = definition.dialogSize;
    // Windows that open queries ahead of the option string load it themselves.
    p.loadsPar = definition.beforePar.isEmpty();
    p.companion = definition.companion;
    p.minimiseList = definition.minimiseList;
    return p;
}

} // namespace repquib
