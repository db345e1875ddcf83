/*
 * Checks the bytes of the update file and the rules around it without opening a database: the
 * record codec, the line scanner, the memo runs, the file writer, the folder names and the general
 * password. Most tests walk a table of cases, with SCOPED_TRACE telling which one failed. The
 * record tests share one invented record kind, and a helper that joins the expected bytes by hand,
 * so the writer is never compared with itself. They run once under the C locale and once under the
 * Brazilian one, so that a conversion that follows the locale shows up.
 */
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_folder.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_password.h"
#include "exchange/remote_update/update_record_kind.h"
#include "registrations/password_hash.h"
#include "tests/test_databases.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

using namespace repquib;

namespace {

// A record of every field kind, with the placeholders and read rules the record kinds use.
const UpdateRecordKind kEveryKind{"077",
                                  {
                                      {"CODIGO", UpdateValueKind::Integer, nullptr},
                                      {"NOME", UpdateValueKind::Text, ".."},
                                      {"COR", UpdateValueKind::Text, "."},
                                      {"ITEM", UpdateValueKind::Integer, "0"},
                                      {"PRECO", UpdateValueKind::Decimal, "0"},
                                      {"T2", UpdateValueKind::Decimal, ".", PlaceholderReads::Null},
                                      {"DATA", UpdateValueKind::Date, "01/01/1900"},
                                  }};

// Puts the separator before each field and none after the last, so {"1", "N"} gives 077,
// separator, 1, separator, N. The fields are raw bytes of Windows-1252: an accent has to be
// written as an escape such as \xC9, since a plain accented letter in this source would bring its
// UTF-8 bytes.
QByteArray line(std::initializer_list<const char *> fields, const char *code = "077")
{
    QByteArray l(code);
    for (const char *f : fields)
        l += kUpdateSeparator + QByteArray(f);
    return l;
}

// Runs a check under the C locale and under the Brazilian one (comma decimals, day-first dates),
// as Qt's default and, where the system has it, as the C library's.
void underEachLocale(const std::function<void()> &check)
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back at the end.
    const QLocale previous;
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        const bool brazilian = locale.language() == QLocale::Portuguese;
        // Where the system lacks this locale, setlocale returns null and changes nothing; the pass
        // then still covers Qt's default.
        if (brazilian)
            std::setlocale(LC_ALL, "pt_BR.UTF-8");
        check();
        // A failed ASSERT inside the check leaves only the check, so this line still runs and the
        // next pass starts from the C locale.
        std::setlocale(LC_ALL, "C");
    }
    QLocale::setDefault(previous);
}

