#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <random>
#include <vector>

namespace repquib::testing::walk {

// The random source of one step: every choice the step makes comes from it, so that a step
// line (its kind, place and seed) names everything the step does in a given state.
class WalkRandom {
public:
    explicit WalkRandom(quint64 seed) : m_engine(seed) {}

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    qint64 uniform64(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_engine); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }
    quint32 next() { return static_cast<quint32>(m_engine()); }

    // One of the values, or -1 for none.
    template <class T>
    int pick(const std::vector<T> &values)
    {
        return values.empty() ? -1 : uniform(0, static_cast<int>(values.size()) - 1);
    }

private:
    std::mt19937_64 m_engine;
};

// The writing systems a user's texts come in: the Portuguese of the agency, and names typed
// by people who write otherwise (the Windows-1252 files between computers cannot carry these).
enum class Script { Portuguese, Chinese, Greek, Cyrillic, Arabic };

// Words of a script, in capitals where the script has them.
QString wordsOf(Script script, WalkRandom &random, int words);

// A text as long as its column, as a user fills a field to its end: the words given, then more
// words of the script until the width, never ending in a blank. `serial` is written in, so that
// no two persons or orders share the text.
QString fullWidthText(const QString &start, Script script, int width, WalkRandom &random);

// A script drawn with the agency's weights: mostly Portuguese.
Script drawScript(WalkRandom &random);

// Tax numbers with their check digits, formatted as the client window shows them.
QString cnpjOf(qint64 root);     // "11.222.333/0001-81" for 11222333
QString cpfOf(qint64 base);      // "529.982.247-25" for 529982247

} // namespace repquib::testing::walk
