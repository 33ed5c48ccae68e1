#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What tells one version of a file from another: the same file unchanged keeps all of these;
// a file replaced, rewritten or touched changes at least one.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend auto operator<=>(const FileIdentity &, const FileIdentity &) = default;
};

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
