// The settings' style fonts and control-character glyphs.
#include "editor/language/sm_settings.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

namespace {

// The resolution assumed when there is no print canvas, printer fonts are off, and the application
// has no GUI screen to ask.
constexpr int ScreenDpi = 96;

// A function-local static exists from its first use, whatever the order of static initialisation;
// SetPrinterDpiSource swaps it and DeviceDpiY works on a copy of it.
TPrinterDpiSource& PrinterDpiSource()
{
    static TPrinterDpiSource source;
    return source;
}

// A glyph as the renderer stamps it: one character wide, a line and ten pixels high, white on
// black.
QImage DrawGlyph(const QString& Character, const QFont& Font)
{
    const QFontMetrics metrics(Font);
    // Four copies are measured and the result divided by four, so a fractional advance is rounded
    // once rather than per character; a character with no advance still gets an image one pixel
    // wide.
    const int width = std::max(1, metrics.horizontalAdvance(Character.repeated(4)) / 4);
    const int height = metrics.height() + metrics.leading() + 1 + 10;
    QImage glyph(width, height, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    QPainter painter(&glyph);
    painter.setFont(Font);
    painter.setPen(Qt::black);
    painter.drawText(0, metrics.ascent(), Character);
    painter.end();
    // It is drawn black on white and then inverted. The renderer stamps it in difference mode, so
    // the black pixels leave the row untouched and the white ones invert it.
    glyph.invertPixels();
    return glyph;
}

QFont GlyphFont(QFont Font, int PointSize, int DpiY)
{
    // Only the pixel size is taken from CreateStyleFont, for the settings' point size at DpiY. The
    // glyph font therefore scales like the style fonts but keeps its own family.
    Font.setPixelSize(CreateStyleFont(Font.family(), PointSize, 0, DpiY, 0).Font.pixelSize());
    return Font;
}

} // namespace

TPrinterDpiSource SetPrinterDpiSource(TPrinterDpiSource Source)
{
    // An empty Source makes DeviceDpiY fall back to AssumedPrinterDpi.
    return std::exchange(PrinterDpiSource(), std::move(Source));
}

int TSM_Settings::DeviceDpiY() const
{
    // The order of precedence is the installed print canvas, then the printer, then the primary
    // screen, then the fixed screen value.
    if (PrintCanvas)
        return PrintCanvas->logicalDpiY();
    if (PrinterFonts) {
        const TPrinterDpiSource source = PrinterDpiSource();
        return source ? source() : AssumedPrinterDpi;
    }
    // qobject_cast fails when the application object is absent or is only a QCoreApplication, and
    // then there are no screens to ask.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        return int(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    return ScreenDpi;
}

void TSM_Settings::UpdateStyleFonts()
{
    // With no editor attached there is nothing to draw for, and no fonts are made until the first
    // editor arrives.
    if (userCount_ < 1)
        return;
    const int dpiY = DeviceDpiY();
    for (std::size_t style = 0; style < styleEffects_.size(); ++style) {
        if (styleEffects_[style].InUse)
            styleFonts_[style] =
                CreateStyleFont(FontName, FontSize, int(styleEffects_[style].FontStyles), dpiY, FontCharSet);
    }
    // The glyphs are cleared first, so with the option off ControlGlyph returns null images and
    // the renderer skips them.
    glyphs_.fill(QImage());
    if (Options & OPT_SHOW_CONTROL_CHARS)
        DrawControlGlyphs(dpiY);
}

void TSM_Settings::DrawControlGlyphs(int DpiY)
{
    // The pilcrow in the system's proportional font; the arrows where the font has them.
    const QFont system = GlyphFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont), FontSize, DpiY);
    const QFont arrows = GlyphFont(QFont(QStringLiteral("DejaVu Sans")), FontSize, DpiY);
    glyphs_[cgPilcrow] = DrawGlyph(QStringLiteral("\u00B6"), system);
    glyphs_[cgArrow] = DrawGlyph(QStringLiteral("\u2192"), arrows);
    glyphs_[cgReturn] = DrawGlyph(QStringLiteral("\u21B5"), arrows);
}

void TSM_Settings::FreeStyleFonts()
{
    // StyleFont returns null for every style until UpdateStyleFonts runs again, and the renderer
    // then uses the editor's own font.
    styleFonts_.fill(std::nullopt);
}

const TStyleFont* TSM_Settings::StyleFont(int Style) const
{
    const std::optional<TStyleFont>& font = styleFonts_[std::size_t(Style)];
    return font ? &*font : nullptr;
}
