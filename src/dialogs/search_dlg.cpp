// TSearchDlgFrm.
#include "dialogs/search_dlg.h"

#include "dialogs/busy_cursor.h"
#include "dialogs/designed_controls.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/widgets/label.h"
#include "platform/widgets/std_controls.h"
#include "routines/desktop/bitmap_resources.h"
#include "settings/streamable_strings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The search history holds at most this many entries once SetMaxStrings is applied in Execute.
constexpr int HistoryLength = 10;

// Built once on first call and shared, so the window position, the history and the stored answers
// all use one registry key.
const QString& SearchKey()
{
    static const QString key = DialogKey(QStringLiteral("Search"));
    return key;
}

} // namespace

// The key from SearchKey also holds the answers and history that Execute reads and writes.
TSearchDlgFrm::TSearchDlgFrm(TComponent* AOwner) : TStreamPositionFrm(AOwner, skRegistry, SearchKey())
{
    SetBorderStyle(bsDialog);
    SetClientSize(479, 210);
    setWindowTitle(QStringLiteral("Search Remote Website for File or Folder"));

    Image1 = Designed(new QLabel(this), "Image1", QRect(8, 12, 48, 48));
    Image1->setAlignment(Qt::AlignCenter);
    QImage glyph;
    if (LoadGlyph(glyph, giSearch))
        Image1->setPixmap(QPixmap::fromImage(glyph));
    Label1 = NewLabel(this, "Label1", QRect(72, 12, 399, 16),
                      QStringLiteral("Search the website for files or folders named:"));
    cbSearch = Designed(new QComboBox(this), "cbSearch", QRect(72, 32, 399, 24));
    cbSearch->setEditable(true);
    cbSearch->setInsertPolicy(QComboBox::NoInsert);
    grpLookIn = Designed(new QGroupBox(QStringLiteral("Look In"), this), "grpLookIn", QRect(72, 66, 250, 70));
    rbCurrentFolder = Designed(new TRadioButton(QStringLiteral("&Current Folder"), grpLookIn), "rbCurrentFolder",
                               QRect(12, 20, 230, 20));
    rbAllFolders = Designed(new TRadioButton(QStringLiteral("&All Visited Folders"), grpLookIn), "rbAllFolders",
                            QRect(12, 42, 230, 20));
    // "All Visited Folders" is the default; Execute replaces it with the stored LookInAll answer,
    // which also defaults to 1.
    SetLookInIndex(1);
    chkMatchCase = Designed(new TCheckBox(QStringLiteral("&Match Case"), this), "chkMatchCase", QRect(72, 144, 200, 20));
    btnOk = NewButton(*this, this, "btnOk", QRect(315, 176, 75, 25), QStringLiteral("OK"), mrOk);
    btnOk->setDefault(true);
    // OK starts disabled and is enabled only while the combo has text; cbSearchChange keeps it in
    // step.
    btnOk->setEnabled(false);
    Button2 = NewButton(*this, this, "Button2", QRect(396, 176, 75, 25), QStringLiteral("Cancel"), mrCancel);
    connect(cbSearch, &QComboBox::editTextChanged, this, [this] { cbSearchChange(); });
    cbSearch->setFocus();
}

// The radio buttons map to 0 for the current folder and 1 for all folders; SetLookInIndex treats
// any value other than 1 as 0.
int TSearchDlgFrm::LookInIndex() const
{
    return rbAllFolders->isChecked() ? 1 : 0;
}

void TSearchDlgFrm::SetLookInIndex(int Index)
{
    (Index == 1 ? rbAllFolders : rbCurrentFolder)->setChecked(true);
}

void TSearchDlgFrm::cbSearchChange()
{
    btnOk->setEnabled(!cbSearch->currentText().isEmpty());
}

// Runs the dialog modally. On OK the three out-parameters are set and the answers stored; on
// cancel the out-parameters are untouched. The history is written back either way. Returns the
// modal result.
int TSearchDlgFrm::Execute(bool& LookInAll, bool& MatchCase, QString& Text)
{
    TBusyCursor busy;
    TSearchDlgFrm form;
    // The history object is owned by the form's auxiliary owner and is deleted explicitly below,
    // after its strings are written.
    auto* history = new TStreamableStrings(form.AuxiliaryOwner(), SearchKey(), nullptr);
    history->SetMaxStrings(HistoryLength);
    for (int i = 0; i < history->Strings()->Count(); ++i)
        form.cbSearch->addItem(history->Strings()->Strings(i));

    TRegIniFile answers(SearchKey());
    form.SetLookInIndex(answers.ReadInteger(QString(), QStringLiteral("LookInAll"), 1));
    form.chkMatchCase->setChecked(answers.ReadInteger(QString(), QStringLiteral("MatchCase"), 0) != 0);
    const QString lastSearch = answers.ReadString(QString(), QStringLiteral("LastSearch"), QString());
    // If the last search is no longer in the history, findText gives -1 and no item is selected,
    // the same as when there was no last search.
    form.cbSearch->setCurrentIndex(lastSearch.isEmpty() ? -1 : form.cbSearch->findText(lastSearch, Qt::MatchExactly));
    // Called directly because setCurrentIndex does not always change the edit text, and then
    // editTextChanged would not fire to update OK.
    form.cbSearchChange();

    const int result = form.ShowModal();
    if (result == mrOk) {
        Text = form.cbSearch->currentText();
        // A new search goes to the top of the list; text already in the history keeps its place.
        if (form.cbSearch->findText(Text, Qt::MatchExactly) < 0)
            form.cbSearch->insertItem(0, Text);
        LookInAll = form.LookInIndex() == 1;
        MatchCase = form.chkMatchCase->isChecked();
        answers.WriteInteger(QString(), QStringLiteral("LookInAll"), form.LookInIndex());
        answers.WriteInteger(QString(), QStringLiteral("MatchCase"), MatchCase ? 1 : 0);
        answers.WriteString(QString(), QStringLiteral("LastSearch"), Text);
    }
    // Every combo item is handed back, including one just inserted, and this happens even when the
    // dialog was cancelled.
    TStringList items;
    for (int i = 0; i < form.cbSearch->count(); ++i)
        items.Add(form.cbSearch->itemText(i));
    history->SetStrings(&items);
    delete history;
    return result;
}
