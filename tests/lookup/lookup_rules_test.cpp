// The rules of the lookups that need no database: typed keys, LIKE patterns, list
// entries, grid titles and display formats.
#include "tests/test_databases.h"
#include "ui/lookup/client_lookup_031.h"
#include "ui/lookup/client_lookup_search.h"
#include "ui/lookup/grid_titles.h"
#include "ui/lookup/like_pattern.h"
#include "ui/lookup/lookup_formats.h"
#include "ui/lookup/lookup_keys.h"
#include "ui/lookup/lookup_source.h"

#include <gtest/gtest.h>

using namespace repquib;

// Checks functions and small value classes by passing fixed input and comparing the result, so
// there is no fixture, window or state shared between tests. The key and LIKE tests walk a table
// of cases in one loop and put the input in the failure message, since every case fails on the
// same source line. The grid title test differs: its steps act on one GridTitles object, and each
// expectation depends on the calls before it.
TEST(LookupKeys, EachSetAcceptsItsCharactersAndUpperCasesOnlyAsciiLetters)
{
    using Set = LookupKeySet;
    // The sets differ in which accented letters they take: é is refused by Template but accepted
    // by Client and Product, while ó is refused by Product. In the Client set á becomes Á, yet ç
    // keeps its case. With the email flag on, á stays as typed.
    const struct {
        char16_t typed;
        Set set;
        bool email;
        char16_t added; // 0: the key is not in the set
    } cases[] = {
        {u'a', Set::Template, false, u'A'}, {u'Z', Set::Template, false, u'Z'}, {u'7', Set::Template, false, u'7'},
        {u'%', Set::Template, false, u'%'}, {u' ', Set::Template, false, u' '}, {u'/', Set::Template, false, u'/'},
        {u'ç', Set::Template, false, u'ç'}, {u'Ã', Set::Template, false, u'Ã'}, {u'Õ', Set::Template, false, u'Õ'},
        {u'\'', Set::Template, false, 0},   {u'é', Set::Template, false, 0},    {u'&', Set::Template, false, 0},
        {u'_', Set::Template, false, 0},    {u'+', Set::Template, false, 0},    {u'@', Set::Template, false, 0},
        {u'á', Set::Client, false, u'Á'},   {u'é', Set::Client, false, u'É'},   {u'ó', Set::Client, false, u'Ó'},
        {u'á', Set::Client, true, u'á'},    {u'ç', Set::Client, false, u'ç'},   {u'&', Set::Client, false, u'&'},
        {u'_', Set::Client, false, u'_'},   {u'@', Set::Client, true, 0},       {u'ó', Set::Product, false, 0},
        {u'é', Set::Product, false, u'É'},  {u'+', Set::Product, false, 0},     {u'\'', Set::Product, false, 0},
    };
    for (const auto &c : cases) {
        const std::optional<QChar> added = searchCharacter(QChar(c.typed), c.set, c.email);
        // Presence is checked first, with 0 in the table standing for a refused key. ASSERT ends
        // the whole test at the first mismatch, so the later cases are then not run.
        ASSERT_EQ(added.has_value(), c.added != 0) << QString(QChar(c.typed)).toStdString();
        // A refused key has no character to compare, and dereferencing an empty optional would be
        // undefined behaviour.
        if (added) {
            EXPECT_EQ(*added, QChar(c.added)) << QString(QChar(c.typed)).toStdString();
        }
    }
    EXPECT_EQ(withoutLastCharacter(QStringLiteral("SUL")), QStringLiteral("SU"));
    EXPECT_EQ(withoutLastCharacter(QStringLiteral("S")), QString());
    // Shortening an empty text gives an empty text again instead of failing, so Backspace can be
    // applied to a text that has nothing left.
    EXPECT_EQ(withoutLastCharacter(QString()), QString());
    // Exactly one space counts as blank; two spaces are already a text to search for.
    EXPECT_TRUE(isBlankSearchText(QStringLiteral(" ")));
    EXPECT_FALSE(isBlankSearchText(QStringLiteral("  ")));
}

