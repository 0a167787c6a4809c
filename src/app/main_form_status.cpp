// TTarnwickFTPApp: the status bar's panels, its hints, and the selection summaries of the lists.
#include "app/commands/command_table.h"
#include "app/app_images.h"
#include "app/main_form.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/status_bar_main.h"
#include "ftp/client/ftp_client2.h"
#include "platform/graphics/image_list.h"
#include "platform/ui/action_list.h"
#include "platform/rtl/format.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"
#include "session/session_engine.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

// The two hints of the status bar, by whether a session is open.
const QString HintConnected = QStringLiteral("Connected: the panels show the session's state, activity and last step");
const QString HintOffline = QStringLiteral("Not connected: use Connect to open a server profile");

} // namespace

void TTarnwickFTPApp::StatusBarMainDrawPanel(QPainter& Painter, int Panel, const QRect& Rect)
{
    const TFtpState state = FtpClient_->State();
    const bool connected = FtpClient_->Connected();
    if (Panel == 0) {
        const bool open = connected && (state == ftpReady || state == ftpInternalReady || state == ftpDnsLookup ||
                                        state == ftpConnected || state == ftpWaitingBanner || state == ftpBusy);
        const QImage image = ImageListSm->GetImage(open ? AppImage::Connected : AppImage::Disconnected);
        Painter.drawImage(Rect.left() + (Rect.width() - image.width()) / 2, Rect.top() + (Rect.height() - image.height()) / 2,
                          image);
        return;
    }
    QRect textRect = Rect.adjusted(2, 0, 0, 0);
    QString text = StatusBarMain->PanelText(Panel);
    if (Panel == 3 && connected && (state == ftpDnsLookup || state == ftpWaitingBanner || state == ftpBusy)) {
        const QImage image = ImageListSm->GetImage(AppImage::Placeholder);
        Painter.drawImage(Rect.left(), Rect.top() + (Rect.height() - image.height()) / 2, image);
        textRect.setLeft(Rect.left() + image.width() + 2);
    }
    if (Panel == 2 && text.contains('/'))
        ShortenRemotePath(text, 40);
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine,
                     Painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

void TTarnwickFTPApp::StatusBarMainMouseMove(const QPoint& Pos)
{
    const bool overText = Pos.y() >= 2 && Pos.y() <= 18;
    StatusBarMain->setToolTip(overText ? (FtpClient_->Connected() ? HintConnected : HintOffline) : QString());
}

void TTarnwickFTPApp::lvRemoteSelectItem()
{
    lvRemote->SyncSelectionToModel();
    const TRemoteListModel& model = engine_->RemoteList;
    if (lvRemote->Retrieving() || model.Count() == 0)
        return;
    int selected = 0;
    qint64 selectedSize = 0;
    qint64 totalSize = 0;
    for (int i = 0; i < model.Count(); ++i) {
        const TRemoteRow& row = model.Row(i);
        if (row.Selected && i > 0)
            ++selected;
        if (i > 0 && row.Data && !row.IsFolder()) {
            const qint64 size = TRemoteListModel::GetRemoteItemSize(row);
            totalSize += size;
            if (row.Selected)
                selectedSize += size;
        }
    }
    QString text;
    const int focused = model.FocusedIndex;
    if (selected < 1)
        text = Format(QStringLiteral("%d object(s) ") + QStringLiteral("%s"), {model.Count() - 1, FormatByteSize(totalSize)});
    else if (selected > 1)
        text = Format(QStringLiteral("%d object(s) selected ") + QStringLiteral("%s"), {selected, FormatByteSize(selectedSize)});
    else if (focused > 0 && !model.Row(focused).IsFolder())
        text = Format(QStringLiteral("Type: %s Size: %s"),
                      {model.Row(focused).TypeName(), FormatByteSize(TRemoteListModel::GetRemoteItemSize(model.Row(focused)))});
    else
        text = Format(QStringLiteral("%d object(s) selected "), {1});
    SetStatusText(text, 2);
}

void TTarnwickFTPApp::SummariseSelectionLater(void (TTarnwickFTPApp::*Summary)())
{
    if (selectionSummaryPending_)
        return;
    selectionSummaryPending_ = true;
    QTimer::singleShot(0, this, [this, Summary] {
        selectionSummaryPending_ = false;
        (this->*Summary)();
    });
}

QString TTarnwickFTPApp::lvRemoteHint(const QPoint& Pos)
{
    TListItem* item = lvRemote->ItemAt(Pos);
    if (!item || lvRemote->Retrieving() || item->Index() >= engine_->RemoteList.Count())
        return {};
    if (item->Index() == 0)
        return Commands().Action(QStringLiteral("actFtpCDup"))->text().remove('&');
    const TRemoteRow& row = engine_->RemoteList.Row(item->Index());
    if (!row.Data || row.IsFolder())
        return {};
    return Format(QStringLiteral(" Type: %s  %s Size: %s"),
                  {row.TypeName(), QStringLiteral("\r\n"), FormatByteSize(TRemoteListModel::GetRemoteItemSize(row))});
}

bool TTarnwickFTPApp::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        auto* viewport = static_cast<QWidget*>(Watched);
        const QString hint = lvRemoteHint(viewport->mapTo(lvRemote, static_cast<QHelpEvent*>(Event)->pos()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), hint, viewport);
        return true;
    }
    return QMainWindow::eventFilter(Watched, Event);
}
