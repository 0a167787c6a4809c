// TCustomWSocket: life cycle, properties, connecting, listening, taking over and closing.
#include "ftp/socket/custom_wsocket.h"

#include "ftp/socket/winsock_library.h"
#include "ftp/socket/wsocket_resolve.h"
#include "platform/rtl/application.h"
#include "platform/rtl/events.h"
#include "platform/system/tick_count.h"

#include <QCoreApplication>
#include <cstring>

using namespace win;

namespace {
// Connect binds a stream socket itself only when the local address differs from this text or a
// local port is set.
const QString DefaultLocalAddr = QStringLiteral("0.0.0.0");
constexpr long ConnectEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CONNECT | FD_CLOSE; // 59
// A listening socket gets no FD_CONNECT; a taken-over socket (DupEvents) is already connected and
// gets no FD_ACCEPT.
constexpr long ListenEvents = FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE;               // 43
constexpr long DupEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;                 // 51
} // namespace

// The object is registered before its window is made and its defaults set; the destructor undoes
// these steps in reverse. Socket messages reach WndProc through this window, and exceptions thrown
// there go to HandleBackGroundException.
TCustomWSocket::TCustomWSocket(TComponent* AOwner) : TComponent(AOwner)
{
    WSocketAddObject();
    FWindowHandle = AllocateHWnd([this](TMessage& Message) { WndProc(Message); },
                                 [this](Exception& E) { HandleBackGroundException(E); });
    AssignDefaultValue();
}

TCustomWSocket::~TCustomWSocket()
{
    // Set first: from here ChangeState and InternalClose call no handlers, and RaiseException
    // throws instead of calling OnError, which the catch below then swallows.
    FDestroying = true;
    try {
        CancelDnsLookup();
        InternalClose(true, 0);
    } catch (...) {
        // Nobody is left to be told that closing failed.
    }
    DeleteBufferedData();
    DeallocateHWnd(FWindowHandle);
    WSocketRemoveObject();
}

// Runs after every close, so Addr and Port must be assigned again before the next Connect: their
// texts stay but their Assigned flags drop. Proto is left assigned as "tcp", and linger is on with
// no time, which makes a close reset the connection.
void TCustomWSocket::AssignDefaultValue()
{
    std::memset(&sin, 0, sizeof sin);
    sin.sin_family = AF_INET;
    FAddrAssigned = false;
    FAddrResolved = false;
    FPortAssigned = false;
    FPortResolved = false;
    FProtoStr = QStringLiteral("tcp");
    FProto = IPPROTO_TCP;
    FType = SOCK_STREAM;
    FProtoAssigned = true;
    FProtoResolved = false;
    FLocalPortStr = QStringLiteral("0");
    FLocalPortNum = 0;
    FLocalPortResolved = false;
    FLocalAddr = DefaultLocalAddr;
    FLingerOnOff = wsLingerOn;
    FLingerTimeout = 0;
    FFlushTimeout = 60;
    FHSocket = INVALID_SOCKET;
    FSelectEvent = 0;
    FState = wsClosed;
    bAllSent = true;
    FCloseInvoked = false;
    FPaused = false;
}

// RaiseException may call OnError instead of throwing; the false then keeps the caller from
// changing the property.
bool TCustomWSocket::ChangeAllowed(const char* Property)
{
    if (FState == wsClosed)
        return true;
    RaiseException(QStringLiteral("Cannot change %1 if not closed").arg(QLatin1String(Property)));
    return false;
}

// Clearing Resolved makes the next Connect or Listen resolve the new text again.
void TCustomWSocket::ChangeAddressPart(const char* Property, const QString& Value, QString& Text,
                                       bool& Assigned, bool& Resolved)
{
    if (!ChangeAllowed(Property))
        return;
    Text = Value;
    Assigned = true;
    Resolved = false;
}

void TCustomWSocket::SetAddr(const QString& Value)
{
    ChangeAddressPart("Addr", Value, FAddrStr, FAddrAssigned, FAddrResolved);
}

