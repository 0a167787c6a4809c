// The server-profile wizard driven to its end: the steps and their order, the name checks, the
// firewall choice, what Finish stores, a host typed with its port, and the questions on Cancel.
#include "dialogs/html_label.h"
#include "dialogs/pt_group.h"
#include "dialogs/wizard/host_and_port.h"
#include "dialogs/wizard/win2k_wiz_frm.h"
#include "dialogs/wizard/wiz_server_cli_frm.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/reg_data.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/menus/action_list.h"
#include "platform/widgets/std_controls.h"
#include "profile_keys.h"
#include "server_wizard_steps.h"
#include "routines/password_scrambling.h"
#include "routines/registry_helpers.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Looks up the key by splitting Path into its parts, then the named value under it. A missing key
// or value gives "<missing>", so an expectation can tell a value that was never written from one
// stored empty, as the Firewall and HideWelcome checks below do. Find takes a non-const key, hence
// the const_cast on Root.
QString Text(const THiveKey& Root, const QString& Path, const QString& Name)
{
    const THiveKey* key = const_cast<THiveKey&>(Root).Find(SplitRegPath(Path));
    const THiveValue* value = key ? key->Value(Name) : nullptr;
    return value ? RegDataString(value->Data) : QStringLiteral("<missing>");
}

// Each test gets its own registry scope and its own queue of scripted steps. A step queued with
// Then is taken by the next dialog that opens, in the order the steps were queued.
class ServerWizard : public ::testing::Test {
protected:
    // Frees the program's profiles and firewalls, which saves them, and reads the registry file.
    THiveKey Saved()
    {
        // The lists must be freed before Reload. Until then the file may not yet hold what Finish
        // put into the program's lists.
        UploadProfiles(1);
        Firewalls(1);
        scope_.Reload();
        return ReadHiveText(scope_.FileText()).Root;
    }
    void TearDown() override
    {
        // Frees the lists a test filled, so the next test does not start with this test's profiles
        // or firewalls.
        UploadProfiles(1);
        Firewalls(1);
    }
    TRegistryScope scope_;
    TScriptedPrompts prompts_;
};

// A profile's Firewall value names a subkey under this key, such as "Default".
const QString FirewallsKey = InternetRegKey + "Firewalls\\";

} // namespace

