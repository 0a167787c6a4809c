// TFtpProgressDlgFrm: the window that shows the progress of FTP transfers, one file and a count of
// files, with the flags its Cancel button raises; GetFtpProgressDlgFrm reaches its one instance.
#pragma once

#include "ftp/client/transfer_info.h"
#include "settings/forms/stream_position_form.h"

class QProgressBar;
class QPushButton;
class TFrameCall;
class TCopyAnimation;
class TLabel;

// Not modal and on top of the other windows. Both bars step by 1: prg counts percent of the file,
// prgMulti files. The copy animation runs while the window shows; the window paints at most once a
// frame, and the bars, the texts and the title of a file (a queue of small files has hundreds a
// second) reach its widgets once a frame too: the window keeps them at once.
class TFtpProgressDlgFrm : public TStreamPositionFrm {
    Q_OBJECT
public:
    explicit TFtpProgressDlgFrm(TComponent* AOwner = nullptr);

    // Both flags off, both bars at 0 of 0..100, prgMulti hidden and lblMulti empty.
    void Reset();
    // Shows prgMulti with the range Min..Max, at Min.
    void SetMultiRange(int Min, int Max);
    // The transfers it showed are over: the window hides, and a cancel of the running file alone
    // that no file took is forgotten.
    void TransfersEnded();
    // Percent -1 steps prg, another sets it; a Caption titles the window Caption - <Percent>% Completed.
    void SetFileProgress(int Percent, const QString& Caption);
    // Shows prgMulti; Advance steps it (a file has ended: a cancel of it alone is forgotten), else
    // prg goes back to 0; Max (unless -1) becomes its maximum;
    // lblMulti then says "<position> of <maximum> Completed".
    void SetMultiProgress(bool Advance, int Max);
    // Titles the window and fills the value labels; shows the window when it is hidden, unless
    // Cancel was pressed since the last Reset or a modal window is open.
    void SetTransferInfo(const TTransferInfo& Info);

    bool AbortRequested = false;
    bool StopRequested = false;
    // The close box or Alt+F4 asked to cancel the running file only, the queue going on.
    bool SkipRequested = false;

    TCopyAnimation* Animate;
    TLabel* lblAction;
    TLabel* lblFrom;
    TLabel* lblTo;
    TLabel* lblElaspeTime;
    TLabel* lblEstTime;
    TLabel* lblTransferRate;
    TLabel* lblTransferred;
    QProgressBar* prg;
    QProgressBar* prgMulti;
    TLabel* lblMulti;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* E) override;
    void hideEvent(QHideEvent* E) override;
    void reject() override;
    // Alt+F4 and the close box ask whether to cancel this transfer, the whole queue or neither.
    // The transfer goes on while the question waits: an answer about a file or a queue that
    // has ended meanwhile is dropped, so that it never cancels the next one.
    void closeEvent(QCloseEvent* E) override;

private:
    void Button1Click();
    // The file's texts, bars and title reach the widgets.
    void ShowFileValues();

    // What the window shows of the file and the queue; ShowFileValues hands it to the widgets.
    TTransferInfo info_;
    QString title_;
    int filePercent_ = 0;
    int filesDone_ = 0;
    int filesMax_ = 100;
    QString filesText_;
    TFrameCall* showFileValues_;

    // Counted up whenever a file ends (a Reset, a step of prgMulti, the end of the transfers)
    // and whenever the whole queue or single transfer ends.
    int filesEnded_ = 0;
    int queuesEnded_ = 0;
};

// Empties the text of every label directly inside Container whose Tag is 0 (fixed texts have 20).
void ClearLabelCaptions(QWidget* Container);

// The one transfer window, made on first call; with Free the window is freed (when there is one)
// and null returned.
TFtpProgressDlgFrm* GetFtpProgressDlgFrm(bool Free = false);
