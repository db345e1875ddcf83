#pragma once

#include <QtGlobal>

#include <optional>

namespace repquib {

// The processor time a running process (a child of this one) has taken so far, in
// milliseconds; nothing when the system does not tell it (the process has ended, or it is none
// this process may look at).
std::optional<qint64> processorTimeMs(qint64 processId);

} // namespace repquib
