// The print module: loaded from beside the program when the user first prints, not at start; and
// without it, each print command says that printing is not available and the program goes on.
#include "main_form_fixture.h"

#include "app/editor_area/editor_area.h"
#include "app/editor_area/print_commands.h"
#include "app/site_tree/site_tree.h"
#include "editor/preview_printer.h"
#include "editor/printer.h"
#include "editor/syntax_memo.h"
#include "platform/menus/action_list.h"
#include "platform/print/print_module.h"
#include "support/scripted_prompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <dlfcn.h>

namespace {

// Whether the print module is loaded in this process.
bool ModuleLoaded()
{
    void* library = ::dlopen(QFile::encodeName(PrintModuleFile()).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (library)
        ::dlclose(library);
    return library != nullptr;
}

// While it lives the print module is loaded from File.
class TPrintModuleFileScope {
public:
    explicit TPrintModuleFileScope(const QString& File) : previous_(SetPrintModuleFile(File)) {}
    ~TPrintModuleFileScope() { SetPrintModuleFile(previous_); }
    TPrintModuleFileScope(const TPrintModuleFileScope&) = delete;
    TPrintModuleFileScope& operator=(const TPrintModuleFileScope&) = delete;

private:
    QString previous_;
};

class PrintModule : public TMainFormTest {
protected:
    // The window started and idle, with a local document of a few lines open in the editor.
    TTarnwickFTPApp& StartedFormWithDocument()
    {
        Tree.File("doc.txt", "line 1\nline 2\nline 3\n");
        TTarnwickFTPApp& form = MakeForm();
        form.resize(900, 640);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The start-up message builds the site tree.
        EXPECT_TRUE(QTest::qWaitFor([&form] { return form.RemotePane().SiteTree().Root() != nullptr; }));
        EXPECT_TRUE(form.EditorArea().Documents().OpenDocument(Tree.Path("doc.txt"), QString()));
        form.Commands().Action("actEditPrintPreview")->setVisible(true);
        return form;
    }
};

using PrintModuleFirstUse = PrintModule;

} // namespace

// Runs in a process of its own (tests.cmake), in which nothing has printed before.
TEST_F(PrintModuleFirstUse, IsLoadedFromBesideTheProgramWhenThePageSetupFirstOpens)
{
    EXPECT_EQ(QFileInfo(PrintModuleFile()).absolutePath(), QCoreApplication::applicationDirPath());
    TTarnwickFTPApp& form = StartedFormWithDocument();
    EXPECT_FALSE(ModuleLoaded());

    QString dialog;
    TScriptedPrompts prompts;
    prompts.Then([&dialog](QDialog& Dialog) {
        dialog = QString::fromLatin1(Dialog.metaObject()->className());
        Dialog.reject();
    });
    form.Commands().Execute("actEditPrintSetup");
    EXPECT_EQ(dialog, "QPageSetupDialog");
    EXPECT_TRUE(ModuleLoaded());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(PrintModule, WithoutItThePrintCommandsSaySoAndNothingElseBreaks)
{
    TTarnwickFTPApp& form = StartedFormWithDocument();
    TSyntaxMemo& memo = *form.EditorArea().SynMemo();
    const QString missing = Tree.Path("nowhere/libhalyard-print.so");
    {
        TPrintModuleFileScope scope(missing);
        // No question, no dialog: the message alone, naming the file.
        TScriptedPrompts prompts;
        for (const char* command : {"actEditPrint", "actEditPrintSetup", "actEditPrintPreview"}) {
            SCOPED_TRACE(command);
            Messages.clear();
            form.Commands().Execute(command);
            ASSERT_EQ(Messages.size(), 1);
            EXPECT_TRUE(Messages[0].startsWith("Printing is not available: the print module could not be loaded ("))
                << Messages[0].toStdString();
            EXPECT_TRUE(Messages[0].contains(missing)) << Messages[0].toStdString();
        }
        EXPECT_EQ(prompts.Shown(), 0);
        // The editor's own printing (its print-selection key) raises the same error, and the editor
        // is as it was.
        EXPECT_THROW(memo.Print(), EPrinter);
        EXPECT_EQ(form.EditorArea().Printing().PreviewPrinter()->PageCount(), 0);
        EXPECT_EQ(form.EditorArea().Printing().PageSetup().Flags, TPageSetup().Flags);
        memo.setFocus();
        memo.SetSelStart(0);
        QTest::keyClicks(&memo, "x");
        EXPECT_EQ(memo.TextStore().GetText(0, memo.TextLength()), "xline 1\rline 2\rline 3\r");
    }
    // The module found again, printing works.
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) { Dialog.reject(); });
    form.Commands().Execute("actEditPrintPreview");
    EXPECT_EQ(form.EditorArea().Printing().PreviewPrinter()->PageCount(), 1);
}
