/*
 * Builds the folder list's rows for an absolute path: a Level entry per path component from the
 * root, then the folder's direct subfolders in case-blind order. levels splits on '/', and
 * subfolders reads the folder through error codes, so an unreadable folder lists none.
 * sortAlphabetically lowers each name once into a key, sorts the pairs and moves the entries back.
 * FolderEntries gives the subfolders a depth one past the deepest level.
 */
#include "toolkit/folders/folder_entries.h"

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

// Case-blind first; names that differ only in case keep a fixed order. Each name is lowered
// once, not on every comparison.
void sortAlphabetically(std::vector<FolderEntry> &entries)
{
    // Entries are moved into the pairs and left empty until the loop at the end refills every slot
    // in sorted order; the size never changes.
    std::vector<std::pair<std::string, FolderEntry>> keyed;
    keyed.reserve(entries.size());
    for (FolderEntry &entry : entries)
        keyed.emplace_back(lowerCase(entry.name), std::move(entry));
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        // On equal keys the raw names decide, so "B" comes before "b" and the order is fixed.
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        entries[i] = std::move(keyed[i].second);
}

std::vector<FolderEntry> levels(const std::string &directory)
{
    std::vector<FolderEntry> entries{{FolderEntry::Kind::Level, "/", "/", 0}};
    std::size_t start = 1;
    while (start < directory.size()) {
        std::size_t end = directory.find('/', start);
        if (end == std::string::npos)
            end = directory.size();
        // Doubled or trailing slashes add no row: "/a//b" gives "/", "/a" at depth 1 and "/a//b"
        // at depth 2.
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
    // A folder that cannot be opened, or an increment that fails, ends the loop without throwing.
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code statusError;
        // is_directory follows links; an unreadable status counts as no folder.
        if (!it->is_directory(statusError))
            continue;
        std::string name = it->path().filename().string();
        const std::string path = directory == "/" ? "/" + name : directory + "/" + name;
        entries.push_back({FolderEntry::Kind::Subfolder, path, std::move(name), depth});
    }
    sortAlphabetically(entries);
    return entries;
}

} // namespace

std::vector<FolderEntry> FolderEntries(const std::string &directory)
{
    std::vector<FolderEntry> entries = levels(directory);
    // For "/a" there are two level rows, so its subfolders get depth 2.
    const std::vector<FolderEntry> below = subfolders(directory, static_cast<int>(entries.size()));
    entries.insert(entries.end(), below.begin(), below.end());
    return entries;
}
