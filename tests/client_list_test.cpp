/*
 * Checks the client list of the main window against a real database: which clients it shows, in
 * what order, and how search, sorting and reloading affect one another. The fixture stores six
 * clients and opens the list, and its helpers turn typed keys into a search text and the listed
 * rows into codes. The remaining tests cover the character and column rules without a database,
 * and the moves through a longer list with a counted wait instead of a real one.
 */
#include "main_window/client_list.h"
#include "main_window/client_search.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::TestDatabases;

namespace {

class ClientListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Situations 0 and 2 are listed, 1 and 3 are not, so clients 120 and 7 must never turn up
        // although both names contain ANA. Client 3 is the one written in lower case, which makes
        // the effect of case on searching and sorting visible.
        const struct {
            int code;
            const char *name;
            const char *city;
            const char *email;
            int situation;
        } rows[] = {
            {12, "MARIANA MODAS", "CAMPINAS", "mariana@modas.com.br", 0},
            {112, "JOSÉ DE ANA CALÇADOS", "SÃO PAULO", "jose@calcados.com.br", 2},
            {120, "BANANA NANICA", "ÉVORA", "banana@feira.com.br", 1},
            {7, "ANA POTENCIAL", "CAMPINAS", "ana@x.com", 3},
            {3, "maçã verde", "Curitiba", "maca@verde.com", 0},
            {5, "AÇÚCAR UNIÃO", "RECIFE", "acucar@uniao.com", 0},
        };
        for (const auto &r : rows) {
            // All six clients get the same CGC, so a search in that column finds every listed
            // client.
            insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                      {{QStringLiteral("CODIGO"), r.code}, {QStringLiteral("NOME"), QString::fromUtf8(r.name)},
                       {QStringLiteral("CIDADE"), QString::fromUtf8(r.city)},
                       {QStringLiteral("EMAIL"), QString::fromUtf8(r.email)},
                       {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                       {QStringLiteral("SITUACAO"), r.situation}});
        }
        // Opened after the inserts, so that the list is read with all six clients stored.
        list.AbreListaClientes(0);
    }

    // Walks the list's own query from the first row to the end and so moves its cursor. A check of
    // the current client has to come before this call.
    std::vector<int> codes()
    {
        std::vector<int> out;
        SharedQuery &q = list.query();
        for (bool ok = q.first(); ok; ok = q.next())
            out.push_back(q.asInteger(QStringLiteral("Codigo")));
        return out;
    }

    // What typing the keys one after another in the grid searches for.
    QString typed(const QString &keys, int tipo)
    {
        // Keys that are not search characters are dropped and the others converted for the column:
        // "MARIANA@" in column 6 becomes "mariana".
        QString text;
        for (QChar c : keys) {
            if (isSearchCharacter(c))
                text += searchCharacterFor(c, tipo);
        }
        return text;
    }

    // The order matters: the data module comes from dbs and the list works on the data module, so
    // each must be built before the next and destroyed after it.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    ClientList list{*dm};
};

} // namespace

TEST_F(ClientListTest, ListsActiveAndBlockedClientsByName)
{
    EXPECT_EQ(list.query().asInteger(QStringLiteral("Codigo")), 5) << "the first client by name is current";
    EXPECT_EQ(list.currentClientText(), QStringLiteral("AÇÚCAR UNIÃO   /   11.222.333/0001-81"));
    // Client 3 comes last because the lower-case "maçã" sorts after every upper-case name; with
    // case ignored it would stand before MARIANA.
    EXPECT_EQ(codes(), (std::vector<int>{5, 112, 12, 3}));
}

TEST_F(ClientListTest, SearchesEachColumnAsTyped)
{
    const struct {
        const char *keys;
        int tipo;
        std::vector<int> expected;
    } cases[] = {
        {"ana", 1, {112, 12}},            // ANA anywhere in the name, never situations 1 and 3
        {"12", 0, {12}},                  // the code column matches the whole code
        {"é", 1, {112}},                  // é is searched as É
        {"ç", 1, {3}},                    // ç stays as typed: only the name written with ç
        {"campi", 4, {12}},
        {"MARIANA@", 6, {12}},            // @ is not a search character; the rest goes lower case
        {"mariana", 6, {12}},
        {"0001-81", 5, {5, 112, 12, 3}},
        {"zzz", 1, {}},
        {"m_r", 1, {12}},                 // "_" stands for one character, as in the lookups
        {"j%s", 1, {112}},                // "%" for any run of them
        {"1_", 0, {12}},                  // the whole code: two digits, the first a 1
    };
    for (const auto &c : cases) {
        // Reloads the list without a filter, so that no case searches within the result of the one
        // before.
        list.MostraClienteAtual(0);
        list.PesquisaCliente(typed(QString::fromUtf8(c.keys), c.tipo), c.tipo);
        std::vector<int> found = codes();
        std::vector<int> expected = c.expected;
        // Only the set of clients matters here, so both sides are sorted; the order has its own
        // checks in the other tests.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.keys << " in column " << c.tipo;
    }
}

