/*
 * Reads the client instalments with their orders in one joined query and turns each into a
 * printable row with its commission. The SQL is assembled piece by piece on the shared query, each
 * result row is completed with a cached manufacturer lookup, and the rows are sorted at the end by
 * a composed key. The select list and DebitColumn are tied together by position, and so are the
 * fields of dataSet and the values appended in build, so a column added to one has to be added at
 * the same place in its partner.
 */
#include "reports/client_debits_081.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "finance/commission.h"
#include "reports/report_request.h"

#include <QHash>

namespace repquib {

namespace {

// Positions in the select list of build, in the same order: kDebTitulo is 0 for d.TITULO and
// kDebNomeCliente is 15 for cl.NOME. A column inserted in the middle of the select shifts those
// after it.
enum DebitColumn {
    kDebTitulo,
    kDebNrPedido,
    kDebVencimento,
    kDebNf,
    kDebValor,
    kDebRepresentada,
    kDebCodCli,
    kDebOrdPedido,
    kDebDataPedido,
    kDebPerComRep,
    kDebValorPedido,
    kDebTotIpi,
    kDebTotSubTri,
    kDebFornecedor,
    kDebCliente,
    kDebNomeCliente,
};

// Keeps a null database value apart from 0, so that the caller decides what null means: the
// order's value and percentage fall back to 0.0, while totIpi and totSubTri stay unset.
std::optional<double> debitNumber(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// Code 12 with the name "Alfa" gives "12 - Alfa"; a null code gives an empty text whatever the
// name, and a null name leaves "12 - ".
QString codeAndName(const QVariant &code, const QVariant &name)
{
    return code.isNull() ? QString() : QString::number(code.toInt()) + QStringLiteral(" - ") + name.toString();
}

// The manufacturer of an instalment's order: its name and COMIPI.
struct DebitManufacturer {
    QVariant nome;
    // Unset both for a null COMIPI and for a manufacturer that was not found; build hands it to
    // the commission as unset, not as 0.
    std::optional<int> comIpi;
};

} // namespace

QString tituloSituacaoText(TituloSituacao situacao)
{
    switch (situacao) {
    case TituloSituacao::EmAberto:
        return QStringLiteral("EM ABERTOS");
    case TituloSituacao::Pagos:
        return QStringLiteral("OS PAGOS");
    case TituloSituacao::Todos:
        break;
    }
    return QStringLiteral("TODOS");
}

ReportRows ClientDebitsReport::dataSet()
{
    return ReportRows(QStringLiteral("frxDBDatasetDebCli"), {{QStringLiteral("Seq"), FieldType::Integer},
                                                             {QStringLiteral("CodRep"), FieldType::Text, 120},
                                                             {QStringLiteral("CodCli"), FieldType::Text, 120},
                                                             {QStringLiteral("Titulo"), FieldType::Text, 30},
                                                             {QStringLiteral("Ped"), FieldType::Integer},
                                                             {QStringLiteral("DatPed"), FieldType::Date},
                                                             {QStringLiteral("DatVen"), FieldType::Date},
                                                             {QStringLiteral("Nf"), FieldType::Text, 20},
                                                             {QStringLiteral("PerCom"), FieldType::Float},
                                                             {QStringLiteral("Valor"), FieldType::Currency},
                                                             {QStringLiteral("ValCom"), FieldType::Currency},
                                                             {QStringLiteral("Ordem"), FieldType::Text, 20}});
}

int ClientDebitsReport::build(TDMTab &dm, const ReportRequest &request, TituloSituacao situacao, ReportRows &TDebCli,
                              const RunProgress &progress)
{
    TDebCli.clear();
    SharedQuery &q = dm.QDebCli;
    // The query is shared, so an earlier result and filter are dropped before the new SQL; a
    // filter left on could hide rows from the loop below.
    q.close();
    q.clearFilter();
    q.setSql(QStringList{
        QStringLiteral("select d.TITULO, d.NRPEDIDO, d.DATAVENCIMENTO, d.NF, d.VALOR, d.REPRESENTADA, d.CODCLI,"),
        QStringLiteral("       c.PEDIDO, c.DATAPEDIDO, c.PERCOMREP, c.VALORPEDIDO, c.TOTIPI, c.TOTSUBTRI, c.CODIGOFORNECEDOR,"),
        QStringLiteral("       c.CODIGOCLIENTE, cl.NOME"),
        QStringLiteral("from DEBCLI d left join CAPPED c on c.PEDIDO = d.NRPEDIDO"),
        QStringLiteral("left join CLIENTE cl on cl.CODIGO = coalesce(c.CODIGOCLIENTE, d.CODCLI)")});
    // The period goes first because it opens the where clause; the conditions added after it are
    // joined with "and".
    addPeriod(q, QStringLiteral("DataVencimento"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("d."));
    QList<FilterCondition> conditions;
    if (request.filtros.CodRepFil != 0)
        conditions << FilterCondition{Filtro::Representada, QStringLiteral("DEBCLI"), QStringLiteral("Representada"),
                                      request.filtros.CodRepFil};
    conditions += conditionsOn(request.condicoes, QStringLiteral("DEBCLI"));
    addConditions(q, conditions, QStringLiteral("and"), QStringLiteral("d."));
    if (situacao != TituloSituacao::Todos) {
        q.addSql(QStringLiteral("and d.SITUACAO = :Situacao"));
        // The column holds 0 for open and 1 for paid, one less than the enum's 1 and 2, so the
        // choice is mapped and not cast.
        q.setParam(QStringLiteral("Situacao"), situacao == TituloSituacao::EmAberto ? 0 : 1);
    }
    // Seq is numbered in this order, before the final sort by Ordem, so the printed sequence
    // numbers need not rise from row to row.
    q.addSql(QStringLiteral("order by d.REPRESENTADA, d.SEQ"));
    q.open();

    Statement manufacturerRead(dm.DalmorQuibTransFB, QStringLiteral("select NOME, COMIPI from REPRES where CODIGO = ?"));
    QHash<int, DebitManufacturer> manufacturers;
    int missingOrders = 0;
    const int rows = q.recordCount();
    for (int row = 0; row < rows; ++row) {
        // PEDIDO comes from the left join, so it is null exactly when no order matched; the
        // instalment's own NRPEDIDO may still hold a number.
        const bool hasOrder = !q.value(row, kDebOrdPedido).isNull();
        if (!hasOrder)
            ++missingOrders;
        if (progress)
            progress(q.value(row, kDebNrPedido).toInt());
        const QVariant fornecedor = hasOrder ? q.value(row, kDebFornecedor) : q.value(row, kDebRepresentada);
        const QVariant cliente = hasOrder ? q.value(row, kDebCliente) : q.value(row, kDebCodCli);
        DebitManufacturer manufacturer;
        if (!fornecedor.isNull()) {
            const int code = fornecedor.toInt();
            auto known = manufacturers.constFind(code);
            // Each manufacturer code is read once per run. A code that is not found is stored too,
            // with a null name, so it is not looked up again.
            if (known == manufacturers.constEnd()) {
                DebitManufacturer m;
                manufacturerRead.exec({code});
                if (manufacturerRead.next()) {
                    m.nome = manufacturerRead.value(0);
                    if (!manufacturerRead.value(1).isNull())
                        m.comIpi = manufacturerRead.value(1).toInt();
                }
                manufacturerRead.close();
                known = manufacturers.insert(code, m);
            }
            manufacturer = *known;
        }
        const QVariant valor = q.value(row, kDebValor);
        QVariant valCom;
        // Without the order there is nothing to compute a commission from, so valCom stays null
        // instead of becoming 0.
        if (hasOrder) {
            CommissionOrder order;
            order.valorPedido = debitNumber(q.value(row, kDebValorPedido)).value_or(0.0);
            order.totIpi = debitNumber(q.value(row, kDebTotIpi));
            order.totSubTri = debitNumber(q.value(row, kDebTotSubTri));
            order.perComRep = debitNumber(q.value(row, kDebPerComRep)).value_or(0.0);
            CommissionManufacturer terms;
            terms.comIpi = manufacturer.comIpi;
            valCom = commissionValue(debitNumber(valor).value_or(0.0), order, terms);
        }
        // Zero padding makes the text sort agree with the numeric order for codes up to 999999:
        // manufacturer 12 and client 345 give "000012000345". A null code counts as 0 and sorts
        // first.
        const QString ordem = QStringLiteral("%1%2")
                                  .arg(fornecedor.toInt(), 6, 10, QLatin1Char('0'))
                                  .arg(cliente.toInt(), 6, 10, QLatin1Char('0'));
        TDebCli.append({row + 1, codeAndName(fornecedor, manufacturer.nome), codeAndName(cliente, q.value(row, kDebNomeCliente)),
                        q.value(row, kDebTitulo), q.value(row, kDebOrdPedido), q.value(row, kDebDataPedido),
                        q.value(row, kDebVencimento), q.value(row, kDebNf), q.value(row, kDebPerComRep), printedCents(valor), valCom, ordem});
    }
    q.close();
    TDebCli.sortBy({QStringLiteral("Ordem")});
    return missingOrders;
}

QString ClientDebitsReport::missingOrdersNotice(int count)
{
    return QStringLiteral("%1 TÍTULO(S) SEM O PEDIDO NO CADASTRO: IMPRESSO(S) COM OS DADOS DO PEDIDO EM BRANCO.").arg(count);
}

} // namespace repquib
