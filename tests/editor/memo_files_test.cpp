// The editor control's loading and saving: line ends in and out by save format, the block
// boundary, bytes that must survive, short writes and their retries, and files replaced whole.
#include "editor/custom_syntax_memo.h"
#include "editor/document/memo_strings.h"
#include "editor/document/syntax_memo_error.h"
#include "editor/search/search_text.h"

#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Saved(TCustomSyntaxMemo& Memo)
{
    TMemoryStream stream;
    Memo.SaveToStream(stream);
    return QByteArray(stream.Memory(), qsizetype(stream.Size()));
}

void Load(TCustomSyntaxMemo& Memo, const QByteArray& Bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(Bytes.constData(), Bytes.size());
    stream.SetPosition(0);
    Memo.LoadFromStream(stream);
}

QByteArray FileBytes(const QString& Name)
{
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& Name, const QByteArray& Bytes)
{
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// A memory stream that takes at most Limit bytes of each write for its first Short writes.
class TShortStream : public TMemoryStream {
public:
    TShortStream(std::int64_t Limit, int Short) : limit_(Limit), short_(Short) {}
    int Writes = 0;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override
    {
        ++Writes;
        if (Writes > short_)
            return TMemoryStream::Write(Buffer, Count);
        return TMemoryStream::Write(Buffer, std::min(Count, limit_));
    }

private:
    std::int64_t limit_;
    int short_;
};

QByteArray Contents(TMemoryStream& Stream)
{
    return QByteArray(Stream.Memory(), qsizetype(Stream.Size()));
}

} // namespace

TEST(MemoFiles, AnyLineEndsLoadToOneStoreAndEachFormatWritesItsOwn)
{
    // LF, CR, CR LF, LF CR and a mix of them: the same lines.
    const QByteArray sources[] = {"a\nb\n\nc", "a\rb\r\rc", "a\r\nb\r\n\r\nc", "a\n\rb\n\r\n\rc", "a\r\nb\n\r\rc"};
    struct Case {
        TSaveFormat format;
        TSelLineStyle style;
        QByteArray bytes;
    };
    const Case cases[] = {
        {sfTEXT, lsCRLF, "a\r\nb\r\n\r\nc"},
        {sfTEXT, lsLF, "a\rb\r\rc"},
        {sfUNIX, lsCRLF, "a\nb\n\nc"},
        {sfUNIX, lsLF, "a\nb\n\nc"},
    };
    for (const QByteArray& source : sources) {
        for (const Case& c : cases) {
            TCustomSyntaxMemo memo;
            memo.TextStore().SelLineStyle = c.style;
            memo.SaveFormat = c.format;
            Load(memo, source);
            EXPECT_EQ(Saved(memo), c.bytes) << source.toStdString() << " as " << c.format << "/" << c.style;
        }
    }

    // A last line keeps its line end, or its lack of one.
    TCustomSyntaxMemo memo;
    memo.SaveFormat = sfUNIX;
    Load(memo, "last\r\n");
    EXPECT_EQ(Saved(memo), QByteArray("last\n"));
    Load(memo, "last");
    EXPECT_EQ(Saved(memo), QByteArray("last"));
}

TEST(MemoFiles, AnEditedDocumentIsSavedWithTheLineEndsItsFileHad)
{
    const QByteArray block(8191, 'x');
    struct Case {
        QByteArray loaded;
        QByteArray saved; // after a line "n" was typed in front
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "n\r\na\r\nb\r\n"},
        {"a\nb\n", "n\na\nb\n"},
        {"a\rb\r", "n\ra\rb\r"},
        // The first line end decides for a file that mixes them.
        {"a\r\nb\nc\r", "n\r\na\r\nb\r\nc\r\n"},
        {"a\rb\r\n", "n\ra\rb\r"},
        {"a\n\rb", "n\na\nb"},
        // Without a line end, as a new document.
        {"a", "n\na"},
        {"", "n\n"},
        // A first line end at the end of the first read block, whole or cut by the block.
        {block + "\r\ny", "n\r\n" + block + "\r\ny"},
        {block + "\r", "n\r" + block + "\r"},
    };
    for (const Case& c : cases) {
        TCustomSyntaxMemo memo;
        Load(memo, c.loaded);
        memo.SetSelection(0, 0);
        memo.ReplaceSelection("n\r");
        EXPECT_EQ(Saved(memo), c.saved) << c.loaded.left(12).toStdString();
    }

    // A document emptied for new text (as a new tab), or given its text by the program, ends its
    // lines in LF, and a format asked for by name still holds.
    TCustomSyntaxMemo memo;
    Load(memo, "a\r\nb");
    memo.Clear();
    memo.ReplaceSelection("c\rd");
    EXPECT_EQ(Saved(memo), QByteArray("c\nd"));
    Load(memo, "a\r\nb");
    memo.Lines().SetText("e\r\nf");
    EXPECT_EQ(Saved(memo), QByteArray("e\nf"));
    Load(memo, "a\nb");
    memo.SaveFormat = sfTEXT;
    EXPECT_EQ(Saved(memo), QByteArray("a\r\nb"));
}

