/*
 * Wraps getcwd and chdir, turning either failure into an EInOutError whose text inOutErrorText
 * picks from errno.
 */
#include "toolkit/folders/current_directory.h"

#include "toolkit/core/exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <unistd.h>

std::string currentDirectory()
{
    // glibc sizes the buffer itself, so no path is too long for it.
    const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    // getcwd returns null and sets errno on failure; errno is read before the exception is built.
    if (!path)
        throw EInOutError(inOutErrorText(errno));
    return path.get();
}

void enterDirectory(const std::string &path)
{
    if (chdir(path.c_str()) != 0)
        throw EInOutError(inOutErrorText(errno));
}

std::string inOutErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Invalid filename";
    case EMFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        // Any other code keeps its number in the text.
        return "I/O error " + std::to_string(errorNumber);
    }
}
