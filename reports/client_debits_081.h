#pragma once

#include "reports/report_rows.h"

#include <QString>

namespace repquib {

class TDMTab;
struct ReportRequest;

// Which instalments the client debits list: the radio group "Tipo de título".
enum class TituloSituacao { Todos = 0, EmAberto = 1, Pagos = 2 };

// The title memo FilSitR for the choice: "TODOS", "EM ABERTOS", "OS PAGOS".
QString tituloSituacaoText(TituloSituacao situacao);

// The data of window 081, client debits: TDebCli holds one row per client instalment
// (DEBCLI) due in the period, narrowed by the manufacturer, client and sales-person filters
// and by its situation, with its order's date and its manufacturer's commission on it, in
// the order of Ordem (manufacturer code, then client code, six digits each).
class ClientDebitsReport {
public:
    static ReportRows dataSet();
    // Fills TDebCli, emptied first. An instalment whose order is no longer stored is kept
    // with the order's fields empty, grouped by the instalment's own manufacturer and
    // client, and counted in the result. Throws DbError.
    static int build(TDMTab &dm, const ReportRequest &request, TituloSituacao situacao, ReportRows &TDebCli,
                     const RunProgress &progress = {});
    static QString layout() { return QStringLiteral("report081.json"); }
    // The notice after a run that found instalments without their order.
    static QString missingOrdersNotice(int count);
};

} // namespace repquib
