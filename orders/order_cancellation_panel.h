#pragma once

#include <QFrame>

#include <functional>
#include <memory>

namespace repquib {

namespace Ui {
class OrderCancellationPanel037;
}

// The cancellation panel of the order window (TelCan): who cancelled the order and
// why. "GRAVA" and "Desfazer" hand over to the window; "SAIR" and Esc in the reason
// hide the panel.
class OrderCancellationPanel : public QFrame {
    Q_OBJECT
public:
    explicit OrderCancellationPanel(QWidget *parent = nullptr);
    ~OrderCancellationPanel() override;

    // Shows the panel on the header's values: the party and the reason only for a
    // cancelled order (BORDERO 3). The reason takes the focus.
    void MostraCancelamento(int bordero, int cancelado, const QString &motivo);

    int quem() const; // 0 to 2, -1 with no choice
    QString motivo() const;

    std::function<void()> grava;
    std::function<void()> desfazer;
    std::function<void()> left;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setQuem(int index);

    std::unique_ptr<Ui::OrderCancellationPanel037> m_ui;
};

} // namespace repquib
