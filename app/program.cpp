#include "app/program.h"

#include "main_window/main_window_001.h"
#include "app/window_registrations.h"
#include "data/client_module.h"
#include "data/dmtab.h"
#include "data/dmservidor.h"
#include "data/engine_signals.h"
#include "platform/error_dialog.h"
#include "platform/firebird_environment.h"
#include "platform/portuguese_interface.h"
#include "platform/sealed_setting.h"
#include "platform/single_instance.h"
#include "platform/termination_requests.h"

#include <QApplication>

namespace repquib {

void openProgramWindows(QObject *owner)
{
    registerApplicationWindows();
    RepFor001 = new TRepFor001;
    ClientModule1 = new TClientModule1(owner);
    DMServidor = new TDMServidor(owner);
    RepFor001->showMaximized();
    RepFor001->activateWindow();
}

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    usePortugueseInterface();
    // Before any database is opened: the engine leaves these signals to the program, which
    // ends its work at a safe point.
    const TerminationRequests termination;
    if (const QString problem = leaveTerminationSignalsToTheProgram(); !problem.isEmpty()) {
        showErrorDialog(problem);
        return 1;
    }

    const SingleInstance instance(QStringLiteral("PalvoradaQuib"));
    if (instance.alreadyExists()) {
        showErrorDialog(QStringLiteral("Este programa já está sendo executado."));
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("RepQuib"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZIDUVAVADOZUVO"));
    // Passwords typed into the settings file do not stay there readable until their first use.
    sealSettingPasswords();
    if (const QString problem = prepareFirebirdEnvironment(); !problem.isEmpty()) {
        showErrorDialog(problem);
        return 1;
    }
    openProgramWindows(&app);

    // Asked by the system to end (shut-down, logout, Ctrl+C): every event loop ends,
    // also those of the windows open at that moment, and the run ends below as after
    // the main window's own closing.
    QObject::connect(&termination, &TerminationRequests::requested, &app, [] { QCoreApplication::exit(0); });

    QApplication::exec();
    delete RepFor001; // already gone after the main window's own closing
    delete DMTab;     // the database connections close before the instance lock is let go
    return 0;
}

} // namespace repquib
