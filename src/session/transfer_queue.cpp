// TSessionEngine: the transfer of one queued file with its transfer type.
#include "session/session_engine.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/system/files.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"
#include "session/local_pane.h"
#include "session/session_listeners.h"
#include "session/transfer_ui.h"
#include "settings/app_settings.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

QString SizeText(const QFileInfo& File)
{
    return FormatSizeKB(File.size());
}

QString DateText(const QFileInfo& File)
{
    return FormatDateTime(QStringLiteral("ddddd t"), QDateTimeToDateTime(File.lastModified()));
}

// The size and date texts of a remote file as its listing gave them.
QString SizeText(const TQueueEntry& Remote)
{
    return FormatSizeKB(Remote.Size);
}

QString DateText(const TQueueEntry& Remote)
{
    return FormatDateTime(QStringLiteral("ddddd t"), Remote.Date);
}

} // namespace

bool IsAsciiExtension(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return AppSettings()->Extensions()->IndexOf(name.mid(dot).toLower()) >= 0;
}

bool TransferIsBinary(const QString& LocalName)
{
    switch (AppSettings()->TransferMode) {
    case 0: return false;
    case 1: return true;
    default: return !IsAsciiExtension(LocalName);
    }
}

void TSessionEngine::TransferFile(const QString& LocalName, const QString& RemoteName, TSessionStep Code)
{
    if (Code == TSessionStep::Download)
        FtpDownload(client_, LocalName, RemoteName, TransferIsBinary(LocalName));
    else if (Code == TSessionStep::Upload)
        FtpUpload(client_, LocalName, RemoteName, TransferIsBinary(LocalName));
}

void TSessionEngine::DownloadFile(const QString& LocalName, const QString& RemoteName, qint64 Size)
{
    DownloadSize = Size;
    newDownload_ = EntryExists(LocalName) ? QString() : LocalName;
    TransferFile(LocalName, RemoteName, TSessionStep::Download);
}

bool TSessionEngine::ConfirmOverwrite(const TQueueEntry& Entry, TSessionStep Code)
{
    const QString& path = Entry.Path;
    if (path.isEmpty())
        return false;
    if (!AppSettings()->OverwritePrompt || job_.ReplaceAnswer() == ReplaceYesToAll)
        return true;
    if (job_.ReplaceAnswer() == ReplaceCancel)
        return false;
    const bool multiple = job_.Queue().size() > 1;
    int answer = 0;
    if (Code == TSessionStep::Download) {
        if (path.endsWith(QLatin1Char('/')))
            return true;
        const QString name = path.section(QLatin1Char('/'), -1);
        const QFileInfo local(LocalPathInFolder(localPane_.CurrentFolder(), name, false));
        if (!local.isFile())
            return true;
        answer = transferUI().ConfirmReplace(name, SizeText(local), DateText(local), SizeText(Entry),
                                                     DateText(Entry), multiple);
    } else if (Code == TSessionStep::Upload) {
        const QFileInfo local(path);
        if (local.isDir())
            return true;
        const int remote = remoteList_.Count() > 1 ? remoteList_.IndexOfCaption(local.fileName()) : -1;
        if (remote < 0 || !local.isFile())
            return true;
        const TRemoteRow& row = remoteList_.Row(remote);
        answer = transferUI().ConfirmReplace(local.fileName(), row.SizeText(), row.DateText(), SizeText(local),
                                                DateText(local), multiple);
    } else {
        return true;
    }
    job_.SetReplaceAnswer(answer);
    // Cancel ends the transfer: no later file is sent and no later folder is made or entered.
    if (answer == ReplaceCancel)
        job_.DropPending();
    return answer == ReplaceYes || answer == ReplaceYesToAll;
}
