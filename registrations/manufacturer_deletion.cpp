#include "registrations/manufacturer_deletion.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/shared_query.h"

#include <QStringList>

namespace repquib {

namespace {

bool tableExists(FbConnection &connection, const QString &table)
{
    SharedQuery query(QStringLiteral("QExisteTabela"), connection,
                      {QStringLiteral("select count(*) as N from RDB$RELATIONS where RDB$RELATION_NAME = :NOME")});
    query.setParam(QStringLiteral("NOME"), table.toUpper());
    query.open();
    return query.asInteger(QStringLiteral("N")) > 0;
}

// The further order documents: header table and its detail tables keyed by PEDIDO.
struct DocumentGroup {
    const char *caption;
    const char *header;
    const char *details[3];
};

const DocumentGroup kDocumentGroups[] = {
    {"BONIFICAÇÃO", "BONIFCAP", {"BONIFPERMUL", "BONIFPERMULFIN", "BONIFCOR"}},
    {"GARANTIA", "GARCAP", {"GARPERMUL", "GARPERMULFIN", "GARCOR"}},
    {"ORÇAMENTO", "ORCCAP", {"ORCPERMUL", "ORCPERMULFIN", "ORCCOR"}},
    {"CONSIGNAÇÃO", "CONSIGCAP", {"CONSIGPERMUL", "CONSIGPERMULFIN", "CONSIGCOR"}},
};

struct CodeDelete {
    const char *caption; // nullptr keeps the group before it
    const char *table;
    const char *column;
};

// After the document groups, on the main database.
const CodeDelete kMainDeletes[] = {
    {nullptr, "NFPED", "REP"},
    {nullptr, "IMPPROEXC", "REPRESENTADA"},
    {nullptr, "NUMCLI", "CODIGOREPRES"},
    {nullptr, "VENREPCLI", "CODREP"},
    {nullptr, "VENREPCOM", "CODREP"},
};

// On the master-data database, REPRES last.
const CodeDelete kMasterDeletes[] = {
    {nullptr, "CONPGT", "REP"},
    {nullptr, "REPTAM", "CODIGOREP"},
    {nullptr, "SUBTRIEMPCLI", "CODREP"},
    {nullptr, "CLASSE", "REPRESENTADA"},
    {"COLEÇÃO", "LINHA", "REPRESENTADA"},
    {"PRODUTO", "PRODUTO", "COD_LINHA"},
    {"PREPRO", "PREPRO", "LINHA"},
    {"CORPRO", "CORPRO", "CODIGOFORNECEDOR"},
    {"TAMANHOS", "TAMPRO", "CODIGOFORNECEDOR"},
    {"CORES", "COR", "REP"},
    {nullptr, "REPRES", "CODIGO"},
};

class Runner {
public:
    Runner(ManufacturerDeletion &owner, int code) : m_owner(owner), m_code(code) {}

    void caption(const char *text)
    {
        if (text && m_owner.groupStarted)
            m_owner.groupStarted(QString::fromUtf8(text));
    }

    void exec(FbConnection &connection, const QString &table, const QString &sql)
    {
        SharedQuery query(QStringLiteral("FDQDel"), connection, {sql});
        query.setParam(QStringLiteral("CODIGO"), m_code);
        query.execSql();
        if (m_owner.tableDeleted)
            m_owner.tableDeleted(table);
    }

    void byCode(FbConnection &connection, const CodeDelete &step)
    {
        caption(step.caption);
        const QString table = QString::fromLatin1(step.table);
        exec(connection, table,
             QStringLiteral("DELETE FROM %1 WHERE %2 = :CODIGO").arg(table, QString::fromLatin1(step.column)));
    }

    // Deletes the rows of a detail table that belong to the manufacturer's headers.
    void byHeader(FbConnection &connection, const QString &table, const QString &header)
    {
        exec(connection, table,
             QStringLiteral("DELETE FROM %1 WHERE PEDIDO IN (SELECT PEDIDO FROM %2 WHERE CODIGOFORNECEDOR = :CODIGO)")
                 .arg(table, header));
    }

private:
    ManufacturerDeletion &m_owner;
    int m_code;
};

} // namespace

void ManufacturerDeletion::run(int code)
{
    if (code <= 1)
        throw DbError(QStringLiteral("SÓMENTE OS CÓDIGO ACIMA DE 1 (RESERVADO)"));

    FbConnection &mainDb = m_dm.DalmorQuib;
    FbConnection &masterDb = m_dm.DalmorQuibTransFB;
    // Its orders and its registration go together, or nothing does.
    FbTransaction both(mainDb, masterDb);
    Runner runner(*this, code);

    runner.caption("PEDIDOS");
    const QString orders = QStringLiteral("CAPPED");
    // The consignment discounts of an older database are kept under the orders' numbers too.
    const QString consignment = QStringLiteral("CONSIGPERMULFIN");
    const bool hasConsignment = tableExists(mainDb, consignment);
    // The stock movements of its orders go with them, given back to nothing: they are of its
    // products, which go too.
    for (const char *detail : {"PERMUL", "PERMULFIN", "IMPPED", "MOVESTS", "COMVEN", "CONSIGPERMULFIN", "RATCOM"}) {
        const QString table = QString::fromLatin1(detail);
        if (table != consignment || hasConsignment)
            runner.byHeader(mainDb, table, orders);
    }
    runner.byCode(mainDb, {nullptr, "DEBCLI", "REPRESENTADA"});
    runner.byCode(mainDb, {nullptr, "CAPPED", "CODIGOFORNECEDOR"});

    // Older databases keep further order documents; a fresh one has none of them.
    for (const DocumentGroup &group : kDocumentGroups) {
        const QString header = QString::fromLatin1(group.header);
        if (!tableExists(mainDb, header))
            continue;
        runner.caption(group.caption);
        for (const char *detail : group.details) {
            const QString table = QString::fromLatin1(detail);
            if (tableExists(mainDb, table))
                runner.byHeader(mainDb, table, header);
        }
        runner.byCode(mainDb, {nullptr, group.header, "CODIGOFORNECEDOR"});
    }
    for (const CodeDelete &step : kMainDeletes)
        runner.byCode(mainDb, step);
    // The manufacturer's contacts, its option flags and the clients' remarks for it stay.

    for (const CodeDelete &step : kMasterDeletes)
        runner.byCode(masterDb, step);

    both.commit();
}

QString manufacturerDeletionQuestion()
{
    return QStringLiteral("Elimina a representada E TODODS OS ASSOCIADOS (EX. PEDIDOS.. PRODUTOS.. ETC)");
}

QString manufacturerDeletedNotice()
{
    return QStringLiteral("REPRESENTADA E ASSOCIADOS EXLUIDOS!!!");
}

} // namespace repquib
