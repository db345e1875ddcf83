/*
 * Runs the two grids of an import window: one edits a stored column map, the other shows the
 * worksheet. In the map grid a cell edit goes from the model's itemChanged signal through edited()
 * to the map, and load() then rebuilds the rows from what the map holds. m_loading keeps a rebuild
 * from being taken for an edit, and an open edit has to be posted before the map is switched, or
 * it would reach the wrong one. The worksheet panel trades focus with the map grid while it is
 * visible.
 */
#include "spreadsheets/sheet_import_widgets.h"

#include "data/db_error.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "spreadsheets/column_map.h"
#include "ui/template/grid_swipe.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace repquib {

ColumnMapGrid::ColumnMapGrid(QTableView *grid, const QString &labelTitle, QObject *parent)
    : QObject(parent), m_grid(grid), m_model(new QStandardItemModel(0, 2, this))
{
    m_model->setHorizontalHeaderLabels({labelTitle, QStringLiteral("Coluna no excel")});
    m_grid->setModel(m_model);
    // The labels take what the column of numbers leaves.
    QHeaderView *header = m_grid->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    m_grid->setColumnWidth(1, 130);
    connect(m_model, &QStandardItemModel::itemChanged, this, &ColumnMapGrid::edited);
    m_grid->installEventFilter(this);
}

bool ColumnMapGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            deleteRow();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ColumnMapGrid::showWithMissingRows(SpreadsheetColumnMap *map)
{
    // Must come before setMap(): the commit ends in edited(), which writes to whatever m_map
    // points to at that moment.
    post();
    if (map) {
        try {
            map->ensureRows();
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    }
    // Reached after a database error too, so the grid then shows the rows the map does have.
    setMap(map);
}

void ColumnMapGrid::deleteRow()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_map || !current.isValid())
        return;
    // Committing an open edit can rebuild every item through edited() and load(), so the label is
    // fetched afterwards, and of the earlier index just the row number is used.
    post();
    const QStandardItem *label = m_model->item(current.row(), 0);
    if (!label || askQuestion(QStringLiteral("Exclui o registro?")) != Answer::Yes)
        return;
    try {
        // Rows are removed by the map's own number, kept in the label's UserRole, because the
        // position in the grid need not match it.
        m_map->removeRow(label->data(Qt::UserRole).toInt());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    load();
}

void ColumnMapGrid::setMap(SpreadsheetColumnMap *map)
{
    m_map = map;
    load();
}

