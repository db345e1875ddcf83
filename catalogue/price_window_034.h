#pragma once

#include "catalogue/list_window.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace repquib {

class GradeDaConsulta;
class PrecosProduto;

// The prices of the product on which QPro stands, one per price reference: a typed
// reference that the product has is changed, any other is added.
class TRepForDet034 : public TelaComLista {
    Q_OBJECT
public:
    explicit TRepForDet034(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet034() override;

    QChar Key2;
    int ErroGra = 0;

    QLabel *Lp = nullptr;
    QLineEdit *Referencia = nullptr;
    QLineEdit *Preco = nullptr;
    QTableView *DBGrid1 = nullptr;

    void BitBtn2Click() override;
    void SpeedButton1Click() override;
    void SpeedButton12Click() override;

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abrePrecos(bool last);
    void carregaReferencia();
    void mostraGrade();

    std::unique_ptr<PrecosProduto> m_store;
    GradeDaConsulta *m_grade = nullptr;
};

extern TRepForDet034 *RepForDet034;

} // namespace repquib
