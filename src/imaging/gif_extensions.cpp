// Graphic control, plain text, comment and unknown extensions.
#include "imaging/gif_extensions.h"

#include "imaging/gif_exception.h"
#include "imaging/gif_frame.h"
#include "imaging/gif_stream_io.h"

#include <algorithm>

namespace {

// The block size of the plain-text fields.
constexpr uint8_t PlainTextFieldsSize = 12;

} // namespace

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage* ASubImage) : TGIFExtension(ASubImage)
{
    if (ASubImage && !ASubImage->GraphicControlExtension())
        ASubImage->SetGraphicControlExtension(this);
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension()
{
    TGIFSubImage* frame = SubImage();
    if (!frame)
        return;
    if (Transparent())
        frame->SetTransparent(false);
    if (frame->GraphicControlExtension() == this)
        frame->SetGraphicControlExtension(nullptr);
}

void TGIFGraphicControlExtension::SetTransparent(bool Value)
{
    flags_ = Value ? uint8_t(flags_ | TransparentFlag) : uint8_t(flags_ & ~TransparentFlag);
    if (SubImage())
        SubImage()->SetTransparent(Value);
}

void TGIFGraphicControlExtension::SetDisposal(uint8_t Value)
{
    flags_ = uint8_t((flags_ & ~0x1C) | (Value & 7) << 2);
}

void TGIFGraphicControlExtension::SaveData(TStream& Stream)
{
    uint8_t bytes[6] = {4, flags_, 0, 0, transparentIndex_, 0};
    PutU16(bytes + 2, delay_);
    Stream.WriteBuffer(bytes, sizeof bytes);
}

void TGIFGraphicControlExtension::LoadData(TStream& Stream)
{
    // Other writers make blocks of other sizes: the four bytes of the fields come first in a
    // longer block, a shorter one holds no usable fields, and whatever follows goes by its length.
    uint8_t size = 0;
    uint8_t bytes[255] = {};
    if (!TryReadByte(Stream, size) || Stream.Read(bytes, size) != size)
        Warning(gsWarning, gifmsg::PrematureEOF);
    else if (size > 0)
        SkipSubBlocks(Stream);
    if (size < 4)
        std::fill(bytes, bytes + 4, 0);
    flags_ = bytes[0];
    delay_ = GetU16(bytes + 1);
    transparentIndex_ = bytes[3];
    if (Transparent() && SubImage())
        SubImage()->SetTransparent(true);
}

void TGIFGraphicControlExtension::CheckTransparentColorIndex()
{
    TGIFSubImage* frame = SubImage();
    // The index counts only for a transparent frame; others often hold any value there.
    if (!Transparent() || !frame)
        return;
    // An index outside the colours the frame is shown with makes no pixel transparent: the frame
    // is shown opaque, and the block stays as the file has it.
    if (transparentIndex_ >= frame->ShownColorCount()) {
        Warning(gsWarning, gifmsg::BadColorIndex);
        frame->SetTransparent(false);
    }
}

void TGIFTextExtension::SaveData(TStream& Stream)
{
    uint8_t bytes[13] = {PlainTextFieldsSize};
    PutU16(bytes + 1, Left);
    PutU16(bytes + 3, Top);
    PutU16(bytes + 5, GridWidth);
    PutU16(bytes + 7, GridHeight);
    bytes[9] = CellWidth;
    bytes[10] = CellHeight;
    bytes[11] = TextColorIndex;
    bytes[12] = BackgroundColorIndex;
    Stream.WriteBuffer(bytes, sizeof bytes);
    WriteStrings(Stream, Text);
}

void TGIFTextExtension::LoadData(TStream& Stream)
{
    // The fields are the first twelve bytes of the block; a block of another size keeps what it
    // has of them, and the text goes by the sub-blocks after it.
    uint8_t bytes[256] = {};
    bytes[0] = ReadGIFByte(Stream);
    ReadCheck(Stream, bytes + 1, bytes[0]);
    Left = GetU16(bytes + 1);
    Top = GetU16(bytes + 3);
    GridWidth = GetU16(bytes + 5);
    GridHeight = GetU16(bytes + 7);
    CellWidth = bytes[9];
    CellHeight = bytes[10];
    TextColorIndex = bytes[11];
    BackgroundColorIndex = bytes[12];
    Text = ReadStrings(Stream);
}

void TGIFCommentExtension::SaveData(TStream& Stream)
{
    WriteStrings(Stream, Text);
}

void TGIFCommentExtension::LoadData(TStream& Stream)
{
    Text = ReadStrings(Stream);
}

void TGIFUnknownExtension::LoadFromStream(TStream& Stream)
{
    if (ReadGIFByte(Stream) != 0x21)
        throw GIFException(gifmsg::BadExtensionIntroducer);
    label_ = ReadGIFByte(Stream);
    LoadData(Stream);
}

void TGIFUnknownExtension::SaveData(TStream& Stream)
{
    WriteSubBlocks(Stream, Blocks);
}

void TGIFUnknownExtension::LoadData(TStream& Stream)
{
    Blocks = ReadSubBlocks(Stream);
}
