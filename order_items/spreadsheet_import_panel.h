#pragma once

#include "order_items/order_context.h"
#include "platform/spreadsheet_reader.h"

#include <QFrame>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableWidget;

namespace repquib {

namespace Ui {
class SpreadsheetImportPanelUi;
}

class TDMTab;

// The panel "Parâmetro do excel" (TelaExcel) of the item screen: the column map
// of the item import, the start line, and the sheet as read ("MOSTRA
// PLANILHA"); "PROCESSA" saves one item per line of the sheet.
class SpreadsheetImportPanel : public QFrame {
    Q_OBJECT
public:
    SpreadsheetImportPanel(TDMTab &dm, QWidget *parent = nullptr);
    ~SpreadsheetImportPanel() override;

    // "DO EXCEL": the map gets its missing rows and the panel shows for the order.
    void open(const OrderContext &order);

    // Chooses the sheet to read; empty when the user gave up. The open-file
    // dialog unless replaced (tests).
    std::function<QString()> chooseFile;

    int AbrExe = 0; // 1 once the sheet was loaded with "MOSTRA PLANILHA"
    const SpreadsheetGrid &sheet() const { return m_sheet; }

    void SpeedButtonCancelaClick(); // "PROCESSA"
    void SpeedButton39Click();      // "MOSTRA PLANILHA"
    void SpeedButton40Click();      // "FECHA"
    void SpeedButton44Click();      // "CANCELA"

    QLineEdit *Inicio() const;
    QPushButton *processButton() const;
    QWidget *activityIndicator() const;
    QTableWidget *StringGrid1() const { return m_stringGrid; }
    QWidget *MostraPlanilha() const { return m_sheetPanel; }
    QStandardItemModel *map() const { return m_map; }

Q_SIGNALS:
    // The import ran to its end: the order's running total and the product field are the caller's.
    void imported();
    // "CANCELA": the product field is the caller's again.
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadMap();
    bool loadSheet();
    void showSheet();

    TDMTab &m_dm;
    std::unique_ptr<Ui::SpreadsheetImportPanelUi> m_ui;
    OrderContext m_order;
    SpreadsheetGrid m_sheet;
    QStandardItemModel *m_map = nullptr;
    QFrame *m_sheetPanel = nullptr;
    QTableWidget *m_stringGrid = nullptr;
    bool m_loadingMap = false;
};

} // namespace repquib
