// TWin2kWizFrm.
#include "dialogs/wizard/win2k_wiz_frm.h"

#include "platform/menus/action_list.h"
#include "platform/widgets/action_button.h"
#include "settings/component_position.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The client of the wizard running now: one wizard at a time.
IWizClient* currentClient = nullptr;

// Draws a two-pixel sunken horizontal line, used under the header and above the buttons.
QFrame* Bevel(QWidget* Parent)
{
    auto* bevel = new QFrame(Parent);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(2);
    return bevel;
}

} // namespace

// Without a key, the position store is set up from AOwner alone. Loaded then applies the default
// size unless keepSize_ is set.
TWin2kWizFrm::TWin2kWizFrm(TComponent* AOwner, bool KeepSize) : TStreamPositionFrm(AOwner), keepSize_(KeepSize)
{
    Build();
}

// KeyIsRegistry chooses whether Key names a registry key or a file for the stored position.
TWin2kWizFrm::TWin2kWizFrm(TComponent* AOwner, bool KeepSize, const QString& Key, bool KeyIsRegistry)
    : TStreamPositionFrm(AOwner, KeyIsRegistry ? skRegistry : skFile, Key), keepSize_(KeepSize)
{
    Build();
}

TWin2kWizFrm::~TWin2kWizFrm()
{
    // The client pointer is shared by every action handler. Clearing it stops them reaching the
    // client of a host that is gone.
    currentClient = nullptr;
}

void TWin2kWizFrm::Build()
{
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The dialog keeps the 8-point size but takes its family from the form's current font.
    QFont designed(QStringLiteral("MS Sans Serif"), 8);
    designed.setFamily(font().family()); // the font rule of the dialogs decides the family
    setFont(designed);
    SetClientSize(534, 414);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    pnlTopInfo = new QFrame(this);
    pnlTopInfo->setFixedHeight(59);
    pnlTopInfo->setAutoFillBackground(true);
    // This must follow setAutoFillBackground, because SetHeaderColor only writes the palette and
    // the panel paints it only when auto-fill is on. White is the starting colour.
    SetHeaderColor(Qt::white);
    auto* top = new QVBoxLayout(pnlTopInfo);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 4, 6, 2);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    lblCaptionTopBold = new QLabel(pnlTopInfo);
    QFont bold = lblCaptionTopBold->font();
    bold.setBold(true);
    bold.setPointSize(9);
    lblCaptionTopBold->setFont(bold);
    lblCaptionTopBold->setFixedHeight(18);
    lblCaptionTop = new QLabel(pnlTopInfo);
    lblCaptionTop->setWordWrap(true);
    lblCaptionTop->setContentsMargins(16, 0, 0, 0);
    lblCaptionTop->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The subtitle has room for two lines at this fixed height; longer text is cut off.
    lblCaptionTop->setFixedHeight(32); // two lines
    texts->addWidget(lblCaptionTopBold);
    texts->addWidget(lblCaptionTop);
    texts->addStretch(1);
    header->addLayout(texts, 1);
    imgTop = new QLabel(pnlTopInfo);
    imgTop->setFixedSize(48, 48);
    imgTop->setAlignment(Qt::AlignCenter);
    header->addWidget(imgTop, 0, Qt::AlignVCenter);
    top->addLayout(header, 1);
    top->addWidget(Bevel(pnlTopInfo));
    layout_->addWidget(pnlTopInfo);
    // The stretch is layout_ item 1, and SetClient replaces exactly that item. The order header,
    // stretch, buttons must therefore not change.
    layout_->addStretch(1); // the client's place

    pnlBottom = new QFrame(this);
    pnlBottom->setFixedHeight(46);
    auto* bottom = new QVBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(Bevel(pnlBottom));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 10, 4);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    Button1 = new QPushButton(pnlBottom);
    btnNext = new QPushButton(pnlBottom);
    Button3 = new QPushButton(pnlBottom);
    for (QPushButton* button : {Button1, btnNext, Button3}) {
        button->setFixedSize(75, 23);
        // No button is auto-default. Only btnNext is made default below, so Enter always means
        // Next or Finish.
        button->setAutoDefault(false);
    }
    buttons->addWidget(Button1);
    buttons->addWidget(btnNext);
    buttons->addSpacing(10);
    buttons->addWidget(Button3);
    bottom->addLayout(buttons, 1);
    layout_->addWidget(pnlBottom);

    ActionList = new TActionList(this);
    actBack = new TAction(QStringLiteral("< Back"), ActionList);
    actNext = new TAction(QStringLiteral("Next >"), ActionList);
    actCancel = new TAction(QStringLiteral("Cancel"), ActionList);
    // The handlers reach the wizard only through currentClient. They do nothing while it is null:
    // before SetClient, or after done has released the client.
    actBack->OnUpdate = [](TAction* Sender) {
        if (currentClient)
            Sender->setEnabled(currentClient->CanGoBack());
    };
    actNext->OnUpdate = [](TAction* Sender) {
        if (!currentClient)
            return;
        // On each action update, the Next button reads "Finish" on the client's last step and
        // "Next >" otherwise.
        Sender->setText(currentClient->IsLastStep() ? QStringLiteral("Finish") : QStringLiteral("Next >"));
        Sender->setEnabled(currentClient->CanGoNext());
    };
    actBack->OnExecute = [](TAction*) {
        if (currentClient)
            currentClient->Back();
    };
    actNext->OnExecute = [](TAction*) {
        if (currentClient)
            currentClient->Next();
    };
    // Cancel goes through done, so the client's CloseQuery can refuse it.
    actCancel->OnExecute = [this](TAction*) { done(mrCancel); };
    BindButtonToAction(Button1, actBack);
    BindButtonToAction(btnNext, actNext);
    BindButtonToAction(Button3, actCancel);
    btnNext->setDefault(true);
    btnNext->setFocus();
}

