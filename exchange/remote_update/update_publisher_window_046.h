#pragma once

#include "exchange/remote_update/update_publication.h"
#include "ui/template/screen_template.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace repquib {

class PainelPeriodo;

// The central office's window that publishes an update into the Dropbox folder: for one sales
// person their file, or for every computer the general file, with copies of the databases.
class TRepForDet046 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet046(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet046() override;

    // The Dropbox update folder when a caller names one (tests do); empty, it is the one the
    // settings name (or this user's) at the moment it is shown and at each publication.
    QString CaminhoDropBox;
    QString NomArq;
    QString NomPas;
    int FazDat = 0;

    QLabel *Comprimentando = nullptr;
    QLabel *Relogio = nullptr;
    QLabel *Label1 = nullptr; // the update folder, in red
    QComboBox *Vendedor = nullptr;
    PainelPeriodo *Periodo = nullptr;
    QCheckBox *SoPro = nullptr;
    QCheckBox *SoCli = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "Atualizar"
    QLabel *L1 = nullptr;
    QLabel *L2 = nullptr;

    void SpeedButton1Click();
    void Timer2Timer();

    // The record writers of a sales person's file (tests may set their own).
    std::vector<UpdateSectionWriter> escritores;
    // Copies the databases into the folder (tests may make one fail).
    DatabaseCopier copiador;

protected:
    void pointB() override;
    void keyboardShown(bool shown) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContent();
    void VendedorEnter();
    void SoProClick();
    void showProgress(const QString &stage, const QString &detail);
    QString pastaDoDropbox() const;

    QTimer *m_timer2 = nullptr;
};

extern TRepForDet046 *RepForDet046;

} // namespace repquib
