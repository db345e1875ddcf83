#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The class lookup: picks a product class (CLASSE) into QCla, searched by the column
// whose title was clicked.
class TRepForDet025 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet025(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet025() override;

    // Set by the caller: the grid opens with the classes of this manufacturer and the
    // classes common to all (REPRESENTADA 0); 0 lists every class. Searches, the list
    // view and a list pick cover every manufacturer.
    int CodRep = 0;

protected:
    void pointA() override;
    // With no title clicked yet, the reset brings back every class by description.
    void titlesResetWithoutMark() override;
};

// The open window of the class, null while none is open.
extern TRepForDet025 *RepForDet025;

} // namespace repquib
