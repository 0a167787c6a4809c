// The site manager: the connect mode, renaming rules, guarded deleting, pending edits, changes to
// the whole branch, the firewall text, the time-out range and the folder browse.
#include "dialogs/confirm_delete_dlg.h"
#include "platform/widgets/label.h"
#include "dialogs/sites/server_edit_frm.h"
#include "dialogs/sites/timeout_spin_box.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/reg_data.h"
#include "platform/widgets/folder_picker.h"
#include "platform/widgets/std_controls.h"
#include "profile_keys.h"
#include "server_wizard_steps.h"
#include "routines/password_scrambling.h"
#include "routines/registry_helpers.h"
#include "settings/app_settings.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Only reports whether the key exists; Find takes a non-const key, hence the const_cast.
bool HasKey(const THiveKey& Root, const QString& Path)
{
    return const_cast<THiveKey&>(Root).Find(SplitRegPath(Path)) != nullptr;
}

class SiteManager : public ::testing::Test {
protected:
    // Three profiles and one firewall for each test. The tree sorts the profiles, so "abc" comes
    // first, and their list indexes run abc 0, Beta 1, Gamma 2.
    void SetUp() override
    {
        for (const char* name : {"abc", "Beta", "Gamma"})
            UploadProfiles()->Add()->ItemName = name;
        Firewalls()->Add()->ItemName = "Office";
    }
    void TearDown() override
    {
        // Frees the profiles, the firewalls and the settings, so one test's edits do not reach the
        // next.
        UploadProfiles(1);
        Firewalls(1);
        AppSettings(1);
    }

