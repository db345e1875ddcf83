#pragma once

#include "platform/file_copy.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace repquib {

// The moment a master-data database was published, as the update text files carry it:
// the date dd/mm/yyyy in characters 1 to 10 and the time hh:mm:ss in characters 11 to 18.
struct UpdateStamp {
    QDate date;
    QTime time;

    // 25/05/2000 00:00:00: the stamp of a computer that never took an update.
    static UpdateStamp defaultStamp();
    // The stamp of a moment, to the second.
    static UpdateStamp at(const QDateTime &moment);

    // Takes what converts from a line: when the date does not, date and time keep their
    // defaults; when only the time does not, the time keeps its default.
    static UpdateStamp fromLine(const QString &line);
    // Both parts must convert.
    static std::optional<UpdateStamp> parse(const QString &line);

    QString toLine() const;

    friend bool operator==(const UpdateStamp &, const UpdateStamp &) = default;
};

// The general update published for every computer ("GERAL/Geral.txt").
struct GeneralUpdate {
    bool present = false;
    UpdateStamp stamp = UpdateStamp::defaultStamp(); // line 1
    QString password;                                 // line 2, kept in SenhaGeral
};

// Names of the files the update by Dropbox uses.
QString localStampFileName();     // "DatAtuLoc.txt", beside the master-data database
QString publishedStampFileName(); // "DatAtu.txt", in the Dropbox update folder
QString generalUpdateFolderName(); // "GERAL", the subfolder of the general update
QString generalUpdateFileName();  // "GERAL.Txt", in that subfolder

// The general file of the Dropbox folder, its folder and file names matched without regard to
// case (the central office writes "GERAL/GERAL.Txt", older readers asked for "GERAL/Geral.txt");
// empty when there is none.
QString findGeneralUpdateFile(const QString &dropboxFolder);

// The stamp of the database this computer holds: the first line of DatAtuLoc.txt in the
// master-data folder; the default stamp when the file is missing.
UpdateStamp readLocalStamp(const QString &masterDataFolder);
// The stamp of the published database: the last line of DatAtu.txt in the Dropbox folder;
// nothing when the file cannot be read or its last line does not convert.
std::optional<UpdateStamp> readPublishedStamp(const QString &dropboxFolder);
// The general update of the Dropbox folder, when its file exists.
GeneralUpdate readGeneralUpdate(const QString &dropboxFolder);

// Writes a stamp file: the one stamp line ending in CR LF, through a temporary name, so that a
// reader finds the old stamp or the new one, never a part.
CopyResult writeStampFile(const QString &path, const UpdateStamp &stamp);
// Copies the published stamp (DatAtu.txt) over the local one (DatAtuLoc.txt): the update
// it marks has been taken.
CopyResult takePublishedStamp(const QString &dropboxFolder, const QString &masterDataFolder);

} // namespace repquib
