#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace repquib {

class FbConnection;
struct TableDef;

// Texts this computer holds whole that come back from the central office through the code page
// of the files between them (Windows-1252): a memo an exchange package carried (an order's
// remark, an item's description complement, a client's remark and references) is stored there
// with "?" for each character the code page lacks, and so is every text of a central office that
// keeps its texts in the code page. A received text that is exactly what the code page makes of
// the text held here for the same row, and not that text itself, stands for it: the held text is
// what is stored. A text is never replaced by itself with "?".

// Whether the received text stands for the held one.
bool standsForHeldText(const QString &held, const QString &received);

// Puts the held texts back into a received row (column -> value, the table's column names):
// each text column (text or text blob) whose received text stands for the held row's.
void keepHeldTexts(const TableDef &table, QVariantMap &received, const QVariantMap &held);

// The rows of a table that a condition selects ("where ..." with "?" markers, or empty for all),
// each as column -> value under the table's column names. Throws DbError.
std::vector<QVariantMap> heldRows(FbConnection &db, const TableDef &table, const QString &condition = {},
                                  const QVariantList &values = {});

} // namespace repquib
