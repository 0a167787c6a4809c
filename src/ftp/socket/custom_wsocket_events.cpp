// TCustomWSocket: the private messages, readiness notifications, the receive loop and the events.
#include "ftp/socket/custom_wsocket.h"

#include "ftp/socket/handler_guard.h"
#include "platform/rtl/events.h"
#include "platform/system/tick_count.h"

using namespace win;

// Dispatches the socket's private messages. The select and host look-up messages go to their
// handlers, and WM_SOCKET_CLOSE_DELAYED and WM_SOCKET_RELEASE carry out the close and the free
// that CloseDelayed and Release post.
void TCustomWSocket::WndProc(TMessage& MsgRec)
{
    switch (MsgRec.Msg) {
    case WM_SOCKET_SELECT:
        HandleSelect(MsgRec);
        break;
    case WM_SOCKET_HOST_BY_NAME:
        HandleHostByName(MsgRec);
        break;
    case WM_SOCKET_HOST_BY_ADDR:
        HandleHostByAddr(MsgRec);
        break;
    case WM_SOCKET_CLOSE_DELAYED:
        Close();
        break;
    case WM_SOCKET_RELEASE:
        // The object frees itself inside its own handler, so the break must stay the last step: no
        // member may be touched after the delete.
        delete this;
        break;
    case WM_SOCKET_TEST_EXCEPTION:
        throw ESocketException(QStringLiteral("Test exception in WSocket"));
    default:
        break;
    }
}

// An exception met in the background aborts the socket, unless an OnBgException handler clears
// CanClose.
void TCustomWSocket::HandleBackGroundException(Exception& E)
{
    bool CanClose = true;
    Fire(OnBgException, this, E, CanClose);
    if (CanClose)
        Abort();
}

void TCustomWSocket::HandleSelect(TMessage& MsgRec)
{
    // A notification for a handle other than the current one is dropped, and so is one that
    // arrives while the socket is paused.
    if (FHSocket == INVALID_SOCKET || MsgRec.WParam != FHSocket || FPaused)
        return;
    const WORD Event = WSAGETSELECTEVENT(MsgRec.LParam);
    const WORD Error = WSAGETSELECTERROR(MsgRec.LParam);
    // Events are handled in the order connect, read, write, accept, close. After each handler the
    // method stops unless Guard.Unchanged still holds.
    const HandlerGuard Guard(this);

    if ((Event & FD_CONNECT) && FState != wsConnected) {
        ChangeState(wsConnected);
        TriggerSessionConnected(Error);
        if (!Guard.Unchanged())
            return;
        // A failed connect still reports OnSessionConnected, with its error, before anything else
        // happens. Then the socket is closed, unless the handler already closed it.
        if (Error != 0 && FState != wsClosed) {
            Close();
            return;
        }
    }
    if (Event & FD_READ) {
        // Data can be signalled before the connect notification is handled. The socket is marked
        // connected first, so OnSessionConnected comes before the first OnDataAvailable.
        if (FState != wsConnected) {
            ChangeState(wsConnected);
            TriggerSessionConnected(Error);
            if (!Guard.Unchanged())
                return;
        }
        ReceiveLoop(Error, false);
        if (!Guard.Unchanged())
            return;
    }
    if (Event & FD_WRITE) {
        // Clears the mark that Send sets when it posts a drain message, so the next send that
        // drains can post one again.
        FDrainPosted = false;
        TryToSend();
        if (!Guard.Unchanged())
            return;
        if (bAllSent) {
            TriggerDataSent(Error);
            if (!Guard.Unchanged())
                return;
        }
    }
    if (Event & FD_ACCEPT) {
        TriggerSessionAvailable(Error);
        if (!Guard.Unchanged())
            return;
    }
    // A close notification is skipped while the socket is still connecting. Otherwise the rest of
    // the data is read without the time slice, and OnSessionClosed fires at most once, because
    // TryToSend sets FCloseInvoked when it reports the close itself.
    if ((Event & FD_CLOSE) && FState != wsConnecting) {
        ReceiveLoop(Error, true);
        if (!Guard.Unchanged())
            return;
        if (!FCloseInvoked) {
            FCloseInvoked = true;
            TriggerSessionClosed(Error);
            if (!Guard.Unchanged())
                return;
        }
        if (FState != wsClosed)
            Close();
    }
}

// Offers the waiting data round by round. A round that took nothing from the network ends the
// loop (a handler that reads nothing would otherwise be called for ever); the next read event
// offers the data again. So does a read event that has read for DataSliceMs: then the event
// loop gets its turn, and the data still waiting brings the next read event.
void TCustomWSocket::ReceiveLoop(WORD Error, bool AllData)
{
    const HandlerGuard Guard(this);
    const std::uint32_t sliceStart = GetTickCount();
    while (true) {
        FLastError = 0;
        const qint64 Before = FReceivedTotal;
        // Without a handler, the loop reads and drops up to 1024 bytes itself. WSAEWOULDBLOCK
        // means nothing was waiting, and LastError stays at 0.
        if (!TriggerDataAvailable(Error)) {
            char Discard[1024];
            if (DoRecv(Discard, sizeof Discard, 0) < 0) {
                if (WSAGetLastError() != WSAEWOULDBLOCK)
                    FLastError = WSAGetLastError();
                return;
            }
        }
        if (!Guard.Unchanged())
            return;
        if (!AllData && (FComponentOptions & wsoNoReceiveLoop))
            return;
        if (FReceivedTotal == Before)
            return;
        // The unsigned difference survives the tick counter wrapping around. A slice that started
        // at 0xFFFFFFF8 and is now at 0x00000004 gives 12, which is at least DataSliceMs, so the
        // loop yields.
        if (!AllData && std::int32_t(GetTickCount() - sliceStart) >= DataSliceMs)
            return;
        if (GetRcvdCount() <= 0 || FLastError != 0)
            return;
    }
}

bool TCustomWSocket::TriggerDataAvailable(WORD Error)
{
    if (!OnDataAvailable)
        return false;
    Fire(OnDataAvailable, this, Error);
    return true;
}

void TCustomWSocket::TriggerSessionAvailable(WORD Error) { Fire(OnSessionAvailable, this, Error); }

void TCustomWSocket::TriggerSessionConnected(WORD Error) { Fire(OnSessionConnected, this, Error); }

void TCustomWSocket::TriggerSessionClosed(WORD Error) { Fire(OnSessionClosed, this, Error); }

void TCustomWSocket::TriggerDataSent(WORD Error) { Fire(OnDataSent, this, Error); }

void TCustomWSocket::TriggerChangeState(TSocketState OldState, TSocketState NewState)
{
    Fire(OnChangeState, this, OldState, NewState);
}

void TCustomWSocket::TriggerDnsLookupDone(WORD Error) { Fire(OnDnsLookupDone, this, Error); }

void TCustomWSocket::TriggerError() { Fire(OnError, this); }
