#pragma once

#include <QByteArray>

#include <random>

namespace repquib::testing {

// How long a fuzz harness runs. CI runs the short fixed series each harness names; a long run
// (never shorter than that series) is made by hand with the environment, for instance
//   REPQUIB_FUZZ_RUNS=20000 REPQUIB_FUZZ_SEED=7 tests/fuzz/repquib_fuzz_tests
// Each failure names its seed and run, so that it can be run again alone.
struct FuzzPlan {
    int runs = 0;
    unsigned seed = 0;
};
FuzzPlan fuzzPlan(int runsInCi);

// What a series of a harness whose inputs are read or refused came to, printed at its end.
struct FuzzTally {
    int read = 0;
    int refused = 0;

    void print(const char *what, const FuzzPlan &plan) const;
};

// Mutations of a valid input, drawn from a seeded generator.
class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    // Anywhere in the bytes: flipped bits, random or boundary bytes, cuts, insertions,
    // deletions, repeated stretches. Keeps the first keepHead bytes (a file's signature), so
    // that the parsers behind it are reached.
    QByteArray bytes(QByteArray input, int keepHead = 0);

    // In XML text: an attribute or a tag cut short, a closing tag dropped, an element repeated
    // or nested deeper, a count or a reference turned huge or negative, broken characters and
    // entities. Falls back to bytes() where the text has no markup to work on.
    QByteArray xml(QByteArray input);

    int below(int n);

private:
    qsizetype position(const QByteArray &input, qsizetype from = 0);
    QByteArray boundaryValue();

    std::mt19937 m_random;
};

} // namespace repquib::testing
