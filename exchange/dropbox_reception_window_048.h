#pragma once

#include "exchange/reception_window.h"

namespace repquib {

// "Recebe pedidos por  DROPBOX - 048": the central office takes the archives that the sales
// people's computers leave in the cloud folder's "PEDIDOS" ("RECEBE PEDIDOS DO DROPBOX"):
// each is kept in "CopiaRecebidos", imported, and removed from the cloud folder only when
// its import went through; "REPROCESSA PEDIDO" imports a kept archive again. Without that
// folder the reception says where it looked for it.
class TRepForDet048 : public JanelaRecepcao {
    Q_OBJECT
public:
    explicit TRepForDet048(TDMTab &dm, QWidget *parent = nullptr);

    // The cloud folder's orders folder when a caller names one (tests do); empty, it is the
    // one the settings name at the moment of each reception.
    QString pastaPedidos;

    QPushButton *SpeedButton1 = nullptr; // "RECEBE PEDIDOS DO DROPBOX"
    QPushButton *SpeedButton3 = nullptr; // "REPROCESSA PEDIDO"

    void SpeedButton1Click();
    void SpeedButton3Click();

    static QString nadaProcessado();

private:
    QString pastaDoDropbox() const;
};

} // namespace repquib
