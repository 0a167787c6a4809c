// The program options: nothing written without a change, ASCII extensions, color coder patterns,
// firewall entries edited in place, the sound rows and the zip folder.
#include "dialogs/confirm_delete_dlg.h"
#include "platform/widgets/label.h"
#include "dialogs/input_box.h"
#include "dialogs/options/app_settings_dlg_frm.h"
#include "dialogs/sys_folder_picker.h"
#include "shell/shell_tree.h"
#include "platform/registry/hive_file.h"
#include "platform/rtl/string_list.h"
#include "platform/widgets/std_controls.h"
#include "routines/registry_helpers.h"
#include "settings/app_settings.h"
#include "settings/firewalls.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

class OptionsDialog : public ::testing::Test {
protected:
    // SetUp writes the baseline that each test reads back: sound bits 0b10101, one ASCII
    // extension, two color coder filters and one firewall. Each object is a local destroyed before
    // SetUp returns, and the tests find these values through fresh objects, so they are stored by
    // then.
    void SetUp() override
    {
        TFtpAppSettings settings(nullptr, MainFormRegKey);
        settings.EmailAddress = "me@example.com";
        // 0b10101 sets bits 0, 2 and 4, so the sound test expects rows Connect, Error and Upload
        // checked and the other two unchecked.
        settings.SoundBitField = 0b10101;
        settings.SoundGet = "get.wav";
        settings.SoundPut = "put.wav";
        TStringList extensions;
        extensions.Add(".htm");
        settings.SetExtensions(&extensions);
        TStringList filters;
        // A filter reads name=patterns[default]: the patterns are split by ';' and the bracket
        // names the default without "*.". From this one the color coder tab shows "*.html" as the
        // default.
        filters.Add("HTML=*.htm;*.html[html]");
        filters.Add("Perl=*.pl[pl]");
        settings.SetEditFileFilters(&filters);
        TFirewallContainer firewalls(nullptr, skRegistry, InternetRegKey);
        // Only the name is set, and the firewall tab opens on this entry, which is why the
        // firewall test expects "Office" as the current text.
        firewalls.Add()->ItemName = "Office";
    }

    // Opens the dialog over the stored settings and firewalls, hands it to Drive, and saves both.
    // The windows the dialog opens meanwhile take the steps queued by Later.
    int Run(const std::function<void(TAppSettingsDlgFrm& Form)>& Drive, const std::vector<TScriptedPrompts::TStep>& Later = {})
    {
        // Fresh objects are built on each run, so the dialog starts from whatever was stored last,
        // including earlier runs in the same test.
        auto settings = std::make_unique<TFtpAppSettings>(nullptr, MainFormRegKey);
        auto firewalls = std::make_unique<TFirewallContainer>(nullptr, skRegistry, InternetRegKey);
        // The first queued step gets the options dialog itself; the cast holds only because
        // ExecuteAppSettingsDlg opens a TAppSettingsDlgFrm before any other window. Steps from
        // Later then answer, in queue order, the windows that Drive causes to open.
        prompts_.Then([&](QDialog& Dialog) { Drive(static_cast<TAppSettingsDlgFrm&>(Dialog)); });
        for (const TScriptedPrompts::TStep& step : Later)
            prompts_.Then(step);
        // The result is the dialog's modal result: the tests expect 1 after OK and 2 after the
        // Cancel button, the same as mrOk and mrCancel.
        const int result = ExecuteAppSettingsDlg(*settings, *firewalls);
        // Both objects end before scope_.Reload() re-reads the registry file, so later reads
        // through Settings() or a new container see what was stored, not state still held in
        // memory.
        settings.reset();
        firewalls.reset();
        scope_.Reload();
        return result;
    }
    // The stored settings and firewalls.
    static std::unique_ptr<TFtpAppSettings> Settings() { return std::make_unique<TFtpAppSettings>(nullptr, MainFormRegKey); }

