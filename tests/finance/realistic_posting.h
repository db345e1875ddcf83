#pragma once

#include "finance/invoice_posting.h"
#include "tests/finance/scripted_answers.h"
#include "tests/realistic/realistic_installation.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

namespace repquib::testing {

// Postings, settlements and reversals of invoices against orders of the realistic
// installation, with what they wrote read back.
class RealisticPosting : public RealisticInstallationTest {
protected:
    // The posting panel's fields for an invoice of the order, dated 10/03/2026, with the
    // order's condition and the percentages the panel proposes: 5 % and 3 %.
    PostingRequest request(int pedido, const QString &nf, const QString &valEnt, const QString &valCom);
    // Plans and, when a plan comes out, writes it.
    PostingOutcome post(const PostingRequest &request, PostingQuestions &questions);
    // Every open instalment of the order, in number order, paid in full on 20/04/2026.
    void settleEveryInstalment(int pedido, PostingQuestions &questions);
    // Reverses the order's invoice nf; the number of paid instalments the reversal named.
    std::size_t reverse(int pedido, const QString &nf);

    // The rows of a select on the main database (values bound by name), money at four places.
    QList<QVariantList> rows(const QString &sql, const QVariantMap &params = {});
    QVariant value(const QString &sql, const QVariantMap &params = {});
};

} // namespace repquib::testing
