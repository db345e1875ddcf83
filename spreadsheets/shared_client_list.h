#pragma once

namespace repquib {

class TDMTab;

// Gives QCli back the main window's client list ("select * from CLIENTE", clients that are
// neither deactivated nor potential, by name), opened. Throws DbError.
void reopenSharedClientList(TDMTab &dm);

} // namespace repquib
