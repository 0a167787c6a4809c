// IEditorHost: what the editor area asks of the window it sits in: the active pane, the bottom
// area that shows the editor's page, and the end of a close that waited for an upload.
#pragma once
// The window implements it. GUI thread only.
class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // The list the commands of the menus and the tool bars work on (a TFocusedKind: the active
    // pane's list, or the bookmarks while they have the focus), whether the remote pane is the
    // active one, and whether the session is connected with no request running.
    virtual int CommandPaneKind() const = 0;
    virtual bool RemoteActive() const = 0;
    virtual bool IsConnected() const = 0;
    // Gives the pane Pane (a TPaneKind) the focus and makes it the active one.
    virtual void FocusPane(int Pane) = 0;


    // The bottom area: the editor's page shown (with the area, when it is hidden); the area shown
    // through the Edit Window command when it is hidden; and whether the editor's page is the
    // current one.
    virtual void ShowEditTab() = 0;
    virtual void RevealEditWindow() = 0;
    virtual bool EditPageCurrent() const = 0;

    // A close that waited for the upload of a document has ended: the documents it was to close
    // are closed, or one stayed open (its upload failed, it was changed meanwhile, or the user
    // cancelled closing the next).
    virtual void WaitingCloseEnded() = 0;
};