TEST(LookupKeys, ClientTextGoesToTheCaseOfItsColumn)
{
    // The second argument is the column number and decides the case: column 5 turns the text to
    // lower case, column 1 raises ASCII letters only ("maçã" becomes "MAçã"), and column 0 leaves
    // "12a" as typed.
    EXPECT_EQ(ClientLookupSearch::searchTextFor(QStringLiteral("Maria@X.com"), 5), QStringLiteral("maria@x.com"));
    EXPECT_EQ(ClientLookupSearch::searchTextFor(QStringLiteral("maçã"), 1), QStringLiteral("MAçã"));
    EXPECT_EQ(ClientLookupSearch::searchTextFor(QStringLiteral("12a"), 0), QStringLiteral("12a"));
    EXPECT_EQ(TRepForDet031::fatMulFor(0), 0);
    // 520 gives 2, so growth in proportion would give about 230 for 60000; the result stops at 25
    // instead.
    EXPECT_EQ(TRepForDet031::fatMulFor(520), 2);
    EXPECT_EQ(TRepForDet031::fatMulFor(60000), 25) << "the hold is counted up to a limit";
}

TEST(LikePatternMatching, PercentAndUnderscoreAreWildcardsEverythingElseIsItself)
{
    // The pattern has to cover the whole text: "12" does not match "112", but "1%" does. "%N%E%"
    // fails on "LESTE NOVO" because no E follows its only N. "_" needs exactly one character, so
    // "%A_C%" refuses "AC", while "%" may stand for nothing, as in "A%B" on "AB". Case counts:
    // "%sul%" does not match "SUL".
    const struct {
        const char16_t *pattern;
        const char16_t *text;
        bool matches;
    } cases[] = {
        {u"%SUL%", u"ZONA SUL", true},     {u"%SUL%", u"SULINA", true},       {u"%SUL%", u"SU L", false},
        {u"%N%E%", u"NORTE", true},         {u"%N%E%", u"LESTE NOVO", false},  {u"%N%E%", u"ENE", true},
        {u"12", u"12", true},               {u"12", u"112", false},            {u"1%", u"112", true},
        {u"%O'B%", u"D O'BRIEN", true},     {u"%'%", u"SEM ASPAS", false},     {u"%A_C%", u"XABCX", true},
        {u"%A_C%", u"AC", false},           {u"%", u"", true},                 {u"%%", u"X", true},
        {u"%sul%", u"SUL", false},          {u"A%B", u"AB", true},             {u"A%B", u"A", false},
        {u"A%B%C", u"ABBC", true},          {u"A%B%C", u"ACB", false},
    };
    for (const auto &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(LikePattern(pattern).matches(text), c.matches) << pattern.toStdString() << " ~ " << text.toStdString();
    }
}

TEST(LookupListEntries, SearchStartsAtTheSecondEntryAndWraps)
{
    const QStringList names{QStringLiteral("NORTE"), QStringLiteral("SUL"), QStringLiteral("NORDESTE")};
    // The scan begins at index 1 and ignores case, so "nor" passes SUL and stops at NORDESTE (2),
    // although NORTE (0) would fit as well. The full "NORTE" fits neither 1 nor 2 and is reached
    // only after wrapping to 0.
    EXPECT_EQ(findListEntry(names, QStringLiteral("nor")), 2);
    EXPECT_EQ(findListEntry(names, QStringLiteral("NORTE")), 0);
    EXPECT_EQ(findListEntry(names, QStringLiteral("S")), 1);
    EXPECT_EQ(findListEntry(names, QStringLiteral("LESTE")), -1);
    EXPECT_EQ(findListEntry({}, QStringLiteral("X")), -1);
}

