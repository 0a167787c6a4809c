// TAppSettingsDlgFrm and ExecuteAppSettingsDlg.
#include "dialogs/options/app_settings_dlg_frm.h"

#include "dialogs/ag_file_dialogs.h"
#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/field_exit_watch.h"
#include "dialogs/firewall_item_delegate.h"
#include "dialogs/folder_pickers.h"
#include "dialogs/html_label.h"
#include "dialogs/input_box.h"
#include "dialogs/options/color_coder_line.h"
#include "dialogs/pt_group.h"
#include "dialogs/storable_name.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_dialogs.h"
#include "platform/widgets/std_controls.h"
#include "routines/name_checks.h"
#include "settings/app_settings.h"
#include "settings/firewalls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The sound events in list order; the row's index is its bit in SoundBitField.
const char* const SoundEvents[] = {"Connect", "Transfer Completed", "Error", "Download", "Upload"};
// Must equal the number of SoundEvents entries: rows, bits of SoundBitField and the soundFiles
// pointers are all indexed 0 to 4 by it.
constexpr int SoundCount = 5;
// CheckBoxClick uses this Tag to tell Play Sounds apart from the other check boxes.
constexpr int PlaySoundsTag = 20;
// Each color coder row keeps its whole filter line under this role, while the visible text is only
// the parsed name.
constexpr int LineRole = Qt::UserRole;

QString InvalidNameMessage(const QString& Kind)
{
    // AddFirewall appends ", |." to this text for firewall names.
    return QStringLiteral("Sorry, a %1 cannot be empty nor contain any of the following characters:\r\n"
                          "\\, /, :, *, ?, \", <, >")
        .arg(Kind);
}

// The text with a "." in front unless it starts with one.
QString Dotted(const QString& Text)
{
    // For example, "txt" gives ".txt" and ".txt" stays ".txt". Callers reject empty text first, so
    // a lone "." is not produced by them.
    return Text.startsWith(QLatin1Char('.')) ? Text : QLatin1Char('.') + Text;
}

// The tag is kept as a dynamic "Tag" property; the Delete buttons get 1 and the others 0.
QPushButton* Button(const QString& Caption, QWidget* Parent, int Tag = 0)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setProperty("Tag", Tag);
    return button;
}

TEdit* NewOptionEdit(QWidget* Parent)
{
    return new TEdit(Parent);
}

