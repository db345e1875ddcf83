#pragma once

#include <QByteArray>
#include <QString>

namespace repquib::testing {

// One member of a zip container (an .xlsx workbook), empty when it has none.
QByteArray zipEntry(const QString &archive, const QString &member);

} // namespace repquib::testing
