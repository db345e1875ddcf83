#pragma once

#include "app/update_stamps.h"

#include <optional>

namespace repquib {

// What a proxy computer does at start-up with what the central office published.
enum class ProxyUpdateStep {
    General,        // a general update is waiting: take the published master data, show the general panel
    NewDay,         // published on a later day: take it over with the connection closed, sales-person panel
    SameDayNewTime, // published again the same day at another time: take it over, AtuVen, sales-person panel
    Nothing,
};

// Compares the stamps. The general update is offered when its file exists and its stamp, date
// and time, is later than the local one: a computer that took the published databases since
// (the general update, or the proxy's) holds a later stamp, and later publications for a
// sales person are offered as such, whether or not the general file is still in the folder.
// Otherwise the sales person's update is offered when the published stamp is of a later day,
// or of the local day at another time. Without a published stamp the comparisons that use it
// are false.
ProxyUpdateStep decideProxyUpdate(const UpdateStamp &local, const std::optional<UpdateStamp> &published,
                                  const GeneralUpdate &general);

} // namespace repquib