void ColumnMapGrid::load()
{
    m_loading = true;
    // Removing the rows loses the current index, so its row number is kept and set again below; if
    // the last row was current and has been deleted, no row is selected here.
    const int current = m_grid->currentIndex().row();
    m_model->removeRows(0, m_model->rowCount());
    if (m_map) {
        try {
            for (const ColumnMapRow &row : m_map->rows()) {
                const auto note = m_notes.find(row.number);
                auto *label = new QStandardItem(note == m_notes.end() ? row.label : row.label + note->second);
                label->setEditable(false);
                label->setData(row.number, Qt::UserRole);
                auto *column = new QStandardItem(row.column.isNull() ? QString() : QString::number(row.column.toInt()));
                column->setTextAlignment(Qt::AlignCenter);
                m_model->appendRow({label, column});
            }
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    }
    if (current >= 0 && current < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(current, 1));
    m_loading = false;
}

void ColumnMapGrid::setLabelNotes(std::map<int, QString> notes)
{
    m_notes = std::move(notes);
    load();
}

void ColumnMapGrid::edited(QStandardItem *item)
{
    // Labels are not editable and hold no column number, so a change outside column 1 has nothing
    // to store.
    if (m_loading || !m_map || item->column() != 1)
        return;
    const int number = m_model->item(item->row(), 0)->data(Qt::UserRole).toInt();
    const QString text = item->text().trimmed();
    bool whole = false;
    const int column = text.toInt(&whole);
    try {
        // An empty text stores a null column and "12" stores 12; "1a" matches neither branch and
        // writes nothing.
        if (text.isEmpty())
            m_map->setColumn(number, QVariant());
        else if (whole)
            m_map->setColumn(number, column);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Reloads after success, failure or a refused text alike, so the cell shows the stored value
    // instead of what was typed.
    load();
}

void ColumnMapGrid::post()
{
    QAbstractItemDelegate *delegate = m_grid->itemDelegate();
    // The view opens its cell editors as direct children of the viewport, which is how they are
    // found without knowing the edited index.
    const QList<QWidget *> editors = m_grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *found : editors) {
        const QPointer<QWidget> editor(found);
        if (!editor->isVisible())
            continue;
        // The view answers this signal by writing the editor's text to the model, which can lead
        // through edited() to load() and remove the row under the editor. The QPointer and the
        // second visibility check keep closeEditor from being sent for an editor that is already
        // gone or hidden.
        Q_EMIT delegate->commitData(editor);
        if (editor && editor->isVisible())
            Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ColumnMapGrid::scrollOnSwipes(int &stopFlag)
{
    // The handler keeps stopFlag by reference, so the caller's variable must live as long as
    // swipes can arrive.
    new GridSwipe(m_grid, [this, &stopFlag](bool up) {
        QTableView *grid = m_grid;
        const auto step = [grid](bool forward) {
            const QModelIndex current = grid->currentIndex();
            // Stops at both ends: from row 0 a backward step stays at 0. Without a current cell
            // row and column are -1, so a forward step lands on row 0, column 0.
            const int row = std::clamp(current.row() + (forward ? 1 : -1), 0, grid->model()->rowCount() - 1);
            grid->setCurrentIndex(grid->model()->index(row, std::max(current.column(), 0)));
        };
        RolaGrade(step, up, SwipeSteps{16, 31, 10}, stopFlag, [](int ms) {
            // Events are processed after each pause so that the grid repaints and input is handled
            // while the scroll is still going.
            QThread::msleep(static_cast<unsigned long>(ms));
            QCoreApplication::processEvents();
        });
    });
}

QString workbookStartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString chooseWorkbookFile(QWidget *parent, const QString &title)
{
    return QFileDialog::getOpenFileName(parent, title, workbookStartFolder(),
                                        QStringLiteral("Planilhas do Excel (*.xls *.xlsx)"));
}

WorksheetPanel::WorksheetPanel(QWidget *parent, QTableView *mapGrid)
    : QObject(parent), m_frame(new QFrame(parent)), m_mapGrid(mapGrid)
{
    m_frame->setObjectName(QStringLiteral("MostraPlanilha"));
    // The rules name the frame by its object name because QLabel and QTableWidget derive from
    // QFrame, and a bare QFrame selector would colour them too.
    m_frame->setStyleSheet(QStringLiteral("QFrame#MostraPlanilha { background-color: rgb(0, 45, 66); } "
                                          "QFrame#MostraPlanilha > QLabel { color: white; }"));
    auto *layout = new QVBoxLayout(m_frame);
    auto *hint = new QLabel(QStringLiteral("USE O <TAB> PARA TROCAR DE PARAMETRO"), m_frame);
    hint->setTextFormat(Qt::PlainText);
    m_grid = new QTableWidget(5, 1, m_frame); // the size of a grid never loaded
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *close = new QPushButton(QStringLiteral("FECHA"), m_frame);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    close->setMinimumHeight(36);
    layout->addWidget(hint);
    layout->addWidget(m_grid);
    layout->addWidget(close);
    m_frame->resize(640, 460);
    m_frame->hide();
    connect(close, &QPushButton::clicked, this, [this] {
        m_frame->hide();
        m_mapGrid->setFocus();
    });
    m_mapGrid->installEventFilter(this);
    m_grid->installEventFilter(this);
}

bool WorksheetPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_frame->isVisible())
        return QObject::eventFilter(watched, event);
    // Consumes Tab so that the map grid does not also move to its next cell. Shift+Tab arrives as
    // Key_Backtab and keeps its usual effect.
    if (watched == m_mapGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        m_grid->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Tests the focus reason so that a mouse click elsewhere is not pulled back to the map grid;
    // the event itself still goes on to the worksheet grid.
    if (watched == m_grid && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason)
        m_mapGrid->setFocus(Qt::TabFocusReason);
    return QObject::eventFilter(watched, event);
}

void WorksheetPanel::fill(const SpreadsheetGrid &sheet)
{
    m_grid->clear();
    m_grid->setRowCount(sheet.rowCount());
    m_grid->setColumnCount(sheet.columnCount);
    for (int r = 0; r < sheet.rowCount(); ++r) {
        // The table takes ownership of each item, and clear() above deletes those of the previous
        // sheet.
        for (int c = 0; c < sheet.columnCount; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(sheet.cell(r, c)));
    }
}

bool WorksheetPanel::readChosen(const QString &file, SpreadsheetGrid &sheet,
                                const std::function<void(const QString &)> &notice)
{
    if (file.isEmpty())
        return true;
    try {
        // When reading throws, the assignment never happens, so sheet and grid both keep the
        // previous workbook.
        sheet = readSpreadsheet(file);
    } catch (const SpreadsheetError &error) {
        notice(error.message());
        return false;
    }
    fill(sheet);
    return true;
}

} // namespace repquib
