#pragma once

#include "registrations/registration_template.h"

namespace repquib {

// The contacts registration (CONTATOS): people at a represented manufacturer or at a
// client, with the owner chosen in "A quem associar" and its code.
class TRepForDet093 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet093(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet093() override;

    // The owner lookup of the chosen kind: CodAss and NomCon take the pick.
    void BuscaAssociado();
    // Rewrites the birthday as two-digit day and month ("00/00" without digits).
    void AjustaDiaMes();
    // The birthday text for a typed text.
    static QString diaMes(const QString &text);

protected:
    void codigoEntered() override;
    void registroCarregado() override;
    bool confereExtras() override;
    bool localizaCodigo() override;
    void limpaExtras() override;
    void campoLeft(QWidget *field) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool representada() const;
};

// The open window of the class, null while none is open.
extern TRepForDet093 *RepForDet093;

} // namespace repquib
