/*
 * Brings an older database up to the structure the program needs, in separate passes for the
 * start-up tables, the added tables and the indexes. The first pass probes by opening queries, the
 * others look names up in Firebird's system tables. What is absent is created from the schema's
 * definitions and committed one by one, so a failure leaves the earlier creations in place. The
 * index pass skips a table that does not exist, so the table passes must run first if new tables
 * are to get their indexes in the same run.
 */
#include "data/missing_tables.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"

namespace repquib {

std::vector<StartupTable> startupTables(TDMTab &dm)
{
    // Where check and create are the same query, creating the table replaces that query's
    // statement. SEGMENTO and SEGCLI are created through QTransf, and NFPED to VENREPCLI through
    // QServ, so their check queries keep their own.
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
    // The row is inserted after the commit above because Firebird lets a new table be filled only
    // once its creation is committed.
    if (table.name == QLatin1String("CONCOP")) {
        // No copy has been made yet, so the date of the last copy stays empty.
        insertRow(query, table, {{QStringLiteral("CODIGO"), 1}});
    }
    // The query is left closed with the CREATE TABLE text in it, also after the insert for CONCOP.
    query.close();
    query.setSql(createTableStatement(table));
}

QStringList createMissingTables(TDMTab &dm)
{
    QStringList created;
    for (const StartupTable &entry : startupTables(dm)) {
        try {
            // An earlier creation may have left its CREATE TABLE text in this query, so the
            // built-in statement must be back before the open can serve as a probe.
            entry.check->restoreBuiltinSql();
            entry.check->open();
            continue;
        } catch (const DbError &) {
            // An open that fails means the table is missing.
        }
        // Stands outside the try, so an error while creating reaches the caller instead of being
        // taken for a missing table.
        createStartupTable(entry);
        created << entry.table;
    }
    return created;
}

namespace {

// The column lists of the table's indexes in one direction, upper case, in segment order.
QList<QStringList> indexedColumns(SharedQuery &query, const QString &table, bool descending)
{
    // RDB$INDEX_TYPE is 1 for a descending index and 0 or null for an ascending one, hence the
    // coalesce. The ordering keeps each index's rows together, which the grouping below relies on.
    query.setSql({QStringLiteral("select I.RDB$INDEX_NAME, S.RDB$FIELD_NAME from RDB$INDICES I"),
                  QStringLiteral("join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"),
                  QStringLiteral("where I.RDB$RELATION_NAME = :Tabela and coalesce(I.RDB$INDEX_TYPE, 0) = :Tipo"),
                  QStringLiteral("order by I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")});
    query.setParam(QStringLiteral("Tabela"), table);
    query.setParam(QStringLiteral("Tipo"), descending ? 1 : 0);
    query.open();
    QList<QStringList> result;
    QString current;
    for (int i = 0; i < query.recordCount(); ++i) {
        // System names can come back padded with blanks, which would spoil the comparisons.
        const QString name = query.text(i, 0).trimmed();
        // A new name starts a new list: rows (A, CODIGO), (A, NOME), (B, DATA) give {CODIGO, NOME}
        // and {DATA}.
        if (name != current || result.isEmpty()) {
            result.append(QStringList());
            current = name;
        }
        result.last() << query.text(i, 1).trimmed().toUpper();
    }
    query.close();
    return result;
}

// The statement must have a parameter called Nome. The query is closed again so the caller can
// give it another statement.
bool exists(SharedQuery &query, const QString &sql, const QString &name)
{
    query.setSql(sql);
    query.setParam(QStringLiteral("Nome"), name);
    query.open();
    const bool found = !query.isEmpty();
    query.close();
    return found;
}

QStringList createMissingIndexes(FbConnection &connection, Database db, const std::function<bool()> &stopRequested)
{
    QStringList created;
    SharedQuery query(QStringLiteral("QIndices"), connection);
    for (const IndexDef *index : schemaIndexes(db)) {
        if (!exists(query, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :Nome"), index->table)
            || exists(query, QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = :Nome"), index->name))
            continue;
        // The same index may exist under another name, so the columns are compared too. The whole
        // list must match in order: an index on (A, B) does not stand in for one on (A).
        QStringList wanted;
        for (const QString &column : index->columns)
            wanted << column.toUpper();
        if (indexedColumns(query, index->table, index->descending).contains(wanted))
            continue;
        // Asked only when an index is about to be built, so a build is not cut short and the next
        // run finds the rest still missing.
        if (stopRequested && stopRequested())
            break;
        FbTransaction transaction(connection);
        query.setSql(createIndexStatement(*index));
        query.execSql();
        transaction.commit();
        created << index->name;
    }
    return created;
}

} // namespace

QStringList createMissingAddedTables(TDMTab &dm)
{
    QStringList created;
    SharedQuery query(QStringLiteral("QTabelasAcrescentadas"), dm.DalmorQuib);
    // A name added here needs a definition that schemaTable finds, and its table is created in the
    // database of DalmorQuib.
    for (const char *name : {"PEDCEN"}) {
        const TableDef &table = schemaTable(QString::fromLatin1(name));
        if (exists(query, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :Nome"), table.name))
            continue;
        FbTransaction transaction(query.connection());
        query.setSql(createTableStatement(table));
        query.execSql();
        transaction.commit();
        query.close();
        created << table.name;
    }
    return created;
}

QStringList createMissingIndexes(TDMTab &dm, const std::function<bool()> &stopRequested)
{
    QStringList created;
    // A stop ends only the call for one database. The next call asks again at its first missing
    // index, so stopRequested has to go on answering true to hold back all three.
    created << createMissingIndexes(dm.DalmorQuib, Database::Main, stopRequested);
    created << createMissingIndexes(dm.DalmorQuibTransFB, Database::MasterData, stopRequested);
    created << createMissingIndexes(dm.DalmorLocalFB, Database::Local, stopRequested);
    return created;
}

} // namespace repquib
