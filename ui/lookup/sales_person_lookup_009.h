#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The sales-person lookup: picks a sales person (VENDEDOR) into QVen, searched by
// name.
class TRepForDet009 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet009(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet009() override;
};

// The open window of the class, null while none is open.
extern TRepForDet009 *RepForDet009;

} // namespace repquib
