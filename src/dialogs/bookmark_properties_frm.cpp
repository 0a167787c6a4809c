// TBookmarkPropertiesFrm.
#include "dialogs/bookmark_properties_frm.h"

#include "dialogs/busy_cursor.h"
#include "dialogs/designed_controls.h"
#include "dialogs/field_exit_watch.h"
#include "dialogs/fitted_texts.h"
#include "dialogs/pt_group.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/folder_picker.h"
#include "platform/widgets/label.h"
#include "platform/widgets/std_controls.h"
#include "routines/desktop/bitmap_resources.h"
#include "routines/date_stamp.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"
#include "settings/bookmarks.h"
#include "settings/upload_profiles.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The type text and glyph of each kind.
struct TBookmarkKind {
    // TypeText goes to lblType; Glyph is the index handed to LoadGlyph.
    const char* TypeText;
    int Glyph;
};
// Index 0 is local and 1 is remote, as SetBookmark picks them.
constexpr TBookmarkKind BookmarkKinds[] = {{"Local Bookmark", 9}, {"Remote Bookmark", 7}};

// A read-only field without a frame, with the button colour set both as background role and in the
// style sheet, so the date reads as text but can still be scrolled.
TEdit* NewDateText(QWidget* Parent, const char* Name, const QRect& Rect)
{
    auto* edit = Designed(new TEdit(Parent), Name, Rect);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setBackgroundRole(QPalette::Button);
    edit->setStyleSheet(QStringLiteral("background: palette(button)"));
    return edit;
}

QString StampText(const QString& Stamp)
{
    // An empty stamp passes 0 to FormatDateTimeLong instead of being parsed.
    return FormatDateTimeLong(Stamp.isEmpty() ? 0 : DateStampToDateTime(Stamp));
}

} // namespace

TBookmarkPropertiesFrm::TBookmarkPropertiesFrm(TComponent* AOwner)
    : TStreamPositionFrm(AOwner, skRegistry, DialogKey(QStringLiteral("Bookmark")))
{
    SetBorderStyle(bsDialog);
    SetClientSize(359, 330);
    setWindowTitle(QStringLiteral("Bookmark Properties"));

    TabControl1 = Designed(new QTabWidget(this), "TabControl1", QRect(8, 8, 343, 280));
    auto* page = new QWidget();
    TabControl1->addTab(page, QStringLiteral("General"));

    imgType = Designed(new QLabel(page), "imgType", QRect(16, 12, 32, 32));
    imgType->setAlignment(Qt::AlignCenter);
    txtComment = Designed(new TEdit(page), "txtComment", QRect(64, 16, 259, 22));
    NewLabel(page, "Label1", QRect(16, 60, 76, 16), QStringLiteral("Type:"));
    lblType = NewLabel(page, "lblType", QRect(96, 60, 227, 16), {});
    NewLabel(page, "Label2", QRect(16, 86, 76, 16), QStringLiteral("Location:"));
    txtLocation = Designed(new TEdit(page), "txtLocation", QRect(96, 83, 196, 22));
    btnBrowse = Designed(new QPushButton(QStringLiteral("..."), page), "btnBrowse", QRect(298, 83, 25, 22));

    // The group holds the site label and combo; SetBookmark enables it only for remote bookmarks.
    grpSite = Designed(new TPTGroup(nullptr, page, ptfsHorzEdge), "grpSite", QRect(16, 114, 307, 40));
    NewLabel(grpSite, "Label3", QRect(0, 14, 76, 16), QStringLiteral("Site:"));
    cbHost = Designed(new TCustomComboBox(grpSite), "cbHost", QRect(80, 11, 227, 22));

    const char* const captions[] = {"Created:", "Modified:", "Accessed:"};
    const char* const names[] = {"txtDateCreated", "txtDateModified", "txtDateLastAccessed"};
    TEdit** const fields[] = {&txtDateCreated, &txtDateModified, &txtDateLastAccessed};
    // The rows are 24 pixels apart: labels at y 172, 196 and 220, each field 2 pixels higher.
    for (int i = 0; i < 3; ++i) {
        NewLabel(page, "", QRect(16, 172 + i * 24, 76, 16), QLatin1String(captions[i]));
        *fields[i] = NewDateText(page, names[i], QRect(96, 170 + i * 24, 227, 20));
    }

    Button1 = NewButton(*this, this, "Button1", QRect(195, 298, 75, 25), QStringLiteral("OK"), mrOk);
    Button1->setDefault(true);
    Button2 = NewButton(*this, this, "Button2", QRect(276, 298, 75, 25), QStringLiteral("Cancel"), mrCancel);

    // Modified is set when the comment or location field is left after a change, or when the host
    // combo changes; Execute writes back only when it is set.
    fields_ = new TFieldExitWatch(this, [this] { Modified = true; });
    fields_->Watch({txtComment, txtLocation});
    cbHost->OnChange = [this](TObject*) { Modified = true; };
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    txtComment->setFocus();
}

