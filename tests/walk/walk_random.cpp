/*
 * Makes up the texts and tax numbers that a walk's users type. Words are drawn from a fixed list
 * for each script and joined into names or into texts that fill a column exactly. Every choice
 * comes from the caller's WalkRandom, so the same seed and the same calls give the same texts;
 * changing a list or the number of draws changes what a known seed produces. Tax numbers draw
 * nothing: they are worked out from the number given.
 */
#include "tests/walk/walk_random.h"

namespace repquib::testing::walk {

namespace {

const char *const kPortuguese[] = {"CALÇADOS", "CONFECÇÕES", "COMÉRCIO", "ARTIGOS", "GAÚCHA", "SÃO", "JOÃO",
                                   "ESTAÇÃO", "MODA", "LOJA", "BOTAS", "CORAÇÃO", "AÇÚCAR", "PEÇAS", "IRMÃOS"};
const char *const kChinese[] = {"東京", "商店", "北京", "鞋業", "服裝", "貿易", "有限公司", "上海"};
const char *const kGreek[] = {"ΑΘΗΝΑ", "ΕΜΠΟΡΙΟ", "ΥΠΟΔΗΜΑΤΑ", "ΚΑΤΑΣΤΗΜΑ", "ΘΕΣΣΑΛΟΝΙΚΗ"};
const char *const kCyrillic[] = {"МОСКВА", "ТОРГОВЛЯ", "ОБУВЬ", "МАГАЗИН", "ОДЕЖДА"};
const char *const kArabic[] = {"متجر", "أحذية", "تجارة", "القاهرة", "ملابس"};

template <std::size_t N>
QString anyOf(const char *const (&words)[N], WalkRandom &random)
{
    // uniform() includes both its ends, hence N - 1 as the highest index.
    return QString::fromUtf8(words[random.uniform(0, static_cast<int>(N) - 1)]);
}

QString wordOf(Script script, WalkRandom &random)
{
    switch (script) {
    case Script::Portuguese:
        return anyOf(kPortuguese, random);
    case Script::Chinese:
        return anyOf(kChinese, random);
    case Script::Greek:
        return anyOf(kGreek, random);
    case Script::Cyrillic:
        return anyOf(kCyrillic, random);
    case Script::Arabic:
        return anyOf(kArabic, random);
    }
    return {};
}

// The two check digits of a tax number's digits, weights from 2 up to `maxWeight` from the right.
QString withCheckDigits(QString digits, int maxWeight)
{
    // The second pass also weighs the digit the first one added. For 529982247 with weights up to
    // 11 the first sum is 295, rest 9, digit 2; the second is 347, rest 6, digit 5.
    for (int pass = 0; pass < 2; ++pass) {
        int sum = 0;
        int weight = 2;
        for (qsizetype i = digits.size() - 1; i >= 0; --i) {
            sum += digits.at(i).digitValue() * weight;
            weight = weight == maxWeight ? 2 : weight + 1;
        }
        const int rest = sum % 11;
        // A rest of 0 or 1 would give 11 or 10, two characters instead of one digit, so both
        // become 0.
        digits += QString::number(rest < 2 ? 0 : 11 - rest);
    }
    return digits;
}

} // namespace

QString wordsOf(Script script, WalkRandom &random, int words)
{
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << wordOf(script, random);
    return out.join(QLatin1Char(' '));
}

QString fullWidthText(const QString &start, Script script, int width, WalkRandom &random)
{
    QString text = start;
    while (text.size() < width)
        text += QLatin1Char(' ') + wordOf(script, random);
    text.truncate(width);
    // The cut may leave a blank or half of a surrogate pair at the end. Both are taken off and the
    // gap filled with X: "W0007 " at width 6 becomes "W0007X".
    while (text.endsWith(QLatin1Char(' ')) || (text.size() > 0 && text.back().isHighSurrogate()))
        text.chop(1);
    while (text.size() < width)
        text += QLatin1Char('X');
    return text;
}

Script drawScript(WalkRandom &random)
{
    const int draw = random.uniform(1, 100);
    if (draw <= 60)
        return Script::Portuguese;
    if (draw <= 75)
        return Script::Chinese;
    if (draw <= 85)
        return Script::Greek;
    if (draw <= 93)
        return Script::Cyrillic;
    return Script::Arabic;
}

QString cnpjOf(qint64 root)
{
    // Only the last eight digits of the root count, padded with zeros, so roots 100000000 apart
    // give the same number.
    const QString digits = withCheckDigits(QStringLiteral("%1").arg(root % 100000000, 8, 10, QLatin1Char('0'))
                                               + QStringLiteral("0001"),
                                           9);
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

QString cpfOf(qint64 base)
{
    const QString digits = withCheckDigits(QStringLiteral("%1").arg(base % 1000000000, 9, 10, QLatin1Char('0')), 11);
    return QStringLiteral("%1.%2.%3-%4").arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
}

} // namespace repquib::testing::walk
