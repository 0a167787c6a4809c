// The main window starts whatever a stored value holds: each kind of stored value is damaged in
// turn in the registry file; the window still comes up and runs its start-up work, a setting that
// is refused is named to the user once, and the settings saved at the end read without a fault.
#include "main_form_fixture.h"

#include "app/site_tree/site_tree.h"

#include <QTest>

namespace {

const char* const MainForm = "[HKEY_CURRENT_USER\\Software\\Tarnwick Software\\Halyard FTP 5\\Main Form]\n";
const char* const Parsers = "[HKEY_CURRENT_USER\\Software\\Tarnwick Software\\Halyard FTP 5\\Main Form\\Parsers]\n";
// The key as the message names it.
const QString ParsersKey = QStringLiteral("Software\\Tarnwick Software\\Halyard FTP 5\\Main Form\\Parsers\\");
// A key map value: the signature, then a count of names no stream holds.
const char* const BadKeyMap = "hex:08,4d,65,72,76,61,6b,36,3a,ff,ff,ff,7f";

struct TDamage {
    const char* What;
    QByteArray Text;  // the registry file's sections after its header
    QString Refused;  // the value named to the user; empty: none is
};

QString Refusal(const QString& Value)
{
    return QStringLiteral("Invalid data in registry entry \"") + ParsersKey + Value + QLatin1Char('"');
}

class TMainFormStoredSettings : public TMainFormTest, public ::testing::WithParamInterface<TDamage> {
protected:
    // Makes and shows the window, runs its start-up work, and takes what the user was told.
    QStringList Start()
    {
        TTarnwickFTPApp& form = MakeForm();
        form.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.RemotePane().SiteTree().Root() != nullptr; }));
        return std::exchange(Messages, {}) + Registry.TakeMessages();
    }
};

TEST_P(TMainFormStoredSettings, StartsNamesARefusedValueOnceAndSavesOverIt)
{
    const TDamage& damage = GetParam();
    Registry.WriteFileText(QByteArray("REGEDIT4\n\n") + damage.Text);
    const QStringList told = Start();
    if (damage.Refused.isEmpty()) {
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    } else {
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(Refusal(damage.Refused) + '\n')) << told[0].toStdString();
        EXPECT_EQ(told[0].count(QStringLiteral("Invalid data")), 1);
    }
    CloseForm();
    EXPECT_TRUE(Start().isEmpty());
}

// A style string and a key map that read, for the cases that damage only one of the two.
const QByteArray GoodStyle = "\"Highlighting - Web Documents\"=\"Mervak6:FOS#2#12#END#\"\n";

INSTANTIATE_TEST_SUITE_P(
    EachKind, TMainFormStoredSettings,
    ::testing::Values(
        TDamage{"StyleStringOfAnUnknownVersion", QByteArray(Parsers) + "\"Highlighting - Web Documents\"=\"Mervak0:\"\n",
                "Highlighting - Web Documents"},
        TDamage{"StyleStringCutShort", QByteArray(Parsers) + "\"Highlighting - Java Documents\"=\"Mervak6:FON#40#Mono#END#\"\n",
                "Highlighting - Java Documents"},
        TDamage{"StyleStringOfAnotherType", QByteArray(Parsers) + "\"Highlighting - Web Documents\"=dword:00000006\n",
                "Highlighting - Web Documents"},
        TDamage{"KeyMapThatDoesNotRead",
                QByteArray(Parsers) + GoodStyle + "\"Key Assignments - Web Documents\"=" + BadKeyMap + "\n",
                "Key Assignments - Web Documents"},
        TDamage{"KeyMapOfAnotherType", QByteArray(Parsers) + GoodStyle + "\"Key Assignments - Web Documents\"=\"x\"\n",
                "Key Assignments - Web Documents"},
        TDamage{"NumberThatIsNoNumber", QByteArray(MainForm) + "\"SplitVertPos\"=\"many\"\n\"Width\"=\"-\"\n", {}},
        TDamage{"NumberOfAnotherType", QByteArray(MainForm) + "\"SelectedInfoTab\"=hex:01\n\"WindowState\"=hex(7):41,00,00,00\n", {}},
        TDamage{"NumbersOutOfRange",
                QByteArray(MainForm) + "\"SplitViewMyComputerPos\"=\"-7\"\n\"SelectedInfoTab\"=\"99\"\n\"SelectedMainTab\"=\"-1\"\n"
                                       "\"LvRemoteViewStyle\"=\"40\"\n\"LvMyComputerHeaderSortColumn\"=\"77\"\n"
                                       "\"TransferMode\"=\"-9\"\n\"Width\"=\"2147483647\"\n\"Height\"=\"-2147483648\"\n",
                {}},
        TDamage{"TextOfAnotherType", QByteArray(MainForm) + "\"EmailAddress\"=hex:00,01,02\n\"LogFileName\"=hex(1):41\n", {}},
        TDamage{"ListLinesOfAnotherType",
                QByteArray(MainForm) +
                    "\n[HKEY_CURRENT_USER\\Software\\Tarnwick Software\\Halyard FTP 5\\Main Form\\EditFileFilters]\n"
                    "\"EditFileFilters0\"=dword:00000005\n\"EditFileFilters3\"=hex:3d\n",
                {}},
        TDamage{"ProfileValuesOfAnotherType",
                "[HKEY_CURRENT_USER\\Software\\Tarnwick Software\\Internet\\Profiles\\Profiles\\fixture]\n"
                "\"ItemName\"=\"fixture\"\n\"Port\"=hex:ff\n\"Timeout\"=\"soon\"\n\"HostType\"=\"1000\"\n",
                {}},
        TDamage{"ToolBarValuesOfAnotherType",
                "[HKEY_CURRENT_USER\\Software\\Tarnwick Software\\Halyard FTP 5\\Main Form\\Toolbars\\Main]\n"
                "\"Flat\"=hex:01\n\n"
                "[HKEY_CURRENT_USER\\Software\\Tarnwick Software\\Halyard FTP 5\\Main Form\\Toolbars\\Main\\Buttons]\n"
                "\"But0\"=dword:00000007\n\"But1\"=\"actNoSuchAction\"\n",
                {}},
        TDamage{"ColumnWidthsTooLongAndOfAnotherType",
                "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer]\n"
                "\"DirectoryCols\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a\n",
                {}}),
    [](const ::testing::TestParamInfo<TDamage>& Info) { return std::string(Info.param.What); });

} // namespace
