/*
 * Builds the price list of one manufacturer's products: the rows the report and the workbook
 * share, the choice of print layout and the description of the sheet. The build reads products
 * first and numbers them, then reads price-table rows and sorts them into one slice per product,
 * so that each printed row looks only at its own prices. The price columns are not known
 * beforehand; they come out of the prices found, and their titles are returned to the caller,
 * whose count then selects the layout. Values are appended by position, so the field list and the
 * row assembly have to change together.
 */
#include "reports/product_list_091.h"

#include "data/code_stock.h"
#include "data/dmtab.h"
#include "orders/money_text.h"
#include "platform/report/display_format.h"
#include "reports/class_names.h"
#include "ui/template/selection_filter_values.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace repquib {

namespace {

// A product of PRODUTO by its key within its manufacturer.
quint64 productListKey(int classe, int seq)
{
    // The class fills the upper 32 bits and the sequence the lower 32, so two different pairs
    // can't share a key: class 3, sequence 7 gives 3 * 4294967296 + 7 = 12884901895. The inner
    // casts to quint32 keep a negative sequence from spreading its sign bits over the class half.
    return (static_cast<quint64>(static_cast<quint32>(classe)) << 32) | static_cast<quint32>(seq);
}

// An amount that may be empty stays empty.
QVariant productListAmount(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(roundMoney(value.toDouble()));
}

} // namespace

// The order of these fields is the order in which build appends values: eight fixed fields, P1 to
// P8, then five more, 21 in all. The price fields exist whatever the number of tables found, so
// one data set serves every layout.
ReportRows ProductListReport::dataSet()
{
    std::vector<FieldDef> fields{{QStringLiteral("Seq"), FieldType::Integer},
                                 {QStringLiteral("Produto"), FieldType::Text, 20},
                                 {QStringLiteral("Classe"), FieldType::Integer},
                                 {QStringLiteral("CodigoBarra"), FieldType::Text, 20},
                                 {QStringLiteral("Descricao"), FieldType::Text, 90},
                                 {QStringLiteral("Preco"), FieldType::Currency},
                                 {QStringLiteral("Und"), FieldType::Text, 5},
                                 {QStringLiteral("Embalagem"), FieldType::Text, 30}};
    for (int i = 1; i <= kMaxPriceColumns; ++i)
        fields.push_back({QStringLiteral("P%1").arg(i), FieldType::Currency});
    fields.push_back({QStringLiteral("SeqPro"), FieldType::Integer});
    fields.push_back({QStringLiteral("NomCla"), FieldType::Text, 60});
    fields.push_back({QStringLiteral("PRECOMINIMO"), FieldType::Currency});
    fields.push_back({QStringLiteral("PRECOCOMPRA"), FieldType::Currency});
    // The stock as a number, for the workbook.
    fields.push_back({QStringLiteral("ESTOQUE"), FieldType::Float});
    // Named as the layouts' data link calls it.
    return ReportRows(QStringLiteral("frxDBDatasetCapPed"), std::move(fields));
}

