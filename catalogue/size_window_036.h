#pragma once

#include "ui/template/screen_template.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace repquib {

class GradeDaConsulta;
class TamanhosProduto;

// The sizes of the product on which QPro stands, copied from one of its
// manufacturer's size grids.
class TRepForDet036 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet036(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet036() override;

    QLabel *Lp = nullptr;
    QTableView *DBGrid1 = nullptr; // the manufacturer's size grids
    QTableView *DBGrid2 = nullptr; // the product's sizes
    QPushButton *SpeedButton1 = nullptr;  // "Transfere grade para o produto"
    QPushButton *SpeedButton12 = nullptr; // "Elimina o tamanho posicionado"
    QPushButton *SpeedButton2 = nullptr;  // "Elimina todos os tamanhos"

    void SpeedButton1Click();
    void SpeedButton12Click();
    void SpeedButton2Click();

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abreTamanhos();
    void mostraGrades();

    std::unique_ptr<TamanhosProduto> m_store;
    GradeDaConsulta *m_grades = nullptr;   // DBGrid1
    GradeDaConsulta *m_tamanhos = nullptr; // DBGrid2
};

extern TRepForDet036 *RepForDet036;

} // namespace repquib