// The wizard's panels run pnlStep0 (welcome) through pnlStep6 (finish). Names, login, host and
// proxy choice come in that order, and the firewall panel pnlStep5 comes only when a proxy is
// chosen.
TEST_F(ServerWizard, WithoutAProxyStepFiveIsSkippedBothWaysAndADefaultFirewallIsMade)
{
    // The step runs while the wizard is modal. RunServerProfileWizard returns only after the
    // wizard closes: 1 after Finish, 2 after Cancel in the tests below.
    prompts_.Then([](QDialog& Dialog) {
        TWizard wizard(Dialog);
        EXPECT_EQ(wizard.Host.windowTitle(), "Server Profile Wizard");
        EXPECT_EQ(wizard.Panel(), "pnlStep0");
        EXPECT_TRUE(wizard.Host.GetHeaderHidden());
        EXPECT_FALSE(wizard.BackEnabled());
        wizard.Next();
        EXPECT_EQ(wizard.Panel(), "pnlStep1");
        EXPECT_FALSE(wizard.Host.GetHeaderHidden());
        EXPECT_EQ(wizard.Host.GetTitle(), "Server Profile Wizard (Step 1 of 6)");
        EXPECT_EQ(wizard.Host.GetSubtitle(), "Server Profile Name");
        // Step 1 keeps Next off while the name field is empty.
        EXPECT_FALSE(wizard.NextEnabled());
        wizard.Client.txtProfileName->setText("My Site");
        // The name is checked when the field loses the focus, so the focus-out is sent before
        // Next.
        wizard.LeaveName();
        wizard.Next();
        wizard.Client.txtUsername->setText("joe");
        wizard.Client.txtPassword->setText("secret");
        wizard.Next();
        wizard.Client.txtHostName->setText("ftp.example.com");
        wizard.Client.txtHostDirName->setText("www");
        wizard.Next();
        EXPECT_EQ(wizard.Panel(), "pnlStep4");
        EXPECT_TRUE(wizard.Client.optProxyNo->isChecked());
        // With No proxy chosen, Next on step 4 goes straight to step 6, and Back from 6 returns to
        // 4, so step 5 is passed over in both directions.
        wizard.Next();
        EXPECT_EQ(wizard.Panel(), "pnlStep6");
        EXPECT_EQ(wizard.Host.GetTitle(), "Server Profile Wizard (Step 6 of 6)");
        // Only the last step shows "Finish"; leaving it turns the caption back to "Next >".
        EXPECT_EQ(wizard.NextCaption(), "Finish");
        wizard.Back();
        EXPECT_EQ(wizard.Panel(), "pnlStep4");
        EXPECT_EQ(wizard.NextCaption(), "Next >");
        // Step 4 to step 6 again, then Finish, which closes the wizard with 1.
        wizard.Next();
        wizard.Next();
    });
    EXPECT_EQ(RunServerProfileWizard(), 1);

    const THiveKey root = Saved();
    const QString site = ProfilesKey + "My Site";
    EXPECT_EQ(Text(root, site, "HostName"), "ftp.example.com");
    EXPECT_EQ(Text(root, site, "HostDirName"), "www");
    EXPECT_EQ(Text(root, site, "Username"), "joe");
    // The password is stored scrambled, so the expectation compares against PasswordToStore of the
    // typed text.
    EXPECT_EQ(Text(root, site, "Password"), PasswordToStore("secret"));
    // No firewall was picked, so the profile's Firewall value is empty, yet a "Default" firewall
    // of type 0 is still written.
    EXPECT_EQ(Text(root, site, "Firewall"), "");
    // Port 21 and time-out 60 are stored even though no step in this run sets them.
    EXPECT_EQ(Text(root, site, "Port"), "21");
    EXPECT_EQ(Text(root, site, "Timeout"), "60");
    EXPECT_EQ(Text(root, FirewallsKey + "Default", "FirewallType"), "0");
    EXPECT_EQ(Text(root, ServerWizardKey, "HideWelcome"), "<missing>"); // unchanged, not written
    // The single profile made sits at index 0; none of these three flags was touched by a step.
    TUploadProfileItem* profile = UploadProfiles()->GetProfile(0);
    EXPECT_TRUE(profile->PassiveMode);
    EXPECT_TRUE(profile->Shared);
    EXPECT_TRUE(profile->SavePassword);
}

TEST_F(ServerWizard, HiddenWelcomeOpensOnStepOneAndCancelAfterItAsks)
{
    // Written before the run, so the wizard opens on step 1 with the box already ticked and Back
    // off.
    TRegIniFile(ServerWizardKey).WriteInteger("", "HideWelcome", 1);
    prompts_.Then([&](QDialog& Dialog) {
        TWizard wizard(Dialog);
        EXPECT_EQ(wizard.Panel(), "pnlStep1");
        EXPECT_TRUE(wizard.Client.chkHideWelcome->isChecked());
        EXPECT_FALSE(wizard.BackEnabled());
        // Cancel past the welcome page asks the exit question. The first queued answer is No, so
        // the wizard stays open; the second is Yes, which closes it.
        wizard.Host.Button3->click(); // answered No
        EXPECT_TRUE(wizard.Host.isVisible());
        wizard.Host.Button3->click(); // answered Yes
        EXPECT_FALSE(wizard.Host.isVisible());
    });
    // The two steps below take the two exit questions in turn: No first, then Yes.
    const QString question = "You have not completed all the wizard steps. Do you want to exit this Wizard?";
    prompts_.Then([&](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains(question));
        Click("&No")(Dialog);
    });
    prompts_.Then([&](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains(question));
        Click("&Yes")(Dialog);
    });
    // Result 2 for Cancel, and a cancelled wizard adds no profile.
    EXPECT_EQ(RunServerProfileWizard(), 2);
    EXPECT_EQ(UploadProfiles()->Profiles()->Count(), 0);

    // On the welcome page Cancel closes without a question.
    TRegIniFile(ServerWizardKey).WriteInteger("", "HideWelcome", 0);
    // On the welcome page Cancel asks nothing, so this run queues a single step.
    prompts_.Then([](QDialog& Dialog) { TWizard(Dialog).Host.Button3->click(); });
    EXPECT_EQ(RunServerProfileWizard(), 2);
}

