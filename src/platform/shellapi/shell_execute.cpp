// ShellExecute over QDesktopServices and QProcess.
#include "platform/shellapi/shell_execute.h"

#include "platform/system/files.h"
#include "platform/system/name_encoding.h"
#include "platform/ui/message_dialogs.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty by default, in which case ShellLaunch uses LaunchForReal. SetShellLauncher hands back the
// previous launcher so it can be put back later.
TShellLauncher InstalledLauncher;

// A set Url goes to the desktop's handler. Otherwise the program starts detached and is not waited
// for.
bool LaunchForReal(const TShellLaunch& Launch)
{
    if (!Launch.Url.isEmpty())
        return QDesktopServices::openUrl(Launch.Url);
    return QProcess::startDetached(Launch.Program, Launch.Arguments, Launch.WorkingFolder);
}

bool IsUrl(const QString& File)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://|^mailto:"));
    return scheme.match(File).hasMatch();
}

// A failure is told to the user, as the desktop's shell does: the callers only learn that it failed.
std::intptr_t Failed(std::intptr_t Result, const QString& File)
{
    const QString reason = Result == win::SE_ERR_FNF ? QStringLiteral("It does not exist.")
                                                      : QStringLiteral("No program is set to open it.");
    MessageDlg(QStringLiteral("Cannot open '%1'.\n\n%2").arg(File, reason), mtError, {mbOK});
    return Result;
}

// stat follows symbolic links. Only a regular file this process may execute qualifies, so folders
// are excluded despite their x bit.
bool IsExecutableFile(const QString& File)
{
    const QByteArray name = EncodeName(File);
    struct stat st;
    return ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.constData(), X_OK) == 0;
}

} // namespace

// Double quotes toggle quoting and are dropped, and spaces or tabs outside quotes separate
// arguments. There are no escapes. For example, a "b c" "" gives a, b c and an empty argument,
// because empty quotes still start one.
QStringList SplitParameters(const QString& Parameters)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool started = false;
    for (const QChar c : Parameters) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !quoted) {
            if (started)
                arguments += current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments += current;
    return arguments;
}

TShellLauncher SetShellLauncher(TShellLauncher Launcher)
{
    return std::exchange(InstalledLauncher, std::move(Launcher));
}

// Only an empty operation or "open" (in any case) is accepted. Executables run with the split
// parameters and Directory. Other files, folders and URLs are opened through a URL, and for these
// Parameters and Directory are unused.
std::intptr_t win::ShellExecute(HWND, const QString& Operation, const QString& File,
                                const QString& Parameters, const QString& Directory, int)
{
    if (!Operation.isEmpty() && Operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return Failed(SE_ERR_NOASSOC, File);
    TShellLaunch launch;
    if (IsUrl(File)) {
        launch.Url = QUrl(File);
    } else {
        const QString path = ExpandFileName(File);
        // The message names the expanded path, not the text as given.
        if (!FileExists(path) && !DirectoryExists(path))
            return Failed(SE_ERR_FNF, path);
        if (IsExecutableFile(path)) {
            launch.Program = path;
            launch.Arguments = SplitParameters(Parameters);
            launch.WorkingFolder = Directory;
        } else {
            launch.Url = QUrl::fromLocalFile(path);
        }
    }
    // 42 stands for success because callers treat any value above 32 as success.
    return ShellLaunch(launch) ? 42 : Failed(SE_ERR_NOASSOC, File);
}

bool ShellLaunch(const TShellLaunch& Launch)
{
    // An installed launcher replaces the real launch entirely.
    const TShellLauncher launcher = InstalledLauncher ? InstalledLauncher : TShellLauncher(LaunchForReal);
    return launcher(Launch);
}