void TBookmarkPropertiesFrm::SetBookmark(const QString& Comment, const QString& Location, const QString& SiteName,
                                         const QString& DateCreated, const QString& DateLastAccessed,
                                         const QString& DateModified, int Kind)
{
    txtComment->setText(Comment);
    txtLocation->setText(Location);
    // The site is matched exactly and case-sensitively; findText gives -1 for a name not in the
    // list.
    if (Kind == RemoteBookmark)
        cbHost->SetItemIndex(cbHost->findText(SiteName, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    grpSite->setEnabled(Kind == RemoteBookmark);
    btnBrowse->setEnabled(Kind == LocalBookmark);
    txtDateCreated->setText(StampText(DateCreated));
    txtDateModified->setText(StampText(DateModified));
    // An empty last-access stamp shows "Not yet visited" rather than the date for 0.
    txtDateLastAccessed->setText(DateLastAccessed.isEmpty() ? QStringLiteral("Not yet visited")
                                                            : StampText(DateLastAccessed));
    // The dialog widens for a long date; one wider than even the screen shows its start (the day).
    WidenForTexts(*this, {{txtDateCreated, txtDateModified, txtDateLastAccessed},
                          {TabControl1, txtComment, lblType, txtLocation, grpSite, cbHost, txtDateCreated,
                           txtDateModified, txtDateLastAccessed},
                          {btnBrowse, Button1, Button2}});
    // The cursor goes to position 0 after widening, so a date too long for its field shows its
    // start.
    for (TEdit* date : {txtDateCreated, txtDateModified, txtDateLastAccessed})
        date->setCursorPosition(0);
    // Any kind other than RemoteBookmark uses the local entry.
    const TBookmarkKind& kind = BookmarkKinds[Kind == RemoteBookmark ? 1 : 0];
    lblType->setText(QLatin1String(kind.TypeText));
    QImage glyph;
    // If the glyph fails to load, the image stays empty.
    if (LoadGlyph(glyph, kind.Glyph))
        imgType->setPixmap(QPixmap::fromImage(glyph));
}

// Returns true only when OK is pressed and something changed; otherwise Bookmark is left
// untouched.
bool TBookmarkPropertiesFrm::Execute(TBookmarkItem& Bookmark)
{
    TBusyCursor busy;
    TBookmarkPropertiesFrm form;
    const bool remote = Bookmark.BookmarkType == RemoteBookmark;
    // Profiles are listed, in profile order, only for a remote bookmark, and before SetBookmark so
    // its site name can be found among them.
    if (remote) {
        for (int i = 0; i < UploadProfiles()->Profiles()->Count(); ++i)
            form.cbHost->addItem(UploadProfiles()->GetProfile(i)->ItemName);
    }
    form.SetBookmark(Bookmark.Comment, Bookmark.Folder, Bookmark.Host, Bookmark.DateCreated,
                     Bookmark.DateLastAccessed, Bookmark.DateModified, Bookmark.BookmarkType);
    if (form.ShowModal() != mrOk || !form.Modified)
        return false;
    Bookmark.Comment = form.txtComment->text();
    Bookmark.Folder = form.txtLocation->text();
    if (remote) {
        // A remote folder is given a trailing slash before it is stored.
        AddTrailingSlash(Bookmark.Folder);
        // A site that is gone and was not replaced by another keeps its name: the bookmark finds
        // it again once a profile of that name exists.
        if (form.cbHost->ItemIndex() >= 0)
            Bookmark.Host = form.cbHost->currentText();
    }
    // Each accepted change stamps DateModified; the created and last-accessed dates are left as
    // they were.
    Bookmark.DateModified = DateStampNow();
    return true;
}

void TBookmarkPropertiesFrm::btnBrowseClick()
{
    txtLocation->setFocus();
    const QString location = txtLocation->text();
    // Browsing starts at the typed location only if that folder exists; otherwise it starts with
    // an empty folder.
    QString folder = !location.isEmpty() && QDir(location).exists() ? location : QString();
    if (PickFolder(QStringLiteral("Bookmark Location"), folder))
        txtLocation->setText(folder);
}

void TBookmarkPropertiesFrm::done(int Result)
{
    // LeaveField runs before closing, so a change in the field that still has focus sets Modified
    // before Execute reads it.
    fields_->LeaveField();
    TStreamPositionFrm::done(Result);
}
