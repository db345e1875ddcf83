#pragma once

#include "catalogue/manufacturer_registration_window.h"

namespace repquib {

// The colours (COR) of each manufacturer, or general ones with manufacturer 0.
class TRepForDet026 : public CadastroDaRepresentada {
    Q_OBJECT
public:
    explicit TRepForDet026(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet026() override;
};

extern TRepForDet026 *RepForDet026;

} // namespace repquib
