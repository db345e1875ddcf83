#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The collection lookup: picks a collection (LINHA) into QLin, searched by the column
// whose title was clicked.
class TRepForDet029 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet029(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet029() override;

    // Set by the caller: the manufacturer whose collections the grid opens with
    // (0: all). Searches, the list view and a list pick cover every manufacturer.
    int CodRep = 0;

protected:
    void pointA() override;
};

// The open window of the class, null while none is open.
extern TRepForDet029 *RepForDet029;

} // namespace repquib
