// TServerEditFrm.
#include "dialogs/sites/server_edit_frm.h"

#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/field_exit_watch.h"
#include "dialogs/firewall_item_delegate.h"
#include "dialogs/pt_frame.h"
#include "dialogs/sites/timeout_spin_box.h"
#include "dialogs/storable_name.h"
#include "dialogs/wizard/wiz_server_cli_frm.h"
#include "platform/ui/message_dialogs.h"
#include "platform/widgets/folder_picker.h"
#include "platform/widgets/std_controls.h"
#include "routines/desktop/bitmap_resources.h"
#include "routines/name_checks.h"
#include "routines/password_scrambling.h"
#include "settings/app_settings.h"
#include "settings/upload_profiles.h"

#include <QComboBox>
#include <algorithm>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The root node's text, the frame caption, the window title outside connect mode and the name in
// the branch-wide prompt.
const QString Branch = QStringLiteral("My Sites");
// Item 0 of cbFirewall. A profile with no firewall shows it, and saving with nothing selected
// falls back to it.
const QString NoFirewall = QStringLiteral("(None)");
// Filled into the rename error messages in tvServersEdited.
const QString KindWord = QStringLiteral("Profile Name");
// Holds the object each node stands for: the collection at the root and a profile item at each
// child.
constexpr int DataRole = Qt::UserRole;

void SetData(QTreeWidgetItem* Node, QObject* Data)
{
    Node->setData(0, DataRole, QVariant::fromValue(Data));
}

// Returns nullptr for a null node or one without data, so the qobject_casts of its callers fail
// safely.
QObject* DataOf(const QTreeWidgetItem* Node)
{
    return Node ? Node->data(0, DataRole).value<QObject*>() : nullptr;
}

// The pictures of the tree, as the main window's site tree shows them: the computer for
// "My Sites", the server for each profile (and for the page of its settings).
const QIcon& BranchIcon()
{
    static const QIcon icon(QPixmap::fromImage(SmallGlyph(giMyComputer)));
    return icon;
}

const QIcon& ProfileIcon()
{
    static const QIcon icon(QPixmap::fromImage(SmallGlyph(giServer)));
    return icon;
}

} // namespace

