#pragma once

#include <cstdint>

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
