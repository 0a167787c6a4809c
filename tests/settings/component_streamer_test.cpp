// Storages, the component streamer, history lists and position stores.
#include "settings/component_position.h"
#include "settings/component_stream.h"
#include "settings/streamable_strings.h"

#include "persisted_types.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/rtl/streams.h"
#include "platform/system/files.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

const QString SearchDialogKey = "Software\\Tarnwick Software\\Halyard FTP 5\\Dialogs\\Search\\";

// Callers pass .get(), so the list is freed at the end of that statement.
std::unique_ptr<TStringList> List(const QStringList& Lines)
{
    auto list = std::make_unique<TStringList>();
    for (const QString& line : Lines)
        list->Add(line);
    return list;
}

// Test files go to the test run folder, not the working directory.
QString FileIn(const QString& Name)
{
    return testRunFolder() + "/" + Name;
}

QByteArray FileBytes(const QString& Name)
{
    QFile file(Name);
    // A file that cannot be opened gives an empty array, so a missing file simply compares unequal
    // to the expected bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A position store with a stored property of its own, as the settings object is.
class TCaptionedPosition : public TComponentPosition {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    // Load runs here instead of in the base constructor, because inside a base constructor virtual
    // calls still resolve to the base class and would not see Caption.
    TCaptionedPosition(const QString& Key) : TComponentPosition(nullptr, skRegistry, Key, TDeferLoad{})
    {
        Caption = "set before loading";
        Load();
    }
    // Saving in this destructor keeps Caption part of the object while it is written; by the time
    // the base destructor runs, the derived part is gone.
    ~TCaptionedPosition() override { SaveOnDestroy(); }

    QString Caption;
};

} // namespace

// The cut is by index and happens before empty lines are removed. With max 10, fifteen lines keep
// indexes 0 to 10, which is 11 lines. Max 0 still keeps one line.
TEST(StreamableStrings, TrimKeepsIndexesUpToMaxStringsWithoutEmptyLines)
{
    TRegistryScope scope;
    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen += QString::number(i);
    const struct {
        int max;
        QStringList lines;
        QStringList kept;
    } cases[] = {
        {10, fifteen, fifteen.mid(0, 11)},
        {10, {"", "a", "", "b", ""}, {"a", "b"}},
        {1, {"a", "", "b", "c"}, {"a"}}, // indexes count before empty lines go
        {0, {"a", "b"}, {"a"}},
    };
    // One object serves every case, and AutoSave off keeps the last case from being saved when it
    // is freed.
    TStreamableStrings history(nullptr, SearchDialogKey, nullptr);
    history.AutoSave = false;
    for (const auto& c : cases) {
        history.SetMaxStrings(c.max);
        history.SetStrings(List(c.lines).get());
        EXPECT_EQ(Lines(*history.Strings()), c.kept) << c.max;
    }
}

TEST(StreamableStrings, LoadsAfterTheInitialLinesAndKeepsItsMaximum)
{
    TRegistryScope scope;
    {
        // With nothing stored, the initial lines are used with their empty line dropped, and the
        // maximum is 10.
        TStreamableStrings history(nullptr, SearchDialogKey, List({"a", "", "b"}).get()); // nothing stored yet
        EXPECT_EQ(history.MaxStrings(), 10);
        EXPECT_EQ(Lines(*history.Strings()), (QStringList{"a", "b"}));
        history.Strings()->Insert(0, "new");
    }
    {
        // The block above saved on being freed: MaxStrings sits at the top level, and the lines
        // are in the Strings section as Strings0, Strings1 and so on.
        TRegIniFile ini(SearchDialogKey);
        EXPECT_EQ(ini.ReadString("", "MaxStrings", {}), "10");
        EXPECT_EQ(ini.ReadString("Strings", "Strings0", {}), "new");
        EXPECT_EQ(ini.ReadString("Strings", "Strings2", {}), "b");
        ini.DeleteValue("MaxStrings"); // as an older version left it
    }
    {
        // Without a stored MaxStrings the default 10 is used, and the stored lines are loaded.
        TStreamableStrings history(nullptr, SearchDialogKey, nullptr);
        EXPECT_EQ(history.MaxStrings(), 10);
        EXPECT_EQ(Lines(*history.Strings()), (QStringList{"new", "a", "b"}));
    }
    {
        TRegIniFile ini(SearchDialogKey);
        ini.WriteInteger("", "MaxStrings", 1);
    }
    // The stored maximum 1 overrides the default. The initial "first" comes ahead of the stored
    // lines, and trimming to indexes 0 and 1 leaves "first" and "new".
    TStreamableStrings history(nullptr, SearchDialogKey, List({"first"}).get());
    EXPECT_EQ(history.MaxStrings(), 1);
    EXPECT_EQ(Lines(*history.Strings()), (QStringList{"first", "new"}));
    // Keeps the trimmed list from replacing the stored one when freed.
    history.AutoSave = false;
}

