// The pieces of the .xls reader that real writers' books reach only in some of their shapes
// (the books themselves: spreadsheet_reader_test.cpp, xls_books_test.cpp): what a formula's
// tokens say of its result, whether a text reads as words as kept and with its bytes swapped,
// which text results kept in UTF-16 a book shows kept as written, and shared strings that go on
// in CONTINUE records.
#include "platform/biff_stream.h"
#include "platform/byte_swapped_text.h"
#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_formula_cells.h"
#include "platform/xls_formula_result.h"
#include "platform/xls_shared_strings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace repquib::testing {
namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result += char(value);
    return result;
}

// Tokens as Excel writes them, operands before their operation.
const QByteArray kA1 = bytes({0x24, 0x00, 0x00, 0x00, 0xC0}); // a cell, relative
const QByteArray kB1 = bytes({0x24, 0x00, 0x00, 0x01, 0xC0});
QByteArray text(const char *latin1)
{
    return bytes({0x17, int(qstrlen(latin1)), 0x00}) + latin1;
}
QByteArray whole(int value)
{
    return bytes({0x1E, value & 0xFF, value >> 8});
}
QByteArray function(int index) // of fixed arguments
{
    return bytes({0x41, index & 0xFF, index >> 8});
}
QByteArray functionOf(int arguments, int index)
{
    return bytes({0x42, arguments, index & 0xFF, index >> 8});
}
const QByteArray kIfJump = bytes({0x19, 0x02, 0x08, 0x00});
const QByteArray kSkip = bytes({0x19, 0x08, 0x03, 0x00});
const QByteArray kGreater = bytes({0x0D});
const QByteArray kJoin = bytes({0x08});

// How the empty text may come: never (or the tokens do not tell: the empty text kept is a
// placeholder), made by the formula's own operations, or passed on from cells of its sheet.
enum class Empty { Never, Made, ThroughCells };

Empty emptyOf(const FormulaResultKind &kind)
{
    if (kind.emptyWays.empty())
        return Empty::Never;
    const bool made = std::any_of(kind.emptyWays.begin(), kind.emptyWays.end(), [](const EmptyWay &way) { return way.empty(); });
    return made ? Empty::Made : Empty::ThroughCells;
}

