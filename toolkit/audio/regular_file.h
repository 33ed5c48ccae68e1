#pragma once

#include "toolkit/audio/file_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The identity of a regular file by name, or nothing for a missing file, a folder, a FIFO, a
// device or a socket. Only looks at the file's entry; never opens it.
std::optional<FileIdentity> regularFileIdentity(const std::string &path);

struct FileBytes {
    FileIdentity identity;
    std::vector<unsigned char> bytes;
};

// The whole content of a regular file of at most maxBytes, or nothing. Opened without waiting:
// a FIFO or device put in the file's place after a look at its entry is still refused.
std::optional<FileBytes> readRegularFile(const std::string &path, std::int64_t maxBytes);
