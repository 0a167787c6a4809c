// SocketUnsentBytes.
#include "platform/winsock/unsent_bytes.h"

#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_internal.h"

namespace win {

int SocketUnsentBytes(SOCKET s)
{
    const std::shared_ptr<detail::SocketEntry> entry = detail::LookupSocket(s);
    int count = 0;
    // An unknown socket and a failing ioctl both give 0, the same as an empty send queue.
    return entry && posixnet::BytesUnsent(entry->fd, &count) == 0 ? count : 0;
}

} // namespace win
