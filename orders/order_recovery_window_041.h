#pragma once

#include "ui/template/screen_template.h"

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace repquib {

// "RECUPERA PEDIDOS - 041": puts an order back as one of the XML copies that the order
// window keeps of it. Opened from the maintenance menu; takes and returns nothing.
class TRepForDet041 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet041(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet041() override;

    QPlainTextEdit *Memo1 = nullptr;     // the user's instructions
    QPushButton *SpeedButton1 = nullptr; // "CLIQUE PARA RECUPERAR"

    // The open-file dialog: given its start folder, the header file chosen ("P*.XML"), empty
    // when none was. Tests put their own.
    std::function<QString(const QString &startFolder)> AbreArq;

    // The recovery: the file chosen, then the order put back from its copy.
    void SpeedButton1Click();

    // The folder where the order window writes its copies, where the dialog starts.
    static QString startFolder();
    static QStringList instructions();
};

extern TRepForDet041 *RepForDet041;

} // namespace repquib
