/*
 * Checks how readClientLine turns the text cells of one spreadsheet row into either a client to
 * store or a refusal. Each test starts from cellsWith, which marks every field as unmapped and
 * then sets the few cells under test, so what comes out depends on those cells alone. The main
 * document decides the outcome: without an acceptable one there is no client, so tests about other
 * fields supply a valid number first. No database is touched here; the cells go in and the result
 * is compared directly.
 */
#include "spreadsheets/client_line.h"

#include "tests/test_databases.h"

#include <gtest/gtest.h>

namespace repquib::testing {
namespace {

using F = ClientLineField;

// A line with every field unmapped, but for those given.
ClientCells cellsWith(std::initializer_list<std::pair<F, QString>> given)
{
    // A single dot stands for a field without a column, which differs from an empty string, a
    // column whose cell was read and held nothing. Fields count from 1 up to and including
    // kClientFields.
    ClientCells cells;
    for (int n = 1; n <= kClientFields; ++n)
        cells[static_cast<F>(n)] = QStringLiteral(".");
    // Runs after the fill so that a given cell replaces its dot; if a field is given twice, the
    // later text wins.
    for (const auto &[field, text] : given)
        cells[field] = text;
    return cells;
}

// Accepted numbers are stored punctuated however they were typed, and all-zero documents pass too.
// A refused cell appears in the message without its punctuation but with its letters:
// 1a.222.333/0001-81 becomes 1a222333000181.
TEST(ClientLineTest, MainDocumentIsAValidCnpjOrAnElevenDigitCpf)
{
    const struct {
        const char *cell;
        const char *stored; // nullptr: the line is refused
        const char *memoDocument;
    } cases[] = {
        {"11.222.333/0001-81", "11.222.333/0001-81", nullptr},
        {"11222333000181", "11.222.333/0001-81", nullptr},
        {"11 222 333/0001 81", "11.222.333/0001-81", nullptr},
        {"11.222.333/0001-82", nullptr, "11222333000182"},
        {"529.982.247-25", "529.982.247-25", nullptr},
        {"52998224725", "529.982.247-25", nullptr},
        {"00000000000", "000.000.000-00", nullptr},
        {"00000000000000", "00.000.000/0000-00", nullptr},
        {"00.000.000/0000-00", "00.000.000/0000-00", nullptr},
        {"  .   .   /    -  ", "00.000.000/0000-00", nullptr},
        // Fourteen digits that fail as CNPJ are no CPF, though their first eleven pass.
        {"52998224725123", nullptr, "52998224725123"},
        {"5299822472", nullptr, "5299822472"},
        {"52998224726", nullptr, "52998224726"},
        {"", nullptr, ""},
        {".", nullptr, ""},
        {"1a.222.333/0001-81", nullptr, "1a222333000181"},
        // Typed as numbers, the documents lost their leading zeros: they get them back.
        {"4252011000110", "04.252.011/0001-10", nullptr},
        {"1234567890", "012.345.678-90", nullptr},
        {"0", "00.000.000/0000-00", nullptr},
        {"4.252.011/0001-10", nullptr, "4252011000110"}, // punctuated: a typing slip, not a number
    };
    for (const auto &c : cases) {
        const ClientLine line = readClientLine(cellsWith({{F::Cnpj, QString::fromUtf8(c.cell)}}));
        if (c.stored) {
            // ASSERT rather than EXPECT, because the next lines dereference the client; a failure
            // ends the test and skips the remaining rows.
            ASSERT_TRUE(line.client) << c.cell;
            EXPECT_EQ(line.client->text[F::Cnpj], QString::fromUtf8(c.stored)) << c.cell;
            EXPECT_EQ(line.document, QString::fromUtf8(c.stored)) << c.cell;
            EXPECT_TRUE(line.refusal.isEmpty());
        } else {
            EXPECT_FALSE(line.client) << c.cell;
            // The unmapped dot and the empty cell both leave nothing after the dash.
            EXPECT_EQ(line.refusal, QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - ") + QString::fromUtf8(c.memoDocument))
                << c.cell;
        }
    }
}

// The zero CPF and the zero CNPJ are stored as different texts, yet zeroDocument() has to hold for
// both.
TEST(ClientLineTest, ZeroDocumentsAreToldApartByName)
{
    for (const char *cell : {"  .   .   /    -  ", "00000000000", "00.000.000/0000-00"}) {
        const ClientLine line = readClientLine(cellsWith({{F::Cnpj, QString::fromLatin1(cell)}}));
        ASSERT_TRUE(line.client);
        EXPECT_TRUE(line.client->zeroDocument()) << cell;
    }
    // The counter-case: without it, a zeroDocument() that returned true for everything would pass.
    const ClientLine real = readClientLine(cellsWith({{F::Cnpj, QStringLiteral("52998224725")}}));
    ASSERT_TRUE(real.client);
    EXPECT_FALSE(real.client->zeroDocument());
}

TEST(ClientLineTest, PostalCodesTakeFiveDigitsHyphenThree)
{
    // Only digits count. Seven are padded on the left, so 1310100 gives 01310-100; of nine, the
    // first eight are kept, so 123456789 gives 12345-678. No digits at all gives the zero code.
    const struct {
        const char *cell;
        const char *stored;
    } cases[] = {{"01310-100", "01310-100"}, {"1310100", "01310-100"}, {"123456789", "12345-678"},
                 {"", "00000-000"},          {".", "00000-000"},       {"CEP 88.015-200", "88015-200"}};
    for (const auto &c : cases) {
        EXPECT_EQ(clientPostalCode(QString::fromLatin1(c.cell)), QString::fromLatin1(c.stored)) << c.cell;
        // The same cell goes through the whole line as well, so the stored field must agree with
        // the function called alone. The CPF is there because a line without a valid document
        // yields no client.
        const ClientLine line = readClientLine(
            cellsWith({{F::Cnpj, QStringLiteral("52998224725")}, {F::Cep, QString::fromLatin1(c.cell)}}));
        ASSERT_TRUE(line.client);
        EXPECT_EQ(line.client->text[F::Cep], QString::fromLatin1(c.stored)) << c.cell;
    }
}

// The fallback depends on the dot, not on emptiness: the unmapped BairroCob takes Centro, while
// BairroEnt, read as empty, stays empty. The document differs, as an invalid one also gives way to
// the client's own.
TEST(ClientLineTest, BillingAndDeliveryFieldsWithoutAColumnTakeTheClientsOwn)
{
    const ClientLine line = readClientLine(cellsWith({{F::Cnpj, QStringLiteral("11222333000181")},
                                                      {F::Ie, QStringLiteral("IE1")},
                                                      {F::Bairro, QStringLiteral("Centro")},
                                                      {F::Cidade, QStringLiteral("Joinville")},
                                                      {F::Uf, QStringLiteral("SC")},
                                                      {F::Cep, QStringLiteral("89201100")},
                                                      {F::Endereco, QStringLiteral("Rua A")},
                                                      // delivery: read cells, 0 kept, an invalid document
                                                      {F::CnpjEnt, QStringLiteral("12345")},
                                                      {F::IeEnt, QStringLiteral("0")},
                                                      {F::BairroEnt, QString()},
                                                      {F::CidadeEnt, QStringLiteral("Blumenau")},
                                                      {F::CepEnt, QStringLiteral("0")},
                                                      // billing: a valid CPF of its own
                                                      {F::CnpjCob, QStringLiteral("529.982.247-25")}}));
    ASSERT_TRUE(line.client);
    const ClientCells &t = line.client->text;
    EXPECT_EQ(t[F::CnpjCob], QStringLiteral("529.982.247-25"));
    EXPECT_EQ(t[F::IeCob], QStringLiteral("IE1"));
    EXPECT_EQ(t[F::BairroCob], QStringLiteral("Centro"));
    EXPECT_EQ(t[F::CidadeCob], QStringLiteral("Joinville"));
    EXPECT_EQ(t[F::UfCob], QStringLiteral("SC"));
    // The client's own code arrives as 89201100 and is copied in its punctuated form.
    EXPECT_EQ(t[F::CepCob], QStringLiteral("89201-100"));
    EXPECT_EQ(t[F::EnderecoCob], QStringLiteral(".")); // no fallback: the placeholder is stored
    // 12345 is no valid document, so the main CNPJ replaces it and the line is not refused, unlike
    // a bad main document.
    EXPECT_EQ(t[F::CnpjEnt], QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(t[F::IeEnt], QStringLiteral("0"));
    EXPECT_EQ(t[F::BairroEnt], QString());
    EXPECT_EQ(t[F::CidadeEnt], QStringLiteral("Blumenau"));
    EXPECT_EQ(t[F::UfEnt], QStringLiteral("SC"));
    // A mapped 0 counts as a value: it is formatted as a postal code and does not fall back to
    // 89201-100.
    EXPECT_EQ(t[F::CepEnt], QStringLiteral("00000-000"));
}

TEST(ClientLineTest, SalesPersonAndRegionAreWholeNumbersOrZero)
{
    // The cell must be a whole number in full, apart from surrounding spaces: 12,5 gives 0, not
    // 12. 99999999999 does not fit a 32-bit int and gives 0 too.
    const struct {
        const char *cell;
        int code;
    } cases[] = {{"12", 12}, {" 7 ", 7}, {"12,5", 0}, {".", 0}, {"", 0}, {"abc", 0}, {"99999999999", 0}};
    for (const auto &c : cases) {
        const ClientLine line = readClientLine(cellsWith({{F::Cnpj, QStringLiteral("52998224725")},
                                                          {F::CodVen, QString::fromLatin1(c.cell)},
                                                          {F::CodReg, QString::fromLatin1(c.cell)}}));
        // A bad code does not refuse the line; the client is still produced, with 0 in that field.
        ASSERT_TRUE(line.client);
        EXPECT_EQ(line.client->codVen, c.code) << c.cell;
        EXPECT_EQ(line.client->codReg, c.code) << c.cell;
    }
}

} // namespace
} // namespace repquib::testing
