#pragma once

#include "catalogue/list_window.h"
#include "stock/product_stock.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class BuscaRepresentada;
class GradeDaConsulta;
class PassosDosCampos;

// Lot maintenance: the lots of a manufacturer (or of all, code 0) are listed; a lot row
// of a manufacturer, lot number and product is added or changed with GRAVA, picked from
// the list with SELECIONA and deleted with ELIMINA REGISTRO. With AltEstPro ticked a
// save also sets the stock of the lot's product to the lot's quantity. What is written
// lives in LotMaintenance; this window binds the fields to it.
class TRepForDet097 : public TelaComLista {
    Q_OBJECT
public:
    explicit TRepForDet097(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet097() override;

    QChar Key2;
    int ID = 0; // the lot row being saved

    QLineEdit *Codfor = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *LR = nullptr;
    QLineEdit *Lote = nullptr;
    QLineEdit *NotaFiscal = nullptr;
    QLineEdit *CodigoProduto = nullptr;
    QPushButton *F2Pro = nullptr;
    QLabel *LP = nullptr;
    QLineEdit *DataVencimento = nullptr;
    QPushButton *SpeedButton23 = nullptr;
    QLineEdit *EstLot = nullptr;
    QLabel *Status = nullptr;
    QCheckBox *AltEstPro = nullptr;
    QTableView *DBGrid1 = nullptr;

    void BitBtn2Click() override;
    void SpeedButton1Click() override;  // SelecionaLote
    void SpeedButton12Click() override;
    void F2ProClick();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    QLineEdit *campo(const char *name, int maxLength, bool upper);
    void entrou(QObject *field);
    void saiu(QObject *field);
    void CodforEnter();
    void LoteExit();
    void CodigoProdutoEnter();
    void CodigoProdutoExit();
    void DataVencimentoExit();
    void MostraProduto();
    void mostraProduto(const StockProduct &product);
    void mostraLista();
    int fornecedor() const;

    BuscaRepresentada *m_busca = nullptr;
    GradeDaConsulta *m_grade = nullptr;
    PassosDosCampos *m_passos = nullptr;
};

extern TRepForDet097 *RepForDet097;

} // namespace repquib
