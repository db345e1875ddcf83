#pragma once

#include "platform/spreadsheet_reader.h"
#include "ui/template/screen_template.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTableWidget;

namespace Ui {
class StockImport104;
} // namespace Ui

namespace repquib {

class ColumnMapGrid;
class SheetImportRun;
class SpreadsheetColumnMap;
class WorksheetPanel;

// Stock and lot import from a worksheet: the user maps the product code, the first and
// last lot columns and the total stock (IMPESTEXC), gives the line of the first product
// and "PROCESSA" replaces every lot by the sheet's and sets each product's stock, once
// the whole sheet has been checked. Memo1 lists what the check refused and the run's notes.
class TRepForDet104 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet104(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet104() override;

    // Chooses the workbook to read; empty when the user gave up. The open-file dialog
    // unless replaced (tests).
    std::function<QString()> chooseFile;

    int AbrExe = 0; // 1 once "MOSTRA PLANILHA" was used

    // Adds the map's missing rows and shows the map; run at every activation.
    void CriaMapaColunas();
    void SpeedButton2Click();       // "MOSTRA PLANILHA"
    void SpeedButton1Click();       // "FECHA"
    void SpeedButtonCancelaClick(); // "PROCESSA"

    const SpreadsheetGrid &sheet() const { return m_sheet; }
    QLineEdit *Inicio() const;
    QPlainTextEdit *Memo1() const;
    QTableView *DBGrid1() const;
    QPushButton *processButton() const;
    QWidget *activityIndicator() const;
    QTableWidget *StringGrid1() const;
    QFrame *MostraPlanilha() const;
    QStandardItemModel *map() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeSteps() override;
    bool recusaFechar() const override;

private:
    bool readSheet(); // false when a chosen workbook could not be read

    std::unique_ptr<::Ui::StockImport104> m_ui;
    std::unique_ptr<SpreadsheetColumnMap> m_columnMap;
    std::unique_ptr<SheetImportRun> m_run;
    SpreadsheetGrid m_sheet;
    ColumnMapGrid *m_mapGrid = nullptr;
    WorksheetPanel *m_panel = nullptr;
};

extern TRepForDet104 *RepForDet104;

} // namespace repquib
