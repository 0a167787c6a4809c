// The drag loop of the test-only programs, which tells the test on standard output how each drag
// of theirs goes: "drag started", "feedback <effect>" whenever the target's answer changes (the
// drop source's GiveFeedback; effect 0 while no target takes the drag), and "drag ended <result>
// <effect>", the numbers in hexadecimal.
//
// On X11 a release of the button drops only once the source has heard the target accept the drag.
// The programs' own windows refuse their own drags (Running() says when one runs), so the first
// feedback with an effect is the other program's answer: a test that waits for it before it lets
// go knows that the drop will happen, however slowly the programs answer on a busy machine.
#pragma once

#include "platform/ole/drag_loop.h"

#include <QByteArray>
#include <cstdio>

namespace announced_drag {

// One line to the test, at once.
inline void Say(const QByteArray& Line)
{
    std::fputs((Line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The drag's own drop source, which it stands in for, reporting each feedback first.
class TFeedbackDropSource : public win::ComObject, public win::IDropSource {
public:
    explicit TFeedbackDropSource(win::IDropSource* Source) : source_(Source) {}

    win::HRESULT QueryInterface(const win::IID& riid, void** ppv) override
    {
        return win::FindInterface(this, riid, ppv,
                                  {{win::IID_IUnknown, static_cast<win::IUnknown*>(this)},
                                   {win::IID_IDropSource, static_cast<win::IDropSource*>(this)}});
    }
    win::HRESULT QueryContinueDrag(win::BOOL fEscapePressed, win::DWORD grfKeyState) override
    {
        return source_->QueryContinueDrag(fEscapePressed, grfKeyState);
    }
    win::HRESULT GiveFeedback(win::DWORD dwEffect) override
    {
        Say("feedback " + QByteArray::number(quint32(dwEffect), 16));
        return source_->GiveFeedback(dwEffect);
    }

private:
    win::ComPtr<win::IDropSource> source_;
};

class TAnnouncedDragLoop : public win::QtDragLoop {
public:
    win::HRESULT Run(win::IDataObject* DataObject, win::IDropSource* DropSource, win::DWORD OkEffects,
                     win::DWORD* Effect) override
    {
        const auto source = win::MakeComObject<TFeedbackDropSource>(DropSource);
        Say("drag started");
        running_ = true;
        const win::HRESULT result = QtDragLoop::Run(DataObject, source.Get(), OkEffects, Effect);
        running_ = false;
        Say("drag ended " + QByteArray::number(quint32(result), 16) + ' ' + QByteArray::number(quint32(*Effect), 16));
        return result;
    }
    // Whether a drag of this program runs.
    bool Running() const { return running_; }

private:
    bool running_ = false;
};

} // namespace announced_drag
