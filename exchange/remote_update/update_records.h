#pragma once

#include "exchange/remote_update/update_import.h"
#include "exchange/remote_update/update_publication.h"

#include <vector>

namespace repquib {

// The record kinds a sales person's update file carries, each a writer at the central office
// and an importer on the receiving computer over the line codec: the clients ("001" with their
// memo runs) and the orders of the period ("006DATA", "006" with "OBS", "008", "007", "088").
// The writers run in file order
// before the end record "999"; the importers are found by record code. A code without an
// importer is skipped line by line, as "999" is. The importers share the state of one file: make
// them anew for each import.
std::vector<UpdateSectionWriter> salesPersonFileWriters();
UpdateImporters salesPersonFileImporters();

} // namespace repquib
