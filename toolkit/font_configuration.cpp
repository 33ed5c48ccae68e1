/*
 * Starts FcInit on a thread kept in a function-local static, and joins that thread when asked.
 */
#include "toolkit/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace
{

std::thread &reader()
{
    static std::thread thread;
    return thread;
}

} // namespace

void BeginReadingFontConfiguration()
{
    // A second begin before the await starts nothing.
    if (!reader().joinable())
        reader() = std::thread([] { FcInit(); });
}

void AwaitFontConfiguration()
{
    if (reader().joinable())
        reader().join();
}