// Each case goes both ways. The row is written and compared byte for byte, then those bytes are
// read and compared with what a reader stores, which differs from the row where writing loses
// something: 0.123456 is written as 0,1235 and comes back as 0.1235.
TEST(UpdateRecordCodec, EveryFieldKindRoundTripsInTheOneFixedForm)
{
    struct Case {
        const char *what;
        QVariantMap row;
        QByteArray written;
        QVariantMap read; // what the reader stores
    };
    // Day and month differ and both could be a month, so swapping them would show: the file must
    // say 05/03/2024.
    const QDate date(2024, 3, 5);
    // Some literals are split in two, as in "CAL\xC7" "ADOS", because a hex escape goes on through
    // every hex digit that follows and would swallow the A and the D. A CR LF pair counts as one
    // break and becomes one space. The fill-in "." reads back as text for COR but as null for T2,
    // since only T2 is declared with PlaceholderReads::Null.
    const Case cases[] = {
        {"texts with accents, decimals with four places",
         {{"CODIGO", 7}, {"NOME", QStringLiteral("JOSÉ CALÇADOS")}, {"COR", QStringLiteral("AZUL")}, {"ITEM", 2},
          {"PRECO", 1234.5678}, {"T2", 12.5}, {"DATA", date}},
         line({"7", "JOS\xC9 CAL\xC7" "ADOS", "AZUL", "2", "1234,5678", "12,5", "05/03/2024"}),
         {{"CODIGO", 7}, {"NOME", QStringLiteral("JOSÉ CALÇADOS")}, {"COR", QStringLiteral("AZUL")}, {"ITEM", 2},
          {"PRECO", 1234.5678}, {"T2", 12.5}, {"DATA", date}}},
        {"trailing zeros and a whole decimal, a negative integer",
         {{"CODIGO", -3}, {"NOME", QStringLiteral("A")}, {"COR", QStringLiteral("B")}, {"ITEM", 0}, {"PRECO", 10.0},
          {"T2", -0.25}, {"DATA", QDate(1999, 12, 31)}},
         line({"-3", "A", "B", "0", "10", "-0,25", "31/12/1999"}),
         {{"CODIGO", -3}, {"NOME", QStringLiteral("A")}, {"COR", QStringLiteral("B")}, {"ITEM", 0}, {"PRECO", 10.0},
          {"T2", -0.25}, {"DATA", QDate(1999, 12, 31)}}},
        {"more than four places are rounded",
         {{"CODIGO", 1}, {"NOME", QStringLiteral("X")}, {"COR", QStringLiteral("Y")}, {"ITEM", 1}, {"PRECO", 0.123456},
          {"T2", 0.00004}, {"DATA", date}},
         line({"1", "X", "Y", "1", "0,1235", "0", "05/03/2024"}),
         {{"CODIGO", 1}, {"NOME", QStringLiteral("X")}, {"COR", QStringLiteral("Y")}, {"ITEM", 1}, {"PRECO", 0.1235},
          {"T2", 0.0}, {"DATA", date}}},
        {"the separator and line breaks in a text cannot split the record",
         {{"CODIGO", 1}, {"NOME", QStringLiteral("A¦B│C")}, {"COR", QStringLiteral("linha 1\r\nlinha 2\nfim")},
          {"ITEM", 1}, {"PRECO", 1}, {"T2", 1}, {"DATA", date}},
         line({"1", "A|B|C", "linha 1 linha 2 fim", "1", "1", "1", "05/03/2024"}),
         {{"CODIGO", 1}, {"NOME", QStringLiteral("A|B|C")}, {"COR", QStringLiteral("linha 1 linha 2 fim")},
          {"ITEM", 1}, {"PRECO", 1.0}, {"T2", 1.0}, {"DATA", date}}},
        {"an accent typed after its letter goes on it; a character the code page lacks is one \"?\"",
         {{"CODIGO", 1}, {"NOME", QStringLiteral("ALGODA\u0303O PIMA")}, {"COR", QStringLiteral("東京 ≥ 2")},
          {"ITEM", 1}, {"PRECO", 1}, {"T2", 1}, {"DATA", date}},
         line({"1", "ALGOD\xC3O PIMA", "?? ? 2", "1", "1", "1", "05/03/2024"}),
         {{"CODIGO", 1}, {"NOME", QStringLiteral("ALGODÃO PIMA")}, {"COR", QStringLiteral("?? ? 2")},
          {"ITEM", 1}, {"PRECO", 1.0}, {"T2", 1.0}, {"DATA", date}}},
        {"nulls become their fill-ins, read back as the record kind says",
         {{"CODIGO", 9}},
         line({"9", "..", ".", "0", "0", ".", "01/01/1900"}),
         {{"CODIGO", 9}, {"NOME", QStringLiteral("..")}, {"COR", QStringLiteral(".")}, {"ITEM", 0}, {"PRECO", 0.0},
          {"T2", QVariant()}, {"DATA", QDate(1900, 1, 1)}}},
    };
    underEachLocale([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            // The writer asks for its values by column name. A column missing from the row answers
            // with an invalid QVariant, which is how the last case, with CODIGO alone, gives nulls
            // to the other six.
            const std::optional<QByteArray> written
                = writeUpdateRecord(kEveryKind, [&c](const QString &column) { return c.row.value(column); });
            ASSERT_TRUE(written.has_value());
            EXPECT_EQ(*written, c.written);
            const std::optional<QVariantMap> read = readUpdateRecord(kEveryKind, *written);
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(*read, c.read);
        }
    });

    // The file carries a decomposed accent as the same text; not a character the code page lacks.
    EXPECT_FALSE(updateFieldTextChanges(QStringLiteral("ALGODA\u0303O")));
    // None of these four characters exists in Windows-1252, so the file could only carry question
    // marks for them.
    EXPECT_TRUE(updateFieldTextChanges(QStringLiteral("東京商店")));

    // A column without a fill-in holds the record back.
    EXPECT_FALSE(writeUpdateRecord(kEveryKind, [](const QString &) { return QVariant(); }).has_value());

    // An empty text as the very last field keeps the field before it whole.
    const UpdateRecordKind twoTexts{"001", {{"A", UpdateValueKind::Text, ".."}, {"B", UpdateValueKind::Text, ".."}}};
    // The empty text is not a null, so it must not turn into the fill-in "..". It leaves the
    // separator as the last byte of the line, which the scanner takes as the end of RUA; the
    // reader still has to give B, as an empty text.
    const QVariantMap lastEmpty{{"A", QStringLiteral("RUA")}, {"B", QStringLiteral("")}};
    const std::optional<QByteArray> written
        = writeUpdateRecord(twoTexts, [&](const QString &c) { return lastEmpty.value(c); });
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(readUpdateRecord(twoTexts, *written), (QVariantMap{{"A", QStringLiteral("RUA")}, {"B", QString()}}));
}

