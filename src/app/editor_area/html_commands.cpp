// THtmlCommands.
#include "app/editor_area/html_commands.h"

#include "app/commands/command_table.h"
#include "app/editor_area/editor_temp_files.h"
#include "app/local_pane/local_pane.h"
#include "dialogs/html/edit_page_frm.h"
#include "dialogs/html/edit_page_frm2.h"
#include "editor/document/memo_strings.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "highlighter/options/color_dialog.h"
#include "platform/rtl/format.h"
#include "platform/ui/screen.h"
#include "routines/file_routines.h"
#include "routines/name_checks.h"
#include "routines/desktop/shell_routines.h"
#include "platform/menus/action_list.h"
#include "settings/app_settings.h"
#include "settings/forms/gui_routines.h"

THtmlCommands::THtmlCommands(QWidget& Window, TSyntaxMemo& Editor, TCommandTable& Commands, TLocalPane& LocalPane,
                             std::function<TFileObject*()> Shown, TEditorTempFiles& TempFiles)
    : window_(Window), editor_(Editor), localPane_(LocalPane), shown_(std::move(Shown)), tempFiles_(TempFiles)
{
    // The five actions share one handler: each passes its action's ImageIndex, which InsertTag
    // maps to a tag. The lambda holds Commands by reference.
    for (const char* name : {"actEditBold", "actEditUnderline", "actEditItalic", "actEditBreak", "actEditParag"})
        Commands.On(name, [this, &Commands, name] { InsertTag(Commands.Action(name)->ImageIndex); });
    Commands.On("actEditDiv", [] {});
    Commands.On("actEditColor", [this] { InsertColor(false); });
    Commands.On("actEditFontColor", [this] { InsertColor(true); });
    Commands.On("actEditImage", [this] { InsertImageOrLink(true); });
    Commands.On("actEditLink", [this] { InsertImageOrLink(false); });
    Commands.On("actEditFont", [this] { FontWizard(); });
    Commands.On("actEditPreview", [this] { PreviewInBrowser(); });
}

void THtmlCommands::InsertText(const QString& Text)
{
    // The text is turned into the editor's bytes before it replaces the selection.
    editor_.SetSelText(editor_.TextBytes(Text));
}

QString THtmlCommands::SelText() const
{
    return editor_.TextString(editor_.GetSelText());
}

void THtmlCommands::InsertAround(const QString& Open, const QString& Close)
{
    // The selection goes between the tags, replaced in one step (one undo takes it all back); the
    // caret ends before the closing tag.
    const bool upper = AppSettings()->HTMLUpperCase;
    const QString selection = SelText();
    const QString closing = ConvertTagCase(Close, upper);
    InsertText(ConvertTagCase(Open, upper) + selection + closing);
    // Positions count bytes, so the caret steps back by the closing tag's byte length: from 10,
    // "<b>ab</b>" leaves it at 19, and minus 4 gives 15, before "</b>".
    editor_.SetSelStart(editor_.GetSelStart() - int(editor_.TextBytes(closing).size()));
    editor_.setFocus();
}

void THtmlCommands::InsertTag(int ImageIndex)
{
    static const std::pair<int, const char*> tags[] = {{56, "b"}, {57, "u"}, {58, "i"}, {59, "br"}, {60, "p"}};
    QString tag;
    for (const auto& [index, word] : tags)
        if (index == ImageIndex)
            tag = QString::fromLatin1(word);
    // An ImageIndex that is not in the table inserts nothing.
    if (tag.isEmpty())
        return;
    if (tag == QLatin1String("br")) {
        const QString selection = SelText();
        // A break has no closing tag, so it goes after the selection, which stays as it was.
        InsertText(selection + ConvertTagCase(QStringLiteral("<br>"), AppSettings()->HTMLUpperCase));
        editor_.setFocus();
        return;
    }
    // For 56, the pair is "<b>" and "</b>", and InsertAround puts it in the settings' case.
    InsertAround(Format(QStringLiteral("<%s>"), {tag}), Format(QStringLiteral("</%s>"), {tag}));
}

void THtmlCommands::InsertDiv(int Align)
{
    static const char* const aligns[] = {"left", "center", "right"};
    // Only 0 through 2 are taken: 1 gives <div align="center">.
    if (Align < 0 || Align > 2)
        return;
    InsertAround(Format(QStringLiteral("<div align=\"%s\">"), {QString::fromLatin1(aligns[Align])}), QStringLiteral("</div>"));
}

void THtmlCommands::InsertColor(bool FontTag)
{
    TColor colour = clBlack;
    QStringList custom;
    // The dialog starts on black. A cancel inserts nothing.
    if (!ExecuteColorDialog(&window_, colour, custom))
        return;
    // Only the colour code follows the case setting here. The FONT pair gets its case in
    // InsertAround.
    QString text = ColorToHtml(ColorToQColor(colour));
    text = AppSettings()->HTMLUpperCase ? text.toUpper() : text.toLower();
    if (!FontTag) {
        InsertText(text);
        editor_.setFocus();
        return;
    }
    InsertAround(Format(QStringLiteral("<FONT COLOR=\"%s\">"), {text}), QStringLiteral("</FONT>"));
}

void THtmlCommands::InsertImageOrLink(bool Image)
{
    QString html;
    // Mode 2 (image) starts in the local pane's folder. Mode 1 (link) is given the selected text.
    // An empty result inserts nothing, but the focus still returns to the editor.
    TEditPageFrm::Execute(Image ? 2 : 1, Image ? localPane_.CurrentFolder() : SelText(), html);
    if (!html.isEmpty())
        InsertText(html);
    editor_.setFocus();
}

void THtmlCommands::FontWizard()
{
    const QString selection = SelText();
    QString html;
    TEditPageFrm2::Execute(0, selection, html);
    if (html.isEmpty())
        return;
    // The caret's target is worked out before the insert: the selection's start plus FindTagEnd of
    // the dialog's HTML, looked up with the selection, or with "-" when nothing is selected.
    const int target = editor_.GetSelStart() + FindTagEnd(html, selection.isEmpty() ? QStringLiteral("-") : selection);
    InsertText(ConvertTagCase(html, AppSettings()->HTMLUpperCase));
    editor_.SetSelStart(std::abs(target));
    editor_.setFocus();
}

void THtmlCommands::PreviewInBrowser()
{
    TFileObject* document = shown_();
    QString preview = document ? document->PreviewFile : QString();
    // A shown document keeps one preview file, so each preview overwrites it. With no document,
    // each preview makes a new ".html" file that nothing keeps.
    if (preview.isEmpty())
        preview = MakeTempFileWithExt(QStringLiteral("htm"), QStringLiteral(".html"), true);
    if (document)
        document->PreviewFile = preview;
    // Recording the file lets DeleteUnused or the destructor remove it later; the set holds a
    // repeated file once.
    tempFiles_.Add(preview);
    Screen().SetCursor(crHourGlass);
    // The editor's lines are written, not the document's file, so changes not yet saved show in
    // the preview.
    editor_.Lines().SaveToFile(preview);
    ShellOpenFile(preview, QString());
    Screen().SetCursor(crDefault);
}
