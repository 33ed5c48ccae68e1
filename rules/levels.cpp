/*
 * Steps through the difficulty levels in table order, wrapping from the last to the first.
 */
#include "rules/levels.h"

namespace kelvane
{

std::optional<Level> nextLevel(int32_t stepX)
{
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i].step == stepX)
            return Levels[(i + 1) % Levels.size()];
    }
    return std::nullopt;
}

} // namespace kelvane
