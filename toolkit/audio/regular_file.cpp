/*
 * Looks up or reads regular files only. Both functions turn a stat result into a FileIdentity
 * through identityOf, which refuses anything that is not a regular file. regularFileIdentity stats
 * the file by name. readRegularFile opens the file first and then checks the open descriptor, so
 * the identity and the bytes come from the same file. FileDescriptor closes that descriptor on
 * every return.
 */
#include "toolkit/audio/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace
{

std::optional<FileIdentity> identityOf(const struct stat &status)
{
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity{
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
        static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor()
    {
        // A failed open leaves -1 here, so nothing is closed for it.
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

std::optional<FileIdentity> regularFileIdentity(const std::string &path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileBytes> readRegularFile(const std::string &path, std::int64_t maxBytes)
{
    // Without O_NONBLOCK, opening a FIFO waits until someone opens its other end.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return std::nullopt;
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0)
        return std::nullopt;
    const std::optional<FileIdentity> identity = identityOf(status);
    // The check comes before any allocation: with maxBytes 1000, a 1001-byte file gives nothing.
    if (!identity || identity->size > maxBytes)
        return std::nullopt;
    FileBytes result{*identity,
                     std::vector<unsigned char>(static_cast<std::size_t>(identity->size))};
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t got =
            ::read(file.get(), result.bytes.data() + done, result.bytes.size() - done);
        // A read interrupted by a signal is retried, not taken as the end of the file.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // shortened meanwhile: what was read is all there is
        done += static_cast<std::size_t>(got);
    }
    // A file shortened while being read keeps only the bytes read, so bytes.size() can be below
    // identity.size.
    result.bytes.resize(done);
    return result;
}