// Whether the result is a text (a number kept for one is a placeholder) and how it can be the
// empty text (the empty text kept where it cannot is a placeholder).
TEST(XlsFormulaResult, TheLastOperationTellsWhetherTheResultIsATextAndHowItCanBeEmpty)
{
    const QByteArray condition = kA1 + whole(0) + kGreater;
    const QByteArray tabelaF3 = bytes({0x3A, 0x01, 0x00, 0x02, 0x00, 0x05, 0xC0});
    const struct Case {
        const char *what;
        QByteArray tokens;
        FormulaResultKind::Kind kind;
        Empty empty;
    } cases[] = {
        {"A1&\"x\"", kA1 + text("x") + kJoin, FormulaResultKind::Text, Empty::Never},
        {"A1&B1", kA1 + kB1 + kJoin, FormulaResultKind::Text, Empty::ThroughCells},
        {"a text constant", text("sim"), FormulaResultKind::Text, Empty::Never},
        {"the empty text", text(""), FormulaResultKind::Text, Empty::Made},
        {"UPPER(A1)", kA1 + function(113), FormulaResultKind::Text, Empty::ThroughCells},
        // A text function that keeps something of a text with something in it.
        {"UPPER(\"ação\")", text("a\xE7\xE3o") + function(113), FormulaResultKind::Text, Empty::Never},
        {"PROPER(3)", whole(3) + function(114), FormulaResultKind::Text, Empty::Never},
        {"TRIM(\"  x \")", text("  x ") + function(118), FormulaResultKind::Text, Empty::Never},
        {"TRIM(\"   \")", text("   ") + function(118), FormulaResultKind::Text, Empty::Made},
        {"TRIM(A1&\" \")", kA1 + text(" ") + kJoin + function(118), FormulaResultKind::Text, Empty::ThroughCells},
        {"UPPER(TRIM(\" \")&\" \")", text(" ") + function(118) + text(" ") + kJoin + function(113),
         FormulaResultKind::Text, Empty::Never},
        {"TRIM(UPPER(\" \"))", text(" ") + function(113) + function(118), FormulaResultKind::Text, Empty::Made},
        {"LEFT(\"abc\";0)", text("abc") + whole(0) + functionOf(2, 115), FormulaResultKind::Text, Empty::Made},
        // A text function gives the empty text as the text it is given does, or for a count of 0.
        {"TEXT(A1;\"0,00\")", kA1 + text("0,00") + function(48), FormulaResultKind::Text, Empty::ThroughCells},
        {"TEXT(Tabela!F3;\"0,00\")", tabelaF3 + text("0,00") + function(48), FormulaResultKind::Text, Empty::Never},
        {"TEXT(3;\"\")", whole(3) + text("") + function(48), FormulaResultKind::Text, Empty::Made},
        {"LEFT(A1;2)", kA1 + whole(2) + functionOf(2, 115), FormulaResultKind::Text, Empty::ThroughCells},
        {"LEFT(Tabela!F3;2)", tabelaF3 + whole(2) + functionOf(2, 115), FormulaResultKind::Text, Empty::Never},
        {"MID(Tabela!F3;1;3)", tabelaF3 + whole(1) + whole(3) + function(31), FormulaResultKind::Text, Empty::Never},
        {"MID(Tabela!F3;1;0)", tabelaF3 + whole(1) + whole(0) + function(31), FormulaResultKind::Text, Empty::Made},
        {"SUBSTITUTE(Tabela!F3;\"a\";\"\")", tabelaF3 + text("a") + text("") + functionOf(3, 120),
         FormulaResultKind::Text, Empty::Never},
        {"SUBSTITUTE(A1;\"a\";\"\")", kA1 + text("a") + text("") + functionOf(3, 120), FormulaResultKind::Text,
         Empty::ThroughCells},
        {"REPT(\"ab\";0)", text("ab") + whole(0) + function(30), FormulaResultKind::Text, Empty::Made},
        {"T(Tabela!F3)", tabelaF3 + function(130), FormulaResultKind::Text, Empty::Never},
        {"T(3)", whole(3) + function(130), FormulaResultKind::Text, Empty::Made},
        {"CLEAN(Tabela!F3)", tabelaF3 + function(162), FormulaResultKind::Text, Empty::Never},
        {"FIXED(A1)", kA1 + functionOf(1, 14), FormulaResultKind::Text, Empty::Never},
        {"CONCATENATE(A1;B1)", kA1 + kB1 + functionOf(2, 336), FormulaResultKind::Text, Empty::ThroughCells},
        {"CONCATENATE(A1;\"x\")", kA1 + text("x") + functionOf(2, 336), FormulaResultKind::Text, Empty::Never},
        {"IF(A1>0;\"sim\";\"nao\")",
         condition + kIfJump + text("sim") + kSkip + text("nao") + kSkip + functionOf(3, 1), FormulaResultKind::Text,
         Empty::Never},
        // A result of an IF only as the sheet weighs its condition.
        {"IF(A1>0;\"\";\"nao\")", condition + kIfJump + text("") + kSkip + text("nao") + kSkip + functionOf(3, 1),
         FormulaResultKind::Text, Empty::ThroughCells},
        {"IF(A1>0;B1;\"\")", condition + kIfJump + kB1 + kSkip + text("") + kSkip + functionOf(3, 1),
         FormulaResultKind::Other, Empty::ThroughCells},
        {"IF(Tabela!F3>0;\"\";\"nao\")",
         tabelaF3 + whole(0) + kGreater + kIfJump + text("") + kSkip + text("nao") + kSkip + functionOf(3, 1),
         FormulaResultKind::Text, Empty::Never},
        {"IF(A1;\"\";\"nao\")", kA1 + kIfJump + text("") + kSkip + text("nao") + kSkip + functionOf(3, 1),
         FormulaResultKind::Text, Empty::Never},
        {"CHOOSE(A1;\"a\";\"\")",
         kA1 + bytes({0x19, 0x04, 0x02, 0x00, 0x08, 0x00, 0x0C, 0x00, 0x10, 0x00}) + text("a") + kSkip + text("")
             + kSkip + functionOf(3, 100),
         FormulaResultKind::Text, Empty::Never},
        {"CHOOSE(2;\"a\";\"\")",
         whole(2) + bytes({0x19, 0x04, 0x02, 0x00, 0x08, 0x00, 0x0C, 0x00, 0x10, 0x00}) + text("a") + kSkip + text("")
             + kSkip + functionOf(3, 100),
         FormulaResultKind::Text, Empty::Made},
        {"IF(A1>0;B1;\"x\")", condition + kIfJump + kB1 + kSkip + text("x") + kSkip + functionOf(3, 1),
         FormulaResultKind::Other, Empty::ThroughCells},
        {"CHOOSE(2;\"a\";\"b\")",
         whole(2) + bytes({0x19, 0x04, 0x02, 0x00, 0x08, 0x00, 0x0C, 0x00, 0x10, 0x00}) + text("a") + kSkip + text("b")
             + kSkip + functionOf(3, 100),
         FormulaResultKind::Text, Empty::Never},
        // Results that may well be numbers, or are: no text to say, and never the empty text.
        {"IF(A1>0;\"sim\";0)", condition + kIfJump + text("sim") + kSkip + whole(0) + kSkip + functionOf(3, 1),
         FormulaResultKind::Other, Empty::Never},
        {"IF(A1>0;\"sim\")", condition + kIfJump + text("sim") + kSkip + functionOf(2, 1), FormulaResultKind::Other,
         Empty::Never},
        {"LEN(UPPER(A1))", kA1 + function(113) + function(32), FormulaResultKind::Other, Empty::Never},
        {"ROUND(A1*2;2)", kA1 + whole(2) + bytes({0x05}) + whole(2) + function(27), FormulaResultKind::Other, Empty::Never},
        {"SUM(A1:A3)", bytes({0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x19, 0x10, 0, 0}), FormulaResultKind::Other,
         Empty::Never},
        {"DATE(2026;5;30)", whole(2026) + whole(5) + whole(30) + function(65), FormulaResultKind::Other, Empty::Never},
        {"-A1", kA1 + bytes({0x13}), FormulaResultKind::Other, Empty::Never},
        // A cell's value as it is: the empty text when the cell holds it.
        {"A1", kA1, FormulaResultKind::Other, Empty::ThroughCells},
        {"+A1", kA1 + bytes({0x12}), FormulaResultKind::Other, Empty::ThroughCells},
        // What another sheet holds, or a lookup finds, the file cannot show.
        {"Tabela!F3", tabelaF3, FormulaResultKind::Other, Empty::Never},
        {"UPPER(Tabela!F3)", tabelaF3 + function(113), FormulaResultKind::Text, Empty::Never},
        {"VLOOKUP(1;A1:B3;2;0)",
         whole(1) + bytes({0x25, 0, 0, 2, 0, 0, 0xC0, 1, 0xC0}) + whole(2) + whole(0) + functionOf(4, 102),
         FormulaResultKind::Other, Empty::Never},
        // What it does not follow tells nothing.
        {"a function it does not know", kA1 + function(400) + text("x") + kJoin, FormulaResultKind::Other, Empty::Never},
        {"tokens cut short", kA1 + bytes({0x17, 0x05, 0x00, 'a'}), FormulaResultKind::Other, Empty::Never},
        {"the formula of another cell", bytes({0x01, 0x01, 0x00, 0x0D, 0x00}), FormulaResultKind::SharedFrom,
         Empty::Never},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FormulaResultKind kind = xlsFormulaResultKind(c.tokens);
        EXPECT_EQ(kind.kind, c.kind);
        EXPECT_EQ(emptyOf(kind), c.empty);
    }
    const FormulaResultKind shared = xlsFormulaResultKind(bytes({0x01, 0x01, 0x00, 0x0D, 0x00}));
    EXPECT_EQ(shared.anchor.row, 1);
    EXPECT_EQ(shared.anchor.column, 13);
}

