#pragma once

#include "data/mem_dataset.h"

#include <QObject>

namespace repquib {

// Memory tables that receive the data sets returned by the remote application server.
// None has fixed fields: each takes the columns of the data set loaded into it.
class TDMServidor : public QObject {
    Q_OBJECT
public:
    explicit TDMServidor(QObject *owner = nullptr);
    ~TDMServidor() override;

    MemDataSet FDMemCapPedRec{QStringLiteral("FDMemCapPedRec")};
    MemDataSet FDMemCorPedRec{QStringLiteral("FDMemCorPedRec")};
    MemDataSet FDMemCliCelular{QStringLiteral("FDMemCliCelular")};
    MemDataSet QCliServer{QStringLiteral("QCliServer")};
};

extern TDMServidor *DMServidor;

} // namespace repquib
