#pragma once

#include "registrations/registration_template.h"

class QCheckBox;

namespace repquib {

// The user registration (USUSEN): name, login password (kept as a hash), own folder
// with its local database copy, linked sales person and "Restringir acesso".
class TRepForDet049 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet049(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet049() override;

    // The installation's local-database folder, with its closing separator.
    QString GuardaCaminhoLocal;

    QCheckBox *ResAce = nullptr;
    QLineEdit *Senha = nullptr;
    QLineEdit *Confirma = nullptr;

    bool GravaClick();
    void ExcluiClick();
    bool ConfirmaExit();
    bool CodVenExit();
    // Lists the users whose names hold the text.
    void NomeChange(const QString &text);

protected:
    void registroCarregado() override;
    bool carregaLinha() override;
    void limpaExtras() override;
    void campoLeft(QWidget *field) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void consultaVendedor();
};

extern TRepForDet049 *RepForDet049;

} // namespace repquib
