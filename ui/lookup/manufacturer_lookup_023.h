#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The manufacturer lookup: picks a represented manufacturer (REPRES) into QRep by
// code, name or trade name. Deactivated manufacturers stay out of the list view, and
// out of typed searches unless the caller asks for all.
class TRepForDet023 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet023(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet023() override;

    // Set by the caller: 1 = typed searches also find deactivated manufacturers.
    int Todas = 0;

protected:
    void pointA() override;
};

// The open window of the class, null while none is open.
extern TRepForDet023 *RepForDet023;

// A manufacturer is deactivated when REPRES.ESTADO is 1.
bool manufacturerActive(const QVariant &estado);

} // namespace repquib