    // The focus-in and focus-out events frame the new text as a user's edit would, entering the
    // field and then leaving it. The firewall test relies on this so that the proxy edit counts
    // before another entry is selected.
    static void Type(QLineEdit* Edit, const QString& Text)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(Edit, &in);
        Edit->setText(Text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(Edit, &out);
    }
    // A step that answers the input box with Text.
    static TScriptedPrompts::TStep Answer(const QString& Caption, const QString& Text)
    {
        // The caption is checked before typing, so a step that lands on the wrong input box fails
        // instead of answering it.
        return [Caption, Text](QDialog& Dialog) {
            auto& box = static_cast<TInputDlgFrm&>(Dialog);
            EXPECT_EQ(box.windowTitle(), Caption);
            box.txtValue->setText(Text);
            box.btnOk->click();
        };
    }
    static TScriptedPrompts::TStep Expect(const QString& Text)
    {
        // Only a substring of Describe's text has to match. The dialog is then closed with mrOk,
        // and the full description is printed if the match fails.
        return [Text](QDialog& Dialog) {
            EXPECT_TRUE(Describe(Dialog).contains(Text)) << Describe(Dialog).toStdString();
            Dialog.done(mrOk);
        };
    }

    // scope_ gives the test its own registry; FileText() takes a snapshot for byte comparisons and
    // Reload() re-reads it.
    TRegistryScope scope_;
    TScriptedPrompts prompts_;
};

// Copies the strings into a QStringList so gtest can compare and print the whole list at once.
QStringList Lines(TStrings* Strings)
{
    QStringList lines;
    for (int i = 0; i < Strings->Count(); ++i)
        lines << Strings->Strings(i);
    return lines;
}

} // namespace

TEST_F(OptionsDialog, OkWithoutAChangeWritesNothing)
{
    Run([](TAppSettingsDlgFrm& Form) { Form.btnOk->click(); }); // the dialog's own place is kept once
    // The snapshot is taken only after the first run, so the comparison covers only the second
    // run's writes.
    const QByteArray before = scope_.FileText();
    EXPECT_EQ(Run([](TAppSettingsDlgFrm& Form) {
                  // Visiting each of the four tabs must not raise Modified, and OK must then leave
                  // the registry file byte for byte unchanged.
                  for (int tab = 0; tab < 4; ++tab)
                      Form.tabSettings->setCurrentIndex(tab);
                  EXPECT_FALSE(Form.Modified);
                  Form.btnOk->click();
              }),
              1);
    EXPECT_EQ(scope_.FileText(), before);
}

TEST_F(OptionsDialog, AsciiExtensionsGetTheirDotAndInvalidOnesAreRefused)
{
    const QString caption = "Add ASCII File Extension";
    Run([](TAppSettingsDlgFrm& Form) {
        Form.tabSettings->setCurrentIndex(1);
        // Three clicks use three answers in order. "txt" is stored as ".txt". ".TXT" adds no
        // second row and raises no message, since only one Expect is queued. "*" brings the
        // refusal text. The list then holds ".htm" and ".txt".
        for (int i = 0; i < 3; ++i)
            Form.btnAdd->click();
        EXPECT_EQ(Form.lbExtensions->count(), 2);
        EXPECT_EQ(Form.lbExtensions->currentItem()->text(), ".txt");
        // Row 0 is the ".htm" from SetUp; once it is deleted the selection rests on ".txt", which
        // is all that is saved.
        Form.lbExtensions->setCurrentRow(0);
        Form.btnDelete->click();
        EXPECT_EQ(Form.lbExtensions->currentItem()->text(), ".txt");
        Form.btnOk->click();
    },
        {Answer(caption, "txt"), Answer(caption, ".TXT"), Answer(caption, "*"),
         Expect("Sorry, a file extension cannot be empty nor contain any of the following characters:\r\n"
                "\\, /, :, *, ?, \", <, >")});
    EXPECT_EQ(Lines(Settings()->Extensions()), QStringList{".txt"});
}

