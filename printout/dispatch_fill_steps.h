#pragma once

#include <QString>

namespace repquib {

class TDMTab;
struct FillContext;

// The folder of the dispatch window's order PDFs: the logged-in user's folder + "Email",
// else (nobody logged in, or a user without a folder) "C:\RepQuib\Email" below the data
// folder.
QString dispatchPrintoutFolder(TDMTab &dm);

// The dispatch window's own company heading: the company row is read afresh
// ("SELECT *  FROM usuario", its first row) and its `Prioridade` taken as it is, so a
// row without one stops the printout with the conversion error.
void dispatchCompanyHeading(FillContext &context);
// The same on layout 1, where a `Prioridade` that cannot be read counts as 0.
void dispatchCompanyHeadingGuarded(FillContext &context);

// The dispatch window's client heading: the shared client-name rule, except that a client
// without a name prints no heading, and the window's CodCli follows the client's account
// number at the manufacturer when that is another whole number.
void dispatchClientName(FillContext &context);

} // namespace repquib
