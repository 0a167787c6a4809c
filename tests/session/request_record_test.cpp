// The session's request record: its steps by name with their codes, what follows a request kept
// and taken once, the end of a session, and every change logged from what it was to what it is.
#include "session/request_record.h"
#include "session/session_job.h"

#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(RequestRecord, StepsKeepTheirCodesAndNames)
{
    struct Case {
        TSessionStep step;
        int code;
        const char* name;
    } cases[] = {
        {TSessionStep::None, 0, "None"},
        {TSessionStep::ChangeToUploadFolder, 9, "ChangeToUploadFolder"},
        {TSessionStep::Download, 10, "Download"},
        {TSessionStep::Upload, 17, "Upload"},
        {TSessionStep::ChangeFolder, 20, "ChangeFolder"},
        {TSessionStep::DeleteFolder, 22, "DeleteFolder"},
        {TSessionStep::DeleteFile, 24, "DeleteFile"},
        {TSessionStep::Completion, 30, "Completion"},
        {TSessionStep::RenameAfterCommand, 40, "RenameAfterCommand"},
        {TSessionStep::DropMissingFolder, 70, "DropMissingFolder"},
        {TSessionStep(41), 41, "Step 41"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(c.step), c.code) << c.name;
        EXPECT_EQ(SessionStepName(c.step), c.name);
    }
    EXPECT_EQ(SessionRequestStepName(TSessionRequestStep::Idle), "Idle");
    EXPECT_EQ(SessionRequestStepName(TSessionRequestStep::LoginSystem), "LoginSystem");
    EXPECT_EQ(SessionRequestStepName(TSessionRequestStep::Disconnecting), "Disconnecting");
}

// A request's end keeps what it asked as the last request; what follows stays until taken, once.
TEST(RequestRecord, WhatFollowsStaysUntilTakenOnce)
{
    TRequestRecord record;
    record.StartQueue(TSessionStep::Download);
    int completions = 0;
    record.WhenQueueDone([&] {
        ++completions;
        record.StartQueue(TSessionStep::Upload);
    });
    record.ChangeFolderAfterListing("/elsewhere/");
    record.Ask({.Step = TSessionRequestStep::Downloading, .Remote = "a.txt", .Local = "/l/a.txt", .Size = 3});

    const TAskedRequest ended = record.End();
    EXPECT_EQ(ended.Remote, "a.txt");
    EXPECT_EQ(record.Current().Asked.Step, TSessionRequestStep::Idle);
    EXPECT_EQ(record.Current().Last.Local, "/l/a.txt");
    EXPECT_EQ(record.Current().AfterListing.Folder, "/elsewhere/");

    record.RunQueueCompletion();
    record.RunQueueCompletion();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(record.Current().Queue, TSessionStep::Upload);
    const TAfterListing after = record.TakeAfterListing();
    EXPECT_EQ(after.Step, TSessionStep::ChangeFolder);
    EXPECT_EQ(after.Folder, "/elsewhere/");
    EXPECT_EQ(record.Current().AfterListing.Step, TSessionStep::None);

    record.DropMissingFolderAfterListing("/gone/");
    EXPECT_FALSE(record.TakeAfterRequest(TSessionStep::ChangeToUploadFolder));
    EXPECT_TRUE(record.TakeAfterRequest(TSessionStep::DropMissingFolder));
    EXPECT_FALSE(record.TakeAfterRequest(TSessionStep::DropMissingFolder));
}

// Every change is one line of the session's debug log, from what the record was to what it is;
// a change that changes nothing logs nothing.
TEST(RequestRecord, EveryChangeIsLoggedFromAndTo)
{
    static QStringList logged;
    logged.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("hftp.session.job.debug=true"));
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& Context, const QString& Text) {
            if (QString::fromLatin1(Context.category) == QLatin1String("hftp.session.job"))
                logged.append(Text);
        });
    TRequestRecord record;
    record.Ask({TSessionRequestStep::ChangingFolder, "/pub"});
    record.KeepRefusal("* 550 No");
    record.KeepRefusal("* 550 No");
    record.End();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QStringLiteral("hftp.session.job.debug=false"));

    EXPECT_EQ(
        logged,
        (QStringList{
            QString::fromUtf8("Idle \u2192 ChangingFolder '/pub'"),
            QString::fromUtf8("ChangingFolder '/pub' \u2192 ChangingFolder '/pub'; refusal '* 550 No'"),
            QString::fromUtf8("ChangingFolder '/pub'; refusal '* 550 No' \u2192 Idle; refusal '* 550 No'")}));
}

// The end of a session takes every waiting step, but a folder to change into once the next site
// is listed (a bookmark's) stays when a site is to be connected to next.
TEST(RequestRecord, GoingOfflineKeepsOnlyAFolderChangeForTheNextSite)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        TRequestRecord record;
        record.StartQueue(TSessionStep::Upload);
        record.WhenQueueDone([] {});
        record.SetOpenAfterDownload([](const QString&, const QString&) {});
        record.ChangeFolderAfterListing("/pub/docs/");
        record.DropMissingFolderAfterListing("/gone/");
        record.KeepRefusal("* 550");
        record.GoOffline(keep);
        const TSessionRequest& r = record.Current();
        EXPECT_EQ(r.Queue, TSessionStep::None);
        EXPECT_FALSE(r.QueueDone || r.OpenDownload);
        EXPECT_EQ(r.AfterRequest, TSessionStep::None);
        EXPECT_EQ(r.MissingFolder, "");
        EXPECT_EQ(r.Refusal, "");
        EXPECT_EQ(r.AfterListing.Step, keep ? TSessionStep::ChangeFolder : TSessionStep::None);
        EXPECT_EQ(r.AfterListing.Folder, keep ? "/pub/docs/" : "");
    }
}

} // namespace
