// TPTFrmFolderBrowseDlg and its layout.
#include "dialogs/folder_browse_form.h"

#include "dialogs/pt_frame.h"
#include "shell/shell_tree.h"

#include "platform/rtl/exception.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int Margin = 12;        // the status line's and the tree's distance from the sides
constexpr int Gap = 8;            // between the status line, the tree and the button row
constexpr int EdgeRight = 16;     // the right-most buttons' distance from the right side
constexpr int BrowseButtonGap = 4;      // between neighbouring buttons
constexpr int GripSize = 13;
constexpr int StatusTop = 8;
constexpr int BrowseStatusHeight = 22;
constexpr int PanelHeight = 41;
// The size of each of the four push buttons; IconSize below is for the two speed buttons beside
// the status line.
constexpr QSize ButtonSize{75, 25};
constexpr QSize IconSize{23, 22};

// The design size of the inside; the window (366 x 340 with its frame) is never made smaller.
constexpr QSize DesignClient{358, 313};

} // namespace

// Works out every rectangle from the client size and three flags alone, with no widget touched. A
// rectangle that is not laid out stays an empty QRect. For the design size 358 x 313 with both
// icons: DeleteIcon's left is 319, CreateIcon's left is 292, and the status line is min(334, 276)
// = 276 wide.
TFolderBrowseLayout FolderBrowseLayout(QSize Client, bool CreateDeleteButtons, bool CreateIcon, bool DeleteIcon)
{
    TFolderBrowseLayout layout;
    const int width = Client.width();
    const int height = Client.height();
    // The speed buttons from the right edge leftwards.
    int iconRight = width - EdgeRight;
    int statusRight = width - Margin;
    // Without a Delete icon, the Create icon takes the right-most slot.
    if (DeleteIcon) {
        layout.DeleteIcon = QRect(QPoint(iconRight - IconSize.width(), StatusTop), IconSize);
        iconRight = layout.DeleteIcon.left() - BrowseButtonGap;
        statusRight = iconRight;
    }
    if (CreateIcon) {
        layout.CreateIcon = QRect(QPoint(iconRight - IconSize.width(), StatusTop), IconSize);
        statusRight = layout.CreateIcon.left() - BrowseButtonGap;
    }
    // With no icons, statusRight is width - 12, so both terms give width - 24; the min keeps the
    // status line inside the margins either way.
    layout.Status = QRect(Margin, StatusTop, std::min(width - 2 * Margin, statusRight - Margin), BrowseStatusHeight);
    const int panelTop = height - PanelHeight;
    // The status line's bottom is 8 + 22 - 1 = 29, so the tree starts at 38; at height 313 the
    // panel starts at 272 and the tree is 272 - 8 - 38 = 226 high.
    const int treeTop = layout.Status.bottom() + 1 + Gap;
    layout.Tree = QRect(Margin, treeTop, width - 2 * Margin, panelTop - Gap - treeTop);
    const int buttonTop = panelTop + Gap;
    if (CreateDeleteButtons) {
        int left = layout.Tree.left();
        // Places the buttons left to right from the tree's left edge: at width 358, Ok is at 12,
        // Cancel at 91, Create at 170 and Delete at 249.
        for (QRect* button : {&layout.Ok, &layout.Cancel, &layout.Create, &layout.Delete}) {
            *button = QRect(QPoint(left, buttonTop), ButtonSize);
            left += ButtonSize.width() + BrowseButtonGap;
        }
    } else {
        // Right-aligned pair: at width 358, Cancel's left is 358 - 16 - 75 = 267 and Ok's left is
        // 267 - 4 - 75 = 188.
        layout.Cancel = QRect(QPoint(width - EdgeRight - ButtonSize.width(), buttonTop), ButtonSize);
        layout.Ok = QRect(QPoint(layout.Cancel.left() - BrowseButtonGap - ButtonSize.width(), buttonTop), ButtonSize);
    }
    layout.Grip = QRect(width - GripSize, height - GripSize, GripSize, GripSize);
    return layout;
}

TPTFrmFolderBrowseDlg::TPTFrmFolderBrowseDlg(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsSizeable);
    Position = poScreenCenter;
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    // The user can enlarge the form but never shrink it below the design size.
    setMinimumSize(DesignClient);
    SetClientSize(DesignClient.width(), DesignClient.height());

    // A frameless frame control used as the status line: its caption is the status text.
    StatusTxt = new TPTFrame(this, this);
    StatusTxt->SetFrameStyle(ptfsNone);
    StatusTxt->SetAlignment(taLeftJustify);
    CreateNewFolderBtn = new QToolButton(this);
    CreateNewFolderBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    DeleteFolderBtn = new QToolButton(this);
    DeleteFolderBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    PTShellTree1 = new TPTShellTree(this);
    PTShellTree1->SetOptions(ptstoAutoFill | ptstoVirtualFolders | ptstoDesignInteractive | ptstoContextMenus |
                             ptstoDynamicRefresh);
    PTShellTree1->setIndentation(19);
    PTShellTree1->setRootIsDecorated(true);
    ButtonPanel = new QWidget(this);
    OkBtn = new QPushButton(this);
    OkBtn->setDefault(true);
    SetButtonModalResult(OkBtn, mrOk);
    CancelBtn = new QPushButton(this);
    SetButtonModalResult(CancelBtn, mrCancel);
    CreateBtn = new QPushButton(QStringLiteral("Create"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    // Both start hidden, although FormResize still gives them rectangles when CreateDeleteButtons
    // is set.
    CreateBtn->hide();
    DeleteBtn->hide();
    SizeGrip = new QSizeGrip(this);

    // The speed button and the push button share one handler, so both routes to creating a folder
    // behave the same.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{CreateNewFolderBtn, CreateBtn})
        connect(button, &QAbstractButton::clicked, this, [this] { AtBoundary([this] { CreateBtnClick(); }); });
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{DeleteFolderBtn, DeleteBtn})
        connect(button, &QAbstractButton::clicked, this, [this] { AtBoundary([this] { DeleteBtnClick(); }); });
    // Each selection change in the tree re-enables the buttons and reports the selection through
    // TreeChange.
    PTShellTree1->OnChange = [this](TObject*, TTreeNode*) { TreeChange(); };
}

