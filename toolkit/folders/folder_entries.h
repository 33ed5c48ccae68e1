#pragma once

#include "toolkit/folders/folder_entry.h"

#include <string>
#include <vector>

// The entries for an absolute folder path in the operating system's form. Subfolders come in
// alphabetical order without regard to case ("." and ".." are not listed); a folder whose
// content cannot be read lists none. Links to folders count as folders.
std::vector<FolderEntry> FolderEntries(const std::string &directory);
