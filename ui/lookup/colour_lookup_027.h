#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The colour lookup: picks a colour (COR) into QCor, searched by the column whose
// title was clicked.
class TRepForDet027 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet027(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet027() override;
};

// The open window of the class, null while none is open.
extern TRepForDet027 *RepForDet027;

} // namespace repquib
