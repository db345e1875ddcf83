#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The region lookup: picks a region (REGIAO) into QReg.
class TRepForDet011 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet011(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet011() override;
};

// The open window of the class, null while none is open.
extern TRepForDet011 *RepForDet011;

} // namespace repquib
