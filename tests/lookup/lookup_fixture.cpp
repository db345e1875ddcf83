/*
 * Gives the lookup tests a data module over test databases, a small catalogue to look things up
 * in, and helpers that read query results back as plain lists. Each catalogue row goes through
 * insert(), which picks the query to write with from the database its table belongs to. The
 * expected lists in the tests are worked out from the names, codes and flags in fillCatalogue(),
 * so a changed row there can break tests in other files. The reading helpers look at whatever the
 * shared query holds at that moment; they run no SQL of their own.
 */
#include "tests/lookup/lookup_fixture.h"

#include "data/db_error.h"
#include "data/table_rows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <tuple>

namespace repquib::testing {

// The data module is made from m_dbs, and members are initialised in the order of their
// declaration, so m_dbs has to be declared before m_dm.
LookupFixture::LookupFixture() : m_dm(m_dbs.dataModule()) {}

// The schema says which database holds the table, so callers give just the table name and the
// values by column.
void LookupFixture::insert(const QString &table, const QVariantMap &values) const
{
    const TableDef &definition = schemaTable(table);
    // Each of these queries writes to a different database; a table that is neither in Main nor in
    // MasterData goes through QLocal.
    SharedQuery &writer = definition.database == Database::Main         ? m_dm->QServ
                          : definition.database == Database::MasterData ? m_dm->QTransf
                                                                        : m_dm->QLocal;
    insertRow(writer, definition, values);
}

// For tables where CODIGO and one text column are enough; textColumn is there because that text is
// NOME in some tables and DESCRICAO in others.
void LookupFixture::insertCodes(const QString &table, const QString &textColumn,
                                const std::vector<std::pair<int, QString>> &rows) const
{
    for (const auto &[code, text] : rows)
        insert(table, {{QStringLiteral("CODIGO"), code}, {textColumn, text}});
}

// Values come in the order of the rows, so tests can check sorting with it. Trimming makes a value
// padded with blanks equal to the plain text.
QStringList LookupFixture::column(SharedQuery &query, const QString &field)
{
    QStringList values;
    const int index = query.fieldIndex(field);
    for (int i = 0; i < query.recordCount(); ++i)
        values << SharedQuery::textOf(query.row(i).at(index)).trimmed();
    return values;
}

// Keeps the order of the rows, so {2, 3, 1} also states the sorting. A value that is null or not a
// number reads as 0, as QVariant::toInt() gives.
std::vector<int> LookupFixture::codes(SharedQuery &query, const QString &field)
{
    std::vector<int> values;
    const int index = query.fieldIndex(field);
    for (int i = 0; i < query.recordCount(); ++i)
        values.push_back(query.row(i).at(index).toInt());
    return values;
}

// Turns a DbError from reading the current row into -1, a code no catalogue row has, so a test
// fails on a comparison instead of an exception.
int LookupFixture::currentCode(const SharedQuery &query, const QString &field)
{
    try {
        return query.asInteger(field);
    } catch (const DbError &) {
        return -1;
    }
}

// Meant for a fresh fixture, once: a second call would insert the same codes again. In most tables
// the codes do not follow the alphabet, so sorting by name and sorting by code give different
// lists: manufacturers come as 2, 3, 1 by name.
void LookupFixture::fillCatalogue() const
{
    insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"),
                {{1, QStringLiteral("SUL")}, {2, QStringLiteral("NORTE")}, {3, QStringLiteral("CENTRO")}});
    // The vector type is spelled out because nested braces alone have no type a range-for could
    // deduce. Region 3 gets no city.
    for (const auto &[code, name, estado, region] : std::vector<std::tuple<int, const char *, const char *, int>>{
             {1, "SANTOS", "SP", 1}, {2, "CURITIBA", "PR", 2}, {3, "MARINGA", "PR", 2}}) {
        insert(QStringLiteral("CIDADE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name},
                                         {QStringLiteral("ESTADO"), estado}, {QStringLiteral("CODREG"), region}});
    }
    insertCodes(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"),
                {{1, QStringLiteral("VAREJO")}, {2, QStringLiteral("ATACADO")}, {3, QStringLiteral("REDES")}});
    insertCodes(QStringLiteral("TRANSP"), QStringLiteral("DESCRICAO"),
                {{1, QStringLiteral("RAPIDO SUL")}, {2, QStringLiteral("BRASPRESS")}, {3, QStringLiteral("JAMEF")}});
    for (const auto &[code, name] : std::vector<std::pair<int, const char *>>{{1, "MARIA"}, {2, "ANA"}, {3, "JOAO"}}) {
        // Fills every column the schema gives CONTATOS: the text columns named here get an empty
        // text, all others 0. A text column added to the schema later would get 0 until it is
        // named here too.
        QVariantMap row;
        for (const QString &column : schemaTable(QStringLiteral("CONTATOS")).columnNames())
            row.insert(column, column == QLatin1String("NOME") || column == QLatin1String("CARGO")
                                       || column.contains(QLatin1String("TELEFONE")) || column == QLatin1String("RAMAL")
                                       || column == QLatin1String("CELULAR") || column == QLatin1String("EMAIL")
                                       || column == QLatin1String("DIAMESANI") || column == QLatin1String("OBSERVACAO")
                                   ? QVariant(QString())
                                   : QVariant(0));
        // insert() on a map replaces the value under an existing key, so CODIGO and NOME must come
        // after the loop or its fillers would overwrite them.
        row.insert(QStringLiteral("CODIGO"), code);
        row.insert(QStringLiteral("NOME"), QString::fromUtf8(name));
        insert(QStringLiteral("CONTATOS"), row);
    }
    // All three names contain "VER", INVERNO included, so a search for it shows whether rows of
    // both manufacturers, 7 and 8, are covered.
    for (const auto &[code, rep, name] : std::vector<std::tuple<int, int, const char *>>{
             {1, 7, "VERAO"}, {2, 8, "INVERNO"}, {3, 7, "ALTO VERAO"}}) {
        insert(QStringLiteral("LINHA"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("REPRESENTADA"), rep},
                                        {QStringLiteral("DESCRICAO"), name}});
    }
    for (const auto &[code, rep, name] : std::vector<std::tuple<int, int, const char *>>{
             {1, 0, "AZUL"}, {2, 0, "AMARELO"}, {3, 5, "VERDE"}}) {
        insert(QStringLiteral("COR"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("REP"), rep},
                                      {QStringLiteral("DESCRICAO"), name}});
    }
    // Manufacturer 0 marks a class common to all: BERMUDA is listed for manufacturer 5 beside its
    // own CAMISA, while ACESSORIO of 6 is not.
    for (const auto &[code, rep, name] : std::vector<std::tuple<int, int, const char *>>{
             {1, 5, "CAMISA"}, {2, 0, "BERMUDA"}, {3, 6, "ACESSORIO"}}) {
        insert(QStringLiteral("CLASSE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("REPRESENTADA"), rep},
                                         {QStringLiteral("DESCRICAO"), name}, {QStringLiteral("DESATIVADA"), 0}});
    }
    insertCodes(QStringLiteral("VENDEDOR"), QStringLiteral("NOME"),
                {{1, QStringLiteral("PEDRO")}, {2, QStringLiteral("BRUNO")}, {3, QStringLiteral("SILVIA")}});
    for (const auto &[code, name, trade, estado] : std::vector<std::tuple<int, const char *, const char *, int>>{
             {1, "QUIB", "QUIB", 0}, {2, "ALFA CALCADOS", "ALFA", 1}, {3, "BETA MODAS", "BETA", 0}}) {
        // ESTADO is a flag here, 1 for the deactivated ALFA CALCADOS; in CIDADE the column of that
        // name holds letters such as "SP".
        insert(QStringLiteral("REPRES"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name},
                                         {QStringLiteral("NOMEFANTASIA"), trade}, {QStringLiteral("ESTADO"), estado}});
    }
    // The four clients have four different situations; a list of active clients keeps 10 and 13.
    // CAMPINAS and AMPARO both contain "AMP", so a city search has an inactive client to leave
    // out.
    for (const auto &[code, name, city, email, situation] :
         std::vector<std::tuple<int, const char *, const char *, const char *, int>>{
             {10, "ZECA MODAS", "SANTOS", "zeca@modas.com", 0},
             {11, "ANA CALÇADOS", "CAMPINAS", "ana@calcados.com", 1},
             {12, "BIA BOUTIQUE", "BAURU", "bia@boutique.com", 3},
             {13, "CAIO E FILHOS", "AMPARO", "caio@filhos.com", 2}}) {
        insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QString::fromUtf8(name)},
                                          {QStringLiteral("CIDADE"), city}, {QStringLiteral("EMAIL"), email},
                                          {QStringLiteral("SITUACAO"), situation}});
    }
    for (const auto &[linha, classe, seq, code, description, collection, price] :
         std::vector<std::tuple<int, int, int, const char *, const char *, const char *, double>>{
             {1, 1, 1, "A100", "CAMISA POLO", "VERAO", 59.9},
             {1, 2, 2, "B200", "BERMUDA JEANS", "INVERNO", 1234.5},
             {3, 1, 3, "C300", "CAMISETA LISA", "VERAO", 19.9},
             {3, 2, 4, "D400", "BERMUDA SARJA", "VERAO", 89.0}}) {
        // COD_LINHA, COD_CLASSE and SEQ_USUARIO together are what the size, colour and price rows
        // below refer to. LINHA is a text of its own, not looked up from COD_LINHA.
        insert(QStringLiteral("PRODUTO"), {{QStringLiteral("COD_LINHA"), linha}, {QStringLiteral("COD_CLASSE"), classe},
                                          {QStringLiteral("SEQ_USUARIO"), seq}, {QStringLiteral("COD_DA_FABRICA"), code},
                                          {QStringLiteral("DESCRICAO"), description}, {QStringLiteral("LINHA"), collection},
                                          {QStringLiteral("PRECO_VENDA"), price}, {QStringLiteral("PERCIPI"), 10.0}});
    }
    // Sizes, colours and prices of the first product only.
    for (const auto &[seq, size] : std::vector<std::pair<int, const char *>>{{2, "G"}, {1, "M"}}) {
        // The key 1, 1, 1 is that of A100. G is inserted before M although its SEQUENCIATAM is
        // higher, so M comes first only where the rows are sorted by that column.
        insert(QStringLiteral("TAMPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), 1}, {QStringLiteral("CODIGOCLASSE"), 1},
                                         {QStringLiteral("SEQUENCIA"), 1}, {QStringLiteral("SEQUENCIATAM"), seq},
                                         {QStringLiteral("TAMANHO"), size}});
    }
    insert(QStringLiteral("CORPRO"), {{QStringLiteral("CODIGOFORNECEDOR"), 1}, {QStringLiteral("CODIGOCLASSE"), 1},
                                     {QStringLiteral("SEQUENCIA"), 1}, {QStringLiteral("SEQUENCIACOR"), 1},
                                     {QStringLiteral("DESCRICAO"), QStringLiteral("AZUL")}});
    // The same product key under other column names. The price of 55.5 differs from the product's
    // own 59.9, so a test can tell which of the two was read.
    insert(QStringLiteral("PREPRO"), {{QStringLiteral("LINHA"), 1}, {QStringLiteral("CLASSE"), 1}, {QStringLiteral("SEQ"), 1},
                                     {QStringLiteral("REFERENCIA"), QStringLiteral("TABELA 1")},
                                     {QStringLiteral("PRECO"), 55.5}});
}

// Sends the presses straight to the widget, so it needs no focus, and sends no releases. The
// character travels as the event's text under Key_unknown, so a handler that goes by key codes
// will not recognise it.
void LookupFixture::type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() has the event handled before it returns and does not take ownership, so an
        // event on the stack will do.
        QCoreApplication::sendEvent(widget, &press);
    }
}

// Counts by a select on the local database's connection, so it sees what is stored there and not
// what a window holds in memory.
int LookupFixture::registryRows() const
{
    return scalar(m_dm->DalmorLocalFB, QStringLiteral("select count(*) from PROGRAMASABERTOS")).toInt();
}

} // namespace repquib::testing
