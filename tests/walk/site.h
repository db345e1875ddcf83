#pragma once

#include <QString>

#include <array>

namespace repquib::testing::walk {

// The computers of the walk: two sales people's laptops and the central office.
enum class Site { A, B, C };
inline constexpr std::array<Site, 3> kSites{Site::A, Site::B, Site::C};
inline constexpr std::array<Site, 2> kLaptops{Site::A, Site::B};

inline QString siteName(Site site)
{
    return site == Site::A ? QStringLiteral("A") : site == Site::B ? QStringLiteral("B") : QStringLiteral("C");
}

inline int siteIndex(Site site)
{
    return static_cast<int>(site);
}

// The sales person whose laptop it is; the central office types orders for either.
inline int salesPersonOf(Site site)
{
    return site == Site::A ? 1 : site == Site::B ? 2 : 0;
}

inline bool isLaptop(Site site)
{
    return site != Site::C;
}

} // namespace repquib::testing::walk
