// The search-and-pick logic of the lookup template on real tables.
#include "data/db_error.h"
#include "tests/lookup/lookup_fixture.h"
#include "ui/lookup/lookup_search.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace repquib;
using repquib::testing::LookupFixture;

namespace {

// Runs LookupSearch against real tables and reads the outcome from the data module's shared query,
// which the search object moves and refills. Each test builds a search from a table description,
// calls activate() to load the full list and get the list entries, and then searches or picks.
// What is checked is both the rows the query holds and which row is current, since the current row
// is the pick a caller reads.
class LookupSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts are chosen for the searches below: two contain SUL, one holds a quote, and one
        // ends in a percent sign.
        f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"),
                      {{1, QStringLiteral("ZONA SUL")},
                       {2, QStringLiteral("NORTE")},
                       {3, QStringLiteral("SUL DE MINAS")},
                       {4, QStringLiteral("NORDESTE")},
                       {5, QStringLiteral("O'BRIEN LESTE")},
                       {6, QStringLiteral("CENTRO 100%")}});
    }

    // Returns a new search object on each call, but all of them work on the same QReg query, so
    // results are read from there.
    LookupSearch regions()
    {
        // The number in each column entry is the one later passed to search() to choose that
        // column. The final true makes the list open on its last row; the searches below that pass
        // false open on the first.
        return LookupSearch(f.dm().QReg,
                            codeTableSql(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                                         QStringLiteral("Descricao"),
                                         {{0, QStringLiteral("Descricao"), MatchKind::Contains}}, true));
    }

    LookupFixture f;
};

} // namespace

TEST_F(LookupSearchTest, OpensTheFullListOnItsLastRowWithTheListEntries)
{
    LookupSearch search = regions();
    // activate() both fills the query and returns the entries, whose names and codes run in
    // parallel: the code at an index belongs to the name at the same index.
    const ListEntries entries = search.activate();
    SharedQuery &q = f.dm().QReg;
    const QStringList byDescription{QStringLiteral("CENTRO 100%"), QStringLiteral("NORDESTE"), QStringLiteral("NORTE"),
                                    QStringLiteral("O'BRIEN LESTE"), QStringLiteral("SUL DE MINAS"),
                                    QStringLiteral("ZONA SUL")};
    EXPECT_EQ(LookupFixture::column(q, QStringLiteral("DESCRICAO")), byDescription);
    // The sort is by description, so the last row is ZONA SUL, which has code 1.
    EXPECT_EQ(LookupFixture::currentCode(q), 1) << "the last region by description is current";
    EXPECT_EQ(entries.names, byDescription);
    EXPECT_EQ(entries.codes, (std::vector<int>{6, 4, 2, 5, 3, 1}));
}

