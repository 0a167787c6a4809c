// The end of each request: what the engine starts next, what it shows and logs, the sound it
// plays and the state it leaves, for the login, folder changes, listings, transfers and failures.
#include "recording_local_pane.h"
#include "session_fixture.h"
#include "support/recording_ftp_client.h"
#include "support/recording_sound_player.h"
#include "support/pump.h"
#include "support/scripted_prompts.h"
#include "support/tcp_peer.h"
#include "support/test_engine.h"

#include "platform/system/temp_files.h"
#include "routines/password_scrambling.h"
#include "settings/upload_profiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <tuple>

namespace {

// Fixture that feeds finished requests to a test engine and records what follows. The engine is
// built over a recording FTP client, a recording sound player and a recording local pane. Each
// test drives the engine through Done, then reads the client's started requests, the window's
// panels and tree, the log and the played sounds.
class RequestDone : public TSessionTest {
protected:
    RequestDone()
    {
        // The sound lists the tests expect, such as {"get", "completed"}, come from Player, so
        // event sounds must be on before any request ends.
        UseEventSounds();
        Settings().TransferMode = 1;
        Tree.Folder("local");
        // Tests that enter and leave local subfolders, such as the recursion ones, check that
        // Pane.Folder comes back to this path.
        Pane.Folder = Tree.Path("local");
        // The host name shows up in the expected texts "Connected to ftp.example.org",
        // "Disconnected from ftp.example.org" and "Invalid Password for ftp.example.org".
        Client.SetHostName("ftp.example.org");
        // The site name appears in the caption "Connected to site (ftp.example.org)". The password
        // test names its upload profile "site" so that it matches this selection.
        Engine.Connection().SelectSite("site");
        // Many expectations rest on this folder: the listing cache is looked up under the key
        // "/home/", and listings show "Current Directory is /home/".
        Engine.State().CurrentRemoteFolder = "/home/";
    }
    ~RequestDone() override { UploadProfiles(1); }

    // The names of the sound files played, in order.
    QStringList Sounds() const
    {
        // completeBaseName drops the folder and the last extension, so a played file such as
        // "/sounds/get.wav" is recorded as "get".
        QStringList names;
        for (const QString& file : Player.Played)
            names.append(QFileInfo(file).completeBaseName());
        return names;
    }

    // Sets the request type, status code and response on the client before calling the sequencer,
    // so the handler reads the reply that belongs to this request. An empty Response becomes
    // "<Reply> reply": Reply 550 gives "550 reply", which is why the expected texts read "* 550
    // reply". Reply 0 gives "0 reply", as in the logged ConnectAsync error.
    void Done(TFtpRequest Request, int Error, int Reply, const QString& Response = {})
    {
        Client.SetRequestType(Request);
        Client.SetStatusCode(Reply);
        Client.SetLastResponse(Response.isEmpty() ? QString::number(Reply) + " reply" : Response);
        Engine.Sequencer().FtpClientRequestDone(Request, Error);
    }

    // Returns an empty string when panel 3 has no lines, so a comparison fails cleanly instead of
    // calling last() on an empty list.
    QString LastPanel3() const { return Window.Panels[3].isEmpty() ? QString() : Window.Panels[3].last(); }
    // Same guard for the log: an empty log compares as an empty string.
    QString LastLogLine() const { return Engine.Log().Lines().isEmpty() ? QString() : Engine.Log().Lines().last(); }

