/*
 * Answers the posting's and settlement's questions with one bound select each, copying the columns
 * into plain structs so that callers hold no open statement. A lookup by key gives nothing when no
 * row matches, and a list comes back empty. Nulls become 0 except where an optional keeps "not
 * filled in" apart from a stored 0. Columns are read by position, so a select list and the value()
 * indexes under it must change together. The order's items are the one read that spans two
 * connections.
 */
#include "finance/settlement_reads.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"

namespace repquib {

namespace {

int integerOf(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}

// Amounts and percentages carry four places; the engine's fixed point may arrive as a
// neighbouring double.
double numberOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : roundMoney(value.toDouble());
}

// For columns where a missing value and 0 must stay distinct: null gives nullopt, a stored 0 gives
// 0.0.
std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return roundMoney(value.toDouble());
}

// Shared by the two rate lookups, which differ only in table and key. The select must return
// PERCOM first and CONCOM second, and the key must follow the order of its placeholders. One row
// at most is used, and its values are copied out before the statement closes.
std::optional<SalesPersonRate> rateRow(Statement &statement, const QVariantList &key)
{
    statement.exec(key);
    std::optional<SalesPersonRate> rate;
    if (statement.next())
        rate = SalesPersonRate{numberOf(statement.value(0)), integerOf(statement.value(1))};
    statement.close();
    return rate;
}

} // namespace

std::optional<SettlementOrder> readSettlementOrder(FbConnection &main, int pedido)
{
    Statement read(main, QStringLiteral(
        "select CODIGOFORNECEDOR, CODIGOCLIENTE, CODIGOVENDEDOR, DATAPEDIDO, VALORPEDIDO, TOTIPI, TOTSUBTRI, "
        "PERCOMREP, PERCOMVEN, VALORENTREGUE, VALORCOMISSAO, SALDOCOMISSAO, COMISSAOPAGAVENDEDOR, PROGRAMADO, "
        "DATAPROGRAMACAO, CONDICAOPAGAMENTO, VALORPD, PERAJU, COMISSAOVENDEDOR, SALDOPEDIDO from CAPPED where PEDIDO = ?"));
    read.exec({pedido});
    if (!read.next())
        return std::nullopt;
    SettlementOrder order;
    order.pedido = pedido;
    order.codigoFornecedor = integerOf(read.value(0));
    order.codigoCliente = integerOf(read.value(1));
    order.codigoVendedor = integerOf(read.value(2));
    // A null date becomes an invalid QDate, not a default day, so users of this field and of
    // dataProgramacao need isValid() to tell.
    order.dataPedido = read.value(3).toDate();
    order.commission.valorPedido = numberOf(read.value(4));
    // The two tax totals stay optional inside the commission data, unlike the amounts around them,
    // which read null as 0.
    order.commission.totIpi = optionalNumber(read.value(5));
    order.commission.totSubTri = optionalNumber(read.value(6));
    order.commission.perComRep = numberOf(read.value(7));
    order.perComVen = numberOf(read.value(8));
    order.valorEntregue = numberOf(read.value(9));
    order.valorComissao = numberOf(read.value(10));
    order.saldoComissao = numberOf(read.value(11));
    order.comissaoPagaVendedor = numberOf(read.value(12));
    order.programado = integerOf(read.value(13));
    order.dataProgramacao = read.value(14).toDate();
    order.condicaoPagamento = read.value(15).toString();
    order.valorPd = numberOf(read.value(16));
    order.perAju = numberOf(read.value(17));
    order.comissaoVendedor = numberOf(read.value(18));
    order.saldoPedido = numberOf(read.value(19));
    read.close();
    return order;
}

std::optional<SettlementManufacturer> readSettlementManufacturer(FbConnection &master, int codigo)
{
    Statement read(master, QStringLiteral(
        "select NOME, COMIPI, PERCENTUALCOMISSAO, PAGCOM, PERCOMFAT from REPRES where CODIGO = ?"));
    read.exec({codigo});
    if (!read.next())
        return std::nullopt;
    SettlementManufacturer manufacturer;
    manufacturer.nome = read.value(0).toString();
    // A null COMIPI leaves the member as CommissionManufacturer initialises it, instead of forcing
    // it to 0 as integerOf() would.
    if (!read.value(1).isNull())
        manufacturer.commission.comIpi = read.value(1).toInt();
    manufacturer.commission.percentualComissao = numberOf(read.value(2));
    manufacturer.pagCom = integerOf(read.value(3));
    // Null stays apart from 0 percent here: no share given is not the same as a share of nothing.
    manufacturer.perComFat = optionalNumber(read.value(4));
    read.close();
    return manufacturer;
}