// Builds the tree on the left, the General page on the right and OK, Cancel and Apply below. The
// tree starts empty; LoadTreeBranch adds the root and the profiles.
TServerEditFrm::TServerEditFrm(TComponent* AOwner, const QString& Key) : TStreamPositionFrm(AOwner, skRegistry, Key)
{
    SetBorderStyle(bsDialog);
    SetClientSize(512, 397);

    PTFrame1 = new TPTFrame(nullptr, this);
    PTFrame1->setGeometry(8, 8, 186, 345);
    PTFrame1->SetFrameStyle(ptfsGroup);
    PTFrame1->SetCaption(Branch);
    tvServers = new QTreeWidget(this);
    tvServers->setGeometry(16, 28, 170, 286);
    tvServers->setHeaderHidden(true);
    tvServers->setIndentation(19);
    tvServers->setRootIsDecorated(false);
    tvServers->setItemsExpandable(false); // the root cannot be collapsed
    // A node is renamed in place with the edit key or by clicking it while selected;
    // tvServersEdited checks the new name.
    tvServers->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    btnAdd = new QPushButton(QStringLiteral("Add"), this);
    btnAdd->setGeometry(16, 322, 80, 23);
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setGeometry(106, 322, 80, 23);
    btnDelete->setEnabled(false);

    tabServers = new QTabBar(this);
    tabServers->setGeometry(202, 8, 302, 22);
    tabServers->addTab(ProfileIcon(), QStringLiteral("General"));
    pnlBasic = new QFrame(this);
    static_cast<QFrame*>(pnlBasic)->setFrameShape(QFrame::StyledPanel);
    pnlBasic->setGeometry(202, 30, 302, 323);
    auto* grid = new QGridLayout(pnlBasic);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Puts the caption in column 0 and the control in column 1, spanning column 2 unless Beside
    // takes it. Returns the label so lblFirewall can stay enabled at the root.
    auto field = [&](const QString& Caption, QWidget* Control, QWidget* Beside = nullptr) {
        auto* label = new QLabel(Caption, pnlBasic);
        grid->addWidget(label, row, 0);
        grid->addWidget(Control, row, 1, 1, Beside ? 1 : 2);
        if (Beside)
            grid->addWidget(Beside, row, 2);
        ++row;
        return label;
    };
    txtHostName = new TEdit(pnlBasic);
    field(QStringLiteral("Host Name"), txtHostName);
    txtUsername = new TEdit(pnlBasic);
    field(QStringLiteral("Username"), txtUsername);
    txtPassword = new TEdit(pnlBasic);
    txtPassword->setEchoMode(QLineEdit::Password);
    field(QStringLiteral("Password"), txtPassword);
    chkAnonymous = new TCheckBox(QStringLiteral("Anonymous"), pnlBasic);
    // Tag 1 marks the one box whose click refreshes the login fields in CheckBoxClick.
    chkAnonymous->Tag = 1;
    chkPassiveMode = new TCheckBox(QStringLiteral("Passive Mode"), pnlBasic);
    chkSavePassword = new TCheckBox(QStringLiteral("Save Password"), pnlBasic);
    chkShared = new TCheckBox(QStringLiteral("Shared"), pnlBasic);
    auto* checks = new QGridLayout;
    checks->addWidget(chkAnonymous, 0, 0);
    checks->addWidget(chkSavePassword, 0, 1);
    checks->addWidget(chkPassiveMode, 1, 0);
    checks->addWidget(chkShared, 1, 1);
    grid->addLayout(checks, row++, 0, 1, 3);
    txtPort = new TEdit(pnlBasic);
    txtPort->setText(QStringLiteral("21"));
    field(QStringLiteral("Port"), txtPort);
    // Accepts 5 to 120 seconds; 60 is shown until a profile is loaded.
    txtTimeout = new TTimeoutSpinBox(5, 120, pnlBasic);
    txtTimeout->setValue(60);
    field(QStringLiteral("Timeout (secs)"), txtTimeout);
    txtHostDirName = new TEdit(pnlBasic);
    field(QStringLiteral("Initial Host Folder"), txtHostDirName);
    cbFirewall = new QComboBox(pnlBasic);
    cbFirewall->addItem(NoFirewall);
    cbFirewall->setItemDelegate(new TFirewallItemDelegate(cbFirewall));
    lblFirewall = field(QStringLiteral("Firewall"), cbFirewall);
    txtLocalDirName = new TEdit(pnlBasic);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), pnlBasic);
    SpeedButton1->setToolTip(QStringLiteral("Browse"));
    SpeedButton1->setFixedWidth(24);
    field(QStringLiteral("Initial Local Folder"), txtLocalDirName, SpeedButton1);
    // Masks such as "*.html;*.css": the local pane shows the folders and the matching files.
    txtLocalFileFilter = new TEdit(pnlBasic);
    field(QStringLiteral("Local File Filter"), txtLocalFileFilter);
    txtComment = new TEdit(pnlBasic);
    field(QStringLiteral("Comment"), txtComment);
    // The stretch row keeps the fields at the top, and column 1 takes any extra width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setGeometry(270, 364, 75, 23);
    btnOk->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(350, 364, 75, 23);
    // Only Cancel gets a modal result here; OK calls done(mrOk) from its own handler below.
    SetButtonModalResult(Button2, mrCancel);
    btnApply = new QPushButton(QStringLiteral("Apply"), this);
    btnApply->setGeometry(430, 364, 75, 23);
    btnApply->setEnabled(false);

    // Leaving an edit after changing it marks the page modified.
    fields_ = new TFieldExitWatch(this, [this] { SetModified(true); });
    fields_->Watch(Edits());
    // Apply can be pressed as soon as a field is typed into: the change counts when the field is
    // left, which pressing Apply does first.
    for (QWidget* edit : Edits()) {
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            connect(line, &QLineEdit::textEdited, this, [this] { btnApply->setEnabled(true); });
        else if (auto* spin = qobject_cast<QSpinBox*>(edit))
            connect(spin, &QSpinBox::textChanged, this, [this] {
                // setValue from code also emits textChanged on a spin box, so filling_ keeps
                // loading a profile from enabling Apply. textEdited on line edits fires only for
                // typing.
                if (!filling_)
                    btnApply->setEnabled(true);
            });
    }
    for (TCheckBox* box : CheckBoxes())
        box->OnClick = [this, box](TObject*) { CheckBoxClick(box); };
    connect(cbFirewall, &QComboBox::currentIndexChanged, this, [this] {
        // Index changes made while loading a node are ignored.
        if (!filling_)
            SetModified(true);
    });
    connect(tvServers, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Node) {
        // LoadTreeBranch and tvServersEdited's revert set filling_, so rebuilding the tree or
        // restoring a name does not reload the page or prompt.
        if (!filling_)
            tvServersChange(Node);
    });
    connect(tvServers, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Node) {
        // itemChanged also fires when code sets a node's text, so only user renames reach
        // tvServersEdited.
        if (!filling_)
            tvServersEdited(Node);
    });
    connect(tvServers, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Node) { tvServersDblClick(Node); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnApply, &QPushButton::clicked, this, [this] {
        // The field the user may still be in is saved with the rest; a change after this counts anew.
        fields_->CommitField();
        SaveNode(tvServers->currentItem());
    });
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// The text fields and the timeout: watched for leaving, wired to Apply, and cleared at the root.
QList<QWidget*> TServerEditFrm::Edits() const
{
    return {txtHostName, txtUsername, txtPassword, txtPort, txtTimeout, txtHostDirName, txtLocalDirName, txtLocalFileFilter,
            txtComment};
}

