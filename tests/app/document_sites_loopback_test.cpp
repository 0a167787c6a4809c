// Server documents and the sites they came from, against two accounts of pyftpdlib on loopback,
// each with its own server profile and its own /site/index.html: leaving a site asks about its
// modified documents, and a save while the session is on the other site never writes there.
#include "editor_area_loopback.h"

#include "app/editor_area/document_tabs.h"
#include "app/editor_area/edit_frame.h"
#include "routines/password_scrambling.h"

#include <QFileDialog>
#include <QLineEdit>
#include <deque>

class DocumentSitesLoopback : public TEditorLoopbackTest {
protected:
    void SetUp() override
    {
        TEditorLoopbackTest::SetUp();
        if (!server_)
            return;
        other_ = server_->AddUser();
        WriteTestFile(other_.home + "/site/index.html", "theirs\n");
        for (const auto& [name, account] : {std::pair{"Site A", &account_}, std::pair{"Site B", &other_}}) {
            TUploadProfileItem* profile = UploadProfiles()->Add();
            profile->ItemName = QString::fromLatin1(name);
            profile->HostName = QStringLiteral("127.0.0.1");
            profile->Port = QString::number(server_->Port());
            profile->Username = account->user;
            profile->Password = PasswordToStore(account->password);
            profile->SavePassword = true;
            profile->PassiveMode = true;
        }
        // The message boxes take the answers in turn, then MessageAnswer.
        SetMessageDlgHandler([this](const QString& Msg, TMsgDlgType, TMsgDlgButtons) {
            Messages += Msg;
            if (answers_.empty())
                return MessageAnswer;
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    // Makes the window, logs into Site A, and edits its /site/index.html with "a" typed in.
    bool EditOnSiteA()
    {
        if (!ShowForm())
            return false;
        if (!Form->Engine().Connection().ApplySiteProfile(UploadProfiles()->IndexOfName("Site A")) || !Form->Engine().Connection().ConnectToSite() ||
            !Listed("/") || !ChangeTo("/site/") || !EditRemote("index.html"))
            return false;
        Type("a");
        return Area().SynMemo()->Modified();
    }
    // Chooses Site B in the servers menu while logged in, with Answers to the message boxes.
    void SwitchToSiteB(std::initializer_list<int> Answers)
    {
        answers_.assign(Answers);
        Form->Engine().Connection().ServerMenuItemClick("Site B");
    }
    bool OnSite(const FtpAccount& Account)
    {
        return Settled([&] {
            return Form->Engine().Client().Connected() && Form->Engine().Client().UserName() == Account.user &&
                   !Form->Engine().State().CurrentRemoteFolder.isEmpty();
        });
    }
    QByteArray PageOf(const FtpAccount& Account) { return ReadFile(Account.home + "/site/index.html"); }

    FtpAccount other_;
    std::deque<int> answers_;
};

TEST_F(DocumentSitesLoopback, LeavingASiteAsksAboutItsModifiedDocumentsAsClosingDoes)
{
    NEED_SERVER();
    ASSERT_TRUE(EditOnSiteA());
    // The header and the tab's hint name the site.
    EXPECT_EQ(Area().lblEdit()->Caption(), "Remote File on Site A - /site/index.html");
    EXPECT_EQ(Area().DocumentTabs().Hint(0),
              QStringLiteral("/site/index.html on Site A (%1@127.0.0.1:%2)").arg(account_.user).arg(server_->Port()));

    // Cancel keeps the session, its site and the changes.
    SwitchToSiteB({mrYes, mrCancel});
    EXPECT_EQ(Messages, QStringList({"Would you like to disconnect from the current server 'Site A'?",
                                     "Would you like to save changes to 'index.html'?"}));
    ASSERT_TRUE(OnSite(account_));
    EXPECT_EQ(Form->Engine().State().CurrentSiteName(), "Site A");
    EXPECT_TRUE(Form->Engine().Connection().PendingSiteNode().isEmpty());
    EXPECT_TRUE(Area().SynMemo()->Modified());

    // Yes uploads the page to its site, then the session goes to the other one.
    SwitchToSiteB({mrYes, mrYes});
    ASSERT_TRUE(OnSite(other_));
    EXPECT_EQ(PageOf(account_), "a<p>old</p>\n");
    EXPECT_EQ(PageOf(other_), "theirs\n");
    EXPECT_FALSE(Area().SynMemo()->Modified());
    EXPECT_EQ(Area().lblEdit()->Caption(), "Remote File on Site A - /site/index.html");

    // The disconnect command asks too, about the documents of the site it leaves only.
    Messages.clear();
    Type("b");
    Form->Commands().Execute("actFtpQuit");
    ASSERT_TRUE(Settled([&] { return !Form->Engine().Client().Connected(); }));
    EXPECT_EQ(Messages, QStringList());
}

TEST_F(DocumentSitesLoopback, ASaveWhileOnAnotherSiteOffersToReconnectOrToSaveALocalCopy)
{
    NEED_SERVER();
    ASSERT_TRUE(EditOnSiteA());
    // No leaves the changes in the document.
    SwitchToSiteB({mrYes, mrNo});
    ASSERT_TRUE(OnSite(other_));
    ASSERT_TRUE(Area().SynMemo()->Modified());

    // Cancel saves nowhere; a local copy leaves the document a modified server document.
    QString offer;
    TScriptedPrompts prompts;
    prompts.Then(Answer(offer, "Cancel")).Then(Click("&Local Copy")).Then([&](QDialog& Dialog) {
        dynamic_cast<QFileDialog&>(Dialog).findChild<QLineEdit*>("fileNameEdit")->setText(Tree.Path("copy.html"));
        Dialog.accept();
    });
    QTest::keyClick(Area().SynMemo(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(offer.contains(QStringLiteral("'index.html' was opened from the site Site A (%1@127.0.0.1:%2), but the "
                                              "session is on Site B (%3@127.0.0.1:%2).")
                                   .arg(account_.user)
                                   .arg(server_->Port())
                                   .arg(other_.user)))
        << offer.toStdString();
    QTest::keyClick(Area().SynMemo(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts.Shown(), 3);
    EXPECT_EQ(ReadFile(Tree.Path("copy.html")), "a<p>old</p>\n");
    EXPECT_TRUE(Area().SynMemo()->Modified());
    EXPECT_TRUE(Document().IsRemote);
    EXPECT_EQ(Document().RemotePath, "/site/index.html");
    ASSERT_TRUE(Settled([] { return true; }));
    EXPECT_EQ(PageOf(account_), "<p>old</p>\n");
    EXPECT_EQ(PageOf(other_), "theirs\n");

    // Reconnect saves the page on its own site.
    prompts.Then(Click("&Reconnect"));
    QTest::keyClick(Area().SynMemo(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(OnSite(account_));
    ASSERT_TRUE(Settled([&] { return PageOf(account_) == "a<p>old</p>\n"; })) << PageOf(account_).toStdString();
    EXPECT_FALSE(Area().SynMemo()->Modified());
    EXPECT_EQ(PageOf(other_), "theirs\n");
}
