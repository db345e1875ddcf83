#pragma once

#include "catalogue/list_window.h"
#include "stock/stock_entry.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class BuscaRepresentada;
class GradeDaConsulta;
class PassosDosCampos;

// Stock entry by supplier invoice: the supplier and invoice number open the invoice
// (or make it, after a question) when the movement date is left; lines are entered one
// product at a time into lots; "Efetiva a nota" moves the quantities and prices into
// the products. A side list finds the invoices entered. What the operations do lives
// in StockEntry; this window binds the fields to it.
//
// The base's buttons: BitBtn2 is "GRAVA" (GravaReg), SpeedButton12 "ELIMINA REGISTRO"
// under the lines (EliminaReg) and SpeedButton1 the list's "Seleciona" (SpeedButton4).
class TRepForDet096 : public TelaComLista {
    Q_OBJECT
public:
    explicit TRepForDet096(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet096() override;

    QChar Key2;
    int CpoDat = 0; // the date field the calendar last served: 1 movement, 2 and 3 the list's period, 4 the lot

    QLineEdit *CodForN = nullptr;
    QPushButton *ConFor = nullptr;
    QLabel *LR = nullptr;
    QLineEdit *NotaFiscal = nullptr;
    QLineEdit *DataMovimento = nullptr;
    QPushButton *SpeedButton23 = nullptr;
    QLineEdit *CodigoProduto = nullptr;
    QPushButton *F2Pro = nullptr;
    QLabel *LP = nullptr;
    QLineEdit *Quantidade = nullptr;
    QLineEdit *PrecoCompra = nullptr;
    QLineEdit *PrecoVenda = nullptr;
    QLineEdit *PrecoMinimo = nullptr;
    QLineEdit *Lote = nullptr;
    QLineEdit *DatLot = nullptr;
    QPushButton *SpeedButton7 = nullptr;
    QPushButton *GravaReg = nullptr;
    QTableView *DBGMovEstE = nullptr;
    QPushButton *EliminaReg = nullptr;
    QPushButton *SpeedButton2 = nullptr; // "Visualiza notas lançadas"
    QPushButton *EfetivaMovN = nullptr;

    // The invoice list.
    QFrame *Tela2 = nullptr;
    QLineEdit *DataIni = nullptr;
    QPushButton *CalDataIni = nullptr; // "SpeedButton1"
    QLineEdit *DataFin = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *Pesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *SpeedButton4 = nullptr; // "Seleciona"
    QPushButton *SpeedButton5 = nullptr; // "Retorna"
    QPushButton *SpeedButton6 = nullptr; // "Elimina registro"

    // GRAVA: saves the line; ELIMINA REGISTRO: deletes the lines grid's current line;
    // the list's Seleciona: takes its invoice into the header fields.
    void BitBtn2Click() override;
    void SpeedButton12Click() override;
    void SpeedButton1Click() override;
    void EfetivaMovNClick();
    void SpeedButton2Click();
    void PesquisaClick();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void F2ProClick();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEntryPanel();
    void buildLinesPanel(QWidget *panel);
    void buildListPanel();
    QLineEdit *campo(const char *name, int maxLength, bool upper = false);
    QLineEdit *campoData(const char *name);

    // The steps of entering and leaving the fields.
    void entrou(QObject *field);
    void saiu(QObject *field);
    void CodForNEnter();
    void NotaFiscalEnter();
    void NotaFiscalExit();
    void DataMovimentoEnter();
    void DataMovimentoExit();
    void CodigoProdutoEnter();
    void CodigoProdutoExit();
    void QuantidadeExit();
    void PrecoExit(QLineEdit *field, bool zeroAfterEsc);
    void LoteExit();
    void DatLotEnter();
    void DatLotExit();
    void CarregaProduto();
    void mostraLinhas(bool naUltima);
    // Puts the focus back on a field without its entering step.
    void voltaPara(QWidget *field);
    void escondeLista();
    // The focus back on the supplier, which starts the window over.
    void voltaAoFornecedor();
    void calendario(QLineEdit *field, QPushButton *button, QFrame *panel, int cpoDat, int left);

    bool depoisDeEsc() const { return Key2 == QChar(27); }
    // The supplier and invoice of the header fields; no supplier when its code is no number.
    std::optional<int> fornecedor() const;

    StockEntry m_entry;
    BuscaRepresentada *m_busca = nullptr;
    GradeDaConsulta *m_linhas = nullptr;
    GradeDaConsulta *m_notas = nullptr;
    PassosDosCampos *m_passos = nullptr;
    // The product the line is entered for, as the product field last loaded it.
    std::optional<StockProduct> m_produto;
};

extern TRepForDet096 *RepForDet096;

} // namespace repquib
