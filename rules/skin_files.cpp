/*
 * Builds skin file paths and checks the current directory for any skin file.
 */
#include "rules/skin_files.h"

#include <unistd.h>

namespace kelvane
{

std::string SkinFilePath(std::string_view directory, std::string_view fileName)
{
    std::string path;
    path.reserve(directory.size() + 1 + fileName.size());
    path.append(directory).append("/").append(fileName);
    return path;
}

bool ContainsSkinFile()
{
    for (const SkinFile &file : SkinFiles) {
        // F_OK tests existence only, and the bare name resolves against the working directory.
        if (access(std::string(file.fileName).c_str(), F_OK) == 0)
            return true;
    }
    return false;
}

} // namespace kelvane
