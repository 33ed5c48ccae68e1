// Stands for a library someone put in a skin folder under SDL's name. Loaded, it leaves a mark
// in the current folder, and gives none of SDL's functions.

#include <cstdio>

namespace
{

[[gnu::constructor]] void leaveMark()
{
    if (std::FILE *mark = std::fopen("loaded-from-the-skin-folder", "w"))
        std::fclose(mark);
}

} // namespace
