#include "ui/template/selection_filter_reads.h"

#include "data/db_error.h"
#include "data/shared_query.h"

namespace repquib {

namespace {

// The text of a field of the current row ("" for a null); nothing when the query has
// no current row or the row no such field.
std::optional<QString> textOf(const SharedQuery &query, const QString &field)
{
    try {
        return SharedQuery::textOf(query.value(field));
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// A code read as text and converted; a null or non-numeric code reads as nothing.
std::optional<int> codeOf(const SharedQuery &query, const QString &field)
{
    const std::optional<QString> text = textOf(query, field);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int number = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

std::optional<FilterPick> readCodeAndName(const SharedQuery &query, const QString &codeField,
                                          const QString &nameField)
{
    const std::optional<int> code = codeOf(query, codeField);
    const std::optional<QString> name = textOf(query, nameField);
    if (!code || !name)
        return std::nullopt;
    return FilterPick{*code, QString(), *name};
}

std::optional<FilterPick> readCollection(const SharedQuery &query)
{
    const std::optional<QString> description = textOf(query, QStringLiteral("DESCRICAO"));
    // An empty text would leave the report unfiltered under a blank label.
    if (!description || description->isEmpty())
        return std::nullopt;
    return FilterPick{0, *description, *description};
}

std::optional<FilterPick> readClass(const SharedQuery &query)
{
    const std::optional<QString> description = textOf(query, QStringLiteral("DESCRICAO"));
    const std::optional<int> code = codeOf(query, QStringLiteral("CODIGO"));
    if (!description || !code)
        return std::nullopt;
    return FilterPick{*code, *description, *description};
}

} // namespace repquib
