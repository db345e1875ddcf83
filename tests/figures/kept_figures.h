#pragma once

#include "tests/figures/figures_by_hand.h"
#include "tests/finance/realistic_posting.h"
#include "tests/printout/printed_order.h"

#include <QChar>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

namespace repquib::testing {

// The four figures an order keeps in its header, in ten-thousandths.
struct HeaderFigures {
    qint64 valorPedido = 0;
    qint64 totDes = 0;
    qint64 totIpi = 0;
    qint64 totSubTri = 0;
    bool operator==(const HeaderFigures &) const = default;
};

void PrintTo(const HeaderFigures &f, std::ostream *out);

qint64 tenThousandths(double amount);

// A figure as the screens and papers write it with two decimals ("60,01").
QString money(double value);
QString money(qint64 tenThousandths);

// An order as the tests make it, worked out by hand under its manufacturer's switches: line
// totals of four decimals or two, and position 15 "S" (the order's cascade on the items), "1"
// (valued at the typed prices with their taxes) or "0".
FiguresByHand byHand(const RealisticOrder &order, bool fourDecimalLines, QChar position15);
// The order as it was typed, for figures by hand of an order changed since.
TypedOrder typedOf(const RealisticOrder &order, bool fourDecimalLines, QChar position15);
// The header figures a reader's figures store: the total, the discount, the taxes.
HeaderFigures headerOf(const FiguresByHand &hand);
// The items' unit prices (PRECOUNITARIO) a reader's figures give, item by item.
QList<qint64> unitPricesOf(const FiguresByHand &hand);

// The own company's order of 3 pieces at 50,00 with 10 % off the order: 135,00 with 15,00 of
// discount whichever way the cascade and the taxes count.
RealisticOrder fiftyWithTenPercentOff(RealisticInstallation &r, int own);

// Position 15 of the manufacturer ("S", "1" or "0") as the order window's switch and the own
// company's window write it, each writing over what the other wrote there.
void storePosition15(TDMTab &dm, RealisticInstallation &r, int manufacturer, char value);

// Orders of the realistic installation, their figures as stored, shown and printed, in an
// installation folder of their own, with numbers printed as on a Brazilian computer. Each
// reader reads this installation's databases, or those of another installation given (another
// office's, reached over TCP).
class KeptFigures : public RealisticPosting {
protected:
    void SetUp() override;

    // Two lines of 3 pieces at 10,0015: 30,0045 a line, so 60,00 with line totals of two
    // decimals and 60,01 with four. The first may carry 7,5 % of IPI, 0,7501 a piece.
    RealisticOrder twoLinesOf(int manufacturer, const ChaveProduto &first, const ChaveProduto &second,
                              const QString &ipi = QString());
    int twoLines(int manufacturer, const ChaveProduto &first, const ChaveProduto &second, const QString &ipi = QString());
    // Two lines of 3 pieces at 10,00, the first with 10 % of IPI, and 10 % off the order: 57,00
    // with 6,00 of discount and 3,00 of IPI whichever way the cascade and the taxes count, its
    // items' unit prices changing with position 15.
    RealisticOrder cascadeOrderOf(int manufacturer, const ChaveProduto &first, const ChaveProduto &second);

    // The items' unit prices as stored (PRECOUNITARIO), item by item.
    QList<qint64> unitPrices(int pedido) { return unitPrices(dm(), pedido); }
    QList<qint64> unitPrices(TDMTab &dm, int pedido);
    // The items' discounts in value per unit as stored (VALDES), item by item.
    QList<qint64> valueDiscounts(TDMTab &dm, int pedido);

    HeaderFigures stored(int pedido) { return stored(dm(), pedido); }
    HeaderFigures stored(TDMTab &dm, int pedido);

    // The order window's "Calculo do pedido", with the manufacturer's switches as they stand.
    void calculate(int pedido) { calculate(dm(), pedido); }
    void calculate(TDMTab &dm, int pedido);

    // The order's total as the order window shows it on opening the order (its header field
    // and its final screen), as its plain text prints it and as layout 4 prints it.
    QStringList shownAndPrinted(int pedido) { return shownAndPrinted(dm(), pedido); }
    QStringList shownAndPrinted(TDMTab &dm, int pedido);
    // The order as layout 4 prints it, read from its PDF; nothing printed when the layout
    // printed nothing.
    std::optional<PrintedOrder> printedOnPaper(int pedido) { return printedOnPaper(dm(), pedido); }
    std::optional<PrintedOrder> printedOnPaper(TDMTab &dm, int pedido);
    // The order's plain-text printout, line by line.
    QStringList plainText(TDMTab &dm, int pedido);
    // What does not add up on the order's papers as a reader adds it up, one line each; empty
    // when all does. On layout 4's PDF: each item's quantity times its unit price against its
    // line total, Tot.Bruto less Tot.Desc. against Tot.Sem Imp., and that with the taxes against
    // the total. On the plain text (of an order without taxes): the items' totals less the
    // order's cascade and its discount in value against the TOTAL.
    QStringList pageFaults(TDMTab &dm, int pedido);

    QTemporaryDir m_folder;
};

} // namespace repquib::testing
