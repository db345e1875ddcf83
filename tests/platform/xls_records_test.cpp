// The pieces of the .xls reader that real writers' books reach only in some of their shapes
// (the books themselves: spreadsheet_reader_test.cpp, xls_books_test.cpp): the formula its
// tokens make and what it gives worked out, whether a text reads as words as kept and with its bytes swapped,
// which text results kept in UTF-16 a book shows kept as written, and shared strings that go on
// in CONTINUE records.
#include "platform/biff_stream.h"
#include "platform/byte_swapped_text.h"
#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_formula_cells.h"
#include "platform/xls_formula_result.h"
#include "platform/formula_value.h"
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

// What a value worked out is, as the tests write it: "none" where the formula cannot be worked
// out, "empty", "number:5", "text:ab", "true", "false", "error".
std::string workedText(const FormulaNode &node, const HeldValues &held)
{
    const std::optional<FormulaValue> value = workedOut(node, held, false);
    if (!value)
        return "none";
    switch (value->kind) {
    case FormulaValue::Empty: return "empty";
    case FormulaValue::Number: return "number:" + QString::number(value->number, 'g', 15).toStdString();
    case FormulaValue::Text: return "text:" + value->text.toStdString();
    case FormulaValue::Boolean: return value->number != 0 ? "true" : "false";
    case FormulaValue::Error: return "error";
    }
    return "none";
}

// The sheets a book's references name: Tabela is the second.
const std::vector<QString> kSheets{QStringLiteral("Plan1"), QStringLiteral("Tabela")};

