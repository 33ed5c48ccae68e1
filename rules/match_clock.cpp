/*
 * Advances the match clock by one second and formats both counts as padded text.
 */
#include "rules/match_clock.h"

#include <limits>

namespace kelvane
{

namespace
{
std::string twoDigits(int32_t count)
{
    std::string text = std::to_string(count);
    // Pads only single digits: 7 gives "07", while 125 stays "125".
    if (count < 10)
        text.insert(0, 1, '0');
    return text;
}
} // namespace

ClockSecondResult clockSecond(ClockCounts before)
{
    ClockCounts after = before;
    after.Seconds += 1;
    if (after.Seconds == 60) {
        if (after.Minutes < std::numeric_limits<int32_t>::max())
            after.Minutes += 1;
        after.Seconds = 0;
    }
    return {after, twoDigits(after.Minutes), twoDigits(after.Seconds)};
}

} // namespace kelvane
