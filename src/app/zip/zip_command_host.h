// IZipCommandHost: what the Make Zip command asks of the window that holds it.
#pragma once

#include <QString>
#include <functional>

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
    // runs Then; true then, false otherwise.
    virtual bool ListRemoteFolderFirst(const QString& Folder, std::function<void()> Then) = 0;
};
