#include "exchange/server_link/received_order.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/order_header_insert.h"
#include "exchange/received_order_figures.h"
#include "exchange/server_link/server_data.h"
#include "orders/money_text.h"
#include "orders/order_deletion.h"
#include "orders/order_numbering.h"
#include "orders/order_recalculation.h"
#include "orders/order_stock.h"
#include "orders/order_write.h"
#include "orders/switch_change_figures.h"

#include <cmath>

namespace repquib {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The manufacturer an order from the phone is stored under, whose switches value it.
constexpr int kPhoneOrderManufacturer = 1;

// What an item's quantity can be: no order takes less than a thousandth of a unit of a product
// or more than a million units, and the stock figures hold any quantity between.
constexpr double kMinQuantity = 0.001;
constexpr double kMaxQuantity = 1000000;
// How far the items' pieces may lie from the order's total: the thousandth a quantity is kept to.
constexpr double kQuantityTolerance = 0.0005;
// How far the items' value may lie from the order's, both in cents: less than a cent.
constexpr double kValueTolerance = 0.005;
// How far an item's value may lie from its quantity times its price less its discount: what its
// own rounding to the cent explains, half a cent, and what the arithmetic of binary fractions adds.
constexpr double kLineTolerance = 0.005 + 1e-9;
// How far the value the order keeps may lie from the value the phone agreed, without taxes: a
// cent. What four decimals a piece and the lines' cents do not hold goes into the order's own
// discount in value (phone_order_arithmetic.h).
constexpr double kKeptTolerance = 0.01 + 1e-9;

// A quantity outside those bounds as it came, without rounding it away ("1e-09", "1e+12").
QString quantityAsSent(double quantity)
{
    return QString::number(quantity, 'g', 10).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

const QStringList &ServerOrder::fields()
{
    static const QStringList names{
        QStringLiteral("PEDIDO"), QStringLiteral("CNPJCLI"), QStringLiteral("CODCLI"), QStringLiteral("CODVEN"),
        QStringLiteral("DATPED"), QStringLiteral("OB1"),     QStringLiteral("OB2"),    QStringLiteral("FORPAG"),
        QStringLiteral("CONPAG"), QStringLiteral("VALTOT"),  QStringLiteral("DESVAL"), QStringLiteral("QTDTOT"),
        QStringLiteral("TABELA")};
    return names;
}

ServerOrder ServerOrder::read(const ServerRow &row)
{
    ServerOrder order;
    order.pedido = row.integer(QStringLiteral("PEDIDO"));
    // The server's number names the order there (to take its items, to tell it the order was
    // taken): one that is no order number names none.
    if (order.pedido <= 0)
        throw ServerValueError(QStringLiteral("o número do pedido no servidor (%1) não é maior que zero").arg(order.pedido));
    order.cnpjCli = row.text(QStringLiteral("CNPJCLI"));
    order.codCli = row.integer(QStringLiteral("CODCLI"));
    order.codVen = row.integer(QStringLiteral("CODVEN"));
    order.datPed = row.date(QStringLiteral("DATPED"));
    order.ob1 = row.text(QStringLiteral("OB1"));
    order.ob2 = row.text(QStringLiteral("OB2"));
    order.forPag = row.text(QStringLiteral("FORPAG"));
    order.conPag = row.text(QStringLiteral("CONPAG"));
    order.valTot = row.money(QStringLiteral("VALTOT"));
    order.desVal = row.money(QStringLiteral("DESVAL"));
    order.qtdTot = row.number(QStringLiteral("QTDTOT"));
    order.tabela = row.text(QStringLiteral("TABELA"));
    return order;
}

const QStringList &ServerItem::fields()
{
    static const QStringList names{
        QStringLiteral("FORNECEDOR"), QStringLiteral("CLASSE"),     QStringLiteral("SEQUSUARIO"),
        QStringLiteral("SEQ"),        QStringLiteral("CODPRO"),     QStringLiteral("QUANTIDADE"),
        QStringLiteral("VALUNI"),     QStringLiteral("VALTOT"),     QStringLiteral("DESPRO"),
        QStringLiteral("DESPER"),     QStringLiteral("IPI"),        QStringLiteral("VALBRU"),
        QStringLiteral("DESVAL")};
    return names;
}

ServerItem ServerItem::read(const ServerRow &row)
{
    ServerItem item;
    item.fornecedor = row.integer(QStringLiteral("FORNECEDOR"));
    item.classe = row.integer(QStringLiteral("CLASSE"));
    item.seqUsuario = row.integer(QStringLiteral("SEQUSUARIO"));
    item.seq = row.integer(QStringLiteral("SEQ"));
    item.codPro = row.text(QStringLiteral("CODPRO"));
    item.quantidade = row.number(QStringLiteral("QUANTIDADE"));
    item.valUni = row.number(QStringLiteral("VALUNI"));
    item.valTot = row.number(QStringLiteral("VALTOT"));
    item.desPro = row.text(QStringLiteral("DESPRO"));
    item.desPer = row.money(QStringLiteral("DESPER"));
    item.ipi = row.money(QStringLiteral("IPI"));
    item.valBru = row.money(QStringLiteral("VALBRU"));
    item.desVal = row.money(QStringLiteral("DESVAL"));
    return item;
}

QVariantMap ReceivedOrderWrite::headerRow(const ServerOrder &order, const KeptPhoneOrder &kept, int pedido, int clientCode,
                                          const QString &buyer)
{
    const auto text = [](const char *value) { return QVariant(QString::fromLatin1(value)); };
    return {
        {QStringLiteral("PEDIDO"), pedido},
        {QStringLiteral("PEDIDOREP"), text("0")},
        {QStringLiteral("PEDIDOVENDEDOR"), order.pedido},
        {QStringLiteral("CODIGOVENDEDOR"), order.codVen},
        {QStringLiteral("CODIGOCLIENTE"), clientCode},
        {QStringLiteral("CODIGOFORNECEDOR"), kPhoneOrderManufacturer},
        {QStringLiteral("CODIGOTRANSPORTADORA"), 0},
        {QStringLiteral("DATAPEDIDO"), order.datPed},
        {QStringLiteral("DATAENTREGA"), text("IMEDIATO")},
        {QStringLiteral("COMPRADOR"), buyer},
        {QStringLiteral("FORMAPAGAMENTO"), order.forPag},
        {QStringLiteral("OBSERVACAO"), order.ob1 + kLineEnd + order.ob2 + kLineEnd},
        {QStringLiteral("OBSERVACAONOTA"), text(".")},
        {QStringLiteral("CONDICAOPAGAMENTO"), order.conPag},
        {QStringLiteral("VALORPEDIDO"), kept.figures.total},
        {QStringLiteral("VALORENTREGUE"), 0.0},
        {QStringLiteral("VALORCOMISSAO"), 0.0},
        {QStringLiteral("SALDOPEDIDO"), 0.0},
        {QStringLiteral("SALDOCOMISSAO"), 0.0},
        {QStringLiteral("LANCADO"), 0},
        {QStringLiteral("COLECAO"), text("..")},
        {QStringLiteral("TOTIPI"), kept.figures.ipi},
        {QStringLiteral("REAJUSTE"), 0},
        {QStringLiteral("REAJUSTECONDICIONAL"), text(".")},
        {QStringLiteral("TOTDES"), kept.figures.discount},
        {QStringLiteral("DESMUL"), text(".")},
        {QStringLiteral("COMISSAOVENDEDOR"), 0.0},
        {QStringLiteral("COMISSAOPAGAVENDEDOR"), 0.0},
        {QStringLiteral("PERCAPL"), 0.0},
        {QStringLiteral("FORMAAPL"), text(".")},
        {QStringLiteral("QTDTOTAL"), order.qtdTot},
        {QStringLiteral("ESTADO"), 0},
        {QStringLiteral("TABELA"), text("..")},
        {QStringLiteral("PEDSEQREP"), 0},
        {QStringLiteral("TABIND"), 0},
        {QStringLiteral("BORDERO"), 0},
        {QStringLiteral("FRETE"), text(".")},
        {QStringLiteral("CANCELADO"), 0},
        {QStringLiteral("MOTIVO"), text(".")},
        {QStringLiteral("COTA"), 0},
        {QStringLiteral("PERAJU"), 0.0},
        {QStringLiteral("DIF"), 0.0},
        {QStringLiteral("TOTSUBTRI"), kept.figures.st},
        {QStringLiteral("DIFIPI"), 0.0},
        {QStringLiteral("PERFAT"), 0.0},
        {QStringLiteral("PERCOMREP"), 0.0},
        {QStringLiteral("REFERENCIA"), order.tabela},
        {QStringLiteral("PERNFPF"), 0.0},
        {QStringLiteral("VALORPF"), 0.0},
        {QStringLiteral("VALORPD"), 0.0},
        {QStringLiteral("SEL"), text(".")},
        {QStringLiteral("VALDESDIG"), kept.ownDiscount},
        {QStringLiteral("ORDCOM"), text("..")},
        {QStringLiteral("PERCOMVEN"), 0.0},
        {QStringLiteral("PROGRAMADO"), 0},
        {QStringLiteral("DATAPROGRAMACAO"), QVariant()},
        {QStringLiteral("ENTFAT"), 0},
        {QStringLiteral("VALPEDCOM"), 0.0},
        {QStringLiteral("REDESPACHE"), 0},
    };
}

QVariantMap ReceivedOrderWrite::itemRow(const ServerItem &item, const StoredItemValues &kept,
                                        const RecalculatedItem &line, int pedido)
{
    const auto text = [](const char *value) { return QVariant(QString::fromLatin1(value)); };
    QVariantMap row{
        {QStringLiteral("PEDIDO"), pedido},
        {QStringLiteral("FORNECEDOR"), item.fornecedor},
        {QStringLiteral("CLASSE"), item.classe},
        {QStringLiteral("SEQUSUARIO"), item.seqUsuario},
        {QStringLiteral("COR"), text(".")},
        {QStringLiteral("SEQ"), item.seq},
        {QStringLiteral("ITEM"), item.seq},
        {QStringLiteral("PRODUTO"), item.codPro},
        {QStringLiteral("QTDTOTAL"), line.quantity},
        {QStringLiteral("PRECOUNITARIO"), line.unitPrice},
        {QStringLiteral("PRECOTOTAL"), line.lineTotal},
        {QStringLiteral("DESCRICAO"), item.desPro},
        {QStringLiteral("TIPO"), text(" ")},
        {QStringLiteral("PERCDES"), kept.discountPercent},
        {QStringLiteral("IPI"), 0.0},
        {QStringLiteral("IPIPER"), kept.ipiRate},
        {QStringLiteral("VALORDIGITADO"), kept.typedPrice},
        {QStringLiteral("DES"), text(" ")},
        {QStringLiteral("COMPLEMENTO"), text(".")},
        {QStringLiteral("UNIDADE"), text(" ")},
        {QStringLiteral("SUBTRI"), kept.stRate},
        {QStringLiteral("VALLIQCOMIMP"), 0.0},
        {QStringLiteral("CODESC"), 0},
        {QStringLiteral("COMDES"), text(" ")},
        {QStringLiteral("VALDES"), kept.valueDiscountPerUnit},
    };
    for (int t = 1; t <= 15; ++t)
        row.insert(QStringLiteral("T%1").arg(t), 0.0);
    return row;
}

int ReceivedOrderWrite::earlierCopy(const ServerOrder &order, int clientCode)
{
    Statement copy(m_dm.DalmorQuib,
                   QStringLiteral("select PEDIDO from CAPPED where PEDIDOVENDEDOR = ? and CODIGOVENDEDOR = ? "
                                  "and CODIGOCLIENTE = ? and DATAPEDIDO = ? order by PEDIDO"));
    return copy.scalar({order.pedido, order.codVen, clientCode, order.datPed}).toInt();
}

QString ReceivedOrderWrite::earlierCopyRefusal(const ServerOrder &order, int clientCode)
{
    const int earlier = earlierCopy(order, clientCode);
    if (earlier == 0)
        return {};
    const QString refusal = OrderDeletion(m_dm).refusal(earlier);
    return refusal.isEmpty() ? QString() : QStringLiteral("Já recebido como pedido %1: %2").arg(earlier).arg(refusal);
}

KeptPhoneOrder ReceivedOrderWrite::check(const ServerOrder &order, const std::vector<ServerItem> &items)
{
    // A server that wrote the header and not yet the items (or not all of them) sends them on a
    // later run: taken now, the order would be stored without them, and deleted there.
    if (items.empty())
        throw ServerValueError(QStringLiteral("o pedido não tem itens no servidor (podem não ter sido gravados ainda)"));
    double pieces = 0;
    for (const ServerItem &item : items)
        pieces += item.quantidade;
    if (!std::isfinite(pieces) || std::fabs(pieces - order.qtdTot) > kQuantityTolerance)
        throw ServerValueError(QStringLiteral("os itens somam %1 peças e o pedido %2 (podem não ter sido gravados todos "
                                              "ainda)")
                                   .arg(plainNumberText(pieces), plainNumberText(order.qtdTot)));
    // The product as the stock exit finds it.
    Statement product(m_dm.DalmorQuibTransFB,
                      QStringLiteral("select count(*) from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? "
                                     "and SEQ_USUARIO = ? and COD_DA_FABRICA = ?"));
    for (const ServerItem &item : items) {
        if (!std::isfinite(item.quantidade) || item.quantidade <= 0)
            throw ServerValueError(QStringLiteral("o item %1 (produto %2) tem a quantidade %3, que não é maior que zero")
                                       .arg(item.seq)
                                       .arg(item.codPro, plainNumberText(item.quantidade)));
        if (item.quantidade < kMinQuantity || item.quantidade > kMaxQuantity)
            throw ServerValueError(QStringLiteral("o item %1 (produto %2) tem a quantidade %3, fora do que um pedido "
                                                  "comporta (de 0,001 a 1.000.000)")
                                       .arg(item.seq)
                                       .arg(item.codPro, quantityAsSent(item.quantidade)));
        if (!std::isfinite(item.valUni) || item.valUni < 0)
            throw ServerValueError(QStringLiteral("o item %1 (produto %2) tem o preço unitário %3, menor que zero")
                                       .arg(item.seq)
                                       .arg(item.codPro, plainNumberText(item.valUni)));
        if (!std::isfinite(item.desVal) || item.desVal < 0)
            throw ServerValueError(QStringLiteral("o item %1 (produto %2) tem o desconto %3, menor que zero")
                                       .arg(item.seq)
                                       .arg(item.codPro, plainNumberText(item.desVal)));
        // The line is its pieces at their price less its discount, as every printout adds it.
        const double line = item.quantidade * item.valUni - item.desVal;
        if (!std::isfinite(item.valTot) || !std::isfinite(line) || std::fabs(item.valTot - line) > kLineTolerance)
            throw ServerValueError(QStringLiteral("o item %1 (produto %2) vale %3, e não %4 x %5 menos o desconto de %6")
                                       .arg(item.seq)
                                       .arg(item.codPro, plainNumberText(item.valTot), plainNumberText(item.quantidade),
                                            plainNumberText(item.valUni), plainNumberText(item.desVal)));
        if (product.scalar({item.fornecedor, item.classe, item.seqUsuario, item.codPro}).toInt() == 0)
            throw ServerValueError(QStringLiteral("o produto %1 do item %2 (representada %3, classe %4, seq. %5) "
                                                  "não está cadastrado")
                                       .arg(item.codPro)
                                       .arg(item.seq)
                                       .arg(item.fornecedor)
                                       .arg(item.classe)
                                       .arg(item.seqUsuario));
    }
    // The order is worth what its items are, or that less its own discount: a value below
    // nothing, a discount below nothing, or a value its items do not make (some not written yet,
    // or the value written wrong), is not the order taken.
    if (order.valTot < 0)
        throw ServerValueError(QStringLiteral("o valor do pedido (%1) é menor que zero").arg(plainNumberText(order.valTot)));
    if (!std::isfinite(order.desVal) || order.desVal < 0)
        throw ServerValueError(QStringLiteral("o desconto do pedido (%1) é menor que zero").arg(plainNumberText(order.desVal)));
    double itemsValue = 0;
    for (const ServerItem &item : items)
        itemsValue += item.valTot;
    const auto makes = [&order](double value) {
        return std::isfinite(value) && std::fabs(roundCents(value) - roundCents(order.valTot)) <= kValueTolerance;
    };
    const bool ownDiscount = !makes(itemsValue);
    if (ownDiscount && !(order.desVal > 0 && makes(itemsValue - order.desVal))) {
        QString why = QStringLiteral("os itens somam %1 e o pedido vale %2")
                          .arg(plainNumberText(roundCents(itemsValue)), plainNumberText(order.valTot));
        if (order.desVal > 0)
            why += QStringLiteral(", nem descontados os %1 do desconto do pedido").arg(plainNumberText(order.desVal));
        throw ServerValueError(why);
    }
    // What the order keeps without taxes is what the phone agreed with the client, but for the
    // rounding this system's arithmetic makes on every line.
    const ManufacturerFlags switches = switchesInPlace(m_dm.DalmorQuibTransFB, kPhoneOrderManufacturer);
    KeptPhoneOrder kept =
        keptPhoneOrder(items, ownDiscount ? order.desVal : 0.0, order.valTot, calculationSwitches(switches.text()));
    if (!std::isfinite(kept.figures.net) || std::fabs(kept.figures.net - roundCents(order.valTot)) > kKeptTolerance) {
        QString why = QStringLiteral("pela conta deste sistema o pedido vale %1 sem impostos")
                          .arg(plainNumberText(kept.figures.net));
        if (ownDiscount)
            why += QStringLiteral(", descontados os %1 do desconto do pedido").arg(plainNumberText(order.desVal));
        throw ServerValueError(why + QStringLiteral(", e não %1").arg(plainNumberText(roundCents(order.valTot))));
    }
    return kept;
}

int ReceivedOrderWrite::store(const ServerOrder &order, const std::vector<ServerItem> &items, int clientCode,
                              const QString &buyer)
{
    const KeptPhoneOrder kept = check(order, items);
    OrderWrite write(m_dm);
    if (const int earlier = earlierCopy(order, clientCode); earlier != 0) {
        if (const QString refusal = earlierCopyRefusal(order, clientCode); !refusal.isEmpty())
            throw DbError(refusal);
        OrderDeletion(m_dm).removeWithin(earlier);
    }
    const int pedido = OrderNumbering(m_dm).reserveWithin();
    // The shared queries run inside the transactions of the order logic.
    insertOrderHeaderRow(m_dm.QCapPed, headerRow(order, kept, pedido, clientCode, buyer));
    const TableDef &itemTable = schemaTable(QStringLiteral("IMPPED"));
    for (std::size_t at = 0; at < items.size(); ++at)
        insertRow(m_dm.QImpPed, itemTable, itemRow(items[at], kept.items[at], kept.lines[at], pedido));
    // As every order received is stored: by the switches in place, from its rows as they stand.
    storeReceivedOrderFigures(m_dm, pedido);
    OrderStock(m_dm).BaixaEstoquePedido(pedido);
    write.commit();
    return pedido;
}

} // namespace repquib
