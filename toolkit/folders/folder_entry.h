#pragma once

#include <string>

// What the folder list shows for a folder: the path from the root down, one entry per level,
// then the folder's subfolders.
struct FolderEntry {
    enum class Kind { Level, Subfolder };
    Kind kind;
    std::string path; // absolute, as the operating system spells it
    std::string name; // what the row shows: "/" for the root, else the last part of path
    int depth;        // how far the row is indented
    friend bool operator==(const FolderEntry &, const FolderEntry &) = default;
};