    TRecordingSoundPlayer Player;
    TRecordingFtpClient Client;
    TRecordingLocalPane Pane;
    // Members are constructed in declaration order, so Client and Pane exist before Engine is
    // built over them. Window comes from the base fixture, which is constructed before any member.
    TTestEngine Engine{Client, Window.Listeners, Pane};
};

// One finished request and what follows it.
struct Row {
    const char* name;
    TFtpRequest request;
    int error;
    int reply;
    // Runs before Done to set the engine's expected step and the client's state. An empty function
    // is skipped.
    std::function<void(TTestEngine&, TRecordingFtpClient&)> before;
    // Compared with Client.Requests in full, so an empty list means the engine started nothing.
    QStringList requests; // started next
    // An empty value leaves panel 3 unchecked; it does not mean the panel stays empty.
    QString panel3;       // the last text of panel 3
    // Compared in full with the sounds played by Done alone, because the loop clears Player again
    // after the before step has run.
    QStringList sounds;
    std::function<void(TTestEngine&, TRecordingFtpClient&, TRecordingWindow&)> after;
};

// All rows share one fixture, so the loop below undoes each row's leftovers before the next row
// runs.
TEST_F(RequestDone, TableOfRequestsRepliesAndErrors)
{
    // The login's system step, as the session asks for it with the start folder it carries; the
    // client's Tag as the login set it.
    const auto loginSystem = [](const QString& StartFolder) {
        return [StartFolder](TTestEngine& E, TRecordingFtpClient& C) {
            C.Tag = TagLogin;
            E.Asked({TSessionRequestStep::LoginSystem, StartFolder});
        };
    };
    const Row rows[] = {
        {"USER 331 sends the password", ftpUserAsync, 0, 331, {}, {"PassAsync"}, {}, {}, {}},
        {"PASS 230 completes the login", ftpPassAsync, 0, 230, {}, {"PwdAsync"}, "Connected to ftp.example.org",
         {"connect"},
         [](TTestEngine&, TRecordingFtpClient& C, TRecordingWindow& W) {
             // PASS 230 leaves the login's tag in place because the login goes on with PWD. The
             // folder history is cleared once, for the new connection.
             EXPECT_EQ(C.Tag, TagLogin);
             EXPECT_EQ(W.Captions.value(1), "Connected to site (ftp.example.org)");
             EXPECT_EQ(W.HistoryClears, 1);
         }},
        {"PWD 257 during the login asks for the system", ftpPwdAsync, 0, 257,
         [](TTestEngine& E, TRecordingFtpClient& C) {
             // Marking the PWD as the login's folder step makes the engine follow it with SYST.
             // The "after a folder change" row shows that otherwise a PWD 257 leads to a listing.
             E.Asked({TSessionRequestStep::LoginFolder});
             // The server's folder has no trailing slash. The engine stores and shows it with one,
             // as "/pub/in/".
             C.SetDirResult("/pub/in");
         },
         {"SystAsync"}, "Current Directory is /pub/in/", {},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow& W) {
             EXPECT_EQ(E.State().CurrentRemoteFolder, "/pub/in/");
             EXPECT_EQ(W.History, QStringList{"/pub/in/"});
         }},
        {"SYST 215 without a start folder lists", ftpSystAsync, 0, 215, loginSystem({}), {"DirAsync"}, {}, {},
         [](TTestEngine& E, TRecordingFtpClient& C, TRecordingWindow& W) {
             // Once the login ends the tag is cleared and the listing of the current folder
             // starts.
             EXPECT_EQ(C.Tag, 0);
             EXPECT_EQ(W.ComboFolder, "/home/");
             EXPECT_EQ(W.ListingsShown, 1);
             // The listing's cache file is registered under the folder key "/home/". The same path
             // is handed to the client as its local file name, so the DIR output lands in the file
             // that is later read back.
             const QString cache = E.State().GetDirResultList().at("/home/");
             EXPECT_TRUE(QFileInfo(cache).fileName().startsWith("HFT")) << cache.toStdString();
             // absolutePath has no trailing slash, so one is added to compare with GetTempPath,
             // which ends in one.
             EXPECT_EQ(QFileInfo(cache).absolutePath() + "/", win::GetTempPath());
             EXPECT_EQ(C.LocalFileName(), cache);
         }},
        {"SYST 215 with a start folder changes into it", ftpSystAsync, 0, 215, loginSystem("/pub"), {"CwdAsync /pub"}, {},
         {}, {}},
        {"SYST refused with 500 moves on all the same", ftpSystAsync, 500, 500, loginSystem("/pub"), {"CwdAsync /pub"}, {},
         {"error"}, {}},
        {"SYST 215 after the login does nothing", ftpSystAsync, 0, 215, {}, {}, {}, {}, {}},
        {"CWD 250 asks for the folder", ftpCwdAsync, 0, 250,
         [](TTestEngine& E, TRecordingFtpClient&) { E.Asked({TSessionRequestStep::ChangingFolder, "/pub"}); },
         {"PwdAsync"}, "Change Folder to /pub Successful", {}, {}},
        {"CWD 200, taken as done, asks for the folder", ftpCwdAsync, 0, 200,
         [](TTestEngine& E, TRecordingFtpClient&) { E.Asked({TSessionRequestStep::ChangingFolder, "/pub"}); },
         {"PwdAsync"}, "Change Folder to /pub Successful", {}, {}},
        {"PWD 257 after a folder change lists", ftpPwdAsync, 0, 257,
         [](TTestEngine&, TRecordingFtpClient& C) { C.SetDirResult("/pub"); }, {"DirAsync"},
         "Current Directory is /pub/", {}, {}},
        {"error 11001 on the connect request ends the session", ftpConnectAsync, 11001, 0, {}, {"AbortAsync"},
         "Error: 11001 in Request: ConnectAsync. Please check your internet connection.", {"error", "completed"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow&) {
             EXPECT_EQ(E.Log().Lines().last(),
                       "* Error: 11001 in Request: ConnectAsync. Please check your internet connection. 0 reply");
         }},
        {"error 10060 on a listing ends the session too", ftpDirAsync, 10060, 0, {}, {"AbortAsync"},
         "Error: 10060 in Request: DirAsync. Check your server profile settings and try again.", {"error", "completed"},
         {}},
        {"error 502 on a folder command only shows the reply", ftpMkdAsync, 502, 502, {}, {}, "* 502 reply 502 MkdAsync",
         {"error"}, {}},
        {"350 shows the reply", ftpRenAsync, 350, 350, {}, {}, "* 350 reply 350 RenAsync", {"error"}, {}},
        {"TYPE 200 before a download starts the download", ftpTypeSetAsync, 0, 200,
         [](TTestEngine& E, TRecordingFtpClient& C) {
             // The client is put in ASCII first, so the download has to send TYPE before GET; the
             // two assertions check that request and the Download tag. The client is then switched
             // to binary and confirmed, so the TYPE 200 reply finds the type in place. Requests
             // are cleared so that only what the reply starts is compared.
             C.SetBinary(false);
             E.Transfers().DownloadFile("/l/a.bin", "a.bin", -1, {});
             ASSERT_EQ(C.Requests, QStringList{"TypeBinaryAsync"});
             ASSERT_EQ(C.Tag, int(TSessionStep::Download));
             C.SetBinary(true);
             C.ConfirmType();
             C.Requests.clear();
         },
         {"GetAsync a.bin"}, "TypeSet to Binary", {},
         [](TTestEngine&, TRecordingFtpClient& C, TRecordingWindow&) {
             // After GET starts, the tag is cleared and the client writes to the download's local
             // path.
             EXPECT_EQ(C.Tag, 0);
             EXPECT_EQ(C.LocalFileName(), "/l/a.bin");
         }},
        {"TYPE 200 before an upload starts the upload", ftpTypeSetAsync, 0, 200,
         [](TTestEngine& E, TRecordingFtpClient& C) {
             C.SetBinary(false);
             E.Transfers().UploadFile("/l/a.bin", "a.bin");
             // Same setup as the download row, but the tag must show Upload, and the reply has to
             // start PUT.
             ASSERT_EQ(C.Tag, int(TSessionStep::Upload));
             C.SetBinary(true);
             C.ConfirmType();
             C.Requests.clear();
         },
         {"PutAsync a.bin"}, "TypeSet to Binary", {}, {}},
        {"TYPE 200 of the transfer type command only shows the type", ftpTypeSetAsync, 0, 200,
         [](TTestEngine& E, TRecordingFtpClient& C) {
             // A type change with no transfer waiting only shows the type. The false argument
             // leads to "ASCII" in the expected text, even though the client's binary flag is
             // never set in this row.
             E.Folders().SetTransferType(false);
             C.Requests.clear();
         },
         {}, "TypeSet to ASCII", {}, {}},
        {"MKD 257 while an upload recurses changes into the new folder", ftpMkdAsync, 0, 257,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // The last StartQueue argument is true here and in the folder-walking download row,
             // and false in the other rows. With it set, MKD 257 changes into the new folder
             // instead of listing, and the tree is told "created new".
             E.StartQueue(TSessionStep::Upload, {}, true);
             E.Asked({TSessionRequestStep::MakingFolder, "new"});
         },
         {"CwdAsync new"}, "Successfully created \"new\" remote folder", {},
         [](TTestEngine&, TRecordingFtpClient&, TRecordingWindow& W) { EXPECT_EQ(W.Tree, QStringList{"created new"}); }},
        {"MKD 257 otherwise lists", ftpMkdAsync, 0, 257,
         [](TTestEngine& E, TRecordingFtpClient&) { E.Asked({TSessionRequestStep::MakingFolder, "new"}); }, {"DirAsync"},
         {}, {}, {}},
        {"MKD 550 ends the queue", ftpMkdAsync, 550, 550,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // One queued entry. The after step checks that MKD 550 has emptied the queue.
             E.StartQueue(TSessionStep::Upload, {{"/l/x", false}}, false);
             E.Asked({TSessionRequestStep::MakingFolder, "new"});
         },
         {}, "* 550 reply", {"error"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow&) { EXPECT_TRUE(E.Job().Queue().empty()); }},
        {"CWD 550 stops the queue and forgets the folder after the listing", ftpCwdAsync, 550, 550,
         [](TTestEngine& E, TRecordingFtpClient& C) {
             // The refused CWD is shown, then the listing of /home is started. The missing folder
             // is not dropped yet: AfterRequest stays at DropMissingFolder and MissingFolder holds
             // "/gone" until that listing ends.
             E.StartQueue(TSessionStep::Download, {{"/home/x", false}}, false);
             E.Asked({TSessionRequestStep::ChangingFolder, "/gone"});
             C.SetDirResult("/home");
         },
         {"DirAsync"}, "Current Directory is /home/", {"error"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow& W) {
             // The refusal comes before the listing's folder text, so panel 3 holds both, and the
             // row's last text is "Current Directory is /home/".
             EXPECT_TRUE(W.Panels[3].contains("* 550 reply"));
             EXPECT_TRUE(E.Job().Queue().empty());
             EXPECT_EQ(E.Request().AfterRequest, TSessionStep::DropMissingFolder);
             EXPECT_EQ(E.Request().MissingFolder, "/gone");
         }},
        {"GET 550 skips the file and fetches the next", ftpGetAsync, 550, 550,
         [](TTestEngine& E, TRecordingFtpClient& C) {
             // Two queued files, with b the one running. Its 550 skips it, and c starts. The type
             // is already confirmed as binary, so no TYPE request comes before "GetAsync c".
             E.StartQueue(TSessionStep::Download, {{"/home/b", false}, {"/home/c", false}}, false);
             E.Asked({TSessionRequestStep::Downloading, "b"});
             C.SetBinary(true);
             C.ConfirmType();
         },
         {"GetAsync c"}, "* 550 reply", {"error"}, {}},
        {"the end of a download that walked through folders sums up the list again", ftpGetAsync, 0, 226,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // With the walking flag set, the end of the last file shows the summary once and
             // plays "get" and then "completed".
             E.StartQueue(TSessionStep::Download, {{"/home/f", false}}, true);
             E.Asked({TSessionRequestStep::Downloading, "f"});
         },
         {}, "File Download of f Successful", {"get", "completed"},
         [](TTestEngine&, TRecordingFtpClient&, TRecordingWindow& W) { EXPECT_EQ(W.SummariesShown, 1); }},
        {"426 ends the queue without the completion sound", ftpGetAsync, 426, 426,
         [](TTestEngine& E, TRecordingFtpClient&) { E.StartQueue(TSessionStep::Download, {{"/home/x", false}}, false); }, {},
         "* 426 reply 426 GetAsync", {"error"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow&) { EXPECT_TRUE(E.Job().Queue().empty()); }},
        {"a refused upload of a queue is named, and the list fetched again", ftpPutAsync, 550, 550,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // The Uploading step carries the remote name and the local path. The refusal text
             // names the local path, two error sounds are played, and the text is also kept in the
             // record, where TakeRefusal returns it.
             E.StartQueue(TSessionStep::Upload, {{"/l/a.txt", false}}, false);
             E.Asked({TSessionRequestStep::Uploading, "a.txt", "/l/a.txt"});
         },
         {"PwdAsync"}, "* '/l/a.txt' could not be uploaded: 550 reply", {"error", "error"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow&) {
             EXPECT_TRUE(E.Job().Queue().empty());
             EXPECT_EQ(E.Record().TakeRefusal(), "* '/l/a.txt' could not be uploaded: 550 reply");
         }},
        {"a refused listing says why and leaves none of the last folder's entries", ftpDirAsync, 550, 550,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // Puts one entry from an earlier folder in the list, so the after step can see that a
             // failed listing removes it.
             E.RemoteList().FillRemoteList({"-rw-r--r--   1 u g     3000 Jan 15 10:30 old.txt"}, false);
         },
         {}, "* 550 reply", {"error"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow& W) {
             // FillRemoteList puts a parent row at index 0 ahead of the entries. After the failed
             // listing that row is all that is left, and the window is told of the change once.
             ASSERT_EQ(E.RemoteList().Count(), 1);
             EXPECT_TRUE(E.RemoteList().Row(0).IsParent());
             EXPECT_EQ(W.RemoteListChanges, 1);
         }},
        {"a listing cut short by 426 leaves none of the last folder's entries", ftpDirAsync, 426, 426,
         [](TTestEngine& E, TRecordingFtpClient&) {
             E.RemoteList().FillRemoteList({"-rw-r--r--   1 u g     3000 Jan 15 10:30 old.txt"}, false);
         },
         {}, "* 426 reply 426 DirAsync", {"error"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow& W) {
             // A listing cut short by 426 leaves the same single row as a refused one.
             EXPECT_EQ(E.RemoteList().Count(), 1);
             EXPECT_EQ(W.RemoteListChanges, 1);
         }},
        {"a listing ended by 250 keeps the session", ftpDirAsync, 0, 250, {}, {}, "Current Directory is /home/", {}, {}},
        {"a listing ended by another reply ends it", ftpDirAsync, 0, 200, {}, {"QuitAsync"}, {}, {}, {}},
        {"QUIT ends the session", ftpQuitAsync, 0, 221, {}, {"AbortAsync"}, "Disconnected from ftp.example.org",
         {"completed"}, {}},
        {"a single upload refreshes the listing", ftpPutAsync, 0, 226,
         [](TTestEngine& E, TRecordingFtpClient&) { E.Asked({TSessionRequestStep::Uploading, "up.txt", "/l/up.txt"}); },
         {"PwdAsync"}, "File Upload of up.txt Successful", {"put"}, {}},
        {"an upload's end leaves a missing folder waiting for the listing", ftpPutAsync, 0, 226,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // A folder already marked as missing is not dropped by the upload's end. The mark
             // stays until a listing ends, as the listing test further down shows.
             E.Record().DropMissingFolderAfterListing("/home/gone/");
             E.Asked({TSessionRequestStep::Uploading, "up.txt", "/l/up.txt"});
         },
         {"PwdAsync"}, "File Upload of up.txt Successful", {"put"},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow&) {
             EXPECT_EQ(E.Request().AfterRequest, TSessionStep::DropMissingFolder);
         }},
        {"DELE 250 deletes the next queued file", ftpDeleAsync, 0, 250,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // Two queued files, with a named as the running deletion. DELE 250 for a moves on to
             // DELE b.
             E.StartQueue(TSessionStep::DeleteFile, {{"/home/a", false}, {"/home/b", false}}, false);
             E.Asked({TSessionRequestStep::DeletingFile, "a"});
         },
         {"DeleAsync b"}, "Successfully deleted 'a'", {}, {}},
        {"DELE 257, taken as done, deletes the next queued file", ftpDeleAsync, 0, 257,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // Same queue as the row above, but the reply is 257. It is still taken as success, so
             // b follows.
             E.StartQueue(TSessionStep::DeleteFile, {{"/home/a", false}, {"/home/b", false}}, false);
             E.Asked({TSessionRequestStep::DeletingFile, "a"});
         },
         {"DeleAsync b"}, "Successfully deleted 'a'", {}, {}},
        {"RMD 257, taken as done, goes on with the queue", ftpRmdAsync, 0, 257,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // A folder entry (the true flag) ahead of a file. RMD 257 of d goes on to DELE b.
             E.StartQueue(TSessionStep::DeleteFolder, {{"/home/d/", true}, {"/home/b", false}}, false);
             E.Asked({TSessionRequestStep::RemovingFolder, "d"});
         },
         {"DeleAsync b"}, "Successfully deleted 'd' remote folder", {}, {}},
        {"RNTO 200, taken as done, renames the row", ftpRenAsync, 0, 200,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // old.txt lands at row 1, behind the parent row. The after step expects that row's
             // caption to become new.txt.
             E.RemoteList().FillRemoteList({"-rw-r--r--   1 u g     3000 Jan 15 10:30 old.txt"}, false);
             E.Asked({.Step = TSessionRequestStep::Renaming, .Remote = "old.txt", .NewName = "new.txt"});
         },
         {}, "Successfully Renamed 'old.txt' to 'new.txt'", {},
         [](TTestEngine& E, TRecordingFtpClient&, TRecordingWindow&) {
             EXPECT_EQ(E.RemoteList().Row(1).Caption(), "new.txt");
         }},
        {"RMD 550 goes on with the queue", ftpRmdAsync, 550, 550,
         [](TTestEngine& E, TRecordingFtpClient&) {
             // No step is named here, so the RMD runs on the empty step set by the loop. A 550
             // still goes on to DELE b.
             E.StartQueue(TSessionStep::DeleteFolder, {{"/home/d/", true}, {"/home/b", false}}, false);
         },
         {"DeleAsync b"}, "* 550 reply", {"error"}, {}},
        {"a refused command says so", ftpQuoteAsync, 550, 550, {}, {}, "* 550 reply", {"error"}, {}},
    };
    // Each row resets what earlier rows leave behind: the tag, the expected step, requests, panel
    // 3, the tree, the history, the sounds, the queue, the remote folder, a pending missing-folder
    // drop and the window counters. Without this, one row's leftovers would be checked against the
    // next row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Client.Tag = 0;
        Engine.Asked({});
        Client.Requests.clear();
        Window.Panels[3].clear();
        Window.Tree.clear();
        Window.History.clear();
        Player.Played.clear();
        // Empties any queue left by an earlier row's StartQueue.
        Engine.State().ResetTransferQueue(false, false);
        Engine.State().CurrentRemoteFolder = "/home/";
        // Takes away a pending missing-folder drop, such as the one left by the CWD 550 row or by
        // the upload row that marks /home/gone/.
        Engine.Record().TakeAfterRequest(TSessionStep::DropMissingFolder);
        Window.HistoryClears = 0;
        Window.SummariesShown = 0;
        Window.RemoteListChanges = 0;
        if (row.before)
            row.before(Engine, Client);
        // The before step may play sounds itself; clearing here makes row.sounds cover only the
        // end of the request.
        Player.Played.clear();
        // Passes no response, so the client reports "<reply> reply".
        Done(row.request, row.error, row.reply);
        EXPECT_EQ(Client.Requests, row.requests);
        if (!row.panel3.isEmpty()) {
            EXPECT_EQ(LastPanel3(), row.panel3);
        }
        EXPECT_EQ(Sounds(), row.sounds);
        if (row.after)
            row.after(Engine, Client, Window);
    }
}

