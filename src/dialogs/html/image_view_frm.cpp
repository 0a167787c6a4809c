// TImageViewFrm.
#include "dialogs/html/image_view_frm.h"

#include "dialogs/busy_cursor.h"
#include "dialogs/designed_controls.h"
#include "dialogs/html/html_builders.h"
#include "dialogs/html/picture_preview.h"
#include "platform/rtl/file_names.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/label.h"
#include "platform/widgets/prompt_service.h"
#include "platform/widgets/std_controls.h"
#include "routines/file_routines.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Height of the OK and Cancel buttons; LayoutControls stacks them directly above the status bar at
// this height.
constexpr int ButtonHeight = 25;
// Height of the status bar along the bottom edge; LayoutControls subtracts it, an 8-pixel gap and
// the button height to find where the buttons start.
constexpr int ViewerStatusHeight = 22;

// Creates an edit that already holds Text; its rectangle is empty here because LayoutControls
// gives every control its position later.
TEdit* NewFilledEdit(QWidget* Parent, const char* Name, const QString& Text)
{
    auto* edit = Designed(new TEdit(Parent), Name, QRect());
    edit->setText(Text);
    return edit;
}

// Height and width take digits only.
TEdit* NewNumberEdit(QWidget* Parent, const char* Name, int Value)
{
    // Starts from the number's decimal text, so a picture that could not be read starts the field
    // at "0".
    TEdit* edit = NewFilledEdit(Parent, Name, QString::number(Value));
    // The pattern accepts zero or more digits, so the field can also be emptied; the validator is
    // parented to the edit and goes with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

} // namespace

// Every control is created with an empty rectangle; only SetClientSize and LayoutControls at the
// end place them, so any control added here also needs a place in LayoutControls.
TImageViewFrm::TImageViewFrm(TComponent* AOwner, const QString& FileName, const QString& RemotePath, bool IsRemote,
                             const QIcon& KindIcon, const QString& KindText)
    : TStreamPositionFrm(AOwner, skRegistry, DialogKey(QStringLiteral("Image Viewer")))
{
    setWindowTitle(QStringLiteral("Image Preview"));
    setMinimumSize(380, 400);

    PageControl1 = Designed(new QTabWidget(this), "PageControl1", QRect());
    page_ = new QWidget();
    PageControl1->addTab(page_, QStringLiteral("General"));
    imgType = Designed(new QLabel(page_), "imgType", QRect(12, 10, 32, 32));
    imgType->setPixmap(KindIcon.pixmap(32, 32));
    lblType = Designed(new QLabel(KindText, page_), "lblType", QRect());
    // A remote file is named after its remote path, a local one after its file name; this same
    // name goes into the error text and into the IMG tag.
    const QString name = IsRemote ? ExtractRemoteName(RemotePath) : ExtractFileName(FileName);
    txtFilename = NewFilledEdit(page_, "txtFilename", name);
    txtLocation = NewFilledEdit(page_, "txtLocation", IsRemote ? RemotePath : FileName);
    txtLocation->setReadOnly(true);
    // The size is read from FileName whether the file is remote or not, just as the preview below
    // loads FileName.
    lblSize = Designed(new QLabel(FormatByteSize(FileSizeByName(FileName)), page_), "lblSize", QRect());
    ScrollBox1 = new TPicturePreview(page_);
    // The picture must be loaded before the height and width edits are made, since they take their
    // starting numbers from the preview's image; with no picture both start at 0.
    ScrollBox1->LoadFile(FileName, name);
    const QImage& image = ScrollBox1->Image();
    txtHeight = NewNumberEdit(page_, "txtHeight", image.height());
    txtWidth = NewNumberEdit(page_, "txtWidth", image.width());
    txtAlt = NewFilledEdit(page_, "txtAlt", QStringLiteral("Image"));
    cbAlign = Designed(new TCustomComboBox(page_), "cbAlign", QRect());
    cbAlign->addItems(ImageAlignItems);
    // Index -1 leaves no alignment chosen, so currentText stays empty until the user picks one.
    cbAlign->SetItemIndex(-1);
    // LayoutControls looks each caption up by its field, so every field it places must be listed
    // here with its caption.
    const std::pair<const char*, QWidget*> captions[] = {
        {"Name:", txtFilename}, {"Location:", txtLocation}, {"Size:", lblSize}, {"Height:", txtHeight},
        {"Width:", txtWidth},   {"Alt text:", txtAlt},      {"Align:", cbAlign}};
    for (const auto& [caption, field] : captions)
        captions_[field] = NewLabel(page_, "", QRect(), QLatin1String(caption));

    StatusBar1 = Designed(new QStatusBar(this), "StatusBar1", QRect());
    StatusBar1->setSizeGripEnabled(true);
    // The status bar takes the label over through addWidget; stretch 1 lets it fill the bar.
    lblStatus = new QLabel(IsRemote ? QStringLiteral("Remote File") : QStringLiteral("Local File"));
    StatusBar1->addWidget(lblStatus, 1);

    // The modal result mrOk is what Execute checks before it reads the HTML.
    btnOk = NewButton(*this, this, "btnOk", QRect(), QStringLiteral("Insert into current document as IMG tag"), mrOk);
    btnOk->setDefault(true);
    btnCancel = NewButton(*this, this, "btnCancel", QRect(), QStringLiteral("Cancel"), mrCancel);
    // Gives the starting size before the first layout; later size changes reach LayoutControls
    // through resizeEvent.
    SetClientSize(460, 520);
    LayoutControls();
}

