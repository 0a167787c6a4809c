// TStatusBarMain.
#include "app/status_bar_main.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

// texts_ starts with PanelCount empty strings, so every index from 0 to PanelCount - 1 is valid
// for PanelText and SetPanelText.
TStatusBarMain::TStatusBarMain(QWidget* Parent) : QWidget(Parent), texts_(PanelCount)
{
    setObjectName(QStringLiteral("StatusBarMain"));
    // Mouse tracking makes mouseMoveEvent fire with no button held, so OnMouseMove can update the
    // hint as the pointer passes.
    setMouseTracking(true);
    // The bar is the font's line height plus 8 pixels and at least 22 tall: a 14-pixel font gives
    // 22, a 16-pixel font gives 24.
    const int height = fontMetrics().height() + 8;
    setFixedHeight(std::max(height, 22));
}

void TStatusBarMain::SetPanelText(int Panel, const QString& Text)
{
    // An out-of-range panel number is ignored.
    if (Panel < 0 || Panel >= PanelCount)
        return;
    texts_[Panel] = Text;
    // repaint paints at once rather than queueing. The bar never draws the text itself;
    // OnDrawPanel reads it back through PanelText.
    repaint();
}

QRect TStatusBarMain::PanelRect(int Panel) const
{
    // A panel starts after the widths of all panels before it, each followed by a 2-pixel gap.
    // With widths 24 and 110, panel 1 starts at 26, and its rectangle is x 27, width 108, y 2,
    // height the bar's height less 4.
    int left = 0;
    for (int i = 0; i < Panel; ++i)
        left += widths_[i] + 2;
    return QRect(left + 1, 2, widths_[Panel] - 2, height() - 4);
}

void TStatusBarMain::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    // Panel 2 takes half the bar less the two fixed panels and a margin; panel 3 the rest but for
    // the encoding's panel.
    widths_[2] = std::max(0, width() / 2 - (widths_[0] + widths_[1] + 25));
    // For an 800-wide bar, panel 2 is 400 - (24 + 110 + 25) = 241, and panel 3 is 800 - (24 + 110
    // + 241 + 90 + 8) = 327. On a narrow bar both widths clamp at 0.
    widths_[3] = std::max(0, width() - (widths_[0] + widths_[1] + widths_[2] + widths_[EncodingPanel] + 8));
    update();
}

void TStatusBarMain::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int panel = 0; panel < PanelCount; ++panel) {
        const QRect rect = PanelRect(panel);
        // The bevel is drawn one pixel outside the rectangle, dark along the top and left and
        // light along the bottom and right, which makes each panel look sunken.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(rect.topLeft() - QPoint(1, 1), rect.topRight() + QPoint(1, -1));
        painter.drawLine(rect.topLeft() - QPoint(1, 1), rect.bottomLeft() + QPoint(-1, 1));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(rect.bottomLeft() + QPoint(-1, 1), rect.bottomRight() + QPoint(1, 1));
        painter.drawLine(rect.topRight() + QPoint(1, -1), rect.bottomRight() + QPoint(1, 1));
        if (OnDrawPanel) {
            // Save, clip and restore keep the handler inside its own panel, and stop its pen or
            // clip from reaching the next panel's bevel.
            painter.save();
            painter.setClipRect(rect);
            OnDrawPanel(painter, panel, rect);
            painter.restore();
        }
    }
}

void TStatusBarMain::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        OnMouseMove(Event->position().toPoint());
    QWidget::mouseMoveEvent(Event);
}
