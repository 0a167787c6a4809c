// The dialogs that show dates, sizes and paths show them whole: the widest long date of a year in
// several languages widens the remote and the bookmark properties dialogs instead of being cut,
// their buttons move along, and a path longer than the dialog is cut in its middle.
#include "dialogs/bookmark_properties_frm.h"
#include "dialogs/ftp_properties_dlg.h"

#include "platform/widgets/label.h"
#include "platform/widgets/std_controls.h"
#include "routines/date_stamp.h"
#include "routines/size_texts.h"
#include "settings/bookmarks.h"
#include "support/format_settings_scope.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The languages with long day and month names, and English.
const char* const Locales[] = {"en_US", "pt_BR", "fi_FI", "el_GR", "ru_RU", "de_DE"};

// The day of 2026 whose long date with time is the widest in Field's font.
TDateTime WidestDate(const QWidget& Field)
{
    TDateTime widest = 0;
    int width = -1;
    for (int day = 0; day < 365; ++day) {
        const TDateTime date = EncodeDate(2026, 1, 1) + day + EncodeTime(23, 59, 58, 0);
        if (const int each = Field.fontMetrics().horizontalAdvance(FormatDateTimeLong(date)); each > width) {
            width = each;
            widest = date;
        }
    }
    return widest;
}

// The whole text of Edit is in view: with the cursor at its end (and the field drawn, which
// scrolls it to the cursor), its first letter still shows.
void ExpectWhole(QLineEdit& Edit, const char* What)
{
    Edit.setCursorPosition(int(Edit.text().size()));
    Edit.grab();
    EXPECT_EQ(Edit.cursorPositionAt(QPoint(Edit.contentsRect().left() + 1, Edit.height() / 2)), 0)
        << What << ": " << Edit.text().toStdString() << " in " << Edit.width() << " px";
}

void ExpectWhole(QLabel& Label, const char* What)
{
    EXPECT_LE(Label.fontMetrics().horizontalAdvance(Label.text()), Label.contentsRect().width())
        << What << ": " << Label.text().toStdString();
}

// Button lies inside Dialog, at the designed distance from its right edge.
void ExpectAtRightEdge(const QWidget& Dialog, const QWidget& Button, int Margin)
{
    EXPECT_EQ(Dialog.width() - (Button.x() + Button.width()), Margin) << Button.objectName().toStdString();
}

} // namespace

TEST(FittedTexts, TheRemotePropertiesShowTheWidestDateOfEachLanguageWholeAndCutALongPathInTheMiddle)
{
    TRegistryScope registry;
    const QString folder = "/home/webmaster/public_html/archive/2026/quarterly reports/september";
    for (const char* locale : Locales) {
        SCOPED_TRACE(locale);
        FormatSettingsScope formats(TFormatSettings::FromLocale(QLocale(QString::fromLatin1(locale))));
        const QString date = FormatDateTimeLong(WidestDate(*TFtpPropertiesDlgFrm().txtModified));
        TScriptedPrompts prompts;
        prompts.Then([&](QDialog& Dialog) {
            auto& form = static_cast<TFtpPropertiesDlgFrm&>(Dialog);
            EXPECT_EQ(form.txtModified->text(), date);
            ExpectWhole(*form.txtModified, "date");
            ExpectWhole(*form.lblSize, "size");
            EXPECT_LE(form.width(), 2 * 359);
            EXPECT_EQ(form.TabControl1->width(), form.width() - 16);
            ExpectAtRightEdge(form, *form.Button2, 8);
            ExpectAtRightEdge(form, *form.btnOk, 89);
            EXPECT_EQ(form.txtModified->geometry().right(), form.txtLocation->geometry().right());
            // The path keeps its start and its last folder, and the tool tip has it whole.
            const QString shown = form.txtLocation->text();
            EXPECT_TRUE(shown.startsWith("/home/") && shown.endsWith("september") && shown.contains(QChar(0x2026)))
                << shown.toStdString();
            EXPECT_EQ(form.txtLocation->toolTip(), folder);
            ExpectWhole(*form.txtLocation, "location");
            form.reject();
        });
        TFtpPropertiesAnswer answer;
        TFtpPropertiesDlgFrm::Execute("index.html", folder, date, "HTML document", "1.23 GB (1,320,702,443 bytes)",
                                      "rw-r--r--", QPixmap(), answer);
    }
}

TEST(FittedTexts, TheBookmarkPropertiesShowTheWidestDateOfEachLanguageWhole)
{
    TRegistryScope registry;
    for (const char* locale : Locales) {
        SCOPED_TRACE(locale);
        FormatSettingsScope formats(TFormatSettings::FromLocale(QLocale(QString::fromLatin1(locale))));
        TBookmarkPropertiesFrm form;
        const QString stamp = DateStampEncode(WidestDate(*form.txtDateModified));
        form.SetBookmark("docs", "/www/docs/", "Alpha", stamp, stamp, stamp, RemoteBookmark);
        ExpectWhole(*form.txtDateCreated, "created");
        ExpectWhole(*form.txtDateModified, "modified");
        ExpectWhole(*form.txtDateLastAccessed, "accessed");
        EXPECT_EQ(form.TabControl1->width(), form.width() - 16);
        ExpectAtRightEdge(form, *form.Button2, 8);
        ExpectAtRightEdge(form, *form.Button1, 89);
        EXPECT_EQ(form.btnBrowse->geometry().right(), form.txtDateModified->geometry().right());
    }
}
