#pragma once

#include "data/schema.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace repquib {

class TDMTab;

// The three database files of this computer, as full paths.
struct DatabaseFiles {
    QString main;       // DALMORQUIB_FB.FDB
    QString masterData; // DALMORQUIBTRANS_FB.FDB
    QString local;      // DALMORQUIBLOCAL_FB.FDB

    // The files the data module's connections use, whatever ArqDir.txt calls them, and the
    // local database of the user who logged in.
    static DatabaseFiles fromConnections(const TDMTab &dm);

    const QString &path(Database db) const;
};

// A backup set: a folder named with twelve digits, year, month, day, hour (00 to 23) and
// minute of the moment the copy starts, holding byte copies of the three files under their
// standard names ("DALMORQUIB_FB.FDB"...), whatever the live files are called.
QString backupSetName(const QDateTime &moment);

// The order in which the files are copied: master data, local, main.
constexpr std::array<Database, 3> kBackupOrder{Database::MasterData, Database::Local, Database::Main};

// A table every database of that kind holds, read to tell that a file opens.
QString knownTableOf(Database db);

// The file name of a path ("DALMORQUIB_FB.FDB").
QString fileNameOf(const QString &path);

} // namespace repquib
