// TFtpPropertiesDlgFrm.
#include "dialogs/ftp_properties_dlg.h"

#include "dialogs/busy_cursor.h"
#include "dialogs/designed_controls.h"
#include "dialogs/elided_path.h"
#include "dialogs/fitted_texts.h"
#include "dialogs/permission_grid.h"
#include "ftp/listing/permissions.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/widgets/label.h"
#include "platform/widgets/std_controls.h"

#include <QFocusEvent>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace {

// A frameless, transparent, read-only edit that looks like a label, while its text can still be
// selected and scrolled.
TEdit* NewReadOnlyText(QWidget* Parent, const char* Name, const QRect& Rect)
{
    auto* edit = Designed(new TEdit(Parent), Name, Rect);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("background: transparent"));
    return edit;
}

QFrame* NewBevel(QWidget* Parent, int Top)
{
    auto* bevel = new QFrame(Parent);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(12, Top, 315, 2);
    return bevel;
}

} // namespace

TFtpPropertiesDlgFrm::TFtpPropertiesDlgFrm(TComponent* AOwner)
    : TStreamPositionFrm(AOwner, skRegistry, DialogKey(QStringLiteral("Properties")))
{
    SetBorderStyle(bsDialog);
    SetClientSize(359, 392);
    setWindowTitle(QStringLiteral("FTP Properties"));

    TabControl1 = Designed(new QTabWidget(this), "TabControl1", QRect(8, 8, 343, 342));
    auto* page = new QWidget();
    TabControl1->addTab(page, QStringLiteral("General"));

    imgType = Designed(new QLabel(page), "imgType", QRect(16, 12, 32, 32));
    imgType->setAlignment(Qt::AlignCenter);
    txtFilename = Designed(new TEdit(page), "txtFilename", QRect(96, 16, 227, 22));
    bevels_ = {NewBevel(page, 54)};
    NewLabel(page, "Label1", QRect(16, 64, 76, 16), QStringLiteral("Type:"));
    lblType = NewLabel(page, "lblType", QRect(96, 64, 227, 16), {});
    NewLabel(page, "Label2", QRect(16, 86, 76, 16), QStringLiteral("Location:"));
    txtLocation = NewReadOnlyText(page, "txtLocation", QRect(96, 84, 227, 20));
    NewLabel(page, "Label3", QRect(16, 108, 76, 16), QStringLiteral("Size:"));
    lblSize = NewLabel(page, "lblSize", QRect(96, 108, 227, 16), {});
    NewLabel(page, "Label4", QRect(16, 130, 76, 16), QStringLiteral("Modified:"));
    txtModified = NewReadOnlyText(page, "txtModified", QRect(96, 128, 227, 20));
    bevels_ += NewBevel(page, 156);

    NewLabel(page, "Label5", QRect(16, 166, 140, 16), QStringLiteral("Permissions:"));
    grdPermissions = Designed(new TPermissionGrid(page), "grdPermissions", QRect(16, 186, 309, 72));
    // Splits the grid width past its 144-pixel first column into three heading cells; if the
    // contents were 305 wide, each cell would be (305 - 144) / 3 = 53.
    const int cellWidth = (grdPermissions->contentsRect().width() - 144) / 3;
    const char* const columns[] = {"Read", "Write", "Execute"};
    for (int i = 0; i < 3; ++i) {
        TLabel* title = NewLabel(page, "", QRect(16 + 144 + i * cellWidth, 166, cellWidth, 16),
                                 QLatin1String(columns[i]));
        title->setAlignment(Qt::AlignCenter);
    }
    NewLabel(page, "Label6", QRect(16, 272, 76, 16), QStringLiteral("Numeric:"));
    txtNumeric = Designed(new TEdit(page), "txtNumeric", QRect(96, 269, 48, 22));
    // At most three digits and digits only, but an empty field is accepted here; txtNumericExit
    // decides whether the text is valid.
    txtNumeric->setMaxLength(3);
    txtNumeric->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtNumeric));
    // The form's eventFilter watches the field's focus to remember and check its value.
    txtNumeric->installEventFilter(this);

    btnOk = NewButton(*this, this, "btnOk", QRect(195, 360, 75, 25), QStringLiteral("OK"), mrOk);
    btnOk->setDefault(true);
    Button2 = NewButton(*this, this, "Button2", QRect(276, 360, 75, 25), QStringLiteral("Cancel"), mrCancel);

    grdPermissions->OnToggle = [this] { grdPermissionsToggle(); };
    txtFilename->OnChange = [this](TObject*) { txtFilenameChange(); };
    // Called once so that OK starts disabled when the name is empty.
    txtFilenameChange();
    txtFilename->setFocus();
}

