// The editor options dialog: its pages as designed, Execute with the copy of the settings, filling
// the pages when shown, and OK.
#include "highlighter/options/options_dialog.h"

#include "highlighter/options/dfs_color_button.h"
#include "highlighter/options/guarded.h"
#include "highlighter/options/options_rules.h"
#include "highlighter/options/sample_editor.h"
#include "highlighter/options/sm_hot_key.h"
#include "highlighter/options/spin_button.h"
#include "highlighter/options/two_column_delegate.h"
#include "highlighter/syntax_memo_parser.h"

#include "editor/language/sm_settings.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/ansi_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <utility>

namespace {

// Sets the object name and geometry and returns the same pointer with its own type, so a control
// can be created, placed and stored in one expression. The object name set here is what OptionBox
// later searches for.
template <class TControl>
TControl* Put(TControl* Control, const char* Name, const QRect& Rect)
{
    Control->setObjectName(QLatin1String(Name));
    Control->setGeometry(Rect);
    return Control;
}

// Makes a label owned by Parent with an empty object name. No pointer is kept, so captions can't
// be found or changed after the page is built.
void Caption(QWidget* Parent, const QString& Text, const QRect& Rect)
{
    Put(new QLabel(Text, Parent), "", Rect);
}

// The option check boxes: name, caption, bit of the option word; the first six print.
struct TOptionBox {
    const char* Name;
    const char* Caption;
    std::uint32_t Bit;
};
// The order of entries matters. Index decides the group: the first PrintOptionCount entries go
// into the print group and the rest into the general group. Index also decides the place in the
// grid. Each Bit is a single power of two, stored as the box's "Tag" and tested against the
// editor's option word in FormShow. EdLineNosBox holds bit 1 although it is listed last.
constexpr TOptionBox OptionTable[] = {
    {"PrnSynHighlightBox", "Syntax highlight", 16},   {"WrapLineBox", "Wrap long lines", 32},
    {"LineNosBox", "Line numbers", 64},               {"FileNamBox", "Title in header", 128},
    {"DateBox", "Date in header", 256},               {"PageNosBox", "Page numbers", 512},
    {"DispWrapBox", "Word wrap", 1024},               {"AutoIndentBox", "Auto indent", 2048},
    {"TabColBox", "Smart tab", 4096},                 {"WrapOverrideBox", "Override wrapping", 8192},
    {"WordSelectBox", "Word select", 16384},          {"VisRMarginBox", "Visible right margin", 32768},
    {"VisGutterBox", "Visible gutter", 65536},        {"ShowWrapColumnBox", "Show word-wrap column", 131072},
    {"TitleAsFilenameBox", "Title as filename", 262144}, {"BlockCursorBox", "Block cursor for Overwrite", 1048576},
    {"MarkWrapBox", "Mark wrapped lines", 2097152},   {"UseTabBox", "Use tab character", 8388608},
    {"SmartFillBox", "Smart fill", 16777216},         {"ShowAllCharsBox", "Show all chars", 67108864},
    {"CursorAfterEOLBox", "Cursor beyond EOL", 134217728}, {"EdLineNosBox", "Line numbers in gutter", 1},
};
// The print group lays its boxes out in 2 rows, so these six fill three columns of two.
constexpr int PrintOptionCount = 6;

// The dialog's designed size and its pages' inside.
constexpr int FormWidth = 620;
// The tab control is FormHeight - 54 = 390 pixels tall from y 8, ending at 398. The buttons sit at
// FormHeight - 36 = 408 and are 25 high, leaving an 11-pixel margin below them.
constexpr int FormHeight = 444;

} // namespace

