#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The client-group lookup: picks a group of clients (GRUCLI) into QGruCli.
class TRepForDet017 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet017(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet017() override;
};

// The open window of the class, null while none is open.
extern TRepForDet017 *RepForDet017;

} // namespace repquib
