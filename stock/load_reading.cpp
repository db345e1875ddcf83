/*
 * Rebuilds a stored load from its tables and passes it to the lot allocation or the product
 * summary. pedidos() reads the lines and the order list separately and joins them by order number;
 * classes() then works from that result, looking up a class for each product loaded. Orders and
 * lines come from DalmorQuib, products and classes from DalmorQuibTransFB. LeituraCarga itself
 * runs only selects, and alocaCarga chains its steps with the lots in stock.
 */
#include "stock/load_reading.h"

#include "data/dmtab.h"
#include "data/statement.h"

#include <QSet>

#include <map>

namespace repquib {

std::optional<NomeCarga> LeituraCarga::cabecalho(const QString &nome)
{
    Statement select(m_dm.DalmorQuib, QStringLiteral("select first 1 ID, EFETIVADO, DESCRICAONOMECARGA, DATACARGA, TIPO "
                                                     "from NOMECARGA where DESCRICAONOMECARGA = ? order by ID"));
    select.exec({nome});
    if (!select.next())
        return std::nullopt;
    // A null TIPO reads as 0, which is a load by product.
    NomeCarga header{select.value(0).toInt(), select.value(1).toString(), select.value(2).toString(),
                     select.value(3).toDate(), select.value(4).toInt()};
    select.close();
    return header;
}

std::vector<PedidoDaCarga> LeituraCarga::pedidos(const QString &nome)
{
    // The load's lines, grouped by order.
    std::map<int, std::vector<LinhaCarga>> linhas;
    // push_back keeps the order of the rows, so the sort by ITEMPED and ID becomes the order of
    // the lines inside each order.
    Statement lines(m_dm.DalmorQuib, QStringLiteral("select ID, DESCRICAONOMECARGA, PRODUTO, DESCRICAOPRODUTO, QTDPED, "
                                                    "ITEMPED, PEDIDO from CARGA where DESCRICAONOMECARGA = ? "
                                                    "order by PEDIDO, ITEMPED, ID"));
    lines.exec({nome});
    while (lines.next()) {
        LinhaCarga linha{lines.value(0).toInt(),    lines.value(1).toString(), lines.value(2).toString(),
                         lines.value(3).toString(), lines.value(4).toDouble(), lines.value(5).toInt(),
                         lines.value(6).toInt()};
        linhas[linha.pedido].push_back(std::move(linha));
    }

    std::vector<PedidoDaCarga> pedidos;
    QSet<int> listados;
    // The left join keeps a listed order that has no CAPPED row; it comes out with manufacturer 0
    // and an empty remark.
    Statement list(m_dm.DalmorQuib, QStringLiteral("select P.PEDIDO, C.CODIGOFORNECEDOR, C.OBSERVACAO "
                                                   "from NOMECARGAPEDIDOS P left join CAPPED C on C.PEDIDO = P.PEDIDO "
                                                   "where P.DESCRICAONOMECARGA = ? order by P.ID"));
    list.exec({nome});
    while (list.next()) {
        const int pedido = list.value(0).toInt();
        if (listados.contains(pedido))
            continue;
        listados.insert(pedido);
        pedidos.push_back({pedido, list.value(1).toInt(), list.value(2).toString(), {}});
    }
    Statement header(m_dm.DalmorQuib,
                     QStringLiteral("select CODIGOFORNECEDOR, OBSERVACAO from CAPPED where PEDIDO = ?"));
    // The map runs by ascending order number, which gives the unlisted orders their place. With
    // 30, 10, 30 in the list and lines for 10, 20 and 30, the result is 30, 10, 20.
    for (const auto &[pedido, unused] : linhas) {
        if (listados.contains(pedido))
            continue;
        header.exec({pedido});
        PedidoDaCarga semLista{pedido, 0, QString(), {}};
        if (header.next()) {
            semLista.codigoFornecedor = header.value(0).toInt();
            semLista.observacao = header.value(1).toString();
        }
        // The same statement is run again for the next order, so its cursor is closed after each
        // one.
        header.close();
        pedidos.push_back(std::move(semLista));
    }
    for (PedidoDaCarga &pedido : pedidos) {
        // A listed order without lines stays in the result with an empty vector. Moving the lines
        // out is possible because each order number occurs once in pedidos; a second entry would
        // find them gone.
        const auto found = linhas.find(pedido.pedido);
        if (found != linhas.end())
            pedido.linhas = std::move(found->second);
    }
    return pedidos;
}

QHash<QString, ClasseDoProduto> LeituraCarga::classes(const std::vector<PedidoDaCarga> &pedidos)
{
    // All descriptions are read once up front, which spares a query on CLASSE for each product. If
    // a code occurs twice, the first row read counts.
    QHash<QString, QString> descricoes;
    Statement classes(m_dm.DalmorQuibTransFB, QStringLiteral("select CODIGO, DESCRICAO from CLASSE order by CODIGO"));
    classes.exec();
    while (classes.next()) {
        const QString codigo = classes.value(0).toString();
        if (!descricoes.contains(codigo))
            descricoes.insert(codigo, classes.value(1).toString());
    }

    QHash<QString, ClasseDoProduto> result;
    Statement product(m_dm.DalmorQuibTransFB, QStringLiteral("select first 1 COD_CLASSE from PRODUTO "
                                                             "where COD_DA_FABRICA = ? "
                                                             "order by COD_LINHA, COD_CLASSE, SEQ_USUARIO"));
    for (const PedidoDaCarga &pedido : pedidos) {
        for (const LinhaCarga &linha : pedido.linhas) {
            // Lines that load nothing need no class, and a product already in the result is not
            // looked up again. A product whose lines are all zero or below is therefore missing
            // from the hash.
            if (linha.qtdPed <= 0 || result.contains(linha.produto))
                continue;
            ClasseDoProduto classe;
            product.exec({linha.produto});
            // A product that is not found, or has no class, keeps the default codCla. It still
            // gets an entry, so it is not queried again for its next line.
            if (product.next() && !product.value(0).isNull())
                classe.codCla = product.value(0).toString();
            product.close();
            const auto found = descricoes.constFind(classe.codCla);
            if (found != descricoes.constEnd())
                classe.descricaoClasse = *found;
            result.insert(linha.produto, classe);
        }
    }
    return result;
}

AlocacaoCarga alocaCarga(TDMTab &dm, const QString &nome)
{
    LeituraCarga leitura(dm);
    // The same list serves the class lookup and the allocation, so both see the same lines. The
    // lots are read afresh on each call: if the stock has changed, the same load can be allocated
    // differently.
    const std::vector<PedidoDaCarga> pedidos = leitura.pedidos(nome);
    const std::vector<Lote> lotes = Lotes(dm.DalmorQuib).comEstoque();
    return RemontaCargaClasse(pedidos, lotes, leitura.classes(pedidos));
}

ResumoCargaProduto resumeCargaProduto(TDMTab &dm, const QString &nome)
{
    return RemontaCargaProduto(LeituraCarga(dm).pedidos(nome));
}

} // namespace repquib
