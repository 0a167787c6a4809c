// SocketUnsentBytes: how much of what a connected socket sent the system still holds.
#pragma once

#include "platform/winsock/winsock.h"

namespace win {

// The bytes of connected socket s that the system has not sent, or not seen acknowledged, yet;
// 0 when that cannot be told (no such socket, or a system that does not say).
int SocketUnsentBytes(SOCKET s);

} // namespace win