    // Opens the manager as the main window does and hands it to Drive, which closes it.
    // The windows the manager opens meanwhile take the steps queued by Later.
    int Run(const std::function<void(TServerEditFrm& Form)>& Drive, bool ConnectMode = false, bool InUse = false,
            const QString& InUseName = {}, const std::vector<TScriptedPrompts::TStep>& Later = {})
    {
        // The mode flags are set before the tree is loaded and the firewall box is filled. Drive
        // is queued first, so it is the step taken when ShowModal shows the form. The Later steps
        // then take whatever dialogs open while Drive runs.
        TServerEditFrm form(nullptr, DialogKey("Servers"));
        form.InUse = InUse;
        form.InUseName = InUseName;
        form.ConnectMode = ConnectMode;
        form.LoadTreeBranch(UploadProfiles()->Profiles(), nullptr);
        form.FillComboWithItems(form.cbFirewall, Firewalls()->Firewalls());
        prompts_.Then([&](QDialog&) { Drive(form); });
        for (const TScriptedPrompts::TStep& step : Later)
            prompts_.Then(step);
        // ShowModal returns only after Drive closes the form. Changed is copied out at that point
        // because the form is local and goes away when Run returns.
        const int result = form.ShowModal();
        changed_ = form.Changed;
        return result;
    }
    // The single top-level item is the "My Sites" branch above every profile.
    static QTreeWidgetItem* Root(TServerEditFrm& Form) { return Form.tvServers->topLevelItem(0); }
    static QTreeWidgetItem* Node(TServerEditFrm& Form, const QString& Name)
    {
        // Searches the whole tree for an item with exactly this text. Gives the first match, or
        // nullptr when there is none, as after a delete.
        const QList<QTreeWidgetItem*> found = Form.tvServers->findItems(Name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static void Select(TServerEditFrm& Form, const QString& Name) { Form.tvServers->setCurrentItem(Node(Form, Name)); }
    // Types Text into Edit as a user would: the focus comes, the text changes, the focus goes.
    static void Type(QWidget* Edit, const QString& Text)
    {
        // The focus events are sent straight to the widget, without moving the real focus, because
        // the form takes an edit when its field is left. A spin box gets the text through its
        // inner line edit, so the focus-out makes the box read and clamp it. Any other widget is
        // treated as a QLineEdit.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(Edit, &in);
        if (auto* spin = qobject_cast<QSpinBox*>(Edit))
            spin->findChild<QLineEdit*>()->setText(Text);
        else
            static_cast<QLineEdit*>(Edit)->setText(Text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(Edit, &out);
    }
    static TUploadProfileItem* Profile(const QString& Name)
    {
        // Looks the profile up by name in the program's live list, not in the tree.
        return UploadProfiles()->GetProfile(UploadProfiles()->IndexOfName(Name));
    }
    THiveKey Saved()
    {
        // Frees the lists before Reload so the file holds what the form stored.
        UploadProfiles(1);
        Firewalls(1);
        scope_.Reload();
        return ReadHiveText(scope_.FileText()).Root;
    }

    TRegistryScope scope_;
    TScriptedPrompts prompts_;
    // What form.Changed held when the form closed.
    bool changed_ = false;
};

} // namespace

TEST_F(SiteManager, InConnectModeOnlyAProfileCanBeChosen)
{
    const int result = Run(
        [](TServerEditFrm& Form) {
            EXPECT_EQ(Form.windowTitle(), "Connect to Server");
            EXPECT_EQ(Form.btnOk->text(), "Connect");
            EXPECT_EQ(Form.tvServers->currentItem()->text(0), "abc"); // the first profile, sorted
            // The root is not a profile, so OK and Delete are off, a double-click on it leaves the
            // form open, and no profile index is selected (-1).
            Form.tvServers->setCurrentItem(Root(Form));
            EXPECT_FALSE(Form.btnOk->isEnabled());
            EXPECT_FALSE(Form.btnDelete->isEnabled());
            Q_EMIT Form.tvServers->itemDoubleClicked(Root(Form), 0);
            EXPECT_TRUE(Form.isVisible());
            EXPECT_EQ(Form.GetSelectedItemIndex(), -1);
            Select(Form, "Gamma");
            EXPECT_TRUE(Form.btnOk->isEnabled());
            // Gamma is index 2 in the list order abc, Beta, Gamma.
            EXPECT_EQ(Form.GetSelectedItemIndex(), 2);
            // In connect mode a double-click on a profile closes the form with result 1.
            Q_EMIT Form.tvServers->itemDoubleClicked(Node(Form, "Gamma"), 0);
            EXPECT_FALSE(Form.isVisible());
        },
        true);
    EXPECT_EQ(result, 1);
}

// A profile added with the wizard in "Connect to Server" is the one selected, shown and connected
// to.
TEST_F(SiteManager, AProfileAddedToConnectToIsSelected)
{
    // Queued through Later, this step drives the wizard that Add opens: name, login, host, then
    // three Nexts through steps 3, 4 and 6 to Finish.
    const TScriptedPrompts::TStep wizard = [](QDialog& Dialog) {
        TWizard steps(Dialog);
        steps.Next();
        steps.Client.txtProfileName->setText("Delta");
        steps.LeaveName();
        steps.Next();
        steps.Client.txtUsername->setText("d");
        steps.Next();
        steps.Client.txtHostName->setText("delta.example.org");
        for (int step = 0; step < 3; ++step)
            steps.Next();
    };
    int selected = -1;
    const int result = Run(
        [&](TServerEditFrm& Form) {
            Select(Form, "Gamma");
            // Add opens the wizard and returns after it finishes. The new profile is then the
            // current item, with its page filled in.
            Form.btnAdd->click();
            ASSERT_TRUE(Form.tvServers->currentItem());
            EXPECT_EQ(Form.tvServers->currentItem()->text(0), "Delta");
            EXPECT_EQ(Form.txtHostName->text(), "delta.example.org");
            EXPECT_TRUE(Form.btnOk->isEnabled());
            selected = Form.GetSelectedItemIndex();
            Form.btnOk->click();
        },
        true, false, {}, {wizard});
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(changed_);
    // The index taken while the form was open matches Delta's place in the list afterwards.
    EXPECT_EQ(selected, UploadProfiles()->IndexOfName("Delta"));
}

TEST_F(SiteManager, RenamesAreCheckedAndOnlyTheNewSubkeyRemains)
{
    // Names the settings file cannot keep as keys.
    const char* const Unstorable = "Sorry, a Profile Name can have at most 255 characters and cannot contain a TAB or "
                                   "any other control character. Please select another name.";
    const std::string longName(256, 'x');
    const char* const LongName = longName.c_str();
    struct TCase {
        const char* NewName;
        const char* Message; // empty when none
        const char* NodeText;
        const char* ItemName;
    };
    // Each case renames the "abc" node by editing its text. Taken names compare without regard to
    // case: "BETA" clashes with Beta. A bad name gives a message and puts the node's text back to
    // "abc". "ABC" differs from the current name only in case, so it asks nothing and changes
    // nothing. Only "Alpha" renames the profile.
    const TCase cases[] = {
        {"BETA", "The Profile Name 'BETA' already exist. Please select another name.", "abc", "abc"},
        {"a:b", "Sorry, a Profile Name cannot be empty nor contain any of the following characters:\r\n\\, /, :, *, ?, "
                "\", <, >, |. Please select another name.",
         "abc", "abc"},
        {"a\tb", Unstorable, "abc", "abc"},
        {LongName, Unstorable, "abc", "abc"},
        {"ABC", "", "abc", "abc"},
        {"Alpha", "", "Alpha", "Alpha"},
    };
    // One message step for each case that has a message, in the order the renames run.
    std::vector<TScriptedPrompts::TStep> messages;
    for (const TCase& c : cases) {
        if (*c.Message)
            messages.push_back([&c](QDialog& Dialog) {
                EXPECT_TRUE(Describe(Dialog).contains(c.Message)) << Describe(Dialog).toStdString();
                Click("OK")(Dialog);
            });
    }
    Run([&](TServerEditFrm& Form) {
        QTreeWidgetItem* node = Node(Form, "abc");
        TUploadProfileItem* item = Profile("abc");
        for (const TCase& c : cases) {
            // The tree handles the text change itself, so the node's text and the profile's name
            // can be checked right after setting it.
            node->setText(0, c.NewName);
            EXPECT_EQ(node->text(0), c.NodeText) << c.NewName;
            EXPECT_EQ(item->ItemName, c.ItemName) << c.NewName;
            // Changed stays false through the refused renames and the case-only rename, and turns
            // true only with "Alpha".
            EXPECT_EQ(Form.Changed, QString(c.NewName) == "Alpha") << c.NewName;
        }
        Form.btnOk->click();
    },
        false, false, {}, messages);
    EXPECT_TRUE(changed_);
    const THiveKey root = Saved();
    // After saving, only the key with the new name exists; the old "abc" key is not kept beside
    // it.
    EXPECT_TRUE(HasKey(root, ProfilesKey + "Alpha"));
    EXPECT_FALSE(HasKey(root, ProfilesKey + "abc"));
}

TEST_F(SiteManager, TheProfileInUseCannotBeDeletedWhileConnected)
{
    const TScriptedPrompts::TStep refused = [](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains("This item is currently in use and cannot be deleted. You must \r\nfirst "
                                              "disconnect from this server in order to delete it."));
        Click("OK")(Dialog);
    };
    Run(
        [](TServerEditFrm& Form) {
            Select(Form, "Beta");
            Form.btnDelete->click();
            EXPECT_NE(Node(Form, "Beta"), nullptr);
            Form.Button2->click();
        },
        false, true, "BETA", {refused});
    EXPECT_FALSE(changed_);

    const TScriptedPrompts::TStep confirmed = [](QDialog& Dialog) {
        EXPECT_EQ(static_cast<TConfirmDeleteDlgFrm&>(Dialog).Label1->text(),
                  "Are you sure you want to permanently delete 'Beta'?");
        Click("&Yes")(Dialog);
    };
    Run(
        [](TServerEditFrm& Form) {
            Select(Form, "Beta");
            Form.btnDelete->click();
            EXPECT_EQ(Node(Form, "Beta"), nullptr);
            Form.btnOk->click();
        },
        false, false, "Beta", {confirmed});
    EXPECT_TRUE(changed_);
    EXPECT_EQ(UploadProfiles()->IndexOfName("Beta"), -1);
    // After saving, the deleted profile's key is gone from the file as well.
    EXPECT_FALSE(HasKey(Saved(), ProfilesKey + "Beta"));
}

TEST_F(SiteManager, PendingEditsAreOfferedOnSelectionAndOnCancel)
{
    Profile("abc")->HostName = "old.example.com";
    auto saveAnswer = [](const QString& Button) {
        return [Button](QDialog& Dialog) {
            EXPECT_TRUE(Describe(Dialog).contains("Would you like to save changes to 'abc'?"));
            Click(Button)(Dialog);
        };
    };
    Run([](TServerEditFrm& Form) {
        Select(Form, "abc");
        EXPECT_EQ(Form.txtHostName->text(), "old.example.com");
        // A typed change marks the page modified and turns Apply on.
        Type(Form.txtHostName, "new.example.com");
        EXPECT_TRUE(Form.Modified());
        EXPECT_TRUE(Form.btnApply->isEnabled());
        // Leaving a page with an unsaved edit asks to save it. The first answer is No: the profile
        // keeps its old host and Apply goes off.
        Select(Form, "Beta"); // answered No
        EXPECT_EQ(Profile("abc")->HostName, "old.example.com");
        EXPECT_FALSE(Form.btnApply->isEnabled());
        Select(Form, "abc");
        // Typing back the stored text counts as no change at all.
        Type(Form.txtHostName, "old.example.com"); // the same text: nothing changed
        EXPECT_FALSE(Form.Modified());
        Type(Form.txtHostName, "new.example.com");
        // Cancel with an unsaved edit asks too; the second answer, Yes, saves the new host.
        Form.Button2->click(); // answered Yes
    },
        false, false, {}, {saveAnswer("&No"), saveAnswer("&Yes")});
    EXPECT_EQ(Profile("abc")->HostName, "new.example.com");
}

// The dialog closed by a key from within the field just typed into: the field is left first, so
// the edit is offered for saving as when OK or Cancel is clicked.
TEST_F(SiteManager, AFieldConfirmedWithReturnOrEscapeIsOfferedForSaving)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        Profile("abc")->HostName = "old.example.com";
        const TScriptedPrompts::TStep save = [](QDialog& Dialog) {
            EXPECT_TRUE(Describe(Dialog).contains("Would you like to save changes to 'abc'?"));
            Click("&Yes")(Dialog);
        };
        const int result = Run(
            [key](TServerEditFrm& Form) {
                Select(Form, "abc");
                Form.txtHostName->setFocus(Qt::TabFocusReason);
                Form.txtHostName->selectAll();
                // The keys are typed without leaving the field, so the closing key comes from
                // inside the field.
                QTest::keyClicks(Form.txtHostName, "new.example.com");
                QTest::keyClick(Form.txtHostName, key);
                EXPECT_FALSE(Form.isVisible());
            },
            key == Qt::Key_Return, false, {}, {save});
        EXPECT_EQ(result, key == Qt::Key_Return ? mrOk : mrCancel);
        EXPECT_EQ(Profile("abc")->HostName, "new.example.com");
    }
}

