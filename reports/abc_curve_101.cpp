/*
 * Turns order items into the purchase-aid curve: one joined query yields the items, a hash leads
 * from each product code to its row in TABC, and every item adds its pieces and amount to the
 * periods its order date falls in. A product is read from the catalogue when its code first turns
 * up, so stock, description and class are set once and only the sums change afterwards. The filled
 * rows serve both the printed report and the workbook sheet. The queries taken from TDMTab are
 * shared, so each method closes the one it borrows and sets its SQL anew before opening it.
 */
#include "reports/abc_curve_101.h"

#include "data/dmtab.h"
#include "data/empty_mark.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "reports/class_names.h"
#include "reports/report_request.h"

#include <QHash>

#include <array>

namespace repquib {

namespace {

// The letters, the field index arrays, the date conditions in build and the columns in dataSet
// hold one entry per period, so a change here needs matching changes in all of them.
constexpr int kAbcPeriods = 3;

// The product of a code as the curve takes it: the first one the catalogue gives (by key),
// with the stock of every product of the code, as the code's stock is counted once among the
// products of several manufacturers.
struct AbcProduct {
    bool found = false;
    QString descricao;
    double estoque = 0;
    int classe = 0;
};

// Runs the prepared query once more for one code and folds its rows into a single product: two
// rows with stocks 5 and 3 give a stock of 8. When no row has exactly this code, found stays false
// and build leaves the item out. The column numbers 0 to 3 follow the select list written in
// build.
AbcProduct abcProduct(Statement &products, const QString &code)
{
    products.exec({code});
    AbcProduct product;
    while (products.next()) {
        // The engine compares the codes as the column's collation does; the curve counts the
        // item only for the very same code.
        if (products.value(0).toString() != code)
            continue;
        // Description and class come from the first matching row alone; the query's order by
        // decides which one that is.
        if (!product.found) {
            product.found = true;
            product.descricao = products.value(1).toString();
            product.classe = static_cast<int>(products.number(3));
        }
        product.estoque = roundMoney(product.estoque + products.number(2));
    }
    products.close();
    return product;
}

QString abcDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The field names bind the parts together: build finds the sums' columns by them, and sheet names
// seven of them as the source of its columns. The field order matters too, as build appends its
// rows by position.
ReportRows AbcCurveReport::dataSet()
{
    // Named as the layout's data link calls it.
    return ReportRows(QStringLiteral("frxDBDatasetABC"), {{QStringLiteral("PRODUTO"), FieldType::Text, 20},
                                                          {QStringLiteral("QTDA"), FieldType::Float},
                                                          {QStringLiteral("VALA"), FieldType::Currency},
                                                          {QStringLiteral("QTDB"), FieldType::Float},
                                                          {QStringLiteral("VALB"), FieldType::Currency},
                                                          {QStringLiteral("QTDC"), FieldType::Float},
                                                          {QStringLiteral("VALC"), FieldType::Currency},
                                                          {QStringLiteral("ESTOQUE"), FieldType::Float},
                                                          {QStringLiteral("DesPro"), FieldType::Text, 90},
                                                          {QStringLiteral("NOMCLA"), FieldType::Text, 60}});
}

// TABC must have the fields of dataSet. It is changed in place, so when a query throws midway it
// keeps the rows gathered so far, not yet sorted.
void AbcCurveReport::build(TDMTab &dm, const ReportRequest &request, const QString &CodProFil, ReportRows &TABC,
                           const RunProgress &progress)
{
    TABC.clear();
    std::array<DatePeriod, kAbcPeriods> periods;
    // value() gives a default period when the request holds fewer than three, instead of reading
    // out of range.
    for (int p = 0; p < kAbcPeriods; ++p)
        periods[static_cast<std::size_t>(p)] = request.periodos.value(p);

    // One pass over the items of every order dated in any of the periods.
    SharedQuery &QImpPed = dm.QImpPed;
    QImpPed.close();
    // The periods are joined with "or", so an item comes back once even when periods overlap. The
    // brackets around them are needed because the product condition is added behind with "and",
    // which would otherwise bind to period C alone.
    QImpPed.setSql(QStringList{
        QStringLiteral("select c.PEDIDO, c.DATAPEDIDO, i.PRODUTO, i.QTDTOTAL, i.PRECOTOTAL"),
        QStringLiteral("from CAPPED c join IMPPED i on i.PEDIDO = c.PEDIDO"),
        QStringLiteral("where (c.DataPedido between :DatIniA and :DatFinA or c.DataPedido between :DatIniB and :DatFinB"),
        QStringLiteral("       or c.DataPedido between :DatIniC and :DatFinC)")});
    const char *const letters[] = {"A", "B", "C"};
    for (int p = 0; p < kAbcPeriods; ++p) {
        // Period 1, for example, fills DatIniB and DatFinB.
        QImpPed.setParam(QStringLiteral("DatIni") + QLatin1String(letters[p]), periods[static_cast<std::size_t>(p)].inicio);
        QImpPed.setParam(QStringLiteral("DatFin") + QLatin1String(letters[p]), periods[static_cast<std::size_t>(p)].fim);
    }
    if (!CodProFil.isEmpty()) {
        QImpPed.addSql(QStringLiteral(" and i.PRODUTO = :CodProFil"));
        QImpPed.setParam(QStringLiteral("CodProFil"), CodProFil);
    }
    QImpPed.open();

    // The class names are read once into memory, so a new row needs no query for its class.
    const QHash<int, QString> classNames = readClassNames(dm.QCla);
    // A query of its own: the shared QPro serves the product field, which may be left while
    // the curve is read.
    Statement products(dm.DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA, DESCRICAO, ESTOQUE, COD_CLASSE from PRODUTO "
                                                            "where COD_DA_FABRICA = ? order by COD_LINHA, COD_CLASSE, "
                                                            "SEQ_USUARIO"));