// Makes two passes over the products: one to number them before the prices are read, one to write
// the rows once the column titles are known. Both read QPro by row number, so QPro and QPrePro
// must stay open and unchanged until the last row is appended.
QStringList ProductListReport::build(TDMTab &dm, const SelectionFilterValues &filters, ReportRows &TLisPre,
                                     const RunProgress &progress)
{
    TLisPre.clear();
    const QHash<int, QString> classNames = readClassNames(dm.QCla);

    SharedQuery &QPro = dm.QPro;
    QPro.close();
    // The query is shared, so an in-memory filter left on it by another user would hide products
    // from the loops below.
    QPro.clearFilter();
    // Each product's stock is its code's, over every manufacturer's product of the code.
    QPro.setSql(QStringList{QStringLiteral("select COD_CLASSE, SEQ_USUARIO, COD_DA_FABRICA, COD_BARRA, DESCRICAO, PRECO_VENDA,"),
                            QStringLiteral(" UNIDADE, ") + codeStockColumn(QStringLiteral("PRODUTO"))
                                + QStringLiteral(" as ESTOQUE, PRECO_MINIMO, PRECO_COMPRA from PRODUTO"),
                            QStringLiteral("where COD_LINHA = :CodRepFil")});
    QPro.setParam(QStringLiteral("CodRepFil"), filters.CodRepFil);
    if (!filters.ColFil.isEmpty()) {
        QPro.addSql(QStringLiteral(" and Linha = :ColFil"));
        QPro.setParam(QStringLiteral("ColFil"), filters.ColFil);
    }
    // The class text decides whether the filter applies, but the class code is what is bound, so
    // the two must be set together in the filters.
    if (!filters.ClaFil.isEmpty()) {
        QPro.addSql(QStringLiteral(" and Cod_Classe = :CodClafil"));
        QPro.setParam(QStringLiteral("CodClafil"), filters.CodClafil);
    }
    // Added last, because the optional conditions above still extend the where clause.
    QPro.addSql(QStringLiteral(" ORDER BY COD_DA_FABRICA"));
    QPro.open();
    const int products = QPro.recordCount();
    // Each listed product's key, numbered in the order first met.
    QHash<quint64, int> groupOf;
    // Groups run from 0 without gaps, which lets them serve as vector indexes below. Products with
    // the same key share one group and so the same prices.
    groupOf.reserve(products);
    for (int row = 0; row < products; ++row) {
        const quint64 key = productListKey(QPro.value(row, 0).toInt(), QPro.value(row, 1).toInt());
        if (!groupOf.contains(key))
            groupOf.insert(key, static_cast<int>(groupOf.size()));
    }

    // The price rows of the listed products, gathered by product in the order read; a
    // product's first row of a table counts.
    SharedQuery &QPrePro = dm.QPrePro;
    QPrePro.close();
    QPrePro.clearFilter();
    QPrePro.setSql(QStringList{QStringLiteral("select CLASSE, SEQ, REFERENCIA, PRECO from PREPRO"),
                               QStringLiteral("where LINHA = :CodRepFil")});
    QPrePro.setParam(QStringLiteral("CodRepFil"), filters.CodRepFil);
    QPrePro.open();
    // The price query covers the whole manufacturer, while collection and class may have narrowed
    // the products; rows of products not listed are skipped, so they can't add a column either.
    std::vector<std::pair<int, int>> listedPrices; // group, row of QPrePro
    listedPrices.reserve(static_cast<std::size_t>(QPrePro.recordCount()));
    // Counts are stored one place to the right of their group, leaving the first entry 0. With no
    // products the vector still has that one entry, and the steps below run over nothing.
    std::vector<int> priceStart(static_cast<std::size_t>(groupOf.size()) + 1, 0);
    for (int row = 0; row < QPrePro.recordCount(); ++row) {
        const auto group = groupOf.constFind(productListKey(QPrePro.value(row, 0).toInt(), QPrePro.value(row, 1).toInt()));
        if (group == groupOf.constEnd())
            continue;
        listedPrices.emplace_back(*group, row);
        ++priceStart[static_cast<std::size_t>(*group) + 1];
    }
    // The running sum turns counts into start positions. Groups with 2, 0 and 1 prices give 0, 2,
    // 0, 1 before and 0, 2, 2, 3 after: group 0 owns positions 0 and 1, group 1 none, group 2
    // position 2.
    for (std::size_t g = 1; g < priceStart.size(); ++g)
        priceStart[g] += priceStart[g - 1];
    std::vector<int> priceRows(listedPrices.size()); // rows of QPrePro, by product
    {
        // A copy of the starts serves as write cursors, since priceStart itself is still needed to
        // find the slices. Going through listedPrices in order keeps each slice in the order read.
        std::vector<int> next(priceStart.begin(), priceStart.end() - 1);
        for (const auto &[group, row] : listedPrices)
            priceRows[static_cast<std::size_t>(next[static_cast<std::size_t>(group)]++)] = row;
    }
    QSet<QString> references;
    for (const auto &[group, row] : listedPrices)
        references.insert(QPrePro.text(row, 2));
    QStringList titles(references.begin(), references.end());
    // The set has no useful order, so sorting is what makes the columns repeatable. The comparison
    // is of text, not numbers: "10" comes before "2".
    std::sort(titles.begin(), titles.end());
    // Cut after sorting, so the references dropped are the last ones; prices under them appear in
    // no column.
    if (titles.size() > kMaxPriceColumns)
        titles.resize(kMaxPriceColumns);

    const qsizetype fieldCount = static_cast<qsizetype>(TLisPre.fields().size());
    for (int row = 0; row < products; ++row) {
        if (progress)
            progress(row + 1);
        const int classe = QPro.value(row, 0).toInt();
        const int seq = QPro.value(row, 1).toInt();
        // The values go in exactly the order of dataSet. The first one, Seq, is numbered in the
        // query's order, before the final sort.
        QVariantList values;
        values.reserve(fieldCount);
        values << row + 1 << QPro.text(row, 2) << classe << QPro.text(row, 3) << QPro.text(row, 4)
               << roundMoney(QPro.value(row, 5).toDouble()) << QPro.text(row, 6)
               << QLatin1Char(' ') + report::formatNumber(QPro.value(row, 7).toDouble(), QStringLiteral("###,##0.00"));
        // The key was entered in the first pass, so the lookup finds it and never falls back to
        // group 0 by default.
        const auto group = static_cast<std::size_t>(groupOf.value(productListKey(classe, seq)));
        const auto ownFirst = priceRows.cbegin() + priceStart[group];
        const auto ownLast = priceRows.cbegin() + priceStart[group + 1];
        for (const QString &title : std::as_const(titles)) {
            // Taking the first match within the slice is what makes the earliest row count when a
            // product has several prices under one reference.
            const auto own = std::find_if(ownFirst, ownLast, [&](int price) { return QPrePro.text(price, 2) == title; });
            values << (own == ownLast ? QVariant() : productListAmount(QPrePro.value(*own, 3)));
        }
        // Pads the unused price fields up to P8; without this the sequence, class name and
        // remaining amounts would slide into price columns.
        for (qsizetype i = titles.size(); i < kMaxPriceColumns; ++i)
            values << QVariant();
        values << seq << classNames.value(classe, QStringLiteral("...")) << productListAmount(QPro.value(row, 8))
               << productListAmount(QPro.value(row, 9)) << QPro.value(row, 7).toDouble();
        TLisPre.append(std::move(values));
    }
    TLisPre.sortBy({QStringLiteral("Produto")});
    return titles;
}

