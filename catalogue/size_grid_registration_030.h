#pragma once

#include "catalogue/list_window.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class BuscaRepresentada;
class GradeDaConsulta;
class GradesTamanho;

// The size grids of each manufacturer: up to seven rows of fifteen size titles.
class TRepForDet030 : public TelaComLista {
    Q_OBJECT
public:
    explicit TRepForDet030(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet030() override;

    int Seq = 0;  // the number the next save uses; 0: none assigned
    int Cond = 0; // 0 a new grid, 1 the grid picked with SELECIONA
    int ErroGra = 0;
    QChar Key2;

    QLineEdit *CodigoRep = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QLabel *LR = nullptr;
    QLabel *Lp = nullptr;
    std::array<QLineEdit *, 15> T{};
    QTableView *DBGrid1 = nullptr;

    void BitBtn2Click() override;
    void SpeedButton1Click() override;
    void SpeedButton12Click() override;

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void entrada();
    void atualiza(int rep);
    // Lists the manufacturer's grids and readies the number of its next one; false, with no
    // number, when it already has as many as it may.
    bool preparaSequencia(int rep);
    void mostraGrade();
    QStringList titulos() const;

    std::unique_ptr<GradesTamanho> m_store;
    BuscaRepresentada *m_busca = nullptr;
    GradeDaConsulta *m_grade = nullptr;
};

extern TRepForDet030 *RepForDet030;

} // namespace repquib
