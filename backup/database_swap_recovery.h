#pragma once

#include <QString>
#include <QStringList>

namespace repquib {

struct SwapRecovery {
    QStringList finished; // files of an interrupted swap that now hold the new data
    QStringList undone;   // files of an interrupted swap put back as they were
    QStringList problems; // what could not be mended; the files must not be opened

    bool ok() const { return problems.isEmpty(); }
};

// Run at start-up before any connection opens: a swap of database files that a crash or a
// power cut interrupted is finished when all its new files are there and the set opens, and
// undone otherwise, from the marker it left beside one of these files. Then the temporary
// files left beside them are removed (".novo", ".copiando", the ".reescrita" folder of a rewrite,
// an ".anterior" whose live file is there); an ".anterior" whose live file is missing is put back
// in its place.
SwapRecovery recoverDatabaseFiles(const QStringList &liveFiles);

} // namespace repquib
