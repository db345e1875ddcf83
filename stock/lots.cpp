/*
 * Reads and writes LOTE rows through bound statements on the connection it was given. Both reading
 * paths share one column list and one row reader. Nothing here commits: the caller's transaction
 * decides whether the writes last. Quantities pass through roundMoney before they are stored.
 */
#include "stock/lots.h"

#include "data/statement.h"
#include "orders/money_text.h"
#include "orders/numbered_insert.h"

namespace repquib {

namespace {

// loteLido reads these by position, so a column added or moved here must be changed there too.
const QString kLoteColumns =
    QStringLiteral("ID, CODIGOFORNECEDOR, LOTE, DATAVENCIMENTO, ESTOQUE, CODPRO, NOTAFISCAL from LOTE ");

Lote loteLido(const Statement &select)
{
    Lote lote;
    lote.id = select.value(0).toInt();
    lote.codigoFornecedor = select.value(1).toInt();
    lote.lote = select.value(2).toString();
    lote.dataVencimento = select.value(3).toDate();
    lote.estoque = select.value(4).toDouble();
    lote.codPro = select.value(5).toString();
    lote.notaFiscal = select.value(6).toString();
    return lote;
}

} // namespace

std::optional<Lote> Lotes::first(const QString &condition, const QVariantList &values)
{
    Statement select(m_main, QStringLiteral("select first 1 ") + kLoteColumns + QStringLiteral("where ") + condition
                                 + QStringLiteral(" order by ID"));
    select.exec(values);
    if (!select.next())
        return std::nullopt;
    // Copied out before the close, while the statement still stands on its row.
    Lote lote = loteLido(select);
    select.close();
    return lote;
}

std::vector<Lote> Lotes::comEstoque()
{
    // A null ESTOQUE fails the comparison, so such lots are left out like those at 0.
    Statement select(m_main, QStringLiteral("select ") + kLoteColumns
                                 + QStringLiteral("where ESTOQUE > 0 order by DATAVENCIMENTO nulls first, ID"));
    select.exec();
    std::vector<Lote> lotes;
    while (select.next())
        lotes.push_back(loteLido(select));
    return lotes;
}

std::optional<Lote> Lotes::doProduto(int codigoFornecedor, const QString &lote, const QString &codPro)
{
    return first(QStringLiteral("CODIGOFORNECEDOR = ? and LOTE = ? and CODPRO = ?"), {codigoFornecedor, lote, codPro});
}

int Lotes::inclui(const Lote &lote)
{
    // Seven placeholders but six values: the first is the ID, which NumberedInsert supplies.
    NumberedInsert insert(m_main, QStringLiteral("LOTE"), QStringLiteral("insert into LOTE values (?, ?, ?, ?, ?, ?, ?)"));
    return insert.insert({lote.codigoFornecedor, lote.lote, lote.dataVencimento, roundMoney(lote.estoque), lote.codPro,
                          lote.notaFiscal});
}

void Lotes::alteraEstoque(int id, double estoque)
{
    Statement(m_main, QStringLiteral("update LOTE set ESTOQUE = ? where ID = ?")).exec({roundMoney(estoque), id});
}

void Lotes::somaEstoque(int id, double delta)
{
    // Without coalesce a null quantity would stay null; with it, null plus 5 gives 5. Adding in
    // the statement spares a read first.
    Statement(m_main, QStringLiteral("update LOTE set ESTOQUE = coalesce(ESTOQUE, 0) + ? where ID = ?"))
        .exec({roundMoney(delta), id});
}

void Lotes::altera(const Lote &lote)
{
    // The values follow the placeholders in order, so the ID comes last.
    Statement(m_main, QStringLiteral("update LOTE set CODIGOFORNECEDOR = ?, LOTE = ?, DATAVENCIMENTO = ?, ESTOQUE = ?, "
                                     "CODPRO = ?, NOTAFISCAL = ? where ID = ?"))
        .exec({lote.codigoFornecedor, lote.lote, lote.dataVencimento, roundMoney(lote.estoque), lote.codPro,
               lote.notaFiscal, lote.id});
}

void Lotes::elimina(int id)
{
    Statement(m_main, QStringLiteral("delete from LOTE where ID = ?")).exec({id});
}

} // namespace repquib
