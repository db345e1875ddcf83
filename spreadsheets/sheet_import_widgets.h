#pragma once

#include "platform/spreadsheet_reader.h"

#include <QObject>

#include <functional>
#include <map>

class QFrame;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QWidget;

namespace repquib {

class SpreadsheetColumnMap;

// The map grid of an import window (DBGrid1): the map's rows with their labels and
// columns; a column typed into the grid is stored at once (an empty text unmaps the
// field, a text that is no whole number shows the stored column again); Ctrl+Delete
// deletes the current row after a confirmation. Database errors go to the error display.
class ColumnMapGrid : public QObject {
    Q_OBJECT
public:
    ColumnMapGrid(QTableView *grid, const QString &labelTitle, QObject *parent);

    // The map shown; null shows nothing.
    void setMap(SpreadsheetColumnMap *map);
    // Adds the map's missing rows (a database error is shown) and shows it; null
    // shows nothing. An edit still open goes to the map shown before.
    void showWithMissingRows(SpreadsheetColumnMap *map);
    // Shows the stored rows again, on the row that was current.
    void load();
    // Gives an edit still open in the grid to the map.
    void post();
    QStandardItemModel *model() const { return m_model; }
    // A note shown after a row's label, saying what its number means (a row whose number
    // is itself the value); the stored label does not change.
    void setLabelNotes(std::map<int, QString> notes);
    // Up or down swipes scroll the map; wait(ms) runs between rows.
    void scrollOnSwipes(int &stopFlag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited(QStandardItem *item);
    void deleteRow();

    QTableView *m_grid;
    QStandardItemModel *m_model;
    SpreadsheetColumnMap *m_map = nullptr;
    std::map<int, QString> m_notes;
    bool m_loading = false;
};

// The folder where the open-file dialog of an import starts: the user's documents.
QString workbookStartFolder();
// The open-file dialog of an import: workbooks (.xls, .xlsx), from the user's documents;
// empty when the user gave up.
QString chooseWorkbookFile(QWidget *parent, const QString &title);

// The worksheet panel (MostraPlanilha) of an import window: the hint, the worksheet
// grid StringGrid1 and "FECHA", hidden until a worksheet is shown. While it shows, Tab
// moves between the window's map grid and the worksheet; "FECHA" gives the focus back
// to the map grid.
class WorksheetPanel : public QObject {
    Q_OBJECT
public:
    WorksheetPanel(QWidget *parent, QTableView *mapGrid);

    QFrame *frame() const { return m_frame; }
    QTableWidget *grid() const { return m_grid; }
    // Puts the sheet's cells into the grid.
    void fill(const SpreadsheetGrid &sheet);
    // Reads the chosen workbook into sheet and the grid. No file chosen keeps both as they
    // were and counts as read; a workbook that cannot be read is told through notice.
    bool readChosen(const QString &file, SpreadsheetGrid &sheet, const std::function<void(const QString &)> &notice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *m_frame;
    QTableWidget *m_grid;
    QTableView *m_mapGrid;
};

} // namespace repquib