QLabel* Heading(const QString& Text, QWidget* Parent)
{
    auto* label = new QLabel(Text, Parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Selects the row before Row (or the first) of List, when it has any.
void SelectNear(QListWidget* List, int Row)
{
    // For example, after removing row 3, row 2 is selected; after removing row 0, the new row 0 is
    // selected. An empty list keeps no selection.
    if (List->count() > 0)
        List->setCurrentRow(std::max(Row - 1, 0));
}

} // namespace

// Builds four pages in a stacked widget switched by the tab bar, then wires every control. Most
// handlers check filling_, so changes the code makes itself do not set Modified.
TAppSettingsDlgFrm::TAppSettingsDlgFrm(TComponent* AOwner, const QString& Key, TFirewallContainer& Firewalls)
    : TStreamPositionFrm(AOwner, skRegistry, Key), firewalls_(Firewalls)
{
    SetBorderStyle(bsDialog);
    setWindowTitle(QStringLiteral("Program Options"));
    SetClientSize(440, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    tabSettings = new QTabBar(this);
    // Tabs are added in the same order as the pages below, because tabSettingsChange uses the tab
    // index directly as the page index.
    for (const char* tab : {"General", "Advanced", "Editor Parser Extensions", "Firewalls"})
        tabSettings->addTab(QLatin1String(tab));
    layout->addWidget(tabSettings);
    pages = new QStackedWidget(this);
    pages->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(pages, 1);

    // General.
    pnlGeneral = new QWidget(pages);
    auto* general = new QGridLayout(pnlGeneral);
    general->addWidget(Heading(QStringLiteral("Basic Options"), pnlGeneral), 0, 0, 1, 2);
    general->addWidget(new QLabel(QStringLiteral("Anonymous address"), pnlGeneral), 1, 0);
    txtEmailAddress = NewOptionEdit(pnlGeneral);
    general->addWidget(txtEmailAddress, 1, 1);
    chkOverwritePrompt = new TCheckBox(QStringLiteral("Overwrite Prompt"), pnlGeneral);
    chkHTMLUpperCase = new TCheckBox(QStringLiteral("Upper Case HTML Tags"), pnlGeneral);
    chkConnectAtStart = new TCheckBox(QStringLiteral("Show the Connect Dialog at startup"), pnlGeneral);
    chkPlaySounds = new TCheckBox(QStringLiteral("Play Sounds"), pnlGeneral);
    chkPlaySounds->Tag = PlaySoundsTag;
    int row = 2;
    for (TCheckBox* box : {chkOverwritePrompt, chkHTMLUpperCase, chkConnectAtStart, chkPlaySounds})
        general->addWidget(box, row++, 0, 1, 2);
    lvSounds = new QTreeWidget(pnlGeneral);
    lvSounds->setHeaderLabels({QStringLiteral("Event"), QStringLiteral("Filename")});
    lvSounds->setRootIsDecorated(false);
    lvSounds->setColumnWidth(0, 125);
    lvSounds->setColumnWidth(1, 160);
    // The sound filename cannot be typed into the list; it changes only through Browse.
    lvSounds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSounds->setSelectionBehavior(QAbstractItemView::SelectRows);
    general->addWidget(lvSounds, row++, 0, 1, 2);
    pnlSounds = new QWidget(pnlGeneral);
    auto* sounds = new QHBoxLayout(pnlSounds);
    sounds->setContentsMargins(0, 0, 0, 0);
    txtSoundFile = NewOptionEdit(pnlSounds);
    txtSoundFile->setReadOnly(true);
    btnOpen = Button(QStringLiteral("Browse"), pnlSounds);
    // Browse stays disabled until lvSoundsChange sees a current sound row.
    btnOpen->setEnabled(false);
    sounds->addWidget(txtSoundFile, 1);
    sounds->addWidget(btnOpen);
    general->addWidget(pnlSounds, row++, 0, 1, 2);
    pages->addWidget(pnlGeneral);

    // Advanced.
    pnlAdvanced = new QWidget(pages);
    auto* advanced = new QGridLayout(pnlAdvanced);
    advanced->addWidget(Heading(QStringLiteral("Advanced Options"), pnlAdvanced), 0, 0, 1, 3);
    chkLogSave = new TCheckBox(QStringLiteral("Save Transfer Log"), pnlAdvanced);
    advanced->addWidget(chkLogSave, 1, 0, 1, 3);
    advanced->addWidget(new QLabel(QStringLiteral("Transfer log filename"), pnlAdvanced), 2, 0);
    txtLogFileName = NewOptionEdit(pnlAdvanced);
    advanced->addWidget(txtLogFileName, 2, 1, 1, 2);
    advanced->addWidget(new QLabel(QStringLiteral("Default save location for Zip Archive"), pnlAdvanced), 3, 0, 1, 3);
    txtZipSaveFolder = NewOptionEdit(pnlAdvanced);
    btnBrowse = Button(QStringLiteral("..."), pnlAdvanced);
    btnBrowse->setFixedWidth(28);
    advanced->addWidget(txtZipSaveFolder, 4, 0, 1, 2);
    advanced->addWidget(btnBrowse, 4, 2);
    advanced->addWidget(Heading(QStringLiteral("ASCII File Extensions"), pnlAdvanced), 5, 0, 1, 3);
    auto* asciiNote = new QLabel(QStringLiteral("In Auto-Mode, all files are transferred as binary unless the file "
                                                "extension is listed here. Any file with an extension listed here "
                                                "will be transferred as ASCII."),
                                 pnlAdvanced);
    asciiNote->setWordWrap(true);
    advanced->addWidget(asciiNote, 6, 0, 1, 3);
    lbExtensions = new QListWidget(pnlAdvanced);
    // The list is sorted, so a new item's row is not known in advance; AddExtension selects it by
    // item pointer instead.
    lbExtensions->setSortingEnabled(true);
    advanced->addWidget(lbExtensions, 7, 0, 3, 2);
    btnAdd = Button(QStringLiteral("Add"), pnlAdvanced);
    btnDelete = Button(QStringLiteral("Delete"), pnlAdvanced, 1);
    btnDelete->setEnabled(false);
    advanced->addWidget(btnAdd, 7, 2);
    advanced->addWidget(btnDelete, 8, 2);
    advanced->setRowStretch(9, 1);
    pages->addWidget(pnlAdvanced);

    // Editor parser extensions.
    pnlParserExt = new QWidget(pages);
    auto* parser = new QGridLayout(pnlParserExt);
    parser->addWidget(Heading(QStringLiteral("Associated File Extensions"), pnlParserExt), 0, 0, 1, 3);
    parser->addWidget(new QLabel(QStringLiteral("Color Coders"), pnlParserExt), 1, 0);
    parser->addWidget(new QLabel(QStringLiteral("File Types"), pnlParserExt), 1, 1);
    lbColorCoders = new QListWidget(pnlParserExt);
    lbParserExt = new QListWidget(pnlParserExt);
    // Sorted display: RemovePattern rebuilds the coder's patterns from this list, so after a
    // removal they follow its sorted order.
    lbParserExt->setSortingEnabled(true);
    parser->addWidget(lbColorCoders, 2, 0, 4, 1);
    parser->addWidget(lbParserExt, 2, 1, 4, 1);
    SpeedButton1 = Button(QStringLiteral("Add"), pnlParserExt);
    btnRemoveExt = Button(QStringLiteral("Delete"), pnlParserExt, 1);
    parser->addWidget(SpeedButton1, 2, 2);
    parser->addWidget(btnRemoveExt, 3, 2);
    parser->addWidget(new QLabel(QStringLiteral("Default Ext."), pnlParserExt), 6, 0);
    cbDefaultExt = new QComboBox(pnlParserExt);
    parser->addWidget(cbDefaultExt, 6, 1);
    HTMLabel1 = new THTMLabel(nullptr, pnlParserExt);
    HTMLabel1->SetImages(&LabelImages());
    // "idx:0" refers to the first picture of LabelImages(), set on the line above.
    HTMLabel1->SetHTMLText({QStringLiteral("<IMG src=\"idx:0\"> The editor colours a document by the color coder "
                                           "whose file types hold its extension; a new document of a color coder "
                                           "takes its <B>Default Ext.</B>")});
    HTMLabel1->setMinimumHeight(60);
    parser->addWidget(HTMLabel1, 7, 0, 1, 3);
    parser->setRowStretch(5, 1);
    pages->addWidget(pnlParserExt);

    // Firewalls.
    pnlFirewalls = new QWidget(pages);
    auto* firewalls = new QGridLayout(pnlFirewalls);
    firewalls->addWidget(new QLabel(QStringLiteral("Firewalls:"), pnlFirewalls), 0, 0);
    cbFirewalls = new QComboBox(pnlFirewalls);
    cbFirewalls->setItemDelegate(new TFirewallItemDelegate(cbFirewalls));
    firewalls->addWidget(cbFirewalls, 0, 1);
    SpeedButton2 = Button(QStringLiteral("Add"), pnlFirewalls);
    btnDelFirewall = Button(QStringLiteral("Delete"), pnlFirewalls, 1);
    firewalls->addWidget(SpeedButton2, 0, 2);
    firewalls->addWidget(btnDelFirewall, 0, 3);
    pnlFirewallInfo = new QWidget(pnlFirewalls);
    auto* info = new QGridLayout(pnlFirewallInfo);
    info->setContentsMargins(0, 8, 0, 0);
    info->addWidget(new QLabel(QStringLiteral("Firewall Type:"), pnlFirewallInfo), 0, 0);
    cbConnectionType = new QComboBox(pnlFirewallInfo);
    // FirewallType is used as an index into this list, both when showing a firewall and when
    // writing it back, so the order matters.
    cbConnectionType->addItems({QStringLiteral("Proxy"), QStringLiteral("Socks"), QStringLiteral("Socks4A"),
                                QStringLiteral("Socks5")});
    info->addWidget(cbConnectionType, 0, 1);
    chkFirewallShared = new TCheckBox(QStringLiteral("Shared"), pnlFirewallInfo);
    info->addWidget(chkFirewallShared, 0, 2);
    Fields = std::make_unique<TFirewallFields>(pnlFirewallInfo);
    // Adds Save Password as a new row, column 1, of grpSocks; the cast relies on that group's
    // layout being a QGridLayout.
    chkSocksSavePassword = new TCheckBox(QStringLiteral("Save Password"), Fields->grpSocks);
    auto* socks = static_cast<QGridLayout*>(Fields->grpSocks->layout());
    socks->addWidget(chkSocksSavePassword, socks->rowCount(), 1);
    for (TPTGroup* group : {Fields->grpProxy, Fields->grpSocks})
        group->setMinimumHeight(150);
    info->addWidget(Fields->grpProxy, 1, 0, 1, 3);
    // Both groups occupy the same grid cell; grpSocks is hidden at first, and later type changes
    // go through Fields->ShowType.
    info->addWidget(Fields->grpSocks, 1, 0, 1, 3);
    Fields->grpSocks->hide();
    info->addWidget(new QLabel(QStringLiteral("Comment:"), pnlFirewallInfo), 2, 0);
    txtFirewallComment = NewOptionEdit(pnlFirewallInfo);
    info->addWidget(txtFirewallComment, 2, 1, 1, 2);
    firewalls->addWidget(pnlFirewallInfo, 1, 0, 1, 4);
    firewalls->setRowStretch(2, 1);
    pages->addWidget(pnlFirewalls);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = Button(QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    SetButtonModalResult(btnOk, mrOk);
    Button2 = Button(QStringLiteral("Cancel"), this);
    SetButtonModalResult(Button2, mrCancel);
    buttons->addWidget(btnOk);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    dlgOpen = new TAgOpenDialog(this);
    dlgOpen->Filter = QStringLiteral("Wave Files|*.wav");

    // The callback only sets Modified; done() calls LeaveField before the dialog closes.
    fields_ = new TFieldExitWatch(this, [this] { Modified = true; });
    fields_->Watch({txtEmailAddress, txtLogFileName, txtZipSaveFolder, Fields->txtProxyServer, Fields->txtSocksServer,
                    Fields->txtSocksPort, Fields->txtSocksUserCode, Fields->txtSocksPassword, txtFirewallComment});
    // Every check box reports to CheckBoxClick, which ignores clicks while filling_ is set.
    for (TCheckBox* box : {chkOverwritePrompt, chkHTMLUpperCase, chkConnectAtStart, chkPlaySounds, chkLogSave,
                           chkFirewallShared, chkSocksSavePassword})
        box->OnClick = [this, box](TObject*) { CheckBoxClick(box); };
    connect(tabSettings, &QTabBar::currentChanged, this, &TAppSettingsDlgFrm::tabSettingsChange);
    connect(lvSounds, &QTreeWidget::currentItemChanged, this, [this] { lvSoundsChange(); });
    // Fires for check toggles and text changes of sound rows alike; while filling_, those changes
    // are not counted as edits.
    connect(lvSounds, &QTreeWidget::itemChanged, this, [this] {
        if (!filling_)
            Modified = true;
    });
    connect(lvSounds, &QTreeWidget::itemDoubleClicked, this, [this] { btnOpen->click(); });
    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddExtension(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteExtension(); });
    connect(lbExtensions, &QListWidget::currentRowChanged, this,
            [this] { btnDelete->setEnabled(lbExtensions->currentRow() >= 0); });
    connect(lbColorCoders, &QListWidget::currentRowChanged, this, [this] { lbColorCodersClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { AddPattern(); });
    connect(btnRemoveExt, &QPushButton::clicked, this, [this] { RemovePattern(); });
    connect(lbParserExt, &QListWidget::currentRowChanged, this, [this] { lbParserExtClick(); });
    // Refills of the combo in lbColorCodersClick, AddPattern and RemovePattern run under filling_,
    // so they do not rewrite the coder line.
    connect(cbDefaultExt, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            cbDefaultExtChange();
    });
    // ShowType runs even while filling, so the visible field group always follows the type; only
    // the Modified flag is skipped.
    connect(cbConnectionType, &QComboBox::currentIndexChanged, this, [this](int Index) {
        Fields->ShowType(Index);
        if (!filling_)
            Modified = true;
    });
    // Index changes made by FillFirewalls and DeleteFirewall are suppressed here; those methods
    // then call cbFirewallsChange once themselves.
    connect(cbFirewalls, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            cbFirewallsChange();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { AddFirewall(); });
    connect(btnDelFirewall, &QPushButton::clicked, this, [this] { DeleteFirewall(); });
}

// The Advanced page always moves its selection back to the first extension. The parser page
// selects the first coder only when none is selected, so the chosen coder survives tab switches.
void TAppSettingsDlgFrm::tabSettingsChange(int Index)
{
    pages->setCurrentIndex(Index);
    if (pages->currentWidget() == pnlAdvanced && lbExtensions->count() > 0)
        lbExtensions->setCurrentRow(0);
    else if (pages->currentWidget() == pnlParserExt && lbColorCoders->currentRow() < 0 && lbColorCoders->count() > 0)
        lbColorCoders->setCurrentRow(0);
}

void TAppSettingsDlgFrm::CheckBoxClick(TCheckBox* Sender)
{
    if (filling_)
        return;
    Modified = true;
    if (Sender->Tag != PlaySoundsTag)
        return;
    // pnlSounds holds the filename edit and Browse. Unchecking clears only the shown filename; the
    // rows keep their file names.
    pnlSounds->setEnabled(Sender->isChecked());
    if (Sender->isChecked() && lvSounds->topLevelItemCount() > 0)
        lvSounds->setCurrentItem(lvSounds->topLevelItem(0));
    else if (!Sender->isChecked())
        txtSoundFile->clear();
}

void TAppSettingsDlgFrm::lvSoundsChange()
{
    QTreeWidgetItem* item = lvSounds->currentItem();
    btnOpen->setEnabled(item != nullptr);
    if (item)
        txtSoundFile->setText(item->text(1));
}

// Lets the user pick a wave file for the current sound row. Cancelling the file dialog changes
// nothing.
void TAppSettingsDlgFrm::btnOpenClick()
{
    QTreeWidgetItem* item = lvSounds->currentItem();
    if (!item) {
        btnOpen->setEnabled(false);
        return;
    }
    // Cleared so the file dialog does not start from the previous pick.
    dlgOpen->FileName.clear();
    if (!dlgOpen->Execute())
        return;
    item->setText(1, dlgOpen->FileName);
    lvSounds->setCurrentItem(item);
    // Making the already-current item current again may emit no currentItemChanged, so the
    // filename edit is refreshed directly.
    lvSoundsChange();
    lvSounds->setFocus();
    Modified = true;
}

void TAppSettingsDlgFrm::btnBrowseClick()
{
    QString folder = txtZipSaveFolder->text();
    if (!PickSystemFolder(QStringLiteral("Default save location for Zip Archive"), folder))
        return;
    // Kept with a trailing separator, as the settings hold folders.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    txtZipSaveFolder->setText(folder);
    Modified = true;
}

// Modified is set before the prompt, so a cancelled or rejected entry still counts as a change.
void TAppSettingsDlgFrm::AddExtension()
{
    Modified = true;
    QString text;
    if (!InputBoxPos(QStringLiteral("Add ASCII File Extension"),
                     QStringLiteral("Type the file extension you wish to add. eg: txt"), text, 3))
        return;
    if (!IsValidFileName(text) || text.isEmpty()) {
        MessageDlg(InvalidNameMessage(QStringLiteral("file extension")), mtWarning, {mbOK});
        return;
    }
    const QString extension = Dotted(text);
    // Duplicates are compared case-insensitively. For example, ".TXT" matches an existing ".txt",
    // and the method returns without adding it.
    for (int i = 0; i < lbExtensions->count(); ++i) {
        if (lbExtensions->item(i)->text().compare(extension, Qt::CaseInsensitive) == 0)
            return;
    }
    auto* item = new QListWidgetItem(extension, lbExtensions);
    lbExtensions->setCurrentItem(item);
}

void TAppSettingsDlgFrm::DeleteExtension()
{
    Modified = true;
    const int row = lbExtensions->currentRow();
    if (row < 0)
        return;
    delete lbExtensions->takeItem(row);
    SelectNear(lbExtensions, row);
    // Recomputed because the removal may have left the list empty.
    btnDelete->setEnabled(lbExtensions->currentRow() >= 0);
}

// Returns an empty string when no coder is selected, which Parse receives as is.
QString TAppSettingsDlgFrm::CoderLine() const
{
    const QListWidgetItem* item = lbColorCoders->currentItem();
    return item ? item->data(LineRole).toString() : QString();
}

// Does nothing when no coder is selected.
void TAppSettingsDlgFrm::SetCoderLine(const QString& Line)
{
    if (QListWidgetItem* item = lbColorCoders->currentItem())
        item->setData(LineRole, Line);
}

// Shows the selected coder's patterns and default. Both refills run under filling_, so the combo's
// index change does not reach cbDefaultExtChange. Delete is enabled only with more than one
// pattern, since a coder must keep at least one.
void TAppSettingsDlgFrm::lbColorCodersClick()
{
    const TColorCoderLine coder = TColorCoderLine::Parse(CoderLine());
    filling_ = true;
    lbParserExt->clear();
    lbParserExt->addItems(coder.Patterns);
    if (lbParserExt->count() > 0)
        lbParserExt->setCurrentRow(0);
    btnRemoveExt->setEnabled(coder.Patterns.size() > 1);
    cbDefaultExt->clear();
    cbDefaultExt->addItems(coder.Patterns);
    // DefaultExt is held without "*."; for example, "htm" looks up "*.htm". MatchFixedString
    // compares case-insensitively, and no match gives index -1, which means no selection.
    cbDefaultExt->setCurrentIndex(cbDefaultExt->findText(QStringLiteral("*.") + coder.DefaultExt, Qt::MatchFixedString));
    filling_ = false;
}

void TAppSettingsDlgFrm::lbParserExtClick()
{
    // Removing needs a selected pattern and at least two of them.
    btnRemoveExt->setEnabled(lbParserExt->currentRow() >= 0 && lbParserExt->count() > 1);
}

// A cancelled prompt sets Modified, while an invalid entry returns before it does.
void TAppSettingsDlgFrm::AddPattern()
{
    TColorCoderLine coder = TColorCoderLine::Parse(CoderLine());
    QString text;
    if (!InputBoxPos(QStringLiteral("Add File Extension to '%1' Color Coder").arg(coder.Name),
                     QStringLiteral("Type the file extension you wish to add to this color coder. eg: txt"), text, 3)) {
        Modified = true;
        return;
    }
    if (!IsValidFileName(text) || text.isEmpty()) {
        MessageDlg(InvalidNameMessage(QStringLiteral("file extension")), mtWarning, {mbOK});
        return;
    }
    Modified = true;
    // For example, "htm" and ".htm" both become "*.htm".
    const QString pattern = QLatin1Char('*') + Dotted(text);
    // A pattern already present, compared case-insensitively, is ignored; Modified stays set.
    if (coder.Patterns.contains(pattern, Qt::CaseInsensitive))
        return;
    filling_ = true;
    auto* item = new QListWidgetItem(pattern, lbParserExt);
    lbParserExt->setCurrentItem(item);
    coder.Patterns.append(pattern);
    SetCoderLine(coder.Text());
    // Remembers the current default so the same entry can be selected again after the refill.
    const QString selected = cbDefaultExt->currentText();
    cbDefaultExt->clear();
    cbDefaultExt->addItems(coder.Patterns);
    cbDefaultExt->setCurrentIndex(cbDefaultExt->findText(selected));
    filling_ = false;
    // Re-run outside filling_ because the count just grew, which may now enable Delete.
    lbParserExtClick();
}

// Refuses to remove the last pattern of a coder.
void TAppSettingsDlgFrm::RemovePattern()
{
    if (lbParserExt->count() == 1) {
        MessageDlg(QStringLiteral("Unable to delete item. There must be, at least, one file extension associated with "
                                  "a color coder."),
                   mtInformation, {mbOK});
        return;
    }
    Modified = true;
    const int row = lbParserExt->currentRow();
    // With no selection it returns, but only after Modified has been set.
    if (row < 0)
        return;
    TColorCoderLine coder = TColorCoderLine::Parse(CoderLine());
    filling_ = true;
    const QString removed = lbParserExt->item(row)->text();
    delete lbParserExt->takeItem(row);
    SelectNear(lbParserExt, row);
    coder.Patterns.clear();
    // The patterns are rebuilt from the list, and so follow its sorted order.
    for (int i = 0; i < lbParserExt->count(); ++i)
        coder.Patterns.append(lbParserExt->item(i)->text());
    // When the removed pattern was the default, the first remaining combo entry becomes the
    // default. For example, removing "*.htm" with default "htm" and "*.html" left gives the
    // default "html"; mid(2) strips the "*.".
    if (removed.compare(QStringLiteral("*.") + coder.DefaultExt, Qt::CaseInsensitive) == 0) {
        cbDefaultExt->removeItem(cbDefaultExt->findText(removed));
        cbDefaultExt->setCurrentIndex(0);
        coder.DefaultExt = cbDefaultExt->currentText().mid(2);
    } else {
        cbDefaultExt->removeItem(cbDefaultExt->findText(removed));
    }
    SetCoderLine(coder.Text());
    filling_ = false;
    lbParserExtClick();
}

// Stores the chosen pattern without its "*."; for example, "*.txt" gives "txt".
void TAppSettingsDlgFrm::cbDefaultExtChange()
{
    TColorCoderLine coder = TColorCoderLine::Parse(CoderLine());
    coder.DefaultExt = cbDefaultExt->currentText().mid(2);
    SetCoderLine(coder.Text());
    Modified = true;
}

// Each combo item carries its TFirewallItem as a QObject pointer. The change handler is silenced
// while adding, then called once for the final selection.
void TAppSettingsDlgFrm::FillFirewalls()
{
    filling_ = true;
    for (int i = 0; i < firewalls_.Firewalls()->Count(); ++i)
        cbFirewalls->addItem(firewalls_.GetFirewall(i)->ItemName, QVariant::fromValue<QObject*>(firewalls_.GetFirewall(i)));
    cbFirewalls->setCurrentIndex(cbFirewalls->count() > 0 ? 0 : -1);
    filling_ = false;
    cbFirewallsChange();
}

// First writes the page back into the previously shown firewall when anything in the dialog is
// modified, then loads the newly selected one and records its index. The panel and Delete are
// disabled when nothing is selected.
void TAppSettingsDlgFrm::cbFirewallsChange()
{
    const int index = cbFirewalls->currentIndex();
    btnDelFirewall->setEnabled(index >= 0);
    pnlFirewallInfo->setEnabled(index >= 0);
    if (shownFirewall_ >= 0 && Modified) {
        // An index with no item yields an empty variant, the cast gives null, and nothing is
        // written.
        if (auto* shown = qobject_cast<TFirewallItem*>(cbFirewalls->itemData(shownFirewall_).value<QObject*>()))
            WriteFirewall(*shown);
    }
    // With index -1 nothing is loaded, and the disabled panel keeps the previous values.
    if (auto* firewall = qobject_cast<TFirewallItem*>(cbFirewalls->itemData(index).value<QObject*>()))
        ShowFirewall(*firewall);
    shownFirewall_ = index;
}

// Runs under filling_, so the connection type handler does not set Modified.
void TAppSettingsDlgFrm::ShowFirewall(const TFirewallItem& Firewall)
{
    filling_ = true;
    cbConnectionType->setCurrentIndex(Firewall.FirewallType);
    Fields->Load(Firewall);
    txtFirewallComment->setText(Firewall.Comment);
    chkSocksSavePassword->setChecked(Firewall.SavePassword);
    chkFirewallShared->setChecked(Firewall.Shared);
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, which
    // would leave the wrong group showing.
    Fields->ShowType(Firewall.FirewallType);
    filling_ = false;
}

// The exact counterpart of ShowFirewall: it writes every field that function reads.
void TAppSettingsDlgFrm::WriteFirewall(TFirewallItem& Firewall)
{
    Firewall.FirewallType = cbConnectionType->currentIndex();
    Fields->Store(Firewall);
    Firewall.Comment = txtFirewallComment->text();
    Firewall.SavePassword = chkSocksSavePassword->isChecked();
    Firewall.Shared = chkFirewallShared->isChecked();
}

// The name must pass three checks in turn: valid as a file name and not empty, storable, and not
// already used in the container.
void TAppSettingsDlgFrm::AddFirewall()
{
    QString name;
    if (!InputBoxPos(QStringLiteral("New Firewall"), QStringLiteral("Select a friendly name for the Firewall"), name, 8))
        return;
    const QString kind = QStringLiteral("Firewall Name");
    if (!IsValidFileName(name) || name.isEmpty()) {
        MessageDlg(InvalidNameMessage(kind) + QStringLiteral(", |."), mtWarning, {mbOK});
        return;
    }
    if (const QString unstorable = UnstorableNameMessage(name, kind); !unstorable.isEmpty()) {
        MessageDlg(unstorable, mtWarning, {mbOK});
        return;
    }
    if (firewalls_.IndexOfName(name) >= 0) {
        MessageDlg(QStringLiteral("The %1 '%2' already exist. Please select another name.").arg(kind, name), mtWarning,
                   {mbOK});
        return;
    }
    Modified = true;
    // A new entry defaults to shared and type 0, the first type in cbConnectionType.
    TFirewallItem* firewall = firewalls_.Add();
    firewall->ItemName = name;
    firewall->Shared = true;
    firewall->FirewallType = 0;
    cbFirewalls->addItem(name, QVariant::fromValue<QObject*>(firewall));
    // This selection is not under filling_, so cbFirewallsChange writes back the firewall shown
    // before and shows the new one.
    cbFirewalls->setCurrentIndex(cbFirewalls->count() - 1);
}

void TAppSettingsDlgFrm::DeleteFirewall()
{
    const int index = cbFirewalls->currentIndex();
    auto* firewall = qobject_cast<TFirewallItem*>(cbFirewalls->itemData(index).value<QObject*>());
    if (!firewall)
        return;
    if (TConfirmDeleteDlgFrm::Execute(QStringLiteral("Delete Item"),
                                      QStringLiteral("Are you sure you want to permanently delete '%1'?")
                                          .arg(firewall->ItemName)) != mrYes)
        return;
    // The firewall is removed from the container at once; Cancel on the dialog does not bring it
    // back.
    firewalls_.Firewalls()->Remove(firewall);
    filling_ = true;
    cbFirewalls->removeItem(index);
    // Reset so cbFirewallsChange does not write the page into whichever firewall now holds the
    // deleted entry's index.
    shownFirewall_ = -1;
    // For example, deleting index 2 selects 1, and deleting index 0 selects the new first entry.
    cbFirewalls->setCurrentIndex(cbFirewalls->count() > 0 ? std::max(index - 1, 0) : -1);
    filling_ = false;
    cbFirewallsChange();
}

void TAppSettingsDlgFrm::done(int Result)
{
    // Any field edit still pending is reported before the firewall page is written back.
    fields_->LeaveField();
    cbFirewallsChange(); // edits on the page reach the entry shown, on Cancel too
    TStreamPositionFrm::done(Result);
}

// Loads Settings into the form and shows it modally. Settings are copied back only when the result
// is OK and something was modified; the result is returned either way.
int ExecuteAppSettingsDlg(TFtpAppSettings& Settings, TFirewallContainer& Firewalls)
{
    TAppSettingsDlgFrm form(nullptr, DialogKey(QStringLiteral("Settings")), Firewalls);
    // Listed in SoundEvents order, so row i, bit i and soundFiles[i] describe the same event.
    QString* const soundFiles[SoundCount] = {&Settings.SoundConnect, &Settings.SoundCompleted, &Settings.SoundError,
                                             &Settings.SoundGet, &Settings.SoundPut};
    // Blocked so that adding rows and setting check states do not emit itemChanged and set
    // Modified.
    form.lvSounds->blockSignals(true);
    for (int event = 0; event < SoundCount; ++event) {
        auto* item = new QTreeWidgetItem(form.lvSounds, {QLatin1String(SoundEvents[event]), *soundFiles[event]});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // For example, a SoundBitField of binary 00101 checks Connect and Error.
        item->setCheckState(0, Settings.SoundBitField & (1 << event) ? Qt::Checked : Qt::Unchecked);
    }
    form.lvSounds->blockSignals(false);
    // The event names stay whole in wider fonts than the designed one.
    form.lvSounds->resizeColumnToContents(0);
    // The column is kept at least 125 pixels wide, plus 8 pixels beyond its contents.
    form.lvSounds->setColumnWidth(0, std::max(125, form.lvSounds->columnWidth(0) + 8));
    form.dlgOpen->InitialDir = QCoreApplication::applicationDirPath();
    // Check box signals stay blocked while stored values load, including the two that
    // FillFirewalls sets through ShowFirewall, and are restored afterwards.
    for (TCheckBox* box : form.findChildren<TCheckBox*>())
        box->blockSignals(true);
    form.chkOverwritePrompt->setChecked(Settings.OverwritePrompt);
    form.txtEmailAddress->setText(Settings.EmailAddress);
    form.chkLogSave->setChecked(Settings.LogSave);
    form.chkPlaySounds->setChecked(Settings.PlaySounds);
    form.chkConnectAtStart->setChecked(Settings.ConnectAtStart);
    form.chkHTMLUpperCase->setChecked(Settings.HTMLUpperCase);
    form.txtLogFileName->setText(Settings.LogFileName());
    form.txtZipSaveFolder->setText(Settings.ZipSaveFolder);
    for (int i = 0; i < Settings.Extensions()->Count(); ++i)
        form.lbExtensions->addItem(Settings.Extensions()->Strings(i));
    for (int i = 0; i < Settings.EditFileFilters()->Count(); ++i) {
        const QString line = Settings.EditFileFilters()->Strings(i);
        auto* item = new QListWidgetItem(TColorCoderLine::Parse(line).Name, form.lbColorCoders);
        item->setData(LineRole, line);
    }
    form.FillFirewalls();
    for (TCheckBox* box : form.findChildren<TCheckBox*>())
        box->blockSignals(false);
    // Set here because CheckBoxClick did not run while the boxes were loading.
    form.pnlSounds->setEnabled(Settings.PlaySounds);

    const int result = form.ShowModal();
    // Firewall changes were already made on the container during the dialog and are not undone on
    // this path.
    if (result != mrOk || !form.Modified)
        return result;
    Settings.PlaySounds = form.chkPlaySounds->isChecked();
    // Rebuilt from scratch, one bit for each checked row.
    Settings.SoundBitField = 0;
    for (int event = 0; event < SoundCount; ++event) {
        QTreeWidgetItem* item = form.lvSounds->topLevelItem(event);
        if (item->checkState(0) == Qt::Checked)
            Settings.SoundBitField |= 1 << event;
        *soundFiles[event] = item->text(1);
    }
    Settings.HTMLUpperCase = form.chkHTMLUpperCase->isChecked();
    Settings.ConnectAtStart = form.chkConnectAtStart->isChecked();
    Settings.OverwritePrompt = form.chkOverwritePrompt->isChecked();
    Settings.EmailAddress = form.txtEmailAddress->text();
    Settings.LogSave = form.chkLogSave->isChecked();
    Settings.SetLogFileName(form.txtLogFileName->text());
    Settings.ZipSaveFolder = form.txtZipSaveFolder->text();
    // Extensions are saved in the list's sorted order.
    TStringList extensions;
    for (int i = 0; i < form.lbExtensions->count(); ++i)
        extensions.Add(form.lbExtensions->item(i)->text());
    Settings.SetExtensions(&extensions);
    TStringList filters;
    for (int i = 0; i < form.lbColorCoders->count(); ++i)
        filters.Add(form.lbColorCoders->item(i)->data(LineRole).toString());
    Settings.SetEditFileFilters(&filters);
    return result;
}
