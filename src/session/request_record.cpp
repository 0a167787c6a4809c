// TRequestRecord: the names of the steps, the record in one line, and its changes, each logged.
#include "session/request_record.h"

#include "session/session_job.h"

#include <QStringList>
#include <iterator>
#include <utility>

namespace {

struct TStepName {
    TSessionStep Step;
    const char* Name;
};

constexpr TStepName StepNames[] = {
    {TSessionStep::None, "None"},
    {TSessionStep::ChangeToUploadFolder, "ChangeToUploadFolder"},
    {TSessionStep::Download, "Download"},
    {TSessionStep::Upload, "Upload"},
    {TSessionStep::ChangeFolder, "ChangeFolder"},
    {TSessionStep::DeleteFolder, "DeleteFolder"},
    {TSessionStep::DeleteFile, "DeleteFile"},
    {TSessionStep::Completion, "Completion"},
    {TSessionStep::RenameAfterCommand, "RenameAfterCommand"},
    {TSessionStep::DropMissingFolder, "DropMissingFolder"},
};

// By the order of TSessionRequestStep.
constexpr const char* RequestStepNames[] = {
    "Idle",         "Connecting",     "SendingUser",      "SendingPassword", "LoginFolder",
    "LoginSystem",  "ChangingFolder", "ChangingFolderUp", "ReadingFolder",   "Listing",
    "SettingType",  "Downloading",    "Uploading",        "MakingFolder",    "RemovingFolder",
    "DeletingFile", "Renaming",       "SendingCommand",   "Disconnecting",
};
// Ties the array length to the enum's last value, so adding a request step without a name fails to
// compile; it does not check that the names follow the enum order.
static_assert(std::size(RequestStepNames) == std::size_t(TSessionRequestStep::Disconnecting) + 1);

// Wraps text in single quotes so names with spaces, or empty ones, stay readable in the log.
QString Quoted(const QString& Text)
{
    return QLatin1Char('\'') + Text + QLatin1Char('\'');
}

// Builds one line from the asked request: the step name, then each non-empty field. For example an
// Uploading step with Remote "a.txt", Local "/tmp/a.txt" and Size 12 gives "Uploading 'a.txt' from
// '/tmp/a.txt' (12 bytes)".
QString DescribeAsked(const TAskedRequest& Asked)
{
    QString text = SessionRequestStepName(Asked.Step);
    if (!Asked.Remote.isEmpty())
        text += QLatin1Char(' ') + Quoted(Asked.Remote);
    // Local reads as the source for an upload and as the destination for any other step.
    if (!Asked.Local.isEmpty())
        text += (Asked.Step == TSessionRequestStep::Uploading ? QStringLiteral(" from ")
                                                              : QStringLiteral(" into ")) +
                Quoted(Asked.Local);
    if (!Asked.NewName.isEmpty())
        text += QStringLiteral(" to ") + Quoted(Asked.NewName);
    if (!Asked.Command.isEmpty())
        text += QLatin1Char(' ') + Quoted(Asked.Command);
    // A negative size is left out, so -1 prints nothing.
    if (Asked.Size >= 0)
        text += QStringLiteral(" (%1 bytes)").arg(Asked.Size);
    // Only these two stop kinds add text; any other stop value adds nothing.
    if (Asked.Stop == TTransferStop::File)
        text += QStringLiteral(", the file cancelled");
    else if (Asked.Stop == TTransferStop::Queue)
        text += QStringLiteral(", stopped with its queue");
    return text;
}

} // namespace

// Searches the table linearly, so its order does not matter; a value absent from it prints as,
// say, "Step 7".
QString SessionStepName(TSessionStep Step)
{
    for (const TStepName& entry : StepNames) {
        if (entry.Step == Step)
            return QString::fromLatin1(entry.Name);
    }
    return QStringLiteral("Step %1").arg(int(Step));
}

// Indexes the names by the enum's value, relying on their order matching the enum; a value at or
// past the end prints as "Step N".
QString SessionRequestStepName(TSessionRequestStep Step)
{
    const auto index = std::size_t(Step);
    return index < std::size(RequestStepNames) ? QString::fromLatin1(RequestStepNames[index])
                                               : QStringLiteral("Step %1").arg(index);
}

