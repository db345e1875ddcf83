#pragma once

#include "app/startup_client_list.h"
#include "data/main_window_fields.h"

#include <QString>

namespace repquib {

class TDMTab;

// What the start-up asks of the main window.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    virtual void MostraMensagem(const QString &text) = 0;
    // The platform's error dialog, for failures that stop the start-up.
    virtual void showError(const QString &text) = 0;
    // Shows the login window; true when a user logged in.
    virtual bool showLogin() = 0;
    // The alternative list of client names was loaded.
    virtual void setClientNames(const ClientListNames &names) = 0;
    // The client list is ready to be shown (its query is open).
    virtual void showClientList() = 0;
    // Starts the main window's fade-out, which ends the program.
    virtual void FechaTela() = 0;
    // The databases are being written anew, which takes minutes on a big one: shows the database
    // under way (its file, its number among them and how many they are) until rewriteEnded().
    virtual void showRewriting(const QString &database, int number, int count)
    {
        Q_UNUSED(database);
        Q_UNUSED(number);
        Q_UNUSED(count);
    }
    virtual void rewriteEnded() {}
};

enum class StartupResult {
    Ready,    // the client list is open and usable
    Failed,   // an error stopped the start-up; it runs again at a later activation
    Ending,   // the program is ending (no ArqDir.txt, login given up, settings unreadable, the
              // system asked it to end: what the start-up left undone, the next start does)
};

// Brings the system up on the databases named in ArqDir.txt.
class Startup {
public:
    Startup(TDMTab &dm, MainWindowFields &fields, StartupClientList &clients, StartupUi &ui, QString arqDirPath);

    // The folders of the three databases from ArqDir.txt; without the file the notice
    // is shown and the program ends (false).
    bool readDatabaseFolders();
    // The whole start-up procedure; may run again after database files were replaced.
    StartupResult IniciaSistema();
    // Empties the open-window registry.
    void LimpaProgramasAbertos();

private:
    void applyArqDir();
    void recoverDatabaseFiles();
    void settleInterruptedCommits();
    void storeTakenOverFigures();
    void retypeKeptOrders();
    void calculateLeftOrders();
    // False when the system asked the program to end meanwhile.
    bool protectPasswords();
    bool openParEmp();
    bool login();
    void finish();

    TDMTab &m_dm;
    MainWindowFields &m_fields;
    StartupClientList &m_clients;
    StartupUi &m_ui;
    QString m_arqDirPath;
};

// The notice when ArqDir.txt is missing.
QString semArqDirMessage();

} // namespace repquib