// A deletion the server refuses in part names every refused entry in the log and counts them in
// the status, which the listing that ends it keeps in view; one refused entry is named there with
// the server's reply. No completion is claimed.
TEST_F(RequestDone, ARefusedDeletionStaysInViewAfterTheListingThatEndsIt)
{
    // Either one refused entry, which is named with the server's reply, or two, which are only
    // counted.
    const struct {
        QStringList refused;
        QString panel3;
    } cases[] = {
        {{"a"}, "* '/home/a' could not be deleted: 550 Not enough privileges."},
        {{"a", "c"}, "2 entries could not be deleted; see the log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel3.toStdString());
        Client.Requests.clear();
        // Played sounds are cleared per case, so the check for "completed" covers only this
        // deletion.
        Player.Played.clear();
        // Deleting three files starts "DeleAsync a"; each Done below answers the running DELE, in
        // the order a, b, c.
        Engine.Transfers().Delete({{"/home/a", false}, {"/home/b", false}, {"/home/c", false}});
        for (const QString name : {"a", "b", "c"}) {
            if (c.refused.contains(name))
                Done(ftpDeleAsync, 550, 550, "550 Not enough privileges.");
            else
                Done(ftpDeleAsync, 0, 250);
        }
        // After the last DELE the engine asks PWD and then DIR. These answers end that listing
        // with /home as the folder.
        Client.SetDirResult("/home");
        Done(ftpPwdAsync, 0, 257);
        Done(ftpDirAsync, 0, 226);
        EXPECT_EQ(Client.Requests, QStringList({"DeleAsync a", "DeleAsync b", "DeleAsync c", "PwdAsync", "DirAsync"}));
        EXPECT_EQ(LastPanel3(), c.panel3);
        EXPECT_FALSE(Sounds().contains("completed"));
        const QStringList log = Engine.Log().Lines();
        // Each refused path is logged on its own line, with the server's reply in parentheses.
        for (const QString& name : c.refused)
            EXPECT_TRUE(log.contains("*   /home/" + name + " (550 Not enough privileges.)")) << log.join('\n').toStdString();

        // Only that listing: the next one names the folder again.
        Done(ftpDirAsync, 0, 226);
        EXPECT_EQ(LastPanel3(), "Current Directory is /home/");
    }
}

// "Cancel this transfer" stops the running file alone: it is named and counted, and the queue
// goes on with its next file.
TEST_F(RequestDone, ACancelOfTheRunningFileAloneGoesOnWithTheQueue)
{
    // The control connection has to be up before the transfer starts. The assertion stops the test
    // if it never connects.
    PeerListener server;
    Client.OpenControl(server.Port());
    ASSERT_TRUE(pumpUntil([&] { return Client.Connected(); }));
    const std::vector<TQueueEntry> list = {{"/home/a.bin", false}, {"/home/b.bin", false}};
    // The client may or may not need a TYPE first, depending on its current mode, so the next
    // lines answer one if it was sent.
    ASSERT_TRUE(Engine.Transfers().DownloadSelection(&list, true, {}));
    if (Client.Requests.last() == "TypeBinaryAsync") {
        Client.ConfirmType();
        Done(ftpTypeSetAsync, 0, 200);
    }
    ASSERT_EQ(Client.Requests.last(), "GetAsync a.bin");
    // The progress event is handled as part of a GET only when the client reports a GET as
    // running.
    Client.SetRequestType(ftpGetAsync);
    // Skip mimics the user's "Cancel this transfer". The progress handler turns it into an abort
    // and clears it, so b.bin is not skipped as well.
    Window.UI.Skip = true;
    bool abort = false;
    Engine.Events().FtpClientProgress(10, abort);
    EXPECT_TRUE(abort);
    EXPECT_FALSE(Window.UI.Skip);

    // The abort's 426 is not taken as the end of the queue: b.bin starts next.
    Done(ftpGetAsync, 426, 426, "426 Operation aborted.");
    EXPECT_EQ(Client.Requests.last(), "GetAsync b.bin");
    Done(ftpGetAsync, 0, 226);
    // When the queue ends, the cancelled file is reported as cancelled by the user, not with the
    // 426 reply.
    EXPECT_EQ(LastPanel3(), "* '/home/a.bin' could not be downloaded: cancelled by the user");
    EXPECT_EQ(Engine.Request().Queue, TSessionStep::None);
}

// An upload that fails, whatever failed, fetches the listing of its folder again: the server may
// keep part of the file. One sent elsewhere (a document saved back) leaves the list alone.
TEST_F(RequestDone, AFailedUploadFetchesTheListingAgain)
{
    // The control connection is opened first, the same way as in the cancel test.
    PeerListener server;
    Client.OpenControl(server.Port());
    ASSERT_TRUE(pumpUntil([&] { return Client.Connected(); }));
    // Each tuple holds the remote name, the error (also used as the reply) and the requests
    // expected. The three failures of up.bin fetch the folder again with PWD. The full path to
    // another folder starts nothing.
    for (const auto& [remote, error, requests] :
         {std::tuple{"up.bin", 452, QStringList{"PwdAsync"}}, {"up.bin", 426, QStringList{"PwdAsync"}},
          {"up.bin", 550, QStringList{"PwdAsync"}}, {"/elsewhere/page.html", 452, QStringList{}}}) {
        SCOPED_TRACE(error);
        Client.Requests.clear();
        // All four cases upload the same local file; only the remote name changes.
        Engine.Asked({TSessionRequestStep::Uploading, remote, Tree.Path("local/up.bin")});
        Done(ftpPutAsync, error, error);
        EXPECT_EQ(Client.Requests, requests);
    }
}

// A folder change the server refuses shows its reply, which the listing that follows keeps in
// view; only a bare reply is taken to mean the folder is missing. A folder the listing shows is
// kept in the tree, and so is one outside the listed folder.
TEST_F(RequestDone, ARefusedFolderChangeShowsTheReplyThroughTheListing)
{
    // A folder is given either with a full path or as a name relative to /home/. The response is
    // either the server's full text or a bare "550".
    const struct {
        const char* folder;
        const char* response;
        bool listed;
        const char* panel3;
        QStringList tree;
    } cases[] = {
        {"/home/locked/", "550 Permission denied.", true, "* 550 Permission denied.", {}},
        {"locked", "550 Permission denied.", true, "* 550 Permission denied.", {}},
        {"/home/gone/", "550 No such file or directory.", false, "* 550 No such file or directory.",
         {"removed /home/gone/"}},
        {"/home/gone/", "550", false, "* The folder '/home/gone/' does not exist", {"removed /home/gone/"}},
        {"gone", "550", false, "* The folder 'gone' does not exist", {"removed gone"}},
        // A folder deeper in the tree: the listing of /home/ cannot tell, so its node stays.
        {"/home/a/deep/", "550 No such file or directory.", false, "* 550 No such file or directory.", {}},
        {"/other/locked/", "550", false, "* The folder '/other/locked/' does not exist", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response);
        Window.Tree.clear();
        Client.Requests.clear();
        Engine.Asked({TSessionRequestStep::ChangingFolder, c.folder});
        Client.SetDirResult("/home");
        // A refused CWD is followed by DIR alone, with no PWD, since the folder did not change.
        Done(ftpCwdAsync, 550, 550, c.response);
        ASSERT_EQ(Client.Requests, QStringList{"DirAsync"});
        // The test writes the cache file that the DIR would fill, before answering it. The listing
        // holds either a folder named locked or just a file.
        QFile listing(Engine.State().GetDirResultList().at("/home/"));
        ASSERT_TRUE(listing.open(QIODevice::WriteOnly));
        listing.write(c.listed ? "drwxr-xr-x   2 u g     4096 Jan 15 10:30 locked\r\n"
                               : "-rw-r--r--   1 u g        5 Jan 15 10:30 kept.txt\r\n");
        listing.close();
        Done(ftpDirAsync, 0, 226);
        // A bare "550" becomes "The folder '…' does not exist". A full reply is shown as the
        // server sent it.
        EXPECT_EQ(LastPanel3(), c.panel3);
        // The tree is told to remove a folder only when it lies directly in /home/ and the listing
        // does not show it. It is told by the path as given, so "gone" gives "removed gone".
        EXPECT_EQ(Window.Tree, c.tree);

        // Only that listing: the next one names the folder again.
        Done(ftpDirAsync, 0, 226);
        EXPECT_EQ(LastPanel3(), "Current Directory is /home/");
    }
}

// A download that fails leaves nothing under its name that looks whole: a file it created goes,
// an old file (which the client replaces only on success) stays, and a whole download stays.
TEST_F(RequestDone, AFailedDownloadLeavesNoFileThatLooksWhole)
{
    // With binary already confirmed, DownloadFile starts GET without a TYPE.
    Client.SetBinary(true);
    Client.ConfirmType();
    // old.bin exists before its download, so the "part" write below is skipped and the file keeps
    // "old".
    Tree.File("local/old.bin", "old");
    struct Case {
        const char* name;
        int error;
        QByteArray left; // the file's content afterwards; "" when it is gone
    };
    const Case cases[] = {
        {"new.bin", 426, {}},
        {"old.bin", 426, "old"},
        {"whole.bin", 0, "part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString local = Tree.Path("local/") + c.name;
        Engine.Transfers().DownloadFile(local, c.name, 10, {});
        ASSERT_EQ(Client.LocalFileName(), local);
        // What the client writes into a file it creates.
        if (!QFileInfo::exists(local))
            Tree.File(QStringLiteral("local/") + c.name, "part");
        // A failure uses its error as the reply. A success uses 226.
        Done(ftpGetAsync, c.error, c.error ? c.error : 226);
        QFile file(local);
        // A missing file reads as an empty QByteArray, which matches the empty value given for
        // new.bin.
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), c.left);
    }
    // Only the file the download created, new.bin, is logged as removed.
    EXPECT_TRUE(Engine.Log().Lines().contains("* The incomplete file '" + Tree.Path("local/new.bin") + "' is removed."));
}

