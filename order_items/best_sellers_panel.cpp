/*
 * Shows a ranking of best-selling products in a grid, takes the quantities typed there and hands
 * the rows to BestSellers for import. The panel owns one vector of rows, and two models read it
 * through their own lists of indexes: one for the ranking, one for the products marked for import.
 * After the vector is rebuilt or its marks change, refresh() must bring those indexes up to date.
 * An import that stops at a product needing sizes or colours leaves through productHanded;
 * nextMarked() then carries on from the marks in the same rows.
 */
#include "order_items/best_sellers_panel.h"

#include "data/db_error.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "platform/shown_number.h"
#include "ui/template/message_window.h"

#include "ui_best_sellers_panel.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace repquib {

// The ranking as the grid shows it: all rows, or only those the client bought.
class RankingModel : public QAbstractTableModel {
public:
    // Keeps a reference, not a copy, so the vector must outlive the model. It starts with no shown
    // rows until the first refresh.
    RankingModel(std::vector<RankingRow> &rows, QObject *parent) : QAbstractTableModel(parent), m_rows(rows) {}

    // All rows, those the client bought, or those marked for import.
    enum class Shown { All, Bought, Marked };

    // Rebuilds the list of positions in m_rows that pass the filter, keeping their order. With
    // quantities 0, 5, 0, 3, Marked gives positions 1 and 3, so the grid has two rows. The reset
    // makes attached views drop indexes taken under the old filter.
    void refresh(Shown which)
    {
        beginResetModel();
        m_shown.clear();
        for (std::size_t n = 0; n < m_rows.size(); ++n) {
            const RankingRow &row = m_rows[n];
            if (which == Shown::All || (which == Shown::Bought && row.boughtByClient())
                || (which == Shown::Marked && row.qtdImp != 0))
                m_shown.push_back(n);
        }
        endResetModel();
    }
    void refresh(bool boughtOnly) { refresh(boughtOnly ? Shown::Bought : Shown::All); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const titles[] = {"Produto", "Qtd", "QtdImp", "Descricao", "Data", "Preco"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
            return QString::fromLatin1(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // A grid row is a position in m_shown, not in m_rows: with m_shown holding 1 and 3, grid
        // row 1 reads m_rows[3].
        const RankingRow &row = m_rows[m_shown[static_cast<std::size_t>(index.row())]];
        if (role == Qt::ForegroundRole) {
            // Red is tested first, so a product no longer in the catalogue stays red even when it
            // is already in the order.
            if (row.sel == QLatin1String("1"))
                return QBrush(Qt::red);
            if (row.sel == QLatin1String("9") || row.data == QLatin1String("*"))
                return QBrush(QColor(0, 128, 0));
            return {};
        }
        if (role == Qt::TextAlignmentRole && (index.column() == 1 || index.column() == 2 || index.column() == 5))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case 0: return row.produto;
        case 1: return shownQuantity(row.qtd);
        case 2: return row.qtdImp;
        case 3: return row.descricao;
        case 4: return row.data;
        default: return shownNumber(row.preco, 2);
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.column() == 2)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    // Takes a whole number of zero or more, blanks around it allowed: " 12 " stores 12, while
    // "-1", "2.5" or an empty text is refused and the old quantity stays. Zero unmarks the row.
    // The value goes straight into the shared rows, where the import finds it.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != 2)
            return false;
        bool ok = false;
        const int quantity = value.toString().trimmed().toInt(&ok);
        if (!ok || quantity < 0)
            return false;
        m_rows[m_shown[static_cast<std::size_t>(index.row())]].qtdImp = quantity;
        Q_EMIT dataChanged(index, index);
        return true;
    }

private:
    std::vector<RankingRow> &m_rows;
    std::vector<std::size_t> m_shown;
};

// Builds both grids over m_rows and leaves the panel and the to-import frame hidden. With a
// parent, that frame is a sibling of this panel, so it can stay visible after the panel hides
// itself for an import.
BestSellersPanel::BestSellersPanel(TDMTab &dm, QWidget *parent)
    : QFrame(parent), m_dm(dm), m_ui(std::make_unique<Ui::BestSellersPanelUi>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("TelRan"));
    setStyleSheet(QStringLiteral("QFrame#TelRan { background-color: rgb(0, 45, 66); } "
                                 "QFrame#TelRan QLabel { color: white; background: transparent; font-size: 11pt; } "
                                 "QFrame#TelRan QCheckBox { color: white; font-size: 11pt; }"));
    m_ui->TituloTelRan->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    m_model = new RankingModel(m_rows, this);
    m_ui->DBGrid6->setModel(m_model);
    m_ui->DBGrid6->verticalHeader()->hide();
    const int widths[] = {107, 54, 57, 280, 66, 80};
    for (int c = 0; c < 6; ++c)
        m_ui->DBGrid6->setColumnWidth(c, widths[c]);