QList<TCheckBox*> TServerEditFrm::CheckBoxes() const
{
    return {chkAnonymous, chkPassiveMode, chkSavePassword, chkShared};
}

// Profiles are the root's children; the top-level root has no parent, and null is not a profile.
bool TServerEditFrm::IsProfileNode(const QTreeWidgetItem* Node)
{
    return Node && Node->parent();
}

TUploadProfileItem* TServerEditFrm::ProfileOf(const QTreeWidgetItem* Node)
{
    return IsProfileNode(Node) ? qobject_cast<TUploadProfileItem*>(DataOf(Node)) : nullptr;
}

void TServerEditFrm::SetModified(bool Value)
{
    modified_ = Value;
    btnApply->setEnabled(Value);
}

// With Root null, creates the top-level node; otherwise rebuilds its children. Before they are
// deleted, currentNode_ is cleared if it is one of them, so PromptPendingChanges never reaches a
// deleted node.
void TServerEditFrm::LoadTreeBranch(TStreamableCollection* Collection, QTreeWidgetItem* Root)
{
    filling_ = true;
    if (!Root) {
        Root = new QTreeWidgetItem(tvServers, {Branch});
        Root->setIcon(0, BranchIcon());
        SetData(Root, Collection);
    } else {
        if (IsProfileNode(currentNode_) && currentNode_->parent() == Root)
            currentNode_ = nullptr;
        qDeleteAll(Root->takeChildren());
    }
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < Collection->Count(); ++i) {
        auto* item = static_cast<TStreamableCollectionItem*>(Collection->Items(i));
        // Nodes are built detached, sorted, then added in one call.
        auto* node = new QTreeWidgetItem(QStringList{item->ItemName});
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        node->setIcon(0, ProfileIcon());
        SetData(node, item);
        nodes.append(node);
    }
    // Alphabetical, without regard to case.
    std::stable_sort(nodes.begin(), nodes.end(), [](const QTreeWidgetItem* A, const QTreeWidgetItem* B) {
        return A->text(0).compare(B->text(0), Qt::CaseInsensitive) < 0;
    });
    Root->addChildren(nodes);
    Root->setExpanded(true);
    filling_ = false;
}

// Appends without clearing the combo; signals are blocked so filling does not mark anything
// modified.
void TServerEditFrm::FillComboWithItems(QComboBox* Combo, TStreamableCollection* Collection)
{
    const QSignalBlocker quiet(Combo);
    for (int i = 0; i < Collection->Count(); ++i)
        Combo->addItem(static_cast<TStreamableCollectionItem*>(Collection->Items(i))->ItemName);
}

// Looks up the node's text by name in the profile's collection. Gives -1 for no node, the root, or
// a node without a collection item.
int TServerEditFrm::GetSelectedItemIndex() const
{
    const QTreeWidgetItem* node = tvServers->currentItem();
    auto* item = qobject_cast<TStreamableCollectionItem*>(DataOf(node));
    if (!IsProfileNode(node) || !item)
        return -1;
    return static_cast<TStreamableCollection*>(item->Collection())->IndexOfName(node->text(0));
}

TUploadProfileItem* TServerEditFrm::GetSelectedItem() const
{
    return ProfileOf(tvServers->currentItem());
}

