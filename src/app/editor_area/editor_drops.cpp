// TEditorArea: what is dropped on the editor or on its area while no document is open: the
// entries of a pane, and files from other programs.
#include "app/editor_area/editor_area.h"

#include "app/editor_area/editor_host.h"
#include "app/editor_area/html_commands.h"
#include "app/local_pane/local_pane.h"
#include "app/pane_kinds.h"
#include "app/remembered_answers.h"
#include "app/remote_pane/remote_pane.h"
#include "dialogs/product_title.h"
#include "dragdrop/drop_file_target.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "highlighter/syntax_memo_parser.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_dialogs.h"
#include "routines/name_checks.h"
#include "routines/registry_helpers.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "settings/forms/remembered_dialogs.h"
#include "shell/shell_list_data.h"

#include <QFileInfo>

namespace {

// These two messages are shared by the drops from panes and the drops of files.
const QString MultipleFilesText = QStringLiteral("You cannot open multiple files. Please select only one file at a time.");
const QString OnlyFilesText = QStringLiteral("Only files can be opened in the editor.");

} // namespace

void TEditorArea::BindEditorDrops()
{
    // The local list's own drag brings its selection as files: it opens as the list's entry.
    synMemo_->OnFilesDropped = [this](TObject*, const QStringList& Files) {
        // During a drag from the local pane, the dropped file list is ignored; the pane's focused
        // entry is opened instead, through the same checks as any other pane drop.
        if (localPane_.LocalDragRunning())
            HandlePaneDrop(false, QString());
        else
            SynMemoFilesDropped(Files);
    };
    // Bit 0x100 takes precedence: when it is set, the bit-1 case is not applied. Both cases clear
    // 0x400 before setting their own bit.
    synMemo_->OnDataDrop = [](TObject*, unsigned& Options) {
        if (Options & 0x100) {
            Options = (Options & ~0x400u) | 0x2000u;
        } else if (Options & 1) {
            Options = (Options & ~0x400u) | 0x800u;
        }
    };
    dropFileTargetEdit_->OnDrop = [this](TObject*, TShiftState, QPoint, win::DWORD&) {
        if (localPane_.LocalDragRunning()) {
            HandlePaneDrop(false, QString());
            return;
        }
        // All dropped names are collected, but DropFileTargetEditDrop uses only the first.
        QStringList files;
        for (int i = 0; i < dropFileTargetEdit_->GetFiles().Count(); ++i)
            files += dropFileTargetEdit_->GetFiles().Strings(i);
        DropFileTargetEditDrop(files);
    };
}

// Remote takes its file count from the selection and the folder test from the focused row, checked
// against the list's bounds, and falls back to the selected remote file when no name is given.
// Local takes both its name and the folder test from the focused entry, and that name replaces
// FileName whenever there is an entry.
void TEditorArea::HandlePaneDrop(bool Remote, const QString& FileName)
{
    QString name = FileName;
    int count = 0;
    bool folder = false;
    if (Remote) {
        count = remotePane_.SelCount();
        if (const int focused = remotePane_.FocusedRow(); focused >= 0 && focused < engine_.RemoteList().Count())
            folder = engine_.RemoteList().Row(focused).IsFolder();
        if (name.isEmpty())
            name = engine_.RemoteList().GetSelectedRemoteFile();
    } else {
        count = localPane_.SelCount();
        if (TPTShListData* data = localPane_.FocusedEntry()) {
            name = data->GetPath();
            folder = data->IsFolder();
        }
    }
    // The count is checked before the folder, so a selection of several entries gets the
    // multiple-files message even when one of them is a folder.
    if (count >= 2) {
        MessageDlg(MultipleFilesText, mtInformation, {mbOK});
        return;
    }
    if (folder) {
        MessageDlg(OnlyFilesText, mtInformation, {mbOK});
        return;
    }
    // Only remote files ask first, because they must be downloaded; the remembered answer sits in
    // slot 0, and only an explicit No stops the drop.
    if (Remote &&
        MessageDlgRemember(Format(QStringLiteral("Would you like to open '%s'? If Yes, %s will take a moment to download "
                                                 "this file."),
                                  {name, ProductTitle()}),
                           QStringLiteral("Do not ask again"), MainFormRegKey, 0, RememberAnswerClick,
                           {mbYes, mbNo}, mtConfirmation, RememberedAnswerNames.value(0)) == mrNo)
        return;
    // The commands act on the pane dragged from, made the active one: the focus may still be on
    // its way back from the question when they run.
    host_.FocusPane(Remote ? pkRemote : pkLocal);
    // An image goes to the preview and anything else to the edit command, and both run only once
    // CanEditSelection accepts the list and the kind of file.
    const bool image = IsImageFile(name);
    if (!CanEditSelection(Remote ? fkRemoteList : fkLocalList, image))
        return;
    if (image)
        actFtpPreviewImageExecute();
    else
        actFileEditExecute();
}

