// The Auto Correct and Code Templates pages of the editor options dialog: two-column lists of
// words and templates, their boxes and the add, replace and delete buttons.
#include "highlighter/options/options_dialog.h"

#include "highlighter/options/options_rules.h"
#include "highlighter/options/sm_hot_key.h"

#include "editor/language/sm_settings.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/ansi_codec.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QChar TabChar = QLatin1Char('\t');

// The split happens at the first tab. Without a tab, FirstPart is the whole item and SecondPart is
// empty. Example: "teh<Tab>the" gives "teh" and "the".
QString FirstPart(const QString& Item)
{
    const int tab = Item.indexOf(TabChar);
    return tab < 0 ? Item : Item.left(tab);
}

QString SecondPart(const QString& Item)
{
    const int tab = Item.indexOf(TabChar);
    return tab < 0 ? QString() : Item.mid(tab + 1);
}

// The template editor's text with the editor's own CR line ends, as templates keep their bodies.
QByteArray EditorText(TSyntaxMemo& Editor)
{
    return QByteArray::fromStdString(Editor.TextStore().GetText(0, Editor.TextLength()));
}

QStringList ItemTexts(const QListWidget& List)
{
    QStringList texts;
    for (int row = 0; row < List.count(); ++row)
        texts << List.item(row)->text();
    return texts;
}

// Puts Text into the sorted List and selects it.
void InsertSorted(QListWidget& List, const QString& Text)
{
    // The list is sorted again after each insert, and the first exact match of Text is selected.
    // Selecting it fires currentRowChanged, so callers set updating_ around this call.
    List.addItem(Text);
    List.sortItems();
    const QList<QListWidgetItem*> found = List.findItems(Text, Qt::MatchExactly);
    if (!found.isEmpty())
        List.setCurrentItem(found.first());
}

// After the selected item went: the item now at its row, or the last.
void RemoveSelected(QListWidget& List)
{
    // Example: with three items, removing row 2 leaves two, and row min(2, 1) = 1 is selected. An
    // emptied list gets row -1, meaning no selection.
    const int row = List.currentRow();
    if (row < 0)
        return;
    delete List.takeItem(row);
    List.setCurrentRow(std::min(row, List.count() - 1));
}

void ApplyButtons(QPushButton* Button1, QPushButton* Button2, const options::TButtonStates& States)
{
    Button1->setEnabled(States.Button1.Enabled);
    Button1->setText(States.Button1.Caption);
    Button2->setEnabled(States.Button2.Enabled);
    Button2->setText(States.Button2.Caption);
}

void RemoveWord(QStringList& Words, const QString& Word)
{
    // Each entry equal to Word, ignoring case, is removed, duplicates included.
    Words.removeIf([&](const QString& W) { return W.compare(Word, Qt::CaseInsensitive) == 0; });
}

} // namespace

// --- auto correct ---

void TOptionsDialog::FillAutoReplace()
{
    // std::exchange keeps the earlier value of updating_ so it can be restored afterwards, not
    // just cleared.
    const bool before = std::exchange(updating_, true);
    AutoReplBox->clear();
    autoReplaceWords_.clear();
    for (const TMacroKeywords::TMacro& macro : copy_->AutoReplace().Macros()) {
        const QString word = DecodeAnsi(macro.Name);
        // A macro with an empty body is listed as the bare word, without a tab.
        AutoReplBox->addItem(macro.Body.isEmpty() ? word : word + TabChar + DecodeAnsi(macro.Body));
        autoReplaceWords_ << word;
    }
    AutoReplBox->sortItems();
    autoReplaceWords_.sort(Qt::CaseInsensitive);
    AutoReplActBox->setText(DecodeAnsi(copy_->AutoReplace().ActivationKeys()));
    updating_ = before;
    UpdateAutoReplaceButtons();
}

void TOptionsDialog::AutoReplaceSelected()
{
    const QListWidgetItem* item = AutoReplBox->currentItem();
    if (!item || updating_)
        return;
    ReplaceBox->setText(FirstPart(item->text()));
    WithBox->setText(SecondPart(item->text()));
}

void TOptionsDialog::UpdateAutoReplaceButtons()
{
    const QString word = ReplaceBox->text();
    if (WithBox->text().isEmpty() && autoReplaceWords_.contains(word, Qt::CaseInsensitive)) {
        // The first item of the word is selected to be compared.
        for (int row = 0; row < AutoReplBox->count(); ++row)
            if (FirstPart(AutoReplBox->item(row)->text()) == word.toLower()) {
                // The row is selected with updating_ set, so AutoReplaceSelected doesn't overwrite
                // the boxes being typed in.
                const bool before = std::exchange(updating_, true);
                AutoReplBox->setCurrentRow(row);
                updating_ = before;
                break;
            }
    }
    ApplyButtons(AutoReplButton1, AutoReplButton2,
                 options::AutoReplaceButtons(word, WithBox->text(), autoReplaceWords_, ItemTexts(*AutoReplBox)));
}

void TOptionsDialog::AutoReplaceButton1Click()
{
    const QString word = ReplaceBox->text().toLower();
    const QString with = WithBox->text();
    autoReplaceWords_ << word;
    autoReplaceWords_.sort(Qt::CaseInsensitive);
    const bool before = std::exchange(updating_, true);
    InsertSorted(*AutoReplBox, with.isEmpty() ? word : word + TabChar + with);
    updating_ = before;
    RebuildAutoReplace();
}

