// The HTML page dialog (Quick Start, Link and Image pages) and the Font Wizard as the user drives
// them: what each page shows, the colour frames, the picture list and preview, the OK rule and the
// font-name history.
#include "dialogs/html/color_frame.h"
#include "dialogs/html/edit_page_frm.h"
#include "dialogs/html/edit_page_frm2.h"
#include "dialogs/html/picture_preview.h"
#include "dialogs/html/picture_view.h"

#include "imaging/gif_app_extensions.h"
#include "imaging/gif_extensions.h"
#include "imaging/gif_image.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/modal_results.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/std_controls.h"
#include "settings/app_settings.h"
#include "settings/streamable_strings.h"
#include "shell/shell_combo.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "support/pump.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Answers the colour dialog with Color.
TScriptedPrompts::TStep ChooseColor(const QColor& Color)
{
    // Setting the current colour and accepting stands in for the user picking Color.
    return [Color](QDialog& Dialog) {
        auto* dialog = qobject_cast<QColorDialog*>(&Dialog);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(Color);
        dialog->accept();
    };
}

// A 24-bit BMP file of the given size and colour.
void WriteBitmap(const QString& Path, int Width, int Height, QRgb Colour = qRgb(0, 0, 0))
{
    // The image is one flat colour, so any pixel sampled from a display of it has that colour.
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Colour);
    TBitmap bitmap;
    bitmap.AssignImage(image);
    bitmap.SaveToFile(Path);
}

// Answers the open dialog with the file Path, as typed into its name field.
TScriptedPrompts::TStep OpenFile(const QString& Path)
{
    return [Path](QDialog& Dialog) {
        // The step looks up the child named fileNameEdit and fails at the ASSERT if the dialog has
        // none.
        auto* name = Dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(Path);
        Dialog.accept();
    };
}

// Selects the row of the list whose file name is Name.
bool SelectRow(TPTShellList& List, const QString& Name)
{
    // Stops at the first row with that name. The false result lets callers ASSERT that the file
    // was listed.
    for (int index = 0; index < List.Count(); ++index)
        if (List.GetItemData(index)->GetFileName() == Name) {
            List.Item(index)->SetSelected(true);
            return true;
        }
    return false;
}

// Each test gets its own registry scope and prompt queue, built before the test body runs.
class HtmlPageDialogs : public ::testing::Test {
protected:
    TRegistryScope registry;
    TScriptedPrompts prompts;
};

TEST_F(HtmlPageDialogs, EachModeShowsItsOwnPageAndCancelGivesNothing)
{
    const char* const captions[] = {"Quick Start", "Link", "Image"};
    // Each mode shows only its own tab and puts focus on that page's first field. The link page
    // starts with the selection passed in.
    for (int mode = 0; mode < 3; ++mode) {
        prompts.Then([&](QDialog& Dialog) {
            auto& form = static_cast<TEditPageFrm&>(Dialog);
            EXPECT_EQ(form.windowTitle(), captions[mode]);
            for (int page = 0; page < 3; ++page)
                EXPECT_EQ(form.PageControl1->isTabVisible(page), page == mode) << mode;
            QWidget* first = mode == 0 ? static_cast<QWidget*>(form.txtTitle)
                             : mode == 1 ? static_cast<QWidget*>(form.mmoLink)
                                         : static_cast<QWidget*>(form.cbShell);
            EXPECT_EQ(form.focusWidget(), first) << mode;
            if (mode == 1) {
                EXPECT_EQ(form.mmoLink->toPlainText(), "the selection");
            }
            form.btnCancel->click();
        });
        QString html = "old";
        // Cancel returns false and empties html, even though it held text before.
        EXPECT_FALSE(TEditPageFrm::Execute(mode, "the selection", html));
        EXPECT_EQ(html, "");
    }
}