// A refusal must point at the first thing a user can look up: the field's number, or 0 when the
// line as a whole does not fit the record kind. Both count as failures, so ok() is tied to -1 and
// a reason must be given for every other value.
TEST(UpdateRecordCodec, AFieldThatIsNotAValueOfItsKindIsNamedAndNothingIsGuessed)
{
    struct Case {
        const char *what;
        QByteArray line;
        int failedField; // -1: the line reads; 0: the line as a whole
    };
    // Fields count from 1 after the code, so PRECO is 5, T2 is 6 and DATA is 7. A "." is accepted
    // in T2, whose fill-in it is, and refused in PRECO, whose fill-in is "0". The last case keeps
    // the right code but has an X where the separator belongs: line({"1"}).mid(3) is the separator
    // and the 1, which gives 077X, separator, 1.
    const Case cases[] = {
        {"a well-formed record", line({"1", "N", "C", "4", "2,5", "3", "05/03/2024"}), -1},
        {"the placeholder of a size reads as empty", line({"1", "N", "C", "4", "2,5", ".", "05/03/2024"}), -1},
        {"a decimal with a point, as a regional format other than the fixed one wrote it",
         line({"1", "N", "C", "4", "2.5", "3", "05/03/2024"}), 5},
        {"a thousands separator", line({"1", "N", "C", "4", "2,5", "1.000,5", "05/03/2024"}), 6},
        {"an amount left empty", line({"1", "N", "C", "4", "", "3", "05/03/2024"}), 5},
        {"the placeholder of another field", line({"1", "N", "C", "4", ".", "3", "05/03/2024"}), 5},
        {"an item that is not a number", line({"1", "N", "C", "4x", "1", "1", "05/03/2024"}), 4},
        {"a code that is not a number", line({"1a", "N", "C", "4", "1", "1", "05/03/2024"}), 1},
        {"a date that is not dd/mm/yyyy", line({"1", "N", "C", "4", "1", "1", "2024-03-05"}), 7},
        {"a date that does not exist", line({"1", "N", "C", "4", "1", "1", "31/02/2024"}), 7},
        {"a line of another code", line({"1", "N", "C", "4", "1", "1", "05/03/2024"}, "078"), 0},
        {"a line cut short", line({"1", "N"}), 0},
        {"a field too many", line({"1", "N", "C", "4", "1", "1", "05/03/2024", "x"}), 0},
        {"no separator after the code", QByteArray("077X") + line({"1"}).mid(3), 0},
    };
    underEachLocale([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const UpdateRecordReading reading = readUpdateRecordValues(kEveryKind, c.line);
            EXPECT_EQ(reading.failedField, c.failedField) << reading.why.toStdString();
            EXPECT_EQ(reading.ok(), c.failedField < 0);
            EXPECT_EQ(reading.why.isEmpty(), c.failedField < 0);
            if (reading.ok()) {
                // A placeholder read as null still takes its place among the values, so their
                // count equals the number of columns.
                EXPECT_EQ(static_cast<std::size_t>(reading.values.size()), kEveryKind.columns.size());
            }
        }
    });
}