TEST(LookupGridTitles, ClickMarksTheSearchColumnAndResetMarksTheLastClickedOne)
{
    TitleRules rules;
    // A scheme holds the resting captions by column position, then for each search column its
    // field, its marked caption and its position. Only three columns are covered here, so the
    // fourth field, OUTRA, lies beyond the scheme.
    rules.click = TitleScheme{{QStringLiteral("Código *"), QStringLiteral("Rep *"), QStringLiteral("Descrição *")},
                              {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
                               {QStringLiteral("REP"), QStringLiteral("REP"), 1},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("DESRCRIÇÃO"), 2}}};
    // The captions for REP differ from those in the click scheme, which lets the checks below tell
    // which of the two schemes was applied.
    rules.reset = TitleScheme{{QStringLiteral("Código *"), QStringLiteral("Representada *"), QStringLiteral("Descrição *")},
                              {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
                               {QStringLiteral("REP"), QStringLiteral("REPRESENTADA"), 1}}};
    const QStringList fields{QStringLiteral("CODIGO"), QStringLiteral("REP"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("OUTRA")};
    GridTitles titles(fields, {{QStringLiteral("CODIGO"), {}, {}}, {QStringLiteral("REP"), {}, {}},
                               {QStringLiteral("DESCRICAO"), {}, {}}, {QStringLiteral("OUTRA"), {}, {}}},
                      rules);
    // Marking column 2 by hand first gives the click something to undo: its caption must fall back
    // to "Descrição *" once REP is clicked.
    titles.mark(2, QStringLiteral("DESCRIÇÃO"));
    EXPECT_EQ(titles.look(2).caption, QStringLiteral("DESCRIÇÃO"));
    EXPECT_EQ(titles.look(2).font, titleRed());

    // A click returns the position of the marked column, puts the scheme's other titles back to
    // their resting caption and marks the clicked one in red.
    EXPECT_EQ(titles.click(QStringLiteral("REP")), 1);
    EXPECT_EQ(titles.look(0).caption, QStringLiteral("Código *"));
    EXPECT_EQ(titles.look(0).font, titleNavy());
    EXPECT_EQ(titles.look(0).background, titleFaceColour());
    EXPECT_EQ(titles.look(1).caption, QStringLiteral("REP"));
    EXPECT_EQ(titles.look(1).font, titleRed());
    EXPECT_EQ(titles.look(2).caption, QStringLiteral("Descrição *"));
    EXPECT_EQ(titles.look(3).caption, QStringLiteral("OUTRA")) << "a column beyond the scheme is left alone";
    // The order matters here. This click marks nothing but still returns the scheme's titles to
    // rest: REP was red above and is navy below, although the reset that follows does not touch
    // fonts.
    EXPECT_EQ(titles.click(QStringLiteral("OUTRA")), -1) << "not a search column";

    EXPECT_EQ(titles.reset(QStringLiteral("REP")), 1);
    EXPECT_EQ(titles.look(1).caption, QStringLiteral("REPRESENTADA"));
    EXPECT_EQ(titles.look(1).background, titleSilver());
    EXPECT_EQ(titles.look(1).font, titleNavy()) << "the reset leaves the fonts";
    EXPECT_EQ(titles.reset(QString()), -1) << "no title clicked: nothing is marked";
    EXPECT_EQ(titles.look(1).caption, QStringLiteral("Representada *"));
}

TEST(LookupFormats, MoneyAndPercentInBrazilianFormat)
{
    EXPECT_EQ(formatValue(1234.5, ColumnFormat::Money), QStringLiteral("1.234,50"));
    // 0.125 is exact in binary, so this is a true tie and shows that halves round up to 0,13 and
    // not to the even 0,12.
    EXPECT_EQ(formatValue(0.125, ColumnFormat::Money), QStringLiteral("0,13"));
    // Percent uses the decimal comma like Money, but no point between the thousands.
    EXPECT_EQ(formatValue(1234.5, ColumnFormat::Percent), QStringLiteral("1234,50"));
    EXPECT_EQ(formatValue(QStringLiteral(" AZUL "), ColumnFormat::Text), QStringLiteral("AZUL"));
    // A null value gives an empty text, not "0,00", so a missing amount can be told from zero.
    EXPECT_EQ(formatValue(QVariant(), ColumnFormat::Money), QString());
}