// Joins the asked request and every set extra with "; ", so two records read the same only when
// all printed fields match. Callbacks show only whether they are set, not what they do.
QString DescribeRequest(const TSessionRequest& Request)
{
    QStringList parts{DescribeAsked(Request.Asked)};
    if (Request.Queue != TSessionStep::None)
        parts.append(QStringLiteral("queue ") + SessionStepName(Request.Queue));
    if (Request.QueueDone)
        parts.append(QStringLiteral("a completion waits for the queue"));
    const TAfterListing& listing = Request.AfterListing;
    if (listing.Step != TSessionStep::None) {
        QString text = QStringLiteral("after the listing ") + SessionStepName(listing.Step);
        // Prints each non-empty name of the pending step in the fixed order folder, entry,
        // attributes, rename target.
        for (const QString* name :
             {&listing.Folder, &listing.Entry, &listing.Attributes, &listing.RenameTarget})
            if (!name->isEmpty())
                text += QLatin1Char(' ') + Quoted(*name);
        parts.append(text);
    }
    if (Request.AfterRequest != TSessionStep::None)
        parts.append(QStringLiteral("after the request ") + SessionStepName(Request.AfterRequest));
    if (!Request.MissingFolder.isEmpty())
        parts.append(QStringLiteral("missing ") + Quoted(Request.MissingFolder));
    if (Request.OpenDownload)
        parts.append(QStringLiteral("the download opens"));
    if (!Request.Refusal.isEmpty())
        parts.append(QStringLiteral("refusal ") + Quoted(Request.Refusal));
    // Printed whenever the callback is set; empty file names then show as ''.
    if (Request.DocumentDone)
        parts.append(QStringLiteral("document ") + Quoted(Request.DocumentFile) + QStringLiteral(" as ") +
                     Quoted(Request.DocumentRemote));
    if (Request.SavingDocument)
        parts.append(QStringLiteral("saving a document"));
    return parts.join(QStringLiteral("; "));
}

// Applies one edit to the record and, only when debug logging is on for the session job category,
// logs the before and after descriptions joined by an arrow. With logging off, no description is
// built. An edit that changes nothing printable is not logged.
void TRequestRecord::Change(const std::function<void(TSessionRequest&)>& Edit)
{
    if (!lcSessionJob().isDebugEnabled()) {
        Edit(request_);
        return;
    }
    // Taken before the edit, since Edit changes request_ in place.
    const QString from = DescribeRequest(request_);
    Edit(request_);
    const QString to = DescribeRequest(request_);
    if (to != from)
        qCDebug(lcSessionJob).noquote() << from << QStringLiteral("\u2192") << to;
}

void TRequestRecord::Ask(const TAskedRequest& Asked)
{
    Change([&](TSessionRequest& R) { R.Asked = Asked; });
}

TAskedRequest TRequestRecord::End()
{
    // Moves Asked into Last and resets Asked to its default, so a second End without an Ask
    // returns a default request.
    Change([](TSessionRequest& R) { R.Last = std::exchange(R.Asked, {}); });
    return request_.Last;
}

void TRequestRecord::StopTransfer(TTransferStop Stop)
{
    Change([&](TSessionRequest& R) { R.Asked.Stop = Stop; });
}

void TRequestRecord::StartQueue(TSessionStep Kind)
{
    Change([&](TSessionRequest& R) {
        R.Queue = Kind;
        // A new queue drops any refusal kept from before.
        R.Refusal.clear();
    });
}

void TRequestRecord::EndQueue()
{
    Change([](TSessionRequest& R) { R.Queue = TSessionStep::None; });
}

void TRequestRecord::WhenQueueDone(std::function<void()> Completion)
{
    Change([&](TSessionRequest& R) { R.QueueDone = std::move(Completion); });
}

void TRequestRecord::RunQueueCompletion()
{
    // Taken first: the completion may start the next queue.
    std::function<void()> completion;
    Change([&](TSessionRequest& R) { completion = std::exchange(R.QueueDone, nullptr); });
    // The slot is already empty, so calling this twice runs the completion at most once.
    if (completion)
        completion();
}

void TRequestRecord::ListThen(std::function<void()> Then)
{
    Change([&](TSessionRequest& R) {
        // Each of the three after-listing setters replaces the whole slot, so only the latest one
        // survives.
        R.AfterListing = {TSessionStep::Completion, {}, std::move(Then), {}, {}, {}};
    });
}

void TRequestRecord::ChangeFolderAfterListing(const QString& Folder)
{
    Change(
        [&](TSessionRequest& R) { R.AfterListing = {TSessionStep::ChangeFolder, Folder, {}, {}, {}, {}}; });
}

void TRequestRecord::FollowPermissionCommand(const QString& Entry, const QString& Attributes,
                                             const QString& NewName)
{
    Change([&](TSessionRequest& R) {
        R.AfterListing = {TSessionStep::RenameAfterCommand, {}, {}, Entry, Attributes, NewName};
    });
}

