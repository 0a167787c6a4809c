// TSplashScreen.
#include "dialogs/splash_screen.h"

#include "dialogs/busy_cursor.h"
#include "dialogs/designed_controls.h"
#include "dialogs/product_title.h"
#include "dialogs/pt_group.h"

#include "platform/ui/message_dialogs.h"
#include "platform/widgets/label.h"
#include "routines/desktop/bitmap_resources.h"
#include "routines/path_routines.h"
#include "settings/forms/stream_position_form.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The licence file is looked up by name in the program's folder. When it is absent, LoadAboutText
// falls back to ShippedText, a Qt resource path.
const char* const LicenseFile = "license.txt";
// The text about the program and its use, compiled in.
const char* const ShippedText = ":/dialogs/ReadMe.txt";

} // namespace

// The layout is fixed at 436 x 291. The memo keeps its "could not locate" placeholder until
// LoadAboutText replaces it, so a box whose text cannot be opened still says why it is empty.
TSplashScreen::TSplashScreen(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    SetClientSize(436, 291);
    UseTahomaWhenInstalled(*this);

    Panel = Designed(new TPTGroup(nullptr, this, ptfsNone), "Panel", QRect(0, 0, 436, 291));
    auto* bevel = Designed(new QFrame(Panel), "Bevel2", QRect(8, 8, 52, 53));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Sunken);
    Image14 = Designed(new QLabel(Panel), "Image14", QRect(10, 10, 48, 49));
    Image14->setAlignment(Qt::AlignCenter);
    QImage logo;
    if (LoadGlyph(logo, giServer))
        Image14->setPixmap(QPixmap::fromImage(logo));
    // The form filters the logo's events, so its eventFilter can catch a Ctrl+double-click on the
    // picture.
    Image14->installEventFilter(this);
    lblAbout = NewWrappedLabel(
        Panel, "lblAbout", QRect(72, 8, 356, 53),
        ProductTitle() + QStringLiteral(": an FTP client with a syntax-highlighting editor for web documents. "
                                        "Copyright Tarnwick Software."));
    Memo1 = Designed(new QPlainTextEdit(Panel), "Memo1", QRect(8, 68, 420, 176));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo takes the button face colour as its background, so the read-only text looks like
    // part of the dialog rather than an edit field.
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Memo1->setPalette(face);
    Memo1->setPlainText(QStringLiteral("Could not locate ReadMe.txt"));
    Bevel1 = Designed(new QFrame(Panel), "Bevel1", QRect(8, 252, 420, 2));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Button1 = NewButton(*this, Panel, "Button1", QRect(353, 260, 75, 25), QStringLiteral("OK"), mrOk);
    Button1->setDefault(true);
    Button1->setFocus();
}

void TSplashScreen::LoadAboutText()
{
    // A licence agreement placed in the program's folder comes first; else the text the program
    // carries.
    QFile file(GetAppFolder(false) + QLatin1String(LicenseFile));
    // exists() alone picks the source. A licence file that exists but fails to open leaves the
    // placeholder; it does not fall back to the shipped text.
    if (!file.exists())
        file.setFileName(QLatin1String(ShippedText));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file is read as UTF-8 and put after the product title and an empty line.
    Memo1->setPlainText(ProductTitle() + QStringLiteral("\n\n") + QString::fromUtf8(file.readAll()));
}

bool TSplashScreen::eventFilter(QObject* Watched, QEvent* E)
{
    // Control counts if either the event's own modifiers or the keyboard state at that moment
    // include it.
    if (Watched == Image14 && E->type() == QEvent::MouseButtonDblClick &&
        ((static_cast<QMouseEvent*>(E)->modifiers() | QGuiApplication::keyboardModifiers()) & Qt::ControlModifier)) {
        MessageDlg(ProductTitle() +
                       QStringLiteral(" was written by the Tarnwick Software team, with thanks to everyone "
                                      "who tested it and reported what went wrong."),
                   mtInformation, {mbOK});
        // Returning true consumes the double-click, so the label never receives it.
        return true;
    }
    return TForm::eventFilter(Watched, E);
}

void TSplashScreen::ShowAbout()
{
    // The busy cursor object lives until ShowAbout returns, so it covers construction, loading the
    // text and the whole modal run.
    TBusyCursor busy;
    TSplashScreen form;
    form.setWindowTitle(QStringLiteral("About ") + ProductTitle() + QStringLiteral(".0.0"));
    form.LoadAboutText();
    form.Panel->raise();
    form.ShowModal();
}
