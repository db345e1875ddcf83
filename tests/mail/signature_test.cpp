/*
 * Checks how an email signature is stored and how InsereAssinatura puts it, or the company lines
 * in its place, into a message text. The first test works on a real database through Signatures,
 * the second is a table of pure text cases. Both rest on the difference between nullopt, no
 * signature at all, and an empty string, a signature that exists but has no text.
 */
#include "data/dmtab.h"
#include "mail/email_account.h"
#include "mail/signature.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

TEST(SignatureTest, TheSignatureIsInsertedOnceThenChangedAndDeleted)
{
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
    Signatures signatures(*dm);
    // The query runs anew at each call, so it shows that the second save changed the row instead
    // of adding one.
    const auto rows = [&] { return scalar(dm->DalmorQuib, QStringLiteral("select count(*) from ASSINATURA")).toInt(); };

    EXPECT_EQ(signatures.read(kSemUsuario), std::nullopt);
    EXPECT_EQ(signatures.save(kSemUsuario, QStringLiteral("Atenciosamente,\nJoão — Vendas")), Signatures::Saved::Inserted);
    EXPECT_EQ(signatures.save(kSemUsuario, QStringLiteral("Abraços,\nJoão")), Signatures::Saved::Updated);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(signatures.read(kSemUsuario), QStringLiteral("Abraços,\nJoão"));
    signatures.save(kSemUsuario, QString());
    EXPECT_EQ(signatures.read(kSemUsuario), QString()) << "an empty signature is still a stored one";

    signatures.remove(kSemUsuario);
    EXPECT_EQ(signatures.read(kSemUsuario), std::nullopt);
    signatures.remove(kSemUsuario); // nothing to delete: no error
    EXPECT_EQ(rows(), 0);
}

TEST(SignatureTest, WithoutASignatureTheCompanyLinesGoAfterTheLastTextAmongTheFirstEleven)
{
    const CompanyLines company{QStringLiteral("DISTRIBUIDORA QUIB"), QStringLiteral("(11) 5555-1234")};
    const CompanyLines noPhone{QStringLiteral("DISTRIBUIDORA QUIB"), std::nullopt};
    // Thirteen empty lines come before the text at index 13, so none of the first eleven lines
    // holds any text.
    QStringList fourteen(14);
    fourteen[13] = QStringLiteral("linha 14");
    struct Case {
        const char *name;
        QString text;
        std::optional<QString> signature;
        CompanyLines company;
        QString expected;
    } const cases[] = {
        {"stored signature: after a line break", QStringLiteral("Prezados,\nsegue."), QStringLiteral("Ana\nVendas"),
         company, QStringLiteral("Prezados,\nsegue.\nAna\nVendas\n")},
        {"stored but not loaded: only the line break", QStringLiteral("RELAÇÃO DE PEDIDOS"), QString(), company,
         QStringLiteral("RELAÇÃO DE PEDIDOS\n")},
        {"empty text: three lines, each ended", QString(), std::nullopt, company,
         QStringLiteral(" \n DISTRIBUIDORA QUIB\n (11) 5555-1234\n")},
        {"after the last line with text", QStringLiteral("a\n\nb\n\n"), std::nullopt, company,
         QStringLiteral("a\n\nb\n \n DISTRIBUIDORA QUIB\n (11) 5555-1234\n\n")},
        {"text only on line 14: at the top", fourteen.join(QLatin1Char('\n')), std::nullopt, company,
         QStringLiteral(" \n DISTRIBUIDORA QUIB\n (11) 5555-1234\n") + fourteen.join(QLatin1Char('\n'))},
        {"no telephone", QString(), std::nullopt, noPhone, QStringLiteral(" \n DISTRIBUIDORA QUIB\n \n")},
        {"after the text that ends the message", QStringLiteral("Segue."), std::nullopt, company,
         QStringLiteral("Segue.\n \n DISTRIBUIDORA QUIB\n (11) 5555-1234\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // For "a\n\nb\n\n" the last line with text is b: the three company lines go in right after
        // it, and the empty line that followed b stays behind them.
        EXPECT_EQ(InsereAssinatura(c.text, c.signature, c.company), c.expected);
    }
}