// Empties the slot while handing it over, so the step runs once; an empty slot comes back with
// Step None.
TAfterListing TRequestRecord::TakeAfterListing()
{
    TAfterListing taken;
    Change([&](TSessionRequest& R) { taken = std::exchange(R.AfterListing, {}); });
    return taken;
}

void TRequestRecord::ChangeToUploadFolderAfterUpload()
{
    Change([](TSessionRequest& R) { R.AfterRequest = TSessionStep::ChangeToUploadFolder; });
}

// Overwrites any pending ChangeToUploadFolder; the folder stays set after TakeAfterRequest clears
// the step.
void TRequestRecord::DropMissingFolderAfterListing(const QString& Folder)
{
    Change([&](TSessionRequest& R) {
        R.AfterRequest = TSessionStep::DropMissingFolder;
        R.MissingFolder = Folder;
    });
}

// Clears and returns true only when the pending step matches; another pending step stays
// untouched. The check runs outside Change, so a false result is never logged.
bool TRequestRecord::TakeAfterRequest(TSessionStep Step)
{
    if (request_.AfterRequest != Step)
        return false;
    Change([](TSessionRequest& R) { R.AfterRequest = TSessionStep::None; });
    return true;
}

void TRequestRecord::SetOpenAfterDownload(std::function<void(const QString&, const QString&)> Open)
{
    Change([&](TSessionRequest& R) { R.OpenDownload = std::move(Open); });
}

// Leaves null behind, so the opener serves one download only.
std::function<void(const QString&, const QString&)> TRequestRecord::TakeDownloadOpener()
{
    std::function<void(const QString&, const QString&)> open;
    Change([&](TSessionRequest& R) { open = std::exchange(R.OpenDownload, nullptr); });
    return open;
}

void TRequestRecord::KeepRefusal(const QString& Reply)
{
    Change([&](TSessionRequest& R) { R.Refusal = Reply; });
}

// Returns an empty string if none was kept, and clears it so a refusal is handed out once.
QString TRequestRecord::TakeRefusal()
{
    QString refusal;
    Change([&](TSessionRequest& R) { refusal = std::exchange(R.Refusal, QString()); });
    return refusal;
}

// SavingDocument is set here and cleared only by EndSaving, separately from TakeDocumentDone, so
// the flag can outlast the callback.
void TRequestRecord::StartDocumentUpload(const QString& File, const QString& Remote,
                                         std::function<void(const QString&)> Done)
{
    Change([&](TSessionRequest& R) {
        R.DocumentFile = File;
        R.DocumentRemote = Remote;
        R.DocumentDone = std::move(Done);
        R.SavingDocument = true;
    });
}

// Hands over the callback and clears the file and remote names together, but leaves SavingDocument
// set.
std::function<void(const QString&)> TRequestRecord::TakeDocumentDone()
{
    std::function<void(const QString&)> done;
    Change([&](TSessionRequest& R) {
        done = std::exchange(R.DocumentDone, nullptr);
        R.DocumentFile.clear();
        R.DocumentRemote.clear();
    });
    return done;
}

void TRequestRecord::EndSaving()
{
    Change([](TSessionRequest& R) { R.SavingDocument = false; });
}

void TRequestRecord::Abandon()
{
    // The step after the listing stays, as the Cancel button leaves it; only its names go.
    Change([](TSessionRequest& R) {
        // With the callbacks dropped, a later RunQueueCompletion or TakeDownloadOpener finds
        // nothing.
        R.QueueDone = nullptr;
        R.OpenDownload = nullptr;
        R.AfterListing.Folder.clear();
        R.AfterListing.Entry.clear();
        R.AfterListing.Attributes.clear();
        R.AfterListing.RenameTarget.clear();
    });
}

// Resets the queue, its completion, the download opener, the missing folder, the refusal and the
// pending after-request step, leaving the document fields alone; the after-listing slot survives
// only when KeepFolderChange is true and it holds a ChangeFolder step.
void TRequestRecord::GoOffline(bool KeepFolderChange)
{
    Change([&](TSessionRequest& R) {
        R.Queue = TSessionStep::None;
        R.QueueDone = nullptr;
        R.OpenDownload = nullptr;
        R.MissingFolder.clear();
        R.Refusal.clear();
        R.AfterRequest = TSessionStep::None;
        // For example, with KeepFolderChange true and a pending RenameAfterCommand, the slot is
        // still cleared.
        if (!KeepFolderChange || R.AfterListing.Step != TSessionStep::ChangeFolder)
            R.AfterListing = {};
    });
}
