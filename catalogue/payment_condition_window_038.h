#pragma once

#include "catalogue/list_window.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class BuscaRepresentada;
class CondicoesPagamento;
class GradeDaConsulta;

// The payment conditions of each manufacturer (CONPGT): pick a manufacturer, then
// type a new condition or its name to change it, or pick one from the list.
class TRepForDet038 : public TelaComLista {
    Q_OBJECT
public:
    explicit TRepForDet038(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet038() override;

    int Cod = 0;     // 0: a new condition; else the number of the loaded one
    int ErroGra = 0;
    QChar Key2;

    QFrame *Tela2 = nullptr;
    QLineEdit *Rep = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *LR = nullptr;
    QLineEdit *Descricao = nullptr;
    QLineEdit *PrazoMedio = nullptr;
    QLineEdit *PerApl = nullptr;
    QComboBox *Tipo = nullptr;
    QTableView *DBGrid1 = nullptr;

    BuscaRepresentada &busca() const { return *m_busca; }

    void BitBtn2Click() override;
    void SpeedButton1Click() override;
    void SpeedButton12Click() override;
    // Loads the list's current row; false when there is none.
    bool CarregaAtual();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanels();
    void reset();
    void limpaEntrada();
    void mostraLista();
    void DescricaoExit();
    void PerAplExit();
    int rep() const;

    std::unique_ptr<CondicoesPagamento> m_store;
    BuscaRepresentada *m_busca = nullptr;
    GradeDaConsulta *m_grade = nullptr;
};

extern TRepForDet038 *RepForDet038;

} // namespace repquib
