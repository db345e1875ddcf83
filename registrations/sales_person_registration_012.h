#pragma once

#include "registrations/registration_template.h"

class QCheckBox;

namespace repquib {

// The sales-person registration (VENDEDOR): telephones, bank account, CPF, commission,
// address, remark, the commission-release switch and the password for remote data
// access, kept as a hash in the sales person's VENSEN row.
class TRepForDet012 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet012(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet012() override;

    QCheckBox *ConCom = nullptr;
    QLineEdit *Senha = nullptr;
    QLineEdit *SenhaConfirma = nullptr;

    // "GRAVA": false when nothing was saved.
    bool GravaClick();
    // Deletes the sales person on screen after a question.
    void ExcluiClick();
    // Leaving the CPF field: true when it may be left.
    bool CnpjExit();
    // Leaving the old-password field: false when it does not match the stored one.
    bool SenhaConfirmaExit();
    void DBGrid1TitleClick(int column);

protected:
    void codigoEntered() override;
    void registroCarregado() override;
    bool confereExtras() override;
    QVariantMap valoresExtras() const override;
    void limpaExtras() override;
    bool carregaLinha() override;
    void campoLeft(QWidget *field) override;
    void consultaSemEscolha() override;

private:
    bool m_hasPassword = false; // the sales person on screen has a password stored
};

extern TRepForDet012 *RepForDet012;

} // namespace repquib
