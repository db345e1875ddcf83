#include "data/fixed_point.h"

#include <array>
#include <cmath>
#include <iterator>

namespace repquib {

namespace {

// 10 to the power of a column's scale (0 to 18 places), exactly as std::pow gives it.
double powerOfTen(int places)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return places >= 0 && places < static_cast<int>(std::size(kPowers)) ? kPowers[places] : std::pow(10.0, places);
}

} // namespace

double fixedPointUnits(double value, int places)
{
    return std::floor(0.5 + value * powerOfTen(places));
}

double fixedPointValue(std::int64_t units, int places)
{
    // 10 to the power of minus the places, as std::pow gives it, worked out once.
    static const auto kInverses = [] {
        std::array<double, 19> inverses{};
        for (int at = 0; at < static_cast<int>(inverses.size()); ++at)
            inverses[static_cast<std::size_t>(at)] = std::pow(10.0, -at);
        return inverses;
    }();
    const double inverse = places >= 0 && places < static_cast<int>(kInverses.size())
        ? kInverses[static_cast<std::size_t>(places)]
        : std::pow(10.0, -places);
    return static_cast<double>(units) * inverse;
}

double keptInFixedPoint(double value, int places)
{
    const double units = fixedPointUnits(value, places);
    if (!std::isfinite(units) || units >= 9.2e18 || units <= -9.2e18)
        return value;
    return fixedPointValue(static_cast<std::int64_t>(units), places);
}

} // namespace repquib
