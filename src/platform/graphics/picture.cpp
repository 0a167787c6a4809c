// TPicture and the picture class registry.
#include "platform/graphics/picture.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/rtl/events.h"

#include <QFileInfo>
#include <mutex>
#include <vector>

namespace {

struct FileFormat {
    QString extension;
    QString description;
    TGraphicClass graphicClass;
};

struct ClipboardFormat {
    unsigned format;
    TGraphicClass graphicClass;
};

// The registries, with the platform's own classes from the start.
struct Registry {
    std::mutex mutex;
    // Order matters to Assign, which uses the first entry whose class matches. "jpg" and "jpeg"
    // both make TJPEGImage.
    std::vector<FileFormat> files{{QStringLiteral("bmp"), QStringLiteral("Bitmaps"), &NewGraphic<TBitmap>},
                                  {QStringLiteral("ico"), QStringLiteral("Icons"), &NewGraphic<TIcon>},
                                  {QStringLiteral("jpg"), QStringLiteral("JPEG Image File"), &NewGraphic<TJPEGImage>},
                                  {QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"), &NewGraphic<TJPEGImage>}};
    std::vector<ClipboardFormat> clipboard{{win::CF_BITMAP, &NewGraphic<TBitmap>}};
};

Registry& TheRegistry()
{
    // One registry for the process. Every reader and writer locks its mutex.
    static Registry registry;
    return registry;
}

const FileFormat* FindFile(const std::vector<FileFormat>& files, const QString& extension)
{
    // Searched from the end, so a later registration of an extension overrides an earlier one,
    // built-ins included. The match ignores case, so "BMP" finds "bmp".
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        if (it->extension.compare(extension, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

QString ExtensionOf(const QString& fileName)
{
    // Only the text after the last dot counts: "a.tar.bmp" gives "bmp".
    return QFileInfo(fileName).suffix();
}

} // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Take(std::unique_ptr<TGraphic> graphic)
{
    // The old graphic is destroyed. The new one's change and progress events are forwarded to the
    // picture's own OnChange and OnProgress.
    graphic_ = std::move(graphic);
    if (graphic_) {
        graphic_->OnChange = [this](TObject* sender) { Changed(sender); };
        graphic_->OnProgress = [this](TObject* sender, TProgressStage stage, uint8_t percent, bool redraw,
                                      const QRect& r, const QString& msg) {
            Fire(OnProgress, sender, stage, percent, redraw, r, msg);
        };
    }
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value)
{
    // OnChange fires even when Value is null.
    Take(std::move(Value));
    Changed(this);
}

void TPicture::Changed(TObject*)
{
    // The sender is discarded; OnChange always reports the picture itself.
    Fire(OnChange, this);
}

void TPicture::LoadFromFile(const QString& FileName)
{
    const QString extension = ExtensionOf(FileName);
    // An unknown extension throws before anything changes.
    const TGraphicClass graphicClass = FileFormatClass(extension);
    if (!graphicClass)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    std::unique_ptr<TGraphic> graphic = graphicClass();
    // Hooked here because Take hooks only after loading; this way the load's progress reaches the
    // picture. If LoadFromFile throws, the current graphic is kept.
    graphic->OnProgress = [this](TObject* sender, TProgressStage stage, uint8_t percent, bool redraw,
                                 const QRect& r, const QString& msg) {
        Fire(OnProgress, sender, stage, percent, redraw, r, msg);
    };
    graphic->LoadFromFile(FileName);
    SetGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const QString& FileName)
{
    // With no graphic, nothing is written.
    if (graphic_)
        graphic_->SaveToFile(FileName);
}

void TPicture::LoadFromClipboardFormat(unsigned AFormat, const TClipboardData& AData, const win::Palette& APalette)
{
    const TGraphicClass graphicClass = ClipboardFormatClass(AFormat);
    if (!graphicClass)
        throw EInvalidGraphic(QStringLiteral("Unsupported clipboard format"));
    std::unique_ptr<TGraphic> graphic = graphicClass();
    // If loading throws, the current graphic is kept.
    graphic->LoadFromClipboardFormat(AFormat, AData, APalette);
    SetGraphic(std::move(graphic));
}

void TPicture::SaveToClipboardFormat(unsigned& AFormat, TClipboardData& AData, win::Palette& APalette)
{
    if (graphic_)
        graphic_->SaveToClipboardFormat(AFormat, AData, APalette);
}

void TPicture::Assign(TPersistent* Source)
{
    // Assigning a picture to itself does nothing.
    if (Source == this)
        return;
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    TGraphic* source = dynamic_cast<TGraphic*>(Source);
    // A picture source gives its graphic; a picture with none clears this one.
    if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        source = picture->Graphic();
        if (!source) {
            SetGraphic(nullptr);
            return;
        }
    }
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // A new graphic of the source's class: the first registered class that makes one.
    std::unique_ptr<TGraphic> copy;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        for (const FileFormat& format : registry.files) {
            // Each candidate is built only to compare its dynamic type, while the lock is held.
            // The match is exact, so a subclass that is not registered falls through to the base
            // Assign.
            std::unique_ptr<TGraphic> candidate = format.graphicClass();
            const TGraphic& made = *candidate;
            if (typeid(made) == typeid(*source)) {
                copy = std::move(candidate);
                break;
            }
        }
    }
    if (!copy) {
        TPersistent::Assign(Source);
        return;
    }
    // Copying happens after the lock is released.
    copy->Assign(source);
    SetGraphic(std::move(copy));
}

void TPicture::AssignTo(TPersistent* Dest)
{
    // The destination receives the graphic itself, not the picture.
    if (graphic_)
        Dest->Assign(graphic_.get());
    else
        TPersistent::AssignTo(Dest);
}

void TPicture::RegisterFileFormat(const QString& Extension, const QString& Description, TGraphicClass AClass)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Appended, so FileFormatClass prefers it over earlier entries, while Assign's forward scan
    // still prefers earlier ones.
    registry.files.push_back({Extension, Description, AClass});
}

void TPicture::RegisterClipboardFormat(unsigned AFormat, TGraphicClass AClass)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.clipboard.push_back({AFormat, AClass});
}

bool TPicture::SupportsClipboardFormat(unsigned AFormat)
{
    return ClipboardFormatClass(AFormat) != nullptr;
}

TGraphicClass TPicture::FileFormatClass(const QString& Extension)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const FileFormat* format = FindFile(registry.files, Extension);
    return format ? format->graphicClass : nullptr;
}

TGraphicClass TPicture::ClipboardFormatClass(unsigned AFormat)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Searched from the end, so the latest registration for a format wins.
    for (auto it = registry.clipboard.rbegin(); it != registry.clipboard.rend(); ++it)
        if (it->format == AFormat)
            return it->graphicClass;
    return nullptr;
}
