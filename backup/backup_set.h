#pragma once

#include <QDateTime>
#include <QString>

#include <array>

namespace repquib {

struct MainWindowFields;

// The three database files of this computer, as full paths.
struct DatabaseFiles {
    QString main;       // DALMORQUIB_FB.FDB
    QString masterData; // DALMORQUIBTRANS_FB.FDB
    QString local;      // DALMORQUIBLOCAL_FB.FDB

    // Each file in its folder as the start-up read them from ArqDir.txt
    // (GuardaCaminho, GuardaCaminhoTrans, GuardaCaminhoLocal).
    static DatabaseFiles fromFields(const MainWindowFields &fields);
};

// A backup set: a folder named with twelve digits, year, month, day, hour (00 to 23) and
// minute of the moment the copy starts, holding byte copies of the three files.
QString backupSetName(const QDateTime &moment);

// The three files in the order they are copied: master data, local, main.
std::array<QString, 3> backupOrder(const DatabaseFiles &files);

// The file name of a path ("DALMORQUIB_FB.FDB").
QString fileNameOf(const QString &path);

} // namespace repquib
