#pragma once

#include "exchange/remote_update/update_publication.h"

#include <vector>

namespace repquib {

// The writers of the parts of a sales person's update file, in file order before the end record
// "999": the clients ("001" with their memo runs; the client of every order among them) and the
// orders of the period ("006DATA", "006" with "OBS", "008", "007", "088"). The receiving
// computer reads them back with readReceivedUpdate.
std::vector<UpdateSectionWriter> salesPersonFileWriters();

} // namespace repquib
