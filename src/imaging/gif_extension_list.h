// TGIFExtensionList: the extensions that precede a frame, in file order.
#pragma once

#include "imaging/gif_extension.h"
#include "imaging/gif_item.h"

class TGIFExtensionList final : public TGIFList<TGIFExtension> {
public:
    explicit TGIFExtensionList(TGIFSubImage* ASubImage);

    TGIFSubImage* SubImage() const { return subImage_; }

    // Reads extensions until an image descriptor, the trailer or the end of the stream; an
    // unregistered label is kept as an unknown extension. Stray bytes between the blocks give the
    // warning "Invalid extension introducer" once and are passed over, so that the extensions
    // before them stay with the frame that follows. The stream is left at the byte that ended the
    // list.
    void LoadFromStream(TStream& Stream) override;

private:
    TGIFSubImage* subImage_;
};
