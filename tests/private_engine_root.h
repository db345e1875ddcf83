#pragma once

#include <QString>

namespace repquib::testing {

// A configuration folder of the database engine for a program a test starts, beside the installed
// one: the installed messages, plug-ins and libraries, the character sets copied into a real folder
// (the engine does not find them through a link), and a configuration of its own holding
// `configuration` (lines of firebird.conf). A program started with FIREBIRD set to it runs its
// engine so. Returns the folder.
QString privateEngineRoot(const QString &folder, const QString &configuration);

} // namespace repquib::testing
