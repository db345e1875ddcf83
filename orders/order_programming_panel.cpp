/*
 * Shows the programming panel and passes its button clicks to callbacks that its owner assigns. It
 * does no database work: the owner fills the grid through setList and reads the remark, the date
 * field and the selected order back. The grid cells are the only store of the listed orders, so
 * the selected number is parsed from the cell text. The panel starts hidden, open shows it, and
 * the leave button hides it again.
 */
#include "orders/order_programming_panel.h"

#include "ui/template/entry_colours.h"
#include "ui_order_programming_panel_037.h"

#include <QHeaderView>
#include <QPalette>

namespace repquib {

OrderProgrammingPanel::OrderProgrammingPanel(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::OrderProgrammingPanel037>())
{
    m_ui->setupUi(this);
    // The mask admits digits only but does not check the date: 99/99/9999 fits it, and an empty
    // field reads as "//". Whoever reads DatPro must validate the conversion.
    m_ui->DatPro->setInputMask(QStringLiteral("00/00/0000;_"));
    m_ui->DBGrid5->verticalHeader()->hide();
    m_ui->DBGrid5->horizontalHeader()->setStretchLastSection(true);
    m_ui->ObsPedPro->installEventFilter(this);
    const auto call = [](const std::function<void()> &handler) {
        if (handler)
            handler();
    };
    // The callback member is read at the click, not at the connection, so it may be assigned after
    // construction; an unset one is ignored.
    connect(m_ui->SpeedButton66, &QPushButton::clicked, this, [this, call] { call(programThis); });
    connect(m_ui->SpeedButton57, &QPushButton::clicked, this, [this] {
        if (programNew)
            programNew(true);
    });
    connect(m_ui->SpeedButton58, &QPushButton::clicked, this, [this] {
        if (programNew)
            programNew(false);
    });
    connect(m_ui->SpeedButton67, &QPushButton::clicked, this, [this, call] { call(undo); });
    connect(m_ui->SpeedButton61, &QPushButton::clicked, this, [this, call] {
        // The panel is already hidden when left runs.
        hide();
        call(left);
    });
    hide();
}

// Defined here because the header only forward declares the Ui class, and unique_ptr needs the
// complete type to delete it.
OrderProgrammingPanel::~OrderProgrammingPanel() = default;

void OrderProgrammingPanel::open(const QString &remark)
{
    show();
    raise();
    m_ui->ObsPedPro->setPlainText(remark);
    m_ui->ObsPedPro->setFocus(Qt::OtherFocusReason);
}

void OrderProgrammingPanel::setList(const std::vector<ProgrammedOrder> &orders)
{
    QTableWidget *grid = m_ui->DBGrid5;
    grid->setRowCount(static_cast<int>(orders.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const ProgrammedOrder &order = orders.at(static_cast<std::size_t>(row));
        // The grid owns its items and deletes the old one when a cell is set again, so refilling
        // needs no clearing.
        grid->setItem(row, 0, new QTableWidgetItem(QString::number(order.pedido)));
        grid->setItem(row, 1, new QTableWidgetItem(order.dataProgramacao.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    // Only a grid without a current row is moved to the first one; a refill otherwise leaves the
    // selection alone.
    if (grid->rowCount() > 0 && grid->currentRow() < 0)
        grid->setCurrentCell(0, 0);
}

void OrderProgrammingPanel::selectLast()
{
    if (m_ui->DBGrid5->rowCount() > 0)
        m_ui->DBGrid5->setCurrentCell(m_ui->DBGrid5->rowCount() - 1, 0);
}

int OrderProgrammingPanel::selectedPedido() const
{
    const QTableWidget *grid = m_ui->DBGrid5;
    const int row = grid->currentRow();
    // The item test covers a row that exists but has not been filled yet.
    if (row < 0 || row >= grid->rowCount() || !grid->item(row, 0))
        return 0;
    return grid->item(row, 0)->text().toInt();
}

int OrderProgrammingPanel::rowCount() const
{
    return m_ui->DBGrid5->rowCount();
}

QString OrderProgrammingPanel::remark() const
{
    return m_ui->ObsPedPro->toPlainText();
}

QLineEdit *OrderProgrammingPanel::DatPro() const
{
    return m_ui->DatPro;
}

QToolButton *OrderProgrammingPanel::SpeedButton55() const
{
    return m_ui->SpeedButton55;
}

bool OrderProgrammingPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only recolours the remark; the event still goes on to the base class, so the
    // focus change itself is not swallowed.
    if (watched == m_ui->ObsPedPro) {
        if (event->type() == QEvent::FocusIn)
            colourEntry(m_ui->ObsPedPro, kFocusedEntry);
        else if (event->type() == QEvent::FocusOut)
            colourEntry(m_ui->ObsPedPro, palette().color(QPalette::Base));
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
