#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace repquib::testing {

// A compound file (the container of .xls workbooks and of encrypted .xlsx ones) holding the
// streams given, in its root storage: streams under 4096 bytes in the mini stream, the others
// in sectors of their own, as the office programs write them.
struct CompoundStream {
    QString name;
    QByteArray content;
};

// What a damaged container changes in the file made whole.
struct CompoundDamage {
    int miniFatSectors = 0;       // the mini stream's allocation table made so many sectors long at least
    bool miniChainsLoop = false;  // each chain in the mini stream turns back to its first sector at its end
    bool chainsLoop = false;      // each large stream's chain turns back to its first sector at its end
    quint32 miniCutoff = 4096;    // the size the header gives for streams in the mini stream
};

QByteArray compoundFile(const std::vector<CompoundStream> &streams, const CompoundDamage &damage = {});

} // namespace repquib::testing
