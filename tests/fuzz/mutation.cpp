/*
 * Gives the fuzz tests their run counts and seeds, and damages valid inputs by draws from a seeded
 * generator, so that in one build equal seeds and equal calls give equal inputs. bytes() applies
 * several random edits to raw bytes, while xml() makes one edit at a place found by pattern in the
 * text and hands over to bytes() when it finds none. Both work on their own copy of the input, and
 * their choices come from below() and position(), which advance the shared generator.
 */
#include "tests/fuzz/mutation.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace repquib::testing {

// runsInCi is a floor: with 120, REPQUIB_FUZZ_RUNS=50 still gives 120 runs and 20000 gives 20000.
// A variable that is unset or no integer clears ok and leaves the default.
FuzzPlan fuzzPlan(int runsInCi)
{
    FuzzPlan plan{runsInCi, 20261212};
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("REPQUIB_FUZZ_RUNS", &ok);
    if (ok && runs > runsInCi)
        plan.runs = runs;
    const int seed = qEnvironmentVariableIntValue("REPQUIB_FUZZ_SEED", &ok);
    if (ok)
        plan.seed = static_cast<unsigned>(seed);
    return plan;
}

void FuzzTally::print(const char *what, const FuzzPlan &plan) const
{
    std::printf("%s: %d runs from seed %u, %d read, %d refused\n", what, plan.runs, plan.seed, read, refused);
}

// A number from 0 to n - 1. For n of 1 or less it is 0 without a draw, which also keeps a zero out
// of the modulo.
int Mutator::below(int n)
{
    return n <= 1 ? 0 : static_cast<int>(m_random() % static_cast<unsigned>(n));
}

qsizetype Mutator::position(const QByteArray &input, qsizetype from)
{
    if (input.size() <= from)
        return input.size();
    return from + static_cast<qsizetype>(m_random() % static_cast<unsigned>(input.size() - from));
}

QByteArray Mutator::boundaryValue()
{
    // Values holding a zero byte need their length given: from a bare literal, QByteArray would
    // stop at the first zero.
    static const QList<QByteArray> values{
        QByteArray("\x00", 1), QByteArray("\xFF"), QByteArray("\x7F"), QByteArray("\x80"),
        QByteArray("\xFF\xFF\xFF\xFF"), QByteArray("\x00\x00\x00\x80", 4), QByteArray("\xFF\xFF\xFF\x7F"),
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00", 2), QByteArray("\xFE\xFF"),
    };
    return values.at(below(static_cast<int>(values.size())));
}

QByteArray Mutator::bytes(QByteArray input, int keepHead)
{
    const int changes = 1 + below(8);
    // The size is checked before each edit since a deletion can leave only the kept head, and
    // position() would then give an index past the last byte.
    for (int i = 0; i < changes && input.size() > keepHead; ++i) {
        const qsizetype at = position(input, keepHead);
        switch (below(8)) {
        case 0: // a bit flipped
            input[at] = static_cast<char>(input.at(at) ^ (1 << below(8)));
            break;
        case 1: // a random byte
            input[at] = static_cast<char>(below(256));
            break;
        case 2: // cut short
            input.truncate(at);
            return input;
        case 3: { // a boundary value written over
            const QByteArray value = boundaryValue();
            // Near the end the input grows: four bytes written at index 9 of 10 give 13 bytes.
            input.replace(at, value.size(), value);
            break;
        }
        case 4: // random bytes inserted
            input.insert(at, QByteArray(1 + below(16), static_cast<char>(below(256))));
            break;
        case 5: // a stretch deleted
            input.remove(at, 1 + below(64));
            break;
        case 6: { // a stretch repeated
            const QByteArray stretch = input.mid(position(input, keepHead), 1 + below(256));
            input.insert(at, stretch.repeated(1 + below(4)));
            break;
        }
        default: // a stretch of one byte
            input.replace(at, 1 + below(32), QByteArray(1 + below(32), static_cast<char>(below(256))));
            break;
        }
    }
    return input;
}

