// Worksheet lines of the client import: whatever texts the cells hold, a line gives a client
// whose documents and postal codes are in their stored forms, or a refusal, never both.
#include "spreadsheets/client_line.h"
#include "tests/fuzz/mutation.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>

namespace repquib::testing {
namespace {

// The QString() seed comes back empty from Mutator::bytes(), which finds nothing to change in it,
// so blank cells are drawn too.
const QStringList kClientLineSeeds{
    QStringLiteral("11.222.333/0001-81"), QStringLiteral("52998224725"), QStringLiteral("  .   .   /    -  "),
    QStringLiteral("00000000000"), QStringLiteral("01310-100"), QStringLiteral("12"), QStringLiteral("."),
    QString(), QStringLiteral("Ação ç é"), QStringLiteral("9999999999999999999999")};

// A cell: a seed text mutated as bytes, or characters drawn from digits, separators and others.
QString clientLineCell(Mutator &mutate)
{
    const QString seed = kClientLineSeeds[mutate.below(static_cast<int>(kClientLineSeeds.size()))];
    // Mutated bytes need not be valid UTF-8: fromUtf8() puts U+FFFD in place of a broken sequence,
    // so the cell is still a proper QString.
    if (mutate.below(2) == 0)
        return QString::fromUtf8(mutate.bytes(seed.toUtf8()));
    static const QString alphabet = QStringLiteral("0123456789./- ,aZç\u00e9\u4e2d");
    QString text;
    // 0 to 23 characters, so an empty cell comes up here as well.
    const int length = mutate.below(24);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(mutate.below(static_cast<int>(alphabet.size())));
    return text;
}

TEST(ClientLineFuzz, EveryLineIsAStoredClientOrARefusal)
{
    static const QRegularExpression cnpj(QStringLiteral("^\\d{2}\\.\\d{3}\\.\\d{3}/\\d{4}-\\d{2}$"));
    static const QRegularExpression cpf(QStringLiteral("^\\d{3}\\.\\d{3}\\.\\d{3}-\\d{2}$"));
    static const QRegularExpression cep(QStringLiteral("^\\d{5}-\\d{3}$"));
    const FuzzPlan plan = fuzzPlan(3000);
    // One generator serves the whole series: the input of run 57 exists only after runs 0 to 56
    // have made their draws, and a draw added or moved changes the inputs after it.
    Mutator mutate(plan.seed);
    int stored = 0;
    for (int run = 0; run < plan.runs; ++run) {
        ClientCells cells;
        for (int n = 1; n <= kClientFields; ++n)
            cells[static_cast<ClientLineField>(n)] = clientLineCell(mutate);
        // Half the lines carry a valid document, so that the stored forms are reached.
        static const QStringList valid{QStringLiteral("11.222.333/0001-81"), QStringLiteral("11222333000181"),
                                       QStringLiteral("529.982.247-25"), QStringLiteral("  .   .   /    -  ")};
        // Only this field is overwritten. CnpjCob and CnpjEnt keep their random texts, and in a
        // stored client they must still have ended up as documents in a stored form.
        if (mutate.below(2) == 0)
            cells[ClientLineField::Cnpj] = valid[mutate.below(static_cast<int>(valid.size()))];
        const ClientLine line = readClientLine(cells);
        if (!line.client) {
            ASSERT_TRUE(line.refusal.startsWith(QStringLiteral("CNPJ DE CLIENTE INVÁLIDO - "))) << "seed " << plan.seed << " run " << run;
            continue;
        }
        ++stored;
        ASSERT_TRUE(line.refusal.isEmpty()) << "seed " << plan.seed << " run " << run;
        const ClientCells &t = line.client->text;
        for (const ClientLineField field : {ClientLineField::Cnpj, ClientLineField::CnpjCob, ClientLineField::CnpjEnt}) {
            ASSERT_TRUE(cnpj.match(t[field]).hasMatch() || cpf.match(t[field]).hasMatch())
                << "seed " << plan.seed << " run " << run << ": " << t[field].toStdString();
            // Formatting must leave a stored document as it is: a form that changed on a second
            // pass would no longer match what is stored.
            ASSERT_EQ(formattedDocument(t[field]), t[field]) << "seed " << plan.seed << " run " << run;
        }
        for (const ClientLineField field : {ClientLineField::Cep, ClientLineField::CepCob, ClientLineField::CepEnt})
            ASSERT_TRUE(cep.match(t[field]).hasMatch()) << "seed " << plan.seed << " run " << run;
        // The text must be the plain decimal of the number: with codVen 7, "7" passes and "007"
        // fails.
        ASSERT_EQ(t[ClientLineField::CodVen], QString::number(line.client->codVen));
    }
    std::printf("client lines: %d runs from seed %u, %d stored\n", plan.runs, plan.seed, stored);
}

} // namespace
} // namespace repquib::testing
