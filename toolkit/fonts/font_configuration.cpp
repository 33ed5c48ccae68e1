/*
 * Starts FcInit on a thread kept in a function-local Reader, which a later await, or failing that
 * the Reader's destructor at exit, joins.
 */
#include "toolkit/fonts/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace
{

struct Reader {
    std::thread thread;
    // Should the program end before anything awaited the reading.
    ~Reader()
    {
        if (thread.joinable())
            thread.join();
    }
};

Reader &reader()
{
    static Reader reader;
    return reader;
}

} // namespace

void beginReadingFontConfiguration()
{
    // Only one reading runs at a time; a begin while one is pending does nothing.
    if (!reader().thread.joinable())
        reader().thread = std::thread([] { FcInit(); });
}

void awaitFontConfiguration()
{
    // After the join the thread is no longer joinable, so a later begin would read again.
    if (reader().thread.joinable())
        reader().thread.join();
}
