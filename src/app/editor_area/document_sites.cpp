// TDocumentSet: server documents and the site each came from: a save while the session is on
// another site never uploads there, and leaving a site asks about its modified documents.
#include "app/editor_area/document_set.h"

#include "app/editor_area/editor_tab_set.h"
#include "dialogs/ag_file_dialogs.h"
#include "editor/document_site.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/beep.h"
#include "platform/ui/message_dialogs.h"
#include "routines/path_routines.h"
#include "session/session_engine.h"
#include "settings/forms/remembered_dialogs.h"
#include "settings/upload_profiles.h"

namespace {

TDocumentSite SiteOfProfile(const TUploadProfileItem& Profile)
{
    // Anonymous profiles log in as "anonymous" whatever their user name field holds.
    return {Profile.ItemName, Profile.HostName, Profile.Port,
            Profile.Anonymous ? QStringLiteral("anonymous") : Profile.Username};
}

// The name of the server profile that logs into Site: the profile of its name when that one
// still does, else the first that does; empty when none does.
QString ProfileNameOfSite(const TDocumentSite& Site)
{
    QString found;
    TUploadProfileCollection& profiles = *UploadProfiles()->Profiles();
    // The scan runs from the last profile to the first, so found ends as the first matching
    // profile in list order. A case-insensitive name match returns at once. For example, with
    // profiles A and B on the same server, Site "b" gives "B" and Site "C" gives "A".
    for (int i = profiles.Count() - 1; i >= 0; --i) {
        const TDocumentSite candidate = SiteOfProfile(*UploadProfiles()->GetProfile(i));
        if (!candidate.SameServer(Site))
            continue;
        if (candidate.Name.compare(Site.Name, Qt::CaseInsensitive) == 0)
            return candidate.Name;
        found = candidate.Name;
    }
    return found;
}

} // namespace

TDocumentSite TDocumentSet::ConnectedSite() const
{
    const TFtpClient2& client = engine_.Client();
    return {engine_.State().CurrentSiteName(), client.HostName(), client.Port(), client.UserName()};
}

bool TDocumentSet::SaveToOtherSite(TFileObject& Document)
{
    const QString name = ExtractRemoteName(Document.RemotePath);
    // Reconnect maps to mrYes and Local Copy to mrNo. Cancel, or closing the dialog, falls to
    // default.
    switch (MessageDlgCaptions(
        Format(QStringLiteral("'%s' was opened from the site %s, but the session is on %s.\r\nReconnect to '%s' and "
                              "save it there, or save a local copy?"),
               {name, Document.Site.Description(), ConnectedSite().Description(), Document.Site.Name}),
        mtConfirmation, {mbYes, mbNo, mbCancel},
        {QStringLiteral("&Reconnect"), QStringLiteral("&Local Copy"), QStringLiteral("Cancel")})) {
    case mrYes:
        return ReconnectAndSave(Document);
    case mrNo:
        return SaveLocalCopy();
    default:
        return false;
    }
}

bool TDocumentSet::SaveLocalCopy()
{
    // The dialog starts with the first filter and no file name.
    dlgSaveTag_ = 0;
    dlgSave_->FileName = QString();
    if (!dlgSave_->Execute())
        return false;
    // The editor's title is put back after the write, so it is the same as before the copy was
    // saved.
    const QString title = editor_.Title;
    editor_.SaveToFile(dlgSave_->FileName);
    // The document is still to be saved to its server.
    editor_.SetModified(true);
    editor_.Title = title;
    // The copy is not a save of the document, which stays modified.
    return false;
}