    // The products still to be imported, beside the item screen while the user
    // enters the ones handed over.
    m_toImport = new QFrame(parent ? parent : this);
    m_toImport->setObjectName(QStringLiteral("TelaLanTam"));
    m_toImport->setStyleSheet(QStringLiteral("QFrame#TelaLanTam { background-color: rgb(0, 45, 66); }"));
    auto *toImportLayout = new QVBoxLayout(m_toImport);
    auto *toImport = new QTableView(m_toImport);
    toImport->setObjectName(QStringLiteral("DBGrid7"));
    // A second model over the same rows: it sees the same quantities and marks but keeps its own
    // filter.
    m_toImportModel = new RankingModel(m_rows, this);
    toImport->setModel(m_toImportModel);
    toImport->verticalHeader()->hide();
    toImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Leaves just the product code and the quantity to import visible.
    for (const int hidden : {1, 3, 4, 5})
        toImport->setColumnHidden(hidden, true);
    toImport->setColumnWidth(0, 264);
    toImport->setColumnWidth(2, 57);
    toImportLayout->addWidget(toImport);
    m_toImport->resize(345, 240);
    m_toImport->hide();

    connect(m_ui->Mostra, &QCheckBox::clicked, this, &BestSellersPanel::MostraClick);
    connect(m_ui->SpeedButton70, &QPushButton::clicked, this, &BestSellersPanel::SpeedButton70Click);
    connect(m_ui->SpeedButton72, &QPushButton::clicked, this, &BestSellersPanel::SpeedButton72Click);
    // Moves the selection and stops at both ends: from row 4 of 5, a step down gives clamp(5, 0,
    // 4) = 4. With nothing selected the current row is -1, so either button lands on row 0. The
    // inner max keeps the upper bound from falling below 0 on an empty grid, which std::clamp does
    // not allow.
    const auto step = [this](int rows) {
        const int row = std::clamp(m_ui->DBGrid6->currentIndex().row() + rows, 0, std::max(shownRows() - 1, 0));
        if (shownRows() > 0)
            m_ui->DBGrid6->setCurrentIndex(m_model->index(row, 2));
    };
    connect(m_ui->ParaCima, &QPushButton::clicked, this, [step] { step(-1); });
    connect(m_ui->ParaBaixo, &QPushButton::clicked, this, [step] { step(1); });
    hide();
}

// Defined here because the header just forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
BestSellersPanel::~BestSellersPanel() = default;

QTableView *BestSellersPanel::DBGrid6() const { return m_ui->DBGrid6; }
QAbstractTableModel *BestSellersPanel::model() const { return m_model; }
QFrame *BestSellersPanel::TelaLanTam() const { return m_toImport; }
int BestSellersPanel::shownRows() const { return m_model->rowCount(); }

// Starts from the full list with the box cleared. setChecked() does not emit clicked, so
// MostraClick does not run and the model is refreshed here. The last row, the largest Qtd, is
// selected at its quantity cell, ready for typing.
void BestSellersPanel::showRanking()
{
    m_ui->Mostra->setChecked(false);
    m_model->refresh(false);
    show();
    raise();
    if (shownRows() > 0)
        m_ui->DBGrid6->setCurrentIndex(m_model->index(shownRows() - 1, 2));
    m_ui->DBGrid6->setFocus();
}

