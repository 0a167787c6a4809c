// TDocumentSet: saving the editor's documents, to the local disk or to the server through their
// "~ED" copies.
#include "app/editor_area/document_set.h"

#include "app/editor_area/editor_host.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/remembered_answers.h"
#include "dialogs/ag_file_dialogs.h"
#include "dialogs/input_box.h"
#include "dialogs/product_title.h"
#include "editor/file_object.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/beep.h"
#include "platform/ui/message_dialogs.h"
#include "routines/file_routines.h"
#include "routines/name_checks.h"
#include "routines/path_routines.h"
#include "routines/registry_helpers.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "settings/forms/remembered_dialogs.h"

#include <QDateTime>
#include <QFileInfo>

QString TDocumentSet::NewEditorCopy(const QString& RemoteName)
{
    // The copy takes the remote name's extension, so that programs that open it by type see it.
    const QString extension = ExtractFileExt(RemoteName);
    return extension.size() > 1 ? MakeTempFileWithExt(QStringLiteral("~ED"), extension, false) : MakeEditorTempFile();
}

void TDocumentSet::SyncModified()
{
    if (TFileObject* document = GetDocument(-1))
        document->Modified = editor_.Modified();
}

bool TDocumentSet::SaveDocument(int Index, bool AskName, bool ToServer, bool NoPrompt)
{
    TFileObject* document = GetDocument(Index);
    if (!document)
        return false;
    // The document to save is the one the editor shows.
    if (Index >= 0)
        tabs_.SetTabIndex(Index);
    const QString display = document->IsRemote ? ExtractRemoteName(document->RemotePath) : document->FileName;
    bool save = NoPrompt;
    if (!NoPrompt && document->Modified) {
        MessageBeep();
        switch (MessageDlg(Format(QStringLiteral("Would you like to save changes to '%s'?"), {ExtractFileName(display)}),
                           mtConfirmation, {mbYes, mbNo, mbCancel})) {
        case mrYes:
            save = true;
            break;
        case mrNo:
            return true;
        default:
            return false;
        }
    }
    if (!save || (!document->Modified && !ToServer))
        return true;
    if (AskName || document->Untitled) {
        QString name;
        if (document->IsRemote || ToServer) {
            name = ExtractFileName(display);
            do {
                if (!InputBoxPos(QStringLiteral("Save As Remote File"),
                                 QStringLiteral("Select a name for the file. Note: If you do not add a file extension, "
                                                "the default extension will be used. eg. index.html"),
                                 name, 0))
                    return false;
            } while (!CheckRemoteName(name, true));
            if (ExtractFileExt(name).isEmpty())
                name += DefaultExtForFilter(document->ParserName);
            if (!ReplaceCheck(Index, name))
                return false;
            document->IsRemote = true;
        } else {
            dlgSaveTag_ = 0;
            dlgSave_->FileName = AskName ? QString() : display;
            if (!dlgSave_->Execute())
                return false;
            name = dlgSave_->FileName;
            if (ExtractFileExt(name).isEmpty())
                name += DefaultExtAt(dlgSaveTag_);
            document->IsRemote = false;
        }
        SetDocumentName(Index, name);
    }
    // A write that fails leaves the document modified and says why.
    try {
        return WriteDocument(Index, document->FileName);
    } catch (const Exception& E) {
        MessageDlg(E.Message, mtError, {mbOK});
        return false;
    }
}

void TDocumentSet::SaveToLocalFile(bool RevealEditor)
{
    SyncModified();
    TFileObject* document = GetDocument(-1);
    if (!document)
        return;
    const QString fileName = document->FileName;
    const bool modified = document->Modified;
    const bool remote = document->IsRemote;
    document->Modified = true;
    document->IsRemote = false;
    if (RevealEditor)
        host_.RevealEditWindow();
    // Cancelled before it took a new name, the document is what it was; once named, it is the
    // local document of that name, whether or not its file could be written.
    if (!SaveDocument(-1, true, false, true) && document->FileName == fileName) {
        document->Modified = modified;
        document->IsRemote = remote;
    }
}

