#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The carrier lookup: picks a carrier (TRANSP) into QTra.
class TRepForDet010 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet010(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet010() override;
};

// The open window of the class, null while none is open.
extern TRepForDet010 *RepForDet010;

} // namespace repquib
