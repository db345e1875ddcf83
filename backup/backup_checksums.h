#pragma once

#include "platform/file_copy.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace repquib {

// The list of SHA-256 sums a backup set carries beside its files, one line per file as
// sha256sum writes it ("<64 hexadecimal digits>  DALMORQUIB_FB.FDB"), so that a restore
// can tell a file changed after the copy, and a user can check a set with sha256sum -c.
QString checksumListName(); // "VERIFICACAO.SHA256"

// File name -> sum in lower-case hexadecimal.
using ChecksumList = QMap<QString, QByteArray>;

// The SHA-256 sum of a file in lower-case hexadecimal; nothing when it cannot be read.
std::optional<QByteArray> sha256OfFile(const QString &path, const ChunkCallback &onChunk = {});

// Writes the list into the set's folder, replacing one that was there in one step.
CopyResult writeChecksumList(const QString &folder, const ChecksumList &sums);

struct ChecksumListReading {
    enum class State {
        Absent,  // a set made before sets carried one
        Damaged, // there, but not a list of sums (why says what)
        Present,
    };
    State state = State::Absent;
    ChecksumList sums;
    QString why;
};

// Reads the set's list; every line must be a sum and a plain file name.
ChecksumListReading readChecksumList(const QString &folder);

} // namespace repquib
