#pragma once

#include "exchange/central_list_window.h"

namespace repquib {

// "Envia ped. para a central por DROPBOX-047": lists the orders taken on this computer, and
// "Enviar por dropbox" writes the package of the marked orders into the cloud folder's
// "PEDIDOS", which the cloud client carries to the central office. The orders are marked as
// sent only once the folder holds the whole archive.
class TRepForDet047 : public JanelaEnvioCentral {
    Q_OBJECT
public:
    explicit TRepForDet047(TDMTab &dm, QWidget *parent = nullptr);

    // The cloud folder's orders folder when a caller names one (tests do); empty, it is the
    // one the settings name at the moment of each send.
    QString pastaPedidos;

    // "Enviar por dropbox".
    void CadGruCliClick() override;

protected:
    const PrintoutPolicy &politicaImpressao() const override;

private:
    QString pastaDoDropbox() const;
};

} // namespace repquib
