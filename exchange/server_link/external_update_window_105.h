#pragma once

#include "ui/template/screen_template.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace repquib {

class CodigoEstrangeiro;
class PainelPeriodo;
class RestConnection;

// "Atualização do computador externo - 105": a computer outside the central office replaces its
// clients, manufacturers, catalogue and the orders of a period by the server's ("ATUALIZAR"),
// or loads its company settings, manufacturers and sales people for its first use ("CARREGAR
// DADOS INICIAIS"). Opened from the maintenance menu; takes and returns nothing.
class TRepForDet105 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet105(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet105() override;

    QLineEdit *CodVen = nullptr;         // sales-person code; 0 or empty: all
    QPushButton *SpeedButton3 = nullptr; // "F2": sales-person lookup
    QLabel *LV = nullptr;                // the sales person's name
    QLineEdit *Senha = nullptr;          // remote access password
    PainelPeriodo *Periodo = nullptr;    // its one field, DataInicial, with the calendar
    QLineEdit *DataInicial() const;
    QWidget *Esconde = nullptr;          // covers the activity indicator while nothing runs
    QProgressBar *ActivityIndicator2 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "ATUALIZAR"; shows the progress while it runs
    QPushButton *SpeedButton8 = nullptr; // "CARREGAR DADOS INICIAIS"

    // The connection to the remote application server (the connection module's).
    RestConnection *Conexao = nullptr;
    // Asks for the administrator's password, typed twice; none when the user gives up.
    std::function<std::optional<QString>()> PedeSenhaAdministrador;

    void SpeedButton1Click(); // ATUALIZAR
    void SpeedButton8Click(); // CARREGAR DADOS INICIAIS

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContent();
    // Shows the progress caption and lets the window repaint.
    void mostraProgresso(const QString &caption);
    int leNumPor();
    std::optional<QString> dialogoSenhaAdministrador();

    CodigoEstrangeiro *m_codVen = nullptr;
    QChar m_key2;
    bool m_running = false;
};

extern TRepForDet105 *RepForDet105;

} // namespace repquib