// Sets the button text and caption by ConnectMode. If a node is already current the root is
// selected; otherwise the first profile, or the root when there are none.
void TServerEditFrm::Loaded()
{
    TStreamPositionFrm::Loaded();
    btnOk->setText(ConnectMode ? QStringLiteral("Connect") : QStringLiteral("OK"));
    setWindowTitle(ConnectMode ? QStringLiteral("Connect to Server") : Branch);
    QTreeWidgetItem* first = tvServers->topLevelItem(0);
    if (!first)
        return;
    if (tvServers->currentItem())
        tvServers->setCurrentItem(first);
    else
        tvServers->setCurrentItem(first->childCount() > 0 ? first->child(0) : first);
}

void TServerEditFrm::tvServersChange(QTreeWidgetItem* Node)
{
    // Delete works only on profiles; in connect mode Connect does too.
    const bool profileNode = IsProfileNode(Node);
    btnDelete->setEnabled(profileNode);
    if (ConnectMode)
        btnOk->setEnabled(profileNode);
    // The previous node's changes are offered for saving before its fields are overwritten with
    // this node's values.
    PromptPendingChanges();
    filling_ = true;
    if (TUploadProfileItem* item = ProfileOf(Node)) {
        txtHostName->setText(item->HostName);
        txtUsername->setText(item->Username);
        txtPassword->setText(PasswordFromStore(item->Password));
        chkAnonymous->setChecked(item->Anonymous);
        chkPassiveMode->setChecked(item->PassiveMode);
        chkSavePassword->setChecked(item->SavePassword);
        chkShared->setChecked(item->Shared);
        txtPort->setText(item->Port);
        txtTimeout->setValue(item->Timeout);
        txtHostDirName->setText(item->HostDirName);
        txtLocalDirName->setText(item->LocalDirName);
        txtLocalFileFilter->setText(item->LocalFileFilter);
        txtComment->setText(item->Comment);
        // An empty Firewall gives 0 ("(None)"); a name missing from the list gives -1 from
        // findText, which max turns into 0.
        const int firewall = item->Firewall.isEmpty() ? 0 : cbFirewall->findText(item->Firewall);
        cbFirewall->setCurrentIndex(std::max(firewall, 0));
        // Runs while filling_ is set, so showing an anonymous profile's login counts as no change.
        UpdateAnonymousFields();
        // Enables every control again, undoing what showing the root disabled.
        for (QWidget* control : pnlBasic->findChildren<QWidget*>())
            control->setEnabled(true);
    } else if (Node) {
        // At the root the five values for the whole branch are set.
        for (QWidget* edit : Edits()) {
            if (auto* line = qobject_cast<QLineEdit*>(edit))
                line->clear();
        }
        txtTimeout->clear();
        for (QWidget* control : pnlBasic->findChildren<QWidget*>())
            control->setEnabled(false);
        // At the root only the four flags and the firewall stay usable: these are what
        // ApplyToBranch writes to every profile.
        for (QWidget* control : std::initializer_list<QWidget*>{chkAnonymous, chkPassiveMode, chkSavePassword, chkShared,
                                                                cbFirewall, lblFirewall})
            control->setEnabled(true);
        // Nothing is selected at the root; ApplyToBranch reads -1 as no firewall.
        cbFirewall->setCurrentIndex(-1);
    }
    filling_ = false;
    tabServers->setCurrentIndex(0);
    pnlBasic->show();
    pnlBasic->raise();
    // Records the node whose values the page now shows, for the next prompt; the page matches it,
    // so it is not modified.
    currentNode_ = Node;
    SetModified(false);
}

// Always returns true. Yes saves the profile or applies the flags to the branch; No leaves the
// page's edits to be overwritten by the next node.
bool TServerEditFrm::PromptPendingChanges()
{
    if (!currentNode_ || !modified_)
        return true;
    if (TUploadProfileItem* item = ProfileOf(currentNode_)) {
        if (MessageDlg(QStringLiteral("Would you like to save changes to '%1'?").arg(item->ItemName), mtConfirmation,
                       {mbYes, mbNo}) == mrYes)
            SaveNode(currentNode_);
    } else if (!IsProfileNode(currentNode_)) {
        if (MessageDlg(QStringLiteral("Would you like to apply changes made to all items in '%1'?").arg(Branch),
                       mtConfirmation, {mbYes, mbNo}) == mrYes)
            ApplyToBranch(currentNode_);
    }
    return true;
}

