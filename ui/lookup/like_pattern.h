#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace repquib {

// A LIKE pattern matched in code against the rows a query has already fetched: "%"
// stands for any run of characters, "_" for one character, every other character
// for itself (case counts). Built once per search, then matched row by row.
class LikePattern {
public:
    explicit LikePattern(const QString &pattern);

    bool matches(QStringView text) const;

    // "%" + text + "%": the text anywhere in the value.
    static QString containing(const QString &text) { return QLatin1Char('%') + text + QLatin1Char('%'); }

private:
    // The pattern split at its "%" signs; each segment may hold "_".
    std::vector<QString> m_segments;
    bool m_anchoredStart = true;
    bool m_anchoredEnd = true;
};

} // namespace repquib