// The cells a way to the empty text passes through: a cell's value as it is must be the empty
// text itself (a cell that holds nothing gives 0); joined or given to a text function, a cell
// that holds nothing gives the empty text too. Of an IF, either result's way.
TEST(XlsFormulaResult, TheWaysToTheEmptyTextNameTheCellsTheyPassThrough)
{
    const QByteArray kC1 = bytes({0x24, 0x00, 0x00, 0x02, 0xC0});
    const auto ways = [](const QByteArray &tokens) {
        // Column, the empty text itself; a condition as -1 and whether it must hold.
        std::vector<std::vector<std::pair<int, bool>>> found;
        for (const EmptyWay &way : xlsFormulaResultKind(tokens).emptyWays) {
            found.emplace_back();
            for (const EmptyThrough &through : way) {
                if (through.weighing)
                    found.back().emplace_back(-1, through.weighing->holds);
                else
                    found.back().emplace_back(through.cell.column, through.emptyTextOnly);
            }
        }
        return found;
    };
    using Ways = std::vector<std::vector<std::pair<int, bool>>>;
    EXPECT_EQ(ways(kA1), (Ways{{{0, true}}}));
    EXPECT_EQ(ways(kA1 + kB1 + kJoin), (Ways{{{0, false}, {1, false}}}));
    EXPECT_EQ(ways(kA1 + function(113)), (Ways{{{0, false}}}));
    const QByteArray ifB1C1 = kA1 + whole(0) + kGreater + kIfJump + kB1 + kSkip + kC1 + kSkip + functionOf(3, 1);
    EXPECT_EQ(ways(ifB1C1), (Ways{{{1, true}, {-1, true}}, {{2, true}, {-1, false}}}));
    const Weighing weighing = *xlsFormulaResultKind(ifB1C1).emptyWays[0][1].weighing;
    ASSERT_TRUE(weighing.left.cell.has_value());
    EXPECT_EQ(weighing.left.cell->column, 0);
    EXPECT_EQ(weighing.right.number, 0.0);
    EXPECT_EQ(weighing.comparison, 0x0D);
    EXPECT_EQ(ways(kA1 + kB1 + kJoin + text("") + kJoin), (Ways{{{0, false}, {1, false}}}));
}

