#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace repquib {

class SharedQuery;

// "insert into <table> values (:A, :B, ...)": a statement that names no columns, its parameters
// in the table's column order.
QString namedInsertStatement(const QString &table, const QStringList &parameters);

// Sets the statement on the query, binds each parameter from the row by its name (case ignored;
// missing: null) and runs it. A text of the row longer than its column of the table is refused
// with DbError before the statement is set.
void runNamedInsert(SharedQuery &query, const QString &tableName, const QString &statement,
                    const QStringList &parameters, const QVariantMap &row);
// The same with the values already in parameter order, one per parameter.
void runNamedInsertValues(SharedQuery &query, const QString &tableName, const QString &statement,
                          const std::vector<QVariant> &values);

} // namespace repquib
