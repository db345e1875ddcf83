/*
 * Reads and writes the client's detail tables with SQL built from the table definitions in the
 * schema. Reading goes through one query per list or record and writing through the shared QServ,
 * so a save or delete does not refresh an open list; openList has to be called again for that.
 * Each write runs in its own FbTransaction, committed at the end. The client code passed in
 * replaces whatever CODCLI the caller's map holds.
 */
#include "registrations/client_details.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"

namespace repquib {

namespace {

const QString kCodCli = QStringLiteral("CODCLI");
const QString kSeq = QStringLiteral("SEQ");

// "A = :A, B = :B" over the table's columns other than the key, bound from values.
QString assignments(const TableDef &table, const QStringList &key)
{
    QStringList parts;
    for (const ColumnDef &column : table.columns) {
        // Names are compared in capitals, so key must be given in capitals too. With the key
        // CODCLI and SEQ, the columns CODCLI, SEQ and CEP give "CEP=:CEP".
        const QString name = column.name.toUpper();
        if (!key.contains(name))
            parts << QStringLiteral("%1=:%1").arg(name);
    }
    return parts.join(QStringLiteral(", "));
}

void bindAll(SharedQuery &q, const TableDef &table, const QVariantMap &values)
{
    for (const ColumnDef &column : table.columns) {
        const QString name = column.name.toUpper();
        // Only columns the statement names are bound. One that values lacks is bound as an empty
        // QVariant, so an update needs the complete row or it loses what the missing columns held.
        if (q.paramNames().contains(name, Qt::CaseInsensitive))
            q.setParam(name, values.value(name));
    }
}

} // namespace

ClientDetails::ClientDetails(TDMTab &dm) : m_dm(dm) {}

SharedQuery &ClientDetails::query(Lista list) const
{
    switch (list) {
    case Lista::Bancos: return m_dm.QCliBan;
    case Lista::RefCom: return m_dm.QCliRefCom;
    case Lista::Socios: return m_dm.QCliSoc;
    }
    return m_dm.QCliBan;
}

SharedQuery &ClientDetails::query(Ficha record) const
{
    return record == Ficha::Complemento ? m_dm.QCliComFic : m_dm.QCliNotFisEle;
}

QString ClientDetails::table(Lista list)
{
    switch (list) {
    case Lista::Bancos: return QStringLiteral("CLIBAN");
    case Lista::RefCom: return QStringLiteral("CLIREFCOM");
    case Lista::Socios: return QStringLiteral("CLISOC");
    }
    return {};
}

QString ClientDetails::table(Ficha record)
{
    return record == Ficha::Complemento ? QStringLiteral("CLICOMFIC") : QStringLiteral("CLINOTFISELE");
}

void ClientDetails::openList(Lista list, int client)
{
    SharedQuery &q = query(list);
    // The query is shared, and a filter left on it would hide some of this client's rows.
    q.clearFilter();
    q.setSql({QStringLiteral("select * from %1 where CodCli = :CodCli").arg(table(list)),
              QStringLiteral("ORDER BY CODCLI, SEQ")});
    q.setParam(QStringLiteral("CodCli"), client);
    q.open();
    q.last();
}

int ClientDetails::saveRow(Lista list, int client, int seq, QVariantMap values)
{
    const TableDef &def = schemaTable(table(list));
    values = upperKeys(values);
    values.insert(kCodCli, client);
    SharedQuery &q = m_dm.QServ;
    if (seq != 0) {
        FbTransaction transaction(m_dm.DalmorQuib);
        q.setSql(QStringLiteral("update %1 set %2 Where CodCli=:CODCLI and Seq=:SEQ")
                     .arg(def.name, assignments(def, {kCodCli, kSeq})));
        // assignments leaves SEQ out of the set list, but the where clause needs it, and bindAll
        // takes it from values.
        values.insert(kSeq, seq);
        bindAll(q, def, values);
        q.execSql();
        const bool changed = q.rowsAffected() > 0;
        transaction.commit();
        return changed ? seq : 0;
    }
    // Suppose the highest SEQ is 4: this pass tries 5. If another computer stores 5 first, the
    // insert fails, the transaction object ends with the try block, and the next pass reads 5 and
    // tries 6. A DbError of another kind is retried the same way, and the fifth failure goes to
    // the caller.
    for (int attempt = 1;; ++attempt) {
        try {
            FbTransaction transaction(m_dm.DalmorQuib);
            q.setSql({QStringLiteral("select max(SEQ) as ULTIMO from %1 where CodCli = :CodCli").arg(def.name)});
            q.setParam(QStringLiteral("CodCli"), client);
            q.open();
            // max over no rows is null, which converts to 0, so a client's first row gets 1.
            const int next = (q.hasCurrentRow() ? q.value(QStringLiteral("ULTIMO")).toInt() : 0) + 1;
            values.insert(kSeq, next);
            insertRow(q, def, values);
            transaction.commit();
            return next;
        } catch (const DbError &) {
            if (attempt >= kInsertAttempts)
                throw;
        }
    }
}

bool ClientDetails::removeRow(Lista list, int client, int seq)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    SharedQuery &q = m_dm.QServ;
    q.setSql(QStringLiteral("delete from %1 where  CodCli =:CodCli  and Seq =:seq").arg(table(list)));
    q.setParam(QStringLiteral("CodCli"), client);
    q.setParam(QStringLiteral("seq"), seq);
    q.execSql();
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

std::optional<QVariantMap> ClientDetails::openRecord(Ficha record, int client)
{
    SharedQuery &q = query(record);
    q.clearFilter();
    q.setSql({QStringLiteral("select * from %1 where CodCli = :CodCli").arg(table(record)),
              QStringLiteral("ORDER BY CODCLI")});
    q.setParam(QStringLiteral("CodCli"), client);
    q.open();
    if (!q.last())
        return std::nullopt;
    QVariantMap row;
    for (const ColumnDef &column : schemaTable(table(record)).columns) {
        const QString name = column.name.toUpper();
        // The map gets an entry for each schema column, with an empty QVariant where the result
        // has no such field.
        row.insert(name, q.fieldIndex(name) >= 0 ? q.value(name) : QVariant());
    }
    return row;
}

ClientDetails::RecordSave ClientDetails::saveRecord(Ficha record, int client, bool known, QVariantMap values)
{
    const TableDef &def = schemaTable(table(record));
    values = upperKeys(values);
    values.insert(kCodCli, client);
    SharedQuery &q = m_dm.QServ;
    FbTransaction transaction(m_dm.DalmorQuib);
    q.setSql({QStringLiteral("select CODCLI from %1 where CodCli = :CodCli").arg(def.name)});
    q.setParam(QStringLiteral("CodCli"), client);
    q.open();
    const bool stored = q.hasCurrentRow();
    RecordSave outcome = RecordSave::Updated;
    // known tells what the caller saw when loading, stored what the table holds now. Not known but
    // stored means a record appeared in between, so it is left as it is; only a select has run by
    // then, so there is nothing to commit.
    if (!known && stored)
        return RecordSave::AlreadyIncluded;
    if (stored) {
        q.setSql(QStringLiteral("update %1 set %2 Where CodCli=:CODCLI").arg(def.name, assignments(def, {kCodCli})));
        bindAll(q, def, values);
        q.execSql();
    } else {
        // Deleted meanwhile, or new: the record is written again.
        insertRow(q, def, values);
        outcome = RecordSave::Inserted;
    }
    transaction.commit();
    return outcome;
}

bool ClientDetails::removeRecord(Ficha record, int client)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    SharedQuery &q = m_dm.QServ;
    q.setSql(QStringLiteral("delete from %1 where  CodCli =:CodCli").arg(table(record)));
    q.setParam(QStringLiteral("CodCli"), client);
    q.execSql();
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

void fillEmptyDetail(ClientDetails::Lista list, QVariantMap &values)
{
    // The masked fields (postal code, CPF, birth date) and the share keep their text.
    static const QStringList keep{QStringLiteral("CEP"), QStringLiteral("CNPF"), QStringLiteral("DATNASC"),
                                  QStringLiteral("PERCAP")};
    Q_UNUSED(list);
    // Only entries present in the map are looked at, and a null value counts as empty. An empty
    // NOME becomes "..", while an empty CEP stays empty.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!keep.contains(it.key().toUpper()) && it.value().toString().isEmpty())
            it.value() = QStringLiteral("..");
    }
}

} // namespace repquib