QByteArray Mutator::xml(QByteArray input)
{
    // The places the mutations work on: tags, attribute values, numbers.
    static const QRegularExpression tags(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression values(QStringLiteral("=\"[^\"]*\""));
    static const QRegularExpression numbers(QStringLiteral("[0-9]+"));
    // Latin-1 turns each byte into one character, so offsets found in text are valid in input.
    // Decoded as UTF-8, a two-byte ç would shift each offset after it.
    const QString text = QString::fromLatin1(input);
    const auto pick = [&](const QRegularExpression &pattern) -> std::pair<qsizetype, qsizetype> {
        QList<std::pair<qsizetype, qsizetype>> found;
        for (auto it = pattern.globalMatch(text); it.hasNext() && found.size() < 4096;) {
            const QRegularExpressionMatch match = it.next();
            found.append({match.capturedStart(), match.capturedLength()});
        }
        if (found.isEmpty())
            return {-1, 0};
        return found.at(below(static_cast<int>(found.size())));
    };

    switch (below(9)) {
    case 0: { // an attribute value left open: the rest of the text becomes its value
        const auto [at, length] = pick(values);
        if (at < 0)
            break;
        // The match runs from the equals sign to the closing quote, so its last character is that
        // quote: in ="7" it lies at + 3.
        input.remove(at + length - 1, 1);
        return input;
    }
    case 1: { // a tag cut short
        const auto [at, length] = pick(tags);
        if (at < 0)
            break;
        // The cut starts after the opening bracket and may run past the closing one: for a tag of
        // 3 characters it starts at offset 1 or 2 and takes 1 to 3 bytes.
        input.remove(at + 1 + below(static_cast<int>(length - 1)), 1 + below(static_cast<int>(length)));
        return input;
    }
    case 2: { // a tag dropped (an element left open or closed twice)
        const auto [at, length] = pick(tags);
        if (at < 0)
            break;
        input.remove(at, length);
        return input;
    }
    case 3: { // a tag repeated many times (elements nested deep, or repeated)
        const auto [at, length] = pick(tags);
        if (at < 0)
            break;
        // The copies go in before the tag itself, so an opening tag drawn with 2000 copies nests
        // 2001 deep.
        input.insert(at, input.mid(at, length).repeated(1 + below(2000)));
        return input;
    }
    case 4: { // a number turned huge, negative or empty
        const auto [at, length] = pick(numbers);
        if (at < 0)
            break;
        static const QList<QByteArray> numbersOut{"4294967295", "18446744073709551616", "-1", "2147483648",
                                                  "99999999999999999999999999", "", "0", "1048577", "16385"};
        input.replace(at, length, numbersOut.at(below(static_cast<int>(numbersOut.size()))));
        return input;
    }
    case 5: { // a cell or range reference far out
        const auto [at, length] = pick(values);
        if (at < 0)
            break;
        static const QList<QByteArray> references{"=\"XFD1048576\"", "=\"A1:XFD1048576\"", "=\"ZZZZ99999999\"",
                                                  "=\"\"", "=\"A0\"", "=\"-1\""};
        input.replace(at, length, references.at(below(static_cast<int>(references.size()))));
        return input;
    }
    case 6: { // broken characters in a value
        const auto [at, length] = pick(values);
        if (at < 0)
            break;
        static const QList<QByteArray> broken{"\xC3", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80", "&#0;", "&#xFFFFFFFF;",
                                              "&undefined;", "&", "]]>", "\x00"};
        input.insert(at + 2, broken.at(below(static_cast<int>(broken.size()))));
        return input;
    }
    case 7: { // an entity declared to grow
        const qsizetype root = input.indexOf("?>");
        if (root < 0)
            break;
        // A document type has to stand after the XML declaration and before the root element.
        // Entity b stands for 8 times 10, or 80, characters.
        input.insert(root + 2, "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>");
        return input;
    }
    default:
        break;
    }
    return bytes(input);
}

} // namespace repquib::testing
