// TSysFolderPicker.
#include "dialogs/sys_folder_picker.h"

#include "shell/shell_tree.h"

#include "platform/rtl/exception.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Flags is kept in flags_ for SelectionChanged, which tests bifReturnOnlyFSDirs and
// bifReturnFSAncestors. bifStatusText only decides here whether the status label is visible.
TSysFolderPicker::TSysFolderPicker(win::LPCITEMIDLIST Root, unsigned Flags, const QString& Title) : flags_(Flags)
{
    SetBorderStyle(bsSizeable);
    Position = poScreenCenter;
    setWindowTitle(Title.isEmpty() ? QStringLiteral("Browse for Folder") : Title);
    auto* layout = new QVBoxLayout(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setTextFormat(Qt::PlainText); // the status names folders as they are
    StatusLabel->setVisible(Flags & bifStatusText);
    layout->addWidget(StatusLabel);
    Tree = new TPTShellTree(this);
    // OLE drag and drop are removed from the tree's default options, so the picker only browses.
    Tree->SetOptions(TPTCustomShellTree::DefaultOptions & ~(ptstoOleDrag | ptstoOleDrop));
    Tree->setRootIsDecorated(true);
    Tree->BaseFolder()->SetPidl(Root);
    layout->addWidget(Tree);
    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelBtn = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    OkBtn->setDefault(true);
    SetButtonModalResult(OkBtn, mrOk);
    SetButtonModalResult(CancelBtn, mrCancel);
    layout->addWidget(buttons);
    resize(320, 360);
    // The handler is hooked after the tree is rooted, but SelectionChanged ignores every change
    // until showEvent sets initialized_.
    Tree->OnChange = [this](TObject*, TTreeNode*) { SelectionChanged(); };
}

TSysFolderPicker::~TSysFolderPicker()
{
    // The tree's nodes go after the form: their selection tells no one.
    Tree->OnChange = nullptr;
}

void TSysFolderPicker::showEvent(QShowEvent* E)
{
    // This is read before the base handler runs, so only the first show creates and fills the
    // tree.
    const bool first = !WasShown();
    TForm::showEvent(E);
    if (!first)
        return;
    AtBoundary([this] {
        Tree->CreateWnd();
        // Only a tree with no top items is filled, so a root that is already filled is not filled
        // again.
        if (Tree->TopCount() == 0)
            Tree->FillRoot();
        // initialized_ is set before OnInitialized runs, so a selection the callback makes through
        // SetSelection is already reported. The closing SelectionChanged call then reports
        // whatever is selected at that point.
        initialized_ = true;
        if (OnInitialized)
            OnInitialized();
        SelectionChanged();
    });
}

void TSysFolderPicker::SetStatusText(const QString& Text)
{
    StatusLabel->setText(Text);
}

void TSysFolderPicker::SetOkEnabled(bool Value)
{
    OkBtn->setEnabled(Value);
}

void TSysFolderPicker::SetSelection(win::LPCITEMIDLIST Pidl)
{
    Tree->SetFolderPidl(Pidl);
}

win::LPCITEMIDLIST TSysFolderPicker::Selection() const
{
    TPTShTreeData* data = Tree->GetSelectedData();
    // Returns null when nothing is selected.
    return data ? data->AbsolutePidl() : nullptr;
}

void TSysFolderPicker::SelectionChanged()
{
    TPTShTreeData* data = Tree->GetSelectedData();
    if (!data || !initialized_)
        return;
    // With bifReturnOnlyFSDirs, OK is enabled only for an item that has a file-system path. With
    // bifReturnFSAncestors as well, an item is also accepted when its parent reports
    // SFGAO_FILESYSANCESTOR for it. Without the first flag, OK is never touched here.
    if (flags_ & bifReturnOnlyFSDirs) {
        bool allowed = !data->GetPath().isEmpty();
        if (!allowed && (flags_ & bifReturnFSAncestors) && data->ParentFolder()) {
            win::ULONG attribs = win::SFGAO_FILESYSANCESTOR;
            const win::LPCITEMIDLIST one[] = {data->RelativePidl()};
            // The requested bit goes in and the bits that hold come back. The bit must therefore
            // survive the call, and a failing call rejects the item.
            allowed = win::SUCCEEDED(data->ParentFolder()->GetAttributesOf(one, &attribs)) &&
                      (attribs & win::SFGAO_FILESYSANCESTOR);
        }
        OkBtn->setEnabled(allowed);
    }
    if (OnSelChanged)
        OnSelChanged(data->AbsolutePidl());
}
