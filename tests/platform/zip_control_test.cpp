// The zip control: what an archive holds as python's zipfile reads it back, the events and their
// thread, abort and failures that leave an earlier archive alone, and the input gate of the wait.
#include "platform/system/name_encoding.h"
#include "platform/zip/busy_loop.h"
#include "platform/zip/zip_control.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <stdexcept>

namespace {

// Each entry of the archive as "<name bytes in hex> <size> <content's first bytes>", then
// "comment <text>", as /usr/bin/python3's zipfile reads it (its CRC check included).
QStringList ReadBack(const QString& archive)
{
    // The script exits nonzero when testzip finds a damaged entry, so a CRC mismatch fails the
    // exit-code check below along with python's stderr. Each name is re-encoded to its raw bytes,
    // as UTF-8 when flag bit 0x800 is set and as cp437 otherwise, so the hex compares the stored
    // bytes. Only the first eight content bytes are printed, decoded as latin-1 so that every byte
    // maps to one character.
    const char* script = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for i in z.infolist():
    raw = i.filename.encode('utf-8' if i.flag_bits & 0x800 else 'cp437')
    print(raw.hex(), i.file_size, z.read(i)[:8].decode('latin-1'))
print('comment', z.comment.decode())
)";
    QProcess python;
    // The archive path goes in as an argument rather than being spliced into the script text, so
    // it needs no quoting.
    python.start("/usr/bin/python3", {"-c", script, archive});
    // Waits at most 30 seconds. On a timeout the expectation fails, but whatever output exists is
    // still read and compared.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so the list ends with the
    // "comment" line.
    return QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Builds a line in ReadBack's format. For example, name "readme", size 6 and start "no dot" give
// "726561646d65 6 no dot".
QString EntryLine(const QByteArray& name, int size, const QByteArray& start)
{
    return QString("%1 %2 %3")
        .arg(QString::fromLatin1(name.toHex()))
        .arg(size)
        .arg(QString::fromLatin1(start));
}

// Sets every option a test relies on, so calling this again on the same control also resets fields
// that an earlier run changed.
void SetUpControl(TZipControl& zip, const TTempTree& tree, const QString& archive)
{
    zip.ZipFilename = tree.Path(archive);
    zip.BasePath = tree.Path("base") + "/";
    zip.FilesToProcess = "*.*";
    zip.ProcessSubfolders = true;
    zip.PreservePaths = true;
    zip.UseTempFile = true;
}

// The expected list has entries only for the five regular files below base, in byte order of their
// stored names. The empty folders, the file outside base and both links get no entry.
TEST(ZipControl, PacksFilesRelativeByteForByteWithoutLinksAndWithTheComment)
{
    TTempTree tree;
    // DecodeName turns these raw bytes into the QString that names the file on disk. The expected
    // hex shows the archive keeps the original bytes.
    const QByteArray latin1Name = "caf\xE9.txt"; // not UTF-8
    tree.File("base/readme", "no dot");
    tree.File("base/sub/b.txt", "bravo");
    tree.File("base/sub/deeper/c.bin", QByteArray(70000, 'c'));
    tree.File("base/" + DecodeName(latin1Name), "latin");
    tree.File("base/sub/\xC3\xBC.txt", "utf8"); // ü, valid UTF-8
    tree.Folder("base/empty");
    tree.Folder("base/only-folders/nested");
    // This file is reachable from base only through linked-folder, and it must not appear in the
    // archive.
    tree.File("outside/secret.txt", "secret");
    // This link to readme must not add a second copy of readme's content under the link's name.
    tree.Link("base/link.txt", "readme");
    tree.Link("base/linked-folder", tree.Path("outside"));

    TZipControl zip;
    SetUpControl(zip, tree, "site.zip");
    zip.OnZipComment = [](TObject*, QString& comment) {
        comment = "Archived Site: 127.0.0.1, Folder: /x/ with Tarnwick Halyard FTP 5.2";
    };
    const int code = zip.Zip();
    // ErrorDescription turns the code into text, so a failure shows its reason.
    ASSERT_EQ(code, 0) << zip.ErrorDescription(0, code).toStdString();

    EXPECT_EQ(ReadBack(tree.Path("site.zip")),
              (QStringList{EntryLine(latin1Name, 5, "latin"), EntryLine("readme", 6, "no dot"),
                           EntryLine("sub/b.txt", 5, "bravo"), EntryLine("sub/deeper/c.bin", 70000, "cccccccc"),
                           EntryLine("sub/\xC3\xBC.txt", 4, "utf8"),
                           "comment Archived Site: 127.0.0.1, Folder: /x/ with Tarnwick Halyard FTP 5.2"}));
    // Only the finished archive is left in the tree's top folder, so no temporary file remains
    // after packing with UseTempFile.
    EXPECT_EQ(QDir(tree.Path()).entryList(QDir::Files), QStringList{"site.zip"});
}

TEST(ZipControl, OptionsNarrowWhatIsPacked)
{
    TTempTree tree;
    tree.File("base/a.txt", "a");
    tree.File("base/b.log", "b");
    tree.File("base/sub/c.txt", "c");

    TZipControl zip;
    SetUpControl(zip, tree, "flat.zip");
    // The "*.txt" mask drops b.log. With PreservePaths off, sub/c.txt is stored as plain "c.txt".
    // The comment line is empty because no OnZipComment handler is set.
    zip.FilesToProcess = "*.txt";
    zip.PreservePaths = false;
    ASSERT_EQ(zip.Zip(), 0);
    EXPECT_EQ(ReadBack(tree.Path("flat.zip")),
              (QStringList{EntryLine("a.txt", 1, "a"), EntryLine("c.txt", 1, "c"), "comment "}));

    // SetUpControl restores the "*.*" mask and PreservePaths, so this run differs only in
    // ProcessSubfolders. The result is that b.log comes back and sub/c.txt is left out.
    SetUpControl(zip, tree, "top.zip");
    zip.ProcessSubfolders = false;
    ASSERT_EQ(zip.Zip(), 0);
    EXPECT_EQ(ReadBack(tree.Path("top.zip")),
              (QStringList{EntryLine("a.txt", 1, "a"), EntryLine("b.log", 1, "b"), "comment "}));
}

TEST(ZipControl, EventsComeOnTheGuiThreadInOrder)
{
    TTempTree tree;
    tree.File("base/one", QByteArray(3000, '1'));
    tree.File("base/two", "");

    TZipControl zip;
    SetUpControl(zip, tree, "events.zip");
    QStringList seen;
    bool offGuiThread = false;
    // Every handler calls this. A single call from another thread sets the flag for good through
    // |=.
    auto onGui = [&] { offGuiThread |= QThread::currentThread() != qApp->thread(); };
    zip.OnZipComment = [&](TObject*, QString&) { onGui(), seen << "comment"; };
    zip.OnFileStatus = [&](TObject* sender, const QString& name, qint64 bytes) {
        onGui();
        // Reads the operation through the sender, which shows what the control reports while it
        // packs.
        seen << QString("file %1 %2 op %3")
                    .arg(name)
                    .arg(bytes)
                    .arg(static_cast<TZipControl*>(sender)->CurrentOperation());
    };
    TZipGlobalStatus last;
    zip.OnGlobalStatus = [&](TObject*, const TZipGlobalStatus& status) { onGui(), last = status; };
    zip.OnProcessCompleted = [&](TObject* sender) {
        onGui();
        seen << QString("completed op %1").arg(static_cast<TZipControl*>(sender)->CurrentOperation());
    };

    ASSERT_EQ(zip.Zip(), 0);
    EXPECT_FALSE(offGuiThread);
    // The comment handler runs first. Each file then gives two status events, one at 0 bytes and
    // one at its full size; "two" is empty, so both of its events show 0. The operation reads 3
    // during the file events and 0 when completion fires.
    EXPECT_EQ(seen, (QStringList{"comment", "file one 0 op 3", "file one 3000 op 3", "file two 0 op 3",
                                 "file two 0 op 3", "completed op 0"}));
    // The last global status covers both files: 3000 + 0 bytes, which is 100 percent.
    EXPECT_EQ(last.FilesTotal, 2);
    EXPECT_EQ(last.FilesProcessed, 2);
    EXPECT_EQ(last.BytesTotal, 3000);
    EXPECT_EQ(last.BytesProcessed, 3000);
    EXPECT_EQ(last.BytesPercent, 100);
}

TEST(ZipControl, AbortFromGlobalStatusGives518AndKeepsTheEarlierArchive)
{
    TTempTree tree;
    for (const char* name : {"base/a", "base/b", "base/c", "base/d"})
        tree.File(name, QByteArray(300000, 'z'));
    // This archive exists before the run, and the abort must leave it byte for byte unchanged.
    const QByteArray earlier = "an earlier archive of the same day";
    tree.File("day.zip", earlier);

    TZipControl zip;
    SetUpControl(zip, tree, "day.zip");
    int completed = 0;
    // Sets Abort at the first global status, so packing stops soon after it starts.
    zip.OnGlobalStatus = [&](TObject*, const TZipGlobalStatus&) { zip.Abort = true; };
    zip.OnProcessCompleted = [&](TObject*) { ++completed; };

    // An aborted run still fires OnProcessCompleted exactly once and returns the cancel code
    // instead of 0.
    EXPECT_EQ(zip.Zip(), ZipResultCancelled);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(zip.ErrorDescription(0, ZipResultCancelled).isEmpty());
    EXPECT_EQ(tree.Read("day.zip"), earlier);
    EXPECT_EQ(QDir(tree.Path()).entryList(QDir::Files), QStringList{"day.zip"}); // no temporary file left

    // The next call starts afresh.
    zip.OnGlobalStatus = nullptr;
    // Abort is still true at this point. The 0 result therefore shows that Zip clears it when a
    // new run starts, and this run replaces day.zip.
    EXPECT_EQ(zip.Zip(), 0);
}

TEST(ZipControl, FailuresGiveACodeWithItsReasonAndLeaveTheEarlierArchive)
{
    struct Case {
        const char* what;
        const char* base;
        const char* archive;
        const char* reason;
    };
    // Each case keeps an earlier out.zip that must survive. A missing target folder fails while
    // creating the temporary file, a missing base folder is named in the text, and a base holding
    // only empty folders reports that there are no files.
    const Case cases[] = {
        {"target folder missing", "base", "missing/out.zip", "Failure to create temporary file"},
        {"base folder missing", "nowhere", "out.zip", "nowhere"},
        {"only empty folders", "empty-tree", "out.zip", "No files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTempTree tree(c.what);
        tree.File("base/a.txt", "a");
        tree.Folder("empty-tree/x/y");
        tree.File("out.zip", "earlier");

        TZipControl zip;
        SetUpControl(zip, tree, c.archive);
        // Replaces the base path set by SetUpControl, this time without a trailing "/".
        zip.BasePath = tree.Path(c.base);
        const int code = zip.Zip();
        EXPECT_NE(code, 0);
        // A failure must give its own code, distinct from the one for cancelling.
        EXPECT_NE(code, ZipResultCancelled);
        EXPECT_TRUE(zip.ErrorDescription(0, code).contains(c.reason))
            << zip.ErrorDescription(0, code).toStdString();
        EXPECT_EQ(tree.Read("out.zip"), "earlier");
    }
    TZipControl zip;
    EXPECT_EQ(zip.ErrorDescription(0, 9), "No such file"); // a number alone: libzip's text
}

TEST(ZipControl, AnExceptionOfAHandlerStopsThePackingAndReachesTheCaller)
{
    TTempTree tree;
    tree.File("base/a", "a");
    tree.File("base/b", "b");
    tree.File("out.zip", "earlier");

    TZipControl zip;
    SetUpControl(zip, tree, "out.zip");
    // Throws at the very first file status.
    zip.OnFileStatus = [](TObject*, const QString&, qint64) { throw std::runtime_error("handler failed"); };
    // The exception leaves Zip as it is instead of being turned into a result code.
    EXPECT_THROW(zip.Zip(), std::runtime_error);
    EXPECT_EQ(tree.Read("out.zip"), "earlier");
    // The control's operation is back to zoNone after the throw, and the earlier archive is still
    // in place.
    EXPECT_EQ(zip.CurrentOperation(), zoNone);
}

// A window that counts the keys it receives.
class KeyWindow : public QWindow {
public:
    int Keys = 0;

protected:
    // Counts every key press, whichever key it is.
    void keyPressEvent(QKeyEvent*) override { ++Keys; }
};

// While TBusyLoop runs, windows shown before it started get no key input, and windows shown during
// the loop do.
TEST(ZipControl, WhileWaitingOnlyWindowsShownMeanwhileTakeInput)
{
    KeyWindow before;
    before.show();
    KeyWindow during;
    bool timerRan = false;
    {
        TBusyLoop loop;
        // A zero-delay single shot runs only once the loop processes events, so during is shown
        // after the loop has started.
        QTimer::singleShot(0, [&] {
            timerRan = true;
            during.show();
            for (QWindow* window : {static_cast<QWindow*>(&before), static_cast<QWindow*>(&during)}) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers at once, so the counts are final when the loop quits.
                QCoreApplication::sendEvent(window, &press);
            }
            loop.Quit();
        });
        // Returns after Quit is called in the timer. The enclosing block then destroys the loop
        // before the checks below.
        loop.Run();
    }
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(before.Keys, 0);
    EXPECT_EQ(during.Keys, 1);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&before, &press);
    EXPECT_EQ(before.Keys, 1); // the gate ends with the loop
}

} // namespace
