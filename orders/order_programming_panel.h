#pragma once

#include "orders/order_programming.h"

#include <QFrame>

#include <functional>
#include <memory>

class QLineEdit;
class QToolButton;

namespace repquib {

namespace Ui {
class OrderProgrammingPanel037;
}

// The programming panel of the order window (TelaPro): the remark for new follow-up
// orders, the programming date, the operations and the list of the orders programmed
// from the open one. The buttons hand over to the window.
class OrderProgrammingPanel : public QFrame {
    Q_OBJECT
public:
    explicit OrderProgrammingPanel(QWidget *parent = nullptr);
    ~OrderProgrammingPanel() override;

    // Shows the panel with the order's remark; the remark takes the focus.
    void open(const QString &remark);
    void setList(const std::vector<ProgrammedOrder> &orders);
    void selectLast();
    // The order of the selected row, 0 with an empty list.
    int selectedPedido() const;
    int rowCount() const;

    QString remark() const;
    QLineEdit *DatPro() const;
    QToolButton *SpeedButton55() const;

    std::function<void()> programThis;
    std::function<void(bool withItems)> programNew;
    std::function<void()> undo;
    std::function<void()> left;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::OrderProgrammingPanel037> m_ui;
};

} // namespace repquib
