#pragma once

#include "exchange/order_reception.h"
#include "ui/template/screen_template.h"

#include <functional>

class QPushButton;

namespace repquib {

// What the two windows that receive orders at the central office (by FTP and from the cloud
// folder) share: the work folder, the answers to the import's questions and "REPROCESSA",
// which imports again an archive kept in "CopiaRecebidos".
class JanelaRecepcao : public TelaPadrao {
    Q_OBJECT
public:
    JanelaRecepcao(TDMTab &dm, const QString &titulo, QWidget *parent = nullptr);

    // The work folder of the archives (tests point it elsewhere).
    QString pastaTrabalho = packageWorkFolder();
    // The open-file dialog: given its start folder, the archive chosen, empty when none was.
    // Tests put their own.
    std::function<QString(const QString &startFolder)> AbreArq;

    // "REPROCESSA": empties the work folder, asks for a kept archive and imports it again;
    // the source is not touched. Closes with the orders imported, skipped and failed; a
    // failure is shown with its cause.
    void reprocessa();

protected:
    OrderReception recepcao();
    // Readies the work folder; shows why it could not be and returns false.
    bool preparaPastaTrabalho(OrderReception &recepcao);
    // A push button of these windows.
    QPushButton *botao(const QString &text, const QString &name, QWidget *parent);

    ScreenImportDialog dialogoImportacao;
};

} // namespace repquib
