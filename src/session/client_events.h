// TClientEvents: the handlers of the FTP client's events: the once-a-second progress with the
// transfer window's cancels, status texts, errors, time-outs, the protocol dialogue, state changes,
// the opening and closing of the connection and background exceptions; the end of each request
// goes to the request sequencer.
#pragma once

#include "platform/rtl/exception.h"

#include <QString>
#include <cstdint>
#include <optional>

class TRequestSequencer;
class TSessionCore;
class TSiteConnection;
class TTransferQueue;

// A dialogue line with the argument of a PASS command replaced by " (hidden)": the line is cut
// after the first "PASS", or after a command word that reads PASS in any case.
QString HidePassword(const QString& Line);

// A part of the session engine. GUI thread only.
class TClientEvents {
public:
    TClientEvents(TSessionCore& Session, TSiteConnection& Connection, TTransferQueue& Transfers,
                  TRequestSequencer& Sequencer);

    // Binds the client's events to the handlers below and the end of each request to the
    // sequencer.
    void Bind();

    // At most once a second: the transfer window's texts and bars, cancels from it, the timer.
    void FtpClientProgress(qint64 Count, bool& Abort);
    void FtpClientFtpDisplayStatusEx(const QString& Text);
    // A refused login is asked again; any other error is logged and shown, and ends the session
    // unless it came from a folder, listing, transfer or file command.
    void FtpClientError(const QString& Text);
    // The engine has aborted the request that timed out; the text names what timed out.
    void FtpClientTimeOut();
    // The protocol dialogue into the log, the argument of a PASS command hidden.
    void FtpClientDisplay(QString& Text);
    void FtpClientStateChange();
    void FtpClientSessionConnected(int Error);
    void FtpClientSessionClosed(int Error);
    // Resets the progress counters before each request.
    void ResetProgressCounters();
    // An exception in the client's background work: the user chooses whether the connection is
    // reset (CanClose, and the session ends).
    void FtpClientBgException(Exception& E, bool& CanClose);

private:
    TSessionCore& session_;
    TSiteConnection& connection_;
    TTransferQueue& transfers_;
    TRequestSequencer& sequencer_;
    std::uint32_t nextProgressTick_ = 0;
    std::uint32_t transferStartTick_ = 0;
    qint64 lastProgressCount_ = 0;
    // When the open session greeted; none while no session is open.
    std::optional<std::uint32_t> sessionStartTick_;
};
