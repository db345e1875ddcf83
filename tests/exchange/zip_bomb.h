#pragma once

#include <QString>
#include <QStringList>

namespace repquib::testing {

// A ZIP bomb written by Python's zipfile at `path`: one member of zeros per name, `megabytes` MB
// each, a few KB each once compressed. With `lying` every header declares 100 bytes for each
// member, so only counting what comes out stops it. Returns the path, empty when it could not be
// written.
QString zipBomb(const QString &path, const QStringList &members, int megabytes, bool lying);

} // namespace repquib::testing