// Every page and control is built once here. Execute and FormShow later fill them from the
// settings copy for each showing.
TOptionsDialog::TOptionsDialog(TComponent* AOwner) : TForm(AOwner)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Editor Options"));
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    setFixedSize(FormWidth, FormHeight);

    // The tab control is 604 by 390 pixels. Pages are made without a parent and addTab takes them
    // in, so the order of the addTab calls is the tab order until FormShow removes the pages that
    // were not asked for.
    PageControl = Put(new QTabWidget(this), "PageControl", QRect(8, 8, FormWidth - 16, FormHeight - 54));
    OptionsPage = new QWidget;
    HighlightingPage = new QWidget;
    KeysPage = new QWidget;
    AutoCorrectPage = new QWidget;
    TemplatesPage = new QWidget;
    PageControl->addTab(OptionsPage, QStringLiteral("Options"));
    PageControl->addTab(HighlightingPage, QStringLiteral("Highlighting"));
    PageControl->addTab(KeysPage, QStringLiteral("Key assignments"));
    PageControl->addTab(AutoCorrectPage, QStringLiteral("Auto correct"));
    PageControl->addTab(TemplatesPage, QStringLiteral("Code templates"));

    // OK ends at 454 + 75 = 529, leaving the same 8-pixel gap before Cancel at 620 - 8 - 75 = 537.
    OKButton = Put(new QPushButton(QStringLiteral("OK"), this), "OKButton",
                   QRect(FormWidth - 8 - 2 * 75 - 8, FormHeight - 36, 75, 25));
    CancelButton = Put(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton",
                       QRect(FormWidth - 8 - 75, FormHeight - 36, 75, 25));
    // OK is the default button, so Enter presses it. Unlike Cancel it gets no modal result: it
    // closes the dialog only through OkClick.
    OKButton->setDefault(true);
    SetButtonModalResult(CancelButton, mrCancel);
    // Each signal handler in the dialog, like eventFilter, runs its work inside RunGuarded.
    connect(OKButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { OkClick(); }); });

    BuildOptionsPage();
    BuildHighlightingPage();
    BuildKeysPage();
    BuildAutoCorrectPage();
    BuildTemplatesPage();
}

TOptionsDialog::~TOptionsDialog() = default;

// A linear search by object name over the option boxes, returning nullptr when no box has that
// name. Callers that dereference the result, as FormShow does, rely on the name being in
// OptionTable.
QCheckBox* TOptionsDialog::OptionBox(const char* Name) const
{
    for (QCheckBox* box : OptionBoxes)
        if (box->objectName() == QLatin1String(Name))
            return box;
    return nullptr;
}

