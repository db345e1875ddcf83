#pragma once

#include "reports/report_rows.h"
#include "reports/workbook_export.h"

#include <QString>

#include <vector>

namespace repquib {

class TDMTab;

// The items of the situation choice: 0 "TODOS", then "ATIVADOS", "DESATIVADOS",
// "BLOQUEADOS" and "EM POTENCIAL" for the situations 0 to 3.
const QStringList &clientExportSituations();

// The 48 columns of the client export, from "Codigo" to "Ativado/Desat.".
const std::vector<WorkbookColumn> &clientExportColumns();

// The client export: "RELATORIO DE CLIENTES   " in A1, the titles in row 2, one client per
// row from row 3 in the database's order, every cell a text.
WorkbookSheet clientExportSheet();

// The clients of a situation item (0: all), with their region, sales person, group, the
// e-mail of their electronic-invoice settings and their situation in words. Leaves QCli
// on the export's statement. progress gets each client's code.
ReportRows clientExportRows(TDMTab &dm, int situationItem, const RunProgress &progress = {});

// The situation in words: 1 "DESATIVADO", 2 "BLOQUEADO", 3 "EM POTENCIAL", else "ATIVADO".
QString clientSituationText(const QVariant &situacao);

} // namespace repquib