TEST_F(OptionsDialog, RemovingTheDefaultPatternMakesTheNextOneTheDefaultAndTheLastStays)
{
    Run([](TAppSettingsDlgFrm& Form) {
        Form.tabSettings->setCurrentIndex(2);
        // HTML is the first coder and comes up selected, with its bracketed default "*.html" shown
        // in cbDefaultExt.
        EXPECT_EQ(Form.lbColorCoders->currentItem()->text(), "HTML");
        EXPECT_EQ(Form.cbDefaultExt->currentText(), "*.html");
        Form.lbParserExt->setCurrentRow(1);
        ASSERT_EQ(Form.lbParserExt->currentItem()->text(), "*.html");
        // Removing the default pattern promotes the remaining "*.htm". With one pattern left, the
        // remove button is disabled.
        Form.btnRemoveExt->click();
        EXPECT_EQ(Form.cbDefaultExt->currentText(), "*.htm");
        EXPECT_FALSE(Form.btnRemoveExt->isEnabled());
        Form.btnRemoveExt->setEnabled(true); // even when asked, the last pattern stays
        // Forcing the click brings the first queued Expect (the at-least-one-extension message),
        // and the count stays 1.
        Form.btnRemoveExt->click();
        EXPECT_EQ(Form.lbParserExt->count(), 1);
        // SpeedButton1 asks for a new pattern; the answer "shtml" is stored as "*.shtml".
        Form.SpeedButton1->click();
        EXPECT_EQ(Form.lbParserExt->count(), 2);
        Form.btnOk->click();
    },
        {Expect("Unable to delete item. There must be, at least, one file extension associated with a color coder."),
         Answer("Add File Extension to 'HTML' Color Coder", "shtml")});
    // The bracket now names "htm", the promoted default, with "*." dropped as in "[html]" before;
    // the Perl filter is untouched.
    EXPECT_EQ(Lines(Settings()->EditFileFilters()), (QStringList{"HTML=*.htm;*.shtml[htm]", "Perl=*.pl[pl]"}));
}

TEST_F(OptionsDialog, FirewallsAreEditedInPlaceEvenOnCancel)
{
    const TScriptedPrompts::TStep confirmDelete = [](QDialog& Dialog) {
        EXPECT_EQ(static_cast<TConfirmDeleteDlgFrm&>(Dialog).Label1->text(),
                  "Are you sure you want to permanently delete 'Home'?");
        Click("&Yes")(Dialog);
    };
    EXPECT_EQ(Run([](TAppSettingsDlgFrm& Form) {
                  Form.tabSettings->setCurrentIndex(3);
                  EXPECT_EQ(Form.cbFirewalls->currentText(), "Office");
                  Form.cbConnectionType->setCurrentIndex(0);
                  Type(Form.Fields->txtProxyServer, "proxy.example.com");
                  // Three clicks use the answers in order. "office" is refused as a duplicate of
                  // "Office" despite the different case. The name with a TAB is refused. "Home" is
                  // added, selected, and shown with an empty proxy server.
                  Form.SpeedButton2->click();
                  EXPECT_EQ(Form.cbFirewalls->count(), 1);
                  Form.SpeedButton2->click();
                  EXPECT_EQ(Form.cbFirewalls->count(), 1);
                  Form.SpeedButton2->click();
                  EXPECT_EQ(Form.cbFirewalls->currentText(), "Home");
                  EXPECT_EQ(Form.Fields->txtProxyServer->text(), "");
                  // confirmDelete answers Yes, Home goes, and "Office" returns with the proxy edit
                  // it was given before Home was added.
                  Form.btnDelFirewall->click();
                  EXPECT_EQ(Form.cbFirewalls->count(), 1);
                  EXPECT_EQ(Form.Fields->txtProxyServer->text(), "proxy.example.com");
                  Type(Form.txtFirewallComment, "main office");
                  // Button2 ends the dialog with 2, the Cancel result, yet the checks below find
                  // Office's edits stored and Home gone. Firewall edits are kept as they are made,
                  // not on OK.
                  Form.Button2->click();
              },
                  {Answer("New Firewall", "office"),
                   Expect("The Firewall Name 'office' already exist. Please select another name."),
                   Answer("New Firewall", "Ho\tme"),
                   Expect("Sorry, a Firewall Name can have at most 255 characters and cannot contain a TAB"),
                   Answer("New Firewall", "Home"), confirmDelete}),
              2);
    TFirewallContainer firewalls(nullptr, skRegistry, InternetRegKey);
    ASSERT_EQ(firewalls.Firewalls()->Count(), 1);
    EXPECT_EQ(firewalls.GetFirewall(0)->ProxyServer, "proxy.example.com");
    EXPECT_EQ(firewalls.GetFirewall(0)->Comment, "main office");
    // Checks the registry file's text directly, so a leftover Home key would fail even if the
    // container skipped it.
    EXPECT_FALSE(scope_.FileText().contains("Firewalls\\Home"));
}

