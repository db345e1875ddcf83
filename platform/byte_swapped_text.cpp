#include "platform/byte_swapped_text.h"

#include <QChar>
#include <QString>
#include <QtEndian>

#include <bitset>
#include <optional>

namespace repquib {

namespace {

// The scripts a text of words draws its characters from: Latin, and at most one other, counting
// the Chinese characters, kana and bopomofo of Chinese and Japanese as one.
QChar::Script scriptFamily(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return script;
    }
}

// Whether a character may stand in a text typed into a cell: no control character but tabs and
// line breaks, nothing unassigned or for private use, no noncharacter, and no space but the
// plain, the no-break and the ideographic ones (a swapped space reads U+2000).
bool typable(char32_t c)
{
    if (QChar::isNonCharacter(c))
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
        return c == u'\t' || c == u'\n' || c == u'\r';
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    case QChar::Separator_Space:
        return c == u' ' || c == 0x00A0 || c == 0x3000;
    default:
        return true;
    }
}

} // namespace

// A language's characters lie in a block or two of its script: their high bytes take few
// values, their low ones many. A swapped text has it the other way round, its low bytes one or
// two values (0 for each character of Latin-1, 4 of Russian): "Ana" reads "䄀渀愀", Chinese
// characters alone, but with three high bytes against one low, 0. So a text of more than one
// character does not read as words when its low bytes take one or two values and its high bytes
// more, or when its low bytes are all 0 and its high ones not.
bool bytesSpreadAsWords(QStringView text)
{
    std::bitset<256> high;
    std::bitset<256> low;
    for (const QChar c : text) {
        high.set(c.unicode() >> 8);
        low.set(c.unicode() & 0xFF);
    }
    const bool lowAllZero = low.count() == 1 && low.test(0);
    const bool highAllZero = high.count() == 1 && high.test(0);
    return text.size() <= 1 || !((low.count() <= 2 && high.count() > low.count()) || (lowAllZero && !highAllZero));
}

namespace {

// Whether the characters of a text may be typed into a cell, of Latin and one other script at
// most (besides the characters common to all scripts).
bool scriptsAsWords(QStringView text)
{
    std::optional<QChar::Script> family;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!typable(c))
            return false;
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Latin || script == QChar::Script_Common || script == QChar::Script_Inherited)
            continue;
        if (family && *family != scriptFamily(script))
            return false;
        family = scriptFamily(script);
    }
    return true;
}

// Whether a text has characters enough that the spread of their bytes tells: one or two
// characters, repeated or not, spread their bytes as few values anyway ("一一" as "NN").
bool spreadTells(QStringView text)
{
    QString distinct;
    for (const QChar c : text) {
        if (!distinct.contains(c))
            distinct += c;
        if (distinct.size() > 2)
            return true;
    }
    return false;
}

} // namespace

bool readsAsWords(QStringView text)
{
    return bytesSpreadAsWords(text) && scriptsAsWords(text);
}

bool showsItsBytesSwapped(QStringView text)
{
    const bool tells = spreadTells(text);
    const bool reads = tells ? readsAsWords(text) : scriptsAsWords(text);
    return (tells && !bytesSpreadAsWords(text)) || (!reads && readsAsWords(swappedBytes(text)));
}

QString swappedBytes(QStringView text)
{
    QString swapped(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        swapped[i] = QChar(qbswap(text[i].unicode()));
    return swapped;
}

} // namespace repquib
