#pragma once

#include "registrations/registration_template.h"

namespace repquib {

// The client group registration (GRUCLI): a description.
class TRepForDet016 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet016(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet016() override;
};

// The open window of the class, null while none is open.
extern TRepForDet016 *RepForDet016;

} // namespace repquib