// Offers to keep an existing ranking when it belongs to the same order. Yes shows it again with
// the quantities already typed, No falls through to a new build, and Cancel returns without
// showing the panel.
void BestSellersPanel::MontaMaisVendidos(const OrderContext &order, const QDate &today)
{
    // A ranking built for another order (the window moved on to it) ranks what that
    // order left out and marks what it holds: it is built again for this one.
    const bool sameOrder = m_sellers && m_sellers->order().pedido == order.pedido
        && m_sellers->order().codRep == order.codRep && m_sellers->order().codCli == order.codCli;
    // The empty test must come before front(), which is undefined on an empty vector.
    if (sameOrder && !m_rows.empty() && m_rows.front().qtd != 0) {
        const Answer answer = askQuestion(QStringLiteral("Ja Existe pesquisa - deseja manter?"), true);
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::Yes) {
            // Kept, it imports with the order's terms as the window holds them now.
            m_sellers = std::make_unique<BestSellers>(m_dm, order);
            showRanking();
            return;
        }
    }
    m_sellers = std::make_unique<BestSellers>(m_dm, order);
    try {
        m_rows = m_sellers->build(today);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    showRanking();
}

// Changing the filter resets the model and loses the selection, so the last row is selected again.
void BestSellersPanel::MostraClick()
{
    m_model->refresh(m_ui->Mostra->isChecked());
    if (shownRows() > 0)
        m_ui->DBGrid6->setCurrentIndex(m_model->index(shownRows() - 1, 2));
}

// Runs the import, then reports in order: messages, imported if items were saved, and last
// productHanded. Both signals can follow one click, for instance when two items were saved before
// the third product needed sizes.
void BestSellersPanel::SpeedButton70Click()
{
    if (!m_sellers)
        return;
    hide();
    m_ui->Mostra->setChecked(false);
    const BestSellersImport result = m_sellers->import(m_rows);
    // The import marks rows in place without telling the model, so a refresh is needed for the new
    // colours to show.
    m_model->refresh(false);
    for (const QString &message : result.messages)
        MostraMensagem(message);
    if (result.saved > 0)
        Q_EMIT imported();
    if (result.handed) {
        // The to-import frame is filled and shown before productHanded goes out, so the receiver
        // finds it ready to be placed.
        m_toImportModel->refresh(RankingModel::Shown::Marked);
        m_toImport->show();
        m_toImport->raise();
        Q_EMIT productHanded(*result.handed);
    }
}

// Goes through the marked rows until one yields a product. BestSellers::nextMarked marks each row
// as it returns it, so a code that cannot be found is reported once and not offered again, and the
// loop comes to an end. If the first of three codes is unknown, the user gets one message and the
// second product is returned.
std::optional<ProductRow> BestSellersPanel::nextMarked()
{
    if (!m_sellers)
        return std::nullopt;
    std::optional<ProductRow> next;
    while (!next) {
        const RankingRow *row = m_sellers->nextMarked(m_rows);
        if (!row)
            break;
        // A database error is handled like an unknown product: the row is reported and the search
        // goes on.
        try {
            next = m_sellers->product(row->produto);
        } catch (const DbError &) {
            next.reset();
        }
        if (!next)
            MostraMensagem(QStringLiteral("Produto Inválido - ") + row->produto);
    }
    // Both grids follow the new marks; the ranking keeps the filter the user chose.
    m_model->refresh(m_ui->Mostra->isChecked());
    m_toImportModel->refresh(RankingModel::Shown::Marked);
    // With nothing left to hand over, the to-import frame has no further use and closes.
    if (!next)
        m_toImport->hide();
    return next;
}

// Leaves the rows and typed quantities in place, so the next opening for the same order can offer
// them again.
void BestSellersPanel::SpeedButton72Click()
{
    hide();
    Q_EMIT cancelled();
}

} // namespace repquib
