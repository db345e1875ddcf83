/*
 * Shows a list of colours in a grid and collects a quantity for each. The panel owns the lines and
 * the model edits them in place through a reference, so lines() gives the typed values without
 * copying them back. Enter, F2 and Esc are caught by an event filter on the grid, while Enter
 * inside an open cell arrives through the delegate's closeEditor signal. Both ways out go through
 * leave(), which settles the open cell, hides the panel and then calls the matching callback.
 */
#include "orders/colour_launch_panel.h"

#include "ui_colour_launch_panel_037.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTableView>
#include <QTimer>

namespace repquib {

namespace {

// The values are the model's column numbers and also index the header titles, so both must keep
// the same order.
enum Column { ColItem, ColReferencia, ColQtd, ColumnCount };

} // namespace

// The colour list as the grid shows it: the line number (hidden), the colour's
// name, editable only after F2, and the quantity.
class ColourListModel : public QAbstractTableModel {
public:
    // The vector belongs to the panel and must outlive every use of the model; replacing its
    // contents has to be followed by reset() so that the grid drops its old rows.
    ColourListModel(std::vector<ColourLine> &lines, QObject *parent) : QAbstractTableModel(parent), m_lines(lines) {}

    // Names are locked again here, so a permission given by F2 ends with the list it was given
    // for.
    void reset()
    {
        beginResetModel();
        m_namesEditable = false;
        endResetModel();
    }
    // No signal is needed, because flags() is asked again when an edit is started.
    void allowNames() { m_namesEditable = true; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const titles[] = {"It.", "REFERENCIA", "QTD"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
            return QString::fromLatin1(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const ColourLine &line = m_lines[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole && index.column() == ColQtd)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case ColItem: return line.item;
        case ColReferencia: return line.referencia;
        default:
            // The editor gets the bare number, while the grid shows it with Brazilian grouping:
            // 1500 appears as "1.500".
            return role == Qt::EditRole ? QVariant(line.qtd)
                                        : QVariant(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(line.qtd));
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.column() == ColQtd || (index.column() == ColReferencia && m_namesEditable))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid())
            return false;
        ColourLine &line = m_lines[static_cast<std::size_t>(index.row())];
        if (index.column() == ColReferencia) {
            line.referencia = value.toString().left(30);
        } else if (index.column() == ColQtd) {
            bool ok = false;
            // Read with the locale used for display, so "1.500" means 1500. An empty or
            // non-numeric text fails and leaves the line untouched.
            const int quantity = QLocale(QLocale::Portuguese, QLocale::Brazil).toInt(value.toString().trimmed(), &ok);
            if (!ok)
                return false; // the quantity shown stays
            line.qtd = quantity;
        } else {
            return false;
        }
        Q_EMIT dataChanged(index, index);
        return true;
    }

private:
    std::vector<ColourLine> &m_lines;
    bool m_namesEditable = false;
};

ColourLaunchPanel::ColourLaunchPanel(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::ColourLaunchPanelUi>())
{
    m_ui->setupUi(this);
    // The style sheet below selects the frame by this object name, so the two must change
    // together.
    setObjectName(QStringLiteral("TelLanCor"));
    setStyleSheet(QStringLiteral("QFrame#TelLanCor { background-color: rgb(0, 45, 66); } "
                                 "QFrame#TelLanCor QLabel { color: white; background: transparent; font-size: 11pt; "
                                 "font-weight: bold; }"));
    m_model = new ColourListModel(m_lines, this);
    QTableView *grid = m_ui->DBGrid2;
    // The model has to be set before columns are hidden or sized, since the header has no sections
    // until then.
    grid->setModel(m_model);
    grid->verticalHeader()->hide();
    grid->setColumnHidden(ColItem, true);
    grid->setColumnWidth(ColReferencia, 266);
    grid->setColumnWidth(ColQtd, 110);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 is not among the triggers, because the event filter must first unlock the name column.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                          | QAbstractItemView::SelectedClicked);
    grid->installEventFilter(this);
    // Enter in an open cell commits it and moves on as Enter in the grid does.
    connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Enter in an editor sends this hint. Tab and Esc send others and leave() passes
                // NoHint, so none of them moves the current cell here.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    stepDown();
            });
    // While the panel is open the focus stays in the list.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Only a move from inside the panel to a widget outside it in the same window is undone.
        // Focus going to another window, or to no widget at all, is let go, so dialogs and other
        // applications can take it.
        if (!isVisible() || !old || !isAncestorOf(old) || !now || isAncestorOf(now) || now->window() != window())
            return;
        // Waits until the present focus change is over, then checks again, as the panel may have
        // been closed in between.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                m_ui->DBGrid2->setFocus(Qt::OtherFocusReason);
        });
    });
    connect(m_ui->SpeedButton36, &QPushButton::clicked, this, [this] { leave(false); });
    connect(m_ui->SpeedButton60, &QPushButton::clicked, this, [this] { leave(true); });
    hide();
}

