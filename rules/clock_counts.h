#pragma once

#include <cstdint>

namespace kelvane
{

// The match clock's two counts: minutes and seconds of play.
struct ClockCounts {
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    friend bool operator==(const ClockCounts &, const ClockCounts &) = default;
};

} // namespace kelvane
