#pragma once

#include "registrations/registration_template.h"

namespace repquib {

// The segment registration (SEGMENTO): the names of the groups of clients that
// segments attach clients to. A new name that another segment has already is refused.
class TRepForDet075 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet075(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet075() override;

protected:
    bool confereExtras() override;
};

// The notice of a new segment whose name exists.
QString duplicateSegmentMessage(); // "ESTA DESCRICAO JÁ EXISTE"

// True when a segment has this name (compared as stored).
bool segmentNameExists(TDMTab &dm, const QString &name);

extern TRepForDet075 *RepForDet075;

} // namespace repquib