void TOptionsDialog::BuildOptionsPage()
{
    auto* group = Put(new QGroupBox(QStringLiteral("Options"), OptionsPage), "OptionsGroup", QRect(4, 4, 588, 352));
    auto* print = Put(new QGroupBox(QStringLiteral("Print Options"), group), "PrintGroup", QRect(8, 20, 572, 66));
    auto* general = Put(new QGroupBox(QStringLiteral("General options"), group), "GeneralGroup", QRect(8, 92, 572, 150));
    // index runs over OptionTable in order. It picks the group, and slot restarts at 0 for the
    // general group.
    int index = 0;
    for (const TOptionBox& entry : OptionTable) {
        const bool printing = index < PrintOptionCount;
        const int slot = printing ? index : index - PrintOptionCount;
        QWidget* parent = printing ? print : general;
        const int rows = printing ? 2 : 6;
        // Column is slot / rows and row is slot % rows. Example: WrapOverrideBox has index 9, so
        // slot 3 in the general group with 6 rows gives column 0, row 3, at x 10, y 80. The 16
        // general boxes fill columns at x 10, 198 and 386.
        auto* box = Put(new QCheckBox(QLatin1String(entry.Caption), parent), entry.Name,
                        QRect(10 + (slot / rows) * 188, 20 + (slot % rows) * 20, 184, 20));
        // The option bit goes with the box, so FormShow and OptionClick can read it from the box
        // itself without looking at the table again.
        box->setProperty("Tag", entry.Bit);
        connect(box, &QCheckBox::clicked, this, [this, box] { RunGuarded([this, box] { OptionClick(box); }); });
        OptionBoxes.push_back(box);
        ++index;
    }

    // Each edit has its label at LabelX, 3 pixels below the edit's top. The dialog filters the
    // edit's events, so FilterEvent sees its keys.
    const auto edit = [&](const char* Name, const char* Text, QRect Rect, int LabelX) {
        Caption(group, QLatin1String(Text), QRect(LabelX, Rect.y() + 3, 150, 16));
        auto* box = Put(new QLineEdit(group), Name, Rect);
        box->installEventFilter(this);
        return box;
    };
    IndentStepBox = edit("IndentStepBox", "Block indent step size", QRect(176, 252, 60, 22), 16);
    WrapColumnBox = edit("WrapColumnBox", "Word wrap column", QRect(176, 280, 60, 22), 16);
    TabColumnsBox = edit("TabColumnsBox", "Tab Columns", QRect(176, 308, 110, 22), 16);
    LeftBorderWidthBox = edit("LeftBorderWidthBox", "Gutter width", QRect(460, 252, 60, 22), 340);
    RightMarginWidthBox = edit("RightMarginWidthBox", "Right margin", QRect(460, 280, 60, 22), 340);
    DeftabBox = edit("DeftabBox", "Tab stop", QRect(460, 308, 60, 22), 340);
    // Three characters keep the two margin edits to three-digit values.
    LeftBorderWidthBox->setMaxLength(3);
    RightMarginWidthBox->setMaxLength(3);
    // Tag 1 marks the gutter edit and tag 2 the right margin edit. The spin buttons built below
    // carry the same tags.
    LeftBorderWidthBox->setProperty("Tag", 1);
    RightMarginWidthBox->setProperty("Tag", 2);
    // textChanged fires on every change, typed or set by code, so FormShow's setText on these
    // edits also reaches MarginChanged.
    for (QLineEdit* margin : {LeftBorderWidthBox, RightMarginWidthBox})
        connect(margin, &QLineEdit::textChanged, this, [this, margin] {
            RunGuarded([this, margin] { MarginChanged(margin); });
        });
    // editingFinished fires when Return is pressed or focus leaves the edit, so these values are
    // checked once per edit, not per keystroke.
    for (QLineEdit* number : {IndentStepBox, WrapColumnBox})
        connect(number, &QLineEdit::editingFinished, this, [this, number] {
            RunGuarded([this, number] { NumberEditLeft(number); });
        });
    for (QLineEdit* tabs : {TabColumnsBox, DeftabBox})
        connect(tabs, &QLineEdit::editingFinished, this, [this, tabs] {
            RunGuarded([this, tabs] { TabEditLeft(tabs); });
        });

    // The spin buttons stand inside the right end of their edits.
    const auto spin = [&](QLineEdit* Edit, int Tag) {
        // The button belongs to OptionsPage, not to the group, so the group's offset is added to
        // the edit's position. Example for the gutter: x = 4 + 460 + 60 - 8 - 2 = 514, y = 4 + 252
        // + 2 = 258, height 22 - 4 = 18.
        auto* button = new TSpinButton(OptionsPage);
        button->setObjectName(Tag == 1 ? QStringLiteral("GutterSpin") : QStringLiteral("MarginSpin"));
        button->setProperty("Tag", Tag);
        constexpr int spinWidth = 8;
        button->SetBounds(group->x() + Edit->x() + Edit->width() - spinWidth - 2, group->y() + Edit->y() + 2,
                          spinWidth, Edit->height() - 4);
        // x is worked out again from the button's actual width, and y is kept.
        button->move(group->x() + Edit->x() + Edit->width() - button->width() - 2, button->y());
        button->SetFocusControl(Edit);
        // The spin clicks call SpinClick directly with the edit they belong to, without
        // RunGuarded.
        button->OnUpClick = [this, Edit](TObject*) { SpinClick(Edit, true); };
        button->OnDownClick = [this, Edit](TObject*) { SpinClick(Edit, false); };
        // Brings the button above the other children of the page, so it draws over the group and
        // the edit it sits in.
        button->raise();
        return button;
    };
    GutterSpin = spin(LeftBorderWidthBox, 1);
    MarginSpin = spin(RightMarginWidthBox, 2);
}

