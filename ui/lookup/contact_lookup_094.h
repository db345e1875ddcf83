#pragma once

#include "ui/lookup/lookup_window.h"

namespace repquib {

// The contact lookup: picks a contact (CONTATOS) into QContatos.
class TRepForDet094 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet094(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet094() override;
};

// The open window of the class, null while none is open.
extern TRepForDet094 *RepForDet094;

} // namespace repquib
