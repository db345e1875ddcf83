#include "data/missing_tables.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"

namespace repquib {

std::vector<StartupTable> startupTables(TDMTab &dm)
{
    return {
        {QStringLiteral("LOTEEFETIVADO"), &dm.QLoteEfetivado, &dm.QLoteEfetivado},
        {QStringLiteral("CARGA"), &dm.QCarga, &dm.QCarga},
        {QStringLiteral("NOMECARGAPEDIDOS"), &dm.QNomeCargaPedidos, &dm.QNomeCargaPedidos},
        {QStringLiteral("NOMECARGA"), &dm.QNomeCarga, &dm.QNomeCarga},
        {QStringLiteral("SEGMENTO"), &dm.QSeg, &dm.QTransf},
        {QStringLiteral("SEGCLI"), &dm.QSegCli, &dm.QTransf},
        {QStringLiteral("NFPED"), &dm.QNfPed, &dm.QServ},
        {QStringLiteral("COMVEN"), &dm.QComVen, &dm.QServ},
        {QStringLiteral("DEBCLI"), &dm.QDebCli, &dm.QServ},
        {QStringLiteral("VENREPCLI"), &dm.QVenRepCli, &dm.QServ},
        {QStringLiteral("SUBTRIEMPCLI"), &dm.QSubTriEmpCli, &dm.QSubTriEmpCli},
        {QStringLiteral("VENREPCOM"), &dm.QVenRepCom, &dm.QVenRepCom},
        {QStringLiteral("CONCOP"), &dm.QConCop, &dm.QConCop},
        {QStringLiteral("CONTATOS"), &dm.QContatos, &dm.QContatos},
        {QStringLiteral("IMPESTEXC"), &dm.QImpEst, &dm.QImpEst},
    };
}

void createStartupTable(const StartupTable &entry)
{
    const TableDef &table = schemaTable(entry.table);
    SharedQuery &query = *entry.create;
    {
        // The engine reports some DDL errors only when the transaction commits.
        FbTransaction transaction(query.connection());
        query.setSql(createTableStatement(table));
        query.execSql();
        transaction.commit();
    }
    if (table.name == QLatin1String("CONCOP")) {
        // No copy has been made yet, so the date of the last copy stays empty.
        insertRow(query, table, {{QStringLiteral("CODIGO"), 1}});
    }
    query.close();
    query.setSql(createTableStatement(table));
}

QStringList createMissingTables(TDMTab &dm)
{
    QStringList created;
    for (const StartupTable &entry : startupTables(dm)) {
        try {
            entry.check->restoreBuiltinSql();
            entry.check->open();
            continue;
        } catch (const DbError &) {
            // An open that fails means the table is missing.
        }
        createStartupTable(entry);
        created << entry.table;
    }
    return created;
}

} // namespace repquib
