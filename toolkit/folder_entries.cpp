/*
 * Builds the rows the folder list shows for one absolute path: one Level entry for each component
 * from the root down, then that folder's direct subfolders. levels splits the path on '/', and
 * subfolders reads the folder through error codes, so an unreadable folder just yields no
 * subfolders. FolderEntries appends the subfolders after the levels, with a depth one past the
 * deepest level.
 */
#include "toolkit/folder_entries.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace
{

std::string lowerCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Case-blind first; names that differ only in case keep a fixed order.
bool alphabetical(const FolderEntry &a, const FolderEntry &b)
{
    const std::string lowerA = lowerCase(a.name);
    const std::string lowerB = lowerCase(b.name);
    // Lowered names decide first; on a tie the raw bytes decide, so "B" sorts before "b".
    return lowerA != lowerB ? lowerA < lowerB : a.name < b.name;
}

std::vector<FolderEntry> levels(const std::string &directory)
{
    // The root row is always there, so "" or "/" still yields one entry at depth 0; scanning
    // starts past the leading slash.
    std::vector<FolderEntry> entries{{FolderEntry::Kind::Level, "/", "/", 0}};
    std::size_t start = 1;
    while (start < directory.size()) {
        std::size_t end = directory.find('/', start);
        if (end == std::string::npos)
            end = directory.size();
        // Empty components from doubled or trailing slashes add no row: "/a//b" gives "/", "/a"
        // (a, depth 1) and "/a//b" (b, depth 2).
        if (end > start) {
            entries.push_back({FolderEntry::Kind::Level, directory.substr(0, end),
                               directory.substr(start, end - start),
                               static_cast<int>(entries.size())});
        }
        start = end + 1;
    }
    return entries;
}

std::vector<FolderEntry> subfolders(const std::string &directory, int depth)
{
    namespace fs = std::filesystem;
    std::vector<FolderEntry> entries;
    std::error_code error;
    // The error_code overloads never throw: a failed open or increment just ends the loop with
    // what was gathered.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code statusError;
        // is_directory follows links, and an entry whose status cannot be read counts as no
        // folder.
        if (!it->is_directory(statusError))
            continue;
        std::string name = it->path().filename().string();
        // Keeps the root's children from getting "//name".
        const std::string path = directory == "/" ? "/" + name : directory + "/" + name;
        entries.push_back({FolderEntry::Kind::Subfolder, path, std::move(name), depth});
    }
    std::sort(entries.begin(), entries.end(), alphabetical);
    return entries;
}

} // namespace

std::vector<FolderEntry> FolderEntries(const std::string &directory)
{
    std::vector<FolderEntry> entries = levels(directory);
    // The depth is the number of level rows, so the subfolders of "/a" (two rows) sit at depth 2.
    const std::vector<FolderEntry> below = subfolders(directory, static_cast<int>(entries.size()));
    entries.insert(entries.end(), below.begin(), below.end());
    return entries;
}
