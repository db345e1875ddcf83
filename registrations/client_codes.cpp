/*
 * Lists the tables that hold client codes and finds the highest code in use over them and CLIENTE.
 * highestClientCode goes through the same lists that describe the tables, so a table added to a
 * list is covered by the search at once, while one missing from it could hold rows under a code
 * taken as free.
 */
#include "registrations/client_codes.h"

#include "data/statement.h"

#include <QStringList>

#include <algorithm>

namespace repquib {

namespace {

// The highest code of the tables' client columns in one statement: "select max(...) from" each,
// joined. Table and column names are ours, never outside input.
int highestIn(FbConnection &db, const std::vector<ClientKeyedTable> &tables, bool withClients)
{
    QStringList highest;
    // Each part names its result CODIGO, the column the outer max reads. Without CLIENTE the table
    // list must hold at least one entry, or the statement would have nothing between its brackets.
    if (withClients)
        highest << QStringLiteral("select max(CODIGO) as CODIGO from CLIENTE");
    for (const ClientKeyedTable &keyed : tables) {
        QString sql =
            QStringLiteral("select max(%1) as CODIGO from %2").arg(QLatin1String(keyed.column), QLatin1String(keyed.table));
        if (keyed.condition)
            sql += QStringLiteral(" where ") + QLatin1String(keyed.condition);
        highest << sql;
    }
    // A table without matching rows yields null, which max passes over: parts of 120, null and 135
    // give 135. If all are null the result converts to 0.
    return Statement(db, QStringLiteral("select max(CODIGO) from (%1) as HIGHEST").arg(highest.join(QStringLiteral(" union all "))))
        .scalar()
        .toInt();
}

} // namespace

const std::vector<ClientKeyedTable> &mainClientKeyedTables()
{
    using Rows = ClientKeyedTable::Rows;
    static const std::vector<ClientKeyedTable> tables{
        {"CAPPED", "CODIGOCLIENTE", Rows::Repointed, nullptr, "PEDIDO"},
        {"COMVEN", "CODIGOCLIENTE", Rows::Repointed, nullptr, "PEDIDO"},
        {"NFPED", "CODCLI", Rows::Repointed, nullptr, "PEDIDO"},
        {"DEBCLI", "CODCLI", Rows::Repointed, nullptr, "NRPEDIDO"},
        {"CONTATOS", "CODASS", Rows::Repointed, "ASSOCIA = 1", nullptr},
        {"CLIBAN", "CODCLI", Rows::Numbered, nullptr, nullptr},
        {"CLIREFCOM", "CODCLI", Rows::Numbered, nullptr, nullptr},
        {"CLISOC", "CODCLI", Rows::Numbered, nullptr, nullptr},
        {"CLICOMFIC", "CODCLI", Rows::Keyed, nullptr, nullptr},
        {"CLINOTFISELE", "CODCLI", Rows::Keyed, nullptr, nullptr},
        {"CLIOBS", "CODIGO", Rows::Keyed, nullptr, nullptr},
        {"NUMCLI", "CodigoCliente", Rows::Keyed, nullptr, nullptr},
        {"VENREPCLI", "CODCLI", Rows::Keyed, nullptr, nullptr},
    };
    return tables;
}

const std::vector<ClientKeyedTable> &masterDataClientKeyedTables()
{
    using Rows = ClientKeyedTable::Rows;
    static const std::vector<ClientKeyedTable> tables{
        {"SEGCLI", "CODCLI", Rows::Keyed, nullptr, nullptr},
        {"SUBTRIEMPCLI", "CODCLI", Rows::Keyed, nullptr, nullptr},
    };
    return tables;
}

int highestClientCode(FbConnection &main, FbConnection *masterData)
{
    int highest = highestIn(main, mainClientKeyedTables(), true);
    // Only the main database is asked for CLIENTE; when masterData is null, the codes held there
    // do not count.
    if (masterData)
        highest = std::max(highest, highestIn(*masterData, masterDataClientKeyedTables(), false));
    return highest;
}

} // namespace repquib
