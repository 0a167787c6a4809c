// IEditorHost: what the editor area asks of the window it sits in: the status bar, the panes'
// focus and selection (for "edit the selected file" and entries dragged onto the editor), the
// bottom area that shows the editor's page, and the end of a close that waited for an upload.
#pragma once

#include <QString>

class TPTShListData;

// The window implements it. GUI thread only.
class IEditorHost {
public:
    virtual ~IEditorHost() = default;

    // Sets the text of status-bar panel Panel (2 activity, 3 the last step's message).
    virtual void SetStatusText(const QString& Text, int Panel) = 0;

    // The kind of the control that has the focus (a TFocusedKind), whether the remote pane is the
    // active one, and whether the session is connected with no request running.
    virtual int GetFocusedPaneKind() const = 0;
    virtual bool RemoteActive() const = 0;
    virtual bool IsConnected() const = 0;
    // Gives the pane Pane (a TPaneKind) the focus and makes it the active one.
    virtual void FocusPane(int Pane) = 0;

    // The remote list: the row of its focused item (-1: none), how many rows are selected, and
    // its selection handed to the session's list model (whose selected file the editor asks for).
    virtual int RemoteFocusedRow() const = 0;
    virtual int RemoteSelCount() const = 0;
    virtual void SyncRemoteSelection() = 0;

    // The local pane: its folder (no trailing "/"), the entry of its list's focused item (null:
    // none), how many entries are selected, and whether the list's own drag is running.
    virtual QString CurrentFolder() = 0;
    virtual TPTShListData* LocalFocusedEntry() const = 0;
    virtual int LocalSelCount() const = 0;
    virtual bool LocalDragRunning() const = 0;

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
