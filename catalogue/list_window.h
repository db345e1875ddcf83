#pragma once

#include "ui/template/screen_template.h"

class QPushButton;
class QVBoxLayout;

namespace repquib {

// A catalogue window whose entry panel saves with GRAVA (BitBtn2) and whose list
// panel loads (SpeedButton1 "SELECIONA") or deletes (SpeedButton12 "ELIMINA
// REGISTRO") the row its grid stands on.
class TelaComLista : public TelaPadrao {
    Q_OBJECT
public:
    using TelaPadrao::TelaPadrao;

    QPushButton *BitBtn2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton12 = nullptr;

    virtual void BitBtn2Click() = 0;
    virtual void SpeedButton1Click() = 0;
    virtual void SpeedButton12Click() = 0;

protected:
    // Adds SELECIONA and ELIMINA REGISTRO under the list panel's grid and binds the
    // three buttons to their handlers; BitBtn2 must be made before.
    void botoesDaLista(QVBoxLayout *panel, QWidget *list);
    // Binds the three buttons to their handlers, for a window that made and placed
    // them itself.
    void ligaBotoes();
};

} // namespace repquib
