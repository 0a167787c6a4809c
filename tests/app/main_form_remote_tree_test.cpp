// The remote tree against pyftpdlib on loopback: a folder renamed by its node's label, by the
// node's full path whether or not it is the current folder, a rename the server refuses, and its
// menu's connect item.
#include "loopback_login.h"

#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/remote_tree.h"
#include "app/site_tree/site_tree.h"
#include "app/status_bar_main.h"
#include "app/zip/zip_command.h"
#include "ftp/client/ftp_client2.h"
#include "platform/menus/action_list.h"
#include "session/session_engine.h"
#include "shell/pt_tree_view.h"
#include "support/ftp_server_fixture.h"
#include "support/pump.h"
#include "support/server_required.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class MainFormRemoteTree : public TLoopbackFormTest {
protected:
    void SetUp() override
    {
        TLoopbackFormTest::SetUp();
        if (!server_)
            return;
        QDir(account_.home).mkpath("old/inner");
        QDir(account_.home).mkpath("keep");
    }
    bool Connect()
    {
        // The site's node in the tree stands for the session's folders.
        UploadProfiles()->Add()->ItemName = "loopback";
        TTarnwickFTPApp& form = MakeForm();
        form.RemotePane().SiteTree().BuildSiteTree();
        form.resize(900, 640);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return false;
        StartLogin(form);
        return Listed("/");
    }
    bool Listed(const QString& Folder)
    {
        return pumpUntil(
            [&] {
                return Form->Engine().State().CurrentRemoteFolder == Folder && !Form->RemotePane().lvRemote()->Retrieving() &&
                       Form->RemotePane().lvRemote()->Count() > 0 && Form->Engine().Client().State() == ftpReady;
            },
            20000);
    }
    // Types Typed over Node's label as the tree's editor would; returns the label the node keeps.
    QString EditLabel(TTreeNode* Node, const QString& Typed)
    {
        QString label = Typed;
        Form->RemotePane().RemoteTree().tvRemoteEdited(Node, label);
        return label;
    }
    bool Logged(const QString& Line) const
    {
        return Form->Engine().Log().Lines().contains(Line);
    }
};

TEST_F(MainFormRemoteTree, ALabelRenamesTheNodesFolderByItsFullPath)
{
    NEED_SERVER();
    ASSERT_TRUE(Connect());
    TSiteTree& tree = Form->RemotePane().SiteTree();
    TTreeNode* node = tree.NodeOfPath("/old/");
    ASSERT_TRUE(node);

    // A node below the current folder. The label shows the new name once the server has renamed
    // the folder.
    EXPECT_EQ(EditLabel(node, "new"), "old");
    ASSERT_TRUE(pumpUntil([&] { return tree.NodeOfPath("/new/") == node; }, 20000));
    EXPECT_EQ(node->Text(), "new");
    EXPECT_TRUE(QFileInfo(account_.home + "/new").isDir());
    EXPECT_FALSE(QFileInfo::exists(account_.home + "/old"));
    EXPECT_TRUE(Logged("> RNFR /old"));
    EXPECT_TRUE(Logged("> RNTO /new"));

    // The current folder itself: the session follows it to its new path.
    Form->Engine().Folders().ChangeFolder("/keep/");
    ASSERT_TRUE(Listed("/keep/"));
    TTreeNode* current = tree.NodeOfPath("/keep/");
    ASSERT_TRUE(current);
    EXPECT_EQ(EditLabel(current, "kept"), "keep");
    ASSERT_TRUE(Listed("/kept/"));
    EXPECT_TRUE(QFileInfo(account_.home + "/kept").isDir());
    EXPECT_TRUE(Logged("> RNFR /keep"));
    EXPECT_TRUE(Logged("> RNTO /kept"));
    EXPECT_EQ(tree.NodeOfPath("/kept/"), current);
    EXPECT_EQ(current->Text(), "kept");
}

TEST_F(MainFormRemoteTree, ARenameTheServerRefusesLeavesTheOldLabel)
{
    NEED_SERVER();
    server_->MakeReadOnly(account_);
    ASSERT_TRUE(Connect());
    TSiteTree& tree = Form->RemotePane().SiteTree();
    TTreeNode* node = tree.NodeOfPath("/old/");
    ASSERT_TRUE(node);
    EXPECT_EQ(EditLabel(node, "new"), "old");
    // The status bar shows the server's refusal.
    ASSERT_TRUE(pumpUntil([&] { return Form->StatusBarMain->PanelText(3).startsWith("* 550 "); }, 20000))
        << Form->Engine().Log().Lines().join('\n').toStdString();
    EXPECT_EQ(node->Text(), "old");
    EXPECT_EQ(tree.NodeOfPath("/old/"), node);
    EXPECT_FALSE(tree.NodeOfPath("/new/"));
    EXPECT_TRUE(QFileInfo(account_.home + "/old").isDir());
}

TEST_F(MainFormRemoteTree, AnInvalidOrTakenLabelPutsTheOldOneBack)
{
    NEED_SERVER();
    ASSERT_TRUE(Connect());
    TTreeNode* node = Form->RemotePane().SiteTree().NodeOfPath("/old/");
    ASSERT_TRUE(node);
    for (const char* refused : {"keep", "a/b", ""})
        EXPECT_EQ(EditLabel(node, refused), "old") << refused;
    EXPECT_TRUE(QFileInfo(account_.home + "/old").isDir());
}

TEST_F(MainFormRemoteTree, TheMenuKeepsWhatItsItemsActOn)
{
    NEED_SERVER();
    UploadProfiles()->Add()->ItemName = "other";
    ASSERT_TRUE(Connect());
    TSiteTree& tree = Form->RemotePane().SiteTree();
    TTreeNode* folder = tree.NodeOfPath("/old/");
    TTreeNode* site = tree.FindSiteNode("other");
    ASSERT_TRUE(folder && site);

    Form->RemotePane().RemoteTree().tvRemoteNodeContextMenu(folder);
    EXPECT_TRUE(Form->Commands().Action("actFtpZipDirTV")->isEnabled());
    EXPECT_EQ(Form->ZipCommand().ZipTreeFolder(), "/old/");
    EXPECT_FALSE(Form->RemotePane().RemoteTree().mnipopRemoteTvConnect->isEnabled());

    Form->RemotePane().RemoteTree().tvRemoteNodeContextMenu(site);
    EXPECT_FALSE(Form->Commands().Action("actFtpZipDirTV")->isEnabled());
    EXPECT_EQ(Form->ZipCommand().ZipTreeFolder(), "");
    EXPECT_TRUE(Form->RemotePane().RemoteTree().mnipopRemoteTvConnect->isEnabled());
    EXPECT_EQ(Form->RemotePane().RemoteTree().ConnectTreeNode, site);
}
