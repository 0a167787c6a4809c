// A child process for the tests of the global settings objects: it uses them as the program does
// and ends the way the program ends.
//
//   settings_child <config folder>   prints "profiles <n>" for the server profiles it found, then
//       sets CurrentServer, adds the profile "New", the firewall entry "Default" and a bookmark,
//       and ends
//   settings_child <config folder> window   stands for a program window: loads the settings, the
//       server profiles and the bookmarks, prints "ready", then takes one step a line from
//       standard input and answers "ok" to each:
//         set <object> <property> <value>   sets a property of the settings ("settings") or of
//                                           the server profile of that name
//         delete <profile>                  deletes a server profile, as the site manager does
//         unlist <line>                     takes a line out of the settings' Extensions
//         close                             ends as the program does (every object saves itself)
//       An unknown step or object ends it with exit code 3.
#include "platform/registry/hive_store.h"
#include "settings/app_settings.h"
#include "settings/bookmarks.h"
#include "settings/firewalls.h"
#include "settings/global_objects.h"
#include "settings/upload_profiles.h"

#include <QTextStream>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void EndAsTheProgram()
{
    FreeGlobalSettings();
    THiveStore::CurrentUser().Flush();
}

int FirstRun()
{
    std::printf("profiles %d\n", UploadProfiles()->Profiles()->Count());
    AppSettings()->CurrentServer = QStringLiteral("New");
    TUploadProfileItem* profile = UploadProfiles()->Add();
    profile->ItemName = QStringLiteral("New");
    profile->Firewall = QStringLiteral("Default");
    Firewalls()->Add()->ItemName = QStringLiteral("Default");
    TBookmarkItem* bookmark = Bookmarks()->Add();
    bookmark->ItemName = QStringLiteral("BookmarkAAAAAAAAAAA");
    bookmark->Folder = QStringLiteral("/pub/");
    EndAsTheProgram();
    return 0;
}

QObject* ObjectNamed(const QString& Name)
{
    if (Name == QLatin1String("settings"))
        return AppSettings();
    return UploadProfiles()->Profiles()->FindItem(Name);
}

// Runs one step; false for a step it does not know.
bool Step(const QStringList& Words)
{
    const QString verb = Words.value(0);
    if (verb == QLatin1String("set") && Words.size() == 4) {
        QObject* object = ObjectNamed(Words[1]);
        return object && object->setProperty(Words[2].toLatin1().constData(), Words[3]);
    }
    if (verb == QLatin1String("delete") && Words.size() == 2) {
        TUploadProfileCollection& profiles = *UploadProfiles()->Profiles();
        const int index = profiles.IndexOfName(Words[1]);
        profiles.Delete(index);
        return index >= 0;
    }
    if (verb == QLatin1String("unlist") && Words.size() == 2) {
        TStrings& extensions = *AppSettings()->Extensions();
        const int index = extensions.IndexOf(Words[1]);
        if (index >= 0)
            extensions.Delete(index);
        return index >= 0;
    }
    return false;
}

int Window()
{
    AppSettings();
    UploadProfiles();
    Bookmarks();
    std::printf("ready\n");
    std::fflush(stdout);
    QTextStream input(stdin);
    for (QString line = input.readLine(); !line.isNull(); line = input.readLine()) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words == QStringList{QStringLiteral("close")}) {
            EndAsTheProgram();
            return 0;
        }
        if (!Step(words))
            return 3;
        std::printf("ok\n");
        std::fflush(stdout);
    }
    return 3;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
        return 2;
    setenv("XDG_CONFIG_HOME", argv[1], 1);
    if (argc == 2)
        return FirstRun();
    return std::string(argv[2]) == "window" ? Window() : 2;
}
