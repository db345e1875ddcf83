#pragma once

#include <QString>

namespace repquib {

// What the backup copy and the restore ask of the window that runs them.
class BackupUi {
public:
    virtual ~BackupUi() = default;

    // The folder dialog; empty when it was closed without a choice.
    virtual QString chooseFolder(const QString &caption) = 0;
    // The platform's confirmation dialog: true only for Yes.
    virtual bool ask(const QString &question) = 0;
    // The platform's plain message box.
    virtual void inform(const QString &text) = 0;
    // The self-closing message window.
    virtual void MostraMensagem(const QString &text) = 0;
    // The platform's error dialog.
    virtual void showError(const QString &text) = 0;

    // The moving band that shows the program is busy.
    virtual void startProgress() = 0;
    virtual void stopProgress() = 0;
    // Lets the window handle what is pending (paints, the band) during long work.
    virtual void keepAlive() = 0;
    // Waits while the window stays alive.
    virtual void pause(int milliseconds) = 0;
};

} // namespace repquib
