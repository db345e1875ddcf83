#pragma once

#include "data/option_flags.h"
#include "registrations/registration_template.h"

class QCheckBox;
class QFrame;
class QLabel;

namespace repquib {

// The manufacturer registration (REPRES from code 2; row 1 is the own company): the
// identity, address and deactivation of a manufacturer, its option flags row, its
// contacts, and the delete of a manufacturer with everything attached to it.
class TRepForDet022 : public CadastroPadrao {
    Q_OBJECT
public:
    explicit TRepForDet022(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet022() override;

    ManufacturerFlags ParEmp;
    int TipOpe = 0; // 0 new contact, 1 change of the contact clicked in the grid
    int Id = 0;

    QCheckBox *Estado = nullptr;
    QPushButton *SPContatos = nullptr;
    QPushButton *SpeedDel = nullptr; // "EXCLUE"
    QFrame *TelaContatos = nullptr;
    QLabel *Label27 = nullptr;
    QLineEdit *NomFor = nullptr;
    QLineEdit *Cargo = nullptr;
    QLineEdit *Celular = nullptr;
    QLineEdit *EmailFor = nullptr;
    QLineEdit *TelFor = nullptr;
    QLineEdit *Ramal = nullptr;
    QLineEdit *Observacao = nullptr;
    QLineEdit *DiaMesAni = nullptr;
    QTableView *DBGridItem = nullptr;
    QPushButton *BitBtn2Contato = nullptr; // the panel's "GRAVA"
    QPushButton *SpeedButton1Contato = nullptr; // the panel's "Exclue"
    QPushButton *SpeedButton4Contato = nullptr; // "Cancela alteraçao"
    QPushButton *RetFor = nullptr;

    void CodigoExit() override;
    void SpeedDelClick();
    void ConsultaClick();
    void SPContatosClick();
    void DBGridItemCellClick();
    void GravaContatoClick();
    void ExcluiContatoClick();
    void CancelaContatoClick();
    void RetForClick();
    bool DiaMesAniExit();

protected:
    void codigoEntered() override;
    void registroCarregado() override;
    bool confereExtras() override;
    QVariantMap valoresExtras() const override;
    void limpaExtras() override;
    bool carregaLinha() override;
    void campoEntered(QWidget *field) override;

private:
    void buildContactPanel();
    void resetContactPanel();
    bool refuseReserved();

    QueryModel *m_contactsModel = nullptr;
};

// The open window of the class, null while none is open.
extern TRepForDet022 *RepForDet022;

// The postal code as stored: "000000.00" when no digit was typed, else the masked text.
QString storedPostalCode(const QString &maskedText);

// The values a new manufacturer's row gets besides the fields of the window.
QVariantMap newManufacturerDefaults();

} // namespace repquib