TImageViewFrm::~TImageViewFrm() = default;

// Places everything from the form's current size, bottom up: status bar, buttons right-aligned
// above it, then the tab control over the rest. At height 520 the buttons start at 520 - 22 - 8 -
// 25 = 465 and the tab control is 465 - 16 = 449 high.
void TImageViewFrm::LayoutControls()
{
    const int width = this->width();
    const int height = this->height();
    const int buttonTop = height - ViewerStatusHeight - 8 - ButtonHeight;
    StatusBar1->setGeometry(0, height - ViewerStatusHeight, width, ViewerStatusHeight);
    btnCancel->setGeometry(width - 8 - 75, buttonTop, 75, ButtonHeight);
    // The OK button is as wide as its long caption needs plus 16, and sits 8 pixels left of
    // Cancel.
    const int okWidth = btnOk->sizeHint().width() + 16;
    btnOk->setGeometry(btnCancel->x() - 8 - okWidth, buttonTop, okWidth, ButtonHeight);
    PageControl1->setGeometry(8, 8, width - 16, buttonTop - 16);

    // The page: the kind, the name, location and size, the preview, then its fields in two rows.
    const int pageWidth = PageControl1->width() - 8;
    // The usable page height leaves out the tab bar and an 8-pixel margin.
    const int pageHeight = PageControl1->height() - PageControl1->tabBar()->height() - 8;
    const int fieldLeft = 84;
    const int fieldWidth = pageWidth - fieldLeft - 12;
    lblType->setGeometry(fieldLeft, 18, fieldWidth, 18);
    int top = 50;
    for (QWidget* field : {static_cast<QWidget*>(txtFilename), static_cast<QWidget*>(txtLocation),
                           static_cast<QWidget*>(lblSize)}) {
        captions_.value(field)->setGeometry(12, top + 3, fieldLeft - 16, 16);
        field->setGeometry(fieldLeft, top, fieldWidth, 22);
        top += 28;
    }
    // The two rows of small fields take the last 58 pixels of the page; the preview fills the
    // space between the three upper fields and these rows.
    const int rowsTop = pageHeight - 58;
    ScrollBox1->setGeometry(12, top + 4, pageWidth - 24, rowsTop - top - 12);
    // Each small field and its caption get half the width inside the 12-pixel margins; the right
    // column starts 8 pixels past that half.
    const int half = (pageWidth - 24) / 2;
    const int smallLabel = 56;
    const struct {
        QWidget* Field;
        int Left;
        int Top;
    } rows[] = {{txtHeight, 12, rowsTop},
                {txtWidth, 12 + half + 8, rowsTop},
                {txtAlt, 12, rowsTop + 30},
                {cbAlign, 12 + half + 8, rowsTop + 30}};
    for (const auto& row : rows) {
        captions_.value(row.Field)->setGeometry(row.Left, row.Top + 3, smallLabel, 16);
        // The field starts 4 pixels after its 56-pixel caption; e.g. with half = 200 it is 200 -
        // 56 - 12 = 132 wide.
        row.Field->setGeometry(row.Left + smallLabel + 4, row.Top, half - smallLabel - 12, 22);
    }
}

// Lays the controls out again after the base class has handled the resize, so they follow the size
// grip.
void TImageViewFrm::resizeEvent(QResizeEvent* Event)
{
    TStreamPositionFrm::resizeEvent(Event);
    LayoutControls();
}

// Reads the fields as they stand when the dialog closes; height and width go on as text, so an
// emptied field passes an empty string.
QString TImageViewFrm::ResultHtml() const
{
    return ImageViewHtml(txtFilename->text(), txtHeight->text(), txtWidth->text(), txtAlt->text(),
                         cbAlign->currentText());
}

// The form is built under a busy cursor because its constructor loads the picture; the cursor is
// restored when the inner block ends, before the dialog shows.
bool TImageViewFrm::Execute(const QString& FileName, const QString& RemotePath, QString& Html, bool IsRemote,
                            const QIcon& KindIcon, const QString& KindText)
{
    std::unique_ptr<TImageViewFrm> form;
    {
        const TBusyCursor busy;
        form = std::make_unique<TImageViewFrm>(nullptr, FileName, RemotePath, IsRemote, KindIcon, KindText);
    }
    // Any result but OK returns false and leaves Html as it was.
    if (ExecModal(*form) != mrOk)
        return false;
    Html = form->ResultHtml();
    return true;
}
