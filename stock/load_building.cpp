/*
 * Builds a load out of a list of order numbers. Both public entry points run monta, which opens an
 * Escrita, claims a name by inserting the header, then reads and writes the orders one by one,
 * deletes the headers that lost their last line and commits. The helpers work on m_escrita,
 * m_carga and m_esvaziadas, so they can be called only while monta runs. The returned summary is
 * computed in memory from the orders just read, not queried back.
 */
#include "stock/load_building.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/numbered_insert.h"

#include <QScopeGuard>
#include <QSet>

#include <vector>

namespace repquib {

namespace {

// Widths of the CARGA columns an order item is copied into.
constexpr int kProdutoWidth = 20;
constexpr int kDescricaoWidth = 90;

} // namespace

// The transaction of one build and its statements, prepared once inside it.
struct MontagemCarga::Escrita {
    // cargasAbertas and retira must keep the same condition, since the first lists the loads the
    // second deletes from. Written as "not exists ... EFETIVADO = ?", it also takes as open a load
    // whose header is missing or holds null, which a plain "<>" on the header would leave out.
    explicit Escrita(FbConnection &main)
        : transacao(main),
          cabecalho(main, QStringLiteral("NOMECARGA"), QStringLiteral("insert into NomeCarga values (?, ?, ?, ?, ?)")),
          lista(main, QStringLiteral("NOMECARGAPEDIDOS"),
                QStringLiteral("insert into NomeCargaPedidos values (?, ?, ?, ?)")),
          linha(main, QStringLiteral("CARGA"), QStringLiteral("insert into CARGA values (?, ?, ?, ?, ?, ?, ?)")),
          nomeUsado(main, QStringLiteral("select 1 from RDB$DATABASE where "
                                         "exists (select 1 from NOMECARGA where DESCRICAONOMECARGA = ?) "
                                         "or exists (select 1 from NOMECARGAPEDIDOS where DESCRICAONOMECARGA = ?) "
                                         "or exists (select 1 from CARGA where DESCRICAONOMECARGA = ?)")),
          pedido(main, QStringLiteral("select DATAPEDIDO, OBSERVACAO, CODIGOFORNECEDOR from CAPPED where PEDIDO = ?")),
          itens(main, QStringLiteral("select ITEM, PRODUTO, DESCRICAO, QTDTOTAL from IMPPED where PEDIDO = ? "
                                     "order by ITEM")),
          cargasAbertas(main, QStringLiteral("select distinct C.DESCRICAONOMECARGA from CARGA C where C.PEDIDO = ? "
                                             "and not exists (select 1 from NOMECARGA N where "
                                             "N.DESCRICAONOMECARGA = C.DESCRICAONOMECARGA and N.EFETIVADO = ?)")),
          retira(main, QStringLiteral("delete from CARGA C where C.PEDIDO = ? and not exists (select 1 from "
                                      "NOMECARGA N where N.DESCRICAONOMECARGA = C.DESCRICAONOMECARGA "
                                      "and N.EFETIVADO = ?)")),
          temLinha(main, QStringLiteral("select first 1 ID from CARGA where DESCRICAONOMECARGA = ?")),
          eliminaCabecalho(main, QStringLiteral("delete from NOMECARGA where DESCRICAONOMECARGA = ?"))
    {
    }

