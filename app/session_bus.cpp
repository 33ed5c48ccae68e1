#include "app/session_bus.h"

#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr char AddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address of no known kind: connecting to it fails at once, and nothing is started.
constexpr char NoBus[] = "disabled:";

// The socket a per-user bus listens on, as libdbus looks for it: a socket of this user.
bool hasUserBus(const QByteArray &runtimeFolder)
{
    if (runtimeFolder.isEmpty())
        return false;
    struct stat status {
    };
    const QByteArray socketPath = runtimeFolder + "/bus";
    return stat(socketPath.constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == getuid();
}

} // namespace

QByteArray sessionBusAddressFor(const QByteArray &givenAddress, const QByteArray &runtimeFolder)
{
    if (!givenAddress.isEmpty() || hasUserBus(runtimeFolder))
        return {};
    return NoBus;
}

void sayWhereTheSessionBusIs()
{
    const QByteArray address =
        sessionBusAddressFor(qgetenv(AddressVariable), qgetenv("XDG_RUNTIME_DIR"));
    if (!address.isEmpty())
        qputenv(AddressVariable, address);
}
