// MessageDlg through the installed handler, or on standard error.
#include "platform/ui/message_dialogs.h"

#include <cstdio>

namespace {

// The handler is built on first use and stays empty until SetMessageDlgHandler installs one.
TMessageDlgHandler& InstalledMessageDlgHandler()
{
    static TMessageDlgHandler handler;
    return handler;
}

} // namespace

int ModalResultOf(TMsgDlgBtn Button)
{
    switch (Button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    }
    return mrNone;
}

// OK wins when present. Otherwise the result is the first contained button in enum order from
// mbYes to mbYesToAll. It returns false when Buttons holds none of them.
bool DefaultButtonOf(TMsgDlgButtons Buttons, TMsgDlgBtn& Button)
{
    if (Buttons.Contains(mbOK)) {
        Button = mbOK;
        return true;
    }
    for (int b = mbYes; b <= mbYesToAll; ++b) {
        if (Buttons.Contains(TMsgDlgBtn(b))) {
            Button = TMsgDlgBtn(b);
            return true;
        }
    }
    return false;
}

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // The copy lets the handler replace itself during the call without destroying the function
    // that is running.
    const TMessageDlgHandler handler = InstalledMessageDlgHandler();
    if (handler)
        return handler(Msg, DlgType, Buttons);
    std::fprintf(stderr, "%s\n", Msg.toLocal8Bit().constData());
    TMsgDlgBtn button;
    // With no usable button the fallback answers mrCancel.
    return DefaultButtonOf(Buttons, button) ? ModalResultOf(button) : mrCancel;
}

// It returns the previous handler, so a caller can restore it later.
TMessageDlgHandler SetMessageDlgHandler(TMessageDlgHandler Handler_)
{
    return std::exchange(InstalledMessageDlgHandler(), std::move(Handler_));
}
