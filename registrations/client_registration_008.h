#pragma once

#include "ui/template/focus_moves.h"
#include "ui/template/screen_template.h"

#include <QVariantMap>

#include <memory>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace Ui {
class ClientScreen1;
class ClientScreen2;
class ClientScreen3;
} // namespace Ui

namespace repquib {

class ClientDetailsScreen;
class ClientRecord;
class ClientSegmentsPanel;
class DateFieldCalendar;
class CodigoEstrangeiro;
class TelaCep;
struct PostalAddress;

// The client registration: one client on two screens side by side (identity, codes
// and the three addresses; contacts, remarks and situation), reached through the page
// buttons of the top bar. The code field chooses the client ("INC" includes one).
class TRepForDet008 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet008(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet008() override;

    // Set by the opener: the client to show (0: none).
    int Cod = 0;
    int CodCliTra = 0;
    int ErroGra = 0;
    int ErrCgc = 0;
    QChar Key2;

    std::unique_ptr<::Ui::ClientScreen1> tela1;
    std::unique_ptr<::Ui::ClientScreen2> tela2;
    std::unique_ptr<::Ui::ClientScreen3> tela3;
    QFrame *Tela2 = nullptr;
    QFrame *Tela3 = nullptr;
    QRadioButton *Pag1 = nullptr;
    QRadioButton *Pag2 = nullptr;
    QRadioButton *Pag3 = nullptr;
    int FazMou = 1;
    // The registers of screen 3.
    ClientDetailsScreen *Detalhes = nullptr;
    // The calendar of the registration date.
    DateFieldCalendar *Cal = nullptr;
    // The client's segments (floating on screen 1).
    ClientSegmentsPanel *TelaSegmento = nullptr;
    TelaCep *PainelCep = nullptr;

    // Handlers.
    void Edit1Enter();
    void Edit1Exit();
    void CgcExit();
    void CgcF2();
    void GraCli1Click();
    void GraCli2Click();
    void SpeedButton10Click();
    void SpeedButton2Click();
    void MostraPagina1();
    void MostraPagina2();
    void MostraPagina3();
    void AssocSegmentoClick();

    // Routines.
    bool CarregaRegistro();
    void LimpaCampos();
    bool GravaCliente();

    // The texts of the record fields by column, as a save writes them.
    QVariantMap valores() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void pointB() override;

private:
    void buildScreens();
    void installKeys();
    void fieldEntered(QWidget *field);
    void fieldLeft(QWidget *field);
    void mostraValores(const QVariantMap &row);
    void aplicaMascara(int mask, const QString &caption);
    void transfereCep(const PostalAddress &address, bool byEnter);
    void pickCity(QLineEdit *city, QLineEdit *uf, bool main);
    // Sends the keyboard back to a field whose value was refused.
    void voltaPara(QWidget *field, LeftAgain again = LeftAgain::Checked);
    // Brings the screen and tab of a field into view; the code field when there is none.
    QWidget *showField(const QString &name);
    void sizeScreens();
    void buildScreen3();
    void CodigoRegiaoEnter();

    // The control of each record field, found by name once: a memo, a choice or an edit.
    struct FieldControl {
        QString control;
        QString column;
        QPlainTextEdit *memo = nullptr;
        QGroupBox *choice = nullptr;
        QLineEdit *edit = nullptr;
    };
    const std::vector<FieldControl> &fieldControls() const;

    std::unique_ptr<ClientRecord> m_record;
    mutable std::vector<FieldControl> m_fieldControls;
    std::vector<CodigoEstrangeiro *> m_codes;
    QString m_loadedCgc;
    bool m_returning = false;
};

extern TRepForDet008 *RepForDet008;

} // namespace repquib
