// Reading the extensions that precede a frame.
#include "imaging/gif_extension_list.h"

#include "imaging/gif_extensions.h"
#include "imaging/gif_frame.h"
#include "imaging/gif_stream_io.h"
#include "imaging/gif_types.h"

#include <utility>

TGIFExtensionList::TGIFExtensionList(TGIFSubImage* ASubImage)
    : TGIFList<TGIFExtension>(ASubImage ? ASubImage->Image() : nullptr), subImage_(ASubImage)
{
}

void TGIFExtensionList::LoadFromStream(TStream& Stream)
{
    uint8_t introducer = 0;
    bool strayBefore = false;
    // The loop ends at the end of the stream as well; only the bytes that start a frame or the
    // trailer are pushed back, so that the frame reader or the image reader sees them.
    while (TryReadByte(Stream, introducer)) {
        if (introducer == 0x2C || introducer == 0x3B) {
            StepBack(Stream);
            return;
        }
        if (introducer != 0x21) {
            // A byte no block starts with: the frame the extensions belong to may still follow.
            if (!std::exchange(strayBefore, true))
                Warning(gsWarning, gifmsg::BadExtensionIntroducer);
            continue;
        }
        strayBefore = false;
        TGIFExtensionClass cls = ResolveExtensionClass(Stream);
        if (!cls)
            cls = GIFExtensionClass<TGIFUnknownExtension>();
        // Each extension reads its block from the introducer on, as TGIFUnknownExtension does, so
        // the stream goes back before it loads.
        StepBack(Stream);
        std::unique_ptr<TGIFExtension> extension = cls->Create(subImage_);
        extension->LoadFromStream(Stream);
        Add(std::move(extension));
    }
}