void TEditorArea::SynMemoFilesDropped(const QStringList& Files)
{
    if (Files.size() >= 2) {
        MessageDlg(MultipleFilesText, mtInformation, {mbOK});
        return;
    }
    // An empty list does nothing. When the current parser is the HTML one, a single file is
    // offered as a link as well.
    if (Files.size() == 1)
        HandleFileDrop(Files.first(), synMemo_->CurrentParser() == parserHTML_);
}

void TEditorArea::HandleFileDrop(const QString& FileName, bool IsHtml)
{
    // The link and every prompt use the file name without its folder.
    const QString bare = ExtractFileName(FileName);
    if (IsHtml) {
        switch (MessageDlgCaptions(
            Format(QStringLiteral("Would you like insert '%s' as an HTML link or open it in the editor? Select As Link to "
                                  "insert\r\nthe file as an HTML link or Open to open it in the editor."),
                   {bare}),
            mtConfirmation, {mbYes, mbNo, mbCancel},
            {QStringLiteral("As &Link"), QStringLiteral("&Open"), QStringLiteral("Cancel")})) {
        case mrYes: {
            const QString closing = QStringLiteral("</a>");
            html_->InsertText(ConvertTagCase(Format(QStringLiteral("<a href=\"%s\">"), {bare}) + closing,
                                            AppSettings()->HTMLUpperCase));
            // The caret steps back over the closing tag, four characters whatever its case, so it
            // lands between the tags: for "a.png" it ends up just before "</a>" in <a
            // href="a.png"></a>.
            synMemo_->SetSelStart(synMemo_->GetSelStart() - int(closing.size()));
            synMemo_->setFocus();
            return;
        }
        case mrNo:
            DropOpen(FileName);
            return;
        default:
            return;
        }
    }
    // A folder is not offered for opening: it only gets the message.
    if (QFileInfo(FileName).isDir() ||
        MessageDlgRemember(Format(QStringLiteral("Would you like to open the file '%s'?"), {bare}),
                           QStringLiteral("Do not ask again"), MainFormRegKey, 6, RememberAnswerClick,
                           {mbYes, mbNo}, mtConfirmation, RememberedAnswerNames.value(6)) != mrNo)
        DropOpen(FileName);
}

void TEditorArea::DropOpen(const QString& FileName)
{
    // The dropped file itself is shown or opened (not the selection of a pane).
    if (QFileInfo(FileName).isDir())
        MessageDlg(OnlyFilesText, mtInformation, {mbOK});
    else if (IsImageFile(FileName))
        ShowImageViewer(FileName, QString(), false);
    else if (IsEditableFile(FileName))
        OpenLocalDocument(FileName);
    else
        MessageDlg(Format(QStringLiteral("This file type '%s' is not supported for editing. To include this type of file "
                                         "see\r\nProgram Options > Editor Parser Extensions."),
                          {ExtractFileExt(FileName)}),
                   mtInformation, {mbOK});
}

void TEditorArea::DropFileTargetEditDrop(const QStringList& Files)
{
    // Only the first dropped file is opened here, and a drop of several files gets no warning.
    if (!Files.isEmpty())
        DropOpen(Files.first());
}
