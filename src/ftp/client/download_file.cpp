// TDownloadFile.
#include "ftp/client/download_file.h"

#include "platform/rtl/file_names.h"
#include "platform/rtl/streams.h"
#include "platform/system/error_text.h"
#include "platform/system/files.h"
#include "platform/system/local_names.h"
#include "platform/system/temp_files.h"

#include <cerrno>

TDownloadFile::TDownloadFile(const QString& FileName, qint64 ResumeAt) : fileName_(FileName), writeName_(FileName)
{
    if (ResumeAt > 0) {
        resumed_ = true;
        if (!file_.OpenAt(fileName_, ResumeAt))
            Fail(QStringLiteral("open"), file_.Error());
        return;
    }
    // A link to a plain file: the file it leads to is replaced, the link stays. A link that leads
    // to nothing is itself replaced, so nothing is ever created where it points.
    const TLocalName old = InspectLocalName(fileName_);
    targetName_ = old.Kind == lnLinkToPlainFile ? old.PlainFile : fileName_;
    if (old.Kind == lnPlainFile || old.Kind == lnLinkToPlainFile || old.Kind == lnLinkToNothing) {
        const QString Folder = ExtractFilePath(targetName_);
        writeName_ = win::GetTempFileName(Folder.isEmpty() ? QStringLiteral("./") : Folder, QStringLiteral("HFT"));
        if (writeName_.isEmpty())
            FailTemporary(Folder, errno != 0 ? errno : EACCES);
        created_ = true;
        oldMode_ = old.Kind == lnLinkToNothing ? NewFileMode() : old.Mode;
        if (file_.OpenExisting(writeName_, false, true))
            return;
    } else if (file_.CreateNew(fileName_)) {
        // A new file is created exclusively, never through a link that appeared meanwhile.
        created_ = true;
        return;
    } else if (file_.Error() == EEXIST) {
        // No plain file: a device, a fifo, or a link to one.
        if (file_.OpenExisting(fileName_, true, false))
            return;
    }
    const int Error = file_.Error();
    Discard();
    Fail(QStringLiteral("create"), Error);
}

TDownloadFile::~TDownloadFile()
{
    if (!done_)
        Discard();
}

void TDownloadFile::Fail(const QString& Verb, int Error) const
{
    const QString Text = QStringLiteral("Cannot %1 file \"%2\". %3").arg(Verb, fileName_, SysErrorMessage(Error));
    if (Verb == QLatin1String("create"))
        throw EFCreateError(Text);
    if (Verb == QLatin1String("open"))
        throw EFOpenError(Text);
    throw EWriteError(Text);
}

void TDownloadFile::FailTemporary(const QString& Folder, int Error) const
{
    throw EFCreateError(QStringLiteral("Cannot create a temporary file in \"%1\" to receive \"%2\". %3")
                            .arg(Folder, fileName_, SysErrorMessage(Error)));
}

void TDownloadFile::Write(const char* Data, qint64 Count)
{
    if (!file_.Write(Data, Count))
        Fail(QStringLiteral("write to"), file_.Error());
}

void TDownloadFile::Close()
{
    if (!file_.Close())
        Fail(QStringLiteral("write to"), file_.Error());
}

void TDownloadFile::Keep()
{
    Close();
    done_ = true;
    if (writeName_ == fileName_)
        return;
    if (!ReplaceFileWith(writeName_, targetName_, oldMode_)) {
        const int Error = errno;
        DeleteFile(writeName_);
        Fail(QStringLiteral("write to"), Error);
    }
}

TDownloadFile::TDiscarded TDownloadFile::Discard(qint64* Size)
{
    if (done_)
        return dsNothing;
    done_ = true;
    const qint64 size = file_.IsOpen() ? file_.Size() : FileSizeOf(writeName_);
    if (Size)
        *Size = size;
    file_.Close();
    if (resumed_)
        return dsIncompleteKept;
    if (!created_)
        return dsNothing;
    DeleteFile(writeName_);
    // A temporary file beside an old one was never seen under the name.
    return writeName_ == fileName_ ? dsRemoved : dsNothing;
}
