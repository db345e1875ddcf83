/*
 * Lets the commission shares of an order be edited in a two-column grid laid over the window.
 * open() keeps a copy of the shares and fills the grid from it; shares() later merges the edited
 * texts into a fresh copy. The panel stores nothing itself: the callback run on closing is where
 * the owner can fetch the result.
 */
#include "orders/commission_split_panel.h"

#include "orders/money_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace repquib {

CommissionSplitPanel::CommissionSplitPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TelRatCom"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(3);
    // A child widget does not paint its own background by default, so the window beneath would
    // show through.
    setAutoFillBackground(true);

    auto *title = new QLabel(QStringLiteral("Rateio de comissão"), this);
    title->setAlignment(Qt::AlignCenter);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(2);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Vendedor"), QStringLiteral("Percentual")});
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnWidth(0, 155);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // A percentage opens for typing as soon as its cell becomes current; the names are kept out of
    // this by their item flags in open().
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGrid1->setMinimumSize(300, 220);

    auto *sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("SpeedButton35"));
    sair->setToolTip(QStringLiteral("Retorna à tela final"));
    connect(sair, &QPushButton::clicked, this, [this] {
        // Hidden before the callback runs, so the owner finds the panel already closed.
        hide();
        if (left)
            left();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(DBGrid1);
    layout->addWidget(sair, 0, Qt::AlignRight);
    hide();
}

// 12.5 becomes "12,500". shares() compares against this exact text, so a change of format has to
// be made here for both uses.
QString CommissionSplitPanel::percentText(double value)
{
    return QString::number(value, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

double CommissionSplitPanel::percentValue(const QString &text)
{
    QString typed = text.trimmed();
    // A typed "2.5" is read just like "2,5". A dot therefore can't serve as a thousands separator.
    typed.replace(QLatin1Char('.'), QLatin1Char(','));
    return typedNumberOrZero(typed);
}

void CommissionSplitPanel::open(const QList<CommissionShare> &shares, const QPoint &place)
{
    // Kept as the baseline that shares() compares the grid with.
    m_shares = shares;
    DBGrid1->setRowCount(static_cast<int>(shares.size()));
    for (int row = 0; row < shares.size(); ++row) {
        auto *name = new QTableWidgetItem(shares.at(row).vendedor);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        DBGrid1->setItem(row, 0, name);
        auto *percent = new QTableWidgetItem(percentText(shares.at(row).percentual));
        percent->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(row, 1, percent);
    }
    adjustSize();
    move(place);
    show();
    raise();
    DBGrid1->setFocus(Qt::OtherFocusReason);
    if (!shares.isEmpty())
        DBGrid1->setCurrentCell(0, 1);
}

// A stored 33.33333 is shown as "33,333"; if that text is unchanged the result is still 33.33333,
// not 33.333. Rows are matched to shares by position, so sorting the grid would give percentages
// to the wrong people.
QList<CommissionShare> CommissionSplitPanel::shares() const
{
    QList<CommissionShare> edited = m_shares;
    for (int row = 0; row < edited.size() && row < DBGrid1->rowCount(); ++row) {
        const QTableWidgetItem *percent = DBGrid1->item(row, 1);
        // A share shown to three places and left as shown keeps every place it has.
        if (percent && percent->text() != percentText(edited.at(row).percentual))
            edited[row].percentual = percentValue(percent->text());
    }
    return edited;
}

} // namespace repquib
