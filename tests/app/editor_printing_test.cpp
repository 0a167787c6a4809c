// Printing from the editor area: the page setup's margins on the printer's page, the current
// document printed into a PDF file, the preview's pages, and the find dialog on the editor.
#include "main_form_fixture.h"

#include "app/editor_area/editor_area.h"
#include "app/editor_area/page_setup.h"
#include "app/editor_area/print_commands.h"
#include "app/status_bar_main.h"
#include "dialogs/ed_repl_frm.h"
#include "editor/pdf_printer.h"
#include "editor/preview_printer.h"
#include "editor/syntax_memo.h"
#include "platform/menus/action_list.h"
#include "platform/ui/modal_results.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

TEST(PageSetup, MarginsInThousandthsOfAnInchInsetThePage)
{
    TPageSetup setup;
    setup.MarginLeft = setup.MarginTop = setup.MarginRight = setup.MarginBottom = 1000;
    // A letter page at 600 dots per inch.
    const QRect rect = PrintRectInMargins(setup, QSize(5100, 6600), 600, 600);
    EXPECT_EQ(rect.left(), 600);
    EXPECT_EQ(rect.top(), 600);
    EXPECT_EQ(rect.right(), 5100 - 600);
    EXPECT_EQ(rect.bottom(), 6600 - 600);
    // Each side by its own margin and resolution, rounded.
    setup.MarginLeft = 250;
    setup.MarginTop = 333;
    setup.MarginRight = 0;
    setup.MarginBottom = 1500;
    EXPECT_EQ(PrintRectInMargins(setup, QSize(2550, 3300), 300, 200),
              QRect(QPoint(75, 67), QPoint(2550, 3300 - 300)));
}

class EditorPrinting : public TMainFormTest {
protected:
    // The window with a local document of Lines numbered lines open in the editor.
    TTarnwickFTPApp& FormWithDocument(int Lines)
    {
        QByteArray text;
        for (int i = 1; i <= Lines; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        Tree.File("doc.txt", text);
        TTarnwickFTPApp& form = MakeForm();
        form.resize(900, 640);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(form.EditorArea().Documents().OpenDocument(Tree.Path("doc.txt"), QString()));
        return form;
    }
};

TEST_F(EditorPrinting, PrintsTheDocumentAfterTheQuestion)
{
    TPdfPrinter pdf;
    TTarnwickFTPApp& form = FormWithDocument(150);
    QString question;
    TScriptedPrompts prompts;
    prompts.Then([&question](QDialog& Dialog) {
        question = Describe(Dialog);
        Click("&No")(Dialog);
    });
    prompts.Then(Click("&Yes"));
    form.Commands().Execute("actEditPrint");
    EXPECT_TRUE(question.contains("Would you like to print the current document 'doc.txt'?")) << question.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf.Path()));

    form.Commands().Execute("actEditPrint");
    ASSERT_TRUE(QFileInfo::exists(pdf.Path()));
    EXPECT_GE(pdf.Pages(), 2);
    const QString info = ProgramOutput("pdfinfo", {pdf.Path()});
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
    EXPECT_TRUE(pdf.Text(1).contains("line 1"));
    EXPECT_EQ(form.EditorArea().SynMemo()->Title, Tree.Path("doc.txt"));
    EXPECT_EQ(form.StatusBarMain->PanelText(3), "'doc.txt' document sent to the printer");
}

// The print dialog chooses the printer when the user asks, and when there is none to print on;
// it offers a PDF file, chosen here as a user chooses it.
TEST_F(EditorPrinting, ThePrintDialogChoosesThePrinterWhenAskedOrWithoutOne)
{
    TPdfPrinter pdf;
    TTarnwickFTPApp& form = FormWithDocument(3);
    const auto printDialog = [](QDialog& Dialog) {
        EXPECT_TRUE(qobject_cast<QPrintDialog*>(&Dialog)) << Describe(Dialog).toStdString();
    };
    const auto toPdfFile = [&](QDialog& Dialog) {
        printDialog(Dialog);
        auto* printers = Dialog.findChild<QComboBox*>("printers");
        auto* fileName = Dialog.findChild<QLineEdit*>("filename");
        ASSERT_TRUE(printers && fileName);
        const int pdfEntry = printers->findText("PDF", Qt::MatchContains);
        ASSERT_GE(pdfEntry, 0);
        printers->setCurrentIndex(pdfEntry);
        fileName->setText(pdf.Path());
        Dialog.accept();
    };
    TScriptedPrompts prompts;
    // Asked for, it comes up though a printer is set; cancelled, nothing is printed.
    prompts.Then(Click("&Choose Printer...")).Then([&](QDialog& Dialog) {
        printDialog(Dialog);
        Dialog.reject();
    });
    form.Commands().Execute("actEditPrint");
    EXPECT_FALSE(QFileInfo::exists(pdf.Path()));
    EXPECT_EQ(prompts.Shown(), 2);

    // Without a default printer, Yes brings it up, and the document goes where it says.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer, which Yes would print on";
    ProgramPrinter().setOutputFileName(QString());
    prompts.Then(Click("&Yes")).Then(toPdfFile);
    form.Commands().Execute("actEditPrint");
    ASSERT_TRUE(QFileInfo::exists(pdf.Path()));
    EXPECT_TRUE(pdf.Text(1).contains("line 1"));
    EXPECT_EQ(form.StatusBarMain->PanelText(3), "'doc.txt' document sent to the printer");
}

