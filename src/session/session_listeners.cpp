// TSessionListeners: the quiet listeners the session has until the window's are wired.
#include "session/session_listeners.h"

#include "session/transfer_ui.h"

TSessionListeners TSessionListeners::Quiet()
{
    static TQuietListeners quiet;
    static TQuietTransferUI prompts;
    return {&quiet, &quiet, &quiet, &prompts};
}