void TOptionsDialog::BuildHighlightingPage()
{
    QWidget* page = HighlightingPage;
    Caption(page, QStringLiteral("Language"), QRect(8, 8, 200, 16));
    LangNameBox = Put(new QLineEdit(page), "LangNameBox", QRect(8, 24, 200, 22));
    // The language name is shown only and can't be edited.
    LangNameBox->setReadOnly(true);
    Caption(page, QStringLiteral("Element"), QRect(8, 52, 200, 16));
    SynElementsBox = Put(new QListWidget(page), "SynElementsBox", QRect(8, 68, 200, 132));
    // currentRowChanged also fires when FormShow clears and refills the list. FormShow sets
    // updating_ around those changes and then calls ElementSelected itself.
    connect(SynElementsBox, &QListWidget::currentRowChanged, this, [this] {
        RunGuarded([this] { ElementSelected(); });
    });

    auto* attributes = Put(new QGroupBox(QStringLiteral("Text attributes"), page), "AttributesGroup",
                           QRect(216, 8, 150, 92));
    UseBoldBox = Put(new QCheckBox(QStringLiteral("Bold"), attributes), "UseBoldBox", QRect(10, 20, 130, 20));
    UseItalicBox = Put(new QCheckBox(QStringLiteral("Italic"), attributes), "UseItalicBox", QRect(10, 42, 130, 20));
    UseUnderlineBox = Put(new QCheckBox(QStringLiteral("Underline"), attributes), "UseUnderlineBox", QRect(10, 64, 130, 20));
    // Bold, Italic and Underline get tags 1, 2 and 3, which FontStyleClick receives through the
    // box.
    int tag = 1;
    for (QCheckBox* box : {UseBoldBox, UseItalicBox, UseUnderlineBox}) {
        box->setProperty("Tag", tag++);
        connect(box, &QCheckBox::clicked, this, [this, box] { RunGuarded([this, box] { FontStyleClick(box); }); });
    }

    auto* defaults = Put(new QGroupBox(QStringLiteral("Use defaults for"), page), "DefaultsGroup",
                         QRect(216, 108, 150, 70));
    UseDefForeBox = Put(new QCheckBox(QStringLiteral("Foreground"), defaults), "UseDefForeBox", QRect(10, 20, 130, 20));
    UseDefBackBox = Put(new QCheckBox(QStringLiteral("Background"), defaults), "UseDefBackBox", QRect(10, 42, 130, 20));
    for (QCheckBox* box : {UseDefForeBox, UseDefBackBox})
        connect(box, &QCheckBox::clicked, this, [this, box] { RunGuarded([this, box] { DefaultBoxClick(box); }); });

    // The colour buttons, 124 pixels wide, 4 pixels below their labels.
    const auto colorButton = [&](const char* Name, const char* Text, int Top) {
        Caption(page, QLatin1String(Text), QRect(374, Top, 124, 16));
        auto* button = Put(new TDFSColorButton(page), Name, QRect(374, Top + 16 + 4, 124, 22));
        // The colour change goes to ColorChange without RunGuarded, and both buttons share that
        // handler.
        button->OnColorChange = [this](TObject*) { ColorChange(); };
        return button;
    };
    ForegroundButton = colorButton("ForegroundButton", "Foreground", 8);
    BackgroundButton = colorButton("BackgroundButton", "Background", 56);

    Caption(page, QStringLiteral("Size"), QRect(216, 186, 60, 16));
    FontSizeBox = Put(new QComboBox(page), "FontSizeBox", QRect(216, 202, 60, 24));
    // The sizes are fixed here. FillCharsets fills the charset box on each FormShow, and this code
    // does not fill the font name box.
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 30})
        FontSizeBox->addItem(QString::number(size));
    Caption(page, QStringLiteral("Charset"), QRect(284, 186, 110, 16));
    FontFamilyBox = Put(new QComboBox(page), "FontFamilyBox", QRect(284, 202, 110, 24));
    Caption(page, QStringLiteral("Font"), QRect(402, 186, 188, 16));
    FontNameBox = Put(new QComboBox(page), "FontNameBox", QRect(402, 202, 188, 24));
    // activated fires only on a user's choice, not when code sets the current index, so filling
    // these boxes doesn't run the handlers.
    connect(FontNameBox, &QComboBox::activated, this, [this] { RunGuarded([this] { FontNameSelected(); }); });
    connect(FontSizeBox, &QComboBox::activated, this, [this] { RunGuarded([this] { FontSizeSelected(); }); });
    connect(FontFamilyBox, &QComboBox::activated, this, [this] { RunGuarded([this] { CharsetSelected(); }); });

    // FEditor is the read-only sample of the highlighted example text. Events on its viewport go
    // through this dialog's eventFilter.
    FEditor = Put(new TSyntaxMemo(page), "FEditor", QRect(8, 234, 582, 122));
    FEditor->SetReadOnly(true);
    FEditor->NoFontFeedback = true;
    FEditor->SetCaretBlinking(false);
    FEditor->viewport()->installEventFilter(this);
}

