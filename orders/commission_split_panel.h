#pragma once

#include "orders/commission_split.h"

#include <QFrame>

#include <functional>

class QTableWidget;

namespace repquib {

// The commission split panel of the order window (TelRatCom): every sales person with
// his percentage of the order's commission, edited in the grid; "Sair" hands the
// edited split back.
class CommissionSplitPanel : public QFrame {
    Q_OBJECT
public:
    explicit CommissionSplitPanel(QWidget *parent = nullptr);

    void open(const QList<CommissionShare> &shares, const QPoint &place);
    // The split as edited; a percentage that is not a number counts as 0.
    QList<CommissionShare> shares() const;

    std::function<void()> left;

    static QString percentText(double value);  // "##0.000" with the decimal comma
    static double percentValue(const QString &text);

private:
    QTableWidget *DBGrid1 = nullptr;
    QList<CommissionShare> m_shares;
};

} // namespace repquib
