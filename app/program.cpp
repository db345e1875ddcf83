#include "app/program.h"

#include "main_window/main_window_001.h"
#include "app/window_registrations.h"
#include "data/client_module.h"
#include "data/dmservidor.h"
#include "platform/error_dialog.h"
#include "platform/firebird_environment.h"
#include "platform/single_instance.h"

#include <QApplication>

namespace repquib {

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);

    const SingleInstance instance(QStringLiteral("PalvoradaQuib"));
    if (instance.alreadyExists()) {
        showErrorDialog(QStringLiteral("Este programa já está sendo executado."));
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("RepQuib"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZIDUVAVADOZUVO"));
    if (const QString problem = prepareFirebirdEnvironment(); !problem.isEmpty()) {
        showErrorDialog(problem);
        return 1;
    }
    registerApplicationWindows();

    RepFor001 = new TRepFor001;
    ClientModule1 = new TClientModule1(&app);
    DMServidor = new TDMServidor(&app);
    RepFor001->showMaximized();
    RepFor001->activateWindow();

    QApplication::exec();
    return 0;
}

} // namespace repquib
