#pragma once

#include "platform/spreadsheet_reader.h"
#include "ui/template/screen_template.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTableWidget;

namespace Ui {
class ProductImport051;
} // namespace Ui

namespace repquib {

class BuscaRepresentada;
class ColumnMapGrid;
class SheetImportRun;
class SpreadsheetColumnMap;
class WorksheetPanel;

// Product import from a worksheet: the user picks the manufacturer, the class and the
// collection, maps the 28 product fields of that manufacturer (IMPPROEXC), gives the
// line of the first product and "PROCESSA" adds or updates the manufacturer's products
// with their prices, sizes and colours up to the end of the block ("FIM"). Memo1 lists
// the lines left out.
class TRepForDet051 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet051(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet051() override;

    // Chooses the workbook to read; empty when the user gave up. The open-file dialog
    // unless replaced (tests).
    std::function<QString()> chooseFile;

    int AbrExe = 0;  // 1 once "MOSTRA PLANILHA" was used
    int CodRep = 0;  // the manufacturer confirmed by leaving CodigoRep; keys the map and the run
    QChar Key2;      // the last key typed in CodigoRep, CodCla or Colecao

    // The manufacturer's map rows, made when missing, shown in DBGrid1.
    void CriaMapaColunas();
    void LimpaDadosClick();         // "Limpa dados"
    void MostraColecoes();          // "F2" of Colecao
    void SelecionaColecao();        // "SELECIONA"
    void SpeedButton2Click();       // "MOSTRA PLANILHA"
    void SpeedButton1Click();       // "FECHA"
    void SpeedButtonCancelaClick(); // "PROCESSA"

    const SpreadsheetGrid &sheet() const { return m_sheet; }
    QLineEdit *CodigoRep() const;
    QLineEdit *CodCla() const;
    QLineEdit *Colecao() const;
    QLabel *LR() const;
    QLabel *LC() const;
    QCheckBox *Ig() const;
    QLineEdit *Inicio() const;
    QPlainTextEdit *Memo1() const;
    QTableView *DBGrid1() const;
    QPushButton *processButton() const;
    QPushButton *LimpaDados() const;
    QWidget *activityIndicator() const;
    QTableWidget *StringGrid1() const;
    QFrame *MostraPlanilha() const;
    QFrame *TelaCon() const { return m_telaCon; }
    QTableWidget *GridCon() const { return m_gridCon; }
    QStandardItemModel *map() const;
    BuscaRepresentada &busca() const { return *m_busca; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool recusaFechar() const override;

private:
    void buildCollectionList();
    void manufacturerConfirmed(int code);
    bool readSheet(); // false when a chosen workbook could not be read

    std::unique_ptr<::Ui::ProductImport051> m_ui;
    std::unique_ptr<SpreadsheetColumnMap> m_columnMap;
    std::unique_ptr<SheetImportRun> m_run;
    SpreadsheetGrid m_sheet;
    BuscaRepresentada *m_busca = nullptr;
    QObject *m_classField = nullptr;
    ColumnMapGrid *m_mapGrid = nullptr;
    WorksheetPanel *m_panel = nullptr;
    QFrame *m_telaCon = nullptr;
    QTableWidget *m_gridCon = nullptr;
};

extern TRepForDet051 *RepForDet051;

} // namespace repquib
