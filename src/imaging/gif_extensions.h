// The standard extensions: graphic control (timing, disposal, transparency), plain text, comment;
// and the extensions of labels no class is registered for.
#pragma once

#include "imaging/gif_extension.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>

// What becomes of a frame's area before the next frame is drawn.
enum TDisposalMethod : uint8_t { dmUndefined, dmNoDisposal, dmBackground, dmPrevious };

// Label 0xF9. The first one made for a frame is the frame's graphic control extension; the
// transparent flag of the block and the frame's transparent flag go together.
class TGIFGraphicControlExtension final : public TGIFExtension {
public:
    explicit TGIFGraphicControlExtension(TGIFSubImage* ASubImage);
    ~TGIFGraphicControlExtension() override;

    uint8_t ExtensionLabel() const override { return 0xF9; }

    bool Transparent() const { return flags_ & TransparentFlag; }
    void SetTransparent(bool Value);
    bool UserInput() const { return flags_ & UserInputFlag; }
    // Bits 2 to 4 of the flags; values above dmPrevious are kept as they are.
    uint8_t Disposal() const { return uint8_t((flags_ >> 2) & 7); }
    void SetDisposal(uint8_t Value);
    // In hundredths of a second.
    uint16_t Delay() const { return delay_; }
    void SetDelay(uint16_t Value) { delay_ = Value; }
    uint8_t TransparentColorIndex() const { return transparentIndex_; }
    void SetTransparentColorIndex(uint8_t Value) { transparentIndex_ = Value; }
    // For a transparent frame: an index outside the colours the frame is shown with gives the
    // warning "Invalid color index" and leaves the frame opaque (the block keeps the index). The
    // frame calls it once its own colour map is read, so that the index is checked against the
    // map it is drawn with.
    void CheckTransparentColorIndex();
    uint8_t Flags() const { return flags_; }

protected:
    // A block of 4 bytes (flags, delay, transparent index) and the 0 byte that ends it.
    void SaveData(TStream& Stream) override;
    // The fields are the first four bytes of the block; a block of fewer holds none (all 0), and
    // further bytes and sub-blocks are skipped. A block cut short gives the warning "Premature end
    // of data".
    void LoadData(TStream& Stream) override;

private:
    static constexpr uint8_t TransparentFlag = 0x01;
    static constexpr uint8_t UserInputFlag = 0x02;

    uint8_t flags_ = 0;
    uint16_t delay_ = 0;
    uint8_t transparentIndex_ = 0;
};

// Label 0x01: text drawn into a grid of character cells.
class TGIFTextExtension final : public TGIFExtension {
public:
    using TGIFExtension::TGIFExtension;

    uint8_t ExtensionLabel() const override { return 0x01; }

    uint16_t Left = 0;
    uint16_t Top = 0;
    uint16_t GridWidth = 0;
    uint16_t GridHeight = 0;
    uint8_t CellWidth = 0;
    uint8_t CellHeight = 0;
    uint8_t TextColorIndex = 0;
    uint8_t BackgroundColorIndex = 0;
    // One string per sub-block, characters as bytes.
    QStringList Text;

protected:
    void SaveData(TStream& Stream) override;
    void LoadData(TStream& Stream) override;
};

// Label 0xFE: free text, one string per sub-block.
class TGIFCommentExtension final : public TGIFExtension {
public:
    using TGIFExtension::TGIFExtension;

    uint8_t ExtensionLabel() const override { return 0xFE; }

    QStringList Text;

protected:
    void SaveData(TStream& Stream) override;
    void LoadData(TStream& Stream) override;
};

// A label no class is registered for: the extension keeps its label and data sub-blocks as the file
// has them, so that the picture after it is read and the file is written back whole.
class TGIFUnknownExtension final : public TGIFExtension {
public:
    using TGIFExtension::TGIFExtension;

    uint8_t ExtensionLabel() const override { return label_; }
    // Reads the introducer ("Invalid extension introducer" when it is not 0x21), takes the label
    // whatever it is, then the sub-blocks.
    void LoadFromStream(TStream& Stream) override;

    QList<QByteArray> Blocks;

protected:
    void SaveData(TStream& Stream) override;
    void LoadData(TStream& Stream) override;

private:
    uint8_t label_ = 0;
};