bool TDocumentSet::ReplaceCheck(int Index, const QString& Name)
{
    const TFileObject* document = GetDocument(Index);
    if (!document || document->FileName.isEmpty())
        return false;
    // The new file is the editor's text, dated as its local copy.
    const QFileInfo local(document->FileName);
    return engine_.Transfers().ConfirmDocumentOverwrite(Name, editor_.GetTextLen(),
                                            local.isFile() ? local.lastModified() : QDateTime::currentDateTime());
}

void TDocumentSet::SetDocumentName(int Index, const QString& NewName)
{
    TFileObject* document = GetDocument(Index);
    if (!document)
        return;
    document->Untitled = false;
    if (document->IsRemote) {
        // A new server document goes into the current folder.
        QString folder = ExtractRemoteDir(document->RemotePath);
        if (document->RemotePath.isEmpty()) {
            folder = engine_.State().CurrentRemoteFolder;
            document->Site = ConnectedSite();
            document->FileName = NewEditorCopy(NewName);
            tempFiles_.Add(document->FileName);
        }
        document->RemotePath = folder + NewName;
    } else {
        document->FileName = NewName;
        tabs_.Tabs().SetStrings(Index < 0 ? tabs_.TabIndex() : Index, NewName);
        document->RemotePath.clear();
    }
    // The editor keeps the shown document's name: parking it takes the name from there.
    if (document == GetDocument(-1))
        editor_.Title = document->FileName;
    view_.UpdateEditCaption();
}

bool TDocumentSet::WriteDocument(int Index, const QString& FileName)
{
    TFileObject* document = GetDocument(Index);
    if (!document)
        return false;
    bool result = false;
    // The end of a request that is still to be handled may start the session's next step: it goes
    // first, so that an upload finds the client as it will be.
    engine_.Sequencer().DeliverRequestEnds();
    if (!document->IsRemote) {
        SaveText(*document, FileName);
        result = true;
    } else if (host_.IsConnected() && !document->Site.SameServer(ConnectedSite())) {
        // Never to another site unasked.
        return SaveToOtherSite(*document);
    } else if (host_.IsConnected()) {
        const QString current = engine_.State().CurrentRemoteFolder;
        const QString folder = ExtractRemoteDir(document->RemotePath);
        if (folder.compare(current, Qt::CaseInsensitive) == 0) {
            result = UploadDocument(*document);
        } else {
            switch (MessageDlgCaptionsRemember(
                Format(QStringLiteral("The original location of the file '%s' is different the current folder location "
                                      "\r\n'%s'. Select the desired location in which to save the file."),
                       {document->RemotePath, current}),
                QStringLiteral("Make this the default"), MainFormRegKey, 8, RememberAnswerClick,
                {mbYes, mbNo, mbCancel}, mtConfirmation, RememberedAnswerNames.value(8),
                {QStringLiteral("&Original"), QStringLiteral("&Current"), QStringLiteral("Cancel")})) {
            case mrYes: {
                const bool changeFolder =
                    MessageDlgRemember(
                        Format(QStringLiteral("Would you like to change to the original folder location of '%s'?"), {folder}),
                        QStringLiteral("Make this the default"), MainFormRegKey, 9, RememberAnswerClick,
                        {mbYes, mbNo}, mtConfirmation, RememberedAnswerNames.value(9)) == mrYes;
                result = UploadDocument(*document, changeFolder);
                break;
            }
            case mrNo: {
                // A declined replacement in the current folder saves nothing: the document stays
                // modified and a close stops at it.
                const QString name = ExtractRemoteName(document->RemotePath);
                if (!ReplaceCheck(Index, name))
                    return false;
                document->RemotePath = current + name;
                result = UploadDocument(*document);
                break;
            }
            default:
                return false;
            }
        }
    } else {
        MessageDlg(Format(engine_.Client().Connected()
                              ? QStringLiteral("%s is currently busy with an transfer. Please try again when the transfer completes.")
                              : QStringLiteral("%s is currently offline. Please reconnect."),
                          {ProductTitle()}),
                   mtInformation, {mbOK});
        return false;
    }
    if (result)
        view_.SetDocumentParser(ParserForFile(document->IsRemote ? document->RemotePath : document->FileName));
    view_.UpdateEditCaption();
    return result;
}

void TDocumentSet::SaveText(TFileObject& Document, const QString& FileName)
{
    Document.SaveToFile(FileName, editor_);
    editor_.Title = FileName;
    editor_.SetModified(false);
    Document.Modified = false;
}