std::optional<SalesPerson> readSalesPerson(FbConnection &master, int codigo)
{
    Statement read(master, QStringLiteral("select NOME, COMISSAO, CONCOM from VENDEDOR where CODIGO = ?"));
    read.exec({codigo});
    if (!read.next())
        return std::nullopt;
    // Filled by position, so the order here must match the members of SalesPerson: name, rate,
    // release flag.
    SalesPerson person{read.value(0).toString(), numberOf(read.value(1)), integerOf(read.value(2))};
    read.close();
    return person;
}

// The sales person comes first here but second in readManufacturerRate(). All the codes are plain
// integers, so swapped arguments compile and simply look up another row.
std::optional<SalesPersonRate> readClientRate(FbConnection &main, int codVen, int codRep, int codCli)
{
    Statement read(main, QStringLiteral(
        "select PERCOM, CONCOM from VENREPCLI where CODVEN = ? and CODREP = ? and CODCLI = ?"));
    return rateRow(read, {codVen, codRep, codCli});
}

std::optional<SalesPersonRate> readManufacturerRate(FbConnection &main, int codRep, int codVen)
{
    Statement read(main, QStringLiteral("select PERCOM, CONCOM from VENREPCOM where CODREP = ? and CODVEN = ?"));
    return rateRow(read, {codRep, codVen});
}

// Sorting by sales person gives the same sequence on each read of the same split. An order without
// one gives an empty vector.
std::vector<SplitShare> readSplit(FbConnection &main, int pedido)
{
    Statement read(main, QStringLiteral("select VENDEDOR, COMISSAO from RATCOM where PEDIDO = ? order by VENDEDOR"));
    read.exec({pedido});
    std::vector<SplitShare> shares;
    while (read.next())
        shares.push_back({integerOf(read.value(0)), numberOf(read.value(1))});
    read.close();
    return shares;
}

// The number is matched together with its manufacturer, so the same number under another REP does
// not count as taken.
std::optional<int> invoiceOwner(FbConnection &main, int codRep, const QString &nf)
{
    Statement read(main, QStringLiteral("select PEDIDO from NFPED where REP = ? and NF = ?"));
    const QVariant pedido = read.scalar({codRep, nf});
    read.close();
    if (pedido.isNull())
        return std::nullopt;
    return pedido.toInt();
}

// Works in two passes: the item rows are collected from one connection, then each product's
// percentage is looked up on the other. Line carries the two product keys between the passes, as
// raw variants so that a null code stays recognisable.
std::vector<CommissionItem> readCommissionItems(TDMTab &dm, int pedido)
{
    struct Line {
        CommissionItem item;
        QVariant fornecedor;
        QVariant produto;
    };
    std::vector<Line> lines;
    {
        // The inner block ends this statement's life before the product lookups begin.
        Statement read(dm.DalmorQuib, QStringLiteral(
            "select FORNECEDOR, PRODUTO, PRECOTOTAL, VALORDIGITADO, QTDTOTAL, IPIPER, SUBTRI from IMPPED "
            "where PEDIDO = ? order by ITEM"));
        read.exec({pedido});
        while (read.next()) {
            Line line;
            line.fornecedor = read.value(0);
            line.produto = read.value(1);
            line.item.precoTotal = numberOf(read.value(2));
            line.item.valorDigitado = numberOf(read.value(3));
            line.item.qtdTotal = numberOf(read.value(4));
            line.item.ipiPer = numberOf(read.value(5));
            line.item.subTri = numberOf(read.value(6));
            lines.push_back(line);
        }
        read.close();
    }
    std::vector<CommissionItem> items;
    items.reserve(lines.size());
    // One statement serves all the lines, with new values bound each time, which is why it is
    // closed after each lookup.
    Statement product(dm.DalmorQuibTransFB, QStringLiteral(
        "select first 1 PERCOM from PRODUTO where COD_DA_FABRICA = ? and COD_LINHA = ?"));
    for (Line &line : lines) {
        // In SQL a comparison with null matches no row, so a line missing either code skips the
        // query and keeps the item's initial rate.
        if (!line.produto.isNull() && !line.fornecedor.isNull()) {
            line.item.productRate = numberOf(product.scalar({line.produto, line.fornecedor}));
            product.close();
        }
        // Outside the condition, so no line is dropped: three rows, the second without PRODUTO,
        // make two lookups but three items in ITEM order.
        items.push_back(line.item);
    }
    return items;
}

} // namespace repquib
