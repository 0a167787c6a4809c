// TBasicProgressFrm and its accessor.
#include "dialogs/basic_progress_frm.h"

#include "dialogs/designed_controls.h"
#include "dialogs/elided_path.h"
#include "dialogs/single_instance.h"
#include "platform/widgets/label.h"

#include <QProgressBar>
#include <QPushButton>

// The window position is stored in the registry under the "Basic Progress" dialog key. The bar's
// range of 0 to 100 matches the zip status's BytesPercent.
TBasicProgressFrm::TBasicProgressFrm(TComponent* AOwner)
    : TStreamPositionFrm(AOwner, skRegistry, DialogKey(QStringLiteral("Basic Progress")))
{
    SetBorderStyle(bsDialog);
    SetClientSize(323, 77);
    setWindowTitle(QStringLiteral("Zipping..."));
    lblStatus = NewLabel(this, "lblStatus", QRect(8, 8, 307, 16), {});
    prgBar = Designed(new QProgressBar(this), "prgBar", QRect(8, 28, 307, 16));
    prgBar->setRange(0, 100);
    prgBar->setTextVisible(false);
    // Cancel closes the window with mrCancel, which the zip control's global status handler reads
    // to set Abort.
    Button1 = NewButton(*this, this, "Button1", QRect(240, 48, 75, 25), QStringLiteral("Cancel"), mrCancel);
    Button1->setDefault(true);
}

void TBasicProgressFrm::SetProgress(int Position)
{
    // The window is shown on the first update, so none appears until progress is reported.
    // repaint() paints the bar at once.
    if (isHidden())
        show();
    prgBar->setValue(Position);
    repaint();
}

void TBasicProgressFrm::SetStatus(const QString& Action, const QString& Item)
{
    if (isHidden())
        show();
    // For example, Action "Zipping" and Item "a.txt" give the title "Zipping..." and the label
    // "Zipping a.txt...", shortened by SetElidedPath.
    setWindowTitle(Action + QStringLiteral("..."));
    SetElidedPath(*lblStatus, Action + QLatin1Char(' ') + Item + QStringLiteral("..."));
}

TBasicProgressFrm* GetBasicProgressFrm(bool Free)
{
    // Free is passed on to SingleInstance; the zip command passes true once packing completes.
    return SingleInstance<TBasicProgressFrm>(Free);
}
