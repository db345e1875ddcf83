// The client's tax numbers and amounts.
#include "data/computer_flags.h"
#include "registrations/brazilian_amount.h"
#include "registrations/client_tax_numbers.h"
#include "tests/registrations/registration_fixture.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

// Runs typed texts, with and without punctuation, through ValidaCpfCliente and expects one of
// three answers. The good number 123456789-09 follows the CPF rule: the weights 10 down to 2 give
// 210, and 2100 mod 11 is 10, which counts as 0; the weights 11 down to 2 then give 255, and 2550
// mod 11 is 9.
TEST(ClientTaxNumbers, CpfTestTellsValidWrongAndUnreadable)
{
    struct Case {
        const char *text;
        CpfCheck expected;
    };
    // Invalid is for a text that has a CPF's shape but fails the check, even with only its last
    // two digits blank. A mask with no digits, a CNPJ or an empty text is Unreadable instead.
    const Case cases[] = {
        {"123.456.789-09", CpfCheck::Valid},
        {"12345678909", CpfCheck::Valid},
        {"123.456.789-08", CpfCheck::Invalid},
        {"111.111.111-11", CpfCheck::Invalid}, // check digits fit, equal digits refused
        {"000.000.000-00", CpfCheck::Valid},   // no CPF
        {"123.456.789-  ", CpfCheck::Invalid}, // blank check digits
        {"   .   .   -  ", CpfCheck::Unreadable},
        {"11.222.333/0001-81", CpfCheck::Unreadable},
        {"", CpfCheck::Unreadable},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaCpfCliente(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(ClientTaxNumbers, ASaveAcceptsEitherNumberAndKeepsAnUneditedStoredOne)
{
    EXPECT_TRUE(taxNumberAccepted(QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(taxNumberAccepted(QStringLiteral("123.456.789-09")));
    EXPECT_TRUE(taxNumberAccepted(QStringLiteral("00.000.000/0000-00")));
    EXPECT_FALSE(taxNumberAccepted(QStringLiteral("  .   .   /    -  "))) << "the number is required";
    // The digits are 12345678909, which pass as a CPF when typed plainly, so it is their layout in
    // the CNPJ mask that gets them refused.
    EXPECT_FALSE(taxNumberAccepted(QStringLiteral("12.345.678/909 -  "))) << "a CPF typed in the CNPJ mask";
    EXPECT_FALSE(taxNumberAccepted(QStringLiteral("  .456.789/09  -  ")));

    // The right check digits here are 81, so this number fails on its own. It is savable only
    // while it equals the stored number and the client is not new.
    const QString wrong = QStringLiteral("11.222.333/0001-99");
    EXPECT_TRUE(taxNumberSavable(wrong, wrong, false)) << "a stored number the user did not touch stays";
    EXPECT_FALSE(taxNumberSavable(QStringLiteral("11.222.333/0001-98"), wrong, false)) << "an edited one is checked";
    EXPECT_FALSE(taxNumberSavable(wrong, wrong, true)) << "a new client is always checked";

    // The mask follows the shape of the number and not its check digits, so wrong numbers of both
    // kinds keep their own mask.
    EXPECT_EQ(taxMaskFor(QStringLiteral("123.456.789-09")), TaxMask::Cpf);
    EXPECT_EQ(taxMaskFor(QStringLiteral("123.456.789-00")), TaxMask::Cpf) << "a wrong CPF is still shown as a CPF";
    EXPECT_EQ(taxMaskFor(wrong), TaxMask::Cnpj);
    EXPECT_TRUE(isNoTaxNumber(QStringLiteral("000.000.000-00")));
    EXPECT_FALSE(isNoTaxNumber(QStringLiteral("11.222.333/0001-81")));
}

// F2 gives the other mask than the one shown, whatever the computer chose last, and keeps the
// choice at position 41 of its switches.
TEST(ClientTaxNumbers, F2GivesTheOtherMaskAndStoresTheChoice)
{
    RegistrationFixture f;
    // In the last row the stored switch disagrees with the mask shown. Flipping the stored '0'
    // would keep '1'; going by the shown CPF mask gives CNPJ and keeps '0'.
    const struct {
        QChar stored;
        TaxMask shown;
        TaxMask given;
        QChar kept;
    } cases[] = {
        {QLatin1Char('0'), TaxMask::Cnpj, TaxMask::Cpf, QLatin1Char('1')},
        {QLatin1Char('N'), TaxMask::Cnpj, TaxMask::Cpf, QLatin1Char('1')},
        {QLatin1Char('1'), TaxMask::Cpf, TaxMask::Cnpj, QLatin1Char('0')},
        {QLatin1Char('0'), TaxMask::Cpf, TaxMask::Cnpj, QLatin1Char('0')},
    };
    for (const auto &c : cases) {
        QString par(60, QLatin1Char('N'));
        // The position counts from 1 and QString from 0, so position 41 is index 40.
        par[kTaxMaskPosition - 1] = c.stored;
        GravaParametro(f.dm(), par);
        EXPECT_EQ(switchTaxMask(f.dm(), c.shown), c.given) << c.stored.toLatin1();
        EXPECT_EQ(LeParametro(f.dm()).at(kTaxMaskPosition - 1), c.kept) << c.stored.toLatin1();
        EXPECT_EQ(LeParametro(f.dm()).size(), 60) << "the other switches stay";
    }
    // Ten characters end before index 40, so the switch has to lengthen the string before it can
    // store the choice.
    GravaParametro(f.dm(), QString(10, QLatin1Char('N')));
    EXPECT_EQ(switchTaxMask(f.dm(), TaxMask::Cnpj), TaxMask::Cpf);
    EXPECT_EQ(LeParametro(f.dm()).at(kTaxMaskPosition - 1), QLatin1Char('1')) << "a short string grows to the place";
}

TEST(BrazilianAmount, ReadsTheBrazilianFormatWhateverTheLocale)
{
    const QLocale saved;
    // In this locale the comma groups thousands and the point marks decimals, the reverse of the
    // Brazilian format, so code leaning on the default locale would misread these amounts. The
    // default holds for the whole process, hence the restore at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char *typed;
        const char *shown;
    };
    // Text that cannot be read is shown as 0,00, just like an empty field; a third decimal is
    // dropped to leave two.
    const Case cases[] = {
        {"", "0,00"},           {"1234,5", "1.234,50"},  {"1.234,50", "1.234,50"},
        {"10", "10,00"},        {"0,5", "0,50"},         {"1.234.567,891", "1.234.567,89"},
        {"abc", "0,00"},        {"1,2,3", "0,00"},       {" 7,25 ", "7,25"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reformatBrazilianAmount(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_DOUBLE_EQ(parseBrazilianAmount(QStringLiteral("1.234,50")).value(), 1234.5);
    // The parser itself keeps "nothing typed" apart from zero by returning no value; only the
    // reformatting turns it into 0,00.
    EXPECT_FALSE(parseBrazilianAmount(QStringLiteral("")).has_value());
    // The money parser takes the R$ sign, with or without spaces, and a minus after it; the plain
    // amount parser refuses the sign.
    EXPECT_DOUBLE_EQ(parseBrazilianMoney(QStringLiteral(" R$ 1.234,56")).value(), 1234.56);
    EXPECT_DOUBLE_EQ(parseBrazilianMoney(QStringLiteral("R$-2,5")).value(), -2.5);
    EXPECT_FALSE(parseBrazilianMoney(QStringLiteral("R$")).has_value());
    EXPECT_FALSE(parseBrazilianAmount(QStringLiteral("R$ 3,00")).has_value());
    QLocale::setDefault(saved);
}
