// The about box: its title, and the licence agreement of the program's folder or, without one,
// the ReadMe the program carries.
#include "dialogs/splash_screen.h"

#include "platform/rtl/application.h"
#include "routines/path_routines.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

TEST(AboutBox, ShowsTheLicenceOrTheProgramsReadMe)
{
    TRegistryScope scope;
    const QString license = GetAppFolder(false) + "license.txt";
    // Any licence file left in the program's folder is removed first, so this first showing must
    // fall back to the ReadMe the program carries.
    QFile::remove(license);
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), "About " + Application->Title() + ".0.0");
        const QStringList lines = Dialog.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], Application->Title());
        EXPECT_EQ(lines[1], "");
        EXPECT_TRUE(lines[2].startsWith("An FTP client")) << lines[2].toStdString();
        EXPECT_TRUE(lines.contains("    ~/.config/tarnwick-halyard/registry.reg"));
        ButtonOf(Dialog, "OK")->click();
    });
    TSplashScreen::ShowAbout();

    QFile file(license);
    // Writing a two-line licence makes the second showing put it, line for line, in place of the
    // ReadMe.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("LICENCE AGREEMENT\nUse it well.\n");
    file.close();
    prompts.Then([](QDialog& Dialog) {
        auto* memo = Dialog.findChild<QPlainTextEdit*>("Memo1");
        const QStringList lines = memo->toPlainText().split('\n');
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[0], Application->Title());
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], "LICENCE AGREEMENT");
        EXPECT_EQ(lines[3], "Use it well.");
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Escape closes the box here, where the first showing used the OK button.
        QTest::keyClick(&Dialog, Qt::Key_Escape);
    });
    TSplashScreen::ShowAbout();
    // The licence is removed again so later tests find the folder without one.
    QFile::remove(license);
}

TEST(AboutBox, ControlDoubleClickOnThePictureShowsTheCredits)
{
    TRegistryScope scope;
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        QLabel* picture = Dialog.findChild<QLabel*>("Image14");
        ASSERT_NE(picture, nullptr);
        QTest::mouseDClick(picture, Qt::LeftButton); // without Ctrl: nothing
        // The credits step is queued only after the plain double-click, so only the Ctrl
        // double-click should bring up the "Information" box.
        prompts.Then([](QDialog& Credits) {
            EXPECT_EQ(Credits.windowTitle(), "Information");
            ButtonOf(Credits, "OK")->click();
        });
        QTest::mouseDClick(picture, Qt::LeftButton, Qt::ControlModifier);
        ButtonOf(Dialog, "OK")->click();
    });
    TSplashScreen::ShowAbout();
    // Two dialogs are expected: the about box and the credits box.
    EXPECT_EQ(prompts.Shown(), 2);
}
