#pragma once

#include "ui/template/screen_template.h"

namespace repquib {

// The reports menu: one tile per subject, one button per report window.
class TRepForDet054 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet054(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet054() override;
};

extern TRepForDet054 *RepForDet054;

} // namespace repquib
