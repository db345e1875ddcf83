/*
 * Gives the layouts the columns of the item row on which the shared IMPPED query stands, plus
 * fields worked out from that row. Lookups go through value(), which answers the worked-out names
 * itself and hands the rest to QueryDataSet. A size field joins a title from REPTAM, cached per
 * manufacturer and grid, to the quantity in T1 to T15. No row is copied, so the answers follow the
 * query's position, and the data module must outlive the object.
 */
#include "printout/order_item_data_set.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/order_figures.h"
#include "platform/report/display_format.h"
#include "printout/fill_values.h"

namespace repquib {

namespace {

constexpr QLatin1String kSizeField("Tamanho");
constexpr QLatin1String kLineTotalField("TotalLinha");
constexpr QLatin1String kLoadedField("Carregado");
const QString kSizeQuantityMask = QStringLiteral("####.##");
// The decimals of a product of two stored amounts: what "TotalLinha" keeps.
constexpr int kExactProduct = 8;

// The grid number of an item's grid letter ("A" is grid 1); 0 for none.
int gridOfLetter(const QString &letter)
{
    const QString trimmed = letter.trimmed().toUpper();
    // A text of another length or character gives 0, which makes sizeText skip the title lookup;
    // "c" gives 3.
    if (trimmed.size() != 1 || trimmed.at(0) < QLatin1Char('A') || trimmed.at(0) > QLatin1Char('Z'))
        return 0;
    return trimmed.at(0).unicode() - 'A' + 1;
}

} // namespace

OrderItemDataSet::OrderItemDataSet(QString name, TDMTab &dm)
    : QueryDataSet(std::move(name), dm.QImpPed, QStringLiteral("IMPPED")), m_dm(dm), m_marks(dm.DalmorQuib)
{
    for (int size = 1; size <= SizeCount; ++size)
        m_sizeFields << QString(kSizeField) + QString::number(size);
}

QStringList OrderItemDataSet::fieldNames() const
{
    return QueryDataSet::fieldNames() + m_sizeFields + QStringList{kLineTotalField, kLoadedField};
}

QVariant OrderItemDataSet::value(const QString &field) const
{
    if (field.compare(kLineTotalField, Qt::CaseInsensitive) == 0)
        return lineTotal();
    if (field.compare(kLoadedField, Qt::CaseInsensitive) == 0)
        return loadedMark();
    if (!field.startsWith(kSizeField, Qt::CaseInsensitive))
        return QueryDataSet::value(field);
    bool isNumber = false;
    const int size = QStringView(field).mid(kSizeField.size()).toInt(&isNumber);
    // "TamanhoX" or "Tamanho16" is no size field, so it is looked up as an ordinary column.
    if (!isNumber || size < 1 || size > SizeCount)
        return QueryDataSet::value(field);
    if (!query().isActive() || !query().hasCurrentRow())
        return QVariant();
    return sizeText(size);
}

QVariant OrderItemDataSet::lineTotal() const
{
    if (!query().isActive() || !query().hasCurrentRow())
        return QVariant();
    double quantity = 0;
    double unitPrice = 0;
    report::numberOf(query().value(QStringLiteral("QTDTOTAL")), &quantity);
    report::numberOf(query().value(QStringLiteral("PRECOUNITARIO")), &unitPrice);
    return printedLineTotal(quantity, unitPrice, kExactProduct);
}

QString OrderItemDataSet::loadedMark() const
{
    // In "CARREGADO 8 DE 10" the blank at 9 can still break, while those at 11 and 14 become
    // no-break blanks. Without a blank, indexOf gives -1, so the loop starts at 0 and ends at
    // once.
    QString mark = m_marks.of(query());
    if (mark.isEmpty())
        return mark;
    // The count ("8 DE 10") stays on one line where the box is narrow.
    for (qsizetype at = mark.indexOf(QLatin1Char(' ')) + 1; at > 0 && at < mark.size(); ++at) {
        if (mark.at(at) == QLatin1Char(' '))
            mark[at] = QChar::Nbsp;
    }
    return QLatin1Char('\n') + mark;
}

QString OrderItemDataSet::sizeText(int size) const
{
    double quantity = 0;
    if (!report::numberOf(query().value(QStringLiteral("T%1").arg(size)), &quantity))
        return QString();
    // As the size columns print it: a fraction with its decimals, nothing for 0.
    const QString printed = report::formatNumber(quantity, kSizeQuantityMask);
    if (printed.isEmpty())
        return QString();
    QString title;
    const std::optional<int> manufacturer = wholeNumberOf(query().value(QStringLiteral("FORNECEDOR")));
    const int grid = gridOfLetter(textOf(query().value(QStringLiteral("TIPO"))));
    // Titles count from 0, so size 3 takes entry 2. Past the list's end value() gives an empty
    // text, which leads to the place name below.
    if (manufacturer && grid > 0)
        title = gridTitles(*manufacturer, grid).value(size - 1).trimmed();
    if (title.isEmpty() || title == QLatin1String("."))
        title = QString::number(size) + QStringLiteral("º");
    return title + QStringLiteral(": ") + printed;
}

// The reference returned stays valid when later grids are added, because a std::map does not move
// its entries. A grid without a row in REPTAM is kept as an empty list, so it is not queried
// again.
const QStringList &OrderItemDataSet::gridTitles(int manufacturer, int grid) const
{
    const auto key = std::make_pair(manufacturer, grid);
    auto found = m_titles.find(key);
    if (found != m_titles.end())
        return found->second;
    Statement titles(m_dm.DalmorQuibTransFB,
                     QStringLiteral("select T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15 "
                                    "from REPTAM where CODIGOREP = ? and SEQ = ?"));
    titles.exec({manufacturer, grid});
    QStringList read;
    if (titles.next()) {
        // Column 0 is T1, so the select must name SizeCount columns in size order.
        for (int column = 0; column < SizeCount; ++column)
            read << textOf(titles.value(column));
    }
    return m_titles.emplace(key, std::move(read)).first->second;
}

} // namespace repquib
