#pragma once

#include "ui/template/screen_template.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace repquib {

class BuscaRepresentada;
class SettlementGrid;

// The client-debit settlement: a manufacturer and an invoice number list that invoice's
// instalments (all, the open or the paid ones); a click or Enter on an open one opens
// the settlement panel Tela3 over the list with its due date and value proposed as the
// payment; "Efetiva" settles it, crediting the commission of the amount received.
class TRepForDet079 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet079(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet079() override;

    QChar Key2;

    QLineEdit *Rep = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *LR = nullptr;
    QLineEdit *NF = nullptr;
    QRadioButton *SitTodos = nullptr;
    QRadioButton *SitAbertos = nullptr;
    QRadioButton *SitPagos = nullptr;
    QPushButton *BitBtn2 = nullptr; // "Pesquisa"
    QFrame *Tela2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QFrame *Tela3 = nullptr;
    QLineEdit *DatPag = nullptr;
    QLineEdit *ValEnt = nullptr;
    QLineEdit *Documento = nullptr;
    QLineEdit *CodVen = nullptr;
    QLineEdit *NomVen = nullptr;
    QLineEdit *PerRep = nullptr;
    QLineEdit *PerVen = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Efetiva"
    QPushButton *BitBtn3 = nullptr; // "Cancela"

    BuscaRepresentada &busca() const { return *m_busca; }

    // "Pesquisa": the invoice's instalments.
    void BitBtn2Click();
    // Opens the settlement panel for the instalment on which the list stands.
    void SelecionaTitulo();
    // "Efetiva": settles it, then lists again.
    void BitBtn1Click();
    // "Cancela": the panel closes.
    void BitBtn3Click();
    // A vertical swipe on the list: 16 instalments forward (up) or 31 back (down).
    void RolaGrade(bool up);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyboardShown(bool shown) override;

private:
    void buildSearchPanel();
    void buildListPanel();
    void buildSettlementPanel();
    void limpaLista();
    void fechaPainel();

    BuscaRepresentada *m_busca = nullptr;
    SettlementGrid *m_model = nullptr;
    int m_representada = 0; // the instalment in the panel
    int m_seq = 0;
};

} // namespace repquib
