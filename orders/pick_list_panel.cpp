/*
 * Shows one reusable list over its parent window and reports through a callback how it was closed.
 * Opening it fills the grid and keeps a copy of the rows; keys, double click and buttons then all
 * end in finish, which looks up the current row, resets the kind, calls the callback and hides the
 * panel. Text and code are taken from the kept rows, not from the grid cells, so grid row n has to
 * stay entry n of m_rows.
 */
#include "orders/pick_list_panel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace repquib {

PickListPanel::PickListPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TelaCon"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(5);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xE2, 0xE2, 0xE2));
    setPalette(colours);
    setFixedSize(385, 346);

    GridCon = new QTableWidget(this);
    GridCon->setObjectName(QStringLiteral("GridCon"));
    GridCon->setColumnCount(1);
    GridCon->horizontalHeader()->hide();
    GridCon->horizontalHeader()->setStretchLastSection(true);
    GridCon->verticalHeader()->hide();
    GridCon->setShowGrid(false);
    GridCon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCon->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCon->setSelectionMode(QAbstractItemView::SingleSelection);
    GridCon->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid has the focus while the list is open, so Enter and Esc are caught on their way to
    // it.
    GridCon->installEventFilter(this);
    connect(GridCon, &QTableWidget::cellDoubleClicked, this, [this] { finish(true); });

    auto *select = new QPushButton(QStringLiteral("SELECIONAR"), this);
    select->setObjectName(QStringLiteral("SpeedButton16"));
    auto *cancel = new QPushButton(QStringLiteral("CANCELAR"), this);
    cancel->setObjectName(QStringLiteral("SpeedButton17"));
    // Without focus of their own the buttons leave it on the grid when clicked, and the key filter
    // goes on working.
    for (QPushButton *button : {select, cancel})
        button->setFocusPolicy(Qt::NoFocus);
    connect(select, &QPushButton::clicked, this, [this] { finish(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->addWidget(GridCon);
    layout->addLayout(buttons);
    hide();
}

void PickListPanel::open(PickKind kind, const QList<PickRow> &rows, const QPoint &place)
{
    m_kind = kind;
    m_rows = rows;
    GridCon->clearContents();
    GridCon->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        GridCon->setItem(row, 0, new QTableWidgetItem(rows.at(row).text));
    // The first row becomes current, so Enter picks it at once. An empty list has no current row,
    // which finish copes with.
    if (!rows.isEmpty())
        GridCon->setCurrentCell(0, 0);
    move(place);
    show();
    // Sibling widgets higher in the stacking order would otherwise cover the list.
    raise();
    GridCon->setFocus(Qt::OtherFocusReason);
}

bool PickListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridCon && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finish(true);
            // True consumes the key, so neither the grid nor the window acts on the same Enter.
            return true;
        }
        if (key == Qt::Key_Escape) {
            finish(false);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void PickListPanel::finish(bool picked)
{
    const int row = GridCon->currentRow();
    // currentRow is -1 when no row is current; with three rows only 0 to 2 pass.
    const bool onRow = row >= 0 && row < m_rows.size();
    const QString text = picked && onRow ? m_rows.at(row).text : QString();
    // The code goes out on a cancel too, because DevolveConsulta uses it for manufacturers and
    // sales people even when nothing was picked.
    const QVariant code = onRow ? m_rows.at(row).code : QVariant();
    // The kind is copied before the reset: during the callback kind() already answers None, and
    // the callback learns the closed kind from its argument.
    const PickKind kind = m_kind;
    m_kind = PickKind::None;
    // The field takes the focus back before the list hides, so the focus does not
    // wander through the window's other fields on its way.
    if (closed)
        closed(kind, text, code);
    hide();
}

} // namespace repquib
