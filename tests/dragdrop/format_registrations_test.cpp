// The declarations made at start-up give each data format of drag and drop its compatible
// clipboard formats, in order, for the side it serves.
#include "side_component.h"

#include "dragdrop/data_stream_data_format.h"
#include "dragdrop/drag_drop_component.h"
#include "dragdrop/feedback_data_format.h"
#include "dragdrop/file_data_formats.h"
#include "dragdrop/format_map.h"
#include "dragdrop/text_data_format.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the clipboard formats by index, so the comparison checks their order as well as which ones
// are present.
QStringList ConvertibleClassNames(const TCustomDataFormat& Format)
{
    QStringList names;
    for (int i = 0; i < Format.ConvertibleFormats().Count(); ++i)
        names << Format.ConvertibleFormats().Formats(i)->ClassName();
    return names;
}

} // namespace

TEST(FormatRegistrations, EachDataFormatGetsItsFormatsInOrderForItsSide)
{
    // One component per side, so each data format sees that side through DataFormatScope. The same
    // class can get different clipboard formats on each side: TDataStreamDataFormat gets one on
    // the target and none on the source.
    SideComponent source(csSource);
    SideComponent target(csTarget);
    const QStringList feedback = {"TLogicalPerformedDropEffectClipboardFormat", "TTargetCLSIDClipboardFormat",
                                  "TInShellDragLoopClipboardFormat", "TPasteSuccededClipboardFormat",
                                  "TPerformedDropEffectClipboardFormat", "TPreferredDropEffectClipboardFormat"};
    struct Case {
        std::unique_ptr<TCustomDataFormat> format;
        QStringList formats;
    };
    // A text format with no component gets only text and file contents. On the source side it also
    // gets both file group descriptors, placed between those two.
    Case cases[] = {
        {std::make_unique<TFileDataFormat>(&target),
         {"TFileClipboardFormat", "TPIDLClipboardFormat", "TFilenameWClipboardFormat", "TFilenameClipboardFormat"}},
        {std::make_unique<TFileMapDataFormat>(&target), {"TFilenameMapWClipboardFormat", "TFilenameMapClipboardFormat"}},
        {std::make_unique<TPIDLDataFormat>(&source), {"TPIDLClipboardFormat", "TFileClipboardFormat"}},
        {std::make_unique<TTextDataFormat>(&source),
         {"TTextClipboardFormat", "TFileGroupDescritorWClipboardFormat", "TFileGroupDescritorClipboardFormat",
          "TFileContentsClipboardFormat"}},
        {std::make_unique<TTextDataFormat>(nullptr), {"TTextClipboardFormat", "TFileContentsClipboardFormat"}},
        {std::make_unique<TDataStreamDataFormat>(&target), {"TFileContentsStreamClipboardFormat"}},
        {std::make_unique<TDataStreamDataFormat>(&source), {}},
        {std::make_unique<TFeedbackDataFormat>(&target), feedback},
    };
    // The format's class name is streamed with each failure, so a report shows which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertibleClassNames(*c.format), c.formats) << c.format->ClassName().toStdString();

    // The global class list is checked as well: TFileDataFormat appears exactly once.
    // TFeedbackDataFormat is absent, yet above it still gets its six formats.
    const auto& declared = TDataFormatClasses::Instance().Classes();
    EXPECT_EQ(std::count(declared.begin(), declared.end(), &TFileDataFormat::Class), 1);
    EXPECT_EQ(std::count(declared.begin(), declared.end(), &TFeedbackDataFormat::Class), 0);
}
