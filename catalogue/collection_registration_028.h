#pragma once

#include "catalogue/manufacturer_registration_window.h"

namespace repquib {

// The collections (LINHA) of each manufacturer, or of all with manufacturer 0.
class TRepForDet028 : public CadastroDaRepresentada {
    Q_OBJECT
public:
    explicit TRepForDet028(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet028() override;
};

extern TRepForDet028 *RepForDet028;

} // namespace repquib
