#pragma once

#include "data/fb_connection.h"
#include "exchange/central_list_window.h"

#include <optional>

namespace repquib {

// "Envia ped. para a central por AMAZON-092": lists the orders taken on this computer, and
// "Enviar para AMAZON" copies each marked order into the central office's database server,
// where it takes the next central number and keeps its own in PEDIDOVENDEDOR. Nothing local is
// written: an order sent before comes marked again, and copying it again needs a Yes. An order
// of the central office made this computer's takes the place of the central office's own after
// a Yes, or is refused, named.
class TRepForDet092 : public JanelaEnvioCentral {
    Q_OBJECT
public:
    explicit TRepForDet092(TDMTab &dm, QWidget *parent = nullptr);

    // Line 6 of ArqDir.txt, the central database's path when not empty (set by the caller).
    std::optional<QString> linhaSeisArqDir;
    // The central database, reached over TCP by the first send and kept until the window closes.
    FbConnection FDConnectionAmazon{QStringLiteral("FDConnectionAmazon")};

    // "Enviar para AMAZON".
    void CadGruCliClick() override;

protected:
    const PrintoutPolicy &politicaImpressao() const override;

private:
    QString pastaRecEnvPed();
};

} // namespace repquib