    // Entry p of both arrays is the column of period p, looked up once rather than for every item.
    const int quantityField[] = {TABC.fieldIndex(QStringLiteral("QTDA")), TABC.fieldIndex(QStringLiteral("QTDB")),
                                 TABC.fieldIndex(QStringLiteral("QTDC"))};
    const int valueField[] = {TABC.fieldIndex(QStringLiteral("VALA")), TABC.fieldIndex(QStringLiteral("VALB")),
                              TABC.fieldIndex(QStringLiteral("VALC"))};
    QHash<QString, int> rowOf;          // by product code; -1: no product has the code
    const int items = QImpPed.recordCount();
    for (int item = 0; item < items; ++item) {
        // The callback may be empty, as it is by default. It is given the order's number, not a
        // count or a percentage.
        if (progress)
            progress(QImpPed.value(item, 0).toInt());
        const QString code = QImpPed.text(item, 2);
        auto found = rowOf.find(code);
        // Codes without a product are remembered too, as -1, so an unknown code costs one
        // catalogue read however many items carry it.
        if (found == rowOf.end()) {
            const AbcProduct product = abcProduct(products, code);
            int row = -1;
            if (product.found) {
                // The row count before the append is the index of the new row: 0 for the first
                // product.
                row = TABC.rowCount();
                // The values follow the field order of dataSet: code, six sums starting at zero,
                // stock, description and class name.
                TABC.append({code, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, product.estoque, product.descricao,
                             classNames.value(product.classe, QStringLiteral("..."))});
            }
            found = rowOf.insert(code, row);
        }
        const int row = *found;
        if (row < 0)
            continue;
        const QDate date = QImpPed.value(item, 1).toDate();
        const double pieces = QImpPed.value(item, 3).toDouble();
        const double amount = QImpPed.value(item, 4).toDouble();
        // There is no break after a match, because one item may belong to several periods. If A
        // covers days 1 to 31 of a month and B days 10 to 20, 4 pieces ordered on day 15 add 4 to
        // both QTDA and QTDB, and on day 25 to QTDA only.
        for (int p = 0; p < kAbcPeriods; ++p) {
            const DatePeriod &period = periods[static_cast<std::size_t>(p)];
            if (date < period.inicio || date > period.fim)
                continue;
            TABC.setValue(row, quantityField[p], roundMoney(TABC.value(row, quantityField[p]).toDouble() + pieces));
            TABC.setValue(row, valueField[p], roundMoney(TABC.value(row, valueField[p]).toDouble() + amount));
        }
    }
    // Sorting has to wait until the loop is over: rowOf holds row numbers, which would point at
    // other products once the rows move.
    TABC.sortBy({QStringLiteral("PRODUTO")});
}

// On success QPro stays open on the product found.
std::optional<std::pair<QString, QString>> AbcCurveReport::findProduct(TDMTab &dm, const QString &code)
{
    SharedQuery &QPro = dm.QPro;
    QPro.close();
    // QPro is shared, so a filter set elsewhere could still be on it and hide the product.
    QPro.clearFilter();
    QPro.setSql(QStringList{QStringLiteral("select * from PRODUTO"), QStringLiteral(" where COD_DA_FABRICA =  :Codigo")});
    QPro.setParam(QStringLiteral("Codigo"), code);
    QPro.open();
    if (!QPro.first())
        return std::nullopt;
    // The code is returned as the catalogue writes it, not as the caller passed it.
    return std::make_pair(QPro.asString(QStringLiteral("COD_DA_FABRICA")), QPro.asString(QStringLiteral("DESCRICAO")));
}

// The period must be 0 to 2, as it indexes the letters directly; period 1 ends in "( B )".
QString AbcCurveReport::periodLine(const ReportRequest &request, int period)
{
    const DatePeriod dates = request.periodos.value(period);
    const char *const letters[] = {"A", "B", "C"};
    return abcDate(dates.inicio) + QStringLiteral(" - ") + abcDate(dates.fim) + QStringLiteral(" ( ") +
           QLatin1String(letters[period]) + QStringLiteral(" )");
}

// Reads the manufacturers first, then runs the contacts query once for each with its code as
// parameter. A manufacturer N with contacts C1 and C2 gives "N /  ==> C1 phone mobile/C2 phone
// mobile"; one without contacts gives its name alone.
QStringList AbcCurveReport::manufacturerHeadings(TDMTab &dm)
{
    SharedQuery &QRep = dm.QRep;
    QRep.close();
    QRep.setSql(QStringList{QStringLiteral("select CODIGO, NOME from REPRES"), QStringLiteral(" where Codigo <> 1 order by CODIGO")});
    QRep.open();
    SharedQuery &QContatos = dm.QContatos;
    QContatos.close();
    QContatos.setSql(QStringList{QStringLiteral("select NOME, TELEFONE, CELULAR from CONTATOS"),
                                 QStringLiteral(" WHERE CODASS = :Codigo AND ASSOCIA = 0 order by CODIGO")});
    QStringList headings;
    for (int row = 0; row < QRep.recordCount(); ++row) {
        QString heading = QRep.text(row, 1);
        QContatos.setParam(QStringLiteral("Codigo"), QRep.value(row, 0));
        QContatos.open();
        for (int c = 0; c < QContatos.recordCount(); ++c) {
            // A contact's phone or mobile left empty prints as nothing, not as its stored mark.
            heading += (c == 0 ? QStringLiteral(" /  ==> ") : QStringLiteral("/")) + shownText(QContatos.text(c, 0)) +
                       QLatin1Char(' ') + shownText(QContatos.text(c, 1)) + QLatin1Char(' ') + shownText(QContatos.text(c, 2));
        }
        headings << heading;
    }
    return headings;
}

// Only describes the sheet; the rows themselves are in TABC. The three periods go in as filter
// lines, with the sheet's own period row turned off.
WorkbookSheet AbcCurveReport::sheet(const ReportRequest &request, const QStringList &manufacturers)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("CurvaABC");
    sheet.title = QStringLiteral("CURVA ABC - AUXILIAR DE COMPRA");
    sheet.titleRow = 1;
    sheet.periodRow = false;
    sheet.filterLines = {periodLine(request, 0), periodLine(request, 1), periodLine(request, 2)};
    sheet.headingRow = 6;
    sheet.firstDataRow = 8;
    // Each entry gives the heading, the TABC field and the kind of cell. The amounts VALA to VALC
    // have no column here.
    sheet.columns = {{QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO"), SheetCell::Text},
                     {QStringLiteral("DESC.PRO"), QStringLiteral("DesPro"), SheetCell::Text},
                     {QStringLiteral("QTD A"), QStringLiteral("QTDA"), SheetCell::Number},
                     {QStringLiteral("QTD B"), QStringLiteral("QTDB"), SheetCell::Number},
                     {QStringLiteral("QTD C"), QStringLiteral("QTDC"), SheetCell::Number},
                     {QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE"), SheetCell::Number},
                     {QStringLiteral("CLASSE"), QStringLiteral("NOMCLA"), SheetCell::Text}};
    sheet.moreHeadings = manufacturers;
    return sheet;
}

} // namespace repquib
