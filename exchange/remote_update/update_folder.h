#pragma once

#include "platform/file_copy.h"

#include <QString>
#include <QStringList>

namespace repquib {

// How a sales person is shown where an update is chosen or read: the code with at least three
// digits, " - ", the name ("007 - ANA").
QString salesPersonEntry(int code, const QString &name);

// The subfolder of the Dropbox update folder and the file of one update. A sales person's update
// is named after the whole code that begins the entry ("VEN007" and "VEN007.Txt"; code 1007
// gives "VEN1007", never sales person 100's names); an entry that does not begin with a code of
// at least three digits, an empty one included, names the general update ("GERAL" and
// "GERAL.Txt").
struct UpdateFileName {
    QString folder;
    QString file;

    bool general() const;
};
UpdateFileName updateFileNameFor(const QString &salesPersonEntry);

// The sales-person code that begins an entry; 0 when it does not begin with one.
int salesPersonCodeOf(const QString &salesPersonEntry);

// The update file in the Dropbox folder (which ends with "/").
QString updateFilePath(const QString &dropboxFolder, const UpdateFileName &name);

// Removes every file directly in a folder but those named in keep (file names); subfolders and
// their files stay.
CopyResult removeFilesOf(const QString &folder, const QStringList &keep = {});

} // namespace repquib