// A printer that cannot start the document (its file's folder is missing) is reported, and the
// status bar does not say the document went to the printer.
TEST_F(EditorPrinting, APrinterThatFailsIsNotReportedAsPrinting)
{
    TPdfPrinter pdf;
    ProgramPrinter().setOutputFileName(pdf.Path() + ".missing/printed.pdf");
    TTarnwickFTPApp& form = FormWithDocument(3);
    TScriptedPrompts prompts;
    prompts.Then(Click("&Yes"));
    form.Commands().Execute("actEditPrint");
    EXPECT_EQ(Messages, QStringList{"The printer cannot start the document"});
    EXPECT_FALSE(form.StatusBarMain->PanelText(3).contains("sent to the printer"))
        << form.StatusBarMain->PanelText(3).toStdString();
}

// The page setup's margins are measured from the paper's edges, whatever margins the printer's own
// page layout has (the PDF printer here keeps half an inch): the text starts one inch in.
TEST_F(EditorPrinting, TheMarginsAreMeasuredFromTheEdgesOfThePaper)
{
    TPdfPrinter pdf;
    TTarnwickFTPApp& form = FormWithDocument(3);
    ASSERT_EQ(form.EditorArea().Printing().PageSetup().MarginLeft, 1000);
    ASSERT_EQ(form.EditorArea().Printing().PageSetup().MarginTop, 1000);
    TScriptedPrompts prompts;
    prompts.Then(Click("&Yes"));
    form.Commands().Execute("actEditPrint");
    // The words of the first page with their boxes in points.
    const QString words = ProgramOutput("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf.Path(), "-"});
    const QRegularExpression box(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)")re");
    double left = 1e9;
    double top = 1e9;
    for (const QRegularExpressionMatch& word : box.globalMatch(words)) {
        left = std::min(left, word.captured(1).toDouble());
        top = std::min(top, word.captured(2).toDouble());
    }
    EXPECT_NEAR(left, 72, 2) << words.toStdString();
    EXPECT_NEAR(top, 72, 4) << words.toStdString();
}

TEST_F(EditorPrinting, ThePreviewPaginatesTheDocument)
{
    TPdfPrinter pdf;
    TTarnwickFTPApp& form = FormWithDocument(200);
    form.Commands().Action("actEditPrintPreview")->setVisible(true);
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) { Dialog.reject(); });
    form.Commands().Execute("actEditPrintPreview");
    TEditorArea& area = form.EditorArea();
    EXPECT_GE(area.Printing().PreviewPrinter()->PageCount(), 2);
    EXPECT_DOUBLE_EQ(area.Printing().PreviewPrinter()->TextOptions().MarginLeft, area.Printing().PageSetup().MarginLeft / 1000.0);
}

// The pages of the preview head a server document with its remote path, not with the name of its
// downloaded copy, as its printout does.
TEST_F(EditorPrinting, ThePreviewNamesAServerDocumentByItsRemotePath)
{
    TPdfPrinter pdf;
    Tree.File("~ED12.html", "<p>text</p>\n");
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TEditorArea& area = form.EditorArea();
    ASSERT_TRUE(area.Documents().OpenDocument(Tree.Path("~ED12.html"), "/www/page.html"));
    form.Commands().Action("actEditPrintPreview")->setVisible(true);
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) { Dialog.reject(); });
    form.Commands().Execute("actEditPrintPreview");
    area.Printing().PreviewPrinter()->PrintPages(0, 0);
    const QString text = pdf.Text(1);
    EXPECT_TRUE(text.contains("/www/page.html")) << text.toStdString();
    EXPECT_FALSE(text.contains("~ED12")) << text.toStdString();
    EXPECT_EQ(area.SynMemo()->Title, Tree.Path("~ED12.html"));
}

TEST_F(EditorPrinting, CancelledPageSetupKeepsTheMargins)
{
    TTarnwickFTPApp& form = MakeForm();
    TPageSetup& setup = form.EditorArea().Printing().PageSetup();
    setup.MarginLeft = 750;
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) { Dialog.reject(); });
    form.Commands().Execute("actEditPrintSetup");
    EXPECT_EQ(prompts.Shown(), 1);
    EXPECT_EQ(setup.MarginLeft, 750);
}

TEST_F(EditorPrinting, FindStartsWithTheSelectedText)
{
    TTarnwickFTPApp& form = FormWithDocument(3);
    form.ShowEditTab();
    form.EditorArea().SynMemo()->SelectAll();
    form.Commands().Execute("actEditReplace");
    TEdReplFrm* dialog = GetEdReplFrm();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Mode(), TEdReplFrm::fmReplace);
    EXPECT_TRUE(dialog->cbFindHistoryBox->currentText().startsWith("line 1"));
    dialog->hide();
}
