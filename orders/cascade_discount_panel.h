#pragma once

#include "orders/cascade_discount.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;

namespace repquib {

class OrderFieldKeys;
class TDMTab;

namespace Ui {
class CascadeDiscountPanel037;
}

// The discount panel of the item screen (TelaPerMul): the cascade steps of the item
// under entry (PERMUL, a new item's steps pending until it is saved) or the
// computer's template for new items (PERMULTEM). "Grava" adds the typed percentage
// after the last step, "Deleta" removes the step chosen in the list, "Sair" and Esc
// in the percentage hide the panel.
class CascadeDiscountPanel : public QFrame {
    Q_OBJECT
public:
    enum class Mode { Template = 0, Item = 1 }; // as DesMulItem holds it

    struct ItemUnderEntry {
        int pedido = 0;
        QString product; // the code field's text
        QString colour;  // the colour field's text
    };

    explicit CascadeDiscountPanel(TDMTab &dm, QWidget *parent = nullptr);
    ~CascadeDiscountPanel() override;

    // Shows the panel on the list of the mode at the top left of its screen, the
    // focus in the percentage field.
    void open(Mode mode);
    Mode mode() const { return m_mode; }

    // Reads the list of the mode again; entering the percentage field does it too.
    void reopenList();

    void Button25Click();      // "Grava"
    void SpeedButton15Click(); // "Deleta"
    void SpeedButton14Click(); // "Sair"

    QLineEdit *PerMul() const;

    std::function<ItemUnderEntry()> itemUnderEntry;
    // The item's steps changed: its value is counted again.
    std::function<void()> calculateItem;
    // The item has steps typed and not yet saved (true), or its list is empty (false).
    std::function<void(bool pending)> itemStepsPending;
    // A step that reaches a saved item came or went: the stored order waits for its calculation.
    std::function<void()> savedItemStepsChanged;
    std::function<void()> templateChanged;
    std::function<void(Mode mode)> left;
    std::function<void(int key)> keyTyped;
    std::function<void()> keyboardWanted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ItemUnderEntry item() const;
    void addItemStep(double percent);
    void deleteItemStep(int row);
    void deleteTemplateStep(int row);

    TDMTab &m_dm;
    std::unique_ptr<Ui::CascadeDiscountPanel037> m_ui;
    OrderFieldKeys *m_keys = nullptr;
    Mode m_mode = Mode::Item;
    std::vector<PerMulRow> m_itemRows;
    std::vector<SeqPercent> m_templateRows;
};

} // namespace repquib