void TWin2kWizFrm::Loaded()
{
    TStreamPositionFrm::Loaded();
    // The 503 x 385 default applies only when there is no store or the stored width is below 1, so
    // a saved size wins. keepSize_ skips the default entirely.
    if (!keepSize_ && (!PositionStore() || PositionStore()->Width() < 1))
        SetBounds(Left(), Top(), 503, 385);
    // The client is shown only after the stored position has been applied.
    ShowClient();
}

QPixmap TWin2kWizFrm::GetPicture() const
{
    return imgTop->pixmap();
}

QString TWin2kWizFrm::GetCaption() const
{
    return windowTitle();
}

void TWin2kWizFrm::SetPicture(const QPixmap& Picture)
{
    imgTop->setPixmap(Picture);
}

void TWin2kWizFrm::SetCaption(const QString& Text)
{
    setWindowTitle(Text);
}

void TWin2kWizFrm::Finish()
{
    done(mrOk);
}

QString TWin2kWizFrm::GetSubtitle() const
{
    return lblCaptionTop->text();
}

QString TWin2kWizFrm::GetTitle() const
{
    return lblCaptionTopBold->text();
}

QColor TWin2kWizFrm::GetHeaderFontColor() const
{
    return lblCaptionTopBold->palette().color(QPalette::WindowText);
}

bool TWin2kWizFrm::GetHeaderHidden() const
{
    return pnlTopInfo->isHidden();
}

QColor TWin2kWizFrm::GetHeaderColor() const
{
    return pnlTopInfo->palette().color(QPalette::Window);
}

void TWin2kWizFrm::SetSubtitle(const QString& Text)
{
    lblCaptionTop->setText(Text);
}

void TWin2kWizFrm::SetTitle(const QString& Text)
{
    lblCaptionTopBold->setText(Text);
}

void TWin2kWizFrm::SetHeaderFontColor(const QColor& Color)
{
    for (QLabel* label : {lblCaptionTopBold, lblCaptionTop}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Color);
        label->setPalette(palette);
    }
}

void TWin2kWizFrm::SetHeaderHidden(bool Hidden)
{
    pnlTopInfo->setHidden(Hidden);
}

void TWin2kWizFrm::SetHeaderColor(const QColor& Color)
{
    QPalette palette = pnlTopInfo->palette();
    palette.setColor(QPalette::Window, Color);
    pnlTopInfo->setPalette(palette);
}

// The client is recorded even when it is not a widget; only a widget client is docked. Because
// item 1 is taken out each time, a second widget client would replace the first client rather than
// the stretch.
void TWin2kWizFrm::SetClient(IWizClient* Client)
{
    currentClient = Client;
    if (auto* widget = dynamic_cast<QWidget*>(Client)) {
        // Docked between the header and the buttons, in place of the stretch.
        delete layout_->takeAt(1);
        layout_->insertWidget(1, widget, 1);
    }
    // Runs the OnUpdate handlers at once, so Back, Next/Finish and their enabled states match the
    // new client immediately.
    ActionList->UpdateActions();
}

void TWin2kWizFrm::ShowClient()
{
    if (currentClient)
        currentClient->Show();
}

void TWin2kWizFrm::done(int Result)
{
    // The client's CloseQuery receives Result, so it can act on OK and refuse a Cancel. A refused
    // close returns here, leaving the dialog open.
    if (IWizClient* client = currentClient) {
        bool canClose = true;
        client->CloseQuery(canClose, Result);
        if (!canClose)
            return;
        // Nothing may ask the released client again while the host closes.
        currentClient = nullptr;
        client->Release();
    }
    // With no client, the host closes directly.
    TStreamPositionFrm::done(Result);
}
