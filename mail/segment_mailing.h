#pragma once

#include <QStringList>

namespace repquib {

class TDMTab;

// The clients of a segment, for an e-mail to all of them: marks them in
// CLIENTE.SELECIONADO (clearing the marks of the other active and blocked clients)
// and returns their usable addresses in the order the database gives them.
// Deactivated and potential clients are never addressed, whatever their mark.
// Throws DbError.
QStringList segmentRecipients(TDMTab &dm, int segment);

// An address worth sending to: not empty, ".." or ".".
bool usableAddress(const QString &address);

} // namespace repquib