void TCustomWSocket::SetPort(const QString& Value)
{
    ChangeAddressPart("Port", Value.trimmed(), FPortStr, FPortAssigned, FPortResolved);
}

void TCustomWSocket::SetProto(const QString& Value)
{
    ChangeAddressPart("Proto", Value.trimmed(), FProtoStr, FProtoAssigned, FProtoResolved);
}

// The address is tested as given and stored trimmed.
void TCustomWSocket::SetLocalAddr(const QString& Value)
{
    if (!ChangeAllowed("LocalAddr"))
        return;
    if (!WSocketIsDottedIP(Value)) {
        RaiseException(QStringLiteral("SetLocalAddr(): Invalid IP address"));
        return;
    }
    FLocalAddr = Value.trimmed();
}

void TCustomWSocket::SetLocalPort(const QString& Value)
{
    if (!ChangeAllowed("LocalPort"))
        return;
    FLocalPortStr = Value.trimmed();
    FLocalPortResolved = false;
}

void TCustomWSocket::SetSendFlags(TSocketSendFlags Value)
{
    if (Value != wsSendNormal && Value != wsSendUrgent) {
        RaiseException(QStringLiteral("Invalid SendFlags"));
        return;
    }
    FSendFlags = Value;
}

// The new state is stored before the handler runs, so the handler reads it; no handler runs when
// the state does not change.
void TCustomWSocket::ChangeState(TSocketState NewState)
{
    const TSocketState OldState = FState;
    FState = NewState;
    // A socket being freed tells nobody: its handlers' owners may be gone already.
    if (OldState != NewState && !FDestroying)
        TriggerChangeState(OldState, NewState);
}

void TCustomWSocket::SocketError(const QString& FuncName)
{
    // Read at once, before any other call can replace the error.
    const int Error = WSAGetLastError();
    const QString Line =
        QStringLiteral("Error %1 in function %2\r\n%3").arg(Error).arg(FuncName, WSocketErrorDesc(Error));
    FLastError = Error;
    // On these two errors the handle is closed here, not through InternalClose: the state becomes
    // closed, but TriggerSessionClosed is not called and the defaults are not reset.
    if (Error == WSAECONNRESET || Error == WSAENOTCONN) {
        if (FHSocket != INVALID_SOCKET) {
            closesocket(FHSocket);
            FHSocket = INVALID_SOCKET;
        }
        ChangeState(wsClosed);
    }
    RaiseException(Line);
}

// With an OnError handler, TriggerError runs and Msg is dropped; only FLastError tells the error.
// Every caller returns after this call, since it may not throw.
void TCustomWSocket::RaiseException(const QString& Msg)
{
    if (OnError && !FDestroying)
        TriggerError();
    else
        throw ESocketException(Msg);
}

bool TCustomWSocket::SetLingerOption()
{
    // wsLingerNoSet leaves the system's linger setting untouched.
    if (FLingerOnOff == wsLingerNoSet)
        return true;
    if (FHSocket == INVALID_SOCKET) {
        RaiseException(QStringLiteral("Cannot set linger option at this time"));
        return false;
    }
    const linger Value{win::u_short(FLingerOnOff == wsLingerOn ? 1 : 0), win::u_short(FLingerTimeout)};
    if (setsockopt(FHSocket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&Value), sizeof Value) != 0) {
        SocketError(QStringLiteral("setsockopt(SO_LINGER)"));
        return false;
    }
    return true;
}