// The page of an anonymous profile shows the anonymous login; saving it keeps the profile's own.
TEST_F(SiteManager, AnAnonymousProfileKeepsItsOwnLogin)
{
    TUploadProfileItem* profile = Profile("abc");
    profile->Username = "bob";
    profile->Password = PasswordToStore("pw");
    profile->SavePassword = true;
    // The address set here is the password the page shows for the anonymous login.
    AppSettings()->EmailAddress = "me@example.com";
    Run([](TServerEditFrm& Form) {
        Select(Form, "abc");
        // Ticking Anonymous shows the anonymous login in the fields. OK then asks to save, and the
        // answer is Yes.
        Form.chkAnonymous->click();
        EXPECT_EQ(Form.txtUsername->text(), "anonymous");
        EXPECT_EQ(Form.txtPassword->text(), "me@example.com");
        Form.btnOk->click();
    },
        false, false, {}, {Click("&Yes")});
    EXPECT_TRUE(profile->Anonymous);
    // The profile's own login survives the save: its username stays bob and its password stays pw.
    EXPECT_EQ(profile->Username, "bob");
    EXPECT_EQ(PasswordFromStore(profile->Password), "pw");
    Run([](TServerEditFrm& Form) {
        Select(Form, "abc");
        // Unticking brings the profile's own login back into the fields. Cancel then asks to save,
        // and the answer is No.
        Form.chkAnonymous->click();
        EXPECT_EQ(Form.txtUsername->text(), "bob");
        EXPECT_EQ(Form.txtPassword->text(), "pw");
        Form.Button2->click();
    },
        false, false, {}, {Click("&No")});
}

