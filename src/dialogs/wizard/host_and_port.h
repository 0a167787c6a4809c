// The host a user types, which may carry its port: "ftp.example.com:2121", "[2001:db8::1]:2121".
#pragma once

#include <QString>

struct THostAndPort {
    QString Host;
    // Empty when the text names no port.
    QString Port;
};

// Splits a typed host into the host and the port after its last ":", when that is a port number
// (1 to 65535). An IPv6 address takes a port only in brackets, which are then dropped; a text
// without a port is the host as typed, trimmed.
THostAndPort SplitHostAndPort(const QString& Typed);