// Binds to the local address and port; port 0 lets the system choose one, which getsockname reads
// back: a bind on 0 that gets port 50123 leaves FLocalPortStr as "50123".
bool TCustomWSocket::BindSocket()
{
    sockaddr_in Local{};
    Local.sin_family = AF_INET;
    Local.sin_port = htons(win::u_short(FLocalPortNum));
    Local.sin_addr = WSocketResolveHost(FLocalAddr);
    if (bind(FHSocket, reinterpret_cast<const sockaddr*>(&Local), sizeof Local) != 0) {
        FLastError = WSAGetLastError();
        RaiseException(QStringLiteral("winsock.bind failed, error #%1").arg(FLastError));
        return false;
    }
    int Len = sizeof Local;
    if (getsockname(FHSocket, reinterpret_cast<sockaddr*>(&Local), &Len) != 0) {
        FLastError = WSAGetLastError();
        RaiseException(QStringLiteral("winsock.getsockname failed, error #%1").arg(FLastError));
        return false;
    }
    FLocalPortNum = ntohs(Local.sin_port);
    FLocalPortStr = QString::number(FLocalPortNum);
    return true;
}

// Each part is resolved once per assignment; a protocol of UDP gives a datagram socket, any other
// a stream socket. The port is kept in sin as the resolver gives it, which Connect turns with
// ntohs for the local port.
void TCustomWSocket::ResolveProtoAndPort()
{
    if (!FProtoResolved) {
        FProto = WSocketResolveProto(FProtoStr);
        FType = FProto == IPPROTO_UDP ? SOCK_DGRAM : SOCK_STREAM;
        FProtoResolved = true;
    }
    if (!FPortResolved) {
        sin.sin_port = WSocketResolvePort(FPortStr, FProtoStr);
        FPortResolved = true;
    }
}

void TCustomWSocket::ResolveAddr()
{
    if (!FAddrResolved) {
        sin.sin_addr = WSocketResolveHost(FAddrStr);
        FAddrResolved = true;
    }
}

void TCustomWSocket::Connect()
{
    // A handle whose state is already closed does not count as in use.
    if (FHSocket != INVALID_SOCKET && FState != wsClosed) {
        RaiseException(QStringLiteral("Connect: Socket already in use"));
        return;
    }
    if (!FPortAssigned) {
        RaiseException(QStringLiteral("Connect: No Port Specified"));
        return;
    }
    if (!FAddrAssigned) {
        RaiseException(QStringLiteral("Connect: No IP Address Specified"));
        return;
    }
    if (!FProtoAssigned) {
        RaiseException(QStringLiteral("Connect: No Protocol Specified"));
        return;
    }
    ResolveProtoAndPort();
    // The local port is resolved once and kept until SetLocalPort clears it.
    if (!FLocalPortResolved) {
        FLocalPortNum = ntohs(WSocketResolvePort(FLocalPortStr, FProtoStr));
        FLocalPortResolved = true;
    }
    ResolveAddr();

    DeleteBufferedData();
    FHSocket = socket(AF_INET, FType, FProto);
    if (FHSocket == INVALID_SOCKET) {
        SocketError(QStringLiteral("Connect (socket)"));
        return;
    }
    FReadCount = 0;
    ChangeState(wsOpened);

    // Without a local port or address the stream socket is left unbound, and connect binds it.
    if (FType == SOCK_STREAM) {
        const int On = 1;
        if (setsockopt(FHSocket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&On), sizeof On) != 0) {
            SocketError(QStringLiteral("setsockopt(SO_REUSEADDR)"));
            return;
        }
        if (!SetLingerOption())
            return;
        if (setsockopt(FHSocket, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&On), sizeof On) != 0) {
            SocketError(QStringLiteral("setsockopt(SO_KEEPALIVE)"));
            return;
        }
        if ((FLocalPortNum != 0 || FLocalAddr != DefaultLocalAddr) && !BindSocket())
            return;
    } else {
        // A datagram socket is always bound, on port 0 when no local port is set. Sending to the
        // broadcast address needs SO_BROADCAST.
        if (!BindSocket())
            return;
        if (sin.sin_addr.s_addr == INADDR_BROADCAST) {
            const int On = 1;
            if (setsockopt(FHSocket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&On), sizeof On) != 0) {
                SocketError(QStringLiteral("setsockopt(SO_BROADCAST)"));
                return;
            }
        }
    }

    // WSAAsyncSelect makes the socket non-blocking and asks for FD_CONNECT before connect starts,
    // so the connect below normally fails with WSAEWOULDBLOCK and its outcome comes later as a
    // window message.
    FSelectEvent = ConnectEvents;
    if (WSAAsyncSelect(FHSocket, FWindowHandle, WM_SOCKET_SELECT, FSelectEvent) != 0) {
        SocketError(QStringLiteral("WSAAsyncSelect"));
        return;
    }

    // A datagram socket has no handshake: it is connected at once, and connect is never called.
    if (FType == SOCK_DGRAM) {
        ChangeState(wsConnected);
        TriggerSessionConnected(0);
        return;
    }
    if (win::connect(FHSocket, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        SocketError(QStringLiteral("Connect"));
        return;
    }
    ChangeState(wsConnecting);
}

