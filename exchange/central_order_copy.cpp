#include "exchange/central_order_copy.h"

#include "data/db_error.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/statement.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

namespace repquib {

namespace {

// Times a new central number is taken again when other senders keep taking it first.
constexpr int kNumberTries = 5;
const QString kDiscountWithoutKey = QStringLiteral("*");

// The rows of a local table that a condition selects, every column in table order.
QList<QVariantList> localRows(FbConnection &local, const QString &table, const QString &where,
                              const QVariantList &values)
{
    const QStringList columns = schemaTable(table).columnNames();
    Statement select(local, QStringLiteral("select %1 from %2 where %3").arg(columns.join(QLatin1Char(',')), table, where));
    select.exec(values);
    QList<QVariantList> rows;
    while (select.next()) {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i)
            row << select.value(i);
        rows << row;
    }
    return rows;
}

// Inserts a row into the central table of the same name, its columns named as at home.
void insertCentral(FbConnection &central, const QString &table, const QVariantList &row)
{
    const QStringList columns = schemaTable(table).columnNames();
    QStringList markers;
    for (int i = 0; i < columns.size(); ++i)
        markers << QStringLiteral("?");
    Statement insert(central, QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(table, columns.join(QLatin1Char(',')), markers.join(QLatin1Char(','))));
    insert.exec(row);
}

// An item's key for its discounts: a missing product or colour is stored as "*".
QString discountKey(const QVariant &value, bool colour)
{
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || (colour && text == QLatin1String(".")))
        return kDiscountWithoutKey;
    return text;
}

// A key column as the engine compares it with a parameter: trailing blanks do not count.
QString storedKey(const QVariant &value)
{
    QString text = value.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

int columnOf(const QString &table, const QString &column)
{
    const QStringList columns = schemaTable(table).columnNames();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw DbError(QStringLiteral("%1 não tem a coluna %2").arg(table, column));
}

// A key clash on the header: another sender stored the same number first.
class NumberTaken : public DbError {
public:
    using DbError::DbError;
};

} // namespace

CentralOrderCopy::CentralOrderCopy(FbConnection &local, FbConnection &central) : m_local(local), m_central(central) {}

int CentralOrderCopy::centralCopyOf(int pedido)
{
    const QList<QVariantList> header = localRows(m_local, QStringLiteral("CAPPED"), QStringLiteral("PEDIDO = ?"), {pedido});
    if (header.isEmpty())
        return 0;
    const QVariant vendedor = header.first().at(columnOf(QStringLiteral("CAPPED"), QStringLiteral("CODIGOVENDEDOR")));
    Statement find(m_central, QStringLiteral("select first 1 PEDIDO from CAPPED where PEDIDOVENDEDOR = ? and "
                                             "(CODIGOVENDEDOR = ? or (CODIGOVENDEDOR is null and ? is null))"));
    return find.scalar({pedido, vendedor, vendedor}).toInt();
}

int CentralOrderCopy::copyOrder(int pedido)
{
    const QList<QVariantList> headers = localRows(m_local, QStringLiteral("CAPPED"), QStringLiteral("PEDIDO = ?"), {pedido});
    if (headers.isEmpty())
        throw DbError(QStringLiteral("O pedido %1 não existe mais neste computador").arg(pedido));
    const QList<QVariantList> items =
        localRows(m_local, QStringLiteral("IMPPED"), QStringLiteral("PEDIDO = ? order by ITEM"), {pedido});
    // The order's item discounts are read at once and each item takes those of its number,
    // product and colour, in their sequence.
    const QList<QVariantList> discounts =
        localRows(m_local, QStringLiteral("PERMUL"), QStringLiteral("PEDIDO = ? order by ITEM, SEQ"), {pedido});
    QList<QList<QVariantList>> itemDiscounts;
    const int itemColumn = columnOf(QStringLiteral("IMPPED"), QStringLiteral("ITEM"));
    const int productColumn = columnOf(QStringLiteral("IMPPED"), QStringLiteral("PRODUTO"));
    const int colourColumn = columnOf(QStringLiteral("IMPPED"), QStringLiteral("COR"));
    const int discountItemColumn = columnOf(QStringLiteral("PERMUL"), QStringLiteral("ITEM"));
    const int discountProductColumn = columnOf(QStringLiteral("PERMUL"), QStringLiteral("PRODUTO"));
    const int discountColourColumn = columnOf(QStringLiteral("PERMUL"), QStringLiteral("COR"));
    QHash<int, QList<qsizetype>> discountsOfItem;
    for (qsizetype i = 0; i < discounts.size(); ++i)
        discountsOfItem[discounts[i].at(discountItemColumn).toInt()] << i;
    for (const QVariantList &item : items) {
        QList<QVariantList> own;
        const QVariant number = item.at(itemColumn);
        if (!number.isNull()) {
            const QString product = discountKey(item.at(productColumn), false);
            const QString colour = discountKey(item.at(colourColumn), true);
            for (const qsizetype i : discountsOfItem.value(number.toInt())) {
                const QVariantList &discount = discounts[i];
                if (storedKey(discount.at(discountProductColumn)) == product
                    && storedKey(discount.at(discountColourColumn)) == colour)
                    own << discount;
            }
        }
        itemDiscounts << own;
    }
    const QList<QVariantList> orderDiscounts =
        localRows(m_local, QStringLiteral("PERMULFIN"), QStringLiteral("PEDIDO = ? order by SEQ"), {pedido});

    const int sellerNumberColumn = columnOf(QStringLiteral("CAPPED"), QStringLiteral("PEDIDOVENDEDOR"));
    for (int attempt = 1;; ++attempt) {
        try {
            FbTransaction transaction(m_central);
            const int number = Statement(m_central, QStringLiteral("select max(PEDIDO) from CAPPED")).scalar().toInt() + 1;
            QVariantList header = headers.first();
            header[0] = number;
            header[sellerNumberColumn] = pedido;
            try {
                insertCentral(m_central, QStringLiteral("CAPPED"), header);
            } catch (const DbError &error) {
                if (isKeyClash(error))
                    throw NumberTaken(error.message());
                throw;
            }
            for (int i = 0; i < items.size(); ++i) {
                QVariantList item = items[i];
                item[0] = number;
                insertCentral(m_central, QStringLiteral("IMPPED"), item);
                for (QVariantList discount : itemDiscounts[i]) {
                    discount[0] = number;
                    insertCentral(m_central, QStringLiteral("PERMUL"), discount);
                }
            }
            for (QVariantList discount : orderDiscounts) {
                discount[0] = number;
                insertCentral(m_central, QStringLiteral("PERMULFIN"), discount);
            }
            transaction.commit();
            return number;
        } catch (const NumberTaken &error) {
            if (attempt >= kNumberTries)
                throw DbError(error.message());
        }
    }
}

CentralCopyResult CentralOrderCopy::copy(const QList<int> &orders)
{
    CentralCopyResult result;
    for (int pedido : orders) {
        try {
            const int earlier = centralCopyOf(pedido);
            if (earlier != 0 && !(confirmaSegundaCopia && confirmaSegundaCopia(pedido, earlier))) {
                result.skipped << pedido;
                continue;
            }
            result.copied << CentralCopyResult::Copied{pedido, copyOrder(pedido)};
        } catch (const DbError &error) {
            result.failed << CentralCopyResult::Failed{pedido, error.message()};
        }
    }
    return result;
}

} // namespace repquib