TEST_F(HtmlPageDialogs, QuickStartColoursReachTheSampleAndThePage)
{
    // The form is built directly instead of through Execute, so its frames and ResultHtml can be
    // driven without a modal loop.
    TEditPageFrm form(nullptr, epmQuickStart, {});
    // The prompts answer in call order: the text frame gets 123456 and the background frame
    // ABCDEF.
    prompts.Then(ChooseColor(QColor(0x12, 0x34, 0x56))).Then(ChooseColor(QColor(0xAB, 0xCD, 0xEF)));
    form.fraText->ChooseColor();
    form.fraBg->ChooseColor();
    EXPECT_EQ(form.fraText->Color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(form.lblText->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    form.txtTitle->setText("Boats");
    const QString html = form.ResultHtml();
    EXPECT_TRUE(html.contains("<TITLE>Boats</TITLE>\r\n")) << html.toStdString();
    // LINK and VLINK keep the defaults the frames start with.
    EXPECT_TRUE(html.contains("<BODY BGCOLOR=\"#ABCDEF\" TEXT=\"#123456\" LINK=\"#0000FF\" VLINK=\"#800080\">"))
        << html.toStdString();
    EXPECT_TRUE(html.startsWith("<!--   Created with Tarnwick Halyard FTP 5.2       -->\r\n"));

    // A colour dialog left with Cancel keeps the colour.
    prompts.Then([](QDialog& Dialog) { Dialog.reject(); });
    form.fraLink->ChooseColor();
    EXPECT_EQ(form.fraLink->Color(), QColor(0, 0, 255));
}

TEST_F(HtmlPageDialogs, PickedFilesGiveTheirNamesAndTheBackgroundPictureShows)
{
    TTempTree tree;
    WriteBitmap(tree.Path("red.bmp"), 8, 8, qRgb(255, 0, 0));
    tree.File("page.htm");
    TEditPageFrm form(nullptr, epmQuickStart, {});
    form.show();
    // Pixel 40,40 of the drawn sample is white with no background picture and the bitmap's red
    // once one is chosen.
    const auto sampleColour = [&] { return form.pnlSample->grab().toImage().pixel(40, 40); };
    EXPECT_EQ(sampleColour(), qRgb(255, 255, 255));
    prompts.Then(OpenFile(tree.Path("red.bmp")));
    form.btnBgImage->click();
    // Only the file name goes into the field, without its folder.
    EXPECT_EQ(form.txtBgImage->text(), "red.bmp");
    EXPECT_EQ(sampleColour(), qRgb(255, 0, 0));
    form.txtBgImage->clear();
    EXPECT_EQ(sampleColour(), qRgb(255, 255, 255));

    // The second open dialog is rejected, so the link field keeps page.htm.
    prompts.Then(OpenFile(tree.Path("page.htm"))).Then([](QDialog& Dialog) { Dialog.reject(); });
    form.btnLink->click();
    EXPECT_EQ(form.txtLink->text(), "page.htm");
    form.btnLink->click();
    EXPECT_EQ(form.txtLink->text(), "page.htm");
}

TEST_F(HtmlPageDialogs, LinkPageWrapsTheSelection)
{
    prompts.Then([](QDialog& Dialog) {
        auto& form = static_cast<TEditPageFrm&>(Dialog);
        form.txtLink->setText("sails.htm");
        // Index 3 is the _blank target.
        form.cbLinkTarget->SetItemIndex(3);
        form.chkLinkStatus->setChecked(true);
        form.txtLinkStatus->setText("Sails");
        form.btnOk->click();
    });
    QString html;
    EXPECT_TRUE(TEditPageFrm::Execute(epmLink, "two\nlines", html));
    EXPECT_EQ(html, "<a href=\"sails.htm\" TARGET=\"_blank\" onMouseOver=\"window.status='Sails'; return true\" "
                    "onMouseOut=\"window.status=' '\">two\r\nlines\r\n</a>");
}

// The link page filled from the keyboard: Tab leaves the link text for the URL, and Return
// confirms.
TEST_F(HtmlPageDialogs, LinkPageTabLeavesTheTextForTheUrl)
{
    prompts.Then([](QDialog& Dialog) {
        auto& form = static_cast<TEditPageFrm&>(Dialog);
        // Tab in the multi-line link text moves focus instead of adding a tab character, so the
        // text stays "sails".
        QTest::keyClick(form.mmoLink, Qt::Key_Tab);
        EXPECT_EQ(form.mmoLink->toPlainText(), "sails");
        ASSERT_EQ(form.focusWidget(), form.txtLink);
        QTest::keyClicks(form.txtLink, "sails.htm");
        QTest::keyClick(form.txtLink, Qt::Key_Return);
    });
    QString html;
    EXPECT_TRUE(TEditPageFrm::Execute(epmLink, "sails", html));
    EXPECT_EQ(html, "<a href=\"sails.htm\">sails\r\n</a>");
}

TEST_F(HtmlPageDialogs, ImagePageListsPicturesPreviewsThemAndGivesTheirTag)
{
    TTempTree tree;
    tree.Folder("site/images");
    tree.Folder("site/images/old.gif");
    tree.File("site/images/notes.txt");
    tree.File("site/images/broken.jpg", "not a picture");
    tree.Link("site/images/pic.lnk", tree.Path("site/images/boat.bmp"));
    WriteBitmap(tree.Path("site/images/boat.bmp"), 40, 30);

    prompts.Then([&](QDialog& Dialog) {
        auto& form = static_cast<TEditPageFrm&>(Dialog);
        TPTShellList& list = *form.lvShell;
        // Three rows are expected: the old.gif folder, boat.bmp and broken.jpg. notes.txt and the
        // pic.lnk link are not listed. The count is awaited by pumping events until the list has
        // filled.
        ASSERT_TRUE(pumpUntil([&] { return list.Count() == 3; })) << list.Count();
        EXPECT_EQ(list.Folder()->GetPath(), tree.Path("site/images"));

        // Only the picture masks are listed (with the folders); a folder is no picture.
        QStringList pictures;
        for (int index = 0; index < list.Count(); ++index)
            if (IsPictureItem(*list.GetItemData(index)))
                pictures << list.GetItemData(index)->GetFileName();
        pictures.sort();
        EXPECT_EQ(pictures, (QStringList{"boat.bmp", "broken.jpg"}));
        // Selecting a folder, even one named like a picture, leaves the file name empty.
        ASSERT_TRUE(SelectRow(list, "old.gif"));
        EXPECT_EQ(form.txtImageFilename->text(), "");

        // A file that cannot be read shows the error text and no picture.
        ASSERT_TRUE(SelectRow(list, "broken.jpg"));
        EXPECT_EQ(form.txtImageFilename->text(), "broken.jpg");
        EXPECT_FALSE(form.imgPreview->HasPicture());
        EXPECT_FALSE(form.imgPreview->lblError->isHidden());
        EXPECT_EQ(form.imgPreview->lblError->text(),
                  "Tarnwick Halyard FTP 5.2 was unable to display the image 'broken.jpg'.");

        ASSERT_TRUE(SelectRow(list, "boat.bmp"));
        EXPECT_EQ(form.txtImageFilename->text(), "boat.bmp");
        EXPECT_EQ(form.imgPreview->Image().size(), QSize(40, 30));
        EXPECT_TRUE(form.imgPreview->lblError->isHidden());
        EXPECT_TRUE(form.imgPreview->popmniCopy->isEnabled());

        // Clearing the name clears the preview; choosing the file again shows it.
        form.txtImageFilename->clear();
        EXPECT_FALSE(form.imgPreview->HasPicture());
        EXPECT_FALSE(form.imgPreview->popmniCopy->isEnabled());
        // boat.bmp is still selected after the name was cleared, so every row is deselected first
        // to make selecting it again a change.
        for (int index = 0; index < list.Count(); ++index)
            list.Item(index)->SetSelected(false);
        ASSERT_TRUE(SelectRow(list, "boat.bmp"));
        EXPECT_EQ(form.txtImageFilename->text(), "boat.bmp");

        // The border takes digits only.
        form.txtImageBorder->clear();
        QTest::keyClicks(form.txtImageBorder, "2x");
        EXPECT_EQ(form.txtImageBorder->text(), "2");
        form.cbAlign->SetItemIndex(form.cbAlign->findText("right"));
        form.txtImageLink->setText("boat.htm");
        form.btnOk->click();
    });
    QString html;
    EXPECT_TRUE(TEditPageFrm::Execute(epmImage, tree.Path("site/images"), html));
    // Height 30 and width 40 come from the 40 by 30 bitmap, and ALT is the default "Image".
    EXPECT_EQ(html, "<a href=\"boat.htm\"><img src=\"boat.bmp\" height=\"30\" width=\"40\" ALT=\"Image\" "
                    "BORDER=\"2\" align=\"right\"></a>");
}

TEST_F(HtmlPageDialogs, ImagePageGoesUpOneLevel)
{
    TTempTree tree;
    tree.Folder("site/images");
    TEditPageFrm form(nullptr, epmImage, tree.Path("site/images"));
    form.show();
    // The folder combo must have filled before Up is clicked.
    ASSERT_TRUE(pumpUntil([&] { return form.cbShell->count() > 0; }));
    form.btnUpOneLevel->click();
    EXPECT_TRUE(pumpUntil([&] { return form.lvShell->Folder()->GetPath() == tree.Path("site"); }))
        << form.lvShell->Folder()->GetPath().toStdString();
}

TEST_F(HtmlPageDialogs, FontWizardEnablesOkOnlyWithSomethingToAdd)
{
    TEditPageFrm2 form(nullptr, "text");
    EXPECT_EQ(form.windowTitle(), "Font Wizard");
    EXPECT_FALSE(form.btnOk->isEnabled());
    // Each change sets one field and then clears it again. OK is enabled only while at least one
    // of them is set, and the text the form was opened with is not enough on its own.
    const std::function<void(bool)> changes[] = {
        [&](bool On) { form.cbFont->setEditText(On ? "Arial" : ""); },
        [&](bool On) { form.cbFontSize->setEditText(On ? "+1" : ""); },
        [&](bool On) { form.txtFontColor->setText(On ? "#123456" : ""); },
        [&](bool On) { form.chkBold->setChecked(On); },
        [&](bool On) { form.chkItalic->setChecked(On); },
        [&](bool On) { form.chkUnderline->setChecked(On); },
    };
    for (const auto& change : changes) {
        change(true);
        EXPECT_TRUE(form.btnOk->isEnabled());
        change(false);
        EXPECT_FALSE(form.btnOk->isEnabled());
    }
    // Typing into a field enables it as well.
    form.show();
    // Keys typed into the field enable OK as well as the setters do.
    QTest::keyClicks(form.cbFontSize, "3");
    EXPECT_TRUE(form.btnOk->isEnabled());
}

TEST_F(HtmlPageDialogs, FontWizardColourFollowsTheCaseSettingAndClearingResetsTheFrame)
{
    for (const bool upper : {false, true}) {
        AppSettings()->HTMLUpperCase = upper;
        TEditPageFrm2 form(nullptr, "text");
        const QColor face = form.fraBg->Color();
        prompts.Then(ChooseColor(QColor(0xAB, 0x12, 0xEF)));
        form.fraBg->ChooseColor();
        // HTMLUpperCase decides the case of the hex digits written into the colour field.
        EXPECT_EQ(form.txtFontColor->text(), upper ? "#AB12EF" : "#ab12ef");
        EXPECT_EQ(form.fraBg->Color(), QColor(0xAB, 0x12, 0xEF));
        form.txtFontColor->clear();
        // Clearing the colour text puts the frame back to the colour it had when the form opened.
        EXPECT_EQ(form.fraBg->Color(), face);
    }
    // The setting is put back to false so that later tests start with lower case.
    AppSettings()->HTMLUpperCase = false;
}

// The colour frame shows its picture centred on the colour; a click on the picture is a click on
// the frame.
TEST_F(HtmlPageDialogs, FontWizardColourFrameShowsItsPictureOnTheColour)
{
    TEditPageFrm2 form(nullptr, "text");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect picture = form.imgColor->geometry();
    EXPECT_EQ(picture.size(), QSize(16, 16));
    // The 16 by 16 picture may sit one pixel off the exact centre.
    EXPECT_LE((picture.center() - form.fraBg->rect().center()).manhattanLength(), 1);

    prompts.Then(ChooseColor(QColor(0, 128, 0)));
    // The click goes through the window handle at the picture's centre, so it lands on the
    // picture. It must open exactly one colour dialog.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.fraBg->mapTo(&form, picture.center()));
    EXPECT_EQ(prompts.Shown(), 1);
    EXPECT_EQ(form.txtFontColor->text(), "#008000");
    const QImage frame = form.fraBg->grab().toImage();
    EXPECT_EQ(frame.pixel(4, 4), qRgb(0, 128, 0)) << "the colour inside the margin";
    EXPECT_EQ(frame.pixel(picture.left() + 4, picture.top() + 4), form.imgColor->pixmap().toImage().pixel(4, 4))
        << "the picture over it";
}

TEST_F(HtmlPageDialogs, FontWizardResultAndHistory)
{
    {
        TEditPageFrm2 seed;
        // The history is seeded through a form that is gone before Execute. Save stores it, so the
        // next form loads "Verdana".
        seed.History()->Strings()->Add("Verdana");
        seed.History()->Save();
    }
    prompts.Then([](QDialog& Dialog) {
        auto& form = static_cast<TEditPageFrm2&>(Dialog);
        EXPECT_EQ(form.cbFont->count(), 1);
        EXPECT_EQ(form.cbFont->itemText(0), "Verdana");
        form.cbFont->setEditText("Georgia");
        form.chkBold->setChecked(true);
        form.btnOk->click();
    });
    QString html;
    EXPECT_TRUE(TEditPageFrm2::Execute(0, "", html));
    // With empty text the FONT content is "-".
    EXPECT_EQ(html, "<b><FONT FACE=\"Georgia\">-</FONT></b>");

    // The new face is at the top of the stored history; a face already there is not added again.
    prompts.Then([](QDialog& Dialog) {
        auto& form = static_cast<TEditPageFrm2&>(Dialog);
        EXPECT_EQ(form.cbFont->itemText(0), "Georgia");
        EXPECT_EQ(form.cbFont->itemText(1), "Verdana");
        // "verdana" differs from the stored face in case only, and the count staying at 2 shows it
        // is matched without regard to case.
        form.cbFont->setEditText("verdana");
        form.btnOk->click();
    });
    EXPECT_TRUE(TEditPageFrm2::Execute(0, "x", html));
    TEditPageFrm2 after;
    EXPECT_EQ(after.cbFont->count(), 2);

    // Only mode 0 gives text.
    prompts.Then([](QDialog& Dialog) {
        auto& form = static_cast<TEditPageFrm2&>(Dialog);
        form.chkBold->setChecked(true);
        form.btnOk->click();
    });
    // In mode 1 Execute returns false and html is empty, even though OK was clicked.
    EXPECT_FALSE(TEditPageFrm2::Execute(1, "x", html));
    EXPECT_EQ(html, "");
}

// A font name typed and confirmed with Return is the one given, though a remembered face begins
// with it or differs from it in case only.
TEST_F(HtmlPageDialogs, FontWizardReturnTakesTheFontAsTyped)
{
    {
        TEditPageFrm2 seed;
        seed.History()->Strings()->Add("Arial Black");
        seed.History()->Save();
    }
    // "Arial" is the start of the stored "Arial Black", and "ARIAL BLACK" differs from it in case
    // only. Both must come out exactly as typed.
    for (const char* typed : {"Arial", "ARIAL BLACK"}) {
        SCOPED_TRACE(typed);
        prompts.Then([typed](QDialog& Dialog) {
            auto& form = static_cast<TEditPageFrm2&>(Dialog);
            QTest::keyClicks(form.cbFont, typed);
            QTest::keyClick(form.cbFont, Qt::Key_Return);
        });
        QString html;
        EXPECT_TRUE(TEditPageFrm2::Execute(0, "x", html));
        EXPECT_EQ(html, QString("<FONT FACE=\"%1\">x</FONT>").arg(typed));
    }
}

// A preview plays an animation as its loop extension says, its transparent pixels showing the
// box's background; its size and the copied picture are those of the first frame.
TEST_F(HtmlPageDialogs, PreviewPlaysAnAnimationWithItsTransparencyAndCopiesTheFirstFrame)
{
    TTempTree tree;
    {
        TGIFImage gif;
        // Colour map index 0 is red, 1 is blue and 2 is green.
        for (TGIFColor colour : {TGIFColor{255, 0, 0}, TGIFColor{0, 0, 255}, TGIFColor{0, 255, 0}})
            gif.Header().ColorMap().Add(colour);
        // Red with a transparent top-left pixel, then blue; each shown for 480 ms, for ever.
        for (uint8_t fill : {0, 1}) {
            auto frame = std::make_unique<TGIFSubImage>(&gif);
            frame->SetBounds(0, 0, 6, 4);
            // Each frame is filled with its own colour index: 0 for the first frame, 1 for the
            // second.
            std::fill(frame->Data(), frame->Data() + frame->DataSize(), fill);
            if (fill == 0) {
                frame->SetPixel(0, 0, 2);
                // Only the first frame carries the loop extension.
                frame->Extensions().Add(std::make_unique<TGIFAppExtNSLoop>(frame.get()));
            }
            auto control = std::make_unique<TGIFGraphicControlExtension>(frame.get());
            control->SetDelay(40);
            if (fill == 0) {
                // Index 2 is transparent in the first frame, so its top-left pixel must show the
                // background and never green.
                control->SetTransparentColorIndex(2);
                control->SetTransparent(true);
            }
            frame->Extensions().Add(std::move(control));
            gif.Images().Add(std::move(frame));
        }
        gif.SaveToFile(tree.Path("anim.gif"));
    }

    TPicturePreview preview;
    preview.resize(100, 100);
    ASSERT_TRUE(preview.LoadFile(tree.Path("anim.gif"), "anim.gif"));
    EXPECT_EQ(preview.Image().size(), QSize(6, 4));
    EXPECT_EQ(preview.imgImg->size(), QSize(6, 4));
    const auto shown = [&](QPoint Point) { return preview.imgImg->Shown().pixel(Point); };
    const QRgb background = preview.imgImg->palette().color(QPalette::Base).rgb();
    // Pixel 3,2 lies inside both 6 by 4 frames, so it shows the colour of whichever frame is
    // current.
    ASSERT_TRUE(pumpUntil([&] { return shown({3, 2}) == qRgb(255, 0, 0); }));
    EXPECT_EQ(shown({0, 0}), background);
    EXPECT_TRUE(pumpUntil([&] { return shown({3, 2}) == qRgb(0, 0, 255); })) << "the second frame follows";
    EXPECT_TRUE(pumpUntil([&] { return shown({3, 2}) == qRgb(255, 0, 0); })) << "and the first again";

    // Copy puts a 6 by 4 image, the size of the first frame, on the clipboard.
    preview.popmniCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(6, 4));
    // Clear drops the animation and shrinks the image control to zero size.
    preview.Clear();
    EXPECT_EQ(preview.imgImg->Animation(), nullptr);
    EXPECT_EQ(preview.imgImg->size(), QSize(0, 0));
}

} // namespace