// Listen binds to Addr and Port (sin), not to the local address, with a backlog of 5. A stream
// socket goes to bound, then listening; a datagram one passes through listening to connected and
// reports its session at once.
void TCustomWSocket::Listen()
{
    // Only the first missing part is reported, in the order port, protocol, address; WSAEINVAL is
    // set so that SocketError reports it.
    const char* Missing = !FPortAssigned ? "listen: port not assigned"
                          : !FProtoAssigned ? "listen: protocol not assigned"
                          : !FAddrAssigned ? "listen: address not assigned"
                                            : nullptr;
    if (Missing) {
        WSASetLastError(WSAEINVAL);
        SocketError(QLatin1String(Missing));
        return;
    }
    ResolveProtoAndPort();
    ResolveAddr();

    DeleteBufferedData();
    FHSocket = socket(AF_INET, FType, FProto);
    if (FHSocket == INVALID_SOCKET) {
        SocketError(QStringLiteral("socket"));
        return;
    }
    FReadCount = 0;
    if (bind(FHSocket, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
        // Close first, keeping the error, so that a failed bind leaves no socket behind.
        const int Error = WSAGetLastError();
        closesocket(FHSocket);
        FHSocket = INVALID_SOCKET;
        WSASetLastError(Error);
        SocketError(QStringLiteral("Bind"));
        return;
    }
    ChangeState(wsBound);

    if (FType == SOCK_DGRAM) {
        ChangeState(wsListening);
        ChangeState(wsConnected);
        TriggerSessionConnected(0);
    } else {
        if (listen(FHSocket, 5) != 0) {
            SocketError(QStringLiteral("Listen"));
            return;
        }
        ChangeState(wsListening);
    }

    FSelectEvent = ListenEvents;
    if (WSAAsyncSelect(FHSocket, FWindowHandle, WM_SOCKET_SELECT, FSelectEvent) != 0)
        SocketError(QStringLiteral("WSAASyncSelect"));
}

// Gives the accepted handle, or INVALID_SOCKET when accept failed or the socket is not listening,
// after SocketError has reported it.
SOCKET TCustomWSocket::Accept()
{
    if (FState != wsListening) {
        WSASetLastError(WSAEINVAL);
        SocketError(QStringLiteral("not a listening socket"));
        return INVALID_SOCKET;
    }
    sockaddr_in From{};
    int Len = sizeof From;
    const SOCKET Accepted = accept(FHSocket, reinterpret_cast<sockaddr*>(&From), &Len);
    if (Accepted == INVALID_SOCKET)
        SocketError(QStringLiteral("Accept"));
    return Accepted;
}

// Takes over a handle that is already connected; 0 is refused like INVALID_SOCKET. The state
// becomes connected without TriggerSessionConnected.
void TCustomWSocket::Dup(SOCKET NewHSocket)
{
    if (NewHSocket == INVALID_SOCKET || NewHSocket == 0) {
        WSASetLastError(WSAEINVAL);
        SocketError(QStringLiteral("Dup"));
        return;
    }
    if (FState != wsClosed && FHSocket != INVALID_SOCKET) {
        const SOCKET Old = FHSocket;
        // The handle is cleared before closing, so it is gone even when closesocket fails.
        FHSocket = INVALID_SOCKET;
        if (closesocket(Old) != 0) {
            SocketError(QStringLiteral("Dup (closesocket)"));
            return;
        }
    }
    FHSocket = NewHSocket;
    FDrainPosted = false;
    FReadCount = 0;
    if (!SetLingerOption())
        return;
    FSelectEvent = DupEvents;
    if (WSAAsyncSelect(FHSocket, FWindowHandle, WM_SOCKET_SELECT, FSelectEvent) != 0) {
        SocketError(QStringLiteral("WSAAsyncSelect"));
        return;
    }
    ChangeState(wsConnected);
}

void TCustomWSocket::Close() { InternalClose(true, 0); }

// CloseDelayed and Release only post a message; what it does happens when the window next handles
// its messages, after the caller returns.
void TCustomWSocket::CloseDelayed() { PostMessage(FWindowHandle, WM_SOCKET_CLOSE_DELAYED, 0, 0); }

void TCustomWSocket::Release() { PostMessage(FWindowHandle, WM_SOCKET_RELEASE, 0, 0); }

// Linger is forced only for a connected stream socket, and InternalClose is asked not to shut the
// sending side, so the close resets the connection instead of ending it in order.
void TCustomWSocket::Abort()
{
    CancelDnsLookup();
    DeleteBufferedData();
    // Linger on with no time makes closing reset the connection.
    if (FHSocket != INVALID_SOCKET && FState == wsConnected && FType == SOCK_STREAM) {
        FLingerOnOff = wsLingerOn;
        FLingerTimeout = 0;
        SetLingerOption();
    }
    InternalClose(false, 0);
}

void TCustomWSocket::InternalClose(bool bShut, WORD Error)
{
    // With no handle there is nothing to close: only the state and the defaults are set.
    if (FHSocket == INVALID_SOCKET) {
        if (FState != wsClosed)
            ChangeState(wsClosed);
        AssignDefaultValue();
        return;
    }
    if (FState == wsClosed)
        return;
    if (bShut)
        shutdown(FHSocket, SD_SEND);
    const SOCKET Closing = FHSocket;
    // Cleared before closesocket, so a call made while closing sees no socket.
    FHSocket = INVALID_SOCKET;
    // Closing drops the socket's waiting messages, a posted write event too.
    FDrainPosted = false;
    // WSANOTINITIALISED is not reported as an error.
    if (closesocket(Closing) != 0 && WSAGetLastError() != WSANOTINITIALISED) {
        SocketError(QStringLiteral("Disconnect (closesocket)"));
        return;
    }
    ChangeState(wsClosed);
    // FCloseInvoked lets TriggerSessionClosed run at most once until AssignDefaultValue clears it
    // again.
    if (!FDestroying && !FCloseInvoked) {
        FCloseInvoked = true;
        TriggerSessionClosed(Error);
    }
    // A handler that opened the socket again keeps what it set up.
    if (FHSocket == INVALID_SOCKET && FState == wsClosed)
        AssignDefaultValue();
}

void TCustomWSocket::Shutdown(int How)
{
    if (FHSocket != INVALID_SOCKET)
        shutdown(FHSocket, How);
}

void TCustomWSocket::Pause()
{
    FPaused = true;
    // Zero events stops the socket's messages; its result is not checked. Resume asks again for
    // FSelectEvent, the set chosen by the last Connect, Listen or Dup.
    WSAAsyncSelect(FHSocket, FWindowHandle, 0, 0);
}

void TCustomWSocket::Resume()
{
    FPaused = false;
    if (WSAAsyncSelect(FHSocket, FWindowHandle, WM_SOCKET_SELECT, FSelectEvent) != 0)
        SocketError(QStringLiteral("WSAAsyncSelect"));
}

// FFlushTimeout is in seconds, and 0 or less means no limit: 60 stops trying after 60000 ms. The
// unsigned difference of tick counts stays right when the count wraps around. Messages are pumped
// between tries so the socket's events are handled.
void TCustomWSocket::Flush()
{
    const std::uint32_t Start = GetTickCount();
    while (FHSocket != INVALID_SOCKET && !bAllSent) {
        TryToSend();
        if (bAllSent || (FFlushTimeout > 0 && GetTickCount() - Start >= std::uint32_t(FFlushTimeout) * 1000))
            break;
        MessagePump();
    }
}

void TCustomWSocket::WaitForClose()
{
    // Waiting data goes to TriggerDataAvailable; a read of zero bytes that fails with anything but
    // WSAEWOULDBLOCK means the connection is gone. The handle is tested again because a handler
    // may have closed it.
    while (FHSocket != INVALID_SOCKET && FState != wsClosed) {
        MessagePump();
        win::u_long Waiting = 0;
        if (ioctlsocket(FHSocket, FIONREAD, &Waiting) == 0 && Waiting > 0)
            TriggerDataAvailable(0);
        char Probe;
        if (FHSocket == INVALID_SOCKET || (recv(FHSocket, &Probe, 0, 0) == SOCKET_ERROR &&
                                           WSAGetLastError() != WSAEWOULDBLOCK))
            break;
        MessagePump();
    }
}

// Only a connected socket has a peer; a failed getpeername is reported under Call. Both getters
// give "error" when no peer is found.
std::optional<sockaddr_in> TCustomWSocket::ConnectedPeer(const QString& Call)
{
    if (FState != wsConnected)
        return std::nullopt;
    sockaddr_in Peer{};
    if (GetPeerName(Peer, sizeof Peer) != 0) {
        SocketError(Call);
        return std::nullopt;
    }
    return Peer;
}

QString TCustomWSocket::GetPeerAddr()
{
    const std::optional<sockaddr_in> Peer = ConnectedPeer(QStringLiteral("GetPeerName"));
    return Peer ? QString::fromLatin1(inet_ntoa(Peer->sin_addr)) : QStringLiteral("error");
}

QString TCustomWSocket::GetPeerPort()
{
    const std::optional<sockaddr_in> Peer = ConnectedPeer(QStringLiteral("GetPeerPort"));
    return Peer ? QString::number(ntohs(Peer->sin_port)) : QStringLiteral("error");
}

int TCustomWSocket::GetPeerName(sockaddr_in& Name, int NameLen)
{
    return getpeername(FHSocket, reinterpret_cast<sockaddr*>(&Name), &NameLen);
}

int TCustomWSocket::GetSockName(sockaddr_in& saddr, int& saddrlen)
{
    return getsockname(FHSocket, reinterpret_cast<sockaddr*>(&saddr), &saddrlen);
}

// Only a bound, connected or listening socket is asked; failures are not reported, and the getters
// give "error".
std::optional<sockaddr_in> TCustomWSocket::LocalName()
{
    if (FState != wsBound && FState != wsConnected && FState != wsListening)
        return std::nullopt;
    sockaddr_in Local{};
    int Len = sizeof Local;
    if (GetSockName(Local, Len) != 0)
        return std::nullopt;
    return Local;
}

QString TCustomWSocket::GetXPort()
{
    const std::optional<sockaddr_in> Local = LocalName();
    return Local ? QString::number(ntohs(Local->sin_port)) : QStringLiteral("error");
}

QString TCustomWSocket::GetXAddr()
{
    const std::optional<sockaddr_in> Local = LocalName();
    return Local ? QString::fromLatin1(inet_ntoa(Local->sin_addr)) : QStringLiteral("error");
}

// A single-threaded socket lets the application process its messages; a multithreaded one pumps
// its own and marks itself terminated when PumpMessages returns false, then runs Qt's pending
// events too.
void TCustomWSocket::MessagePump()
{
    if (!FMultiThreaded) {
        if (Application)
            Application->ProcessMessages();
        return;
    }
    if (!PumpMessages())
        FTerminated = true;
    QCoreApplication::processEvents();
}
