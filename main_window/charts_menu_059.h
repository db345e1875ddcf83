#pragma once

#include "ui/template/screen_template.h"

namespace repquib {

// The charts menu: a small window with one button per chart.
class TRepForDet059 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet059(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet059() override;
};

extern TRepForDet059 *RepForDet059;

} // namespace repquib