ColourLaunchPanel::~ColourLaunchPanel() = default;

QTableView *ColourLaunchPanel::DBGrid2() const { return m_ui->DBGrid2; }

void ColourLaunchPanel::open(std::vector<ColourLine> lines)
{
    m_lines = std::move(lines);
    m_model->reset();
    show();
    raise();
    QTableView *grid = m_ui->DBGrid2;
    // An empty list has no cell to make current; the grid then just takes the focus.
    if (!m_lines.empty())
        grid->setCurrentIndex(m_model->index(0, ColQtd));
    grid->setFocus(Qt::OtherFocusReason);
}

void ColourLaunchPanel::leave(bool cancel)
{
    QTableView *grid = m_ui->DBGrid2;
    // The editor is committed before it is closed, since closing alone would lose the typed text.
    // This also happens on cancel, where the list is emptied afterwards anyway.
    if (QWidget *editor = grid->indexWidget(grid->currentIndex())) {
        // What is typed in the open cell counts.
        Q_EMIT grid->itemDelegate()->commitData(editor);
        Q_EMIT grid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    hide();
    if (cancel) {
        // Nothing typed is launched: "GRAVA ITEM" finds no quantity left.
        m_lines.clear();
        m_model->reset();
    }
    // The callback comes last, so it finds the panel hidden and lines() in its final state. Either
    // one may be unset, and calling an empty std::function would throw.
    const std::function<void()> &done = cancel ? cancelled : left;
    if (done)
        done();
}

// From a name it goes to the quantity of the same row, from a quantity to the one below: name of
// row 2, quantity of row 2, quantity of row 3. On the last quantity it stays where it is.
void ColourLaunchPanel::stepDown()
{
    QTableView *grid = m_ui->DBGrid2;
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return;
    if (current.column() == ColReferencia)
        grid->setCurrentIndex(m_model->index(current.row(), ColQtd));
    else if (current.row() + 1 < m_model->rowCount())
        grid->setCurrentIndex(m_model->index(current.row() + 1, ColQtd));
}

bool ColourLaunchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // While a cell is being edited, keys that reach the grid are left to the normal handling, so
    // Enter is not acted on here as well as in closeEditor.
    if (watched == m_ui->DBGrid2 && event->type() == QEvent::KeyPress
        && !m_ui->DBGrid2->indexWidget(m_ui->DBGrid2->currentIndex())) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            stepDown();
            return true;
        case Qt::Key_F2: {
            // Without a current cell row() is -1, which becomes the first row; the check for an
            // empty list follows before that row is used.
            const int row = std::max(m_ui->DBGrid2->currentIndex().row(), 0);
            if (m_model->rowCount() == 0)
                return true;
            // Must come before edit(), which refuses a cell whose flags are not editable. It
            // unlocks the names of all rows until the next reset().
            m_model->allowNames();
            const QModelIndex name = m_model->index(row, ColReferencia);
            m_ui->DBGrid2->setCurrentIndex(name);
            m_ui->DBGrid2->edit(name);
            return true;
        }
        case Qt::Key_Escape:
            // Esc keeps the typed quantities; only the cancel button empties the list.
            leave(false);
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace repquib
