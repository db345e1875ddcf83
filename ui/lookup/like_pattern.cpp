/*
 * Matches text against a pattern by cutting the pattern at its "%" signs once and then walking the
 * pieces left to right over each value. A piece at a fixed end must sit exactly there; the free
 * ones are taken at their leftmost fit, which leaves the most text for those after them, so no
 * backtracking is needed.
 */
#include "ui/lookup/like_pattern.h"

#include <QStringList>

namespace repquib {

namespace {

// Requires at >= 0; a segment running past the end of the text is a mismatch, not an out-of-range
// read.
bool segmentMatchesAt(QStringView text, qsizetype at, const QString &segment)
{
    if (at + segment.size() > text.size())
        return false;
    for (qsizetype i = 0; i < segment.size(); ++i) {
        const QChar p = segment.at(i);
        if (p != QLatin1Char('_') && p != text.at(at + i))
            return false;
    }
    return true;
}

// The first position at or after from where the segment matches; -1 when none.
qsizetype findSegment(QStringView text, qsizetype from, const QString &segment)
{
    if (!segment.contains(QLatin1Char('_')))
        return text.indexOf(segment, from);
    for (qsizetype at = from; at + segment.size() <= text.size(); ++at) {
        if (segmentMatchesAt(text, at, segment))
            return at;
    }
    return -1;
}

} // namespace

LikePattern::LikePattern(const QString &pattern)
{
    // "ab%cd" gives {"ab", "cd"} with both ends anchored; "%ab%" gives {"", "ab", ""} with
    // neither.
    const QStringList segments = pattern.split(QLatin1Char('%'));
    m_anchoredStart = !pattern.startsWith(QLatin1Char('%'));
    m_anchoredEnd = !pattern.endsWith(QLatin1Char('%'));
    for (const QString &segment : segments)
        m_segments.push_back(segment);
}

bool LikePattern::matches(QStringView text) const
{
    const qsizetype count = static_cast<qsizetype>(m_segments.size());
    if (count == 1) // no "%" at all: the whole value
        return text.size() == m_segments.front().size() && segmentMatchesAt(text, 0, m_segments.front());

    qsizetype at = 0;
    qsizetype firstFree = 0;
    if (m_anchoredStart) {
        if (!segmentMatchesAt(text, 0, m_segments.front()))
            return false;
        at = m_segments.front().size();
        firstFree = 1;
    }
    const qsizetype lastFree = m_anchoredEnd ? count - 1 : count;
    for (qsizetype i = firstFree; i < lastFree; ++i) {
        const QString &segment = m_segments.at(static_cast<std::size_t>(i));
        if (segment.isEmpty())
            continue;
        const qsizetype found = findSegment(text, at, segment);
        if (found < 0)
            return false;
        at = found + segment.size();
    }
    // The tail may not overlap what was already matched: "ab%bc" against "abc" has start 1 but at
    // 2, so it fails. The same test keeps a negative start out of segmentMatchesAt.
    if (m_anchoredEnd) {
        const QString &tail = m_segments.back();
        const qsizetype start = text.size() - tail.size();
        return start >= at && segmentMatchesAt(text, start, tail);
    }
    return true;
}

} // namespace repquib