// A formula made of text constants alone holds its result in its tokens, in Latin-1 or UTF-16.
TEST(XlsFormulaResult, AFormulaOfTextConstantsAloneHoldsItsText)
{
    const QByteArray chinese = bytes({0x17, 0x02, 0x01, 0x4E, 0x67, 0x0E, 0x66}); // "李明"
    EXPECT_EQ(xlsFormulaResultKind(text("Cal\xE7" "ados ") + text("A\xE7\xE3o Ltda") + kJoin).constantText,
              QStringLiteral("Calçados Ação Ltda"));
    EXPECT_EQ(xlsFormulaResultKind(chinese).constantText, QStringLiteral("李明"));
    EXPECT_EQ(xlsFormulaResultKind(text("a") + text("b") + functionOf(2, 336)).constantText, QStringLiteral("ab"));
    EXPECT_EQ(xlsFormulaResultKind(text("a") + bytes({0x15})).constantText, QStringLiteral("a"));
    for (const QByteArray &tokens : {kA1 + text("x") + kJoin, text("a") + function(113), whole(1) + text("x") + kJoin})
        EXPECT_FALSE(xlsFormulaResultKind(tokens).constantText.has_value()) << tokens.toHex().constData();
}

// A formula that gives one cell's value as it is names the cell, whatever its flags of a
// relative reference; one that does anything with it names none.
TEST(XlsFormulaResult, TheValueOfOneCellNamesTheCell)
{
    const QByteArray f3 = bytes({0x44, 0x02, 0x00, 0x05, 0xC0}); // F3, of the value class
    const QByteArray absolute = bytes({0x24, 0x02, 0x00, 0x05, 0x00});
    for (const QByteArray &tokens : {f3, absolute, f3 + bytes({0x12}), f3 + bytes({0x15})}) {
        const std::optional<FormulaCell> copied = xlsFormulaResultKind(tokens).copiedCell;
        ASSERT_TRUE(copied.has_value()) << tokens.toHex().constData();
        EXPECT_EQ(copied->row, 2);
        EXPECT_EQ(copied->column, 5);
    }
    for (const QByteArray &tokens : {f3 + bytes({0x13}), f3 + f3 + kJoin, f3 + function(113),
                                     bytes({0x3A, 0x01, 0x00, 0x02, 0x00, 0x05, 0xC0})}) // Tabela!F3
        EXPECT_FALSE(xlsFormulaResultKind(tokens).copiedCell.has_value()) << tokens.toHex().constData();
    // A formula shared by a range keeps its cells relative to the line and column it is worked
    // out for: two columns left of H5 is F5, a line up F4; absolute, F3 wherever it is.
    const struct Shared {
        QByteArray tokens;
        FormulaCell copied;
    } shared[] = {
        {bytes({0x4C, 0x00, 0x00, 0xFE, 0xC0}), {4, 5}},
        {bytes({0x4C, 0xFF, 0xFF, 0xFE, 0xC0}), {3, 5}},
        {bytes({0x4C, 0x02, 0x00, 0x05, 0x00}), {2, 5}},
    };
    for (const Shared &s : shared) {
        const std::optional<FormulaCell> copied = xlsFormulaResultKind(s.tokens, {4, 7}).copiedCell;
        ASSERT_TRUE(copied.has_value()) << s.tokens.toHex().constData();
        EXPECT_EQ(copied->row, s.copied.row) << s.tokens.toHex().constData();
        EXPECT_EQ(copied->column, s.copied.column) << s.tokens.toHex().constData();
    }
}