TEST_F(LookupSearchTest, TypedTextIsBoundNeverPastedIntoTheStatement)
{
    LookupSearch search = regions();
    search.activate();
    SharedQuery &q = f.dm().QReg;
    // "N%E" needs an N with an E somewhere after it: NORTE, NORDESTE and O'BRIEN LESTE have one,
    // while CENTRO 100% has no E after its N. The SQL fragments are compared as plain text, and no
    // description contains them.
    const struct {
        const char16_t *text;
        std::vector<int> found;
    } cases[] = {
        {u"SUL", {1, 3}},
        {u"N%E", {2, 4, 5}},                         // a typed "%" stays the wildcard
        {u"O'B", {5}},                               // a quote is just a character
        {u"' OR '1'='1", {}},
        {u"X'; DELETE FROM REGIAO; --", {}},
        {u"100%", {6}},
        {u"ZZZ", {}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // An exception would leave the query without this case's result, so the test stops here
        // instead of comparing other rows.
        ASSERT_NO_THROW(search.search(text, 0)) << text.toStdString();
        EXPECT_EQ(sorted(LookupFixture::codes(q)), c.found) << text.toStdString();
        // Binding keeps the statement free of the typed text, so quotes and SQL words in it can't
        // change what is executed.
        EXPECT_FALSE(q.sqlText().contains(text)) << "the statement never holds the typed text";
        if (!c.found.empty()) {
            // Row numbers start at 0.
            EXPECT_EQ(q.recNo(), 0) << "the first match is current";
        } else {
            EXPECT_EQ(LookupFixture::currentCode(q), -1) << "an empty result leaves no row to read";
        }
    }
    // The last case, ZZZ, found nothing, so the reload below starts from an empty result and its
    // rows can't be left over from an earlier search.
    EXPECT_EQ(f.dm().QReg.recordCount(), 0);
    // An empty text removes the filter. Unlike activate(), which stood on the last row (code 1),
    // the reload stands on the first, CENTRO 100% with code 6.
    search.search(QString(), 0);
    EXPECT_EQ(LookupFixture::codes(q), (std::vector<int>{6, 4, 2, 5, 3, 1})) << "the table is intact";
    EXPECT_EQ(LookupFixture::currentCode(q), 6) << "an emptied text reloads the full list on its first row";
}

TEST_F(LookupSearchTest, CodeColumnsCompareWholeNumbersAndFindNothingForOtherText)
{
    // The numbers overlap on purpose: 12 is the start of 120, and the region codes 31 and 12 both
    // contain the digit 1, so an equality match and a contains match give different rows.
    for (const auto &[code, name, estado, reg] : std::vector<std::tuple<int, const char *, const char *, int>>{
             {12, "SAO PAULO", "SP", 31}, {120, "SANTOS", "SP", 3}, {7, "CURITIBA", "PR", 12}}) {
        f.insert(QStringLiteral("CIDADE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name},
                                           {QStringLiteral("ESTADO"), estado}, {QStringLiteral("CODREG"), reg}});
    }
    // Both Codigo and CodReg hold numbers, but only Codigo is matched as a whole number; CodReg is
    // searched as text for the digits it contains.
    LookupSearch cities(f.dm().QCid,
                        codeTableSql(QStringLiteral("CIDADE"), QStringLiteral("NOME"), QStringLiteral("Codigo"),
                                     QStringLiteral("Nome"),
                                     {{0, QStringLiteral("Codigo"), MatchKind::EqualsNumber},
                                      {1, QStringLiteral("Nome"), MatchKind::Contains},
                                      {2, QStringLiteral("ESTADO"), MatchKind::Contains},
                                      {3, QStringLiteral("CodReg"), MatchKind::Contains}},
                                     false));
    const ListEntries entries = cities.activate();
    EXPECT_EQ(LookupFixture::currentCode(f.dm().QCid), 7) << "the first city by name";
    EXPECT_EQ(entries.names, (QStringList{QStringLiteral("CURITIBA"), QStringLiteral("SANTOS"), QStringLiteral("SAO PAULO")}));
    // In column 0, "1" finds nothing although 12 and 120 begin with it, and "1A" or "%" is no
    // whole number. In column 3, "1" finds cities 12 (region 31) and 7 (region 12). Column 9 is
    // not declared above, and the rows expected for it are those of the name column.
    const struct {
        const char *text;
        int tipo;
        std::vector<int> found;
    } cases[] = {
        {"12", 0, {12}},  {"1", 0, {}},     {"1A", 0, {}},   {"%", 0, {}},    {"12 OR 1=1", 0, {}},
        {"SP", 2, {12, 120}}, {"1", 3, {7, 12}}, {"SA", 1, {12, 120}}, {"SA", 9, {12, 120}},
    };
    for (const auto &c : cases) {
        // Text that is no number must end in an empty result, not in a conversion error from the
        // integer column.
        ASSERT_NO_THROW(cities.search(QString::fromUtf8(c.text), c.tipo)) << c.text;
        EXPECT_EQ(sorted(LookupFixture::codes(f.dm().QCid)), c.found) << c.text << " in " << c.tipo;
    }
}

TEST_F(LookupSearchTest, ListPickLeavesTheWholeTableWithThePickCurrent)
{
    LookupSearch search = regions();
    const ListEntries entries = search.activate();
    // The search leaves only codes 1 and 3, so the code picked next, 4, is not among the rows the
    // query holds. The pick therefore has to load the table again before it can stand on it.
    search.search(QStringLiteral("SUL"), 0);
    search.pickEntry(entries.codes.at(1)); // NORDESTE
    SharedQuery &q = f.dm().QReg;
    EXPECT_EQ(q.recordCount(), 6) << "the whole table, also after a search";
    EXPECT_EQ(LookupFixture::currentCode(q), 4);
    // No selection is passed as an empty optional, which is different from a code that matches no
    // row.
    search.pickEntry(std::nullopt);
    EXPECT_EQ(q.recNo(), 0) << "with no entry selected the first row is current";
}

TEST_F(LookupSearchTest, CallersStartListNarrowsOnlyTheGridAtActivation)
{
    f.insert(QStringLiteral("LINHA"), {{QStringLiteral("CODIGO"), 1}, {QStringLiteral("REPRESENTADA"), 7},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("VERAO")}});
    f.insert(QStringLiteral("LINHA"), {{QStringLiteral("CODIGO"), 2}, {QStringLiteral("REPRESENTADA"), 8},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("INVERNO")}});
    f.insert(QStringLiteral("LINHA"), {{QStringLiteral("CODIGO"), 3}, {QStringLiteral("REPRESENTADA"), 7},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("ALTO VERAO")}});
    LookupSearch collections(f.dm().QLin,
                             codeTableSql(QStringLiteral("LINHA"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                                          QStringLiteral("DESCRICAO"),
                                          {{1, QStringLiteral("REPRESENTADA"), MatchKind::EqualsNumber},
                                           {2, QStringLiteral("DESCRICAO"), MatchKind::Contains}},
                                          false));
    // The start list has to be set before activate(), which runs it. Its lines form one statement,
    // and :CodRep gets its value from the map by name.
    collections.setStartList({QStringLiteral("select * from LINHA"), QStringLiteral("where Representada = :CodRep"),
                              QStringLiteral("ORDER BY DESCRICAO")},
                             {{QStringLiteral("CodRep"), 7}});
    const ListEntries entries = collections.activate();
    SharedQuery &q = f.dm().QLin;
    // Manufacturer 7 owns VERAO (1) and ALTO VERAO (3); sorted by description, ALTO VERAO comes
    // first.
    EXPECT_EQ(LookupFixture::codes(q), (std::vector<int>{3, 1})) << "the manufacturer's collections by description";
    EXPECT_EQ(LookupFixture::currentCode(q), 3);
    // The entries come from the whole table and not from the start list: ALTO VERAO, INVERNO,
    // VERAO.
    EXPECT_EQ(entries.codes, (std::vector<int>{3, 2, 1})) << "the list view holds every manufacturer's";
    // VER occurs in all three descriptions, INVERNO included, so code 2 of manufacturer 8 coming
    // back proves that the start filter is gone.
    collections.search(QStringLiteral("VER"), 2);
    EXPECT_EQ(sorted(LookupFixture::codes(q)), (std::vector<int>{1, 2, 3})) << "searches cover every manufacturer";
    collections.search(QStringLiteral("8"), 1);
    EXPECT_EQ(LookupFixture::codes(q), (std::vector<int>{2}));
    collections.search(QStringLiteral("X"), 1);
    EXPECT_EQ(q.recordCount(), 0) << "a letter in a code column finds nothing, without an error";
}
