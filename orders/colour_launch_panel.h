#pragma once

#include "orders/launch_by_reference.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class QTableView;

namespace repquib {

namespace Ui {
class ColourLaunchPanelUi;
}

class ColourListModel;

// The colour panel of the item screen (TelLanCor): every colour of one product
// with a quantity typed beside it. Enter walks down the quantities; F2 lets the
// colour's name be changed for the texts of the items; Esc or "Sair" leaves
// the panel with the list, "Cancela" leaves it with nothing to save.
class ColourLaunchPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColourLaunchPanel(QWidget *parent = nullptr);
    ~ColourLaunchPanel() override;

    // Shows the list on its first quantity and puts the focus in it.
    void open(std::vector<ColourLine> lines);
    const std::vector<ColourLine> &lines() const { return m_lines; }

    std::function<void()> left;      // Esc or "Sair"
    std::function<void()> cancelled; // "Cancela": the list is emptied

    QTableView *DBGrid2() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leave(bool cancel);
    void stepDown();

    std::unique_ptr<Ui::ColourLaunchPanelUi> m_ui;
    std::vector<ColourLine> m_lines;
    ColourListModel *m_model = nullptr;
};

} // namespace repquib