void TOptionsDialog::BuildKeysPage()
{
    QWidget* page = KeysPage;
    Caption(page, QStringLiteral("Commands"), QRect(8, 8, 340, 16));
    CommandDescListBox = Put(new QListWidget(page), "CommandDescListBox", QRect(8, 24, 340, 332));
    Caption(page, QStringLiteral("Uses keys"), QRect(356, 8, 234, 16));
    CommandKeysListBox = Put(new QListWidget(page), "CommandKeysListBox", QRect(356, 24, 234, 200));
    // Key events in the bound-keys list go through FilterEvent.
    CommandKeysListBox->installEventFilter(this);
    AddButton = Put(new QPushButton(QStringLiteral("Add..."), page), "AddButton", QRect(356, 232, 74, 25));
    EditButton = Put(new QPushButton(QStringLiteral("Edit..."), page), "EditButton", QRect(436, 232, 74, 25));
    DeleteButton = Put(new QPushButton(QStringLiteral("Delete"), page), "DeleteButton", QRect(516, 232, 74, 25));
    connect(CommandDescListBox, &QListWidget::currentRowChanged, this, [this] {
        RunGuarded([this] { CommandSelected(); });
    });
    connect(CommandKeysListBox, &QListWidget::currentRowChanged, this, [this] {
        RunGuarded([this] { BindingSelected(); });
    });
    connect(AddButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { AddBinding(); }); });
    connect(EditButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { EditBinding(); }); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { DeleteBinding(); }); });
}

void TOptionsDialog::BuildAutoCorrectPage()
{
    QWidget* page = AutoCorrectPage;
    Caption(page, QStringLiteral("Replace"), QRect(8, 8, 160, 16));
    ReplaceBox = Put(new QLineEdit(page), "ReplaceBox", QRect(8, 24, 160, 22));
    Caption(page, QStringLiteral("With"), QRect(176, 8, 312, 16));
    WithBox = Put(new QLineEdit(page), "WithBox", QRect(176, 24, 312, 22));
    AutoReplBox = Put(new QListWidget(page), "AutoReplBox", QRect(8, 54, 480, 302));
    // Items in this list are plain strings, "word" or "word<Tab>replacement", drawn by the
    // two-column delegate.
    AutoReplBox->setItemDelegate(new TTwoColumnDelegate(AutoReplBox));
    AutoReplButton1 = Put(new QPushButton(QStringLiteral("Add"), page), "AutoReplButton1", QRect(496, 24, 94, 25));
    AutoReplButton2 = Put(new QPushButton(QStringLiteral("Delete"), page), "AutoReplButton2", QRect(496, 54, 94, 25));
    Caption(page, QStringLiteral("Act key(s)"), QRect(496, 90, 94, 16));
    AutoReplActBox = Put(new QLineEdit(page), "AutoReplActBox", QRect(496, 106, 94, 22));
    connect(AutoReplBox, &QListWidget::currentRowChanged, this, [this] {
        RunGuarded([this] { AutoReplaceSelected(); });
    });
    for (QLineEdit* box : {ReplaceBox, WithBox})
        connect(box, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { UpdateAutoReplaceButtons(); }); });
    connect(AutoReplButton1, &QPushButton::clicked, this, [this] { RunGuarded([this] { AutoReplaceButton1Click(); }); });
    connect(AutoReplButton2, &QPushButton::clicked, this, [this] { RunGuarded([this] { AutoReplaceButton2Click(); }); });
    connect(AutoReplActBox, &QLineEdit::editingFinished, this, [this] {
        // The activation keys are written into the copy when the edit is left. RebuildAutoReplace
        // writes them again each time the list is rebuilt.
        RunGuarded([this] { copy_->AutoReplace().SetActivationKeys(EncodeAnsi(AutoReplActBox->text())); });
    });
}