void TOptionsDialog::AutoReplaceButton2Click()
{
    const bool before = std::exchange(updating_, true);
    if (AutoReplButton2->text() == QLatin1String("Delete")) {
        RemoveWord(autoReplaceWords_, ReplaceBox->text());
        RemoveSelected(*AutoReplBox);
    } else if (QListWidgetItem* item = AutoReplBox->currentItem()) {
        const QString word = ReplaceBox->text().toLower();
        item->setText(WithBox->text().isEmpty() ? word : word + TabChar + WithBox->text());
    }
    updating_ = before;
    RebuildAutoReplace();
}

void TOptionsDialog::RebuildAutoReplace()
{
    TAutoReplace& list = copy_->AutoReplace();
    list.Clear();
    for (const QString& item : ItemTexts(*AutoReplBox))
        list.AddReplacement(EncodeAnsi(FirstPart(item)), EncodeAnsi(SecondPart(item)));
    list.SetActivationKeys(EncodeAnsi(AutoReplActBox->text()));
    UpdateAutoReplaceButtons();
}

// --- code templates ---

void TOptionsDialog::FillTemplates()
{
    const bool before = std::exchange(updating_, true);
    cteListBox->clear();
    templateNames_.clear();
    for (const TMacroKeywords::TMacro& macro : copy_->CodeTemplates().Macros()) {
        const QString name = DecodeAnsi(macro.Name);
        // Template items always carry a tab, so an empty description still leaves "name<Tab>".
        cteListBox->addItem(name + TabChar + DecodeAnsi(macro.Description));
        templateNames_ << name;
    }
    cteListBox->sortItems();
    templateNames_.sort(Qt::CaseInsensitive);
    cteHotkey->SetHotKey(copy_->CodeTemplates().TriggerKey);
    updating_ = before;
    UpdateTemplateButtons();
}

void TOptionsDialog::TemplateSelected()
{
    const QListWidgetItem* item = cteListBox->currentItem();
    if (!item || updating_)
        return;
    // The boxes and body are set with updating_ set, so their change signals don't recompute the
    // buttons. The explicit call at the end then recomputes them once. The body is looked up in
    // the copy by the name shown.
    const bool before = std::exchange(updating_, true);
    cteNameBox->setText(FirstPart(item->text()));
    cteDescBox->setText(SecondPart(item->text()));
    QByteArray body;
    copy_->CodeTemplates().GetMacro(EncodeAnsi(cteNameBox->text()), body);
    SyntaxMemo1->SetText(body.toStdString());
    SyntaxMemo1->SetModified(false);
    updating_ = before;
    UpdateTemplateButtons();
}

void TOptionsDialog::UpdateTemplateButtons()
{
    // Does nothing while code fills the controls, or outside Execute when there is no copy.
    if (updating_ || !copy_)
        return;
    QByteArray stored;
    copy_->CodeTemplates().GetMacro(EncodeAnsi(cteNameBox->text()), stored);
    ApplyButtons(CodeTemplateButton1, CodeTemplateButton2,
                 options::TemplateButtons(cteNameBox->text(), cteDescBox->text(),
                                          EditorText(*SyntaxMemo1), templateNames_,
                                          ItemTexts(*cteListBox), stored));
}

void TOptionsDialog::TemplateButton1Click()
{
    const QString name = cteNameBox->text().toLower();
    templateNames_ << name;
    templateNames_.sort(Qt::CaseInsensitive);
    copy_->CodeTemplates().SetMacro(EncodeAnsi(name), EncodeAnsi(cteDescBox->text()),
                                    EditorText(*SyntaxMemo1));
    const bool before = std::exchange(updating_, true);
    InsertSorted(*cteListBox, name + TabChar + cteDescBox->text());
    updating_ = before;
    UpdateTemplateButtons();
}

void TOptionsDialog::TemplateButton2Click()
{
    const QString name = cteNameBox->text().toLower();
    const bool before = std::exchange(updating_, true);
    // Replace rewrites the template in the copy and the selected item. Delete removes the name,
    // the template in the copy and the selected row.
    if (CodeTemplateButton2->text() == QLatin1String("Replace")) {
        copy_->CodeTemplates().SetMacro(EncodeAnsi(name), EncodeAnsi(cteDescBox->text()),
                                        EditorText(*SyntaxMemo1));
        if (QListWidgetItem* item = cteListBox->currentItem())
            item->setText(name + TabChar + cteDescBox->text());
    } else {
        RemoveWord(templateNames_, name);
        copy_->CodeTemplates().DeleteMacro(EncodeAnsi(name));
        RemoveSelected(*cteListBox);
    }
    updating_ = before;
    UpdateTemplateButtons();
}

// A trigger key needs a modifier other than Shift alone; without one it takes Alt.
void TOptionsDialog::TemplateHotkeyLeft()
{
    // Example: Shift+B has neither Ctrl nor Alt, so Shift is dropped and Alt added, giving Alt+B.
    // An empty key becomes Alt+A, and Ctrl+Shift+B stays as it is.
    TShortCut key = cteHotkey->HotKey();
    if (key == 0)
        key = scAlt | 'A';
    if ((key & (scCtrl | scAlt)) == 0)
        key = TShortCut((key & ~scShift) | scAlt);
    cteHotkey->SetHotKey(key);
    copy_->CodeTemplates().TriggerKey = key;
}
