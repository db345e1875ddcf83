#pragma once

#include "registrations/registration_template.h"

namespace repquib {

// The region registration (REGIAO): a name and a remark.
class TRepForDet014 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet014(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet014() override;
};

// The open window of the class, null while none is open.
extern TRepForDet014 *RepForDet014;

} // namespace repquib
