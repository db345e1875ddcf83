#pragma once

#include "exchange/central_list_window.h"
#include "exchange/ftp_account.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace repquib {

namespace Ui {
class FtpPanel042;
}

class CamposContaFtp;
class SecretBox;

// "ENVIA PEDIDOS CENTRAL": lists the orders taken on this computer, and "Enviar por ftp"
// opens the panel Tela3 with the computer's FTP account, where "Conectar" logs in and
// "Enviar" uploads the package of the marked orders into "/PEDIDOS". The orders are marked
// as sent only once the server holds the whole package; the account of such a send is kept as
// the computer's, as "GRAVA" would.
class TRepForDet042 : public JanelaEnvioCentral {
    Q_OBJECT
public:
    explicit TRepForDet042(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet042() override;

    QFrame *Tela3 = nullptr;
    QLineEdit *HostTxt = nullptr;
    QLineEdit *PortTxt = nullptr;
    QLineEdit *UserTxt = nullptr;
    QLineEdit *PassTxt = nullptr;
    QPushButton *BitBtn2 = nullptr;       // "GRAVA"
    QPushButton *ConnectButton = nullptr; // "Conectar" / "Desconectar"
    QPushButton *SpeedButton1 = nullptr;  // "Enviar"
    QPushButton *SpeedButton15 = nullptr; // "CANCELA"
    QLabel *StatusBar1 = nullptr;

    // The key that seals the password (tests use one of their own).
    std::unique_ptr<SecretBox> secrets;

    // "Enviar por ftp".
    void CadGruCliClick() override;
    void BitBtn2Click();
    void ConnectButtonClick();
    void SpeedButton1Click();
    void SpeedButton15Click();

    bool conectado() const;

protected:
    const PrintoutPolicy &politicaImpressao() const override;

private:
    void desconecta();

    std::unique_ptr<Ui::FtpPanel042> m_panel;
    std::unique_ptr<CamposContaFtp> m_campos;
    std::unique_ptr<FtpClient> m_ftp;
};

} // namespace repquib