// The layouts come in even widths, so an odd count is rounded up: 3 tables give 3 + 1 = 4 and
// "report091_4.json", 8 stay 8. The cap holds a larger count at 8. The caller has to hide the
// spare column of an odd count.
QString ProductListReport::layout(int priceColumns)
{
    if (priceColumns <= 0)
        return QStringLiteral("report091.json");
    const int shown = std::min(kMaxPriceColumns, priceColumns + priceColumns % 2);
    return QStringLiteral("report091_%1.json").arg(shown);
}

WorkbookSheet ProductListReport::sheet(const SelectionFilterValues &filters)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("ListaPrecos");
    sheet.title = QStringLiteral("LISTA DE PREÇO");
    sheet.titleRow = 1;
    sheet.periodRow = false;
    // The window has no manufacturer filter: its label keeps "SEM FILTRO".
    sheet.filterLines = {QStringLiteral("REPRESENTADA: ") + SelectionFilterValues::semFiltro(),
                         QStringLiteral("Coleção: ") + filters.label(Filtro::Colecao)};
    sheet.headingRow = 5;
    sheet.firstDataRow = 7;
    // Each column names its field in the data set, so the order here is free of the order in
    // dataSet, but renaming a field there means renaming it here. The stock comes from the numeric
    // ESTOQUE, because Embalagem holds it as formatted text.
    sheet.columns = {{QStringLiteral("PRODUTO"), QStringLiteral("Produto"), SheetCell::Text},
                     {QStringLiteral("CODIGO BARRA"), QStringLiteral("CodigoBarra"), SheetCell::Text},
                     {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), SheetCell::Text},
                     {QStringLiteral("UNIDADE"), QStringLiteral("Und"), SheetCell::Text},
                     {QStringLiteral("SALDO"), QStringLiteral("ESTOQUE"), SheetCell::Decimal},
                     {QStringLiteral("PRECO"), QStringLiteral("Preco"), SheetCell::Amount},
                     {QStringLiteral("PRECO MÍNIMO"), QStringLiteral("PRECOMINIMO"), SheetCell::Amount},
                     {QStringLiteral("PRECO COMPRA"), QStringLiteral("PRECOCOMPRA"), SheetCell::Amount},
                     {QStringLiteral("NOME CLASSE"), QStringLiteral("NomCla"), SheetCell::Text}};
    return sheet;
}

} // namespace repquib