// Copies the page into the node's profile; does nothing for the root or no node.
void TServerEditFrm::SaveNode(QTreeWidgetItem* Node)
{
    TUploadProfileItem* item = ProfileOf(Node);
    if (!item)
        return;
    item->ItemName = Node->text(0);
    item->HostDirName = txtHostDirName->text();
    item->HostName = txtHostName->text();
    item->LocalDirName = txtLocalDirName->text();
    item->LocalFileFilter = txtLocalFileFilter->text();
    item->PassiveMode = chkPassiveMode->isChecked();
    // An anonymous profile's page shows "anonymous" and the e-mail address in place of its own
    // login: that login stays, for when the profile stops being anonymous.
    const bool anonymous = chkAnonymous->isChecked();
    // Without Save Password the stored password is cleared; an anonymous profile keeps its stored
    // one, since the field shows the e-mail address.
    if (!chkSavePassword->isChecked())
        item->Password.clear();
    else if (!anonymous)
        item->Password = PasswordToStore(txtPassword->text());
    item->Port = txtPort->text();
    item->Anonymous = anonymous;
    // With nothing selected (as after the root), no firewall is stored and "(None)" is shown
    // quietly, so the page is not marked modified again.
    if (cbFirewall->currentIndex() < 0) {
        const QSignalBlocker quiet(cbFirewall);
        cbFirewall->setCurrentIndex(0);
        item->Firewall.clear();
    } else {
        item->Firewall = cbFirewall->currentText();
    }
    item->Comment = txtComment->text();
    item->Timeout = txtTimeout->value();
    item->SavePassword = chkSavePassword->isChecked();
    item->Shared = chkShared->isChecked();
    if (!anonymous)
        item->Username = txtUsername->text();
    SetModified(false);
}

// Writes the four flags and the firewall to every profile in the root's collection, leaving hosts,
// logins and folders as they are. No selection stores an empty firewall.
void TServerEditFrm::ApplyToBranch(QTreeWidgetItem* Root)
{
    auto* collection = qobject_cast<TStreamableCollection*>(DataOf(Root));
    if (!collection)
        return;
    QString firewall;
    if (cbFirewall->currentIndex() < 0) {
        const QSignalBlocker quiet(cbFirewall);
        cbFirewall->setCurrentIndex(0);
    } else {
        firewall = cbFirewall->currentText();
    }
    for (int i = 0; i < collection->Count(); ++i) {
        auto* item = static_cast<TUploadProfileItem*>(collection->Items(i));
        item->Anonymous = chkAnonymous->isChecked();
        item->PassiveMode = chkPassiveMode->isChecked();
        item->SavePassword = chkSavePassword->isChecked();
        item->Shared = chkShared->isChecked();
        item->Firewall = firewall;
    }
    SetModified(false);
}

// Swaps the shown login between the anonymous form (the name "anonymous" and the e-mail address)
// and the profile's stored one. The old filling_ is restored rather than cleared, because
// tvServersChange calls this while already filling.
void TServerEditFrm::UpdateAnonymousFields()
{
    TUploadProfileItem* item = GetSelectedItem();
    if (!item)
        return;
    const bool wasFilling = std::exchange(filling_, true);
    if (chkAnonymous->isChecked()) {
        txtUsername->setText(QStringLiteral("anonymous"));
        txtPassword->setEchoMode(QLineEdit::Normal);
        txtPassword->setText(AppSettings()->EmailAddress);
    } else {
        txtUsername->setText(item->Username);
        txtPassword->setEchoMode(QLineEdit::Password);
        txtPassword->setText(PasswordFromStore(item->Password));
    }
    filling_ = wasFilling;
}

// Clicks made by loading are ignored; a user click on the Anonymous box (Tag 1) refreshes the
// login fields first.
void TServerEditFrm::CheckBoxClick(TCheckBox* Sender)
{
    if (filling_)
        return;
    if (Sender->Tag == 1)
        UpdateAnonymousFields();
    SetModified(true);
}

