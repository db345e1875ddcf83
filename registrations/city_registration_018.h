#pragma once

#include "registrations/registration_template.h"

namespace repquib {

class CodigoEstrangeiro;

// The city registration (CIDADE): name, state and the region, a foreign-code field.
class TRepForDet018 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet018(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet018() override;

    int CodRegInt = 0; // the region code of the loaded city

    CodigoEstrangeiro &CodReg() const { return *m_codReg; }
    // Lists the cities whose name contains the text.
    void NomeChange(const QString &text);

protected:
    void codigoEntered() override;
    void registroCarregado() override;

private:
    CodigoEstrangeiro *m_codReg = nullptr;
};

// The open window of the class, null while none is open.
extern TRepForDet018 *RepForDet018;

} // namespace repquib