TEST_F(ServerWizard, ATakenOrInvalidNameIsRefusedAndEmptied)
{
    // An existing "ABC" makes "abc" count as taken, so names are compared without regard to case.
    UploadProfiles()->Add()->ItemName = "ABC";
    prompts_.Then([](QDialog& Dialog) {
        TWizard wizard(Dialog);
        wizard.Next();
        // Each bad name is emptied when the field is left and Next stays off. Each also raises its
        // own message box, taken by the steps queued after this one in the same order: first
        // "abc", then "a/b".
        for (const char* name : {"abc", "a/b"}) {
            wizard.Client.txtProfileName->setText(name);
            wizard.LeaveName();
            EXPECT_EQ(wizard.Client.txtProfileName->text(), "");
            EXPECT_FALSE(wizard.NextEnabled());
        }
        // Cancel on step 1 asks to exit; the last queued step answers Yes.
        wizard.Host.Button3->click();
    });
    prompts_.Then([](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains("The server profile name 'abc' already exist. Please select another name."))
            << Describe(Dialog).toStdString();
        Click("OK")(Dialog);
    });
    prompts_.Then([](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains("Sorry, a server profile name cannot be empty nor contain any of the "
                                              "following characters:\r\n\\, /, :, *, ?, \", <, >, |."))
            << Describe(Dialog).toStdString();
        Click("OK")(Dialog);
    });
    prompts_.Then(Click("&Yes"));
    EXPECT_EQ(RunServerProfileWizard(), 2);
}

// Return in the name field, or Next, with a name that is taken or that the settings cannot keep:
// the warning, and step 1 again with the field emptied and focused; only a good name moves on.
TEST_F(ServerWizard, StepOneHoldsUntilTheNameCanBeKept)
{
    UploadProfiles()->Add()->ItemName = "ABC";
    const QString unstorable = "Sorry, a server profile name can have at most 255 characters and cannot contain a TAB "
                               "or any other control character. Please select another name.";
    // Each case fills the field and confirms either with Return in the field or with the Next
    // button. 256 characters is one past what the settings can keep; the last check in the step
    // shows that 255 passes.
    const struct {
        QString Name;
        bool ByReturn; // else by the Next button
        QString Message;
    } cases[] = {
        {"abc", true, "The server profile name 'abc' already exist. Please select another name."},
        {"a/b", false, "Sorry, a server profile name cannot be empty nor contain any of the following characters"},
        {"a\tb", true, unstorable},
        {QString(256, 'x'), false, unstorable},
    };
    prompts_.Then([&](QDialog& Dialog) {
        TWizard wizard(Dialog);
        wizard.Next();
        QLineEdit* name = wizard.Client.txtProfileName;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name.left(20).toStdString());
            // The field is filled while focused and never left, as when pasting, so no check runs
            // on the field itself. The checks run only on Return or Next.
            name->setFocus(Qt::TabFocusReason);
            name->setText(c.Name); // as pasted
            // Next is on simply because the field is not empty; the name is judged only when it is
            // confirmed.
            ASSERT_TRUE(wizard.NextEnabled());
            if (c.ByReturn)
                QTest::keyClick(name, Qt::Key_Return);
            else
                wizard.Host.btnNext->click();
            // After the warning the wizard stays on step 1, with the field emptied and holding the
            // focus, and Next is off again.
            EXPECT_EQ(wizard.Panel(), "pnlStep1");
            EXPECT_EQ(name->text(), "");
            EXPECT_EQ(wizard.Host.focusWidget(), name);
            EXPECT_FALSE(wizard.NextEnabled());
        }
        // Exactly 255 characters is accepted, and Return moves on to step 2.
        name->setText(QString(255, 'x'));
        ASSERT_TRUE(wizard.NextEnabled());
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(wizard.Panel(), "pnlStep2");
        wizard.Host.Button3->click();
    });
    // One message step per case, in the order the cases run. Each step holds c by reference, which
    // stays valid because cases outlives the run.
    for (const auto& c : cases)
        prompts_.Then([&c](QDialog& Dialog) {
            EXPECT_TRUE(Describe(Dialog).contains(c.Message)) << Describe(Dialog).toStdString();
            Click("OK")(Dialog);
        });
    prompts_.Then(Click("&Yes"));
    EXPECT_EQ(RunServerProfileWizard(), 2);
    // Only the "ABC" added beforehand remains; the cancelled wizard adds none.
    EXPECT_EQ(UploadProfiles()->Profiles()->Count(), 1);
}

