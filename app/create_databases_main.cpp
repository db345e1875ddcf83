// repquib-newdb FOLDER: creates the three databases of a new installation in
// FOLDER/DistribuidoraQuib/DadosFB and writes FOLDER/ArqDir.txt naming them.
#include "app/arqdir_writer.h"
#include "data/db_error.h"
#include "data/fresh_databases.h"
#include "platform/firebird_environment.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // QCoreApplication::arguments() needs this object to exist first.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program's own name is the first argument, so one folder makes two. Exit code 2 means
    // wrong usage, 1 a failure.
    if (args.size() != 2) {
        std::fprintf(stderr, "uso: repquib-newdb PASTA\n");
        return 2;
    }
    // This runs before the first database call, and an empty text means that it succeeded.
    if (const QString problem = repquib::prepareFirebirdEnvironment(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    // Made absolute, so the paths written to ArqDir.txt do not depend on the directory the program
    // was started in.
    const QString home = QDir(args.at(1)).absolutePath();
    const QString folder = home + QStringLiteral("/DistribuidoraQuib/DadosFB");
    try {
        // The databases come first: when creating them throws, no ArqDir.txt is written that names
        // missing files.
        repquib::createFreshDatabases(folder);
        repquib::writeArqDir(home + QStringLiteral("/ArqDir.txt"), folder);
    } catch (const repquib::DbError &error) {
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Bancos de dados criados em %s\n", folder.toLocal8Bit().constData());
    return 0;
}
