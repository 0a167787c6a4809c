// TDocumentSet: the edited text of documents whose save did not complete when the program was shut
// down at once, kept in the program's data folder, and the offer to reopen it at the next start.
#include "app/editor_area/document_set.h"

#include "app/editor_area/editor_tab_set.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/system/document_file.h"
#include "platform/system/error_text.h"
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"
#include "platform/system/program_folder.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "routines/path_routines.h"
#include "session/session_engine.h"

#include <QFile>
#include <cerrno>
#include <vector>

namespace {

// The folder of the kept texts, with a trailing "/".
QString KeptEditsFolder()
{
    return ProgramFolder() + QStringLiteral("Kept Edits/");
}

// The list of kept texts: a line for each, "<kept file>\t<the document it was>".
QString KeptEditsIndex()
{
    return KeptEditsFolder() + QStringLiteral("kept.txt");
}

// A file of the folder for a document named Name that no earlier kept text has.
QString NewKeptFile(const QString& Name)
{
    QString file = KeptEditsFolder() + Name;
    for (int number = 2; EntryExists(file); ++number)
        file = KeptEditsFolder() + Format(QStringLiteral("%d-%s"), {number, Name});
    return file;
}

// The bytes the document the editor shows is saved as, without changing whether it counts as
// modified.
QByteArray ShownText(TCustomSyntaxMemo& Editor)
{
    const bool modified = Editor.Modified();
    TMemoryStream text;
    Editor.SaveToStream(text);
    if (modified)
        Editor.SetModified(true);
    return QByteArray(text.Memory(), qsizetype(text.Size()));
}

// Adds Lines to the list of kept texts; a list that cannot take them whole is left as it was.
void AppendToIndex(const QByteArray& Lines)
{
    QFile list(KeptEditsIndex());
    if (!list.open(QIODevice::Append))
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(KeptEditsIndex(), list.errorString()));
    const qint64 before = list.size();
    if (list.write(Lines) != Lines.size() || !list.flush()) {
        const QString error = list.errorString();
        list.resize(before);
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(KeptEditsIndex(), error));
    }
}

} // namespace

bool TDocumentSet::KeepUnsavedEdits()
{
    SyncModified();
    // A document whose upload runs counts as modified until the upload has succeeded.
    std::vector<int> unsaved;
    for (int i = 0; i < tabs_.Tabs().Count(); ++i)
        if (ShownModified(i))
            unsaved.push_back(i);
    if (!unsaved.empty()) {
        const int shown = tabs_.TabIndex();
        try {
            WriteKeptEdits(unsaved);
        } catch (const Exception& E) {
            tabs_.SetTabIndex(shown);
            MessageDlg(Format(QStringLiteral("The edited text of %d document(s) whose save did not complete could not be "
                                             "kept in %s:\r\n%s\r\nThe program does not shut down at once: the documents "
                                             "stay open with their changes, and a save that runs goes on."),
                              {int(unsaved.size()), KeptEditsFolder(), E.Message}),
                       mtError, {mbOK});
            return false;
        }
        engine_.AddLogLine(QStringLiteral("* ") +
                           Format(QStringLiteral("The edited text of %d document(s) whose save did not complete is kept in %s."),
                                  {int(unsaved.size()), KeptEditsFolder()}));
    }
    // No end of an upload is followed any more: the program ends.
    upload_ = {};
    closeAllWaits_ = false;
    self_ = std::make_shared<TDocumentSet*>(this);
    return true;
}

void TDocumentSet::WriteKeptEdits(const std::vector<int>& Unsaved)
{
    const QString folder = KeptEditsFolder();
    if (!DirectoryExists(folder) && !CreateDir(folder)) {
        const int error = errno;
        throw EFCreateError(QStringLiteral("Cannot create the folder \"%1\". %2").arg(folder, SysErrorMessage(error)));
    }
    // Each text is written whole or not at all; a failure takes back those written before it.
    QStringList written;
    try {
        QByteArray index;
        for (const int i : Unsaved) {
            const TFileObject& document = *GetDocument(i);
            const QString origin = document.IsRemote ? document.RemotePath : document.FileName;
            const QString file = NewKeptFile(ExtractRemoteName(origin));
            tabs_.SetTabIndex(i);
            SaveDocumentFile(file, ShownText(editor_));
            written.append(file);
            index += EncodeName(ExtractRemoteName(file) + QLatin1Char('\t') + origin) + '\n';
        }
        AppendToIndex(index);
    } catch (...) {
        for (const QString& file : written)
            DeleteFile(file);
        throw;
    }
}

void TDocumentSet::OfferKeptEdits()
{
    QFile list(KeptEditsIndex());
    if (!list.open(QIODevice::ReadOnly))
        return;
    QStringList files;
    QStringList named;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QStringList fields = DecodeName(line).split(QLatin1Char('\t'));
        if (fields.size() == 2 && FileExists(KeptEditsFolder() + fields[0])) {
            files.append(KeptEditsFolder() + fields[0]);
            named.append(Format(QStringLiteral("%s (kept as %s)"), {fields[1], fields[0]}));
        }
    }
    list.close();
    // Asked once: the texts stay where they are whatever the answer.
    QFile::remove(KeptEditsIndex());
    if (files.isEmpty())
        return;
    const QString question =
        Format(QStringLiteral("When the program was last shut down, the saves of these documents had not completed:\r\n%s\r\n"
                              "Their edited text is kept in %s. Would you like to reopen them?"),
               {named.join(QStringLiteral("\r\n")), KeptEditsFolder()});
    if (MessageDlg(question, mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    for (const QString& file : files)
        OpenDocument(file, QString());
}