TEST_F(SiteManager, PassiveModeAtTheRootReachesEveryProfile)
{
    const TScriptedPrompts::TStep apply = [](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains("Would you like to apply changes made to all items in 'My Sites'?"));
        Click("&Yes")(Dialog);
    };
    Run([](TServerEditFrm& Form) {
        // At the root the per-profile fields such as the host are off, but passive mode can be set
        // for the whole branch.
        Form.tvServers->setCurrentItem(Root(Form));
        EXPECT_FALSE(Form.txtHostName->isEnabled());
        EXPECT_TRUE(Form.chkPassiveMode->isEnabled());
        Form.chkPassiveMode->setChecked(true);
        // Leaving the root after a change asks whether to apply it to all items. The answer Yes
        // sets passive mode on every profile.
        Select(Form, "Gamma");
        Form.btnOk->click();
    },
        false, false, {}, {apply});
    for (const char* name : {"abc", "Beta", "Gamma"})
        EXPECT_TRUE(Profile(name)->PassiveMode) << name;
}

TEST_F(SiteManager, TheFirewallTextAndTheTimeoutAreStoredAsShown)
{
    Profile("abc")->Firewall = "Office";
    Run([](TServerEditFrm& Form) {
        Select(Form, "abc");
        EXPECT_EQ(Form.cbFirewall->currentText(), "Office");
        // Index 0 is "(None)", and that text itself is stored as the firewall.
        Form.cbFirewall->setCurrentIndex(0);
        EXPECT_EQ(Form.cbFirewall->currentText(), "(None)");
        struct {
            const char* Typed;
            int Kept;
        } const timeouts[] = {{"3", 5}, {"200", 120}, {"", 5}, {"45", 45}};
        for (const auto& t : timeouts) {
            Type(Form.txtTimeout, t.Typed);
            EXPECT_EQ(Form.txtTimeout->value(), t.Kept) << t.Typed;
            EXPECT_EQ(Form.txtTimeout->text(), QString::number(t.Kept)) << t.Typed;
        }
        Form.btnApply->click();
        Form.btnOk->click();
    });
    EXPECT_EQ(Profile("abc")->Firewall, "(None)");
    EXPECT_EQ(Profile("abc")->Timeout, 45);
}