TEST(MemoFiles, ACrLfPairAcrossTheReadBlockStaysOneLineEnd)
{
    QByteArray text(8191, 'x');
    text += "\r\ny"; // CR is byte 8192, LF byte 8193
    TCustomSyntaxMemo memo;
    Load(memo, text);
    EXPECT_EQ(memo.GetText(), text.toStdString());
    memo.SaveFormat = sfUNIX;
    EXPECT_EQ(Saved(memo), QByteArray(8191, 'x') + "\ny");
}

TEST(MemoFiles, EveryByteValueIsSavedAsItWasLoaded)
{
    const QByteArray multiByte = "caf\xc3\xa9 \xe2\x82\xac\n\xf0\x9f\x98\x80 end\n";
    TCustomSyntaxMemo whole;
    Load(whole, multiByte);
    EXPECT_EQ(Saved(whole), multiByte);

    // Each byte at the start of the text, inside lines and as the last byte, in a file with LF
    // line ends; a CR is a line end of its own, and the first line end decides.
    for (int value = 0; value < 256; ++value) {
        const char b = char(value);
        QByteArray loaded;
        loaded += b;
        loaded += "a" + QByteArray(1, b) + "z\nmiddle\nend" + b + "!\nlast" + b;
        QByteArray expected = loaded;
        if (b == '\r')
            expected.replace('\n', '\r');
        const std::string label = "byte " + std::to_string(value);

        TCustomSyntaxMemo memo;
        Load(memo, loaded);
        EXPECT_EQ(Saved(memo), expected) << label << ", unedited";

        // An edit on the middle line leaves the bytes of the others alone.
        const int middle = int(expected.indexOf("middle"));
        memo.SetSelection(middle, middle + 1);
        memo.ReplaceSelectionText("M");
        QByteArray edited = expected;
        edited[middle] = 'M';
        EXPECT_EQ(Saved(memo), edited) << label << ", after an edit elsewhere";

        // The byte typed or inserted on its own, as one character, is stored as it is.
        if (b != '\r' && b != '\n') {
            memo.SetSelection(middle, middle);
            memo.ReplaceSelectionText(std::string_view(&b, 1));
            edited.insert(middle, b);
            EXPECT_EQ(Saved(memo), edited) << label << ", inserted alone";
        }
    }
}

TEST(MemoFiles, ControlCharactersAreFoundAndCopiedAsTheyAre)
{
    // A form feed between two functions, the ESC of a terminal colour and a NUL.
    static const char raw[] = "one()\n\x0c\ntwo() \x1b[31mred\x1b[0m\x07 \0 end\n";
    const QByteArray text(raw, sizeof raw - 1);
    TCustomSyntaxMemo memo;
    Load(memo, text);
    memo.SetSelection(0, 0);
    EXPECT_EQ(memo.FindText("\x0c", foSearchNow), 6);
    EXPECT_EQ(memo.FindText("\x1b[0m", foSearchNow), text.indexOf("\x1b[0m"));
    EXPECT_EQ(memo.FindText(std::string_view("\0", 1), foSearchNow), text.indexOf('\0'));

    memo.SetSelection(6, int(text.indexOf('\0')));
    memo.CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(text.mid(6, text.indexOf('\0') - 6)));
}

