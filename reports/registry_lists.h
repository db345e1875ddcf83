#pragma once

#include "reports/report_rows.h"

#include <QString>
#include <QStringList>

namespace repquib {

class SharedQuery;
class TDMTab;

// The registry lists of windows 056 (sales people), 057 (manufacturers) and 058
// (carriers): every row of the table, in code order, a card each. The rows carry only
// the columns the card prints: no password of the table reaches the report or its exports.
struct RegistryList {
    int window = 0;
    QString table;
    SharedQuery TDMTab::*query = nullptr;
    QString dataSet; // frxDBDatasetVen, frxDBDatasetRep, frxDBDatasetTra
    QStringList columns;
    QString title;   // the preview's title

    ReportRows rows() const;
    QString layout() const { return QStringLiteral("report%1.json").arg(window, 3, 10, QLatin1Char('0')); }
    // Reads the table through its shared query into the rows, emptied first. Throws DbError.
    void build(TDMTab &dm, ReportRows &rows, const RunProgress &progress = {}) const;

    // The list of a window; throws std::out_of_range for another number.
    static const RegistryList &of(int window);
};

} // namespace repquib