TEST_F(SiteManager, BrowseFillsTheLocalFolderFromThePicker)
{
    // SetFolderPicker returns the picker it replaced; the stub always returns true with a fixed
    // folder.
    const TFolderPicker previous = SetFolderPicker([](const QString&, QString& Folder) {
        Folder = "/home/me/site";
        return true;
    });
    // The field keeps the focus: the folder counts as its change when the dialog closes.
    Run(
        [](TServerEditFrm& Form) {
            Select(Form, "abc");
            Form.SpeedButton1->click();
            EXPECT_EQ(Form.txtLocalDirName->text(), "/home/me/site");
            Form.btnOk->click();
        },
        false, false, {}, {Click("&Yes")});
    // Puts the previous picker back so later tests get it again.
    SetFolderPicker(previous);
    EXPECT_EQ(Profile("abc")->LocalDirName, "/home/me/site");
}

// Apply saves: Cancel afterwards asks only when something changed after the Apply. The user types
// into a field or clicks a box, then Apply: clicked with the mouse, which takes the focus from the
// field, or pressed while the focus stays in the field; then Cancel.
TEST_F(SiteManager, CancelAfterApplyAsksOnlyAboutLaterChanges)
{
    // The three edits are typing into the host field, typing into the time-out box, and clicking
    // the passive-mode box with the mouse.
    const std::function<void(TServerEditFrm&)> edits[] = {
        [](TServerEditFrm& Form) { QTest::keyClicks(Form.txtHostName, "x"); },
        [](TServerEditFrm& Form) {
            Form.txtTimeout->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(Form.txtTimeout, "9");
        },
        [](TServerEditFrm& Form) { QTest::mouseClick(Form.chkPassiveMode, Qt::LeftButton); },
    };
    // 2 × 2 × 3 = 12 runs: change after Apply or not, Apply by mouse or by click(), and each edit.
    for (const bool changeAfterApply : {false, true}) {
        for (const bool mouse : {true, false}) {
            for (size_t edit = 0; edit < std::size(edits); ++edit) {
                SCOPED_TRACE(testing::Message() << "edit " << edit << (mouse ? ", Apply clicked" : ", Apply pressed")
                                                << (changeAfterApply ? ", changed after Apply" : ""));
                // Both fields are cleared before each run, so the checks at the end see only this
                // run's edits.
                Profile("abc")->HostName.clear();
                Profile("abc")->Comment.clear();
                std::vector<TScriptedPrompts::TStep> asked;
                // The question is expected only when something changed after Apply, and it is
                // answered No.
                if (changeAfterApply)
                    asked.push_back(Click("&No"));
                Run(
                    [&](TServerEditFrm& Form) {
                        Form.activateWindow();
                        Select(Form, "abc");
                        Form.txtHostName->setFocus(Qt::MouseFocusReason);
                        // "a" goes into the host field before every edit, so after Apply the
                        // stored host starts with "a".
                        QTest::keyClicks(Form.txtHostName, "a");
                        edits[edit](Form);
                        EXPECT_TRUE(Form.btnApply->isEnabled());
                        if (mouse)
                            QTest::mouseClick(Form.btnApply, Qt::LeftButton);
                        else
                            Form.btnApply->click();
                        // Either way of pressing Apply leaves nothing pending.
                        EXPECT_FALSE(Form.Modified());
                        if (changeAfterApply) {
                            Form.txtComment->setFocus(Qt::MouseFocusReason);
                            QTest::keyClicks(Form.txtComment, "later");
                        }
                        QTest::mouseClick(Form.Button2, Qt::LeftButton);
                        EXPECT_FALSE(Form.isVisible());
                    },
                    false, false, {}, asked);
                // The host stored by Apply stays, and the "later" comment is dropped by the No
                // answer.
                EXPECT_TRUE(Profile("abc")->HostName.startsWith("a"));
                EXPECT_TRUE(Profile("abc")->Comment.isEmpty());
            }
        }
    }
}