void TFtpPropertiesDlgFrm::FitTexts()
{
    // The first list holds the texts that must fit, the second the controls that widen with the
    // dialog, and the third the buttons that move right.
    TDialogWidening parts{{lblType, lblSize, txtModified},
                          {TabControl1, txtFilename, lblType, txtLocation, lblSize, txtModified},
                          {btnOk, Button2}};
    parts.Stretched += bevels_;
    WidenForTexts(*this, parts);
}

void TFtpPropertiesDlgFrm::SetPermissions(const QString& Permissions)
{
    PermissionsToGrid(*grdPermissions->model(), Permissions);
    // The model was changed directly, so the grid is repainted by hand.
    grdPermissions->viewport()->update();
}

void TFtpPropertiesDlgFrm::grdPermissionsToggle()
{
    // Every toggle rewrites the numeric field from the whole grid.
    txtNumeric->setText(QString::number(GridToMode(*grdPermissions->model())));
}

void TFtpPropertiesDlgFrm::txtFilenameChange()
{
    btnOk->setEnabled(!txtFilename->text().isEmpty());
}

bool TFtpPropertiesDlgFrm::txtNumericExit()
{
    // setText and the message box below can move the focus and send another FocusOut; this flag
    // stops that nested call from checking again.
    if (checking_)
        return true;
    const QString typed = txtNumeric->text();
    // An empty result means the typed text is not a valid mode.
    const QString permissions = ModeTextToPermissions(typed);
    if (!permissions.isEmpty()) {
        SetPermissions(permissions);
        // A valid value becomes the new one to restore after a later invalid entry.
        keptNumeric_ = typed;
        return true;
    }
    checking_ = true;
    // Puts back the last valid value before the warning shows.
    txtNumeric->setText(keptNumeric_);
    MessageDlg(Format(QStringLiteral("'%s' is an invalid CHMOD numeric."), {typed}), mtWarning, {mbOK});
    checking_ = false;
    return false;
}

bool TFtpPropertiesDlgFrm::eventFilter(QObject* Watched, QEvent* E)
{
    if (Watched == txtNumeric) {
        // The value on entry is the one restored if the user leaves the field with an invalid
        // value.
        if (E->type() == QEvent::FocusIn)
            keptNumeric_ = txtNumeric->text();
        else if (E->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(E)->reason();
            // Leaving the window (to a message, to another program) is not leaving the field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                txtNumericExit();
        }
    }
    return TStreamPositionFrm::eventFilter(Watched, E);
}

void TFtpPropertiesDlgFrm::done(int Result)
{
    // OK checks the numeric field first; an invalid value keeps the dialog open with the focus
    // back in the field.
    if (Result == mrOk && !txtNumericExit()) {
        txtNumeric->setFocus();
        return;
    }
    TStreamPositionFrm::done(Result);
}

int TFtpPropertiesDlgFrm::Execute(const QString& FileName, const QString& Location, const QString& Modified,
                                  const QString& TypeText, const QString& SizeText, const QString& Permissions,
                                  const QPixmap& Icon, TFtpPropertiesAnswer& Answer)
{
    TBusyCursor busy;
    const int shownMode = PermissionsToMode(Permissions);
    Answer.NewName.clear();
    // The answer starts as "unchanged": the shown mode and an empty name. Changed is only ever set
    // here, never cleared.
    Answer.Mode = shownMode;
    TFtpPropertiesDlgFrm form;
    form.txtFilename->setText(FileName);
    form.imgType->setPixmap(Icon);
    form.lblType->setText(TypeText);
    form.lblSize->setText(SizeText);
    form.txtModified->setText(Modified);
    // Widens the dialog once all its texts are set, before the location is elided, so the path is
    // cut to the widened field.
    form.FitTexts();
    form.txtModified->setCursorPosition(0); // a date wider than even the screen shows its start
    SetElidedPath(*form.txtLocation, Location);
    form.SetPermissions(Permissions);
    form.txtNumeric->setText(QString::number(shownMode));
    // The shown mode is the first value to restore if the user types an invalid one.
    form.keptNumeric_ = form.txtNumeric->text();
    const int result = form.ShowModal();
    if (result == mrOk) {
        // done has already checked the field, so its text is a valid mode here.
        Answer.Mode = form.txtNumeric->text().toInt();
        Answer.NewName = form.txtFilename->text();
        if (Answer.NewName != FileName || Answer.Mode != shownMode)
            Answer.Changed = true;
    }
    return result;
}
