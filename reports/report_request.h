#pragma once

#include "ui/template/selection_filter_conditions.h"
#include "ui/template/selection_filter_values.h"

#include <QDate>
#include <QList>

namespace repquib {

class SharedQuery;

// One checked pair of dates, both ends included.
struct DatePeriod {
    QDate inicio;
    QDate fim;
};

// What a report run hands to the report: the window, its checked period (one pair,
// three in the ABC curve, none in a window without dates) with the column it
// narrows, and the conditions of the filters that are set, with the filter fields
// and labels as they stand.
struct ReportRequest {
    int window = 0;
    FilterColumn dateColumn;
    QList<DatePeriod> periodos;
    QList<FilterCondition> condicoes;
    SelectionFilterValues filtros;
};

// Which of the filter memos FilRepR, FilCliR and FilVenR a report's title shows.
struct FilterMemos {
    bool manufacturer = true;
    bool client = true;
    bool salesPerson = true;
};

// Appends "<keyword> <prefix><column> between :DatIniN and :DatFinN" to the query's
// statement and binds both dates as date parameters.
void addPeriod(SharedQuery &query, const QString &column, const DatePeriod &period,
               const QString &keyword = QStringLiteral("where"), const QString &columnPrefix = QString());

} // namespace repquib
