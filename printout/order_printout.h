#pragma once

#include "platform/report/prepared_report.h"
#include "printout/order_data.h"

#include <QDate>
#include <QDateTime>

#include <functional>

class QWidget;

namespace repquib {

class TDMTab;
class PrintoutPolicy;
struct PrintoutFields;

struct PrintoutOptions {
    QDateTime now;   // the moment of the PDF name; invalid: the current time
    QDate printDate; // the "Impresso em" date; invalid: today
    QWidget *parent = nullptr;
    // Shows a prepared printout; by default the modal preview window.
    std::function<void(report::PreparedReport, const QString &title)> preview;
};

// The text of the notice for an order whose layout type and address flag have no layout.
QString noLayoutMessage(int pedido);

// Prints the order on which the shared query QCapPed stands: loads the order's data into
// the shared queries, picks the layout by layout type and address flag, fills it and
// shows the preview or, with EmPdf 9, writes the PDF into SCaminho. Returns the path of
// the PDF written, else the empty text. A layout type or address flag without a layout
// shows a notice naming the order. Errors of the unguarded steps are thrown.
QString ImprimePedido(TDMTab &dm, PrintoutFields &fields, const PrintoutOptions &options = {});

// The same as a window's copy of the printout does it: its data loading, its output
// folder (none for a window that only previews, which ignores EmPdf) and its changes to
// the layouts' fill steps (the order window's is the one above).
QString ImprimePedido(TDMTab &dm, PrintoutFields &fields, const PrintoutPolicy &policy,
                      const PrintoutOptions &options = {});

} // namespace repquib