// Texts of several scripts read as words; each of them with its bytes swapped does not. One
// character alone whose swap is a character too, or a swap into the same script, reads as words
// both ways: the text itself cannot tell. A text cut from WriteExcel's "Loja 😀" reads as words
// neither way.
TEST(ByteSwappedText, ATextReadsAsWordsAndItsSwapDoesNot)
{
    const QString texts[] = {
        QStringLiteral("Calçados Ação Ltda"), QStringLiteral("Łódź & Filhos Ltda"), QStringLiteral("Ana"),
        QStringLiteral("SP"),                 QStringLiteral("AAAA"),               QStringLiteral("中文一"),
        QStringLiteral("東京"),               QStringLiteral("東京商事"),           QStringLiteral("Tシャツ"),
        QStringLiteral("서울"),               QStringLiteral("Москва"),             QStringLiteral("Αθήνα"),
        QStringLiteral("ç"),                  QStringLiteral("Loja 東京 Ltda"),     QStringLiteral("R$ 1.234,56"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(readsAsWords(text));
        EXPECT_FALSE(readsAsWords(swappedBytes(text)));
        EXPECT_EQ(swappedBytes(swappedBytes(text)), text);
    }
    for (const QString &text : {QStringLiteral("一"), QStringLiteral("N"), QStringLiteral("★"), QStringLiteral("€"),
                                QStringLiteral("数字")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(readsAsWords(text));
        EXPECT_TRUE(readsAsWords(swappedBytes(text)));
    }
    const QString cut = swappedBytes(QStringLiteral("Loja ") + QChar(0xD83D));
    EXPECT_FALSE(readsAsWords(cut));
    EXPECT_FALSE(readsAsWords(swappedBytes(cut)));
}

// A formula of the sheet Plan1 with its text result: where (row 1 is line 2), its tokens, the
// text and whether it is kept in UTF-16.
struct TextFormula {
    quint16 row;
    quint16 column;
    QByteArray tokens;
    QString text;
    bool wide = true;
};

// The cell XlsFormulaCells refuses of the formulas, where I3 holds "李明" typed; none when it
// reads them all.
QString refusedCell(const std::vector<TextFormula> &formulas, bool writerNamed)
{
    XlsFormulaCells cells(true, QStringLiteral("Plan1"), writerNamed);
    try {
        for (const TextFormula &formula : formulas) {
            cells.formula(formula.row, formula.column, 0, KeptResult::Text, formula.tokens);
            cells.textResult({formula.text, formula.wide, true});
        }
        cells.finish([] { return true; }, [](FormulaCell cell) -> std::optional<HeldText> {
            if (cell.row == 2 && cell.column == 8)
                return HeldText{QStringLiteral("李明"), false};
            return std::nullopt;
        });
    } catch (const SpreadsheetRefused &refused) {
        return refused.cell;
    }
    return {};
}

// What a text shows of itself: a swap of words shows it was kept swapped, words do not, nor does
// a text that reads as words neither way for its scripts or spaces (two non-Latin scripts, a thin
// space), nor one of one or two characters whose swap is words too ("一一" reads "NN").
TEST(ByteSwappedText, ATextShowsItsBytesSwappedWhereItsSwapReadsAsWordsAndItDoesNot)
{
    const struct Case {
        QString text;
        bool swapped;
    } cases[] = {
        {swappedBytes(QStringLiteral("Calçados São João")), true},
        {swappedBytes(QStringLiteral("Москва")), true},
        {swappedBytes(QStringLiteral("李明")), true},
        {swappedBytes(QStringLiteral("Loja ")) + QChar(0x3DD8), true}, // WriteExcel's "Loja 😀" cut
        {QStringLiteral("Calçados São João"), false},
        {QStringLiteral("Москва 東京"), false},
        {QStringLiteral("Loja\u2009Ótica"), false},
        {QStringLiteral("Loja \uE000 Ótica"), false},
        {QStringLiteral("一一"), false},
        {QStringLiteral("가가"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(showsItsBytesSwapped(c.text), c.swapped) << c.text.toStdString();
}

// A text result in UTF-16 is read where the file shows it kept as written: a formula of text
// constants or a copy of a typed cell shows it of itself, and of the book's other results (a
// writer swaps every one or none); where nothing shows either, the book must name who saved it
// and the text read as words one way or the other. A book that shows one swapped reads none.
TEST(XlsFormulaCells, TextResultsInUtf16AreReadWhereTheBookShowsThemKeptAsWritten)
{
    const QByteArray fromTabela = bytes({0x3A, 0x01, 0x00, 0x02, 0x00, 0x05, 0xC0}); // Tabela!F3
    const QByteArray chinese = bytes({0x17, 0x02, 0x01, 0x4E, 0x67, 0x0E, 0x66});     // "李明"
    const QByteArray i3 = bytes({0x24, 0x02, 0x00, 0x08, 0xC0});
    const QString swapped = swappedBytes(QStringLiteral("李明"));
    const TextFormula unshown{1, 7, fromTabela, QStringLiteral("一一")};
    const TextFormula garbled{1, 7, fromTabela, swappedBytes(QStringLiteral("Loja ") + QChar(0xD83D))};
    const struct Case {
        const char *what;
        std::vector<TextFormula> formulas;
        bool writerNamed;
        QString refused;
    } cases[] = {
        {"nothing shows it, the book names its writer", {unshown}, true, QString()},
        {"nothing shows it, the book names no writer", {unshown}, false, QStringLiteral("H2")},
        {"a text that reads as words neither way", {garbled}, true, QStringLiteral("H2")},
        {"a constant kept as written shows the book's", {unshown, {2, 7, chinese, QStringLiteral("李明")}}, false,
         QString()},
        {"a copy kept as written shows the book's", {unshown, {2, 7, i3, QStringLiteral("李明")}}, false, QString()},
        {"a constant kept swapped", {{2, 7, chinese, swapped}}, true, QStringLiteral("H3")},
        {"a copy kept swapped", {{2, 7, i3, swapped}}, true, QStringLiteral("H3")},
        {"a copy kept swapped shows the book's", {unshown, {2, 7, i3, swapped}}, true, QStringLiteral("H2")},
        {"a constant the result differs from", {{2, 7, chinese, QStringLiteral("李"), false}}, true, QStringLiteral("H3")},
        {"a text that is its own swap", {{1, 7, fromTabela, QStringLiteral("ā")}, {2, 7, i3, swapped}}, true,
         QStringLiteral("H3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusedCell(c.formulas, c.writerNamed), c.refused);
    }
}

// The empty text kept for IF(J3>0;J3;"") (F2) is read as the sheet weighs the condition with what
// J3 holds: the "" where J3 holds nothing or a number not above 0, or J3's own empty text where
// it holds one (a text is above every number); refused where J3 holds a number above 0 or a
// text, and where it holds what this reader does not weigh.
TEST(XlsFormulaCells, AnIfGivesTheEmptyTextAsItsConditionChooses)
{
    const QByteArray j3 = bytes({0x24, 0x02, 0x00, 0x09, 0xC0});
    const QByteArray tokens = j3 + whole(0) + kGreater + kIfJump + j3 + kSkip + text("") + kSkip + functionOf(3, 1);
    const struct Case {
        const char *what;
        std::optional<HeldText> j3;
        bool read;
    } cases[] = {
        {"nothing", std::nullopt, true},
        {"a number below 0", HeldText{QStringLiteral("-2"), false, HeldText::Number, -2}, true},
        {"0", HeldText{QStringLiteral("0"), false, HeldText::Number, 0}, true},
        {"the empty text", HeldText{QString(), false, HeldText::Text, 0}, true},
        {"a price", HeldText{QStringLiteral("1234,5"), false, HeldText::Number, 1234.5}, false},
        {"a text", HeldText{QStringLiteral("x"), false, HeldText::Text, 0}, false},
        {"a truth value", HeldText{QStringLiteral("VERDADEIRO"), false, HeldText::Other, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        XlsFormulaCells cells(true, QStringLiteral("Plan1"), true);
        std::vector<FormulaCell> cited;
        try {
            cells.formula(1, 5, 0, KeptResult::EmptyText, tokens);
            cited = cells.citedCells();
            cells.finish([] { return true; }, [&c](FormulaCell cell) -> std::optional<HeldText> {
                return cell.row == 2 && cell.column == 9 ? c.j3 : std::nullopt;
            });
            EXPECT_TRUE(c.read);
        } catch (const SpreadsheetRefused &refused) {
            EXPECT_FALSE(c.read);
            EXPECT_EQ(refused.cell, QStringLiteral("F2"));
        }
        EXPECT_TRUE(std::any_of(cited.begin(), cited.end(), [](FormulaCell cell) { return cell.row == 2 && cell.column == 9; }));
    }
}

// An SST whose strings cross into CONTINUE records: characters go on after a flags byte of
// their own (here turning from one byte each to two), a string's formatting runs go on
// without one, an empty string is an empty text.
TEST(XlsSharedStrings, StringsGoOnInTheRecordsThatContinueThem)
{
    const QByteArray head = bytes({4, 0, 0, 0, 4, 0, 0, 0}); // four uses, four strings
    const QByteArray first = bytes({3, 0, 0x00}) + "Ana";
    const QByteArray empty = bytes({0, 0, 0x00});
    // "Ação" rich, one run: its first letter here, the rest in the next piece as UTF-16.
    const QByteArray richStart = bytes({4, 0, 0x08, 1, 0}) + "A";
    const QByteArray richRest = bytes({0x01, 0xE7, 0x00, 0xE3, 0x00, 0x6F, 0x00}); // flags, "ção"
    const QByteArray runHalf = bytes({0, 0});                                      // the run, cut in two
    const QByteArray runRest = bytes({1, 0});
    const QByteArray last = bytes({2, 0, 0x00, 'Z', 0xE9}); // Latin-1

    BiffRecord sst{kBiffSst, {}, {}};
    const QByteArray data = head + first + empty + richStart;
    const QByteArray second = richRest + runHalf;
    const QByteArray third = runRest + last;
    sst.data = data;
    sst.continued = {second, third};
    EXPECT_EQ(xlsSharedStrings(sst), (std::vector<QString>{QStringLiteral("Ana"), QString(), QStringLiteral("Ação"),
                                                           QStringLiteral("Zé")}));

    // A string whose characters run past the last piece is damage.
    const QByteArray cut = second.left(3);
    sst.continued = {cut};
    try {
        xlsSharedStrings(sst);
        ADD_FAILURE() << "read";
    } catch (const SpreadsheetRefused &refused) {
        EXPECT_EQ(refused.why, SpreadsheetRefusal::Damaged);
    }
}

} // namespace
} // namespace repquib::testing