// The tree shows the computer for "My Sites" and the server for each profile.
TEST_F(SiteManager, TheTreeShowsThePicturesOfTheBranchAndTheProfiles)
{
    Run([](TServerEditFrm& Form) {
        const QImage branch = Root(Form)->icon(0).pixmap(16).toImage();
        const QImage profile = Node(Form, "Beta")->icon(0).pixmap(16).toImage();
        EXPECT_FALSE(branch.isNull());
        EXPECT_FALSE(profile.isNull());
        // The branch and the profiles show different pictures, and every profile shows the same
        // one.
        EXPECT_NE(branch, profile);
        EXPECT_EQ(Node(Form, "abc")->icon(0).pixmap(16).toImage(), profile);
        Form.Button2->click();
    });
}

// The profile's local file filter is shown and stored with the page.
TEST_F(SiteManager, TheLocalFileFilterIsShownAndStored)
{
    Profile("abc")->LocalFileFilter = "*.html";
    Run([](TServerEditFrm& Form) {
        Select(Form, "abc");
        EXPECT_EQ(Form.txtLocalFileFilter->text(), "*.html");
        // Typed and left like any field, then kept by Apply before OK closes the form.
        Type(Form.txtLocalFileFilter, "*.html;*.css");
        Form.btnApply->click();
        Form.btnOk->click();
    });
    EXPECT_EQ(Profile("abc")->LocalFileFilter, "*.html;*.css");
}