TEST_F(ServerWizard, ExistingFirewallsAreOfferedAndTheChoiceLandsInTheProfile)
{
    // The list on step 5 keeps this order, so "Office" is first and selected by default.
    for (const char* name : {"Office", "Home"})
        Firewalls()->Add()->ItemName = name;
    prompts_.Then([](QDialog& Dialog) {
        TWizard wizard(Dialog);
        wizard.Next();
        wizard.Client.txtProfileName->setText("Work");
        // Three Nexts take the wizard from step 1 through steps 2 and 3 to step 4.
        for (int step = 1; step <= 3; ++step)
            wizard.Next();
        // Choosing Yes for the proxy makes the next Next stop at step 5.
        wizard.Client.optProxyYes->setChecked(true);
        wizard.Next();
        EXPECT_EQ(wizard.Panel(), "pnlStep5");
        EXPECT_TRUE(wizard.Client.pnlFirewalls->isVisible());
        ASSERT_EQ(wizard.Client.cbFirewalls->count(), 2);
        EXPECT_EQ(wizard.Client.cbFirewalls->currentText(), "Office");
        EXPECT_TRUE(wizard.NextEnabled());
        // Index 1 selects "Home".
        wizard.Client.cbFirewalls->setCurrentIndex(1);
        wizard.Next();
        // Coming back to step 5 must not fill the list again, so the count stays at 2.
        wizard.Back(); // the list is made once
        EXPECT_EQ(wizard.Client.cbFirewalls->count(), 2);
        wizard.Next();
        // Step 5 to step 6, then Finish.
        wizard.Next();
    });
    EXPECT_EQ(RunServerProfileWizard(), 1);
    const THiveKey root = Saved();
    // Picking an existing firewall stores its name in the profile and writes no "Default"
    // firewall.
    EXPECT_EQ(Text(root, ProfilesKey + "Work", "Firewall"), "Home");
    EXPECT_EQ(Text(root, FirewallsKey + "Default", "FirewallType"), "<missing>");
}

TEST_F(ServerWizard, ANewSocksServerBecomesTheDefaultFirewall)
{
    prompts_.Then([](QDialog& Dialog) {
        TWizard wizard(Dialog);
        wizard.Next();
        wizard.Client.txtProfileName->setText("Socks Site");
        for (int step = 1; step <= 3; ++step)
            wizard.Next();
        wizard.Client.optProxyYes->setChecked(true);
        wizard.Next();
        // With no firewalls stored, the list panel is hidden, and step 5 asks for a new connection
        // type instead.
        EXPECT_FALSE(wizard.Client.pnlFirewalls->isVisible());
        EXPECT_FALSE(wizard.NextEnabled()); // no type chosen yet
        // Index 0 shows the proxy fields. Index 3 shows the socks fields and is stored below as
        // FirewallType 3.
        wizard.Client.cbConnectionType->setCurrentIndex(0);
        EXPECT_TRUE(wizard.Client.Fields->grpProxy->isVisible());
        EXPECT_FALSE(wizard.Client.Fields->grpSocks->isVisible());
        wizard.Client.cbConnectionType->setCurrentIndex(3);
        EXPECT_FALSE(wizard.Client.Fields->grpProxy->isVisible());
        EXPECT_TRUE(wizard.Client.Fields->grpSocks->isVisible());
        wizard.Client.Fields->txtSocksServer->setText("socks.example.com");
        wizard.Client.Fields->txtSocksPort->setText("1080");
        wizard.Client.Fields->txtSocksPassword->setText("pw");
        wizard.Next();
        wizard.Next();
    });
    EXPECT_EQ(RunServerProfileWizard(), 1);
    const THiveKey root = Saved();
    // A server entered on step 5 is saved as the firewall "Default", and the profile names it.
    EXPECT_EQ(Text(root, ProfilesKey + "Socks Site", "Firewall"), "Default");
    const QString firewall = FirewallsKey + "Default";
    EXPECT_EQ(Text(root, firewall, "FirewallType"), "3");
    EXPECT_EQ(Text(root, firewall, "SocksServer"), "socks.example.com");
    EXPECT_EQ(Text(root, firewall, "SocksPort"), "1080");
    // The socks password is scrambled the same way as the profile's password.
    EXPECT_EQ(Text(root, firewall, "SocksPassword"), PasswordToStore("pw"));
}