void TOptionsDialog::BuildTemplatesPage()
{
    QWidget* page = TemplatesPage;
    Caption(page, QStringLiteral("Name"), QRect(8, 8, 120, 16));
    cteNameBox = Put(new QLineEdit(page), "cteNameBox", QRect(8, 24, 120, 22));
    Caption(page, QStringLiteral("Description"), QRect(136, 8, 330, 16));
    cteDescBox = Put(new QLineEdit(page), "cteDescBox", QRect(136, 24, 330, 22));
    Caption(page, QStringLiteral("Hotkey"), QRect(474, 8, 116, 16));
    cteHotkey = Put(new TSM_HotKey(page), "cteHotkey", QRect(474, 24, 116, 22));
    // The hotkey control's events also go through the dialog's FilterEvent.
    cteHotkey->installEventFilter(this);
    cteListBox = Put(new QListWidget(page), "cteListBox", QRect(8, 54, 220, 302));
    cteListBox->setItemDelegate(new TTwoColumnDelegate(cteListBox));
    Caption(page, QStringLiteral("Code template"), QRect(236, 54, 354, 16));
    SyntaxMemo1 = Put(new TSyntaxMemo(page), "SyntaxMemo1", QRect(236, 70, 354, 252));
    SyntaxMemo1->SetCaretBlinking(false);
    // Each drop onto the template editor has its flags rewritten by TemplateDropFlags before the
    // editor acts on them.
    SyntaxMemo1->OnDataDrop = [](TObject*, unsigned& Flags) { Flags = options::TemplateDropFlags(Flags); };
    // The template's text changed: typed, or set from the list.
    SyntaxMemo1->OnChange = [this](TObject*) { UpdateTemplateButtons(); };
    SyntaxMemo1->OnTextChange = [this](TObject*, int, int) { UpdateTemplateButtons(); };
    CodeTemplateButton1 = Put(new QPushButton(QStringLiteral("Add"), page), "CodeTemplateButton1", QRect(236, 330, 94, 25));
    CodeTemplateButton2 = Put(new QPushButton(QStringLiteral("Delete"), page), "CodeTemplateButton2", QRect(338, 330, 94, 25));
    // Template items are "name<Tab>description" strings, like the auto correct list.
    connect(cteListBox, &QListWidget::currentRowChanged, this, [this] { RunGuarded([this] { TemplateSelected(); }); });
    for (QLineEdit* box : {cteNameBox, cteDescBox})
        connect(box, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { UpdateTemplateButtons(); }); });
    connect(CodeTemplateButton1, &QPushButton::clicked, this, [this] { RunGuarded([this] { TemplateButton1Click(); }); });
    connect(CodeTemplateButton2, &QPushButton::clicked, this, [this] { RunGuarded([this] { TemplateButton2Click(); }); });
}

bool TOptionsDialog::Execute(TPropEdPages Pages)
{
    // Returns false without showing anything when Pages has no bit in AllPropEdPages or no Parser
    // is set.
    if (!(Pages & AllPropEdPages) || !Parser)
        return false;
    pages_ = Pages;

    // The copy stands in for the parser's settings, with only the sample editors as its editors.
    auto copy = std::make_unique<TSM_Settings>();
    // The copy takes the parser's settings and then builds its own style fonts, so the samples
    // draw with the copy's fonts.
    copy->Assign(Parser->Settings());
    copy->UpdateStyleFonts();
    copy_ = copy.get();
    // The parser now holds the copy, and the dialog holds the original settings until they are
    // handed back. Taking the parser's editors away leaves the two samples as the only editors the
    // copy reaches.
    parserSettings_ = Parser->ExchangeSettings(std::move(copy));
    parserEditors_ = Parser->ExchangeEditors({});
    AttachSample(*FEditor, *Parser);
    AttachSample(*SyntaxMemo1, *Parser);

    // An exception from FormShow or the modal loop counts as not confirmed, and the restore steps
    // below still run.
    bool confirmed = false;
    try {
        FormShow();
        confirmed = ShowModal() == mrOk;
        if (confirmed) {
            // Only on OK are the original's style fonts freed before the copy's values are
            // assigned over it.
            parserSettings_->FreeStyleFonts();
            parserSettings_->Assign(*copy_);
        }
    } catch (...) {
        confirmed = false;
    }

    // The samples are detached before the parser gets its own settings and editors back, whatever
    // the dialog's outcome.
    DetachSample(*FEditor);
    DetachSample(*SyntaxMemo1);
    autoReplaceWords_.clear();
    templateNames_.clear();
    fontNames_.clear();
    // copy_ is cleared so that UpdateTemplateButtons, which checks it, does nothing once the
    // dialog is closed.
    copy_ = nullptr;
    Parser->ExchangeSettings(std::move(parserSettings_));
    // The settings given back rebuild their style fonts. On OK they were freed above before the
    // copy's values were assigned.
    Parser->Settings().UpdateStyleFonts();
    Parser->ExchangeEditors(std::move(parserEditors_));
    commands_.clear();
    return confirmed;
}