TEST(ComponentPosition, StartsAtZeroAndSavesWhenFreed)
{
    TRegistryScope scope;
    const QString key = "Software\\Tarnwick Software\\Halyard FTP 5\\Dialogs\\Servers\\";
    {
        // A fresh store reads all zeros; freeing it writes exactly the four values Left, Top,
        // Height and Width.
        TComponentPosition position(nullptr, skRegistry, key);
        // The OR is zero only if each of the four bounds is zero.
        EXPECT_EQ(position.Left() | position.Top() | position.Height() | position.Width(), 0);
        position.SetBounds(10, 20, 300, 400);
    }
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, false));
        TStringList names;
        reg.GetValueNames(names);
        EXPECT_EQ(Lines(names), (QStringList{"Left", "Top", "Height", "Width"}));
    }
    {
        TComponentPosition position(nullptr, skRegistry, key);
        EXPECT_EQ(position.Left(), 10);
        EXPECT_EQ(position.Top(), 20);
        EXPECT_EQ(position.Width(), 300);
        EXPECT_EQ(position.Height(), 400);
        position.SetLeft(-1);
        position.AutoSave = false; // freed without saving
    }
    TComponentPosition position(nullptr, skRegistry, key);
    // Still 10, because the -1 above was never saved.
    EXPECT_EQ(position.Left(), 10);

    // A default-made store copies all four bounds through Assign, and refuses a string list or a
    // null source with EConvertError.
    TComponentPosition copy;
    copy.Assign(&position);
    EXPECT_EQ(copy.Height(), 400);
    TStringList other;
    EXPECT_THROW(copy.Assign(&other), EConvertError);
    EXPECT_THROW(copy.Assign(nullptr), EConvertError);
}

TEST(ComponentPosition, DescendantLoadsAndSavesItsOwnPropertiesToo)
{
    TRegistryScope scope;
    {
        TCaptionedPosition position(SearchDialogKey);
        EXPECT_EQ(position.Caption, ""); // loading overwrites what the constructor set
        position.Caption = "Find";
        position.SetLeft(5);
    }
    TCaptionedPosition position(SearchDialogKey);
    EXPECT_EQ(position.Caption, "Find");
    EXPECT_EQ(position.Left(), 5);
}

// With skFile the bounds go into one binary component stream in the named file, and the file is
// compared byte for byte. Height 70000 does not fit in 16 bits and Top is negative, and the reload
// shows both come back.
TEST(ComponentPosition, FileStorageWritesTheComponentStream)
{
    TRegistryScope scope;
    const QString file = FileIn("position.cfg");
    {
        TComponentPosition position(nullptr, skFile, file);
        position.Name = "Pos";
        position.SetBounds(10, -2, 300, 70000);
    }
    static const char expected[] = "TPF0\x12TComponentPosition\x03Pos"
                                   "\x04Left\x02\x0A"
                                   "\x03Top\x02\xFE"
                                   "\x06Height\x04\x70\x11\x01\x00"
                                   "\x05Width\x03\x2C\x01"
                                   "\x00\x00";
    EXPECT_EQ(FileBytes(file), QByteArray(expected, sizeof expected - 1));
    TComponentPosition position(nullptr, skFile, file);
    EXPECT_EQ(position.Height(), 70000);
    EXPECT_EQ(position.Top(), -2);
    // File storage reports GetKind as true, and GetName is the file path given.
    EXPECT_TRUE(position.GetKind());
    EXPECT_EQ(position.GetName(), file);
}

// A value equal to its declared default is not written, so Number 3 is absent from the file and
// loading leaves the target's 8. Items and lines already in the target are replaced, not added to.
TEST(FileStorage, EveryKindComesBackAndDefaultsAreLeftOut)
{
    const QString file = FileIn("object.cfg");
    TTestObject object;
    object.Number = 3; // the declared default
    object.Flag = true;
    object.Mode = TTestObject::mdSecond;
    // A NUL and a lone surrogate inside the text must come back unchanged.
    object.Text = QString("a") + QChar(0) + QChar(0xD800) + "\xFF";
    object.Nested.Host = "h";
    object.AddItem("B", 1);
    object.AddItem("", 2);
    // The trailing newline adds no fourth line, but the empty middle line is kept.
    object.Lines.SetText("x\n\nz\n");
    TStorageCfg2 storage(file);
    storage.Save(&object);
    EXPECT_FALSE(FileBytes(file).contains("Number"));
    EXPECT_TRUE(FileBytes(file).contains("\x04Mode\x07\x08mdSecond"));

    TTestObject loaded;
    loaded.Number = 8;
    loaded.AddItem("dropped", 5);
    loaded.Lines.Add("dropped");
    ASSERT_TRUE(storage.Load(&loaded));
    EXPECT_EQ(loaded.Number, 8); // left out, so unchanged
    EXPECT_TRUE(loaded.Flag);
    EXPECT_EQ(loaded.Mode, TTestObject::mdSecond);
    EXPECT_EQ(loaded.Text, object.Text);
    EXPECT_EQ(loaded.Nested.Host, "h");
    ASSERT_EQ(loaded.Items.Count(), 2);
    EXPECT_EQ(loaded.Item(0)->ItemName, "B");
    EXPECT_EQ(loaded.Item(1)->Port, 2);
    EXPECT_EQ(Lines(loaded.Lines), (QStringList{"x", "", "z"}));
}

