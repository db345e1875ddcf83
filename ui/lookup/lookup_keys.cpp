/*
 * Decides which typed characters may join a search text and in what case, and how that text
 * shrinks and counts as blank. Case changes work on ASCII letters alone, so accented ones change
 * only where searchCharacter names them.
 */
#include "ui/lookup/lookup_keys.h"

namespace repquib {

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

const QString &extraCharacters(LookupKeySet set)
{
    static const QString templateSet = QStringLiteral(" %-./ÃÇÕç");
    static const QString clientSet = QStringLiteral(" %&-./_ÁÃÇÉÓÕáçéó");
    static const QString productSet = QStringLiteral(" %&-./_ÁÃÇÉÕáçé");
    switch (set) {
    case LookupKeySet::Client:
        return clientSet;
    case LookupKeySet::Product:
        return productSet;
    case LookupKeySet::Template:
        break;
    }
    return templateSet;
}

} // namespace

QString asciiUpperCase(QString text)
{
    for (QChar &c : text) {
        // The two ASCII cases lie 32 apart: "a" is 97 and "A" is 65.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return text;
}

QString asciiLowerCase(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return text;
}

std::optional<QChar> searchCharacter(QChar typed, LookupKeySet set, bool emailColumn)
{
    // The set is checked before any mapping, so "ó" is refused in the product set and never
    // reaches the line that would capitalise it.
    if (!isAsciiLetterOrDigit(typed) && !extraCharacters(set).contains(typed))
        return std::nullopt;
    if (set != LookupKeySet::Template && !emailColumn) {
        if (typed == u'á')
            return QChar(u'Á');
        if (typed == u'é')
            return QChar(u'É');
        if (typed == u'ó')
            return QChar(u'Ó');
    }
    return asciiUpperCase(QString(typed)).at(0);
}

QString withoutLastCharacter(const QString &text)
{
    // For an empty text the length is -1, for which left() returns the whole, still empty, string.
    return text.left(text.size() - 1);
}

bool isBlankSearchText(const QString &text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

} // namespace repquib
