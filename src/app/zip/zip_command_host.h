// IZipCommandHost: what the Make Zip command asks of the window that holds it.
#pragma once

#include "session/session_job.h"

#include <QString>

class IZipCommandHost {
public:
    virtual ~IZipCommandHost() = default;

    // The client is connected and runs no request.
    virtual bool IsConnected() const = 0;
    // Gives the remote or the local list the focus and makes its pane the active one.
    virtual void FocusListPane(bool Remote) = 0;
    // Sets the text of a status bar panel.
    virtual void SetStatusText(const QString& Text, int Panel) = 0;
    // When Folder is not the current remote folder: changes to it, and the end of its listing
    // runs AfterListing (the job's step after the listing); true then, false otherwise.
    virtual bool ListRemoteFolderFirst(const QString& Folder, TSessionStep AfterListing) = 0;
};
