/*
 * Builds the insert of one CAPPED row from a single fixed list of parameter names. The list feeds
 * both the SQL text and the binding of the values, so the two agree on names and order. A caller
 * either gives the query its text through PreparaInsercaoCapPed and binds the values itself, or
 * hands a whole row to insertOrderHeaderRow.
 */
#include "exchange/order_header_insert.h"

#include "data/shared_query.h"
#include "exchange/named_insert.h"

namespace repquib {

namespace {

const QString kOrderHeaderInsertTable = QStringLiteral("CapPed");

} // namespace

const QStringList &orderHeaderInsertParameters()
{
    // The place of a name decides the column its value lands in, so a column added to the table
    // needs its name at the same place here. With VALORPEDIDO and VALORENTREGUE swapped, each
    // amount would be stored in the other's column.
    static const QStringList names{
        QStringLiteral("Pedido"),
        QStringLiteral("PEDIDOREP"),
        QStringLiteral("PEDIDOVENDEDOR"),
        QStringLiteral("CODIGOVENDEDOR"),
        QStringLiteral("CODIGOCLIENTE"),
        QStringLiteral("CODIGOFORNECEDOR"),
        QStringLiteral("CODIGOTRANSPORTADORA"),
        QStringLiteral("DATAPEDIDO"),
        QStringLiteral("DATAENTREGA"),
        QStringLiteral("COMPRADOR"),
        QStringLiteral("FORMAPAGAMENTO"),
        QStringLiteral("OBSERVACAO"),
        QStringLiteral("OBSERVACAONOTA"),
        QStringLiteral("CONDICAOPAGAMENTO"),
        QStringLiteral("VALORPEDIDO"),
        QStringLiteral("VALORENTREGUE"),
        QStringLiteral("VALORCOMISSAO"),
        QStringLiteral("SALDOPEDIDO"),
        QStringLiteral("SALDOCOMISSAO"),
        QStringLiteral("LANCADO"),
        QStringLiteral("COLECAO"),
        QStringLiteral("TOTIPI"),
        QStringLiteral("REAJUSTE"),
        QStringLiteral("REAJUSTECONDICIONAL"),
        QStringLiteral("TOTDES"),
        QStringLiteral("DESMUL"),
        QStringLiteral("COMISSAOVENDEDOR"),
        QStringLiteral("COMISSAOPAGAVENDEDOR"),
        QStringLiteral("PERCAPL"),
        QStringLiteral("FORMAAPL"),
        QStringLiteral("QTDTOTAL"),
        QStringLiteral("ESTADO"),
        QStringLiteral("TABELA"),
        QStringLiteral("PEDSEQREP"),
        QStringLiteral("TABIND"),
        QStringLiteral("BORDERO"),
        QStringLiteral("FRETE"),
        QStringLiteral("CANCELADO"),
        QStringLiteral("MOTIVO"),
        QStringLiteral("COTA"),
        QStringLiteral("PERAJU"),
        QStringLiteral("DIF"),
        QStringLiteral("TOTSUBTRI"),
        QStringLiteral("DIFIPI"),
        QStringLiteral("PERFAT"),
        QStringLiteral("PERCOMREP"),
        QStringLiteral("REFERENCIA"),
        QStringLiteral("PERNFPF"),
        QStringLiteral("VALORPF"),
        QStringLiteral("VALORPD"),
        QStringLiteral("SEL"),
        QStringLiteral("VALDESDIG"),
        QStringLiteral("ORDCOM"),
        QStringLiteral("PERCOMVEN"),
        QStringLiteral("PROGRAMADO"),
        QStringLiteral("DATAPROGRAMACAO"),
        QStringLiteral("ENTFAT"),
        QStringLiteral("VALPEDCOM"),
        QStringLiteral("REDESPACHE"),
    };
    return names;
}

QString orderHeaderInsertStatement()
{
    // Built on the first call and kept; later calls return the same text without joining the names
    // again.
    static const QString statement = namedInsertStatement(kOrderHeaderInsertTable, orderHeaderInsertParameters());
    return statement;
}

void PreparaInsercaoCapPed(SharedQuery &QCapPed)
{
    // The query is shared and may still be open from earlier use, so it is closed before its text
    // is replaced.
    QCapPed.close();
    QCapPed.setSql(orderHeaderInsertStatement());
}

void insertOrderHeaderRow(SharedQuery &QCapPed, const QVariantMap &row)
{
    // The statement goes along with the list it was built from, so PreparaInsercaoCapPed need not
    // run first.
    runNamedInsert(QCapPed, QStringLiteral("CAPPED"), orderHeaderInsertStatement(), orderHeaderInsertParameters(), row);
}

} // namespace repquib
