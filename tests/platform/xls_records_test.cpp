// The pieces of the .xls reader that real writers' books reach only in some of their shapes
// (the books themselves: spreadsheet_reader_test.cpp, xls_books_test.cpp): what a formula's
// tokens say of its result, whether a text result was kept with its bytes swapped, and shared
// strings that go on in CONTINUE records.
#include "platform/biff_stream.h"
#include "platform/byte_swapped_text.h"
#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_formula_result.h"
#include "platform/xls_shared_strings.h"

#include <QtEndian>

#include <gtest/gtest.h>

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

// Whether the result is a text (a number kept for one is a placeholder) and whether it can
// never be the empty text (the empty text kept for one is a placeholder).
TEST(XlsFormulaResult, TheLastOperationTellsWhetherTheResultIsATextAndWhetherItCanBeEmpty)
{
    const QByteArray condition = kA1 + whole(0) + kGreater;
    constexpr bool kNeverEmpty = true;
    constexpr bool kMaybeEmpty = false;
    const struct Case {
        const char *what;
        QByteArray tokens;
        FormulaResultKind::Kind kind;
        bool neverEmptyText;
    } cases[] = {
        {"A1&\"x\"", kA1 + text("x") + kJoin, FormulaResultKind::Text, kNeverEmpty},
        {"A1&B1", kA1 + kB1 + kJoin, FormulaResultKind::Text, kMaybeEmpty},
        {"a text constant", text("sim"), FormulaResultKind::Text, kNeverEmpty},
        {"the empty text", text(""), FormulaResultKind::Text, kMaybeEmpty},
        {"UPPER(A1)", kA1 + function(113), FormulaResultKind::Text, kMaybeEmpty},
        // A text function that keeps something of a text with something in it.
        {"UPPER(\"ação\")", text("a\xE7\xE3o") + function(113), FormulaResultKind::Text, kNeverEmpty},
        {"PROPER(3)", whole(3) + function(114), FormulaResultKind::Text, kNeverEmpty},
        {"TRIM(\"  x \")", text("  x ") + function(118), FormulaResultKind::Text, kNeverEmpty},
        {"TRIM(\"   \")", text("   ") + function(118), FormulaResultKind::Text, kMaybeEmpty},
        {"UPPER(TRIM(\" \")&\" \")", text(" ") + function(118) + text(" ") + kJoin + function(113),
         FormulaResultKind::Text, kNeverEmpty},
        {"TRIM(UPPER(\" \"))", text(" ") + function(113) + function(118), FormulaResultKind::Text, kMaybeEmpty},
        {"LEFT(\"abc\";0)", text("abc") + whole(0) + functionOf(2, 115), FormulaResultKind::Text, kMaybeEmpty},
        {"TEXT(A1;\"0,00\")", kA1 + text("0,00") + function(48), FormulaResultKind::Text, kMaybeEmpty},
        {"CONCATENATE(A1;B1)", kA1 + kB1 + functionOf(2, 336), FormulaResultKind::Text, kMaybeEmpty},
        {"CONCATENATE(A1;\"x\")", kA1 + text("x") + functionOf(2, 336), FormulaResultKind::Text, kNeverEmpty},
        {"IF(A1>0;\"sim\";\"nao\")",
         condition + kIfJump + text("sim") + kSkip + text("nao") + kSkip + functionOf(3, 1), FormulaResultKind::Text,
         kNeverEmpty},
        {"IF(A1>0;\"\";\"nao\")", condition + kIfJump + text("") + kSkip + text("nao") + kSkip + functionOf(3, 1),
         FormulaResultKind::Text, kMaybeEmpty},
        {"CHOOSE(2;\"a\";\"b\")",
         whole(2) + bytes({0x19, 0x04, 0x02, 0x00, 0x08, 0x00, 0x0C, 0x00, 0x10, 0x00}) + text("a") + kSkip + text("b")
             + kSkip + functionOf(3, 100),
         FormulaResultKind::Text, kNeverEmpty},
        // Results that may well be numbers, or are: no text to say, and never the empty text.
        {"IF(A1>0;\"sim\";0)", condition + kIfJump + text("sim") + kSkip + whole(0) + kSkip + functionOf(3, 1),
         FormulaResultKind::Other, kNeverEmpty},
        {"IF(A1>0;\"sim\")", condition + kIfJump + text("sim") + kSkip + functionOf(2, 1), FormulaResultKind::Other,
         kNeverEmpty},
        {"LEN(UPPER(A1))", kA1 + function(113) + function(32), FormulaResultKind::Other, kNeverEmpty},
        {"ROUND(A1*2;2)", kA1 + whole(2) + bytes({0x05}) + whole(2) + function(27), FormulaResultKind::Other, kNeverEmpty},
        {"SUM(A1:A3)", bytes({0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x19, 0x10, 0, 0}), FormulaResultKind::Other,
         kNeverEmpty},
        {"DATE(2026;5;30)", whole(2026) + whole(5) + whole(30) + function(65), FormulaResultKind::Other, kNeverEmpty},
        {"-A1", kA1 + bytes({0x13}), FormulaResultKind::Other, kNeverEmpty},
        // A cell's value, what a lookup finds: anything, the empty text too.
        {"A1", kA1, FormulaResultKind::Other, kMaybeEmpty},
        {"+A1", kA1 + bytes({0x12}), FormulaResultKind::Other, kMaybeEmpty},
        {"VLOOKUP(1;A1:B3;2;0)",
         whole(1) + bytes({0x25, 0, 0, 2, 0, 0, 0xC0, 1, 0xC0}) + whole(2) + whole(0) + functionOf(4, 102),
         FormulaResultKind::Other, kMaybeEmpty},
        // What it does not follow tells nothing.
        {"a function it does not know", kA1 + function(400) + text("x") + kJoin, FormulaResultKind::Other, kMaybeEmpty},
        {"tokens cut short", kA1 + bytes({0x17, 0x05, 0x00, 'a'}), FormulaResultKind::Other, kMaybeEmpty},
        {"the formula of another cell", bytes({0x01, 0x01, 0x00, 0x0D, 0x00}), FormulaResultKind::SharedFrom,
         kMaybeEmpty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FormulaResultKind kind = xlsFormulaResultKind(c.tokens);
        EXPECT_EQ(kind.kind, c.kind);
        EXPECT_EQ(kind.neverEmptyText, c.neverEmptyText);
    }
    const FormulaResultKind shared = xlsFormulaResultKind(bytes({0x01, 0x01, 0x00, 0x0D, 0x00}));
    EXPECT_EQ(shared.anchor.row, 1);
    EXPECT_EQ(shared.anchor.column, 13);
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
}

QString swapped(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = QChar(qbswap(c.unicode()));
    return result;
}

// Texts of several scripts read as they are; each of them with its bytes swapped is told as
// swapped, on the whole text. One character alone whose swap is a character too cannot be told,
// and reads as it is.
TEST(ByteSwappedText, ATextIsSwappedWhenItsSwapReadsAsWordsAndItDoesNot)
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
        EXPECT_FALSE(bytesSwapped(text));
        EXPECT_TRUE(bytesSwapped(swapped(text)));
    }
    for (const QString &text : {QStringLiteral("Ā"), QStringLiteral("一"), QStringLiteral("N"), QStringLiteral("★")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(bytesSwapped(text));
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
