#pragma once

#include "orders/cascade_discount.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;

namespace repquib {

class TDMTab;

namespace Ui {
class OrderCascadePanel037;
}

// The order's cascade over its total (TelaPerMulFin, "Des.mul.sob.total" of the final
// screen): the PERMULFIN steps of the order. "Grava" adds the typed percentage after
// the last step, "Deleta" removes the step chosen in the list, "Sair" and Esc in the
// percentage hide the panel. The order's totals follow at its next calculation.
class OrderCascadePanel : public QFrame {
    Q_OBJECT
public:
    explicit OrderCascadePanel(TDMTab &dm, QWidget *parent = nullptr);
    ~OrderCascadePanel() override;

    // Shows the order's steps at top 6 and the given left edge, the focus in the percentage.
    void open(int pedido, int leftEdge);
    // Reads the order's steps again and stands on the last; entering the percentage does it too.
    void reopenList();

    void GravaPerMulFinClick();
    void DeletaPerMulFinClick();
    void SaiTelaPerMulFinClick();

    QLineEdit *PerMulFin() const;

    // The order's steps changed: it waits for its calculation.
    std::function<void()> changed;
    std::function<void()> left;
    std::function<void(int key)> keyTyped;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDMTab &m_dm;
    std::unique_ptr<Ui::OrderCascadePanel037> m_ui;
    int m_pedido = 0;
    std::vector<SeqPercent> m_rows;
};

} // namespace repquib
