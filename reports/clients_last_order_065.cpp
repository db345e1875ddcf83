/*
 * Lists the active clients of a region and gives each a memo text with its last order per
 * manufacturer. The group names and manufacturers are loaded once up front; then, for each client
 * kept, orderLines runs its own query on QCapPed while the client list stays open on QCli. One
 * pass over the sorted orders finds the last ones, and orderLine formats each line. The sales
 * person narrows twice: by the client's own CODVEN, and by the seller of each last order.
 */
#include "reports/clients_last_order_065.h"

#include "data/dmtab.h"
#include "data/empty_mark.h"

#include <QDate>
#include <QHash>

#include <utility>
#include <vector>

namespace repquib {

namespace {

// A manufacturer's code, matched against CODIGOFORNECEDOR of the orders, and the name its line
// starts with.
struct OrderManufacturer {
    int code = 0;
    QString name;
};

// The result keeps the order of the query, by code, and orderLines walks it in turn, so this sort
// decides the order of the lines in each client's memo.
std::vector<OrderManufacturer> manufacturersByCode(SharedQuery &QRep)
{
    QRep.clearFilter();
    QRep.setSql({QStringLiteral("SELECT Nome, Codigo  FROM REPRES"), QStringLiteral("ORDER BY CODIGO")});
    QRep.open();
    std::vector<OrderManufacturer> all;
    const int code = QRep.fieldIndex(QStringLiteral("CODIGO"));
    const int name = QRep.fieldIndex(QStringLiteral("NOME"));
    for (int row = 0; row < QRep.recordCount(); ++row)
        all.push_back({QRep.value(row, code).toInt(), QRep.text(row, name)});
    return all;
}

// Maps group code to description. Rows with a null code are skipped, and if a code came twice the
// first description would stay.
QHash<int, QString> clientGroupNames(SharedQuery &QGruCli)
{
    QGruCli.clearFilter();
    QGruCli.setSql(QStringLiteral("SELECT CODIGO, DESCRICAO FROM GRUCLI"));
    QGruCli.open();
    QHash<int, QString> names;
    const int code = QGruCli.fieldIndex(QStringLiteral("CODIGO"));
    const int name = QGruCli.fieldIndex(QStringLiteral("DESCRICAO"));
    for (int row = 0; row < QGruCli.recordCount(); ++row) {
        const QVariant key = QGruCli.value(row, code);
        if (!key.isNull() && !names.contains(key.toInt()))
            names.insert(key.toInt(), QGruCli.text(row, name));
    }
    return names;
}

// The order lines of one client: per manufacturer in code order, its last order.
QString orderLines(SharedQuery &QCapPed, int client, const std::vector<OrderManufacturer> &all, const LastOrderChoice &choice)
{
    // The same shared query is set up again for each client, so the row numbers kept in last hold
    // only until the next call.
    QCapPed.clearFilter();
    QCapPed.setSql({QStringLiteral("SELECT SEL, PEDIDO, PEDIDOVENDEDOR,DATAPEDIDO, VALORPEDIDO, CODIGOFORNECEDOR, CODIGOVENDEDOR, "
                                   "CODIGOCLIENTE, CONDICAOPAGAMENTO, DATAENTREGA, DESMUL, OBSERVACAO FROM CAPPED"),
                    QStringLiteral(" Where CodigoCliente = :CodCli"), QStringLiteral(" order by DATAPEDIDO, PEDIDO")});
    QCapPed.setParam(QStringLiteral("CodCli"), client);
    QCapPed.open();
    const int pedido = QCapPed.fieldIndex(QStringLiteral("PEDIDO"));
    const int fornecedor = QCapPed.fieldIndex(QStringLiteral("CODIGOFORNECEDOR"));
    const int vendedor = QCapPed.fieldIndex(QStringLiteral("CODIGOVENDEDOR"));
    // The last order of each manufacturer, by row.
    QHash<int, int> last;
    // Rows come in ascending date and order number, and insert replaces the earlier entry, so the
    // last row of each manufacturer remains. Rows 0, 1 and 2 of manufacturers 5, 8 and 5 leave 5
    // at row 2 and 8 at row 1. On equal dates the higher order number wins.
    for (int row = 0; row < QCapPed.recordCount(); ++row) {
        const QVariant manufacturer = QCapPed.value(row, fornecedor);
        if (!manufacturer.isNull())
            last.insert(manufacturer.toInt(), row);
    }
    QString lines;
    for (const OrderManufacturer &manufacturer : all) {
        // A manufacturer the client never ordered from gives no line, and neither does a last
        // order whose number is null or 0.
        const auto found = last.constFind(manufacturer.code);
        if (found == last.constEnd() || QCapPed.value(*found, pedido).toInt() == 0)
            continue;
        const int row = *found;
        // Both filters act after the last order has been picked.
        if (choice.CodRepFil != 0 && choice.CodRepFil != manufacturer.code)
            continue;
        // If the last order belongs to another sales person the manufacturer is left out; an
        // earlier order by the chosen one does not take its place.
        if (choice.CodVenFil != 0 && choice.CodVenFil != QCapPed.value(row, vendedor).toInt())
            continue;
        lines += ClientsLastOrderReport::orderLine(manufacturer.name, QCapPed.value(row, QCapPed.fieldIndex(QStringLiteral("DATAPEDIDO"))),
                                                   QCapPed.value(row, QCapPed.fieldIndex(QStringLiteral("CONDICAOPAGAMENTO"))),
                                                   QCapPed.value(row, QCapPed.fieldIndex(QStringLiteral("DESMUL"))))
            + QStringLiteral("\r\n");
    }
    return lines;
}

} // namespace

// The append in build fills these fields by position. Celular receives the client's FAX column,
// and Classifica the city followed by the district, the same pair the query sorts by; its 120
// characters hold two names of 60.
ReportRows ClientsLastOrderReport::dataSet()
{
    return ReportRows(QStringLiteral("frxDBDatasetCli"), {{QStringLiteral("CODIGO"), FieldType::Integer},
                                                          {QStringLiteral("Nome"), FieldType::Text, 80},
                                                          {QStringLiteral("NomeFan"), FieldType::Text, 80},
                                                          {QStringLiteral("Contato"), FieldType::Text, 30},
                                                          {QStringLiteral("Rua"), FieldType::Text, 90},
                                                          {QStringLiteral("NUMERO"), FieldType::Text, 20},
                                                          {QStringLiteral("COMPLEMENTO"), FieldType::Text, 30},
                                                          {QStringLiteral("Bairro"), FieldType::Text, 60},
                                                          {QStringLiteral("Cidade"), FieldType::Text, 60},
                                                          {QStringLiteral("Telefone"), FieldType::Text, 50},
                                                          {QStringLiteral("Celular"), FieldType::Text, 30},
                                                          {QStringLiteral("Email"), FieldType::Text, 50},
                                                          {QStringLiteral("CodigoRegiao"), FieldType::Integer},
                                                          {QStringLiteral("Grupo"), FieldType::Text, 60},
                                                          {QStringLiteral("Classifica"), FieldType::Text, 120},
                                                          {QStringLiteral("Obs"), FieldType::Memo},
                                                          {QStringLiteral("ContatoCompra"), FieldType::Text, 60}});
}

QString ClientsLastOrderReport::orderLine(const QString &manufacturer, const QVariant &date, const QVariant &condition,
                                          const QVariant &discounts)
{
    // The separators stay when a part is empty: "Alfa" with a null date, the condition "30 dias"
    // and no discounts gives "Alfa -  - 30 dias - ".
    const QString day = date.isNull() ? QString() : date.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A condition or cascade left empty prints as nothing, not as the mark it is stored with.
    return manufacturer + QStringLiteral(" - ") + day + QStringLiteral(" - ") + shownText(SharedQuery::textOf(condition))
           + QStringLiteral(" - ") + shownText(SharedQuery::textOf(discounts));
}

void ClientsLastOrderReport::build(TDMTab &dm, const LastOrderChoice &choice, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    // Both lists are read before the client loop, so their queries run once and not per client.
    const QHash<int, QString> groupNames = clientGroupNames(dm.QGruCli);
    const std::vector<OrderManufacturer> all = manufacturersByCode(dm.QRep);

    SharedQuery &clients = dm.QCli;
    clients.clearFilter();
    clients.setSql({QStringLiteral("select CODIGO, CODGRU, NOME, NOMEFAN, CONTATO, RUA, BAIRRO, CIDADE, UF, CEP, TELEFONE, FAX, "
                                   "EMAIL, SITUACAO, CODIGOREGIAO, CODVEN, NUMERO, COMPLEMENTO, CONTATOCOMPRA from Cliente"),
                    QStringLiteral(" where SITUACAO = 0"), QStringLiteral(" AND CODIGOREGIAO = :CodRegFil"),
                    QStringLiteral(" order by CIDADE, BAIRRO")});
    // The region is a fixed part of this query, so its parameter must be bound on every run; 0 is
    // compared like any other code.
    clients.setParam(QStringLiteral("CodRegFil"), choice.CodRegFil);
    clients.open();
    auto column = [&clients](const char *name) { return clients.fieldIndex(QString::fromLatin1(name)); };
    const int codigo = column("CODIGO");
    const int codVen = column("CODVEN");
    const int codGru = column("CODGRU");
    const int cidade = column("CIDADE");
    const int bairro = column("BAIRRO");
    for (int row = 0; row < clients.recordCount(); ++row) {
        const int client = clients.value(row, codigo).toInt();
        // Reported before the sales-person test, so progress also moves on for clients that are
        // then skipped.
        if (progress)
            progress(client);
        // Tested here and not in the SQL. A null CODVEN reads as 0 and so never equals a chosen
        // sales person.
        if (choice.CodVenFil != 0 && clients.value(row, codVen).toInt() != choice.CodVenFil)
            continue;
        const QVariant group = clients.value(row, codGru);
        // The values follow the field order of dataSet. A null or unknown group gives an empty
        // Grupo, and a client without order lines is still listed, with Obs empty.
        TCapPed.append({client, clients.text(row, column("NOME")), clients.text(row, column("NOMEFAN")),
                        clients.text(row, column("CONTATO")), clients.text(row, column("RUA")),
                        clients.text(row, column("NUMERO")), clients.text(row, column("COMPLEMENTO")),
                        clients.text(row, bairro), clients.text(row, cidade), clients.text(row, column("TELEFONE")),
                        clients.text(row, column("FAX")), clients.text(row, column("EMAIL")),
                        clients.value(row, column("CODIGOREGIAO")),
                        group.isNull() ? QString() : groupNames.value(group.toInt()),
                        clients.text(row, cidade) + clients.text(row, bairro),
                        orderLines(dm.QCapPed, client, all, choice), clients.text(row, column("CONTATOCOMPRA"))});
    }
    // Both the shared query and the finished rows are put back on their first row for whoever
    // reads them next.
    clients.first();
    TCapPed.first();
}

} // namespace repquib
