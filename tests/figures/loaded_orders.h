#pragma once

#include "tests/figures/kept_figures.h"
#include "tests/window_driver.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace repquib::testing {

// Orders loaded short, as a user makes them: sandals of the own company (manufacturer 1) or of
// manufacturer 2, registered with their manufacturer's size grid (33 to 40) and 10 % of
// commission of their own, each order typed on the item screen by its sizes and calculated
// ("CALCULA"), dated today, with no commission percentage of its own; then built into a load by
// class as the order loading window builds it, a line lowered in its lines grid, and the load
// effectuated.
// The item lines as stored: "QTDTOTAL/PRECOUNITARIO/PRECOTOTAL", in item order.
QStringList itemLines(TDMTab &dm, int pedido);
// The header's value, discount and pieces: "VALORPEDIDO/TOTDES/QTDTOTAL".
QString headerFigures(TDMTab &dm, int pedido);
// "Calculo do pedido" on the computer of those databases, by the switches there; its XML copy in
// the folder.
void calculateOn(TDMTab &dm, int pedido, const QString &copyFolder);
// The lines the plain text of the order prints under its items that a load carried short.
QStringList loadMarks(TDMTab &dm, int pedido);

class LoadedOrders : public KeptFigures, protected WindowDriver {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int kOwn = RealisticInstallation::kOwnCompany;

    // A sandal of the manufacturer at its price, its sizes those of the grid, its commission 10 %.
    ChaveProduto sandal(int manufacturer, const QString &code, const QString &price);
    // The item as the item screen stores it: the sandal at the price typed, of a colour, the
    // pieces typed for each size (by title: 35 and 36...).
    static RealisticItem item(const ChaveProduto &product, const QString &price, const QString &colour,
                              std::initializer_list<std::pair<int, double>> pieces);
    // The manufacturer's order of those items, of the installation's client (unless another is
    // given) and sales person, with the order's cascade typed, calculated. Returns its number.
    int order(int manufacturer, std::vector<RealisticItem> items, int client = 0, std::vector<double> cascade = {});

    // A load by class of the orders, its lines lowered where given (order and item: pieces typed
    // in the lines grid), effectuated. Returns its name.
    QString loadShort(const QList<int> &orders, const QHash<QPair<int, int>, QString> &lowered);

    // The invoice posted in the posting window (045): the order typed in "Pedido", the delivery
    // typed, every other field as the panel offers it (the commission it proposes, the next
    // invoice number), "Efetiva". Returns the commission the panel proposed, as it showed it.
    QString postInWindow(int pedido, const QString &delivered);

    // The item lines and the header of an order of these databases (itemLines, headerFigures).
    QStringList lines(int pedido);
    QString header(int pedido);

    QStringList questions; // what the windows asked, answered Yes
};

} // namespace repquib::testing
