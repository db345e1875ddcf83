#pragma once

#include "data/service_manager.h"

#include <QString>

namespace repquib {

// The engine's full validation of a database file, as gfix -v -full runs it, through the
// service manager of the in-process engine: every page, index, record and blob is checked.
// Returns the engine's account of the errors it found (with the warnings beside them), or of why
// it could not validate the file; empty when the file is sound or the engine found warnings
// alone (orphan pages, a pointer page's lagging bits: space, never a row, which the validation
// releases itself). The file must not be open elsewhere, and the validation may mend what it
// can, so run it on copies. A big file takes a while: when `stop` asks first, the validation is
// left to the engine as a kill would leave it (engineWorkLeftRunning()), and this says it was
// stopped.
QString databaseValidationProblems(const QString &path, const ServiceStop &stop = {});

} // namespace repquib
