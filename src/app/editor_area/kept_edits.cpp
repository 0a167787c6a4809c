// TDocumentSet: the edited text of documents whose save did not complete when the program was shut
// down at once, kept in the program's data folder, and the offer to reopen it at the next start.
#include "app/editor_area/document_set.h"

#include "app/editor_area/editor_tab_set.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"
#include "platform/system/program_folder.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "routines/path_routines.h"
#include "session/session_engine.h"

#include <QFile>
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

} // namespace

int TDocumentSet::KeepUnsavedEdits()
{
    SyncModified();
    // A document whose upload runs counts as modified until the upload has succeeded.
    std::vector<int> unsaved;
    for (int i = 0; i < tabs_.Tabs().Count(); ++i)
        if (ShownModified(i))
            unsaved.push_back(i);
    // No end of an upload is followed any more: the program ends.
    upload_ = {};
    closeAllWaits_ = false;
    self_ = std::make_shared<TDocumentSet*>(this);
    if (unsaved.empty() || (!DirectoryExists(KeptEditsFolder()) && !CreateDir(KeptEditsFolder())))
        return 0;
    QByteArray index;
    for (const int i : unsaved) {
        TFileObject& document = *GetDocument(i);
        const QString origin = document.IsRemote ? document.RemotePath : document.FileName;
        const QString file = NewKeptFile(ExtractRemoteName(origin));
        tabs_.SetTabIndex(i);
        document.SaveToFile(file, editor_);
        index += EncodeName(ExtractRemoteName(file) + QLatin1Char('\t') + origin) + '\n';
    }
    QFile list(KeptEditsIndex());
    if (!list.open(QIODevice::Append) || list.write(index) != index.size())
        return 0;
    const int kept = int(unsaved.size());
    engine_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The edited text of %d document(s) whose save did not complete is kept in %s."),
                                                     {kept, KeptEditsFolder()}));
    return kept;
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
