/*
 * Keeps marks on client codes as rows of CLILOC, CLIAUSCEN and CLIORIDES in the main database. The
 * two marking functions insert through a select on CLIENTE, so a client's row has to exist before
 * its mark; the reading functions share markedClients(). No function here opens a transaction.
 */
#include "registrations/client_origin.h"

#include "data/statement.h"

namespace repquib {

namespace {

// The codes a table of marks holds; its name is ours, never outside input.
QSet<int> markedClients(FbConnection &main, const QString &marks)
{
    QSet<int> codes;
    Statement marked(main, QStringLiteral("select CODIGO from %1").arg(marks));
    marked.exec();
    while (marked.next())
        codes.insert(marked.value(0).toInt());
    return codes;
}

} // namespace

void markClientsMadeHere(FbConnection &main, const QList<int> &codes)
{
    if (codes.isEmpty())
        return;
    // The select gives one row or none, so a code repeated in the list is inserted once and a code
    // without a client is passed over.
    Statement mark(main, QStringLiteral("insert into CLILOC (CODIGO) select c.CODIGO from CLIENTE c where c.CODIGO = ? "
                                        "and not exists (select 1 from CLILOC l where l.CODIGO = c.CODIGO)"));
    for (int code : codes)
        mark.exec({code});
}

QSet<int> clientsMadeHere(FbConnection &main)
{
    return markedClients(main, QStringLiteral("CLILOC"));
}

void forgetClientsMadeHere(FbConnection &main)
{
    for (const char *marks : {"CLILOC", "CLIAUSCEN", "CLIORIDES"}) {
        const QString table = QLatin1String(marks);
        // Firebird's catalogue keeps unquoted names in capitals, as these are written. A missing
        // table gives no row, hence a null scalar, and is skipped before the delete could fail on
        // it.
        if (Statement(main, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?")).scalar({table}).isNull())
            continue;
        // The table's name is ours, never outside input.
        Statement(main, QStringLiteral("delete from %1").arg(table)).exec();
    }
}

void markClientsKeptAbsent(FbConnection &main, const QList<int> &codes)
{
    if (codes.isEmpty())
        return;
    // The second test lets the CLILOC mark win: a client made here is not marked as kept absent.
    Statement mark(main, QStringLiteral("insert into CLIAUSCEN (CODIGO) select c.CODIGO from CLIENTE c where c.CODIGO = ? "
                                        "and not exists (select 1 from CLIAUSCEN a where a.CODIGO = c.CODIGO) "
                                        "and not exists (select 1 from CLILOC l where l.CODIGO = c.CODIGO)"));
    for (int code : codes)
        mark.exec({code});
}

QSet<int> clientsKeptAbsent(FbConnection &main)
{
    return markedClients(main, QStringLiteral("CLIAUSCEN"));
}

QSet<int> clientsOfUnknownOrigin(FbConnection &main)
{
    return markedClients(main, QStringLiteral("CLIORIDES"));
}

} // namespace repquib
