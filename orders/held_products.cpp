/*
 * Holds the products of one COD_LINHA in memory and answers searches from them without another
 * query. load fills the list in code order, and search scans it for an exact code first, then for
 * codes containing the typed text. Results keep the loaded order, and before a load there is
 * nothing to find.
 */
#include "orders/held_products.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/product_search.h"

namespace repquib {

namespace {

// The engine compares texts as if the shorter were padded with blanks.
QStringView withoutTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.first(end);
}

bool hasWildcard(QStringView text)
{
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'));
}

// The length of the character at the start of the text: a surrogate pair is one.
qsizetype characterLength(QStringView text)
{
    return text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

} // namespace

// Case-sensitive LIKE over the whole text. For "AB12" and "%B_2%", "A" fails against "B", so the
// "%" takes it; "B" matches, "_" takes "1", "2" matches, and the last "%" matches nothing.
bool likeMatches(QStringView text, QStringView pattern)
{
    // The classic walk with one point to come back to after the last "%".
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('%')) {
            starPattern = ++p;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('_')) {
            t += characterLength(text.sliced(t));
            ++p;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++t;
            ++p;
        } else if (starPattern >= 0) {
            // On a mismatch the last "%" takes one more character and matching resumes right after
            // it.
            p = starPattern;
            starText += characterLength(text.sliced(starText));
            t = starText;
        } else {
            return false;
        }
    }
    // With the text used up, only "%" can still match, as it accepts nothing.
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}

void HeldProducts::load(TDMTab &dm, int codRep)
{
    clear();
    Statement query(dm.DalmorQuibTransFB, productSelect() + QStringLiteral(", LINHA from PRODUTO where COD_LINHA = ? "
                                                                         "order by COD_DA_FABRICA"));
    query.exec({codRep});
    m_products.reserve(static_cast<std::size_t>(query.rowsAffected()));
    while (query.next()) {
        Held held;
        held.row = productRowOf(query);
        held.hasCode = !held.row.codDaFabrica.isNull();
        held.stored = held.row.codDaFabrica.toString();
        held.code = withoutTrailingBlanks(held.stored).toString();
        // LINHA is read by position, which relies on productSelect giving exactly twelve columns
        // before it.
        const QVariant colecao = query.value(12);
        held.hasColecao = !colecao.isNull();
        held.colecao = withoutTrailingBlanks(colecao.toString()).toString();
        m_products.push_back(std::move(held));
    }
    m_codRep = codRep;
    m_loaded = true;
}

// m_codRep keeps its old value, so it says something only while m_loaded is true.
void HeldProducts::clear()
{
    m_products.clear();
    m_loaded = false;
}

// An empty filter accepts every product; any other, even one of blanks only, rejects a product
// whose collection is null.
bool HeldProducts::inCollection(const Held &held, const QString &colecao) const
{
    return colecao.isEmpty() || (held.hasColecao && held.colecao == withoutTrailingBlanks(colecao));
}

std::vector<ProductRow> HeldProducts::search(const QString &typed, const QString &colecao) const
{
    std::vector<ProductRow> found;
    // The exact code, looked for in every collection of the manufacturer.
    bool isCode = false;
    if (!typed.isEmpty()) {
        const QStringView code = withoutTrailingBlanks(typed);
        for (const Held &held : m_products) {
            if (held.hasCode && held.code == code) {
                isCode = true;
                if (inCollection(held, colecao))
                    found.push_back(held.row);
            }
        }
    }
    // A code that exists only in another collection gives an empty result here, not a search for
    // codes containing it.
    if (isCode)
        return found;

    // Codes are compared as stored here: LIKE keeps trailing blanks.
    const bool plain = !hasWildcard(typed);
    const QString pattern = QStringLiteral("%") + typed + QStringLiteral("%");
    for (const Held &held : m_products) {
        if (!held.hasCode || !inCollection(held, colecao))
            continue;
        // An empty typed text is contained in every code, so it lists the whole collection except
        // products with a null code.
        if (plain ? held.stored.contains(typed) : likeMatches(held.stored, pattern))
            found.push_back(held.row);
    }
    return found;
}

} // namespace repquib
