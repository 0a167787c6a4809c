// TZipCommand: the zip archive of a remote folder: the Make Zip commands, the download into the
// scratch folder, and the packing with its progress window and result messages.
#pragma once

#include "session/zip_archive.h"

#include <QString>
#include <memory>

class ILocalPane;
class IStatusLine;
class IZipCommandHost;
class TCommandTable;
class TRemoteListView;
class TRemotePane;
class TSessionEngine;
class TZipControl;

// The remote folder (or the selected entries of the remote list) is downloaded into the window's
// own scratch folder with the local pane standing there; the end of that download calls
// PackZipFolder, which brings the local pane back, packs the scratch folder into a dated archive
// of the zip folder of the settings and empties it.
class TZipCommand {
public:
    // Adds the Make Zip actions to Commands with their handlers and update rules.
    TZipCommand(TCommandTable& Commands, TSessionEngine& Engine, TRemotePane& RemotePane,
                ILocalPane& LocalPane, IStatusLine& Status, IZipCommandHost& Host);
    ~TZipCommand();

    // Packs the downloaded scratch folder; an empty one gives a message and no archive, and an
    // archive made without remote items the download could not get is reported as such.
    void PackZipFolder();

    // The local folder the local pane returns to once the remote folder is packed ("" while no
    // archive is pending).
    const QString& ZipReturnFolder() const { return ZipReturnFolder_; }
    // This window's scratch folder ("" before the first archive).
    QString ScratchFolder() const { return scratch_.Path(); }
    // The remote folder of the tree node the tree's menu was opened on, for actFtpZipDirTV ("" for
    // none).
    const QString& ZipTreeFolder() const { return ZipTreeFolder_; }
    void SetZipTreeFolder(const QString& Folder) { ZipTreeFolder_ = Folder; }

private:
    void BindZipControl();
    void actToolbarRemoteMakeZipExecute();
    void actFtpZipDirTVExecute();

    TCommandTable& commands_;
    TSessionEngine& engine_;
    TRemotePane& remotePane_;
    TRemoteListView& lvRemote_;
    ILocalPane& localPane_;
    IStatusLine& status_;
    IZipCommandHost& host_;
    std::unique_ptr<TZipControl> xZip_;
    TZipScratchFolder scratch_;
    QString ZipReturnFolder_;
    QString ZipTreeFolder_;
    // What the running Make Zip archives, as its messages name it ("the current remote folder
    // (/x/)", "the remote folder (/x/docs/)").
    QString archived_;
};
