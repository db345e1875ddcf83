#pragma once

#include "registrations/registration_template.h"

#include <vector>

class QFrame;
class QListWidget;

namespace repquib {

class BuscaRepresentada;

// The product classes (CLASSE): each of one manufacturer, or general with
// manufacturer 0, optionally naming one of its collections.
class TRepForDet024 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet024(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet024() override;

    QFrame *TelaCon = nullptr;
    QListWidget *GridCon = nullptr;
    QPushButton *SpeedButton16 = nullptr; // "SELECIONA"
    QPushButton *SpeedButton17 = nullptr; // "CANCELA"
    QPushButton *CadColecao = nullptr;

    BuscaRepresentada &busca() const { return *m_busca; }

    // The collection panel: the manufacturer's collections and the general ones.
    void MostraColecoes();
    void EscolheColecao();
    void FechaColecoes();

    void CodigoExit() override;

protected:
    void codigoEntered() override;
    void registroCarregado() override;
    QVariantMap valoresExtras() const override;
    void limpaExtras() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listaClasses(int rep);

    BuscaRepresentada *m_busca = nullptr;
};

extern TRepForDet024 *RepForDet024;

} // namespace repquib
