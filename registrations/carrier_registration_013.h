#pragma once

#include "registrations/registration_template.h"

namespace repquib {

class TelaCep;
struct PostalAddress;

// The carrier registration (TRANSP): name, tax numbers, contact, address with the
// postal-code search, remark.
class TRepForDet013 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet013(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet013() override;

    TelaCep *telaCep() const { return m_telaCep; }

    // Leaving the CNPJ field: true when it may be left.
    bool CnpjExit();
    // F10 in the street field.
    void abreTelaCep();
    void transfere(const PostalAddress &address, bool byEnter);
    // A click on a column title of the list orders it by that column.
    void DBGrid1TitleClick(int column);

protected:
    void campoLeft(QWidget *field) override;
    void consultaSemEscolha() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TelaCep *m_telaCep = nullptr;
};

// The open window of the class, null while none is open.
extern TRepForDet013 *RepForDet013;

} // namespace repquib