// A download tells the local pane of its file whether it succeeded, was cut short or was refused.
// An upload of an existing local file does not.
TEST_F(RequestDone, TheLocalPaneIsToldOfTheFileEachDownloadWroteHoweverItEnded)
{
    Client.SetBinary(true);
    Client.ConfirmType();
    struct Case {
        const char* name;
        TFtpRequest request;
        int error;
        int reply;
        bool told;
    };
    const Case cases[] = {
        {"whole.bin", ftpGetAsync, 0, 226, true},
        {"cut.bin", ftpGetAsync, 426, 426, true},
        {"refused.bin", ftpGetAsync, 550, 550, true},
        {"sent.bin", ftpPutAsync, 0, 226, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString local = Tree.Path("local/") + c.name;
        // The file exists before the request ends in every case, so the difference lies only in
        // the request type and its outcome.
        Tree.File(QStringLiteral("local/") + c.name, "part");
        Pane.Written.clear();
        // The step follows the request: GET runs as Downloading and PUT as Uploading, both with
        // the same local path.
        Engine.Asked({.Step = c.request == ftpGetAsync ? TSessionRequestStep::Downloading : TSessionRequestStep::Uploading,
                      .Remote = c.name,
                      .Local = local});
        Done(c.request, c.error, c.reply);
        EXPECT_EQ(Pane.Written, c.told ? QStringList{local} : QStringList{});
    }
}

TEST_F(RequestDone, LoginWithAStartFolderListsAfterTheSecondFolderReply)
{
    // The connect carries the start folder "/pub". The replies below walk through PWD, SYST, CWD
    // /pub and a second PWD.
    Engine.Asked({TSessionRequestStep::Connecting, "/pub"});
    Done(ftpConnectAsync, 0, 230);
    Client.SetDirResult("/home/bob");
    Done(ftpPwdAsync, 0, 257);
    // After SYST, the start folder is entered instead of listing the login folder.
    Done(ftpSystAsync, 0, 215);
    Done(ftpCwdAsync, 0, 250);
    Client.SetDirResult("/pub");
    Done(ftpPwdAsync, 0, 257);
    EXPECT_EQ(Client.Requests, (QStringList{"PwdAsync", "SystAsync", "CwdAsync /pub", "PwdAsync", "DirAsync"}));
    // Both folder replies are added to the history with a trailing slash. Only the second PWD, the
    // one after the CWD, starts the listing.
    EXPECT_EQ(Window.History, (QStringList{"/home/bob/", "/pub/"}));
    EXPECT_EQ(Engine.State().CurrentRemoteFolder, "/pub/");
}

TEST_F(RequestDone, ListingFillsTheListFromItsCacheFileAndForgetsAMissingFolder)
{
    // Makes the cache file for /home/ and starts DIR. The test then fills that file as the server
    // would.
    Engine.Listing().ListCurrentFolder();
    const QString cache = Engine.State().GetDirResultList().at("/home/");
    QFile file(cache);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-rw-r--r--   1 u g     3000 Jan 15 10:30 a.txt\r\n"
               "drwxr-xr-x   2 u g     4096 Jan 15 10:30 sub\r\n");
    file.close();
    Engine.Record().DropMissingFolderAfterListing("/home/gone/");

    Done(ftpDirAsync, 0, 226);
    // The list holds the parent row and two entries. The folder sub comes before the file a.txt,
    // even though the file is listed first.
    ASSERT_EQ(Engine.RemoteList().Count(), 3);
    EXPECT_EQ(Engine.RemoteList().Row(1).Caption(), "sub");
    EXPECT_EQ(Engine.RemoteList().Row(2).Caption(), "a.txt");
    EXPECT_EQ(Window.TreeFolder, "/home/");
    // The pending drop of /home/gone/ is carried out when the listing ends, and AfterRequest goes
    // back to None.
    EXPECT_EQ(Window.Tree, QStringList{"removed /home/gone/"});
    EXPECT_EQ(Engine.Request().AfterRequest, TSessionStep::None);

    // A newer listing of the same folder replaces the older cache file.
    Engine.Listing().ListCurrentFolder();
    EXPECT_FALSE(QFileInfo::exists(cache));
}