TEST(FileStorage, MissingOrDamagedFilesLoadNothing)
{
    TTestObject object;
    object.Number = 12;
    object.Text = "text";
    object.AddItem("item", 1);
    object.Lines.Add("line");
    TMemoryStream stream;
    WriteComponentStream(stream, &object);
    const QByteArray whole(stream.Memory(), qsizetype(stream.Size()));

    // Every cut of the stream, a wrong signature and an unknown value type are refused whole.
    QByteArray wrongType = whole;
    // The byte right after the six letters of "Number" is its value type; it is overwritten with a
    // type the reader refuses.
    wrongType[wrongType.indexOf("Number") + 6] = '\x05';
    QList<QByteArray> damaged = {"TPF1" + whole.mid(4), wrongType};
    // Sizes from 0 up to one byte short of the whole, so the empty stream is tried too.
    for (qsizetype size = 0; size < whole.size(); ++size)
        damaged += whole.left(size);
    TTestObject target;
    target.Number = 1;
    // Each refusal must leave target exactly as it was: reading is all or nothing.
    for (const QByteArray& bytes : damaged) {
        TMemoryStream in;
        in.WriteBuffer(bytes.constData(), bytes.size());
        in.SetPosition(0);
        EXPECT_THROW(ReadComponentStream(in, &target), EReadError) << bytes.size();
        EXPECT_EQ(target.Number, 1);
        EXPECT_EQ(target.Items.Count(), 0);
        EXPECT_EQ(target.Text, "");
    }

    // The storage answers false for them, and for a missing file.
    EXPECT_FALSE(TStorageCfg2(FileIn("missing.cfg")).Load(&target));
    // A file missing its last byte is the file form of a cut stream; Load answers false instead of
    // throwing, and Number stays 1.
    const QString file = FileIn("damaged.cfg");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(whole.left(whole.size() - 1));
    out.close();
    EXPECT_FALSE(TStorageCfg2(file).Load(&target));
    EXPECT_EQ(target.Number, 1);
}

TEST(FileStorage, ReadsTextsInEveryForm)
{
    // Lines as vaWString, vaString, vaLString and vaUTF8String; Number as vaInt16.
    static const char bytes[] = "TPF0\x0BTTestObject\x00"
                                "\x0DLines.Strings\x01"
                                "\x12\x01\x00\x00\x00w\x00"
                                "\x06\x01s"
                                "\x0C\x01\x00\x00\x00l"
                                "\x14\x02\x00\x00\x00\xC3\xA9"
                                "\x00"
                                "\x06Number\x03\x00\x80"
                                "\x00\x00";
    TMemoryStream stream;
    stream.WriteBuffer(bytes, sizeof bytes - 1);
    stream.SetPosition(0);
    TTestObject object;
    ReadComponentStream(stream, &object);
    EXPECT_EQ(Lines(object.Lines), (QStringList{"w", "s", "l", QString::fromUtf8("\xC3\xA9")}));
    // A 16-bit value must be read as signed, which gives -32768.
    EXPECT_EQ(object.Number, -32768);
}

// The registry kind is the default, so GetKind is false. SaveVia and LoadVia move another object's
// properties through the streamer's storage. After the kind and the name change, CreateStorage is
// called, and the next save creates the file.
TEST(ComponentStreamer, SavesAndLoadsOtherComponentsThroughItsStorage)
{
    TRegistryScope scope;
    TCustomComponentStreamer streamer(nullptr, skRegistry, SearchDialogKey);
    EXPECT_FALSE(streamer.GetKind());
    TTestObject object;
    object.Number = 6;
    streamer.SaveVia(&object);
    TTestObject loaded;
    EXPECT_TRUE(streamer.LoadVia(&loaded));
    EXPECT_EQ(loaded.Number, 6);

    streamer.SetKind(true);
    streamer.SetName(FileIn("via.cfg"));
    streamer.CreateStorage();
    streamer.SaveVia(&object);
    EXPECT_TRUE(FileExists(FileIn("via.cfg")));
}

// A save that fails in the destructor, here because the folder does not exist, becomes one message
// collected by the scope instead of an exception leaving the destructor.
TEST(ComponentStreamer, SaveFailureWhenFreedIsReportedNotThrown)
{
    TRegistryScope scope;
    {
        TComponentPosition position(nullptr, skFile, FileIn("no-such-folder/position.cfg"));
        position.SetLeft(1);
    }
    const QStringList messages = scope.TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Cannot create file")) << messages[0].toStdString();
}

// A default-made store has no storage name, so freeing it writes nothing, and the registry root
// stays without values or subkeys.
TEST(ComponentStreamer, WithoutAStorageNameNothingIsSavedWhenFreed)
{
    TRegistryScope scope;
    {
        TComponentPosition position;
        position.SetBounds(1, 2, 3, 4);
    }
    TRegistry registry;
    TRegKeyInfo info;
    ASSERT_TRUE(registry.GetKeyInfo(info)); // of the root
    EXPECT_EQ(info.NumValues, 0);
    EXPECT_EQ(info.NumSubKeys, 0);
}

#include "component_streamer_test.moc"
