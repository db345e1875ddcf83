#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace repquib {

// The longest search text; the key handler adds nothing beyond it.
constexpr int kSearchTextLimit = 100;

// The characters a lookup's grid adds to its search text.
enum class LookupKeySet {
    Template, // blank % - . / 0-9 A-Z a-z Ã Ç Õ ç
    Client,   // the template's plus & _ Á É Ó á é ó
    Product,  // the client's without Ó and ó
};

// The character appended to the search text for a typed one, or nothing when the key
// is not in the set. Letters a-z become A-Z; in the client and product sets á é ó
// become Á É Ó unless the search column holds e-mail addresses. Ç, Ã, Õ and ç are
// kept as typed.
std::optional<QChar> searchCharacter(QChar typed, LookupKeySet set, bool emailColumn = false);

// Case changes that touch only the letters a-z and A-Z.
QString asciiUpperCase(QString text);
QString asciiLowerCase(QString text);

// The search text after Backspace: the last character goes (an empty text stays empty).
QString withoutLastCharacter(const QString &text);

// True for the texts at which the search label empties and the titles are reset:
// the empty text and a single blank.
bool isBlankSearchText(const QString &text);

} // namespace repquib
