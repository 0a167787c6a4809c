// TSessionEngine: its parts, built in the order in which they need each other.
#include "session/session_engine.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/string_list.h"

// The parts are built in declaration order, with core_ first, and each takes only parts declared
// before it, so every reference it keeps points at an object that is already built.
TSessionEngine::TSessionEngine(TFtpClient2& Client, const TSessionListeners& Listeners, ILocalPane& LocalPane)
    : core_(Client, Listeners, LocalPane), listing_(core_), transfers_(core_, listing_),
      folders_(core_, listing_, transfers_), connection_(core_, listing_), documents_(core_, transfers_),
      sequencer_(core_, listing_, folders_, transfers_, connection_, documents_),
      events_(core_, connection_, transfers_, sequencer_)
{
}

void TSessionEngine::LogWinsockVersion()
{
    // Each version line is added to the log as a line of its own.
    TStringList lines;
    AddWinsockVersion(lines);
    for (int i = 0; i < lines.Count(); ++i)
        core_.Log.AddLogLine(lines.Strings(i));
}