TPTFrmFolderBrowseDlg::~TPTFrmFolderBrowseDlg()
{
    // The tree's nodes go after the form: their selection tells no one.
    PTShellTree1->OnChange = nullptr;
}

void TPTFrmFolderBrowseDlg::Loaded()
{
    OkBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(QStringLiteral("Cancel"));
    CreateNewFolderBtn->setToolTip(QStringLiteral("Create Folder") + '|' + QStringLiteral("Creates a new, empty folder."));
    DeleteFolderBtn->setToolTip(QStringLiteral("Delete") + '|' + QStringLiteral("Deletes the selected items."));
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Browse for Folder"));
}

void TPTFrmFolderBrowseDlg::showEvent(QShowEvent* E)
{
    // Taken before the base handler runs, so the tree is filled and the show events fire on the
    // first show only.
    const bool first = !WasShown();
    TForm::showEvent(E);
    if (!first)
        return;
    // "MS Sans Serif" of the design is the default GUI font here.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Order matters: the tree needs its window before FillRoot, TreeChange sets the buttons for
    // the first selection, and FormResize then places the widgets.
    AtBoundary([this] {
        PTShellTree1->CreateWnd();
        PTShellTree1->FillRoot();
        TreeChange();
        FormResize();
        Fire(OnFormShow, this);
        Fire(OnInitialized, this);
    });
}

void TPTFrmFolderBrowseDlg::resizeEvent(QResizeEvent* E)
{
    TForm::resizeEvent(E);
    FormResize();
}

void TPTFrmFolderBrowseDlg::done(int Result)
{
    // OnFormClose fires before the base class ends the dialog, whatever the result.
    AtBoundary([this] { Fire(OnFormClose, this); });
    TForm::done(Result);
}

void TPTFrmFolderBrowseDlg::FormResize()
{
    // The icons' visibility decides how wide the status line is; a hidden icon leaves its room to
    // the status text.
    const TFolderBrowseLayout layout = FolderBrowseLayout(size(), CreateDeleteButtons, !CreateNewFolderBtn->isHidden(),
                                                          !DeleteFolderBtn->isHidden());
    StatusTxt->setGeometry(layout.Status);
    PTShellTree1->setGeometry(layout.Tree);
    ButtonPanel->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    OkBtn->setGeometry(layout.Ok);
    CancelBtn->setGeometry(layout.Cancel);
    CreateBtn->setGeometry(layout.Create);
    DeleteBtn->setGeometry(layout.Delete);
    CreateNewFolderBtn->setGeometry(layout.CreateIcon);
    DeleteFolderBtn->setGeometry(layout.DeleteIcon);
    SizeGrip->setGeometry(layout.Grip);
    // Kept above its siblings so the tree and the panel never cover the grip.
    SizeGrip->raise();
}

void TPTFrmFolderBrowseDlg::TreeChange()
{
    TTreeNode* node = PTShellTree1->Selected();
    TPTShTreeData* data = TPTCustomShellTree::NodeData(node);
    // Folders need a path to be created in; deletion also needs a parent, so a root node can never
    // be deleted.
    const bool fileSystem = data && !data->GetPath().isEmpty();
    const bool deletable = fileSystem && node->Parent();
    CreateBtn->setEnabled(fileSystem);
    CreateNewFolderBtn->setEnabled(fileSystem);
    DeleteBtn->setEnabled(deletable);
    DeleteFolderBtn->setEnabled(deletable);
    // OnSelChange is told only when the selected node has shell data.
    if (data)
        AtBoundary([&] {
            if (OnSelChange)
                OnSelChange(this, data->AbsolutePidl());
        });
}

void TPTFrmFolderBrowseDlg::CreateBtnClick()
{
    PTShellTree1->CreateNewFolder();
}

void TPTFrmFolderBrowseDlg::DeleteBtnClick()
{
    // With nothing selected the click does nothing; otherwise the node gets the shell's "delete"
    // verb.
    if (TTreeNode* node = PTShellTree1->Selected())
        PTShellTree1->InvokeNodeVerb(node, TShellVerb(QStringLiteral("delete")));
}
