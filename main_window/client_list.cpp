/*
 * Loads, searches, sorts and scrolls the client list, all on the one shared query QCli. A setSql
 * here therefore changes what the other users of QCli see. The loading methods exclude unlisted
 * clients in the statement itself. The first search swaps in a statement without that condition,
 * and from then on a row filter does the excluding; JaFezSql records which case holds. Typing more
 * text then just replaces the filter and does not query the database again.
 */
#include "main_window/client_list.h"

#include "main_window/client_search.h"
#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/lookup/like_pattern.h"

namespace repquib {

namespace {

// In SQL a null Situacao satisfies neither comparison, so clients without a situation are left out
// as well. isListed must keep to the same rule.
const QString kWhereActive = QStringLiteral("where Situacao <> 1 and Situacao <> 3");

bool isListed(const QVariant &situacao)
{
    const int s = situacao.toInt();
    // The null test is needed because toInt() gives 0 for null, which would count as listed. So 0
    // and 2 are listed, while 1, 3 and null are not.
    return !situacao.isNull() && s != 1 && s != 3; // as "Situacao <> 1 and Situacao <> 3"
}

} // namespace

ClientList::ClientList(TDMTab &dm) : m_dm(dm) {}

SharedQuery &ClientList::query() const
{
    // Hands out a modifiable query from a const method; this compiles because m_dm is a reference,
    // whose target does not become const with the object.
    return m_dm.QCli;
}

void ClientList::AbreListaClientes(int code)
{
    SharedQuery &q = query();
    q.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN, CONTATO, "
                             "CODIGOTRANSPORTADORA,  CODGRU  from CLIENTE"),
              kWhereActive, QStringLiteral("ORDER BY NOME")});
    q.open();
    // Code 0 means no particular client, and the list stays on the row where open() left it.
    if (code != 0)
        q.locate(QStringLiteral("Codigo"), code);
}

bool ClientList::MostraClienteAtual(int code)
{
    SharedQuery &q = query();
    try {
        q.clearFilter();
        q.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN, CONTATO, "
                                 "CODIGOTRANSPORTADORA, Rua, CodGru from CLIENTE"),
                  kWhereActive, QStringLiteral("ORDER BY NOME")});
        q.open();
        // The result of locate is dropped, so true means that the list was loaded, not that the
        // client was found in it.
        q.locate(QStringLiteral("Codigo"), code);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

ClientListNames ClientList::PreencheListaClientes(const QString &par)
{
    // With the keyboard flag off the method returns before touching QCli, whose statement and
    // current row stay as they were.
    ClientListNames list;
    if (ComputerFlags(par).keyboardOff())
        return list;
    SharedQuery &q = query();
    try {
        q.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN,CONTATO, "
                                 "CODGRU from CLIENTE"),
                  kWhereActive, QStringLiteral("ORDER BY NOME")});
        q.open();
        // Assigned as a whole, so a DbError raised on the way leaves the list empty rather than
        // half filled.
        list = namesOfOpenList();
    } catch (const DbError &) {
        // The list stays as far as it got.
    }
    return list;
}

// Builds two parallel lists: entry i of names belongs to entry i of codes. Rows are read by
// number, so the current row does not move.
ClientListNames ClientList::namesOfOpenList() const
{
    ClientListNames list;
    const SharedQuery &q = query();
    const int name = q.fieldIndex(QStringLiteral("NOME"));
    const int code = q.fieldIndex(QStringLiteral("Codigo"));
    // Without both columns the two lists stay empty, which keeps them equally long.
    if (name < 0 || code < 0)
        return list;
    list.names.reserve(q.recordCount());
    list.codes.reserve(static_cast<std::size_t>(q.recordCount()));
    for (int i = 0; i < q.recordCount(); ++i) {
        list.names << q.text(i, name);
        list.codes.push_back(q.value(i, code).toInt());
    }
    return list;
}

void ClientList::PesquisaCliente(const QString &text, int tipo)
{
    if (text.isEmpty()) {
        // An emptied search shows every listed client again.
        SharedQuery &q = query();
        // Before the first search the statement itself still excludes the unlisted clients, so
        // dropping the filter is enough.
        if (JaFezSql == 0)
            q.clearFilter();
        else // the search statement holds every client: keep the unlisted ones out
            q.setFilter([situacao = FieldRef(QStringLiteral("Situacao"))](const RowView &row) {
                return isListed(row.value(situacao));
            });
        return;
    }
    FiltraClientes(QStringLiteral("CLIENTE"), clientSearchColumn(tipo).field, searchTextFor(text, tipo), tipo);
}

void ClientList::FiltraClientes(const QString &table, const QString &field, const QString &text, int tipo)
{
    SharedQuery &q = query();
    try {
        // Only the first search loads the table, with no condition and no order; later ones filter
        // the rows already held.
        if (JaFezSql == 0) {
            q.setSql(QStringLiteral("select Codigo,CODVEN, NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, "
                                    "CODIGOTRANSPORTADORA, CODGRU from ")
                     + table);
            q.open();
            // Set after open() has succeeded, so a failed load is tried again at the next search.
            JaFezSql = 1;
        }
        // As in the lookups: a typed "%" stands for any run of characters, "_" for one.
        const bool contains = clientSearchColumn(tipo).contains;
        // Where the column asks for containment, "ANA" also finds "MARIANA"; in the code column
        // "12" finds 12 but not 112.
        q.setFilter([column = FieldRef(field), situacao = FieldRef(QStringLiteral("Situacao")),
                     pattern = LikePattern(contains ? LikePattern::containing(text) : text)](const RowView &row) {
            const QVariant value = row.value(column);
            // A null never matches, not even the pattern "%", just as with LIKE in SQL.
            if (value.isNull() || !isListed(row.value(situacao)))
                return false;
            return pattern.matches(SharedQuery::textOf(value));
        });
    } catch (const DbError &) {
        // The list keeps what it had.
    }
}

void ClientList::OrdenaListaClientes(int tipo)
{
    SharedQuery &q = query();
    // An unknown tipo sorts by name, the fallback of clientSearchColumn. Unlike
    // MostraClienteAtual, this does not call clearFilter.
    q.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN, CONTATO, "
                             "CODIGOTRANSPORTADORA, CODGRU from CLIENTE"),
              kWhereActive, clientSearchColumn(tipo).orderBy});
    q.open();
}

QString ClientList::currentClientText() const
{
    const SharedQuery &q = query();
    return q.asString(QStringLiteral("NOME")) + QStringLiteral("   /   ") + q.asString(QStringLiteral("Cgc"));
}

// Counts steps, not rows moved: the results of next() and prior() are ignored, so it returns 25 or
// 31 even at the end of the list. Going up, steps 13 to 25 wait 15 ms more, slowing the list down:
// 25 x 10 + 13 x 15 = 445 ms asked in all, against 310 ms going down.
int RolaGradeClientes(SharedQuery &query, bool up, const std::function<void(int)> &wait)
{
    const int limit = up ? 25 : 31;
    int steps = 0;
    while (steps < limit) {
        wait(10);
        if (up)
            query.next();
        else
            query.prior();
        ++steps;
        if (up && steps > 12)
            wait(15);
    }
    return steps;
}

int findNameEntry(const QStringList &names, const QString &name)
{
    const qsizetype count = names.size();
    for (qsizetype k = 1; k <= count; ++k) {
        // With 3 names the order tried is 1, 2, 0. An empty list skips the loop, so there is no
        // division by zero.
        const qsizetype i = k % count;
        if (names.at(i).startsWith(name, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace repquib
