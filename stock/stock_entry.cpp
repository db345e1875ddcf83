/*
 * Keeps incoming invoices, with a header in MOVESTECAB and lines in MOVESTE, and carries their
 * quantities into lots and product stock. A line enters its lot as soon as it is recorded, but
 * reaches the product's stock and prices only when the invoice is effectuated; Reabre takes the
 * stock back and EliminaNota undoes both. Lines can be recorded only while EFETIVADO is 0, and the
 * changes of state test the old value in the update itself. Each writing operation opens an
 * OrderWrite first and commits it last, so an early return leaves its changes uncommitted.
 */
#include "stock/stock_entry.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/numbered_insert.h"
#include "orders/order_write.h"
#include "stock/lots.h"

#include <QSet>

#include <cmath>

namespace repquib {

namespace {

const QString kLineColumns = QStringLiteral(
    "select ID, CODLINHA, CODCLASSE, SEQUSUARIO, PRODUTO, QUANTIDADE, NOTAFISCAL, LOTE, PRECOVENDA, PRECOMINIMO, "
    "PRECOCOMPRA from MOVESTE ");

// Reads by position, in the order of kLineColumns. CODLINHA is the first part of the product's key
// and also the supplier of the invoice, which is why the methods below take the supplier from
// produto.codLinha.
StockEntryLine lineOf(const Statement &select)
{
    StockEntryLine line;
    line.id = select.value(0).toInt();
    line.produto = {select.value(1).toInt(), select.value(2).toInt(), select.value(3).toInt(), select.value(4).toString()};
    line.quantidade = select.value(5).toDouble();
    line.notaFiscal = select.value(6).toString();
    line.lote = select.value(7).toString();
    line.precoVenda = select.value(8).toDouble();
    line.precoMinimo = select.value(9).toDouble();
    line.precoCompra = select.value(10).toDouble();
    return line;
}

// The lot control counts whole pieces: quantities are rounded, halves to the even one.
int wholePieces(double quantity)
{
    // 2.6 gives 3, 2.5 gives 2 and 3.5 gives 4, under the default rounding mode.
    return static_cast<int>(std::nearbyint(quantity));
}

// What effectuated loads took out of a lot (LOTEEFETIVADO): the loads by name and the
// quantity. A manufacturer's lot gives to his orders alone; one that serves every
// manufacturer to the orders of all.
struct TiradoDoLote {
    QStringList cargas;
    double quantidade = 0;
};

TiradoDoLote tiradoPorCargas(TDMTab &dm, const Lote &lote)
{
    // Passed as the last parameter: 0 makes \"? = 0\" true and so switches the manufacturer
    // condition off for a lot that serves all of them.
    const bool doFornecedor = !serveTodasRepresentadas(lote.codigoFornecedor);
    Statement select(dm.DalmorQuib, QStringLiteral(
        "select N.DESCRICAONOMECARGA, E.ID, E.CARGA from LOTEEFETIVADO E "
        "join NOMECARGAPEDIDOS P on P.PEDIDO = E.PEDIDO "
        "join NOMECARGA N on N.DESCRICAONOMECARGA = P.DESCRICAONOMECARGA and N.EFETIVADO = 'S' "
        "join CAPPED C on C.PEDIDO = E.PEDIDO "
        "where E.LOTE = ? and E.PRODUTO = ? and (C.CODIGOFORNECEDOR = ? or ? = 0) order by N.ID, E.ID"));
    select.exec({lote.lote, lote.codPro, lote.codigoFornecedor, doFornecedor ? 1 : 0});
    TiradoDoLote tirado;
    QSet<int> contados;
    while (select.next()) {
        const QString carga = select.value(0).toString();
        if (!tirado.cargas.contains(carga))
            tirado.cargas << carga;
        // An order listed in two effectuated loads brings the same LOTEEFETIVADO row twice. Row 7
        // with quantity 4 in loads A and B adds both names but counts 4, not 8.
        if (!contados.contains(select.value(1).toInt())) {
            contados.insert(select.value(1).toInt());
            tirado.quantidade = roundMoney(tirado.quantidade + select.value(2).toDouble());
        }
    }
    return tirado;
}

QString loteSemSaldoMessage(const QString &recusado, const Lote &lote, double daLinha, const TiradoDoLote &tirado)
{
    // The five texts go in with a single arg() call, which replaces the markers at once; with
    // chained calls a lot or product code containing something like %2 would be taken for a
    // marker.
    QString texto = QStringLiteral("%1: O LOTE %2 DO PRODUTO %3 TEM %4, MENOS QUE OS %5 QUE A LINHA DEU A ELE")
                        .arg(recusado, lote.lote, lote.codPro, plainNumberText(lote.estoque), plainNumberText(daLinha));
    if (tirado.cargas.isEmpty())
        texto += QStringLiteral(" - NENHUMA CARGA EFETIVADA TIROU DELE");
    else if (tirado.cargas.size() == 1)
        texto += QStringLiteral(" - A CARGA %1 TIROU %2 DELE").arg(tirado.cargas.first(), plainNumberText(tirado.quantidade));
    else
        texto += QStringLiteral(" - AS CARGAS %1 TIRARAM %2 DELE")
                     .arg(tirado.cargas.join(QStringLiteral(", ")), plainNumberText(tirado.quantidade));
    return texto + QStringLiteral(". NADA FOI ALTERADO.");
}

} // namespace

// The condition is joined into the SQL text, so it must be a fixed text of this class, with its
// values passed as parameters. If several headers match, the one with the lowest ID is taken.
std::optional<StockEntryHeader> StockEntry::cabecalhoOnde(const QString &condition, const QVariantList &values)
{
    Statement select(m_dm.DalmorQuib, QStringLiteral("select first 1 ID, NOTAFISCAL, DATAMOVIMENTO, CODIGOFORNECEDOR, "
                                                     "EFETIVADO from MOVESTECAB where ")
                                          + condition + QStringLiteral(" order by ID"));
    select.exec(values);
    if (!select.next())
        return std::nullopt;
    StockEntryHeader header{select.value(0).toInt(), select.value(1).toString(), select.value(2).toDate(),
                            select.value(3).toInt(), select.value(4).toInt()};
    select.close();
    return header;
}

std::optional<StockEntryHeader> StockEntry::cabecalho(int codigoFornecedor, const QString &notaFiscal)
{
    return cabecalhoOnde(QStringLiteral("CODIGOFORNECEDOR = ? and NOTAFISCAL = ?"), {codigoFornecedor, notaFiscal});
}

std::optional<StockEntryHeader> StockEntry::cabecalho(int id)
{
    return cabecalhoOnde(QStringLiteral("ID = ?"), {id});
}

StockEntryHeader StockEntry::criaCabecalho(int codigoFornecedor, const QString &notaFiscal, const QDate &dataMovimento)
{
    OrderWrite write(m_dm);
    NumberedInsert insert(m_dm.DalmorQuib, QStringLiteral("MOVESTECAB"),
                          QStringLiteral("insert into MOVESTECAB values (?, ?, ?, ?, ?)"));
    // Four values for five placeholders: the ID comes from NumberedInsert, which returns it. The
    // final 0 creates the invoice open.
    const int id = insert.insert({notaFiscal, dataMovimento, codigoFornecedor, 0});
    write.commit();
    return {id, notaFiscal, dataMovimento, codigoFornecedor, 0};
}

// Lines are tied to their header by supplier and invoice number, not by its ID. They are collected
// and the select is closed before returning, so callers can delete or change rows while they go
// through the result.
std::vector<StockEntryLine> StockEntry::linhas(int codigoFornecedor, const QString &notaFiscal)
{
    Statement select(m_dm.DalmorQuib, kLineColumns + QStringLiteral("where CODLINHA = ? and NOTAFISCAL = ? order by ID"));
    select.exec({codigoFornecedor, notaFiscal});
    std::vector<StockEntryLine> lines;
    while (select.next())
        lines.push_back(lineOf(select));
    select.close();
    return lines;
}

bool StockEntry::travaAberta(int idCabecalho)
{
    // Changing the row to itself holds it until the commit: an effectuation that runs
    // meanwhile fails on it instead of missing this change.
    Statement lock(m_dm.DalmorQuib, QStringLiteral("update MOVESTECAB set EFETIVADO = EFETIVADO "
                                                   "where ID = ? and EFETIVADO = 0"));
    lock.exec({idCabecalho});
    // No row is touched when the invoice is effectuated or its header is gone; both give false.
    return lock.rowsAffected() > 0;
}

// Checks that the invoice is open and holds it, then feeds the lot and writes the line, so lot and
// line are committed together or not at all. The expiry date matters only when the lot does not
// exist yet; for an existing lot it is ignored, even when invalid.
StockEntry::Resultado StockEntry::GravaItemNota(const StockEntryLine &linha, const QDate &dataVencimento)
{
    const int fornecedor = linha.produto.codLinha;
    OrderWrite write(m_dm);
    const std::optional<StockEntryHeader> header = cabecalho(fornecedor, linha.notaFiscal);
    if (!header)
        return Resultado::NotaInexistente;
    if (!travaAberta(header->id))
        return Resultado::NotaEfetivada;

    Lotes lotes(m_dm.DalmorQuib);
    if (const std::optional<Lote> lote = lotes.doProduto(fornecedor, linha.lote, linha.produto.codDaFabrica)) {
        // A further delivery into the lot: it keeps its invoice and expiry date and adds the line's quantity.
        lotes.somaEstoque(lote->id, linha.quantidade);
    } else {
        if (!dataVencimento.isValid())
            return Resultado::DataDoLote;
        // The invoice number stored here marks the lot as made by this invoice; devolveDoLote
        // compares it later to decide whether an emptied lot may be deleted.
        lotes.inclui({0, fornecedor, linha.lote, dataVencimento, linha.quantidade, linha.produto.codDaFabrica,
                      linha.notaFiscal});
    }

    NumberedInsert insert(m_dm.DalmorQuib, QStringLiteral("MOVESTE"),
                          QStringLiteral("insert into MOVESTE values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.insert({fornecedor, linha.produto.codClasse, linha.produto.seqUsuario, linha.produto.codDaFabrica,
                   roundMoney(linha.quantidade), linha.notaFiscal, linha.lote, roundMoney(linha.precoVenda),
                   roundMoney(linha.precoMinimo), roundMoney(linha.precoCompra)});
    write.commit();
    return Resultado::Feito;
}

StockEntry::Resultado StockEntry::EliminaItemNota(int idLinha)
{
    OrderWrite write(m_dm);
    Statement select(m_dm.DalmorQuib, kLineColumns + QStringLiteral("where ID = ?"));
    select.exec({idLinha});
    if (!select.next())
        return Resultado::LinhaInexistente;
    const StockEntryLine line = lineOf(select);
    select.close();
    const std::optional<StockEntryHeader> header = cabecalho(line.produto.codLinha, line.notaFiscal);
    // A line whose header no longer exists can still be deleted: there is no state to respect and
    // no row to hold.
    if (header && !travaAberta(header->id))
        return Resultado::NotaEfetivada;

    // Deleted before the lot is adjusted, because devolveDoLote counts the lines still delivering
    // into the lot and must not count this one.
    Statement(m_dm.DalmorQuib, QStringLiteral("delete from MOVESTE where ID = ?")).exec({idLinha});
    if (!devolveDoLote(line, QStringLiteral("A LINHA NÃO FOI EXCLUÍDA")))
        return Resultado::LoteSemSaldo;
    write.commit();
    return Resultado::Feito;
}

StockEntry::Resultado StockEntry::Efetiva(int codigoFornecedor, const QString &notaFiscal)
{
    OrderWrite write(m_dm);
    const std::optional<StockEntryHeader> header = cabecalho(codigoFornecedor, notaFiscal);
    if (!header)
        return Resultado::NotaInexistente;
    // Test and mark in one update: of two attempts only one finds EFETIVADO at 0, so the
    // quantities are not added twice.
    Statement mark(m_dm.DalmorQuib, QStringLiteral("update MOVESTECAB set EFETIVADO = 1 where ID = ? and EFETIVADO = 0"));
    mark.exec({header->id});
    if (mark.rowsAffected() == 0)
        return Resultado::NotaEfetivada;

    // PRODUTO is reached through another connection than the invoice, and ProductStock counts on a
    // transaction already held there, so this work must stay between the opening of write and its
    // commit.
    ProductStock products(m_dm.DalmorQuibTransFB);
    // Precos takes sale, purchase, minimum, while the line's columns run sale, minimum, purchase;
    // with values of the same type a swap would go unnoticed by the compiler.
    for (const StockEntryLine &line : linhas(codigoFornecedor, notaFiscal))
        products.somaEstoque(line.produto, line.quantidade,
                             ProductStock::Precos{line.precoVenda, line.precoCompra, line.precoMinimo});
    write.commit();
    return Resultado::Feito;
}

StockEntry::Resultado StockEntry::Reabre(int idCabecalho)
{
    OrderWrite write(m_dm);
    const std::optional<StockEntryHeader> header = cabecalho(idCabecalho);
    if (!header)
        return Resultado::NotaInexistente;
    Statement mark(m_dm.DalmorQuib, QStringLiteral("update MOVESTECAB set EFETIVADO = 0 where ID = ? and EFETIVADO = 1"));
    mark.exec({idCabecalho});
    if (mark.rowsAffected() == 0)
        return Resultado::NotaAberta;

    // The products keep the invoice's prices: those they had before are not known.
    ProductStock products(m_dm.DalmorQuibTransFB);
    // The negative quantity undoes what Efetiva added: a line of 12 that took the stock from 40 to
    // 52 brings it back to 40.
    for (const StockEntryLine &line : linhas(header->codigoFornecedor, header->notaFiscal))
        products.somaEstoque(line.produto, -line.quantidade,
                             ProductStock::Precos{line.precoVenda, line.precoCompra, line.precoMinimo});
    write.commit();
    return Resultado::Feito;
}

// Takes a line's quantity back out of its lot; the line must already be deleted from MOVESTE. It
// refuses when the lot holds less than the line gave: with 10 delivered and 4 taken by a load, 6
// remain and 6 - 10 is below zero. The notice is then left in m_loteSemSaldo for aviso, and the
// caller must return without committing.
bool StockEntry::devolveDoLote(const StockEntryLine &linha, const QString &recusado)
{
    Lotes lotes(m_dm.DalmorQuib);
    const std::optional<Lote> lote = lotes.doProduto(linha.produto.codLinha, linha.lote, linha.produto.codDaFabrica);
    if (!lote)
        return true; // deleted in the lot maintenance meanwhile: nothing to take back
    const double resta = roundMoney(lote->estoque - linha.quantidade);
    if (resta < 0) {
        m_loteSemSaldo = loteSemSaldoMessage(recusado, *lote, linha.quantidade, tiradoPorCargas(m_dm, *lote));
        return false;
    }
    // A lot that keeps some stock, or that another invoice made, is only reduced; in the second
    // case it stays even at 0.
    if (resta != 0 || lote->notaFiscal != linha.notaFiscal) {
        lotes.alteraEstoque(lote->id, resta);
        return true;
    }
    // Emptied, and made by this invoice: the lot goes unless another line still delivers into it.
    Statement outras(m_dm.DalmorQuib, QStringLiteral("select count(*) from MOVESTE where CODLINHA = ? and LOTE = ? "
                                                     "and PRODUTO = ?"));
    const bool entregue = outras.scalar({linha.produto.codLinha, linha.lote, linha.produto.codDaFabrica}).toInt() > 0;
    outras.close();
    if (entregue)
        lotes.alteraEstoque(lote->id, resta);
    else
        lotes.elimina(lote->id);
    return true;
}

// Only the newest matching row is reduced, and what exceeds it is not carried to an older one. A
// row of 12 less 5 becomes 7; a row of 5 less 5 is deleted, as is one that would fall below zero.
// Without a row nothing happens.
void StockEntry::BaixaControleLote(const StockEntryLine &linha)
{
    FbConnection &main = m_dm.DalmorQuib;
    Statement select(main, QStringLiteral("select ID, QUANTIDADE from CONTROLELOTE where CODIGOFORNECEDOR = ? "
                                          "and LOTE = ? and CODIGOPRODUTO = ? order by ID desc"));
    select.exec({linha.produto.codLinha, linha.lote, linha.produto.codDaFabrica});
    if (!select.next())
        return;
    const int id = select.value(0).toInt();
    const int remaining = select.value(1).toInt() - wholePieces(linha.quantidade);
    select.close();
    if (remaining < 1)
        Statement(main, QStringLiteral("delete from CONTROLELOTE where ID = ?")).exec({id});
    else
        Statement(main, QStringLiteral("update CONTROLELOTE set QUANTIDADE = ? where ID = ?")).exec({remaining, id});
}

StockEntry::Resultado StockEntry::EliminaNota(int idCabecalho)
{
    OrderWrite write(m_dm);
    const std::optional<StockEntryHeader> header = cabecalho(idCabecalho);
    if (!header)
        return Resultado::NotaInexistente;
    // Deleted first: a concurrent change of its state fails this delete.
    Statement(m_dm.DalmorQuib, QStringLiteral("delete from MOVESTECAB where ID = ?")).exec({idCabecalho});

    ProductStock products(m_dm.DalmorQuibTransFB);
    Statement removeLine(m_dm.DalmorQuib, QStringLiteral("delete from MOVESTE where ID = ?"));
    for (const StockEntryLine &line : linhas(header->codigoFornecedor, header->notaFiscal)) {
        // An open invoice never reached the product's stock, so only an effectuated one, by the
        // header read before its deletion, is taken back. The lot control is reduced only if the
        // product was found.
        if (header->efetivado == 1 && products.somaEstoque(line.produto, -line.quantidade))
            BaixaControleLote(line);
        // Lines go one at a time, each before its lot is adjusted. With lines of 10 and 5 in a lot
        // of 15 made by this invoice, the first leaves 5 and the second empties the lot, which is
        // then deleted since no line delivers into it.
        removeLine.exec({line.id});
        // A refusal at a later line also abandons the header and the lines already deleted, as the
        // commit is not reached.
        if (!devolveDoLote(line, QStringLiteral("A NOTA NÃO FOI EXCLUÍDA")))
            return Resultado::LoteSemSaldo;
    }
    write.commit();
    return Resultado::Feito;
}

QString StockEntry::aviso(Resultado resultado) const
{
    // m_loteSemSaldo is not emptied when a later operation ends otherwise, so its text is used for
    // LoteSemSaldo alone.
    return resultado == Resultado::LoteSemSaldo && !m_loteSemSaldo.isEmpty() ? m_loteSemSaldo : mensagem(resultado);
}

QString StockEntry::mensagem(Resultado resultado)
{
    switch (resultado) {
    case Resultado::NotaEfetivada:
        return QStringLiteral("NOTA JÁ EFETIVADA - NADA FOI ALTERADO");
    case Resultado::NotaInexistente:
        return QStringLiteral("NOTA NÃO ENCONTRADA - NADA FOI ALTERADO");
    case Resultado::DataDoLote:
        return QStringLiteral("Data Inválida");
    case Resultado::NotaAberta:
        return QStringLiteral("NOTA JÁ ESTÁ ABERTA - NADA FOI ALTERADO");
    case Resultado::LinhaInexistente:
        return QStringLiteral("REGISTRO NÃO ENCONTRADO - NADA FOI EXCLUÍDO");
    case Resultado::LoteSemSaldo:
        return QStringLiteral("O LOTE NÃO TEM MAIS O QUE A LINHA DEU A ELE - NADA FOI EXCLUÍDO");
    case Resultado::Feito:
        // Success has no notice: the result is an empty string.
        break;
    }
    return {};
}

} // namespace repquib
