// ShellExecute: what is opened by the desktop's handler, what is started as a program and with
// which arguments, and the failures; and the special folders.
#include "platform/shellapi/shell_execute.h"
#include "platform/shellapi/special_folders.h"

#include "support/launch_recorder.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <vector>

using namespace win;

// A file with the owner execute bit is started as a program, with Parameters split into an
// argument vector. Anything else, whether a plain file, a folder or a URL, is handed to the
// desktop as a URL, and its parameters are ignored.
TEST(ShellExecute, ProgramsGetAnArgumentVectorEverythingElseGoesToTheDesktop)
{
    TTempTree tree;
    tree.File("tool.sh", "#!/bin/sh\n");
    // Only the owner execute bit is set, and that alone makes tool.sh count as a program.
    QFile::setPermissions(tree.Path("tool.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    tree.File("page; rm -rf x.html");
    const struct {
        QString file;
        QString parameters;
        QUrl url;
        QString program;
        QStringList arguments;
    } cases[] = {
        {tree.Path("tool.sh"), "a \"b c\"  d;e \"\"", {}, tree.Path("tool.sh"), {"a", "b c", "d;e", ""}},
        {tree.Path("tool.sh"),
         "\"/home/me/My Files/a.txt\"",
         {},
         tree.Path("tool.sh"),
         {"/home/me/My Files/a.txt"}},
        {tree.Path("page; rm -rf x.html"),
         "ignored",
         QUrl::fromLocalFile(tree.Path("page; rm -rf x.html")),
         {},
         {}},
        {tree.Path(), {}, QUrl::fromLocalFile(tree.Path()), {}, {}},
        {"https://example.invalid/help/", {}, QUrl("https://example.invalid/help/"), {}, {}},
        {"mailto:someone@example.invalid", {}, QUrl("mailto:someone@example.invalid"), {}, {}},
    };
    // For the first case, quotes group "b c" into one argument, the double space is one separator,
    // ";" stays inside "d;e", and "" gives an empty argument. The file whose name holds ";" is not
    // executable, so its whole name goes into one file URL and "ignored" is dropped.
    for (const auto& c : cases) {
        TLaunchRecorder recorder;
        // A result above 32 means success, as with ShellExecute on Windows.
        EXPECT_GT(ShellExecute(nullptr, "open", c.file, c.parameters, {}, SW_SHOWNORMAL), 32)
            << c.file.toStdString();
        ASSERT_EQ(recorder.launches.size(), 1u);
        EXPECT_EQ(recorder.launches[0].Url, c.url);
        EXPECT_EQ(recorder.launches[0].Program, c.program);
        EXPECT_EQ(recorder.launches[0].Arguments, c.arguments);
    }
}

// Each failure is told in an error box that names the file and the reason, as the desktop's
// shell does, besides the result the caller gets.
TEST(ShellExecute, Failures)
{
    TTempTree tree;
    tree.File("doc.txt");
    std::vector<QString> told;
    // Records the dialog's text and then presses OK, so each failure box is both checked and
    // closed.
    const auto note = [&told](QDialog& Dialog) {
        told.push_back(Describe(Dialog));
        Click("OK")(Dialog);
    };
    {
        TScriptedPrompts prompts;
        // Three prompts are scripted, one for each failing call. The successful call in between
        // must not show a box.
        prompts.Then(note).Then(note).Then(note);
        TLaunchRecorder recorder;
        EXPECT_EQ(ShellExecute(nullptr, "open", tree.Path("missing.txt"), {}, {}, SW_SHOWNORMAL), SE_ERR_FNF);
        // The "print" verb has no handler, so it fails with SE_ERR_NOASSOC before anything is
        // launched.
        EXPECT_EQ(ShellExecute(nullptr, "print", tree.Path("doc.txt"), {}, {}, SW_SHOWNORMAL),
                  SE_ERR_NOASSOC);
        EXPECT_TRUE(recorder.launches.empty());
        // An empty verb acts as "open" and succeeds.
        EXPECT_GT(ShellExecute(nullptr, "", tree.Path("doc.txt"), {}, {}, SW_SHOWNORMAL), 32);
        // This recorder is built with false. The expected SE_ERR_NOASSOC and the third box show
        // that the launch is refused.
        TLaunchRecorder failing(false);
        EXPECT_EQ(ShellExecute(nullptr, "open", tree.Path("doc.txt"), {}, {}, SW_SHOWNORMAL), SE_ERR_NOASSOC);
    }
    ASSERT_EQ(told.size(), 3u);
    EXPECT_TRUE(told[0].contains("Cannot open '" + tree.Path("missing.txt") + "'.\n\nIt does not exist."))
        << told[0].toStdString();
    for (const QString& text : {told[1], told[2]})
        EXPECT_TRUE(text.contains("Cannot open '" + tree.Path("doc.txt") + "'.\n\nNo program is set to open it."))
            << text.toStdString();
}

TEST(ShellExecute, SpecialFolders)
{
    EXPECT_EQ(SHGetSpecialFolderPath(CSIDL_DESKTOP),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(SHGetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), SHGetSpecialFolderPath(CSIDL_DESKTOP));
    EXPECT_EQ(SHGetSpecialFolderPath(CSIDL_PERSONAL),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // This value gets an empty path.
    EXPECT_EQ(SHGetSpecialFolderPath(0x0002), QString());
}