// What the tokens make whatever the cells hold (a number, a text, either), and what the formula
// gives worked out with A1 holding "ab", B1 "x", D1 2,675 and Tabela!F3 12,125 (C1 holds nothing):
// what a lookup finds, a range sums, TEXT formats, or a number turned into a text with decimals
// is not worked out.
TEST(XlsFormulaResult, TheTokensMakeTheFormulaTheReadersWorkOut)
{
    const QByteArray condition = kA1 + whole(0) + kGreater;
    const QByteArray kC1 = bytes({0x24, 0x00, 0x00, 0x02, 0xC0});
    const QByteArray kD1 = bytes({0x24, 0x00, 0x00, 0x03, 0xC0});
    const QByteArray tabelaF3 = bytes({0x3A, 0x01, 0x00, 0x02, 0x00, 0x05, 0xC0});
    const HeldValues held = [](const FormulaCellRef &cell) -> std::optional<FormulaValue> {
        if (cell.sheet == QLatin1String("Tabela"))
            return cell.row == 2 && cell.column == 5 ? FormulaValue::ofNumber(12.125) : FormulaValue{};
        if (cell.row != 0)
            return FormulaValue{};
        switch (cell.column) {
        case 0: return FormulaValue::ofText(QStringLiteral("ab"));
        case 1: return FormulaValue::ofText(QStringLiteral("x"));
        case 3: return FormulaValue::ofNumber(2.675);
        default: return FormulaValue{};
        }
    };
    const struct Case {
        const char *what;
        QByteArray tokens;
        FormulaMakes makes;
        const char *worked;
    } cases[] = {
        {"A1&\"x\"", kA1 + text("x") + kJoin, FormulaMakes::Text, "text:abx"},
        {"A1&B1&C1", kA1 + kB1 + kJoin + kC1 + kJoin, FormulaMakes::Text, "text:abx"},
        {"a text constant", text("sim"), FormulaMakes::Text, "text:sim"},
        {"UPPER(A1)", kA1 + function(113), FormulaMakes::Text, "text:AB"},
        {"UPPER(\"ação\")", text("a\xE7\xE3o") + function(113), FormulaMakes::Text, "text:AÇÃO"},
        {"TRIM(\"  x  y \")", text("  x  y ") + function(118), FormulaMakes::Text, "text:x y"},
        {"LEFT(\"abc\";0)", text("abc") + whole(0) + functionOf(2, 115), FormulaMakes::Text, "text:"},
        {"MID(A1;2;5)", kA1 + whole(2) + whole(5) + function(31), FormulaMakes::Text, "text:b"},
        {"CONCATENATE(A1;3)", kA1 + whole(3) + functionOf(2, 336), FormulaMakes::Text, "text:ab3"},
        {"TEXT(A1;\"0,00\")", kA1 + text("0,00") + function(48), FormulaMakes::Text, "none"},
        {"LEFT(Tabela!F3;2)", tabelaF3 + whole(2) + functionOf(2, 115), FormulaMakes::Text, "none"},
        {"IF(A1>0;\"sim\";\"nao\")", condition + kIfJump + text("sim") + kSkip + text("nao") + kSkip + functionOf(3, 1),
         FormulaMakes::Text, "text:sim"},
        {"IF(A1>0;\"sim\";0)", condition + kIfJump + text("sim") + kSkip + whole(0) + kSkip + functionOf(3, 1),
         FormulaMakes::Either, "text:sim"},
        {"IF(C1>0;B1;\"\")", kC1 + whole(0) + kGreater + kIfJump + kB1 + kSkip + text("") + kSkip + functionOf(3, 1),
         FormulaMakes::Either, "text:"},
        {"IF(A1>0;\"sim\")", condition + kIfJump + text("sim") + kSkip + functionOf(2, 1), FormulaMakes::Either,
         "text:sim"},
        {"CHOOSE(2;\"a\";\"b\")",
         whole(2) + bytes({0x19, 0x04, 0x02, 0x00, 0x08, 0x00, 0x0C, 0x00, 0x10, 0x00}) + text("a") + kSkip + text("b")
             + kSkip + functionOf(3, 100),
         FormulaMakes::Text, "none"},
        {"LEN(UPPER(A1))", kA1 + function(113) + function(32), FormulaMakes::Number, "number:2"},
        {"ROUND(D1;2)", kD1 + whole(2) + function(27), FormulaMakes::Number, "number:2.68"},
        {"ROUND(A1*2;2)", kA1 + whole(2) + bytes({0x05}) + whole(2) + function(27), FormulaMakes::Number, "none"},
        {"SUM(A1:A3)", bytes({0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x19, 0x10, 0, 0}), FormulaMakes::Number, "none"},
        {"DATE(2026;5;30)", whole(2026) + whole(5) + whole(30) + function(65), FormulaMakes::Number, "number:46172"},
        {"-D1", kD1 + bytes({0x13}), FormulaMakes::Number, "number:-2.675"},
        {"1/0", whole(1) + whole(0) + bytes({0x06}), FormulaMakes::Number, "error"},
        {"A1", kA1, FormulaMakes::Either, "text:ab"},
        {"+A1", kA1 + bytes({0x12}), FormulaMakes::Either, "text:ab"},
        {"C1", kC1, FormulaMakes::Either, "empty"},
        {"Tabela!F3", tabelaF3, FormulaMakes::Either, "number:12.125"},
        {"Tabela!F3&\"\"", tabelaF3 + text("") + kJoin, FormulaMakes::Text, "none"},
        {"VLOOKUP(1;A1:B3;2;0)",
         whole(1) + bytes({0x25, 0, 0, 2, 0, 0, 0xC0, 1, 0xC0}) + whole(2) + whole(0) + functionOf(4, 102),
         FormulaMakes::Either, "none"},
        {"a function it does not know", kA1 + function(400) + text("x") + kJoin, FormulaMakes::Either, "none"},
        {"tokens cut short", kA1 + bytes({0x17, 0x05, 0x00, 'a'}), FormulaMakes::Either, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const XlsFormula formula = xlsFormula(c.tokens, {}, kSheets);
        EXPECT_FALSE(formula.sharedFrom.has_value());
        EXPECT_EQ(formulaMakes(formula.node), c.makes);
        EXPECT_EQ(workedText(formula.node, held), c.worked);
    }
    const XlsFormula shared = xlsFormula(bytes({0x01, 0x01, 0x00, 0x0D, 0x00}), {});
    ASSERT_TRUE(shared.sharedFrom.has_value());
    EXPECT_EQ(shared.sharedFrom->row, 1);
    EXPECT_EQ(shared.sharedFrom->column, 13);
}

// A formula that gives one cell's value as it is names the cell, whatever its flags of a
// relative reference; a formula shared by a range keeps its cells relative to the line and column
// it is worked out for: two columns left of H5 is F5, a line up F4; absolute, F3 wherever it is.
TEST(XlsFormulaResult, TheValueOfOneCellNamesTheCell)
{
    const QByteArray f3 = bytes({0x44, 0x02, 0x00, 0x05, 0xC0}); // F3, of the value class
    const QByteArray absolute = bytes({0x24, 0x02, 0x00, 0x05, 0x00});
    const auto copied = [](const QByteArray &tokens, FormulaCell at) -> std::optional<FormulaCellRef> {
        const XlsFormula formula = xlsFormula(tokens, at);
        if (formula.node.op != FormulaNode::Cell)
            return std::nullopt;
        return formula.node.cell;
    };
    for (const QByteArray &tokens : {f3, absolute, f3 + bytes({0x12}), f3 + bytes({0x15})})
        EXPECT_EQ(copied(tokens, {}), (FormulaCellRef{2, 5, {}})) << tokens.toHex().constData();
    for (const QByteArray &tokens : {f3 + bytes({0x13}), f3 + f3 + kJoin, f3 + function(113)})
        EXPECT_FALSE(copied(tokens, {}).has_value()) << tokens.toHex().constData();
    EXPECT_EQ(copied(bytes({0x4C, 0x00, 0x00, 0xFE, 0xC0}), {4, 7}), (FormulaCellRef{4, 5, {}}));
    EXPECT_EQ(copied(bytes({0x4C, 0xFF, 0xFF, 0xFE, 0xC0}), {4, 7}), (FormulaCellRef{3, 5, {}}));
    EXPECT_EQ(copied(bytes({0x4C, 0x02, 0x00, 0x05, 0x00}), {4, 7}), (FormulaCellRef{2, 5, {}}));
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

// The cell the rule refuses of the formulas, where I3 holds "李明" typed, in a book saved by a
// program that calculates or not; none when it reads them all.
QString refusedCell(const std::vector<TextFormula> &formulas, bool calculatingWriter)
{
    XlsFormulaCells cells(true, QStringLiteral("Plan1"), {calculatingWriter, false}, {},
                          [](FormulaCell, quint16, const FormulaValue &) {});
    try {
        for (const TextFormula &formula : formulas) {
            cells.formula({formula.row, formula.column}, 0, 0, KeptResult::Text, {}, formula.tokens);
            cells.textResult({formula.text, formula.wide, true});
        }
        cells.finish(
            [](const FormulaCellRef &cell) -> std::optional<FormulaValue> {
                if (cell.row == 2 && cell.column == 8)
                    return FormulaValue::ofText(QStringLiteral("李明"));
                return FormulaValue{};
            },
            [] { return true; });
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

// A text result in UTF-16 of a formula the reader cannot work out (a cell of another sheet
// the book does not list) is read only in a book saved by a program that calculates, and there
// only while nothing shows a result kept with its bytes swapped (a writer swaps every one or
// none): a result of constants or a copy of a typed cell is worked out and compared, swapped or
// not. A book that names no calculating program reads none it cannot work out, whatever its other
// results show.
TEST(XlsFormulaCells, TextResultsInUtf16AreReadWhereTheBookCanVouchForThem)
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
        bool calculatingWriter;
        QString refused;
    } cases[] = {
        {"nothing shows it, the book names a program that calculates", {unshown}, true, QString()},
        {"nothing shows it, the book names none", {unshown}, false, QStringLiteral("H2")},
        {"a text that reads as words neither way", {garbled}, true, QStringLiteral("H2")},
        {"a constant kept as written, the book names none", {unshown, {2, 7, chinese, QStringLiteral("李明")}}, false,
         QStringLiteral("H2")},
        {"a constant and a copy kept as written", {{2, 7, chinese, QStringLiteral("李明")}, {3, 7, i3, QStringLiteral("李明")}},
         false, QString()},
        {"a constant kept swapped", {{2, 7, chinese, swapped}}, true, QStringLiteral("H3")},
        {"a copy kept swapped", {{2, 7, i3, swapped}}, true, QStringLiteral("H3")},
        {"a copy kept swapped shows the book's", {unshown, {2, 7, i3, swapped}}, true, QStringLiteral("H2")},
        {"a constant the result differs from", {{2, 7, chinese, QStringLiteral("李"), false}}, true, QStringLiteral("H3")},
        {"a text that is its own swap", {{1, 7, fromTabela, QStringLiteral("ā")}, {2, 7, i3, swapped}}, true,
         QStringLiteral("H3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusedCell(c.formulas, c.calculatingWriter), c.refused);
    }
}

// The empty text kept for IF(J3>0;J3;"") (F2) is read as the sheet weighs the condition with what
// J3 holds: the "" where J3 holds nothing or a number not above 0, or J3's own empty text where
// it holds one (a text is above every number); refused where J3 holds a number above 0, a text
// or a truth value (above every text), whose value the IF gives.
TEST(XlsFormulaCells, AnIfGivesTheEmptyTextAsItsConditionChooses)
{
    const QByteArray j3 = bytes({0x24, 0x02, 0x00, 0x09, 0xC0});
    const QByteArray tokens = j3 + whole(0) + kGreater + kIfJump + j3 + kSkip + text("") + kSkip + functionOf(3, 1);
    const struct Case {
        const char *what;
        FormulaValue j3;
        bool read;
    } cases[] = {
        {"nothing", FormulaValue{}, true},
        {"a number below 0", FormulaValue::ofNumber(-2), true},
        {"0", FormulaValue::ofNumber(0), true},
        {"the empty text", FormulaValue::ofText({}), true},
        {"a price", FormulaValue::ofNumber(1234.5), false},
        {"a text", FormulaValue::ofText(QStringLiteral("x")), false},
        {"a truth value", FormulaValue::ofBoolean(true), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        XlsFormulaCells cells(true, QStringLiteral("Plan1"), {true, false}, {}, [](FormulaCell, quint16, const FormulaValue &) {});
        std::vector<FormulaCellRef> cited;
        try {
            cells.formula({1, 5}, 0, 0, KeptResult::EmptyText, FormulaValue::ofText({}), tokens);
            cells.settle();
            cited = cells.citedCells();
            cells.finish([&c](const FormulaCellRef &cell) { return cell.row == 2 && cell.column == 9 ? c.j3 : FormulaValue{}; },
                         [] { return true; });
            EXPECT_TRUE(c.read);
        } catch (const SpreadsheetRefused &refused) {
            EXPECT_FALSE(c.read);
            EXPECT_EQ(refused.cell, QStringLiteral("F2"));
        }
        EXPECT_TRUE(std::any_of(cited.begin(), cited.end(), [](const FormulaCellRef &cell) {
            return cell.row == 2 && cell.column == 9;
        }));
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
