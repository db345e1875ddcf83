/*
 * Fills the item fields of a chosen product and reads the price, ST percentage, stock and last
 * sale that go with it. showProductData touches no database: the table price and the client's ST
 * are read through ProductData beforehand and passed in. Catalogue reads use DalmorQuibTransFB,
 * order reads DalmorQuib.
 */
#include "orders/product_data.h"

#include "data/code_stock.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/order_loading.h"
#include "platform/shown_number.h"

#include <QDate>

#include <cmath>

namespace repquib {

namespace {

// Null, text that is no number, infinity and NaN all give nothing, so the caller decides what
// stands in: 0 for a price, "0" for a tax, the end of the fill for the stock.
std::optional<double> numberOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Goes through the text so that a fraction is refused: 2.5 gives nothing, where QVariant's own
// toInt would round it.
std::optional<int> wholeOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QString threeDecimals(double value)
{
    return shownNumber(value, 3, false);
}

} // namespace

ProductDataFields showProductData(const ProductRow &row, double precoPro, std::optional<double> clientSt)
{
    ProductDataFields f;
    f.precoPro = precoPro;
    // A lambda, so that an early return ends only the fill and the fields set up to there are
    // still returned.
    const auto fill = [&] {
        f.desP = row.descricao.toString();
        f.codDaFabrica = row.codDaFabrica.toString();
        f.codLinha = wholeOf(row.codLinha);
        f.codClasse = wholeOf(row.codClasse);
        f.seqUsuario = wholeOf(row.seqUsuario);
        if (!f.codLinha || !f.codClasse || !f.seqUsuario)
            return;
        // With no table price the list price takes its place: 0 and a PRECO_VENDA of 12.50 give
        // 12.50. A table price of 10.00 stays, and f.preco below still shows 12.50.
        if (precoPro == 0)
            precoPro = roundMoney(numberOf(row.precoVenda).value_or(0.0));
        f.precoPro = precoPro;
        f.precoProOri = precoPro;
        f.valDig = formatPrice(precoPro);
        f.lPreco = formatCurrency(precoPro);
        const std::optional<double> estoque = numberOf(row.estoque);
        // Only an unreadable stock stops here, leaving unit, list price, IPI and ST empty, the
        // client's ST included; a stock of 0 goes on.
        if (!estoque)
            return;
        f.estLab = QStringLiteral("EST.: ") + shownQuantity(*estoque);
        f.unidade = row.unidade.toString();
        f.preco = roundMoney(numberOf(row.precoVenda).value_or(0.0));
        const std::optional<double> ipi = numberOf(row.percIpi);
        f.percIpi = ipi ? plainNumberText(*ipi) : QStringLiteral("0");
        const std::optional<double> st = numberOf(row.subTri);
        f.subTri = st ? threeDecimals(*st) : QStringLiteral("0");
        // A client percentage of 0 also replaces the product's own, since only its absence counts.
        if (clientSt)
            f.subTri = threeDecimals(*clientSt);
    };
    fill();
    return f;
}

std::optional<TablePriceTexts> tablePriceTexts(double price)
{
    if (price == 0)
        return std::nullopt;
    return TablePriceTexts{formatCurrency(price), formatAmount(price)};
}

ProductData::ProductData(TDMTab &dm) : m_dm(dm) {}

double ProductData::tablePrice(int linha, int classe, int seq, const QString &reference)
{
    Statement price(m_dm.DalmorQuibTransFB, QStringLiteral("select PRECO from PREPRO where LINHA = ? and CLASSE = ? "
                                                           "and SEQ = ? and REFERENCIA = ?"));
    return roundMoney(numberOf(price.scalar({linha, classe, seq, reference})).value_or(0.0));
}

std::optional<double> ProductData::clientSt(int codRep, int codCli)
{
    Statement st(m_dm.DalmorQuibTransFB, QStringLiteral("select PER from SUBTRIEMPCLI where CODREP = ? and CODCLI = ?"));
    return numberOf(st.scalar({codRep, codCli}));
}

std::optional<QVariant> ProductData::codeStock(const ProductRow &row)
{
    return codeStockOf(m_dm.DalmorQuibTransFB, row.codLinha.toInt(), row.codClasse.toInt(), row.seqUsuario.toInt());
}

LastClientPrice ProductData::lastClientPrice(const QString &code, int client, int manufacturer, int currentPedido)
{
    // Oldest first: each order holding the product overwrites the lines, so the latest one stays.
    // On the same date the higher order number wins.
    Statement orders(m_dm.DalmorQuib, QStringLiteral("select PEDIDO, DATAPEDIDO from CAPPED where CODIGOFORNECEDOR = ? "
                                                     "and CODIGOCLIENTE = ? and PEDIDO <> ? "
                                                     "order by DATAPEDIDO, PEDIDO"));
    orders.exec({manufacturer, client, currentPedido});
    Statement items(m_dm.DalmorQuib, QStringLiteral("select PRECOUNITARIO, QTDTOTAL, VALORDIGITADO from IMPPED "
                                                    "where PEDIDO = ? and PRODUTO = ?"));
    LastClientPrice last;
    while (orders.next()) {
        const QVariant pedido = orders.value(0);
        const QString date = orders.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        items.exec({pedido, code});
        // Starts again for each order and adds up its rows of the product, while the prices are
        // those of the row read last: 10 pieces at 3.00, then 5 at 3.20, show 15 pieces at 3.20.
        double quantity = 0;
        while (items.next()) {
            quantity += numberOf(items.value(1)).value_or(0.0);
            const double price = numberOf(items.value(0)).value_or(0.0);
            const double typed = numberOf(items.value(2)).value_or(0.0);
            last.line1 = QStringLiteral("Ult.Ped. ") + pedido.toString() + QStringLiteral(" em: ") + date;
            last.line2 = QStringLiteral("Preço: ") + formatCurrency(price) + QStringLiteral("     S/Ipi: ")
                         + formatCurrency(typed) + QStringLiteral("     Qtd.: ") + formatPieces(quantity);
        }
        items.close();
    }
    return last;
}

} // namespace repquib