void TOptionsDialog::RefreshSamples()
{
    // The flag is set in the copy before both samples are refreshed, so each sample redraws with
    // the changed styles.
    copy_->StylesChanged = 1;
    RefreshSample(*FEditor);
    RefreshSample(*SyntaxMemo1);
}

void TOptionsDialog::FormShow()
{
    // updating_ stays set while the boxes are filled, so their change handlers ignore the values
    // set by code.
    updating_ = true;
    LangNameBox->setText(copy_->Name);
    LeftBorderWidthBox->setText(QString::number(copy_->Gutter));
    RightMarginWidthBox->setText(QString::number(copy_->RightMargin));
    // The sample takes the copy's option word first. The check boxes are then set from FEditor's
    // option word, not straight from the copy.
    FEditor->SetOptionWord(copy_->Options);
    FEditor->SetText(EncodeAnsi(copy_->ExampleText).toStdString());

    SynElementsBox->clear();
    // Editable styles are numbered from 1, and the list stops at the first one with an empty name.
    // Each item stores its style number under Qt::UserRole. ElementSelected and the others read
    // that number, not the row.
    for (int n = 1; n <= TSM_Settings::EditableStyleCount; ++n) {
        const TSM_EditableStyle& entry = copy_->GetEditableStyle(n);
        if (entry.Name.isEmpty())
            break;
        auto* item = new QListWidgetItem(entry.Name, SynElementsBox);
        item->setData(Qt::UserRole, int(entry.Style));
    }
    // Three more elements follow the styles, marked by their own constants instead of a style
    // number.
    for (auto [name, value] : {std::pair{"Selected text", SelectedTextElement}, std::pair{"Left margin", LeftMarginElement},
                               std::pair{"Gutter", GutterElement}}) {
        auto* item = new QListWidgetItem(QLatin1String(name), SynElementsBox);
        item->setData(Qt::UserRole, value);
    }

    const std::uint32_t word = FEditor->OptionWord();
    for (QCheckBox* box : OptionBoxes)
        box->setChecked(word & box->property("Tag").toUInt());
    UpdateTabColBox();
    // Enabled again on each showing, after UpdateTabColBox.
    OptionBox("CursorAfterEOLBox")->setEnabled(true);

    IndentStepBox->setText(QString::number(FEditor->IndentStep()));
    WrapColumnBox->setText(QString::number(FEditor->WrapAtColumn()));
    TabColumnsBox->setText(FEditor->TabColumns());
    DeftabBox->setText(QString::number(FEditor->TabDefault()));

    // The first row is chosen while updating_ is still set. ElementSelected then runs once with it
    // cleared, so the attribute controls match the first element.
    SynElementsBox->setCurrentRow(0);
    updating_ = false;
    ElementSelected();

    updating_ = true;
    // The charset box is filled with updating_ set, so filling it runs no handler logic.
    FillCharsets();
    updating_ = false;

    FillCommands();
    FillAutoReplace();
    FillTemplates();

    // The pages of the set; the first of Highlighting, Options, Keys, Auto Correct, Templates shows.
    const std::pair<TPropEdPage, QWidget*> order[] = {{ppHIGHLIGHTING, HighlightingPage}, {ppOPTIONS, OptionsPage},
                                                      {ppKEYS, KeysPage}, {ppAUTOCORRECT, AutoCorrectPage},
                                                      {ppTEMPLATES, TemplatesPage}};
    // The first pass removes the tab of each page whose bit 1u << page is missing from pages_.
    // Example: a set with only the Options and Keys bits leaves those two tabs, and the second
    // pass then shows Options.
    for (auto [page, widget] : order)
        if (!(pages_ & (1u << page)))
            PageControl->removeTab(PageControl->indexOf(widget));
    for (auto [page, widget] : order)
        if (pages_ & (1u << page)) {
            PageControl->setCurrentWidget(widget);
            break;
        }
}

void TOptionsDialog::OkClick()
{
    // The dialog stays open when RebuildKeyMap returns false. Only a true result closes it with
    // mrOk, which Execute takes as confirmation.
    if (RebuildKeyMap())
        done(mrOk);
}

bool TOptionsDialog::eventFilter(QObject* Watched, QEvent* Event)
{
    bool swallowed = false;
    // swallowed keeps false unless FilterEvent sets it. In that case the event goes on to the base
    // class filter.
    RunGuarded([&] { swallowed = FilterEvent(Watched, Event); });
    return swallowed || TForm::eventFilter(Watched, Event);
}