// The scanner splits a line without knowing its record kind, so it refuses nothing: a line too
// short gives no fields, and one without separators gives everything from the fifth byte on as a
// single field.
TEST(UpdateRecordCodec, TheScannerEndsEachFieldAtTheNextSeparator)
{
    struct Case {
        QByteArray line;
        QList<QByteArray> fields;
    };
    // A one-byte QByteArray and not the bare character: adding a char to a literal such as "001"
    // would move the pointer instead of joining text.
    const QByteArray s(1, kUpdateSeparator);
    const Case cases[] = {
        {"001" + s + "abc", {"abc"}},
        {"001" + s + "ab" + s + "cd", {"ab", "cd"}},
        {"001" + s + s + "x", {"", "x"}},
        {"001" + s + "a" + s, {"a"}},   // the separator in the last byte ends its field
        {"001", {}},                    // nothing past the code
        {"", {}},
        {"006DATA01/03/202431/03/2024", {"ATA01/03/202431/03/2024"}}, // no separators: from position 5 on
        // A raw separator inside a name moves every later field one place on.
        {"001" + s + "7" + s + "ZE " + s + " MODAS" + s + "FAN", {"7", "ZE ", " MODAS", "FAN"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const UpdateRecordLine record(c.line);
        ASSERT_EQ(record.fieldCount(), c.fields.size());
        // The record counts its fields from 1, the expected list from 0.
        for (int i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(record.field(i + 1), c.fields.at(i));
        EXPECT_EQ(record.field(c.fields.size() + 1), QByteArray()) << "a field beyond the line reads empty";
    }
    // Positions count from 1, so the first field starts at 5, after three bytes of code and the
    // separator. With "abc" in 5 to 7 and no separator after it, the answer is 8, one past the
    // end; with "ab" in 5 and 6, it is 7, where the next separator stands.
    EXPECT_EQ(ProximoCampo("001" + s + "abc", 5), 8);
    EXPECT_EQ(ProximoCampo("001" + s + "ab" + s + "cd", 5), 7);
    // An empty line has nothing to scan, and the answer is still 7 and not the starting position.
    EXPECT_EQ(ProximoCampo("", 5), 7);
}

// A memo has no limit on the number of its lines or on their length. Blank lines are dropped, so
// the blank before the last line does not count: 40 numbered lines and the closing one make 41. A
// separator typed in the text becomes "|", as it does in a record's field.
TEST(UpdateRecordCodec, MemoRunsCarryEveryStoredLineAndReadBackWithCrLf)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("observação %1 ").arg(i) + QString(150, QLatin1Char('x'));
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nfim¦ainda");
    const QList<QByteArray> run = memoRunLines("LOB", text);
    // An ASSERT, because first() and last() below need a list that is not empty.
    ASSERT_EQ(run.size(), 41) << "every non-empty line goes, however many and however long";
    EXPECT_EQ(run.first(), QByteArray("LOB") + kUpdateSeparator + "observa\xE7\xE3o 1 " + QByteArray(150, 'x'));
    EXPECT_EQ(run.last(), QByteArray("LOB") + kUpdateSeparator + "fim|ainda");

    EXPECT_TRUE(memoRunLines("LCO", QStringLiteral("\r\n\n")).isEmpty());
}

// Writing has three steps: the lines are collected, stage() finishes the content apart from the
// final name, and commit() puts it there. The gap between the last two lets a publication prepare
// its files first and put them in place together.
TEST(UpdateFile, WrittenInWindows1252WithCrLfAndInPlaceOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VEN007.Txt"));
    {
        UpdateFileWriter writer(path);
        writer.writeLine(UpdateRecordBuilder("001").addInteger(7).addText(QStringLiteral("AÇÃO")).line());
        writer.writeMemoRun("LOB", QStringLiteral("a\nb"));
        writer.writeLine("999");
        ASSERT_TRUE(writer.stage().ok);
        EXPECT_FALSE(QFileInfo::exists(path)) << "a staged file is not yet in place";
        ASSERT_TRUE(writer.commit().ok);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // \xA6 is the separator's byte; the literals are split after it because 7, a and b are hex
    // digits and would extend the escape. The two-line memo has become two LOB records, and the
    // last line ends in CR LF too.
    EXPECT_EQ(file.readAll(), QByteArray("001\xA6" "7\xA6" "A\xC7\xC3O\r\nLOB\xA6" "a\r\nLOB\xA6" "b\r\n999\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("VEN007.Txt")});

    {
        // Staged and then destroyed without a commit: the destructor has to remove what stage()
        // wrote.
        UpdateFileWriter abandoned(dir.filePath(QStringLiteral("VEN008.Txt")));
        abandoned.writeLine("999");
        ASSERT_TRUE(abandoned.stage().ok);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("VEN007.Txt")})
        << "a file never committed leaves nothing behind";

}

// Codes are padded to three digits and longer ones kept whole, so 7 gives VEN007 and 1007 gives
// VEN1007, not a folder shared with 7. The folder is built from the number that was read and not
// from the entry's text, so an entry such as "../ - X" falls to GERAL and adds no path.
TEST(UpdateFolder, TheNameRuleTakesTheWholeCodeOfTheSalesPerson)
{
    struct Case {
        QString entry;
        const char *folder;
        const char *file;
        int code;
    };
    const Case cases[] = {
        {salesPersonEntry(7, QStringLiteral("ANA")), "VEN007", "VEN007.Txt", 7},
        {salesPersonEntry(100, QStringLiteral("BIA")), "VEN100", "VEN100.Txt", 100},
        {salesPersonEntry(1007, QStringLiteral("CAIO")), "VEN1007", "VEN1007.Txt", 1007},
        {salesPersonEntry(1234, QStringLiteral("DORA")), "VEN1234", "VEN1234.Txt", 1234},
        {QStringLiteral("007"), "VEN007", "VEN007.Txt", 7},
        {QStringLiteral("abc - EVA"), "GERAL", "GERAL.Txt", 0},
        {QStringLiteral("../ - X"), "GERAL", "GERAL.Txt", 0},
        {QStringLiteral("-07 - X"), "GERAL", "GERAL.Txt", 0},
        {QStringLiteral("007x - X"), "GERAL", "GERAL.Txt", 0},
        {QStringLiteral("12"), "GERAL", "GERAL.Txt", 0},
        {QString(), "GERAL", "GERAL.Txt", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const UpdateFileName name = updateFileNameFor(c.entry);
        EXPECT_EQ(name.folder, QString::fromLatin1(c.folder));
        EXPECT_EQ(name.file, QString::fromLatin1(c.file));
        // Code 0 and the general file go together: an entry that holds no usable code, the empty
        // one included, means the update for everyone.
        EXPECT_EQ(name.general(), c.code == 0);
        EXPECT_EQ(salesPersonCodeOf(c.entry), c.code);
    }
    EXPECT_EQ(salesPersonEntry(7, QStringLiteral("ANA")), QStringLiteral("007 - ANA"));
}

// The first line of defence against a wrong reading is the prefix: "H1:" says that a hash follows,
// and "E1:" inside it that the password is compared exactly as typed. A hash without "E1:" is
// compared with the entry in capitals, and a line without "H1:" is taken as the password itself.
TEST(UpdatePassword, TheGeneralFileCarriesAMarkedHashThatOpensToTheExactPasswordOnly)
{
    // A null password is published as a fixed text, and that text is opened by an empty entry.
    EXPECT_EQ(publishedGeneralPassword(QVariant()), QStringLiteral("SEM SENHA"));
    EXPECT_TRUE(generalPasswordAccepted(QStringLiteral("SEM SENHA"), QString()));

    // A clear password left in an older database is published hashed, never as itself.
    const QString fromClear = publishedGeneralPassword(QStringLiteral("Segredo9"));
    ASSERT_TRUE(fromClear.startsWith(QStringLiteral("H1:E1:$argon2id$")));
    EXPECT_FALSE(fromClear.contains(QStringLiteral("Segredo9")));
    EXPECT_TRUE(generalPasswordAccepted(fromClear, QStringLiteral("Segredo9")));
    EXPECT_FALSE(generalPasswordAccepted(fromClear, QStringLiteral("SEGREDO9"))) << "case counts";
    EXPECT_FALSE(generalPasswordAccepted(fromClear, QStringLiteral("segredo9")));
    EXPECT_FALSE(generalPasswordAccepted(fromClear, QString()));

    // The registration stores a hash already: it is published as it stands.
    const QString stored = hashRemotePassword(QStringLiteral("Central1234"));
    // Hashing the stored hash once more would make a line that the password no longer opens, so
    // the mark alone is put before it.
    EXPECT_EQ(publishedGeneralPassword(stored), QStringLiteral("H1:") + stored);
    EXPECT_TRUE(generalPasswordAccepted(QStringLiteral("H1:") + stored, QStringLiteral("Central1234")));
    EXPECT_FALSE(generalPasswordAccepted(QStringLiteral("H1:") + stored, QStringLiteral("CENTRAL1234")));

    // A hash kept before passwords compared exactly holds the password in capitals only: it
    // is compared with the typed text in capitals, however it was typed then.
    const QString older = hashLoginPassword(QStringLiteral("GERAL"));
    EXPECT_EQ(publishedGeneralPassword(older), QStringLiteral("H1:") + older);
    EXPECT_TRUE(generalPasswordAccepted(QStringLiteral("H1:") + older, QStringLiteral("GERAL")));
    EXPECT_TRUE(generalPasswordAccepted(QStringLiteral("H1:") + older, QStringLiteral("geral")));
    EXPECT_TRUE(generalPasswordAccepted(QStringLiteral("H1:") + older, QStringLiteral("Geral")));
    // Capitals are the only tolerance: one character more is still refused.
    EXPECT_FALSE(generalPasswordAccepted(QStringLiteral("H1:") + older, QStringLiteral("geral1")));

    // A clear line written by an older central office must be typed exactly.
    EXPECT_TRUE(generalPasswordAccepted(QStringLiteral("abc123"), QStringLiteral("abc123")));
    EXPECT_FALSE(generalPasswordAccepted(QStringLiteral("abc123"), QStringLiteral("ABC123")));
    EXPECT_FALSE(generalPasswordAccepted(QStringLiteral("H1:abc123"), QStringLiteral("abc123")))
        << "a marked line that holds no hash opens nothing";
    // No password row: an empty line, and only an empty entry opens it.
    EXPECT_TRUE(generalPasswordAccepted(QString(), QString()));
    EXPECT_FALSE(generalPasswordAccepted(QString(), QStringLiteral("x")));
}

} // namespace
