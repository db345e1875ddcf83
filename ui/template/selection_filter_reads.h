#pragma once

#include "ui/template/selection_filter_values.h"

#include <optional>

namespace repquib {

class SharedQuery;

// Reads the pick a lookup left on its query's current row. A pick that cannot be read
// (a closed or empty query, no current row, the value missing from the row) gives
// nothing, and the caller empties the filter.

// A code with the name beside it: "Codigo" and "Nome" (the region's "Descricao").
std::optional<FilterPick> readCodeAndName(const SharedQuery &query, const QString &codeField,
                                          const QString &nameField);
// A collection: its "DESCRICAO" is both the filter text and the label.
std::optional<FilterPick> readCollection(const SharedQuery &query);
// A class: its "DESCRICAO", and its "CODIGO" read as text and converted to an integer.
std::optional<FilterPick> readClass(const SharedQuery &query);

} // namespace repquib
