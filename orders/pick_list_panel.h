#pragma once

#include "orders/pick_lists.h"

#include <QFrame>

#include <functional>

class QTableWidget;

namespace repquib {

// The floating quick list of the order window (TelaCon): one shared grid of rows with
// "SELECIONAR" and "CANCELAR". Enter, a double click or "SELECIONAR" pick the current
// row; Esc or "CANCELAR" close it picking nothing.
class PickListPanel : public QFrame {
    Q_OBJECT
public:
    explicit PickListPanel(QWidget *parent = nullptr);

    // Shows the rows at the given place (parent coordinates), on the first row.
    void open(PickKind kind, const QList<PickRow> &rows, const QPoint &place);

    PickKind kind() const { return m_kind; }

    // Called when the list closes: the picked text (empty: nothing picked) and the
    // code of the row the list stood on (null on an empty list).
    std::function<void(PickKind kind, const QString &text, const QVariant &code)> closed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(bool picked);

    QTableWidget *GridCon = nullptr;
    QList<PickRow> m_rows;
    PickKind m_kind = PickKind::None;
};

} // namespace repquib
