// Address texts, byte order, and the service and protocol tables.
#include "platform/winsock/posix_net.h"
#include "platform/winsock/winsock_internal.h"

#include <QByteArray>
#include <QtEndian>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace win {

using namespace detail;

u_long inet_addr(const char* cp)
{
    if (!cp)
        return INADDR_NONE;
    const char* p = cp;
    while (*p == ' ')
        ++p;
    u_long address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && *p++ != '.')
            return INADDR_NONE;
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return INADDR_NONE;
        unsigned value = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + unsigned(*p++ - '0');
            // The range check runs inside the digit loop, so a long run of digits is rejected
            // before value can overflow.
            if (value > 255)
                return INADDR_NONE;
        }
        address = (address << 8) | value;
    }
    while (*p == ' ')
        ++p;
    return *p ? INADDR_NONE : htonl(address);
}

char* inet_ntoa(in_addr in)
{
    thread_local char text[16];
    const u_long a = ntohl(in.s_addr);
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(a >> 24), unsigned((a >> 16) & 0xFF),
                  unsigned((a >> 8) & 0xFF), unsigned(a & 0xFF));
    return text;
}

// qToBigEndian swaps bytes on little-endian hosts and leaves them unchanged on big-endian ones, so
// each pair of functions is its own inverse.
u_short htons(u_short hostshort) { return qToBigEndian(hostshort); }
u_short ntohs(u_short netshort) { return qFromBigEndian(netshort); }
u_long htonl(u_long hostlong) { return qToBigEndian(hostlong); }
u_long ntohl(u_long netlong) { return qFromBigEndian(netlong); }

namespace {

// Entries used when the system's tables lack them (minimal systems ship no /etc/services).
struct KnownService {
    const char* name;
    int port;
};
// These entries are consulted only after the system's table has no match, and only when proto is
// null or "tcp".
constexpr KnownService KnownServices[] = {
    {"ftp", 21}, {"ftp-data", 20}, {"telnet", 23}, {"http", 80}, {"socks", 1080},
};

struct KnownProtocol {
    const char* name;
    int number;
};
constexpr KnownProtocol KnownProtocols[] = {{"ip", 0}, {"icmp", 1}, {"tcp", 6}, {"udp", 17}};

// A result entry of the calling thread, kept until its next call.
template <class Entry>
struct LookupResult {
    Entry entry{};
    QByteArray name;
    QByteArray proto;
    // The single null pointer makes an empty alias list.
    char* aliases[1] = {nullptr};
};

} // namespace

servent* getservbyname(const char* name, const char* proto)
{
    if (!RequireStarted())
        return nullptr;
    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    int port = 0;
    std::string official;
    bool found = posixnet::FindService(name, proto, &port, &official);
    const bool tcp = !proto || qstricmp(proto, "tcp") == 0;
    // The !found test makes the first matching entry win, compared without regard to case.
    for (const KnownService& known : KnownServices) {
        if (!found && tcp && qstricmp(known.name, name) == 0) {
            port = known.port;
            official = known.name;
            found = true;
        }
    }
    if (!found) {
        Fail(WSANO_DATA);
        return nullptr;
    }
    // Name and protocol are copied into the thread-local result so that s_name and s_proto stay
    // valid until this thread's next call. That call overwrites them.
    thread_local LookupResult<servent> result;
    result.name = QByteArray::fromStdString(official);
    // A null proto is reported as "tcp", even when the system's table matched under another
    // protocol.
    result.proto = proto ? QByteArray(proto) : QByteArray("tcp");
    result.entry.s_name = result.name.data();
    result.entry.s_aliases = result.aliases;
    // The port is stored in network order, so 21 becomes the bytes 0x00 0x15.
    result.entry.s_port = short(htons(u_short(port)));
    result.entry.s_proto = result.proto.data();
    return &result.entry;
}

protoent* getprotobyname(const char* name)
{
    if (!RequireStarted())
        return nullptr;
    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    int number = 0;
    std::string official;
    bool found = posixnet::FindProtocol(name, &number, &official);
    // The protocol fallback does not depend on any protocol filter, unlike the service one.
    for (const KnownProtocol& known : KnownProtocols) {
        if (!found && qstricmp(known.name, name) == 0) {
            number = known.number;
            official = known.name;
            found = true;
        }
    }
    if (!found) {
        Fail(WSANO_DATA);
        return nullptr;
    }
    thread_local LookupResult<protoent> result;
    result.name = QByteArray::fromStdString(official);
    result.entry.p_name = result.name.data();
    result.entry.p_aliases = result.aliases;
    result.entry.p_proto = short(number);
    return &result.entry;
}

} // namespace win
