#pragma once

#include <QString>

namespace repquib {

// The engine's full validation of a database file, as gfix -v -full runs it, through the
// service manager of the in-process engine: every page, index, record and blob is checked.
// Returns the engine's account of the errors and warnings it found, or of why it could not
// validate the file; empty when the file is sound. The file must not be open elsewhere, and
// the validation may mend what it can (pages nobody uses), so run it on copies.
QString databaseValidationProblems(const QString &path);

} // namespace repquib
