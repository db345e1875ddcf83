#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace repquib::testing {

using StoredFile = QPair<QString, QByteArray>;

// Archives of the RAR formats with their files stored uncompressed, laid out by hand from
// the published descriptions of both formats (no RAR writer is at hand): enough to show
// that packages packed by a RAR archiver are read.
QByteArray storedRar4(const QList<StoredFile> &files);
QByteArray storedRar5(const QList<StoredFile> &files);

} // namespace repquib::testing
