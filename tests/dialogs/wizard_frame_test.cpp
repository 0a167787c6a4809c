// The wizard frame: running a client by its class name, the Next button's caption, a client that
// refuses to close, and the frame's size rules.
#include "dialogs/wizard/win2k_wiz_frm.h"
#include "dialogs/wizard/wiz2k_wiz_cli_frm.h"
#include "dialogs/wizard/wizard_class_factory.h"
#include "platform/menus/action_list.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

namespace {

// Three steps; closing is granted or refused by AllowClose.
class TTestWizClient : public TWiz2kWizCliFrm {
public:
    using TWiz2kWizCliFrm::TWiz2kWizCliFrm;
    // Static, so every client instance and every test share it; a test that sets it false must set
    // it back before it ends, as the refusing-close test does.
    static inline bool AllowClose = true;
    // Counts CloseQuery calls over all instances; a test resets it by hand before it counts.
    static inline int CloseQueries = 0;
    int Step = 0;

    // Step runs 0, 1, 2: Back is disabled at 0, and step 2 is the one whose Next button reads
    // Finish.
    bool CanGoBack() override { return Step > 0; }
    bool IsLastStep() override { return Step == 2; }
    void CloseQuery(bool& CanClose, int) override
    {
        ++CloseQueries;
        CanClose = AllowClose;
    }
    void Next() override
    {
        // A Next past step 2 asks the host to finish instead of moving on, so a third Next from
        // step 0 ends the wizard.
        if (++Step > 2)
            Host()->Finish();
    }
    void Back() override { --Step; }
};

const QString TestClass = QStringLiteral("TTestWizClient");

void RegisterTestClient()
{
    // SetUp calls this before every test, so the factory finds the client by TestClass.
    RegisterWizardClass(TestClass, [](QWidget* Owner) { return new TTestWizClient(Owner); });
}

TWin2kWizFrm& Host(QDialog& Dialog)
{
    return dynamic_cast<TWin2kWizFrm&>(Dialog);
}

// Counts top-level wizard frames, to show that a failed lookup opened none.
int OpenWizards()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += dynamic_cast<TWin2kWizFrm*>(widget) != nullptr;
    return count;
}

class WizardFrame : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClient(); }
    TRegistryScope scope_;
    TScriptedPrompts prompts_;
};

} // namespace

TEST_F(WizardFrame, AnUnknownClassShowsItsErrorAndMakesNoForm)
{
    // Here the dialog handed to the handler is the error message, and the test expects no wizard
    // frame to be open while it shows.
    prompts_.Then([](QDialog& Dialog) {
        EXPECT_TRUE(Describe(Dialog).contains("WizardClassFactory cannot find the class \"TNoSuchWizard\"."))
            << Describe(Dialog).toStdString();
        EXPECT_EQ(OpenWizards(), 0);
        Click("OK")(Dialog);
    });
    // The factory answers 2 after the error, the same code the Cancel test expects.
    EXPECT_EQ(WizardClassFactory("TNoSuchWizard", true, false, true, QString()), 2);
}

TEST_F(WizardFrame, NextFollowsTheLastStepAndFinishGivesOne)
{
    prompts_.Then([](QDialog& Dialog) {
        TWin2kWizFrm& host = Host(Dialog);
        // Captions and enabled states come from the action list, so it is updated before every
        // read.
        host.ActionList->UpdateActions();
        EXPECT_EQ(host.Button1->text(), "< Back");
        EXPECT_FALSE(host.Button1->isEnabled());
        EXPECT_EQ(host.Button3->text(), "Cancel");
        // Step 0 and step 1 show "Next >" and step 2 shows "Finish". At Finish, a Back to step 1
        // and a Next back to step 2 check that the caption follows the step both ways, and the
        // loop's last Next passes step 2 and finishes.
        const char* captions[] = {"Next >", "Next >", "Finish"};
        for (const char* caption : captions) {
            host.ActionList->UpdateActions();
            EXPECT_EQ(host.btnNext->text(), caption);
            if (QString(caption) == "Finish") {
                host.Button1->click();
                host.ActionList->UpdateActions();
                EXPECT_EQ(host.btnNext->text(), "Next >");
                host.btnNext->click();
                host.ActionList->UpdateActions();
                EXPECT_EQ(host.btnNext->text(), "Finish");
            }
            host.btnNext->click();
        }
    });
    // Finishing makes the factory return 1.
    EXPECT_EQ(WizardClassFactory(TestClass, true, false, true, QString()), 1);
}

TEST_F(WizardFrame, AClientRefusingToCloseKeepsTheHostOpen)
{
    prompts_.Then([](QDialog& Dialog) {
        TWin2kWizFrm& host = Host(Dialog);
        TTestWizClient::AllowClose = false;
        TTestWizClient::CloseQueries = 0;
        // With closing refused, Cancel asks the client once and the host stays visible.
        host.Button3->click();
        EXPECT_TRUE(host.isVisible());
        // These clicks reach steps 1 and 2, then pass 2 and call Finish, which asks again and is
        // refused as well.
        for (int i = 0; i < 3; ++i)
            host.btnNext->click(); // past the last step: Finish
        EXPECT_TRUE(host.isVisible());
        EXPECT_EQ(TTestWizClient::CloseQueries, 2);
        TTestWizClient::AllowClose = true;
        host.Button3->click();
        EXPECT_FALSE(host.isVisible());
    });
    // Once closing is allowed, Cancel closes the frame and the factory returns 2.
    EXPECT_EQ(WizardClassFactory(TestClass, true, false, true, QString()), 2);
}

TEST_F(WizardFrame, WithNothingStoredTheSizeIsKeptOrMadeSmaller)
{
    // Each pass reads its own key, which nothing has stored into, so the frame falls back to its
    // own size rules; with keepSize true the widget's size() is compared, otherwise the frame's
    // Width() and Height().
    for (const bool keepSize : {true, false}) {
        prompts_.Then([keepSize](QDialog& Dialog) {
            TWin2kWizFrm& host = Host(Dialog);
            if (keepSize)
                EXPECT_EQ(host.size(), QSize(534, 414));
            else
                EXPECT_EQ(QSize(host.Width(), host.Height()), QSize(503, 385));
            host.Button3->click();
        });
        WizardClassFactory(TestClass, keepSize, true, true,
                           QStringLiteral("Software\\Tarnwick Software\\Halyard FTP 5\\Wizards\\Size %1\\").arg(keepSize));
    }
}
