// OpenProgramHelp.
#include "app/program_help.h"

#include "platform/system/program_folder.h"
#include "routines/desktop/shell_routines.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString ProgramHelpFile()
{
    return ProgramFolder() + QStringLiteral("help/index.html");
}

bool OpenProgramHelp()
{
    const QString path = ProgramHelpFile();
    // The page is read from the program's embedded resources.
    QFile shipped(QStringLiteral(":/app/help/index.html"));
    QSaveFile page(path);
    // Each step runs only if the one before it succeeded. QSaveFile writes to a temporary file and
    // replaces the page only on commit, so a failed write leaves the old page in place.
    if (!QDir().mkpath(ProgramFolder() + QStringLiteral("help")) || !shipped.open(QIODevice::ReadOnly) ||
        !page.open(QIODevice::WriteOnly) || page.write(shipped.readAll()) < 0 || !page.commit())
        return false;
    // The desktop opens the written file with its default program.
    return ShellOpenFile(path, QString());
}