TEST(MemoFiles, AnEmptyDocumentSavesNothing)
{
    TCustomSyntaxMemo memo;
    memo.ReplaceSelectionText("x");
    memo.SetSelection(-1, 0);
    memo.ClearSelection();
    ASSERT_TRUE(memo.Modified());
    TShortStream stream(0, 100); // would refuse every byte
    memo.SaveToStream(stream);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_FALSE(memo.Modified());
}

TEST(MemoFiles, AShortWriteIsRetriedFromTheStartAndFailsWhole)
{
    TCustomSyntaxMemo memo;
    Load(memo, "first\nsecond\n");
    memo.ReplaceSelectionText(">");
    ASSERT_TRUE(memo.Modified());

    // Always short: four attempts, then the error; nothing doubled, text and undo kept.
    TShortStream failing(4, 100);
    failing.WriteBuffer("HEAD", 4);
    failing.Writes = 0;
    try {
        memo.SaveToStream(failing);
        ADD_FAILURE() << "no exception";
    } catch (const EFileSaveError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Could not save text to stream"));
    }
    EXPECT_EQ(failing.Writes, 4);
    EXPECT_EQ(Contents(failing), QByteArray("HEAD>fir"));
    EXPECT_TRUE(memo.Modified());
    EXPECT_TRUE(memo.CanUndo());
    EXPECT_EQ(memo.GetText(), ">first\r\nsecond\r\n");

    // Short once: the retry writes one whole copy from the start position.
    TShortStream once(4, 2); // the head, then one short attempt
    once.WriteBuffer("HEAD", 4);
    memo.SaveToStream(once);
    EXPECT_EQ(once.Writes, 3);
    EXPECT_EQ(Contents(once), QByteArray("HEAD>first\nsecond\n"));
    EXPECT_FALSE(memo.Modified());
    EXPECT_FALSE(memo.CanUndo());

    try {
        memo.SaveToStream(static_cast<TStream*>(nullptr));
        ADD_FAILURE() << "no exception";
    } catch (const EFileSaveError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Bad TStream instance"));
    }
}

TEST(MemoFiles, FilesLoadAndSaveWhole)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("page.html"));
    WriteBytes(name, "<p>\r\nold</p>\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0640), 0);

    TCustomSyntaxMemo memo;
    memo.LoadFromFile(name);
    EXPECT_EQ(memo.GetText(), "<p>\r\nold</p>\r\n");
    EXPECT_EQ(memo.Title, name);
    memo.SetSelection(4, 7);
    memo.ReplaceSelectionText("new");
    memo.SaveToFile(name);
    EXPECT_EQ(FileBytes(name), QByteArray("<p>\r\nnew</p>\r\n"));
    EXPECT_FALSE(memo.Modified());
    EXPECT_FALSE(memo.CanUndo());
    EXPECT_EQ(memo.SelStart(), 7);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a symbolic link: the file it names changes, the link stays.
    const QString link = dir.filePath(QStringLiteral("link.html"));
    ASSERT_EQ(::symlink("page.html", QFile::encodeName(link).constData()), 0);
    memo.ReplaceSelectionText("!");
    memo.SaveToFile(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes(name), QByteArray("<p>\r\nnew!</p>\r\n"));
    EXPECT_EQ(memo.Title, link);

    // A missing file: its own text, and the document stays.
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    try {
        memo.LoadFromFile(missing);
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message, QStringLiteral("File '%1' cannot be opened for reading").arg(missing));
    }
    EXPECT_EQ(memo.GetText(), "<p>\r\nnew!</p>\r\n");
}

TEST(MemoFiles, ASaveThatFailsMidwayLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.txt"));
    const QByteArray old = "the old content\n";
    WriteBytes(name, old);
    TCustomSyntaxMemo memo;
    memo.ReplaceSelectionText(std::string(100000, 'z'));

    // Files may not grow past 4096 bytes: the write of the new file fails half way.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        memo.SaveToFile(name);
        ADD_FAILURE() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(name))) << e.Message.toStdString();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(FileBytes(name), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("big.txt")}); // no leftovers
    EXPECT_TRUE(memo.Modified());
    EXPECT_TRUE(memo.CanUndo());
}
