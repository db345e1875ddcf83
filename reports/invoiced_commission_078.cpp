/*
 * Lists the commission entries of COMVEN for a period, each joined to its order and client where
 * these exist. build reads the rows through the shared QComVen, adds the manufacturer's name from
 * a cached lookup and sorts the finished rows by manufacturer. Entries with something missing are
 * still listed, and their count is returned for blanksNotice to put into words.
 */
#include "reports/invoiced_commission_078.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "reports/report_request.h"

#include <QHash>

namespace repquib {

namespace {

// Positions in the select list of build, in the same order; a column added or moved there must be
// added or moved here too. PEDIDO comes twice: from the commission entry, and from the order,
// where null means the join found none.
enum InvoicedColumn {
    kMovPedido,
    kMovData,
    kMovNf,
    kMovEntregue,
    kMovPerRep,
    kMovPerVen,
    kMovComVen,
    kMovComDigitada,
    kMovRepresentada,
    kOrdPedido,
    kOrdValor,
    kOrdFornecedor,
    kOrdCliente,
    kCliNome,
};

} // namespace

ReportRows InvoicedCommissionReport::dataSet()
{
    // Names as wide as the columns they come from (the manufacturer's after its code and
    // " - "): the report prints them whole.
    return ReportRows(QStringLiteral("frxDBDatasetComVen"), {{QStringLiteral("Representada"), FieldType::Text, 92},
                                                             {QStringLiteral("PEDIDO"), FieldType::Integer},
                                                             {QStringLiteral("DATAPEDIDO"), FieldType::Date},
                                                             {QStringLiteral("NF"), FieldType::Text, 16},
                                                             {QStringLiteral("Cliente"), FieldType::Text, 80},
                                                             {QStringLiteral("ValorPedido"), FieldType::Currency},
                                                             {QStringLiteral("ValorEntregue"), FieldType::Currency},
                                                             {QStringLiteral("PerRep"), FieldType::Float},
                                                             {QStringLiteral("PerVen"), FieldType::Float},
                                                             {QStringLiteral("ComissaVendedor"), FieldType::Currency},
                                                             {QStringLiteral("ComissaoPedido"), FieldType::Currency}});
}

int InvoicedCommissionReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TComVen, const RunProgress &progress)
{
    TComVen.clear();
    SharedQuery &q = dm.QComVen;
    q.close();
    // The query object is shared, so a filter left from earlier use could hide rows of this run.
    q.clearFilter();
    q.setSql(QStringList{
        QStringLiteral("select m.PEDIDO, m.DATAMOVIMENTO, m.NF, m.VALORENTREGUE, m.PERREP, m.PERVEN, m.COMISSAOVENDEDOR,"),
        QStringLiteral("       m.COMISSAODIGITADA, m.CODIGOREPRESENTADA, c.PEDIDO, c.VALORPEDIDO, c.CODIGOFORNECEDOR,"),
        QStringLiteral("       c.CODIGOCLIENTE, cl.NOME"),
        QStringLiteral("from COMVEN m left join CAPPED c on c.PEDIDO = m.PEDIDO"),
        QStringLiteral("left join CLIENTE cl on cl.CODIGO = c.CODIGOCLIENTE")});
    // The period opens the where clause, which the conditions then extend with "and", so this
    // order matters. The m. prefix is needed because columns such as PEDIDO exist in more than one
    // joined table.
    addPeriod(q, QStringLiteral("DataMovimento"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("m."));
    addConditions(q, conditionsOn(request.condicoes, QStringLiteral("COMVEN")), QStringLiteral("and"), QStringLiteral("m."));
    q.addSql(QStringLiteral("order by m.PEDIDO, m.SEQ"));
    q.open();

    Statement nameRead(dm.DalmorQuibTransFB, QStringLiteral("select NOME from REPRES where CODIGO = ?"));
    QHash<int, QVariant> names; // null: no such manufacturer
    int blanks = 0;
    const int rows = q.recordCount();
    for (int row = 0; row < rows; ++row) {
        const bool hasOrder = !q.value(row, kOrdPedido).isNull();
        const QVariant pedido = q.value(row, kMovPedido);
        if (progress)
            progress(pedido.toInt());
        // The order's manufacturer has priority; the code on the commission entry is used only
        // when there is no order. An order with a null manufacturer does not fall back to it.
        const QVariant fornecedor = hasOrder ? q.value(row, kOrdFornecedor) : q.value(row, kMovRepresentada);
        QVariant nome;
        if (!fornecedor.isNull()) {
            const int code = fornecedor.toInt();
            auto known = names.constFind(code);
            if (known == names.constEnd()) {
                // A null name is stored too, so an unknown code is looked up once and not again
                // for every row.
                known = names.insert(code, nameRead.scalar({code}));
                nameRead.close();
            }
            nome = *known;
        }
        const QVariant cliente = q.value(row, kCliNome);
        // Counts rows, not gaps: an entry lacking its order, and with it the client, adds 1.
        if (!hasOrder || nome.isNull() || cliente.isNull())
            ++blanks;
        // Code 12 gives "12 - " followed by the name, or just "12 - " when the manufacturer isn't
        // found. Without any code the text is empty.
        const QString representada =
            fornecedor.isNull() ? QString() : QString::number(fornecedor.toInt()) + QStringLiteral(" - ") + nome.toString();
        // The order's value belongs to the order, so it repeats on each commission entry of the
        // same order. The amounts go through printedCents, while the two percentages are passed on
        // as read.
        TComVen.append({representada, pedido, q.value(row, kMovData), q.value(row, kMovNf), cliente,
                        printedCents(q.value(row, kOrdValor)), printedCents(q.value(row, kMovEntregue)), q.value(row, kMovPerRep),
                        q.value(row, kMovPerVen), printedCents(q.value(row, kMovComVen)),
                        printedCents(q.value(row, kMovComDigitada))});
    }
    q.close();
    // Representada is put together in the loop and is not a column of the query, so this sort
    // can't be left to the SQL.
    TComVen.sortBy({QStringLiteral("Representada")});
    return blanks;
}

QString InvoicedCommissionReport::blanksNotice(int count)
{
    // Takes the count returned by build and puts it in place of %1.
    return QStringLiteral("%1 COMISSÃO(ÕES) IMPRESSA(S) COM PEDIDO, CLIENTE OU REPRESENTADA EM BRANCO: "
                          "O PEDIDO OU O CADASTRO NÃO FOI ENCONTRADO.")
        .arg(count);
}

} // namespace repquib