TEST_F(ClientListTest, SortingKeepsTheFilterAndAnEmptiedSearchListsEveryClientAgain)
{
    // Matches 5, 12 and 112. Client 3 has only lower-case letters in its name and drops out, which
    // shows below whether the filter is still on.
    list.PesquisaCliente(QStringLiteral("A"), 1);
    list.OrdenaListaClientes(0);
    EXPECT_EQ(codes(), (std::vector<int>{5, 12, 112})) << "sorted by code, still filtered";
    // The cities in order are CAMPINAS, RECIFE and SÃO PAULO, hence 12, 5, 112. Once the filter is
    // gone, Curitiba puts client 3 in second place.
    list.OrdenaListaClientes(4);
    EXPECT_EQ(codes(), (std::vector<int>{12, 5, 112})) << "by city";
    list.PesquisaCliente(QString(), 1);
    EXPECT_EQ(codes(), (std::vector<int>{12, 3, 5, 112})) << "every listed client, still by city";

    // Searches and empties once more to look at the set alone. The 1 and 3 in the message are
    // situations, those of clients 120 and 7; the client with code 3 belongs in the list.
    list.PesquisaCliente(QStringLiteral("A"), 1);
    list.PesquisaCliente(QString(), 1);
    std::vector<int> all = codes();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{3, 5, 12, 112})) << "the search statement holds every client: 1 and 3 stay out";

    EXPECT_TRUE(list.MostraClienteAtual(12));
    // Checked before codes() moves the cursor. The reload also drops the order by city: the next
    // line expects the names in order again.
    EXPECT_EQ(list.query().asInteger(QStringLiteral("Codigo")), 12);
    EXPECT_EQ(codes(), (std::vector<int>{5, 112, 12, 3})) << "reloading turns the filter off";
    // The result is true even though client 7 is not in the list, so it does not tell whether the
    // client was found; the current row does.
    EXPECT_TRUE(list.MostraClienteAtual(7)) << "a potential client is not listed";
    EXPECT_EQ(list.query().asInteger(QStringLiteral("Codigo")), 5) << "the first listed client is current";
}

TEST(ClientSearchRules, CharactersAndTitles)
{
    // The column changes the outcome: á becomes Á in column 1 but stays as it is in column 5. Not
    // every accented letter can be typed, as ã is refused.
    const struct {
        QChar typed;
        int tipo;
        QChar added; // null: not a search character
    } cases[] = {
        {QLatin1Char('a'), 1, QLatin1Char('A')},   {QChar(0x00E1), 1, QChar(0x00C1)}, // á → Á
        {QChar(0x00E1), 5, QChar(0x00E1)},          {QChar(0x00E7), 1, QChar(0x00E7)}, // ç unchanged
        {QLatin1Char('%'), 1, QLatin1Char('%')},   {QLatin1Char('@'), 6, QChar()},
        {QChar(0x00E3), 1, QChar()},                {QLatin1Char('7'), 0, QLatin1Char('7')},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isSearchCharacter(c.typed), !c.added.isNull()) << QString(c.typed).toStdString();
        // searchCharacterFor() is asked only about characters that isSearchCharacter() accepts,
        // the same order that typed() follows above.
        if (!c.added.isNull()) {
            EXPECT_EQ(searchCharacterFor(c.typed, c.tipo), c.added) << QString(c.typed).toStdString();
        }
    }
    EXPECT_EQ(tipoOfField(QStringLiteral("CGC")), 5);
    EXPECT_EQ(tipoOfField(QStringLiteral("Cgc")), 5);
    // Field names are matched in particular spellings, not without regard to case: CGC and Cgc
    // give 5, while cgc is unknown and gives -1.
    EXPECT_EQ(tipoOfField(QStringLiteral("cgc")), -1);
    EXPECT_EQ(tipoOfField(QStringLiteral("Nome")), 1);
    EXPECT_EQ(clientSearchColumn(0).markedTitle, QStringLiteral("CÓDIGO"));
    // Only a to z are raised; ç and ã keep their case.
    EXPECT_EQ(asciiUpper(QStringLiteral("ação")), QStringLiteral("AçãO"));
}

TEST(ClientListMoves, SwipesAndNameEntries)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    // The number is padded to two digits so that the order by name is also the order by code.
    // Without the zero, C10 would sort before C2.
    for (int code = 1; code <= 40; ++code) {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QStringLiteral("C%1").arg(code, 2, 10, QLatin1Char('0'))},
                   {QStringLiteral("SITUACAO"), 0}});
    }
    ClientList list(*dm);
    list.AbreListaClientes(0);
    int waited = 0;
    // Adds up the requested milliseconds instead of sleeping, so the test runs at once and can
    // check the total.
    const auto wait = [&waited](int ms) { waited += ms; };
    // recNo() counts from zero, so 25 moves from the first row end on 25. The pauses add up to 250
    // + 195 = 445 ms.
    EXPECT_EQ(RolaGradeClientes(list.query(), true, wait), 25);
    EXPECT_EQ(list.query().recNo(), 25);
    EXPECT_EQ(waited, 25 * 10 + 13 * 15);
    // The result is 31 although only 25 rows lie before the cursor, so it must not be read as the
    // distance moved.
    EXPECT_EQ(RolaGradeClientes(list.query(), false, wait), 31);
    EXPECT_EQ(list.query().recNo(), 0) << "stops at the first row";

    const QStringList names{QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("ANALIA")};
    // Entry 0 is an exact match but is passed over in favour of ANALIA at 2. The lower-case text
    // also shows that case is ignored.
    EXPECT_EQ(findNameEntry(names, QStringLiteral("ana")), 2) << "the search starts at the second entry";
    EXPECT_EQ(findNameEntry(names, QStringLiteral("bru")), 1);
    // With a single entry there is no second one to start from, yet entry 0 is still found.
    EXPECT_EQ(findNameEntry({QStringLiteral("ANA")}, QStringLiteral("ANA")), 0);
    EXPECT_EQ(findNameEntry(names, QStringLiteral("ZÉ")), -1);
    // An empty list gives -1, the same answer as a name that is not there.
    EXPECT_EQ(findNameEntry({}, QStringLiteral("ZÉ")), -1);
}
