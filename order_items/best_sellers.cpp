/*
 * Ranks what a supplier sold over the last six months and brings chosen products into the current
 * order. build makes the rows, a caller marks them by setting qtdImp, and import saves the marked
 * ones as items. Progress is kept in the rows themselves through sel and data, so the same vector
 * has to go from build to import and nextMarked. A product that import cannot save by itself is
 * handed back in the result, which ends that run.
 */
#include "order_items/best_sellers.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/item_save.h"
#include "orders/money_text.h"
#include "orders/posted_items.h"
#include "orders/product_search.h"
#include "orders/size_grid.h"

#include <QHash>

#include <algorithm>

namespace repquib {

QDate bestSellersStart(const QDate &today)
{
    // addMonths keeps to valid days: 31 August gives 28 February, or 29 in a leap year.
    return today.addMonths(-6);
}

BestSellers::BestSellers(TDMTab &dm, OrderContext order) : m_dm(dm), m_order(std::move(order)) {}

// Adds up the quantities per product over the orders of all clients, then marks each row for the
// current order. In data, "*" means already in the order, "." never bought by this client in the
// period, and otherwise it is the client's latest order date. In sel, "0" means found in the
// catalogue and "1" not found.
std::vector<RankingRow> BestSellers::build(const QDate &today)
{
    std::vector<RankingRow> rows;
    // Holds positions instead of pointers, because rows may move in memory as it grows.
    QHash<QString, std::size_t> byProduct;
    QHash<QString, QDate> clientDate;
    {
        // Both end dates are included and the current order is left out. The sorting fixes which
        // item supplies the description, namely the first one met, and the order of products with
        // equal totals.
        Statement items(m_dm.DalmorQuib,
                        QStringLiteral("select i.PRODUTO, i.QTDTOTAL, i.DESCRICAO, c.CODIGOCLIENTE, c.DATAPEDIDO "
                                       "from CAPPED c join IMPPED i on i.PEDIDO = c.PEDIDO "
                                       "where c.DATAPEDIDO between ? and ? and c.PEDIDO <> ? and c.CODIGOFORNECEDOR = ? "
                                       "order by c.PEDIDO, i.ITEM"));
        items.exec({bestSellersStart(today), today, m_order.pedido, m_order.codRep});
        while (items.next()) {
            const QString produto = items.value(0).toString();
            const double quantity = items.number(1);
            const auto found = byProduct.constFind(produto);
            if (found != byProduct.constEnd()) {
                rows[*found].qtd = roundMoney(rows[*found].qtd + quantity);
            } else {
                byProduct.insert(produto, rows.size());
                RankingRow row;
                row.produto = produto;
                row.qtd = quantity;
                row.descricao = items.value(2).toString();
                rows.push_back(row);
            }
            // The total counts every client, the date only the client of this order. A new entry
            // starts as an invalid date, so the first one found is always taken.
            if (items.value(3).toInt() == m_order.codCli) {
                const QDate date = items.value(4).toDate();
                QDate &latest = clientDate[produto];
                if (!latest.isValid() || date > latest)
                    latest = date;
            }
        }
    }

    Statement inOrder(m_dm.DalmorQuib, QStringLiteral("select count(*) from IMPPED where PEDIDO = ? and FORNECEDOR = ? "
                                                      "and PRODUTO = ?"));
    Statement catalogue(m_dm.DalmorQuibTransFB, QStringLiteral("select COD_DA_FABRICA, PRECO_VENDA from PRODUTO "
                                                               "where COD_LINHA = ? and COD_DA_FABRICA = ?"));
    for (RankingRow &row : rows) {
        const QDate date = clientDate.value(row.produto);
        row.data = date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(".");
        // Overrides the date: a product already in the order must show as such, since import and
        // nextMarked test for "*".
        if (inOrder.scalar({m_order.pedido, m_order.codRep, row.produto}).toInt() > 0)
            row.data = QStringLiteral("*");
        // The statement is run again for the next row, so its result is closed first.
        inOrder.close();
        catalogue.exec({m_order.codRep, row.produto});
        // The code is compared once more in full, because equality in SQL can ignore trailing
        // blanks.
        if (catalogue.next() && catalogue.value(0).toString() == row.produto) {
            row.sel = QStringLiteral("0");
            row.preco = catalogue.value(1).toDouble();
        } else {
            row.sel = QStringLiteral("1");
            row.preco = 0;
        }
        catalogue.close();
    }
    // Smallest total first; equal totals keep the order in which they were met.
    std::stable_sort(rows.begin(), rows.end(), [](const RankingRow &a, const RankingRow &b) { return a.qtd < b.qtd; });
    return rows;
}

// Searches within the supplier and collection of the order and takes the first match, or returns
// nothing if there is none.
std::optional<ProductRow> BestSellers::product(const QString &code)
{
    const std::vector<ProductRow> found =
        ProductSearch(m_dm).confirm(code, {m_order.codRep, false, searchCollection(m_order.colecao)});
    if (found.empty())
        return std::nullopt;
    return found.front();
}

BestSellersImport BestSellers::import(std::vector<RankingRow> &rows)
{
    BestSellersImport result;
    // Points into the caller's rows, so the changes to sel below reach the caller. rows must not
    // grow or shrink meanwhile.
    std::vector<RankingRow *> marked;
    for (RankingRow &row : rows)
        if (row.qtdImp != 0)
            marked.push_back(&row);
    std::stable_sort(marked.begin(), marked.end(), [](const RankingRow *a, const RankingRow *b) { return a->qtd < b->qtd; });

    // An order with a posting takes none of them: one refusal says why.
    if (const QString refusal = postedItemsRefusal(m_dm.DalmorQuib, m_order.pedido); !refusal.isEmpty()) {
        result.messages << refusal;
        return result;
    }
    ItemSave save(m_dm);
    SizeGridCatalogue sizes(m_dm);
    for (RankingRow *row : marked) {
        // Both tests run, so a row with sel "1" and data "*" yields two messages.
        bool skip = false;
        if (row->sel == QLatin1String("1")) {
            result.messages << QStringLiteral("ESTE PRODUTO NÃO EXISTE MAIS EM SUA BASE - ") + row->produto;
            skip = true;
        }
        if (row->data == QLatin1String("*") || row->sel == QLatin1String("9")) {
            result.messages << QStringLiteral("ESTE PRODUTO JÁ FOI LANÇADO NO PEDIDO - ") + row->produto;
            skip = true;
        }
        if (skip)
            continue;
        // Set before the attempt, whatever its outcome: a row that fails below is not tried again,
        // and nextMarked passes over it.
        row->sel = QStringLiteral("9");
        const QString invalid = QStringLiteral("Produto Inválido - ") + row->produto;
        try {
            const std::optional<ProductRow> found = product(row->produto);
            if (!found) {
                result.messages << invalid;
                continue;
            }
            const int lanPorRef = found->lanPorRef.toInt();
            // Products with sizes, or with lanPorRef 2 or 3, are not saved here. The run stops and
            // hands the product over; marked rows after it keep their sel, so nextMarked can still
            // find them.
            if (!sizes.productSizes(found->codLinha.toInt(), found->codClasse.toInt(), found->seqUsuario.toInt()).empty()
                || lanPorRef == 2 || lanPorRef == 3) {
                result.handed = found;
                return result;
            }
            const ProductItem item = productItem(m_dm, m_order, *found, row->qtdImp);
            if (item.refused) {
                result.messages << item.message;
                continue;
            }
            const ItemSaveResult saved = save.save(item.entry);
            if (saved.saved)
                ++result.saved;
            else
                result.messages << saved.message;
        } catch (const std::exception &) {
            // One failing row costs only itself: it becomes a message and the loop goes on.
            result.messages << invalid;
        }
    }
    return result;
}

// Returns the open marked row with the largest total and sets its sel to "9", so repeated calls
// work downwards and end with null. With totals 5, 12 and 12 the second row comes first, as only a
// larger total replaces the choice. The pointer is good until the vector changes size.
RankingRow *BestSellers::nextMarked(std::vector<RankingRow> &rows)
{
    RankingRow *next = nullptr;
    for (RankingRow &row : rows) {
        if (row.qtdImp == 0 || row.sel == QLatin1String("9") || row.sel == QLatin1String("1") || row.data == QLatin1String("*"))
            continue;
        if (!next || row.qtd > next->qtd)
            next = &row;
    }
    if (next)
        next->sel = QStringLiteral("9");
    return next;
}

} // namespace repquib
