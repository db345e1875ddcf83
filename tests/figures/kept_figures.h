#pragma once

#include "tests/finance/realistic_posting.h"

#include <QStringList>
#include <QTemporaryDir>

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

// Orders of the realistic installation, their figures as stored, shown and printed, in an
// installation folder of their own, with numbers printed as on a Brazilian computer.
class KeptFigures : public RealisticPosting {
protected:
    void SetUp() override;

    // Two lines of 3 pieces at 10,0015: 30,0045 a line, so 60,00 with line totals of two
    // decimals and 60,01 with four. The first may carry 7,5 % of IPI, 0,7501 a piece.
    int twoLines(int manufacturer, const ChaveProduto &first, const ChaveProduto &second, const QString &ipi = QString());

    HeaderFigures stored(int pedido);

    // The order window's "Calculo do pedido", with the manufacturer's switches as they stand.
    void calculate(int pedido);

    // The order's total as the order window shows it on opening the order (its header field
    // and its final screen), as its plain text prints it and as layout 4 prints it.
    QStringList shownAndPrinted(int pedido);

    QTemporaryDir m_folder;
};

} // namespace repquib::testing
