#pragma once

#include "ui/template/selection_filter_values.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace repquib {

class SharedQuery;

// A column that a filter narrows in a report's query.
struct FilterColumn {
    QString table;  // "CAPPED"
    QString column; // "CodigoCliente"
};

// A filter a window offers: its picker's caption (empty: "FILTRAR POR ..." with the
// filter's name) and the columns a set filter narrows, one condition each.
struct FilterOffer {
    Filtro filtro;
    QString caption;
    QList<FilterColumn> columns;
};

// One condition of a report's query: the column equals the filter's value. The value
// is bound as a parameter, never written into the statement.
struct FilterCondition {
    Filtro filtro;
    QString table;
    QString column;
    QVariant value; // the code as an integer; the collection's text
};

// The value a set filter compares: the code, the class code, or the collection's text.
QVariant filterValue(const SelectionFilterValues &values, Filtro filtro);

// One condition per column of every offered filter that is set, in the offers' order.
QList<FilterCondition> filterConditions(const SelectionFilterValues &values, const QList<FilterOffer> &offers);

// The conditions on one table (a report that reads several tables takes each its own).
QList<FilterCondition> conditionsOn(const QList<FilterCondition> &conditions, const QString &table);

// The first of Stem1, Stem2... that the query's statement does not use yet.
QString freeParameterName(const SharedQuery &query, const QString &stem);

// Appends "<keyword> <prefix><column> = :FilN" for the first condition and "and ..." for
// the others to the query's statement, and binds each value to its parameter (N counts
// on from the parameters the query already has).
void addConditions(SharedQuery &query, const QList<FilterCondition> &conditions,
                   const QString &firstKeyword = QStringLiteral("where"), const QString &columnPrefix = QString());

} // namespace repquib
