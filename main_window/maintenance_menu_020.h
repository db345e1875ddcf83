#pragma once

#include "ui/template/screen_template.h"

class QRadioButton;
class QScrollArea;

namespace repquib {

// The maintenance menu: registrations on the left, back-office functions on the right.
class TRepForDet020 : public TelaPadrao {
    Q_OBJECT
public:
    // mainPar: the main window's option string (position 38 marks a proxy computer).
    TRepForDet020(TDMTab &dm, QString mainPar, QWidget *parent = nullptr);
    ~TRepForDet020() override;

    QScrollArea *ScrollBox2 = nullptr;
    QRadioButton *Pag1 = nullptr;
    QRadioButton *Pag2 = nullptr;
    QRadioButton *Pag3 = nullptr;

    // Opens the window of a button (with the menu's own checks and follow-ups).
    void executa(int window);
    // Shows one of the three pages of the function column.
    void mostraPagina(int page);

protected:
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_mainPar;
};

extern TRepForDet020 *RepForDet020;

} // namespace repquib
