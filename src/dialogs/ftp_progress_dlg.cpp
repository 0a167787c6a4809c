// TFtpProgressDlgFrm and its accessor.
#include "dialogs/ftp_progress_dlg.h"

#include "dialogs/copy_animation.h"
#include "dialogs/designed_controls.h"
#include "dialogs/elided_path.h"
#include "dialogs/single_instance.h"
#include "platform/ui/modal_results.h"
#include "platform/widgets/frame_call.h"
#include "platform/widgets/label.h"
#include "platform/widgets/paint_pacer.h"
#include "settings/forms/remembered_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The Tag of the labels whose texts stay.
constexpr int FixedTextTag = 20;

// The bar's percentage text is turned off; the numbers appear in the labels and the title instead.
QProgressBar* NewBar(QWidget* Parent, const char* Name, const QRect& Rect)
{
    auto* bar = Designed(new QProgressBar(Parent), Name, Rect);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

TFtpProgressDlgFrm::TFtpProgressDlgFrm(TComponent* AOwner)
    : TStreamPositionFrm(AOwner, skRegistry, DialogKey(QStringLiteral("Progress")))
{
    SetBorderStyle(bsDialog);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetClientSize(390, 278);
    setWindowTitle(QStringLiteral("File Transfer"));

    Animate = Designed(new TCopyAnimation(this), "Animate", QRect(8, 4, 272, 60));
    lblAction = NewLabel(this, "lblAction", QRect(8, 68, 374, 16), {});
    // Each row is a fixed caption tagged FixedTextTag, so ClearLabelCaptions skips it, and a value
    // label stored through Field.
    const struct {
        const char* Fixed;
        const char* Text;
        const char* Value;
        TLabel** Field;
    } rows[] = {
        {"Label1", "From:", "lblFrom", &lblFrom},
        {"Label2", "To:", "lblTo", &lblTo},
        {"Label3", "Elasped time:", "lblElaspeTime", &lblElaspeTime},
        {"Label4", "Estimated time left:", "lblEstTime", &lblEstTime},
        {"Label5", "Transfer rate:", "lblTransferRate", &lblTransferRate},
        {"Label6", "Transferred:", "lblTransferred", &lblTransferred},
    };
    // The six rows sit at 90, 110 and on to 190, which clears prg at 214.
    int top = 90;
    for (const auto& row : rows) {
        NewLabel(this, row.Fixed, QRect(8, top, 132, 16), QString::fromLatin1(row.Text))->Tag = FixedTextTag;
        *row.Field = NewLabel(this, row.Value, QRect(144, top, 238, 16), {});
        top += 20;
    }
    prg = NewBar(this, "prg", QRect(8, 214, 374, 16));
    prgMulti = NewBar(this, "prgMulti", QRect(8, 234, 290, 16));
    lblMulti = NewLabel(this, "lblMulti", QRect(8, 254, 290, 16), {});
    Button1 = NewButton(*this, this, "Button1", QRect(307, 245, 75, 25), QStringLiteral("Cancel"), mrNone);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // A queue of small files steps the bars and the count many times a second.
    new TPaintPacer(this);
    // Collects the many Request calls from the setters into at most one ShowFileValues per frame.
    showFileValues_ = new TFrameCall(this, [this] { ShowFileValues(); });
    // Keeps the designed title until a caption or SetTransferInfo replaces it.
    title_ = windowTitle();
    Reset();
}

void TFtpProgressDlgFrm::ShowFileValues()
{
    setWindowTitle(title_);
    lblAction->setText(info_.Action);
    SetElidedPath(*lblFrom, info_.From);
    SetElidedPath(*lblTo, info_.To);
    lblElaspeTime->setText(info_.Elapsed);
    lblEstTime->setText(info_.TimeLeft);
    lblTransferRate->setText(info_.Rate);
    lblTransferred->setText(info_.Transferred);
    prg->setValue(filePercent_);
    prgMulti->setMaximum(filesMax_);
    prgMulti->setValue(filesDone_);
    lblMulti->setText(filesText_);
}

void TFtpProgressDlgFrm::Reset()
{
    // Bumping both counters makes any close question still open drop its answer, so that answer
    // never cancels the work that follows.
    ++filesEnded_;
    ++queuesEnded_;
    AbortRequested = false;
    StopRequested = false;
    SkipRequested = false;
    filePercent_ = 0;
    filesDone_ = 0;
    filesMax_ = 100;
    filesText_.clear();
    // prgMulti's maximum comes from filesMax_ later, in each ShowFileValues.
    for (QProgressBar* bar : {prg, prgMulti})
        bar->setRange(0, 100);
    // Called directly rather than through Request, so the widgets are reset before any later
    // update.
    ShowFileValues();
    prgMulti->hide();
}

void TFtpProgressDlgFrm::SetMultiRange(int Min, int Max)
{
    ++filesEnded_;
    ++queuesEnded_;
    prgMulti->show();
    // Only the minimum is set here; the maximum reaches the bar from filesMax_ in ShowFileValues.
    prgMulti->setMinimum(Min);
    filesMax_ = Max;
    filesDone_ = Min;
    ShowFileValues();
}

void TFtpProgressDlgFrm::TransfersEnded()
{
    ++filesEnded_;
    ++queuesEnded_;
    SkipRequested = false;
    hide();
}

void TFtpProgressDlgFrm::SetFileProgress(int Percent, const QString& Caption)
{
    // -1 steps by one up to the bar's maximum: 99 becomes 100, and 100 stays 100.
    filePercent_ = Percent == -1 ? qMin(filePercent_ + 1, prg->maximum()) : Percent;
    if (!Caption.isEmpty())
        title_ = Caption + QStringLiteral(" - ") + QString::number(Percent) + QStringLiteral("% Completed");
    showFileValues_->Request();
}

void TFtpProgressDlgFrm::SetMultiProgress(bool Advance, int Max)
{
    prgMulti->show();
    if (Max != -1)
        filesMax_ = Max;
    if (Advance) {
        ++filesEnded_;
        SkipRequested = false;
        // Capped at the maximum, so with a maximum of 10 a count of 10 stays at 10.
        filesDone_ = qMin(filesDone_ + 1, filesMax_);
    } else {
        filePercent_ = 0;
    }
    // For example, "3 of 10 Completed".
    filesText_ = QStringLiteral("%1 of %2 Completed").arg(filesDone_).arg(filesMax_);
    showFileValues_->Request();
}

void TFtpProgressDlgFrm::SetTransferInfo(const TTransferInfo& Info)
{
    info_ = Info;
    // The action replaces any percent title until the next SetFileProgress that has a caption.
    title_ = Info.Action;
    showFileValues_->Request();
    // Never over a modal question, whose keys it would take.
    if (!AbortRequested && isHidden() && !QApplication::activeModalWidget())
        show();
}

void TFtpProgressDlgFrm::Button1Click()
{
    // Only raises the flags; the transfer code has to read them, and the window stays open.
    AbortRequested = true;
    StopRequested = true;
}

// Escape is the Cancel button: the window stays until the transfer stops.
void TFtpProgressDlgFrm::reject()
{
    Button1Click();
}

void TFtpProgressDlgFrm::closeEvent(QCloseEvent* E)
{
    // A close reaches this window whenever it has the focus: it never stops a queue unasked.
    E->ignore();
    // It stays on top of the other windows, and would cover the question; the next news of a
    // transfer that goes on shows it again.
    hide();
    // Snapshots taken before the modal question; files and queues that end while it waits bump the
    // counters.
    const int file = filesEnded_;
    const int queue = queuesEnded_;
    switch (MessageDlgCaptions(QStringLiteral("Files are being transferred. Would you like to cancel this transfer, "
                                              "cancel the whole queue, or go on?"),
                               mtConfirmation, {mbYes, mbNo, mbCancel},
                               {QStringLiteral("Cancel this &transfer"), QStringLiteral("Cancel the whole &queue"),
                                QStringLiteral("&Go on")})) {
    case mrYes:
        // The skip holds only if the same file is still running when the answer comes.
        SkipRequested = file == filesEnded_;
        break;
    case mrNo:
        // The queue is cancelled only if no reset or end of queue came while the question was
        // open.
        if (queue == queuesEnded_)
            Button1Click();
        break;
    default:
        break;
    }
}

void TFtpProgressDlgFrm::showEvent(QShowEvent* E)
{
    TStreamPositionFrm::showEvent(E);
    // The animation runs only while the window shows; hideEvent stops it.
    Animate->Play();
}

void TFtpProgressDlgFrm::hideEvent(QHideEvent* E)
{
    Animate->Stop();
    TStreamPositionFrm::hideEvent(E);
}

void ClearLabelCaptions(QWidget* Container)
{
    // Only direct children are searched, and only labels with Tag 0 are emptied, so the captions
    // tagged 20 keep their text.
    for (TLabel* label : Container->findChildren<TLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->Tag == 0)
            label->clear();
    }
}

TFtpProgressDlgFrm* GetFtpProgressDlgFrm(bool Free)
{
    return SingleInstance<TFtpProgressDlgFrm>(Free);
}