TEST_F(RequestDone, AListingCacheFileThatCannotBeMadeEndsTheListingDisplay)
{
    // TMPDIR is pointed at a plain file, so no temporary cache file can be made there. The old
    // value is put back straight after the call, unset if there was none.
    Tree.File("not-a-folder", "");
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", Tree.Path("not-a-folder").toUtf8());
    Engine.Listing().ListCurrentFolder();
    if (saved.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
    // No DIR is sent and no cache entry is registered. The failure is logged with "* ", and the
    // window's animation is stopped with a single false.
    EXPECT_TRUE(Client.Requests.isEmpty());
    EXPECT_TRUE(Engine.State().GetDirResultList().empty());
    EXPECT_TRUE(LastLogLine().startsWith("* ")) << LastLogLine().toStdString();
    EXPECT_EQ(Window.Animation, std::vector<bool>{false});
}

TEST_F(RequestDone, QuoteFollowedByARenameAndTheRenameUpdatesTheList)
{
    Engine.RemoteList().FillRemoteList({"-rw-r--r--   1 u g     3000 Jan 15 10:30 old.txt"}, false);
    // Focus is put on old.txt, which is row 1 behind the parent row.
    Engine.RemoteList().SetFocused(1);
    // Records the follow-up to the permission command: the entry, the mode to give it and the name
    // to rename it to.
    Engine.Record().FollowPermissionCommand("old.txt", "-rw-r--r--", "new.txt");
    Engine.Asked({.Step = TSessionRequestStep::SendingCommand, .Command = "SITE CHMOD 644 old.txt"});
    Done(ftpQuoteAsync, 0, 200);
    // The command's success is the first text in panel 3, and the rename starts at once. The
    // follow-up is cleared before the rename's reply comes.
    EXPECT_EQ(Window.Panels[3].first(), "SITE CHMOD 644 old.txt Successful");
    EXPECT_EQ(Client.Requests, QStringList{"RenAsync old.txt new.txt"});
    EXPECT_EQ(Engine.Request().AfterListing.Step, TSessionStep::None);
    EXPECT_EQ(Engine.Request().AfterListing.RenameTarget, "");

    Done(ftpRenAsync, 0, 250);
    EXPECT_EQ(LastPanel3(), "Successfully Renamed 'old.txt' to 'new.txt'");
    EXPECT_EQ(Engine.RemoteList().Row(1).Caption(), "new.txt");
    // The tree is told the full old and new paths under the current folder /home/.
    EXPECT_EQ(Window.Tree, QStringList{"renamed /home/old.txt /home/new.txt"});
}

// The end of the mode change the properties sent: the entry takes the new mode only when the
// server took it; the rename asked for with it follows the server's refusal too, of a folder as
// of a file, whatever is selected by then; and nothing of it is left for a later command.
TEST_F(RequestDone, APermissionCommandSetsTheModeOnlyWhenTakenAndTheRenameFollowsAnAnswer)
{
    struct Case {
        const char* name;
        const char* entry;
        int error;
        bool modeTaken;
        bool renamed;
    };
    const Case cases[] = {
        {"file, taken", "old.txt", 0, true, true},
        {"folder, taken", "sub", 0, true, true},
        {"file, refused", "old.txt", 550, false, true},
        {"folder, command not understood", "sub", 500, false, true},
        {"file, server closing", "old.txt", 421, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three entries, with focus on other.txt, so the entry being changed is not the selected
        // one.
        Engine.RemoteList().FillRemoteList({"drwx------   2 u g     4096 Jan 15 10:30 sub",
                                          "-rw-------   1 u g     3000 Jan 15 10:30 old.txt",
                                          "-rw-------   1 u g     3000 Jan 15 10:30 other.txt"},
                                         false);
        Engine.RemoteList().SetFocused(Engine.RemoteList().IndexOfCaption("other.txt"));
        const int row = Engine.RemoteList().IndexOfCaption(c.entry);
        const QString before = Engine.RemoteList().Row(row).Attributes();
        // Keeps the type character, d or -, and replaces the nine permission characters.
        const QString after = before.left(1) + "rwxr-xr-x";
        Client.Requests.clear();
        Engine.Record().FollowPermissionCommand(c.entry, after, "new");
        Engine.Asked({.Step = TSessionRequestStep::SendingCommand, .Command = QString("SITE CHMOD 755 ") + c.entry});
        // A success is answered with 200. A failure uses its error as the reply.
        Done(ftpQuoteAsync, c.error, c.error == 0 ? 200 : c.error);
        EXPECT_EQ(Engine.RemoteList().Row(row).Attributes(), c.modeTaken ? after : before);
        // The rename follows a refusal (550) or a command the server did not understand (500), but
        // not 421.
        EXPECT_EQ(Client.Requests, c.renamed ? QStringList{QString("RenAsync ") + c.entry + " new"} : QStringList{});
        EXPECT_EQ(Engine.Request().AfterListing.Step, TSessionStep::None);

        Client.Requests.clear();
        // A later command's reply must start nothing, which shows that no part of the follow-up is
        // left over.
        Engine.Asked({.Step = TSessionRequestStep::SendingCommand, .Command = "NOOP"});
        Done(ftpQuoteAsync, 0, 200);
        EXPECT_TRUE(Client.Requests.isEmpty()) << Client.Requests.join(", ").toStdString();
    }
}

// The list shows the current folder: only a rename in it changes a row there, and an entry moved
// out of it leaves the list. The tree is told the full paths either way.
TEST_F(RequestDone, ARenameChangesTheListOnlyForTheCurrentFolder)
{
    struct Case {
        const char* from;
        const char* to;
        QStringList captions;
    };
    const Case cases[] = {
        {"x", "y", {"y", "old.txt"}},
        {"/home/x", "/home/y", {"y", "old.txt"}},
        {"/other/x", "/other/y", {"x", "old.txt"}},
        {"/home/x/x", "/home/x/y", {"x", "old.txt"}},
        {"x", "../y", {"old.txt"}},
    };
    // The list holds a folder x and old.txt. The loop below reads the captions from row 1,
    // skipping the parent row.
    for (const Case& c : cases) {
        Engine.RemoteList().FillRemoteList({"drwxr-xr-x   2 u g     4096 Jan 15 10:30 x",
                                          "-rw-r--r--   1 u g     3000 Jan 15 10:30 old.txt"},
                                         false);
        Window.Tree.clear();
        Engine.Asked({.Step = TSessionRequestStep::Renaming, .Remote = c.from, .NewName = c.to});
        Done(ftpRenAsync, 0, 250);
        QStringList captions;
        for (int i = 1; i < Engine.RemoteList().Count(); ++i)
            captions.append(Engine.RemoteList().Row(i).Caption());
        // "x" and "/home/x" rename the row. "/other/x" and "/home/x/x" lie outside the current
        // folder, so x stays. "../y" moves x out of /home/, so it leaves the list.
        EXPECT_EQ(captions, c.captions) << c.from << " -> " << c.to;
        EXPECT_EQ(Window.Tree.size(), 1) << c.from;
        EXPECT_TRUE(Window.Tree.value(0).startsWith("renamed /")) << Window.Tree.value(0).toStdString();
    }
}

// A renamed remote folder moves the current folder only when that lies in it.
TEST_F(RequestDone, ARenamedFolderAboveTheCurrentOneIsEnteredUnderItsNewPath)
{
    struct Case {
        const char* current;
        const char* from;
        const char* folder;
    };
    const Case cases[] = {
        {"/home/", "/home/", "/moved/"},
        {"/home/docs/", "/home/", "/moved/docs/"},
        {"/homework/", "/home/", "/homework/"},
        {"/", "/home/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        Engine.State().CurrentRemoteFolder = c.current;
        Client.Requests.clear();
        // The match stops at a folder boundary: "/homework/" does not lie in "/home/", and "/"
        // lies above it, so neither moves. Only a folder that moves gets a CWD to its new path.
        Engine.Folders().RemoteFolderRenamed(c.from, "/moved/");
        EXPECT_EQ(Engine.State().CurrentRemoteFolder, c.folder);
        const bool moved = c.folder != QString(c.current);
        EXPECT_EQ(Client.Requests, moved ? QStringList{QString("CwdAsync ") + c.folder} : QStringList{});
    }
}

TEST_F(RequestDone, RefusedPasswordIsAskedAgainAndStoredScrambled)
{
    PeerListener server;
    Client.OpenControl(server.Port());
    // The profile's name and user match the selected site and the client's user, and SavePassword
    // is on, so the new password is stored in it.
    TUploadProfileItem* profile = UploadProfiles()->Add();
    profile->ItemName = "site";
    profile->Username = "bob";
    profile->SavePassword = true;
    Client.SetUserName("bob");
    // "right" answers the password prompt that the 530 raises. It is sent with PASS again.
    Window.UI.Inputs = {"right"};
    Done(ftpPassAsync, 530, 530);
    EXPECT_EQ(Client.Requests, QStringList{"PassAsync"});
    EXPECT_EQ(Client.PassWord(), "right");
    // The stored value decodes back to "right" but does not equal it, so it is kept scrambled.
    EXPECT_EQ(PasswordFromStore(profile->Password), "right");
    EXPECT_NE(profile->Password, "right");
    EXPECT_EQ(Window.Panels[3], QStringList{"Invalid Password for ftp.example.org"});
}

TEST_F(RequestDone, FolderThatCannotBeCreatedAsksForAnotherName)
{
    // A yes asks for the other name and makes that folder.
    for (const auto& [button, requests] : {std::pair{"&Yes", QStringList{"MkdAsync other"}}, {"&No", QStringList{}}}) {
        SCOPED_TRACE(button);
        // The step names the full path, but the prompt quotes only its last part, "taken".
        Engine.Asked({TSessionRequestStep::MakingFolder, "/home/taken"});
        Client.Requests.clear();
        Window.UI.Inputs = {"other"};
        Engine.StartQueue(TSessionStep::Upload, {{"/l/x", false}}, false);
        QString asked;
        // The scripted prompt records the dialog's text and clicks the case's button when the 521
        // raises the question.
        TScriptedPrompts prompts;
        prompts.Then([&, button = QString(button)](QDialog& Dialog) {
            asked = Describe(Dialog);
            Click(button)(Dialog);
        });
        Done(ftpMkdAsync, 521, 521, "521 \"taken\" exists");
        EXPECT_TRUE(asked.contains("The folder \"taken\" could not be created. Would you like to try another folder name?"))
            << asked.toStdString();
        EXPECT_EQ(Client.Requests, requests);
        EXPECT_EQ(LastPanel3(), "* 521 \"taken\" exists");
        EXPECT_EQ(Engine.Job().Queue().empty(), requests.isEmpty());
    }
}

TEST_F(RequestDone, BackgroundExceptionAsksWhetherToReset)
{
    for (const auto& [button, reset] : {std::pair{"&Yes", true}, {"&No", false}}) {
        SCOPED_TRACE(button);
        Client.Requests.clear();
        QString asked;
        TScriptedPrompts prompts;
        prompts.Then([&, button = QString(button)](QDialog& Dialog) {
            asked = Describe(Dialog);
            Click(button)(Dialog);
        });
        Exception error("socket gone");
        // canClose starts at the opposite of the expected result, so the check shows that the
        // handler set it.
        bool canClose = !reset;
        Engine.Events().FtpClientBgException(error, canClose);
        EXPECT_EQ(canClose, reset);
        // The message is accepted with either line ending.
        EXPECT_TRUE(asked.contains("Client Background Exception: socket gone\r\nWould you like to reset the server connection?") ||
                    asked.contains("Client Background Exception: socket gone\nWould you like to reset the server connection?"))
            << asked.toStdString();
        EXPECT_EQ(Client.Requests.contains("AbortAsync"), reset);
    }
}

TEST_F(RequestDone, RecursionLeavesAFolderThatTurnsOutToBeAnAncestor)
{
    Engine.State().CurrentRemoteFolder = "/base/";
    // A folder entry whose last field names "elsewhere". The download changes into it and moves
    // the pane into local/link.
    const std::vector<TQueueEntry> list = {{"/base/link/", true, true, "elsewhere"}};
    ASSERT_TRUE(Engine.Transfers().DownloadSelection(&list, true, {}));
    EXPECT_EQ(Client.Requests, QStringList{"CwdAsync link"});
    EXPECT_EQ(Pane.Folder, Tree.Path("local/link"));

    Done(ftpCwdAsync, 0, 250);
    Client.SetDirResult("/");
    // PWD reports "/", which lies above /base/. The folder is logged and skipped, and the pane
    // goes back to the local folder.
    Done(ftpPwdAsync, 0, 257);
    EXPECT_EQ(LastLogLine(),
              "* The folder '/base/link/' leads to '/', a folder this transfer has already visited, and is skipped.");
    EXPECT_EQ(Pane.Folder, Tree.Path("local"));
    // The engine returns to /base/ with CWD and PWD. The listing that follows ends the transfer
    // with the usual sounds.
    Client.SetDirResult("/base");
    Done(ftpCwdAsync, 0, 250);
    Done(ftpPwdAsync, 0, 257);
    Player.Played.clear();
    Done(ftpDirAsync, 0, 226);
    EXPECT_EQ(Client.Requests, (QStringList{"CwdAsync link", "PwdAsync", "CwdAsync /base/", "PwdAsync", "DirAsync"}));
    EXPECT_EQ(Sounds(), (QStringList{"get", "completed"}));
    EXPECT_FALSE(Engine.Job().Recursing());
}

// A folder of a deletion that the server shows as a folder but that leads above it (a link the
// listing does not mark): nothing in it is deleted, and the folder itself gets only the RMD that
// a link refuses.
TEST_F(RequestDone, ADeletionLeavesAFolderThatTurnsOutToBeAnAncestor)
{
    Engine.State().CurrentRemoteFolder = "/base/";
    // Deleting the folder sub changes into it first, so its content can be listed.
    Engine.Transfers().Delete({{"/base/sub/", true}});
    EXPECT_EQ(Client.Requests, QStringList{"CwdAsync sub"});

    Done(ftpCwdAsync, 0, 250);
    Client.SetDirResult("/");
    Done(ftpPwdAsync, 0, 257);
    EXPECT_EQ(LastLogLine(),
              "* The folder '/base/sub/' leads to '/', a folder this transfer has already visited, and is skipped.");
    Client.SetDirResult("/base");
    Done(ftpCwdAsync, 0, 250);
    Done(ftpPwdAsync, 0, 257);
    // After the skip and the listing of /base/, only RMD sub is sent. Nothing inside the folder
    // gets a DELE.
    Done(ftpDirAsync, 0, 226);
    EXPECT_EQ(Client.Requests,
              (QStringList{"CwdAsync sub", "PwdAsync", "CwdAsync /base/", "PwdAsync", "DirAsync", "RmdAsync sub"}));
}

TEST_F(RequestDone, RecursionNeverFollowsALinkBackIntoItsTree)
{
    Engine.State().CurrentRemoteFolder = "/base/";
    // Each target resolves to /base/ or a folder above it. No request is sent, the link is logged
    // as not followed, and no local folder is made.
    for (const QString target : {"/", "..", "../base/", "/base", "."}) {
        SCOPED_TRACE(target.toStdString());
        Client.Requests.clear();
        const std::vector<TQueueEntry> list = {{"/base/link/", true, true, target}};
        ASSERT_TRUE(Engine.Transfers().DownloadSelection(&list, true, {}));
        EXPECT_TRUE(Client.Requests.isEmpty());
        EXPECT_TRUE(LastLogLine().startsWith("* The link '/base/link/' is not followed")) << LastLogLine().toStdString();
        EXPECT_FALSE(QFileInfo::exists(Tree.Path("local/link")));
    }
}

// A folder download that a local file of the folder's name blocks leaves that folder out while
// the rest goes on, and the status bar says why.
TEST_F(RequestDone, ALocalFileInTheWayOfAFolderIsNamedAndTheRestGoesOn)
{
    // A local file takes the name that the docs folder would need.
    Tree.File("local/docs", "a file where the folder would go");
    Engine.State().CurrentRemoteFolder = "/base/";
    const std::vector<TQueueEntry> list = {{"/base/docs/", true}, {"/base/more/", true}};
    ASSERT_TRUE(Engine.Transfers().DownloadSelection(&list, true, {}));
    // docs is logged as left out, and the download goes on with more.
    EXPECT_EQ(Client.Requests, QStringList{"CwdAsync more"});
    EXPECT_EQ(LastLogLine(), "* '/base/docs/' is left out: the local file '" + Tree.Path("local/docs") + "' has its name");

    const std::vector<TQueueEntry> alone = {{"/base/docs/", true}};
    Pane.Folder = Tree.Path("local");
    Client.Requests.clear();
    // With docs alone in the selection nothing is sent. The status bar names the blocking file, an
    // error sound plays, and the job ends with an empty queue and the pane in its own folder.
    ASSERT_TRUE(Engine.Transfers().DownloadSelection(&alone, true, {}));
    EXPECT_TRUE(Client.Requests.isEmpty());
    EXPECT_EQ(LastPanel3(), "* '/base/docs/' could not be downloaded: the local file '" + Tree.Path("local/docs") +
                                "' has its name");
    EXPECT_EQ(Sounds().last(), "error");
    EXPECT_FALSE(Engine.Job().Recursing());
    EXPECT_TRUE(Engine.Job().Queue().empty());
    EXPECT_EQ(Pane.Folder, Tree.Path("local"));
}

} // namespace
