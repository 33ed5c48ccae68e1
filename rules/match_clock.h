#pragma once

#include "rules/clock_counts.h"

#include <string>

namespace kelvane
{

struct ClockSecondResult {
    ClockCounts counts;
    std::string MinutesText; // at least two digits
    std::string SecondsText; // always two digits
};

// One second of the match clock: counts the second, carries a full minute, and gives the
// two texts to show. The minutes stop at the largest count instead of wrapping negative.
ClockSecondResult clockSecond(ClockCounts before);

} // namespace kelvane
