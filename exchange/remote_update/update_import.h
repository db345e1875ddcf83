#pragma once

#include "orders/sent_order_typing.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace repquib {

class TDMTab;

// What a long run tells its window: the stage of the work (L1) and the record at hand (L2), and
// the moments at which the window may process its pending messages.
struct UpdateProgress {
    std::function<void(const QString &stage, const QString &detail)> show;
    std::function<void()> keepAlive;

    void operator()(const QString &stage, const QString &detail) const
    {
        if (show)
            show(stage, detail);
        tick();
    }
    void tick() const
    {
        if (keepAlive)
            keepAlive();
    }
};

// Asked of the user while a file is imported; true only for Yes. Without one, the answer is No.
using UpdateQuestion = std::function<bool(const QString &question)>;

struct UpdateImportResult {
    bool ok = false;
    QString error;       // why nothing was imported: the file, or its line and field
    int clients = 0;     // clients the file carries
    int orders = 0;      // orders the file carries
    QStringList dropped; // received orders left out, by line (a local unsent order kept in their place)
    QStringList placed;  // received orders stored under another number, and orders sent from here that stay
    QStringList unheld;  // received rows whose texts may have lost characters the file cannot carry
    QStringList moved;   // this computer's clients moved, with their orders, off codes the file replaces
    QList<int> retyped; // orders typed anew from the sender's figures: their rows lacked what was typed
    QList<KeptAsSent> keptAsSent; // of them, those kept at the sender's figures: no typed data gave them
    bool declined = false; // the user would not let them move: nothing was imported (error says so)
};

// Imports a sales person's update file. The whole file is read and checked first (see
// readReceivedUpdate): a file that is not whole and sound is refused, naming its line and field,
// before anything changes. Then, in one transaction over the main and the master-data databases
// (the stock of the orders replaced), its clients and the orders of its period replace the local
// ones (storeReceivedUpdate); when anything fails there, nothing of the file stays.
UpdateImportResult ImportaAtualizacaoRemota(TDMTab &dm, const QString &path, const UpdateProgress &progress = {},
                                            const UpdateQuestion &confirm = {});

} // namespace repquib
