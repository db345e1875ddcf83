#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The city lookup: picks a city (CIDADE) into QCid, searched by the column
// whose title was clicked.
class TRepForDet019 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet019(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet019() override;
};

// The open window of the class, null while none is open.
extern TRepForDet019 *RepForDet019;

} // namespace repquib