// The dialog closed by a key from within the field just typed into: the field is left first.
TEST_F(OptionsDialog, FieldsConfirmedWithReturnOrEscapeKeepTheirEdit)
{
    // Focusing and selecting all first makes the typed text replace the current value; the key
    // then goes to the same field.
    const auto typeAndPress = [](QLineEdit* Field, const QString& Text, Qt::Key Key) {
        Field->setFocus(Qt::TabFocusReason);
        Field->selectAll();
        QTest::keyClicks(Field, Text);
        QTest::keyClick(Field, Key);
    };
    EXPECT_EQ(Run([&](TAppSettingsDlgFrm& Form) {
                  typeAndPress(Form.txtEmailAddress, "new@example.com", Qt::Key_Return);
                  EXPECT_FALSE(Form.isVisible());
              }),
              mrOk);
    EXPECT_EQ(Settings()->EmailAddress, "new@example.com");

    EXPECT_EQ(Run([&](TAppSettingsDlgFrm& Form) {
                  Form.tabSettings->setCurrentIndex(3);
                  // Escape cancels the dialog, yet the proxy edit survives, as firewall edits are
                  // kept in place (see the test above).
                  typeAndPress(Form.Fields->txtProxyServer, "proxy.example.com", Qt::Key_Escape);
                  EXPECT_FALSE(Form.isVisible());
              }),
              mrCancel);
    TFirewallContainer firewalls(nullptr, skRegistry, InternetRegKey);
    EXPECT_EQ(firewalls.GetFirewall(0)->ProxyServer, "proxy.example.com");
}

TEST_F(OptionsDialog, SoundRowsCarryTheirBitsAndTheZipFolderComesFromThePicker)
{
    // A real folder is needed because the picker is given an actual path and the dialog stores
    // what the picker returns.
    TTempTree tree;
    tree.Folder("zips");
    Run(
        [&](TAppSettingsDlgFrm& Form) {
            QStringList labels;
            for (int row = 0; row < 5; ++row)
                labels << Form.lvSounds->topLevelItem(row)->text(0);
            EXPECT_EQ(labels, (QStringList{"Connect", "Transfer Completed", "Error", "Download", "Upload"}));
            EXPECT_EQ(Form.lvSounds->topLevelItem(3)->text(1), "get.wav");
            const Qt::CheckState expected[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Checked};
            for (int row = 0; row < 5; ++row)
                EXPECT_EQ(Form.lvSounds->topLevelItem(row)->checkState(0), expected[row]) << row;
            // Unchecking Connect clears bit 0 and checking Download sets bit 3: 0b10101 becomes
            // 0b10100 and then 0b11100, the value checked after saving.
            Form.lvSounds->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            Form.lvSounds->topLevelItem(3)->setCheckState(0, Qt::Checked);
            EXPECT_TRUE(Form.Modified);
            Form.tabSettings->setCurrentIndex(1);
            Form.btnBrowse->click();
            // The chosen folder is stored with a trailing "/".
            EXPECT_EQ(Form.txtZipSaveFolder->text(), tree.Path("zips") + "/");
            Form.btnOk->click();
        },
        {[&](QDialog& Dialog) { // the system folder picker
            // The reference dynamic_cast throws std::bad_cast if another dialog opens, so an
            // unexpected window fails loudly.
            auto& picker = dynamic_cast<TSysFolderPicker&>(Dialog);
            EXPECT_EQ(picker.windowTitle(), "Default save location for Zip Archive");
            picker.Tree->SetFolderPath(tree.Path("zips"));
            Click("OK")(Dialog);
        }});
    EXPECT_EQ(Settings()->SoundBitField, 0b11100);
    EXPECT_EQ(Settings()->ZipSaveFolder, tree.Path("zips") + "/");
}