// Checks a name typed into the tree. Each rejection restores the old text under filling_, so the
// restore does not re-enter this method.
void TServerEditFrm::tvServersEdited(QTreeWidgetItem* Node)
{
    TUploadProfileItem* item = ProfileOf(Node);
    if (!item || Node->text(0) == item->ItemName)
        return;
    const QString name = Node->text(0);
    auto revert = [&] {
        filling_ = true;
        Node->setText(0, item->ItemName);
        filling_ = false;
    };
    if (!IsValidFileName(name) || name.isEmpty()) {
        MessageDlg(QStringLiteral("Sorry, a %1 cannot be empty nor contain any of the following characters:\r\n"
                                  "\\, /, :, *, ?, \", <, >, |. Please select another name.")
                       .arg(KindWord),
                   mtInformation, {mbOK});
        revert();
        return;
    }
    if (const QString unstorable = UnstorableNameMessage(name, KindWord); !unstorable.isEmpty()) {
        MessageDlg(unstorable, mtInformation, {mbOK});
        revert();
        return;
    }
    auto* collection = static_cast<TStreamableCollection*>(item->Collection());
    TStreamableCollectionItem* found = collection->FindItem(name);
    // Another profile already has the name, so the rename is refused.
    if (found && found != item) {
        MessageDlg(QStringLiteral("The %1 '%2' already exist. Please select another name.").arg(KindWord, name),
                   mtInformation, {mbOK});
        revert();
        return;
    }
    if (found == item) { // the same name in other case: the profile keeps its name
        revert();
        return;
    }
    item->ItemName = name;
    // Marks the collection as changed, apart from modified_, which tracks only the page.
    Changed = true;
}

void TServerEditFrm::tvServersDblClick(QTreeWidgetItem* Node)
{
    if (ConnectMode && IsProfileNode(Node))
        btnOk->click();
}

// Records the profiles that exist before the wizard, so after the rebuild the new one is the child
// whose object is not in the set. A cancelled wizard changes nothing.
void TServerEditFrm::btnAddClick()
{
    PromptPendingChanges();
    QTreeWidgetItem* root = tvServers->topLevelItem(0);
    auto* collection = root ? qobject_cast<TStreamableCollection*>(DataOf(root)) : nullptr;
    QSet<QObject*> before;
    for (int i = 0; collection && i < collection->Count(); ++i)
        before.insert(collection->Items(i));
    if (RunServerProfileWizard() != mrOk)
        return;
    Changed = true;
    if (!collection)
        return;
    // Rebuilding re-sorts the children; the new profile's place is found by its object, not its
    // position.
    LoadTreeBranch(collection, root);
    // The new profile is selected and shown, so that Connect goes to it.
    for (int i = 0; i < root->childCount(); ++i) {
        if (!before.contains(DataOf(root->child(i)))) {
            tvServers->setCurrentItem(root->child(i));
            return;
        }
    }
}

void TServerEditFrm::btnDeleteClick()
{
    QTreeWidgetItem* node = tvServers->currentItem();
    TUploadProfileItem* item = ProfileOf(node);
    if (!item)
        return;
    // The profile of the open connection, compared without regard to case, cannot be deleted.
    if (InUse && item->ItemName.compare(InUseName, Qt::CaseInsensitive) == 0) {
        MessageDlg(QStringLiteral("This item is currently in use and cannot be deleted. You must \r\nfirst disconnect "
                                  "from this server in order to delete it."),
                   mtInformation, {mbOK});
        return;
    }
    if (TConfirmDeleteDlgFrm::Execute(QString(),
                                      QStringLiteral("Are you sure you want to permanently delete '%1'?").arg(item->ItemName)) !=
        mrYes)
        return;
    Changed = true;
    // Cleared before the node is deleted, so no prompt reaches a deleted node, and the unsaved
    // page edits are dropped.
    currentNode_ = nullptr;
    SetModified(false);
    // The profile leaves its collection before its node is deleted.
    static_cast<TStreamableCollection*>(item->Collection())->Remove(item);
    delete node;
}

void TServerEditFrm::SpeedButton1Click()
{
    // Starts the picker at the current folder only if the field is not empty and the folder
    // exists; QDir of an empty path is the working folder, which always exists.
    QString folder = QDir(txtLocalDirName->text()).exists() && !txtLocalDirName->text().isEmpty()
                         ? txtLocalDirName->text()
                         : QString();
    txtLocalDirName->setFocus();
    if (PickFolder(QStringLiteral("Initial Local Folder"), folder))
        txtLocalDirName->setText(folder);
}

void TServerEditFrm::done(int Result)
{
    // Leaving the field first counts a change still being typed, so the prompt below can offer it;
    // the page is then reset so nothing is asked twice.
    fields_->LeaveField();
    PromptPendingChanges();
    SetModified(false);
    TStreamPositionFrm::done(Result);
}
