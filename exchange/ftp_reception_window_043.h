#pragma once

#include "exchange/reception_window.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

namespace repquib {

class CamposContaFtp;
class FtpClient;
class SecretBox;

// "RECEBE PEDIDOS  FTP - 043": the central office keeps the computer's FTP account, connects
// to the server and sees what waits in "/PEDIDOS"; "RECEBE PEDIDOS" takes every archive
// waiting (fetched, kept in "CopiaRecebidos", imported, and deleted on the server only when
// its import went through), "ELIMINA POSICIONADO" deletes the selected file on the server
// once the user confirms, and "REPROCESSA " imports a kept archive again.
class TRepForDet043 : public JanelaRecepcao {
    Q_OBJECT
public:
    explicit TRepForDet043(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet043() override;

    QLineEdit *HostTxt = nullptr;
    QLineEdit *PortTxt = nullptr;
    QLineEdit *UserTxt = nullptr;
    QLineEdit *PassTxt = nullptr;
    QPushButton *BitBtn2 = nullptr;       // "GRAVA"
    QPushButton *ConnectButton = nullptr; // "Conectar" / "Descnnectar"
    QLabel *StatusBar1 = nullptr;
    QFrame *Tela3 = nullptr;
    QListWidget *DirectoryListBox = nullptr; // the names in the server folder
    QLineEdit *CurrentDirEdit = nullptr;     // hidden: the server folder
    QPushButton *SpeedButton1 = nullptr;     // "RECEBE PEDIDOS"
    QPushButton *SpeedButton2 = nullptr;     // "ELIMINA POSICIONADO"
    QPushButton *SpeedButton3 = nullptr;     // "REPROCESSA "

    // The key that seals the password (tests use one of their own).
    std::unique_ptr<SecretBox> secrets;
    // "FtpHost.ini" beside the program, where the last server listed is written.
    QString arquivoFtpHost;

    void BitBtn2Click();
    void ConnectButtonClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    bool conectado() const;

    static QString pastaServidor() { return QStringLiteral("/PEDIDOS"); }

protected:
    void pointB() override;

private:
    void buildContent();
    // Lists the server folder into DirectoryListBox; false with the cause when it failed.
    bool ListaPastaServidor(QString &erro);
    void GravaFtpHostIni(const QString &value, const QString &key);
    void desconecta();

    std::unique_ptr<CamposContaFtp> m_campos;
    std::unique_ptr<FtpClient> m_ftp;
};

} // namespace repquib
