// The private temporary folder, exclusive temporary files, and the program's own folder.
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"
#include "platform/system/program_folder.h"
#include "platform/system/temp_files.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable for one scope.
class EnvScope {
public:
    // Remembers whether the variable was set and its old bytes before overwriting it, so the
    // destructor can restore either the old value or the unset state; the new value goes through
    // EncodeName, as the file paths in these tests do.
    EnvScope(const char* name, const QString& value) : name_(name)
    {
        const char* old = std::getenv(name);
        hadValue_ = old != nullptr;
        if (old)
            saved_ = old;
        setenv(name, EncodeName(value).constData(), 1);
    }
    ~EnvScope()
    {
        if (hadValue_)
            setenv(name_, saved_.constData(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as the caller's pointer, not copied, so the name must outlive the scope; every caller
    // here passes a string literal.
    const char* name_;
    bool hadValue_ = false;
    QByteArray saved_;
};

// Makes a fresh folder for one test under the run folder; a failed creation is reported, but the
// path is still returned.
QString NewTempFolder(const QString& name)
{
    const QString folder = testRunFolder() + "/temp-" + name;
    EXPECT_TRUE(CreateDir(folder));
    return folder;
}

// The per-user folder name the temporary-folder tests expect inside base, keyed by the effective
// user id.
QString SharedName(const QString& base)
{
    return base + "/tarnwick-halyard-" + QString::number(::geteuid());
}

// The folder's permission bits, or -1 when it is missing or a link.
int FolderMode(const QString& folder)
{
    struct stat st;
    // lstat does not follow links, so a link to a real folder fails S_ISDIR and yields -1.
    if (::lstat(EncodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    // 07777 keeps the setuid, setgid and sticky bits, so a folder set to 01777 reads back as
    // 01777, not 0777.
    return int(st.st_mode & 07777);
}

// The temporary file name after number n in GetTempFileName's sequence.
QString TempName(const QString& folder, const QString& prefix, unsigned n)
{
    // The number is written in upper-case hex without padding: prefix HFT and n = 26 give
    // HFT1A.TMP.
    return folder + "/" + prefix + QString::number(n, 16).toUpper() + ".TMP";
}

unsigned NextUnique(unsigned n)
{
    // Wraps within 16 bits and skips zero: 0xFFFF becomes 0x10000 & 0xFFFF = 0, which is then
    // turned into 1.
    n = (n + 1) & 0xFFFF;
    return n == 0 ? 1 : n;
}

} // namespace

TEST(TempFolder, IsAPrivateFolderPerUserInTheSystemTempFolder)
{
    const QString base = NewTempFolder("base");
    // TMPDIR is given with a trailing slash, yet the expected path has exactly one slash before
    // the per-user name.
    EnvScope tmpdir("TMPDIR", base + "/");
    const QString expected = SharedName(base) + "/";
    EXPECT_EQ(win::GetTempPath(), expected);
    EXPECT_EQ(FolderMode(SharedName(base)), 0700);
    ::chmod(EncodeName(SharedName(base)).constData(), 0755);
    // After the folder is widened to 0755, a second call still returns the same path and the mode
    // reads 0700 again, so the existing folder is tightened.
    EXPECT_EQ(win::GetTempPath(), expected);
    EXPECT_EQ(FolderMode(SharedName(base)), 0700);
}

TEST(TempFolder, RefusesPlantedLinksAndFoldersOthersControl)
{
    const QString target = NewTempFolder("target");
    // Each case plants something at the shared name before the first call; otherOwner makes a
    // normal folder look foreign by swapping in an owner check that rejects every uid.
    struct Case {
        const char* what;
        std::function<void(const QString& base)> plant;
        bool otherOwner;
    };
    const Case cases[] = {
        {"link to a folder",
         [&](const QString& base) {
             ::symlink(EncodeName(target).constData(), EncodeName(SharedName(base)).constData());
         },
         false},
        {"dangling link",
         [&](const QString& base) { ::symlink("/nowhere", EncodeName(SharedName(base)).constData()); },
         false},
        {"plain file",
         [&](const QString& base) { ::close(::creat(EncodeName(SharedName(base)).constData(), 0600)); },
         false},
        {"another user's folder", [&](const QString& base) { CreateDir(SharedName(base)); }, true},
        {"a folder others may write to",
         [&](const QString& base) {
             ::mkdir(EncodeName(SharedName(base)).constData(), 0700);
             ::chmod(EncodeName(SharedName(base)).constData(), 01777);
         },
         false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate base per case, numbered by index, keeps one case's planted item from
        // affecting the next.
        const QString base = NewTempFolder("planted" + QString::number(index++));
        c.plant(base);
        // Here TMPDIR has no trailing slash, unlike the first test.
        EnvScope tmpdir("TMPDIR", base);
        // The previous check is saved so it can be put back at the end of the iteration.
        const TTempOwnerCheck previous =
            c.otherOwner ? SetTempOwnerCheck([](unsigned) { return false; }) : TTempOwnerCheck();
        const QString folder = win::GetTempPath();
        ASSERT_TRUE(folder.startsWith(base + "/tarnwick-halyard-")) << folder.toStdString();
        // The chosen folder must be a different one that starts with the same prefix and is
        // created private.
        EXPECT_NE(folder, SharedName(base) + "/");
        EXPECT_EQ(FolderMode(folder.chopped(1)), 0700);
        EXPECT_EQ(win::GetTempPath(), folder); // the same one for the rest of the run
        // The target folder staying empty shows that nothing was created through the planted link.
        EXPECT_TRUE(QDir(target).isEmpty());
        if (c.otherOwner)
            SetTempOwnerCheck(previous);
    }
}

TEST(TempFiles, NamesUseThreePrefixCharactersAndAreCreatedEmptyAndPrivate)
{
    const QString folder = NewTempFolder("names");
    // Only the first three characters of a prefix are used, so htmlPreview yields htm; the number
    // has one to four hex digits, matching the 16-bit sequence.
    const QRegularExpression pattern("^" + QRegularExpression::escape(folder) +
                                     "/(HFT|~ED|htm)[0-9A-F]{1,4}\\.TMP$");
    for (const char* prefix : {"HFT", "~ED", "htmlPreview"}) {
        // The folder is passed with a trailing slash here and without one in the next test; both
        // must give names with a single slash.
        const QString name = win::GetTempFileName(folder + "/", prefix);
        EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
        struct stat st;
        ASSERT_EQ(::stat(EncodeName(name).constData(), &st), 0);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    // A folder that does not exist gives an empty string rather than a name.
    EXPECT_EQ(win::GetTempFileName(folder + "/missing", "HFT"), "");
}

TEST(TempFiles, NeverReuseAnExistingName)
{
    const QString folder = NewTempFolder("exclusive");
    const QString first = win::GetTempFileName(folder, "HFT");
    ASSERT_FALSE(first.isEmpty());
    bool ok = false;
    // Skips the folder, the slash and the three prefix characters (folder.size() + 4), then drops
    // .TMP, leaving the hex number of the first file.
    unsigned n = first.mid(folder.size() + 4).chopped(4).toUInt(&ok, 16);
    ASSERT_TRUE(ok);
    // The next three numbers are taken by files of somebody else, the fourth by a dangling link.
    QStringList planted;
    for (int i = 0; i < 3; ++i) {
        // Each planted name is the next one in the sequence after the first file, so the next call
        // meets all of them before it reaches a free number.
        n = NextUnique(n);
        planted << TempName(folder, "HFT", n);
        QFile file(planted.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    n = NextUnique(n);
    const QByteArray target = EncodeName(folder + "/target");
    // The fourth name is a link whose target does not exist yet; opening it with creation would
    // make the target file.
    ASSERT_EQ(::symlink(target.constData(), EncodeName(TempName(folder, "HFT", n)).constData()), 0);

    // The call must step past all four taken numbers and return the fifth, while the planted
    // contents stay intact and no target file appears.
    EXPECT_EQ(win::GetTempFileName(folder, "HFT"), TempName(folder, "HFT", NextUnique(n)));
    EXPECT_FALSE(QFile::exists(folder + "/target"));
    for (const QString& name : planted) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "keep");
    }
}

TEST(ProgramFolder, IsTheDataHomeFolderAndIsMadeWhenMissing)
{
    const QString data = testRunFolder() + "/data-elsewhere";
    {
        // An absolute XDG_DATA_HOME is used as the base, and the folder under it is created when
        // it is missing.
        EnvScope xdg("XDG_DATA_HOME", data);
        EXPECT_EQ(ProgramFolder(), data + "/tarnwick-halyard/");
        EXPECT_TRUE(DirectoryExists(data + "/tarnwick-halyard"));
    }
    const QString home = testRunFolder() + "/home";
    EnvScope homeScope("HOME", home);
    // A relative XDG_DATA_HOME is ignored and the folder falls back to HOME plus .local/share.
    EnvScope xdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ProgramFolder(), home + "/.local/share/tarnwick-halyard/");
    EXPECT_TRUE(DirectoryExists(home + "/.local/share/tarnwick-halyard"));
}