    // Declared first because members are constructed in declaration order and destroyed in
    // reverse: the statements are prepared after the transaction starts and are gone before it
    // ends.
    FbTransaction transacao;
    // The three inserts name no columns, so values must follow the table's column order. Each has
    // one placeholder more than its callers pass values, which leaves room for the row's number.
    NumberedInsert cabecalho;
    NumberedInsert lista;
    NumberedInsert linha;
    Statement nomeUsado;
    Statement pedido;
    Statement itens;
    Statement cargasAbertas;
    Statement retira;
    Statement temLinha;
    Statement eliminaCabecalho;
};

MontagemCarga::MontagemCarga(TDMTab &dm) : m_dm(dm) {}

// Defined here, where Escrita is complete; unique_ptr cannot destroy a type that the header only
// declares.
MontagemCarga::~MontagemCarga() = default;

CargaMontada MontagemCarga::MontaCargaProduto(const QList<int> &pedidos)
{
    return monta(TipoCarga::PorProduto, pedidos);
}

CargaMontada MontagemCarga::MontaCargaClasse(const QList<int> &pedidos)
{
    return monta(TipoCarga::PorClasse, pedidos);
}

CargaMontada MontagemCarga::monta(TipoCarga tipo, const QList<int> &pedidos)
{
    m_carga = CargaMontada();
    m_esvaziadas.clear();
    m_escrita.reset();
    m_escrita = std::make_unique<Escrita>(m_dm.DalmorQuib);
    // Releases the statements and the transaction on each way out, including a DbError thrown
    // halfway.
    const auto fim = qScopeGuard([this] { m_escrita.reset(); });
    Escrita &e = *m_escrita;
    const QString nome = CriaNomeCarga(tipo);

    std::vector<PedidoDaCarga> lidos;
    QSet<int> vistos;
    for (int numero : pedidos) {
        // An order listed twice is loaded once: 7, 9, 7 loads 7 and 9. In a load by product its
        // lines would otherwise be written twice.
        if (vistos.contains(numero))
            continue;
        vistos.insert(numero);
        if (progresso)
            progresso(numero);
        e.pedido.exec({numero});
        if (!e.pedido.next())
            continue; // the order was deleted after it was listed
        const QVariant dataPedido = e.pedido.value(0);
        // The braces follow the field order of PedidoDaCarga, not the select: column 2 is the
        // manufacturer, column 1 the remark.
        PedidoDaCarga pedido{numero, e.pedido.value(2).toInt(), e.pedido.value(1).toString(), {}};
        e.pedido.close();

        // Must come before this order's new lines are written. The new load is itself open, so a
        // later delete would remove them too.
        if (tipo == TipoCarga::PorClasse)
            RetiraPedidoCargas(numero);
        e.itens.exec({numero});
        while (e.itens.next()) {
            LinhaCarga linha;
            linha.descricaoNomeCarga = nome;
            linha.itemPed = e.itens.value(0).toInt();
            // Firebird refuses text longer than its column, so it is cut first. The summary uses
            // the cut values as well and therefore agrees with the CARGA rows.
            linha.produto = e.itens.value(1).toString().left(kProdutoWidth);
            linha.descricaoProduto = e.itens.value(2).toString().left(kDescricaoWidth);
            linha.qtdPed = e.itens.value(3).toDouble();
            linha.pedido = numero;
            pedido.linhas.push_back(std::move(linha));
        }
        // An order without items still gets its row in the order list and counts as loaded.
        e.lista.insert({nome, numero, dataPedido});
        for (LinhaCarga &linha : pedido.linhas)
            GravaLinhaCarga(linha);
        m_carga.pedidos << numero;
        lidos.push_back(std::move(pedido));
    }
    // A load whose orders all moved into this one is left without lines.
    for (const QString &antiga : std::as_const(m_esvaziadas))
        EliminaCargaVazia(antiga);
    e.transacao.commit();
    m_carga.resumo = RemontaCargaProduto(lidos);
    // When no order was found the remark stays empty; the header has been committed all the same,
    // with no lines.
    if (!lidos.empty())
        m_carga.ObsPed = lidos.back().observacao;
    return m_carga;
}

// RDB$DATABASE has exactly one row, so the query returns one row when one of the three tables
// holds the name and none otherwise. The name is bound once per table.
bool MontagemCarga::nomeLivre(const QString &nome)
{
    Statement &usado = m_escrita->nomeUsado;
    usado.exec({nome, nome, nome});
    const bool livre = !usado.next();
    usado.close();
    return livre;
}

QString MontagemCarga::CriaNomeCarga(TipoCarga tipo)
{
    const QDateTime momento = agora.isValid() ? agora : QDateTime::currentDateTime();
    const QString minuto = QStringLiteral("Carga") + momento.toString(QStringLiteral("yyyyMMddHHmm"));
    // At 14:07:09 the name ends in 1407; if that is taken, in 140709, then 140709-2, 140709-3 and
    // so on until one is free.
    QString nome = minuto;
    if (!nomeLivre(nome)) {
        const QString segundo = minuto + momento.toString(QStringLiteral("ss"));
        nome = segundo;
        for (int sufixo = 2; !nomeLivre(nome); ++sufixo)
            nome = segundo + QStringLiteral("-%1").arg(sufixo);
    }
    m_carga.NomCar = nome;
    // Name and date come from the same moment, so they agree even around midnight. The type is
    // stored as 0 or 1, and the effectuation takes from lots only when it reads 1.
    m_carga.id = m_escrita->cabecalho.insert(
        {QStringLiteral("N"), nome, momento.date(), static_cast<int>(tipo)});
    return nome;
}

void MontagemCarga::RetiraPedidoCargas(int pedido)
{
    Escrita &e = *m_escrita;
    const QString efetivada = QStringLiteral("S");
    // The names are collected before the delete, because afterwards the rows that show them are
    // gone. They are only candidates: a load that lost one of its three orders still has lines and
    // keeps its header.
    e.cargasAbertas.exec({pedido, efetivada});
    bool algumaCarga = false;
    while (e.cargasAbertas.next()) {
        algumaCarga = true;
        const QString nome = e.cargasAbertas.value(0).toString();
        if (!m_esvaziadas.contains(nome))
            m_esvaziadas << nome;
    }
    if (algumaCarga)
        e.retira.exec({pedido, efetivada});
}

void MontagemCarga::EliminaCargaVazia(const QString &nome)
{
    Escrita &e = *m_escrita;
    e.temLinha.exec({nome});
    const bool vazia = !e.temLinha.next();
    e.temLinha.close();
    if (vazia)
        e.eliminaCabecalho.exec({nome});
}

void MontagemCarga::GravaLinhaCarga(const LinhaCarga &linha)
{
    // The number given to the row is not copied back, so LinhaCarga::id stays 0 in the lines monta
    // keeps.
    m_escrita->linha.insert({linha.descricaoNomeCarga, linha.produto, linha.descricaoProduto, linha.qtdPed,
                             linha.itemPed, linha.pedido});
    ++m_carga.linhas;
}

} // namespace repquib