bool TDocumentSet::ReconnectAndSave(TFileObject& Document)
{
    const QString profile = ProfileNameOfSite(Document.Site);
    // No profile reaches the document's server, so nothing can reconnect there and the user is
    // only told why.
    if (profile.isEmpty()) {
        MessageDlg(Format(QStringLiteral("No server profile logs into the site %s any more: '%s' can only be saved as a "
                                         "local copy."),
                          {Document.Site.Description(), ExtractRemoteName(Document.RemotePath)}),
                   mtError, {mbOK});
        return false;
    }
    // Leaving first asks about this site's other modified documents and uploads the ones answered
    // Yes. Only then is the document recorded and the next session set before the disconnect, so
    // the new session knows where to go when the old one ends.
    LeaveSite([this, profile, document = &Document] {
        reconnectSave_ = document;
        engine_.Connection().ConnectAfterSession(profile);
        engine_.Connection().Disconnect();
        SaveWhenReconnected();
    });
    // Any upload happens later, in SaveWhenReconnected.
    return false;
}

void TDocumentSet::SaveWhenReconnected()
{
    // The weak pointer lets the callback do nothing once the set has been destroyed.
    engine_.Sequencer().WhenIdle([alive = std::weak_ptr<TDocumentSet*>(self_)] {
        const auto area = alive.lock();
        if (!area)
            return;
        TDocumentSet& set = **area;
        const TFtpClient2& client = set.engine_.Client();
        // Between the sessions: the old one ending, the next one logging in and listing.
        if (!set.engine_.Connection().PendingSiteNode().isEmpty() || client.State() != ftpReady) {
            set.SaveWhenReconnected();
            return;
        }
        // Taking the document out makes this a single try. It is uploaded only if the session
        // reached its server, no other upload runs and its tab still exists; otherwise it stays
        // open and modified.
        TFileObject* document = std::exchange(set.reconnectSave_, nullptr);
        if (client.Connected() && document && document->Site.SameServer(set.ConnectedSite()) &&
            !set.upload_.Document && set.ShowDocument(document))
            set.UploadDocument(*document);
    });
}

void TDocumentSet::LeaveSite(std::function<void()> Leave)
{
    // The current document's flag must mirror the editor before the modified ones are picked.
    SyncModified();
    const TDocumentSite site = ConnectedSite();
    std::vector<TFileObject*> toSave;
    for (int i = 0; i < tabs_.Tabs().Count(); ++i) {
        TFileObject* document = GetDocument(i);
        // Local, unmodified and already uploading documents are skipped, as are documents from
        // other servers.
        if (!document->IsRemote || !document->Modified || document == upload_.Document ||
            !document->Site.SameServer(site))
            continue;
        // Each document is shown before its question, so the user sees the text being asked about.
        tabs_.SetTabIndex(i);
        MessageBeep();
        const int answer =
            MessageDlg(Format(QStringLiteral("Would you like to save changes to '%s'?"), {ExtractRemoteName(document->RemotePath)}),
                       mtConfirmation, {mbYes, mbNo, mbCancel});
        if (answer == mrYes) {
            toSave.push_back(document);
        } else if (answer != mrNo) {
            StayOnSite();
            return;
        }
    }
    // Every answer is collected before any upload starts.
    leaving_ = {std::move(toSave), std::move(Leave)};
    SaveNextBeforeLeaving();
}

void TDocumentSet::SaveNextBeforeLeaving()
{
    // Only one upload is started per call. Documents no longer in a tab are dropped, and a later
    // call continues the queue.
    while (!leaving_.Documents.empty()) {
        TFileObject* document = leaving_.Documents.front();
        leaving_.Documents.erase(leaving_.Documents.begin());
        // A document closed meanwhile has nothing left to save.
        if (ShowDocument(document)) {
            UploadDocument(*document);
            return;
        }
    }
    // Leave is taken out before it runs, so it runs once. With nothing to save, it runs at once.
    if (const auto leave = std::exchange(leaving_.Leave, nullptr))
        leave();
}

void TDocumentSet::StayOnSite()
{
    leaving_ = {};
    // An empty name cancels the session queued to follow this one.
    engine_.Connection().ConnectAfterSession({});
}

bool TDocumentSet::ShowDocument(const TFileObject* Document)
{
    // The match is by pointer, so a document already closed is not found.
    const int index = tabs_.Tabs().IndexOfObject(Document);
    if (index < 0)
        return false;
    tabs_.SetTabIndex(index);
    return true;
}
