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
QByteArray compoundFile(const std::vector<CompoundStream> &streams);

} // namespace repquib::testing
