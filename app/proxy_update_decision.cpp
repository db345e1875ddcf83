/*
 * Picks the start-up step by comparing stamps; the general update is tested first, so it wins even
 * when the sales person's stamp is also later.
 */
#include "app/proxy_update_decision.h"

namespace repquib {

ProxyUpdateStep decideProxyUpdate(const UpdateStamp &local, const std::optional<UpdateStamp> &published,
                                  const GeneralUpdate &general)
{
    const bool sameDayOtherTime = published && published->date == local.date && published->time != local.time;
    const bool generalIsNewer = general.stamp.date > local.date
        || (general.stamp.date == local.date && general.stamp.time > local.time);
    if (general.present && generalIsNewer)
        return ProxyUpdateStep::General;
    if (published && published->date > local.date)
        return ProxyUpdateStep::NewDay;
    // Earlier times count too: local 10:00 against published 09:00 the same day still gives this
    // step.
    if (sameDayOtherTime)
        return ProxyUpdateStep::SameDayNewTime;
    return ProxyUpdateStep::Nothing;
}

} // namespace repquib
