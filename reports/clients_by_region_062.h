#pragma once

#include "reports/report_rows.h"

#include <QString>

namespace repquib {

class TDMTab;

// The data of window 062, clients by region, city and district: the active clients
// (situation 0), of the region chosen when there is one, in city and district order,
// each with its address and contacts (frxDBDatasetCli).
class ClientsByRegionReport {
public:
    static ReportRows dataSet();
    static QString layout() { return QStringLiteral("report062.json"); }

    // Reads the clients through QCli into the rows, emptied first; region 0 reads every
    // region. Throws DbError.
    static void build(TDMTab &dm, int CodRegFil, ReportRows &rows, const RunProgress &progress = {});
};

} // namespace repquib
