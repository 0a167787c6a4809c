// TTarnwickFTPApp: the status bar's panels and its hints.
#include "app/app_images.h"
#include "app/main_form.h"
#include "app/status_bar_main.h"
#include "ftp/client/ftp_client2.h"
#include "platform/graphics/image_list.h"
#include "routines/path_routines.h"
#include "session/session_engine.h"

#include <QPainter>

namespace {

// The two hints of the status bar, by whether a session is open.
const QString HintConnected = QStringLiteral("Connected: the panels show the session's state, activity and last step");
const QString HintOffline = QStringLiteral("Not connected: use Connect to open a server profile");

} // namespace

// Panel 0 is an image only, centred in its panel; every other panel shows its text, elided to fit.
void TTarnwickFTPApp::StatusBarMainDrawPanel(QPainter& Painter, int Panel, const QRect& Rect)
{
    const TFtpState state = engine_->Client().State();
    const bool connected = engine_->Client().Connected();
    if (Panel == 0) {
        // The connected picture shows only when the client is connected and in one of the listed
        // states; any other state shows the disconnected one.
        const bool open = connected && (state == ftpReady || state == ftpInternalReady || state == ftpDnsLookup ||
                                        state == ftpConnected || state == ftpWaitingBanner || state == ftpBusy);
        const QImage image = ImageListSm->GetImage(open ? AppImage::Connected : AppImage::Disconnected);
        Painter.drawImage(Rect.left() + (Rect.width() - image.width()) / 2, Rect.top() + (Rect.height() - image.height()) / 2,
                          image);
        return;
    }
    QRect textRect = Rect.adjusted(2, 0, 0, 0);
    QString text = StatusBarMain->PanelText(Panel);
    // While the client is looking up the host, waiting for the banner or busy, panel 3 draws the
    // placeholder image first and its text starts after it.
    if (Panel == 3 && connected && (state == ftpDnsLookup || state == ftpWaitingBanner || state == ftpBusy)) {
        const QImage image = ImageListSm->GetImage(AppImage::Placeholder);
        Painter.drawImage(Rect.left(), Rect.top() + (Rect.height() - image.height()) / 2, image);
        textRect.setLeft(Rect.left() + image.width() + 2);
    }
    // A remote path in panel 2 is shortened by ShortenRemotePath with a limit of 40 before the
    // width elision.
    if (Panel == 2 && text.contains('/'))
        ShortenRemotePath(text, 40);
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine,
                     Painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

void TTarnwickFTPApp::StatusBarMainMouseMove(const QPoint& Pos)
{
    // The hint shows only while the pointer is between y 2 and 18; anywhere else the tooltip is
    // cleared.
    const bool overText = Pos.y() >= 2 && Pos.y() <= 18;
    StatusBarMain->setToolTip(overText ? (engine_->Client().Connected() ? HintConnected : HintOffline) : QString());
}