TEST_F(ServerWizard, AnonymousKeepsItsPasswordWithoutSavePasswordAndHideWelcomeIsStored)
{
    prompts_.Then([](QDialog& Dialog) {
        TWizard wizard(Dialog);
        // Ticking the box on the welcome page makes Finish store HideWelcome as 1.
        wizard.Client.chkHideWelcome->setChecked(true);
        wizard.Next();
        wizard.Client.txtProfileName->setText("Public");
        wizard.Next();
        // Ticking Anonymous fills in the anonymous login and shows the password as plain text.
        wizard.Client.chkAnonymous->setChecked(true);
        EXPECT_EQ(wizard.Client.txtUsername->text(), "anonymous");
        EXPECT_EQ(wizard.Client.txtPassword->text(), "Wanderpost77@");
        EXPECT_EQ(wizard.Client.txtPassword->echoMode(), QLineEdit::Normal);
        wizard.Client.chkSavePassword->setChecked(false);
        for (int step = 2; step <= 6; ++step)
            wizard.Next();
    });
    EXPECT_EQ(RunServerProfileWizard(), 1);
    const THiveKey root = Saved();
    EXPECT_EQ(Text(root, ProfilesKey + "Public", "Username"), "anonymous");
    // PasswordFromStore undoes the scrambling. Even with SavePassword off, the anonymous password
    // is stored.
    EXPECT_EQ(PasswordFromStore(Text(root, ProfilesKey + "Public", "Password")), "Wanderpost77@");
    EXPECT_EQ(Text(root, ServerWizardKey, "HideWelcome"), "1");
}

// A host typed with its port gives the profile both; what is not a port stays in the host.
TEST(HostAndPort, APortTypedAfterTheHostIsSplitOff)
{
    // The cases show the rules for splitting. Spaces around the text are trimmed. A port is split
    // off only when the text after the last colon is plain decimal digits from 1 to 65535, with no
    // sign, and the host before it is not empty. An IPv6 address is split only when it is in
    // brackets, and the brackets are then dropped. In every other case the whole text stays as the
    // host and the port is empty.
    const struct {
        const char* typed;
        const char* host;
        const char* port;
    } cases[] = {
        {"ftp.example.com", "ftp.example.com", ""},
        {" ftp.example.com:2121 ", "ftp.example.com", "2121"},
        {"127.0.0.1:21", "127.0.0.1", "21"},
        {"[2001:db8::1]:990", "2001:db8::1", "990"},
        {"2001:db8::1", "2001:db8::1", ""}, // its last group is no port
        {"::1", "::1", ""},
        {"host:", "host:", ""},
        {"host:0", "host:0", ""},
        {"host:65536", "host:65536", ""},
        {"host:65535", "host", "65535"},
        {"host:+21", "host:+21", ""},
        {"host:ftp", "host:ftp", ""},
        {":21", ":21", ""},
        {"[]:21", "[]:21", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // SplitHostAndPort needs no dialog and no registry, so this test runs without the fixture.
        const THostAndPort split = SplitHostAndPort(c.typed);
        EXPECT_EQ(split.Host, c.host);
        EXPECT_EQ(split.Port, c.port);
    }
}

TEST_F(ServerWizard, AHostTypedWithItsPortSetsTheProfilesPort)
{
    prompts_.Then([](QDialog& Dialog) {
        TWizard wizard(Dialog);
        wizard.Next();
        wizard.Client.txtProfileName->setText("Ported");
        wizard.LeaveName();
        wizard.Next();
        wizard.Client.txtUsername->setText("joe");
        wizard.Next();
        // The host and the port typed together on step 3 end up stored as two values:
        // "ftp.example.com" and 2121.
        wizard.Client.txtHostName->setText("ftp.example.com:2121");
        wizard.Next();
        wizard.Next();
        wizard.Next();
    });
    EXPECT_EQ(RunServerProfileWizard(), 1);
    const THiveKey root = Saved();
    EXPECT_EQ(Text(root, ProfilesKey + "Ported", "HostName"), "ftp.example.com");
    EXPECT_EQ(Text(root, ProfilesKey + "Ported", "Port"), "2121");
}
