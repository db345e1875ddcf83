#pragma once

#include "catalogue/list_window.h"

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace repquib {

class CoresProduto;
class GradeDaConsulta;

// The colours of the product on which QPro stands, numbered within the product; a
// name is typed or picked from the colours of its manufacturer and of all.
class TRepForDet035 : public TelaComLista {
    Q_OBJECT
public:
    explicit TRepForDet035(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet035() override;

    int Cod = 0; // 0: a new colour
    int ErroGra = 0;
    QChar Key2;
    int TipCon = 0;
    std::vector<int> VCon;

    QLabel *Lp = nullptr;
    QLineEdit *Codigo = nullptr;
    QLineEdit *Descricao = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QFrame *TelaCon = nullptr;
    QListWidget *LBCON = nullptr;
    QPushButton *SpeedButton16 = nullptr;
    QPushButton *SpeedButton17 = nullptr;
    QTableView *DBGrid100 = nullptr;

    void BitBtn2Click() override;
    void SpeedButton1Click() override;
    void SpeedButton12Click() override;
    void MostraCores();
    void EscolheCor();
    void FechaCores();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CodigoEnter();
    void CodigoExit();
    void abreCores(bool ordered, bool last);
    void mostraGrade();
    void voltaPara(QWidget *field);
    // The name of the colour on which the list stands.
    void mostraDescricao();

    std::unique_ptr<CoresProduto> m_store;
    GradeDaConsulta *m_grade = nullptr;
    QWidget *m_returning = nullptr;
};

extern TRepForDet035 *RepForDet035;

} // namespace repquib
