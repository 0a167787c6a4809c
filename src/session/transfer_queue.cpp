// TTransferQueue: the transfer of one file with its transfer type, and the replace question.
#include "session/transfer_queue.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"
#include "session/local_pane.h"
#include "session/session_core.h"
#include "session/transfer_ui.h"
#include "settings/app_settings.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// The size and date texts of a local file, read by its name's bytes.
QString SizeText(const TEntryDetails& File)
{
    return FormatSizeKB(File.Size);
}

QString DateText(const TEntryDetails& File)
{
    return FormatDateTime(QStringLiteral("ddddd t"),
                          QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(File.ModifiedMs)));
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

void TTransferQueue::Transfer(TAskedRequest Asked)
{
    Asked.Binary = TransferIsBinary(Asked.Local);
    session_.Ask(Asked);
}

void TTransferQueue::DownloadFile(const QString& LocalName, const QString& RemoteName, qint64 Size,
                                  std::function<void(const QString&, const QString&)> Open)
{
    session_.Request.SetOpenAfterDownload(std::move(Open));
    Download(LocalName, RemoteName, Size);
}

void TTransferQueue::Download(const QString& LocalName, const QString& RemoteName, qint64 Size)
{
    // An old file of the name is replaced only once the download has succeeded; a file the
    // download creates goes when it fails.
    Transfer({.Step = TSessionRequestStep::Downloading,
              .Remote = RemoteName,
              .Local = LocalName,
              .Size = Size,
              .NewFile = !EntryExists(LocalName)});
}

void TTransferQueue::UploadFile(const QString& LocalName, const QString& RemoteName)
{
    Transfer({.Step = TSessionRequestStep::Uploading, .Remote = RemoteName, .Local = LocalName});
}

bool TTransferQueue::DownloadCameShort()
{
    // A download short of every size known has failed already (an ASCII one by what its file
    // holds). One that is short of its listing alone has not, but a page opened with part of its
    // text would be saved back over the whole one.
    const TAskedRequest& download = session_.Request.Current().Last;
    const qint64 received = session_.Client.ByteCount();
    if (received >= download.Size)
        return false;
    const QString text = Format(
        QStringLiteral("* The download of '%s' may be incomplete (%d of %d bytes came): it is not opened."),
        {ExtractRemoteName(download.Remote), received, download.Size});
    session_.Log.AddLogLine(text);
    session_.State.SetStatusText(text, 3);
    return true;
}

bool TTransferQueue::ConfirmOverwrite(const TQueueEntry& Entry, TSessionStep Code)
{
    const QString& path = Entry.Path;
    if (path.isEmpty())
        return false;
    const bool download = Code == TSessionStep::Download;
    const QString name = path.section(QLatin1Char('/'), -1);
    return AskReplace(name, [&](QString& ExistingSize, QString& ExistingDate, QString& NewSize,
                                QString& NewDate) {
        TEntryDetails local;
        if (download) {
            if (path.endsWith(QLatin1Char('/')) ||
                !ReadEntryDetails(LocalPathInFolder(session_.LocalPane.CurrentFolder(), name, false),
                                  local) ||
                local.IsFolder)
                return false;
            ExistingSize = SizeText(local);
            ExistingDate = DateText(local);
            NewSize = SizeText(Entry);
            NewDate = DateText(Entry);
            return true;
        }
        if (Code != TSessionStep::Upload)
            return false;
        const int remote = session_.RemoteList.Count() > 1 ? session_.RemoteList.IndexOfCaption(name) : -1;
        if (remote < 0 || !ReadEntryDetails(path, local) || local.IsFolder)
            return false;
        ExistingSize = session_.RemoteList.Row(remote).SizeText();
        ExistingDate = session_.RemoteList.Row(remote).DateText();
        NewSize = SizeText(local);
        NewDate = DateText(local);
        return true;
    });
}

bool TTransferQueue::ConfirmDocumentOverwrite(const QString& Name, qint64 Size, const QDateTime& Date)
{
    return AskReplace(Name,
                      [&](QString& ExistingSize, QString& ExistingDate, QString& NewSize, QString& NewDate) {
                          const int remote = session_.RemoteList.IndexOfCaption(Name);
                          if (remote < 0)
                              return false;
                          ExistingSize = session_.RemoteList.Row(remote).SizeText();
                          ExistingDate = session_.RemoteList.Row(remote).DateText();
                          NewSize = FormatSizeKB(Size);
                          NewDate = FormatDateTime(QStringLiteral("ddddd t"), QDateTimeToDateTime(Date));
                          return true;
                      });
}

bool TTransferQueue::AskReplace(const QString& Name,
                                const std::function<bool(QString&, QString&, QString&, QString&)>& Existing)
{
    if (!AppSettings()->OverwritePrompt || session_.Job.ReplaceAnswer() == ReplaceYesToAll)
        return true;
    if (session_.Job.ReplaceAnswer() == ReplaceCancel)
        return false;
    QString existingSize, existingDate, newSize, newDate;
    if (!Existing(existingSize, existingDate, newSize, newDate))
        return true;
    const int answer = session_.TransferUI().ConfirmReplace(Name, existingSize, existingDate, newSize,
                                                            newDate, session_.Job.Queue().size() > 1);
    session_.Job.SetReplaceAnswer(answer);
    // Cancel ends the transfer: no later file is sent and no later folder is made or entered.
    if (answer == ReplaceCancel)
        session_.Job.DropPending();
    return answer == ReplaceYes || answer == ReplaceYesToAll;
}
