// Labels fed file and folder names show them as they are: markup and character references in a
// name are part of the name.
#include "dialogs/basic_progress_frm.h"
#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/confirm_replace_dlg.h"
#include "dialogs/ftp_progress_dlg.h"
#include "dialogs/html/picture_preview.h"
#include "dialogs/input_box.h"

#include "platform/widgets/label.h"

#include "support/pump.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <QPushButton>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The text a label shows: Qt reads its text as rich text when told to, or, left to decide, when
// the text looks like markup.
QString ShownText(const QLabel& Label)
{
    // The plain text of the document drops the tags and turns references such as &lt; back into
    // characters. So "<b>report</b>.txt" read as rich text would come back as "report.txt", and
    // the comparisons below would fail.
    const bool rich = Label.textFormat() == Qt::RichText ||
                      (Label.textFormat() == Qt::AutoText && Qt::mightBeRichText(Label.text()));
    if (!rich)
        return Label.text();
    QTextDocument document;
    document.setHtml(Label.text());
    return document.toPlainText();
}

} // namespace

TEST(ShownNames, QuestionsPromptsProgressAndPreviewShowNamesAsTheyAre)
{
    TRegistryScope registry;
    TScriptedPrompts prompts;
    TTempTree tree;
    // Each name holds markup, a character reference, or both, so any label that read it as rich
    // text would show something other than the name.
    for (const QString name : {"<b>report</b>.txt", "a&lt;b.txt", "<i>x&amp;y</i> <br>z.gif"}) {
        SCOPED_TRACE(name.toStdString());
        const QString question = "Are you sure you want to delete '" + name + "'?";
        prompts.Then([&](QDialog& Dialog) {
            EXPECT_EQ(ShownText(*static_cast<TConfirmDeleteDlgFrm&>(Dialog).Label1), question);
            Click("&No")(Dialog);
        });
        TConfirmDeleteDlgFrm::Execute({}, question);

        prompts.Then([&](QDialog& Dialog) {
            EXPECT_EQ(ShownText(*static_cast<TConfirmReplaceDlgFrm&>(Dialog).lblFilename),
                      "This folder already contains a file named '" + name + "'.");
            Click("&No")(Dialog);
        });
        TConfirmReplaceDlgFrm::Execute(name, "1 KB", "today", "2 KB", "now", false);

        const QString prompt = "Please enter the login password for '" + name + "'";
        prompts.Then([&](QDialog& Dialog) {
            EXPECT_EQ(ShownText(*static_cast<TInputDlgFrm&>(Dialog).lblPrompt), prompt);
            Click("Cancel")(Dialog);
        });
        QString answer;
        InputBoxPos("Password Required", prompt, answer, 5);

        TFtpProgressDlgFrm* progress = GetFtpProgressDlgFrm();
        progress->SetTransferInfo({"Downloading " + name, "/pub/" + name, "/home/me/" + name, {}, {}, {}, {}});
        // The progress labels are not filled at once, so events are pumped until the action label
        // has text before anything is compared.
        ASSERT_TRUE(pumpUntil([&] { return !progress->lblAction->text().isEmpty(); }));
        EXPECT_EQ(ShownText(*progress->lblAction), "Downloading " + name);
        EXPECT_EQ(ShownText(*progress->lblFrom), "/pub/" + name);
        EXPECT_EQ(ShownText(*progress->lblTo), "/home/me/" + name);
        GetFtpProgressDlgFrm(true);

        TBasicProgressFrm* zipping = GetBasicProgressFrm();
        zipping->SetStatus("Zipping", name);
        EXPECT_EQ(ShownText(*zipping->lblStatus), "Zipping " + name + "...");
        GetBasicProgressFrm(true);

        TPicturePreview preview;
        // The file holds no picture, so LoadFile fails, and the error text must quote the name
        // exactly as given.
        tree.File("broken.gif", "not a picture");
        EXPECT_FALSE(preview.LoadFile(tree.Path("broken.gif"), name));
        EXPECT_TRUE(ShownText(*preview.lblError).contains("'" + name + "'")) << ShownText(*preview.lblError).toStdString();
    }
}
