// A review program, not a test: shows the program's dialogs as the program does, saves a picture
// of each (the dialog alone, and the whole screen), and opens and closes a dialog five times
// printing the bounds it keeps each time. Run it under xvfb-run, with or without a window manager
// (tests/support/helpers/review_dialogs runs it with openbox): dialog_screenshots <output folder>
// With xdotool on the PATH, the dialogs are driven through the X server as a person would: keys
// typed into them before their pictures, and the key that closes them.
#include "dialogs/basic_progress_frm.h"
#include "dialogs/bookmark_properties_frm.h"
#include "dialogs/close_app_dlg.h"
#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/confirm_replace_dlg.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/ftp_progress_dlg.h"
#include "dialogs/ftp_properties_dlg.h"
#include "dialogs/html_label.h"
#include "dialogs/html/edit_page_frm.h"
#include "dialogs/html/edit_page_frm2.h"
#include "dialogs/html/image_view_frm.h"
#include "dialogs/dialogs_init.h"
#include "dialogs/ed_repl_frm.h"
#include "editor/editor_init.h"
#include "imaging/gif_app_extensions.h"
#include "imaging/gif_extensions.h"
#include "imaging/gif_image.h"
#include "imaging/imaging_init.h"
#include "dialogs/input_box.h"
#include "dialogs/options/app_settings_dlg_frm.h"
#include "dialogs/sites/server_edit_frm.h"
#include "dialogs/wizard/win2k_wiz_frm.h"
#include "dialogs/wizard/wiz_server_cli_frm.h"
#include "dialogs/pt_frame.h"
#include "dialogs/pt_group.h"
#include "dialogs/permission_grid.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/std_controls.h"
#include "dialogs/search_dlg.h"
#include "dialogs/splash_screen.h"
#include "dialogs/file_type_icon.h"
#include "platform/platform_init.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/rtl/application.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_list.h"
#include "platform/widgets/platform_widgets_init.h"
#include "platform/widgets/prompt_service.h"
#include "routines/date_stamp.h"
#include "routines/registry_helpers.h"
#include "settings/app_settings.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"
#include "settings/forms/remembered_dialogs.h"
#include "settings/global_objects.h"
#include "shell/shell_init.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <cmath>
#include <cstdio>

// Declared here and used only by ShowFindReplaceDialog, which frees its memo with FreeReviewMemo
// once the dialog is done.
TCustomSyntaxMemo* NewReviewMemo(const char* Text);
void FreeReviewMemo(TCustomSyntaxMemo* Memo);

namespace {

// Processes events until Ms milliseconds pass or Done, when given, returns true. Each round blocks
// at most 20 ms, so Done is checked about that often; a Done that never holds waits the full Ms.
void PumpFor(int Ms, const std::function<bool()>& Done = {})
{
    QDeadlineTimer deadline(Ms);
    while (!deadline.hasExpired() && !(Done && Done()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs xdotool with Arguments on the window Window (activated first); false without xdotool.
bool XdoTool(WId Window, const QStringList& Arguments)
{
    // The path is looked up once, on the first call. When xdotool is not found, every call returns
    // false at once, and the dialogs are pictured undriven and closed by reject().
    static const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (tool.isEmpty() || Arguments.isEmpty())
        return false;
    // --sync makes xdotool wait until the window is active before the commands that follow; e.g.
    // {"key", "Escape"} runs: xdotool windowactivate --sync <id> key Escape. QProcess::execute
    // blocks until xdotool ends, so the program handles the events it sent only when events are
    // next processed, as in PumpFor.
    QStringList args = {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(Window)};
    args << Arguments;
    return QProcess::execute(tool, args) == 0;
}

// One picture: its name, what xdotool does in the window before it is taken (made once the window
// shows), and the key that closes the window.
struct TShot {
    // An empty Name takes no picture: Picture returns before saving.
    QString Name;
    // Null when the dialog is not driven. It may also drive the window itself and return an empty
    // list, which XdoTool refuses.
    std::function<QStringList(QDialog& Dialog)> Drive;
    QString CloseKey = QStringLiteral("Escape");
};

// Drives a window by a fixed list of xdotool arguments.
std::function<QStringList(QDialog&)> Keys(const QStringList& Arguments)
{
    // Arguments is copied into the function, so the list outlives the caller's.
    return [Arguments](QDialog&) { return Arguments; };
}

// A click on Widget's point At (in Widget's coordinates).
QStringList ClickAt(QDialog& Dialog, QWidget& Widget, const QPoint& At)
{
    // xdotool's mousemove --window takes coordinates in the dialog's window, so At is mapped from
    // Widget up to Dialog, and Widget must be Dialog or inside it. E.g. At (30, 10) in a field
    // placed at (100, 50) in the dialog gives 130 60.
    const QPoint inside = Widget.mapTo(&Dialog, At);
    return {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(Dialog.winId()),
            QString::number(inside.x()), QString::number(inside.y()), QStringLiteral("click"), QStringLiteral("1")};
}

// Shows each dialog, lets the window manager frame it, drives it, takes its pictures and closes it.
class TPictureTaker : public TPromptService {
public:
    TPictureTaker(QString Folder) : folder_(std::move(Folder)) {}
    // Taken from the front, one per dialog that reaches Execute. With none left, a dialog is still
    // shown, pictured as "dialog" and closed by Escape.
    QList<TShot> Shots;

    // Waits up to 3 s for the window to be exposed and framed, that is, for its frame geometry to
    // differ from its client geometry; when no frame ever appears, the full 3 s passes. 300 ms
    // more follow in either case.
    void Picture(QWidget& Window, const QString& Name)
    {
        PumpFor(3000, [&] {
            return Window.windowHandle() && Window.windowHandle()->isExposed() &&
                   Window.frameGeometry() != Window.geometry();
        });
        PumpFor(300);
        // Execute calls it with an empty name only to wait for the window before driving it.
        if (Name.isEmpty())
            return;
        // Two files per name in the output folder: Name.png holds the window alone, and
        // Name-screen.png the whole screen.
        Window.grab().save(folder_ + Name + QStringLiteral(".png"));
        Window.screen()->grabWindow(0).save(folder_ + Name + QStringLiteral("-screen.png"));
    }

    // Every modal run through the prompt service reaches this. It shows the dialog, waits, drives
    // it, pictures it and closes it, first by the shot's key and, failing that, by reject().
    int Execute(QDialog& Dialog) override
    {
        const TShot shot = Shots.isEmpty() ? TShot{QStringLiteral("dialog"), {}} : Shots.takeFirst();
        Dialog.show();
        Picture(Dialog, QString());
        // Driving waits for the first Picture, so a drive function sees the dialog laid out and
        // can map its widgets' positions. The extra 500 ms follows only when xdotool ran and
        // succeeded.
        if (shot.Drive && XdoTool(Dialog.winId(), shot.Drive(Dialog)))
            PumpFor(500);
        Picture(Dialog, shot.Name);
        // The key is sent only while the dialog is still up, since a drive may already have closed
        // it; up to 2 s are allowed for it to close.
        if (Dialog.isVisible() && XdoTool(Dialog.winId(), {QStringLiteral("key"), shot.CloseKey}))
            PumpFor(2000, [&] { return !Dialog.isVisible(); });
        // Still open means there is no xdotool or the key did not close it. reject() ends the
        // dialog so the caller goes on, and the shot's name is printed to show which dialog it
        // was.
        if (Dialog.isVisible()) {
            std::printf("%s: closed by the program\n", qPrintable(shot.Name));
            Dialog.reject();
        }
        PumpFor(100);
        // The result the dialog's own accept or reject set, which the caller receives as if the
        // dialog had run modally.
        return Dialog.result();
    }

private:
    QString folder_;
};

// Reads the bounds kept under Key, giving 0 for any that is missing. Printed after each cycle,
// bounds that change from cycle to cycle show a dialog drifting.
void PrintKept(const QString& Key, int Cycle)
{
    TRegIniFile ini(Key);
    std::printf("cycle %d: Left %d Top %d Width %d Height %d\n", Cycle, ini.ReadInteger("", "Left", 0),
                ini.ReadInteger("", "Top", 0), ini.ReadInteger("", "Width", 0),
                ini.ReadInteger("", "Height", 0));
}

// A sizeable dialog for the drift check.
class TSizeableDialog : public TStreamPositionFrm {
public:
    // This key is the one main passes to PrintKept for this dialog, so the bounds it keeps are the
    // ones printed.
    TSizeableDialog() : TStreamPositionFrm(nullptr, skRegistry, DialogKey(QStringLiteral("Review Sizeable")))
    {
        SetClientSize(360, 240);
        setWindowTitle(QStringLiteral("Sizeable"));
    }
};

// The welcome text of the server-profile wizard, as its HTML label shows it.
const QStringList WelcomeText = {
    "<P align=\"center\"><FONT size=\"12\"><B>Welcome to the Server Profile Wizard</B></FONT></P><BR>",
    "This wizard helps you create a new server profile: the host to connect to, your user name and ",
    "password, and the folders to start in. <IMG src=\"idx:0\"> Each step explains what it asks for.<BR><BR>",
    "<IND x=\"20\"><I>To begin, click</I> <A href=\"start\">start</A>; for help write to ",
    "<A href=\"mailto:support@example.com\">support</A>.<HR>",
    "<FONT color=\"clGray\">Settings are kept per user.</FONT>",
};

// A window holding an HTML label.
class THTMLabelWindow : public TForm {
public:
    THTMLabelWindow()
    {
        SetBorderStyle(bsDialog);
        SetClientSize(420, 220);
        setWindowTitle(QStringLiteral("HTML Label"));
        label_ = new THTMLabel(nullptr, this);
        label_->setGeometry(10, 10, 400, 200);
        label_->SetImages(&LabelImages());
        label_->SetHTMLText(WelcomeText);
    }

private:
    THTMLabel* label_;
};

// A window with a frame of every style, a captioned group and a pane.
class TFramesWindow : public TForm {
public:
    TFramesWindow()
    {
        SetBorderStyle(bsDialog);
        SetClientSize(430, 250);
        setWindowTitle(QStringLiteral("Frames"));
        // names[style] needs ptfsNone to be 0 and the eleven names to follow the styles' order
        // through ptfsVertEdge.
        const char* const names[] = {"None",   "Group",    "Lowered",  "Raised",   "Dint",    "Bump",
                                     "Single", "HorzLine", "HorzEdge", "VertLine", "VertEdge"};
        for (int style = ptfsNone; style <= ptfsVertEdge; ++style) {
            auto* frame = new TPTFrame(nullptr, this);
            // Four frames a row, 104 px apart across and 58 down. Style 5 goes to column 1 of row
            // 1 at (114, 68), and the last, style 10, to (218, 126), which leaves the fourth cell
            // of that row to the group.
            frame->setGeometry(10 + (style % 4) * 104, 10 + (style / 4) * 58, 96, 48);
            frame->SetFrameStyle(TPTFrameStyle(style));
            frame->SetCaption(QLatin1String(names[style]));
        }
        auto* group = new TPTGroup(nullptr, this);
        group->setGeometry(322, 126, 98, 56);
        group->SetCaption(QStringLiteral("Site"));
        auto* inside = new QPushButton(QStringLiteral("Inside"), group);
        // The button fills the group's contents rectangle less 4 px on each side, read after the
        // group got its size.
        inside->setGeometry(group->contentsRect().adjusted(4, 4, -4, -4));
        auto* pane = new TPTPane(nullptr, this);
        pane->setGeometry(10, 190, 410, 50);
        pane->SetCaption(QStringLiteral("A pane, left-aligned caption cut with an ellipsis when it is far too long"));
        pane->SetAlignment(taLeftJustify);
    }
};

void ShowAuxiliaryDialogs(TPictureTaker& Taker)
{
    const QString key = QStringLiteral("key");
    const QString type = QStringLiteral("type");
    // The group's write cell of the permission grid, clicked.
    auto groupWrite = [](QDialog& Dialog) {
        auto& form = static_cast<TFtpPropertiesDlgFrm&>(Dialog);
        QWidget& grid = *form.grdPermissions->viewport();
        return ClickAt(Dialog, grid, form.grdPermissions->visualRect(form.grdPermissions->model()->index(1, 2)).center());
    };
    // "79" typed into the numeric field and Enter.
    auto invalidNumber = [&](QDialog& Dialog) {
        auto& form = static_cast<TFtpPropertiesDlgFrm&>(Dialog);
        // Clicks into the field, then ctrl+a selects its text so the typed 79 replaces it rather
        // than adding to it; Return then submits the value.
        QStringList args = ClickAt(Dialog, *form.txtNumeric, QPoint(30, 10));
        args << key << QStringLiteral("ctrl+a") << QStringLiteral("7") << QStringLiteral("9") << QStringLiteral("Return");
        return args;
    };
    // Consumed in the order the dialogs below reach Execute, one each, so the list must follow
    // that order. properties-invalid-numeric goes to the message raised while the second
    // Properties dialog is driven: that message reaches Execute after the dialog's own shot is
    // already taken.
    Taker.Shots = {{QStringLiteral("replace-single"), {}, QStringLiteral("Return")},
                   {QStringLiteral("replace-multiple"), Keys({key, QStringLiteral("Tab")}), QStringLiteral("Escape")},
                   {QStringLiteral("delete"), {}, QStringLiteral("Return")},
                   {QStringLiteral("delete-markup-name"), {}, QStringLiteral("Return")},
                   {QStringLiteral("close"), {}, QStringLiteral("Escape")},
                   {QStringLiteral("search"), Keys({type, QStringLiteral("index.html")}), QStringLiteral("Return")},
                   {QStringLiteral("properties-group-write"), groupWrite, QStringLiteral("Escape")},
                   {QStringLiteral("properties-after-invalid-numeric"), invalidNumber, QStringLiteral("Escape")},
                   {QStringLiteral("properties-invalid-numeric"), {}, QStringLiteral("Return")},
                   {QStringLiteral("properties-long-date"), {}, QStringLiteral("Escape")},
                   {QStringLiteral("about"), {}, QStringLiteral("Return")},
                   {QStringLiteral("html-label"), {}, QStringLiteral("Escape")},
                   {QStringLiteral("frames"), {}, QStringLiteral("Escape")}};
    TConfirmReplaceDlgFrm::Execute(QStringLiteral("index.html"), QStringLiteral("12.4 KB"),
                                   QStringLiteral("3/14/2024 10:02 AM"), QStringLiteral("14.9 KB"),
                                   QStringLiteral("6/2/2024 4:45 PM"), false);
    TConfirmReplaceDlgFrm::Execute(QStringLiteral("style.css"), QStringLiteral("2.1 KB"),
                                   QStringLiteral("1/5/2024 9:00 AM"), QStringLiteral("2.3 KB"),
                                   QStringLiteral("6/2/2024 4:46 PM"), true);
    TConfirmDeleteDlgFrm::Execute(QStringLiteral("Confirm Folder Delete"),
                                  QStringLiteral("Are you sure you want to delete 'images' and all of its contents?"));
    TConfirmDeleteDlgFrm::Execute({}, QStringLiteral("Are you sure you want to delete '<b>report</b>.txt'?"));
    ShowCloseAppDlg(false);
    bool lookInAll = true, matchCase = false;
    QString text;
    // The search dialog gives back what was typed in text, which is what its drive typed.
    TSearchDlgFrm::Execute(lookInAll, matchCase, text);
    std::printf("search answered '%s'\n", qPrintable(text));
    TFtpPropertiesAnswer answer;
    // The same file twice: the first run's shot clicks the grid, and the second's types into the
    // numeric field.
    for (int i = 0; i < 2; ++i)
        TFtpPropertiesDlgFrm::Execute(QStringLiteral("index.html"), QStringLiteral("/pub/www/site"),
                                      QStringLiteral("Wednesday, 22 September 2027 12:45:33"), QStringLiteral("HTML document"),
                                      QStringLiteral("14.9 KB"), QStringLiteral("-rwxr-xr-x"),
                                      FileTypeIcon(QStringLiteral("index.html")), answer);
    // A long date in another language and a path longer than the dialog.
    TFtpPropertiesDlgFrm::Execute(QStringLiteral("index.html"),
                                  QStringLiteral("/home/webmaster/public_html/archive/2026/quarterly reports/september"),
                                  QStringLiteral("quarta-feira, 30 de setembro de 2026 23:59:59"), QStringLiteral("HTML document"),
                                  QStringLiteral("1.23 GB (1,320,702,443 bytes)"), QStringLiteral("-rw-r--r--"),
                                  FileTypeIcon(QStringLiteral("index.html")), answer);
    // The about box and the two windows below are given the last three shots.
    TSplashScreen::ShowAbout();
    THTMLabelWindow labelWindow;
    labelWindow.ShowModal();
    TFramesWindow framesWindow;
    framesWindow.ShowModal();

    // The progress windows are not run modally, so they use no shot: each is pictured directly,
    // then hidden.
    TFtpProgressDlgFrm* progress = GetFtpProgressDlgFrm();
    progress->SetMultiRange(0, 7);
    for (int i = 0; i < 3; ++i)
        progress->SetMultiProgress(true, -1);
    progress->SetFileProgress(64, QString());
    // The texts carry markup and an escaped entity, so the picture shows how the dialog renders
    // them.
    progress->SetTransferInfo({QStringLiteral("Downloading <b>report</b>.txt"),
                               QStringLiteral("/pub/www/site/archive/2026/december/quarterly/<b>report</b>.txt"),
                               QStringLiteral("/home/me/site/a&lt;b.txt"), QStringLiteral("00:00:04"),
                               QStringLiteral("00:00:02"), QStringLiteral("3.7 KB/sec"),
                               QStringLiteral("9.5 KB of 14.9 KB")});
    Taker.Picture(*progress, QStringLiteral("progress-transfer"));
    progress->hide();
    TBasicProgressFrm* zipping = GetBasicProgressFrm();
    zipping->SetStatus(QStringLiteral("Zipping"), QStringLiteral("/home/me/site/archive/2026/december/quarterly/index.html"));
    zipping->SetProgress(40);
    Taker.Picture(*zipping, QStringLiteral("progress-basic"));
    zipping->hide();
}

// The server-profile wizard through its seven steps, typed into as a person would; then the site
// manager in both modes and the four pages of the program options.
void ShowSiteDialogs(TPictureTaker& Taker)
{
    const QString key = QStringLiteral("key");
    const QString type = QStringLiteral("type");
    // Drives every step itself through xdotool and returns an empty list, so Execute adds no keys
    // of its own. The shot's Return then closes the last step.
    auto wizard = [&](QDialog& Dialog) {
        const WId window = Dialog.winId();
        // What is typed on each step before Next (Return, the default button), one xdotool call each.
        const QList<QStringList> typed[] = {{},
                                            {{type, QStringLiteral("My Web Site")}},
                                            {{type, QStringLiteral("webmaster")},
                                             {key, QStringLiteral("Tab")},
                                             {type, QStringLiteral("secret")}},
                                            {{type, QStringLiteral("ftp.example.com")},
                                             {key, QStringLiteral("Tab")},
                                             {type, QStringLiteral("public_html")}},
                                            {{key, QStringLiteral("Down")}},
                                            {}};
        for (int step = 0; step < 6; ++step) {
            for (const QStringList& command : typed[step])
                XdoTool(window, command);
            PumpFor(300);
            Taker.Picture(Dialog, QStringLiteral("wizard-step%1").arg(step));
            // On step 5 the combo gets focus and End moves it to its last entry, which is pictured
            // before Return goes on.
            if (step == 5) { // the connection type: Socks5, as a person picks it
                auto* client = Dialog.findChild<TWizServerCliFrm*>();
                client->cbConnectionType->setFocus();
                XdoTool(window, {key, QStringLiteral("End")});
                PumpFor(300);
                Taker.Picture(Dialog, QStringLiteral("wizard-step5-socks"));
            }
            // Return presses the default button, Next. After step 5 it leads to step 6, which the
            // shot's own picture and close key handle.
            XdoTool(window, {key, QStringLiteral("Return")});
            PumpFor(300);
        }
        return QStringList();
    };
    // Builds a drive for the options dialog. It pictures tabs 0 to 2 as Name-page0 to Name-page2
    // and leaves tab 3 current, so the shot's own picture, options-page3, shows the fourth tab.
    // Name is copied and Taker is referenced.
    auto page = [&](const QString& Name) {
        return [&Taker, Name](QDialog& Dialog) {
            auto& form = static_cast<TAppSettingsDlgFrm&>(Dialog);
            for (int tab = 0; tab < 3; ++tab) {
                form.tabSettings->setCurrentIndex(tab);
                Taker.Picture(Dialog, QStringLiteral("%1-page%2").arg(Name).arg(tab));
            }
            form.tabSettings->setCurrentIndex(3);
            return QStringList();
        };
    };
    // Step 1 with a name that cannot be a profile's, confirmed with Return: the warning, then the
    // wizard still on step 1; Escape then asks whether to leave.
    auto refusedName = [&](QDialog& Dialog) {
        const WId window = Dialog.winId();
        // Return on step 0 moves to step 1, the profile name.
        XdoTool(window, {key, QStringLiteral("Return")});
        PumpFor(300);
        XdoTool(window, {type, QStringLiteral("My:Site")});
        PumpFor(300);
        XdoTool(window, {key, QStringLiteral("Return")});
        QLineEdit* name = Dialog.findChild<TWizServerCliFrm*>()->txtProfileName;
        // The warning raised by that Return runs as a nested Execute with the next shot and is
        // closed there. This wait ends once the name field is empty, or after 5 s.
        PumpFor(5000, [name] { return name->text().isEmpty(); });
        Taker.Picture(Dialog, QStringLiteral("wizard-refused-name-step"));
        // A 300-character name. The Return this drive gives back raises the message of the next
        // shot, and the shot's Escape then raises the leave question.
        XdoTool(window, {type, QString(300, QLatin1Char('x'))});
        PumpFor(300);
        return QStringList{key, QStringLiteral("Return")};
    };
    // The host name typed over and confirmed with Return from its field: the save question.
    auto hostReturn = [&](QDialog& Dialog) {
        auto& form = static_cast<TServerEditFrm&>(Dialog);
        // ctrl+a is appended to ClickAt's list, so one xdotool call clicks the host field and
        // selects its text for the typing that follows.
        XdoTool(Dialog.winId(), ClickAt(Dialog, *form.txtHostName, QPoint(20, 10)) << key << QStringLiteral("ctrl+a"));
        XdoTool(Dialog.winId(), {type, QStringLiteral("new.example.org")});
        return QStringList{key, QStringLiteral("Return")};
    };
    // Four shots for one wizard run: the wizard itself, then the two messages and the leave
    // question in the order they appear inside it.
    Taker.Shots = {{QStringLiteral("wizard-refused-name"), refusedName, QStringLiteral("Escape")},
                   {QStringLiteral("wizard-refused-name-message"), {}, QStringLiteral("Return")},
                   {QStringLiteral("wizard-unstorable-name-message"), {}, QStringLiteral("Return")},
                   {QStringLiteral("wizard-leave-question"), {}, QStringLiteral("Return")}};
    std::printf("wizard with refused names returned %d\n", RunServerProfileWizard());

    Taker.Shots = {{QStringLiteral("wizard-step6"), wizard, QStringLiteral("Return")},
                   {QStringLiteral("site-manager"), Keys({key, QStringLiteral("Down")}), QStringLiteral("Escape")},
                   {QStringLiteral("site-manager-connect"), hostReturn, QStringLiteral("Escape")},
                   {QStringLiteral("site-manager-save-question"), {}, QStringLiteral("Return")},
                   {QStringLiteral("options-page3"), page(QStringLiteral("options")), QStringLiteral("Escape")}};
    // The wizard takes the first shot, and the site manager's two runs take the next three, the
    // save question being raised inside the second. The options dialog takes the last.
    std::printf("wizard returned %d\n", RunServerProfileWizard());
    // Two profiles and a firewall, so the site manager has a tree and a firewall choice to show.
    for (const char* name : {"Home Server", "Backup"}) {
        TUploadProfileItem* profile = UploadProfiles()->Add();
        profile->ItemName = QLatin1String(name);
        profile->HostName = QStringLiteral("ftp.example.org");
    }
    Firewalls()->Add()->ItemName = QStringLiteral("Office");
    // connect false runs first, matching the site-manager shot; connect true gets hostReturn.
    for (const bool connect : {false, true}) {
        TServerEditFrm form(nullptr, DialogKey(QStringLiteral("Servers")));
        form.ConnectMode = connect;
        form.LoadTreeBranch(UploadProfiles()->Profiles(), nullptr);
        form.FillComboWithItems(form.cbFirewall, Firewalls()->Firewalls());
        const int result = form.ShowModal();
        // Printed only when an item is selected, as GetSelectedItem can give null.
        if (TUploadProfileItem* profile = form.GetSelectedItem())
            std::printf("site manager: result %d, '%s' has the host %s\n", result, qPrintable(profile->ItemName),
                        qPrintable(profile->HostName));
    }
    // Values are set so the options pages show filled fields rather than empty ones.
    TFtpAppSettings& settings = *AppSettings();
    settings.PlaySounds = true;
    settings.SoundBitField = 0b11011;
    settings.SoundConnect = QStringLiteral("connect.wav");
    settings.SoundCompleted = QStringLiteral("complete.wav");
    settings.SoundError = QStringLiteral("error.wav");
    settings.SoundGet = settings.SoundPut = QStringLiteral("blip.wav");
    settings.EditFileFilters()->Add(QStringLiteral("HTML=*.htm;*.html;*.shtml[html]"));
    settings.EditFileFilters()->Add(QStringLiteral("Perl=*.pl;*.pm[pl]"));
    settings.Extensions()->Add(QStringLiteral(".txt"));
    settings.Extensions()->Add(QStringLiteral(".htm"));
    ExecuteAppSettingsDlg(settings, *Firewalls());
}

// The editor's find and replace dialog, modeless: typed into, then OK with its prompt (answered
// by Escape, which cancels).
void ShowFindReplaceDialog(TPictureTaker& Taker)
{
    // Lines end in CR, and "one" occurs three times, so there is something to find and replace.
    TCustomSyntaxMemo* memo = NewReviewMemo("one two one\rthree one\r");
    TEdReplFrm* form = GetEdReplFrm();
    // The dialog is modeless: Execute returns while it stays open, so Picture waits for it here
    // rather than through the prompt service.
    form->Execute(QStringLiteral("one"), memo, TEdReplFrm::fmReplace);
    Taker.Picture(*form, QStringLiteral("find-replace"));
    XdoTool(form->winId(), ClickAt(*form, *form->cbReplHistoryBox, QPoint(30, 12))
                               << QStringLiteral("type") << QStringLiteral("1"));
    PumpFor(500);
    Taker.Picture(*form, QStringLiteral("find-replace-typed"));
    // Only the prompt that OK raises is modal, so it alone takes a shot, closed by Escape.
    Taker.Shots = {{QStringLiteral("find-replace-prompt"), {}, QStringLiteral("Escape")}};
    XdoTool(form->winId(), ClickAt(*form, *form->btnOk, QPoint(20, 12)));
    // A Done that never holds, so the full 3 s passes, during which the click is handled and the
    // prompt runs and closes.
    PumpFor(3000, [] { return false; });
    form->Execute({}, memo, TEdReplFrm::fmFind);
    Taker.Picture(*form, QStringLiteral("find"));
    GetEdReplFrm(1);
    FreeReviewMemo(memo);
}

// A remote bookmark with a comment typed after its text, then a local one.
void ShowBookmarkProperties(TPictureTaker& Taker)
{
    auto typeComment = [](QDialog& Dialog) {
        // End and the typing go to whichever field has focus when the dialog opens. The print
        // after the dialog shows the comment as it came out.
        XdoTool(Dialog.winId(), {QStringLiteral("key"), QStringLiteral("End")});
        XdoTool(Dialog.winId(), {QStringLiteral("type"), QStringLiteral(" (mirror)")});
        return QStringList({QStringLiteral("key"), QStringLiteral("Tab")});
    };
    auto browse = [](QDialog& Dialog) {
        auto& form = static_cast<TBookmarkPropertiesFrm&>(Dialog);
        // The browse click raises the folder picker, which takes the next shot,
        // bookmark-folder-picker.
        return ClickAt(Dialog, *form.btnBrowse, QPoint(10, 10));
    };
    Taker.Shots = {{QStringLiteral("bookmark-remote"), typeComment, QStringLiteral("Return")},
                   {QStringLiteral("bookmark-local"), browse, QStringLiteral("Escape")},
                   {QStringLiteral("bookmark-folder-picker"), {}, QStringLiteral("Escape")}};
    // The formats are saved here and restored after both runs, since the local bookmark's run
    // replaces them.
    const TFormatSettings formats = FormatSettings;
    for (const int kind : {RemoteBookmark, LocalBookmark}) {
        // The local bookmark's dates in a language with long names.
        if (kind == LocalBookmark)
            FormatSettings = TFormatSettings::FromLocale(QLocale(QStringLiteral("pt_BR")));
        TBookmarkPropertiesFrm form;
        form.cbHost->addItems({QStringLiteral("Alpha"), QStringLiteral("Home Server")});
        // kind is used as a truth value: a nonzero kind gets /www/docs/ and a second date stamp,
        // and a zero kind gets the home folder and none.
        form.SetBookmark(QStringLiteral("Alpha: docs"), kind ? QStringLiteral("/www/docs/") : QDir::homePath(),
                         QStringLiteral("Alpha"), DateStampNow(), kind ? DateStampNow() : QString(), {}, kind);
        const int result = form.ShowModal();
        std::printf("bookmark %d: result %d, modified %d, comment '%s'\n", kind, result, int(form.Modified),
                    qPrintable(form.txtComment->text()));
    }
    FormatSettings = formats;
}

// The HTML page dialog's three pages (the image page over a folder of pictures, one of them chosen),
// the Font Wizard typed into, and the image viewer with a local JPEG, a remote animated GIF and a
// file it cannot show.
void ShowHtmlDialogs(TPictureTaker& Taker)
{
    // The pictures live in a temporary folder that is removed when this function returns.
    QTemporaryDir pictures;
    const QString folder = pictures.path() + QLatin1Char('/');
    QDir().mkdir(folder + QStringLiteral("old pictures"));
    QImage photo(240, 160, QImage::Format_RGB32);
    // Each pixel's colour follows its place: (0, 0) is (0, 90, 255) and (239, 159) is (239, 169,
    // 16).
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x, 90 + y / 2, 255 - x));
    photo.save(folder + QStringLiteral("harbour.jpg"), "JPG");
    // frame is reused: first for the photo scaled to 64 by 48 for the BMP, then for each flag step
    // of the GIF.
    TBitmap frame;
    frame.AssignImage(photo.scaled(64, 48));
    frame.SaveToFile(folder + QStringLiteral("buoy.bmp"));
    // A flag waving in three steps for ever, each step cleared before the next; the magenta
    // around it is transparent.
    TGIFImage gif;
    for (int step = 0; step < 3; ++step) {
        QImage flag(64, 48, QImage::Format_RGB32);
        flag.fill(qRgb(255, 0, 255));
        const QRgb stripes[] = {qRgb(0, 51, 153), qRgb(255, 204, 0), qRgb(204, 0, 0)};
        for (int x = 6; x < 58; ++x) {
            // The wave shifts each column by -3 to 3 rows; e.g. at x 6, step 0, 3 × sin(0.75) ≈
            // 2.04 rounds to 2. Rows 6 to 41 then land within 3 to 44, inside the 48-row image,
            // and (y - 6) / 12 gives three stripes of twelve rows.
            const int wave = int(std::lround(3 * std::sin(x / 8.0 + step * 2.1)));
            for (int y = 6; y < 42; ++y)
                flag.setPixel(x, y + wave, stripes[(y - 6) / 12]);
        }
        frame.AssignImage(flag);
        TGIFSubImage* added = gif.Images().Items(gif.AddFrame(&frame));
        auto control = std::make_unique<TGIFGraphicControlExtension>(added);
        control->SetDelay(40);
        control->SetDisposal(dmBackground);
        // The transparent colour is magenta's index in this frame's own colour map, looked up
        // after the frame was added.
        control->SetTransparentColorIndex(uint8_t(added->ActiveColorMap().IndexOf({255, 0, 255})));
        control->SetTransparent(true);
        added->Extensions().Add(std::move(control));
        // Only the first frame carries the looping extension.
        if (step == 0)
            added->Extensions().Add(std::make_unique<TGIFAppExtNSLoop>(added));
    }
    gif.SaveToFile(folder + QStringLiteral("flag.gif"));
    // Four bytes under a WBMP name, for the viewer's case of a file it cannot show.
    QFile broken(folder + QStringLiteral("broken.wbmp"));
    if (broken.open(QIODevice::WriteOnly))
        broken.write(QByteArray("\x05\x00\x08\x08", 4));
    broken.close();

    const QString key = QStringLiteral("key");
    const QString type = QStringLiteral("type");
    // The picture chosen in the list by its first letters, as a person types them.
    auto chooseHarbour = [](QDialog& Dialog) {
        // The list is found by its object name, and the 1 s wait comes before the click and the
        // typed letters.
        QWidget& list = *Dialog.findChild<QWidget*>(QStringLiteral("lvShell"));
        PumpFor(1000);
        return ClickAt(Dialog, list, QPoint(40, 10)) << QStringLiteral("type") << QStringLiteral("harb");
    };
    // No close key is given, so each of these closes with Escape.
    Taker.Shots = {{QStringLiteral("html-quick-start"), Keys({type, QStringLiteral("Harbour news")})},
                   {QStringLiteral("html-link"), Keys({type, QStringLiteral(" more")})},
                   {QStringLiteral("html-image"), chooseHarbour},
                   {QStringLiteral("font-wizard"), Keys({type, QStringLiteral("Georgia")})},
                   {QStringLiteral("image-viewer-local"), {}},
                   // The animation, once and then two steps on.
                   {QStringLiteral("image-viewer-remote"),
                    [&Taker](QDialog& Dialog) {
                        // The drive takes a picture of its own. 500 ms later, plus Picture's wait
                        // of 300 ms or more, the shot's own picture shows the animation further
                        // on.
                        Taker.Picture(Dialog, QStringLiteral("image-viewer-remote-first"));
                        PumpFor(500);
                        return QStringList();
                    }},
                   {QStringLiteral("image-viewer-error"), {}}};
    QString html;
    TEditPageFrm::Execute(epmQuickStart, QString(), html);
    TEditPageFrm::Execute(epmLink, QStringLiteral("Read the harbour news"), html);
    TEditPageFrm::Execute(epmImage, folder, html);
    TEditPageFrm2::Execute(0, QStringLiteral("Harbour"), html);
    const QIcon icon = FileTypeIcon(QStringLiteral("a.jpg"));
    TImageViewFrm::Execute(folder + QStringLiteral("harbour.jpg"), QString(), html, false, icon,
                           QStringLiteral("JPEG image"));
    TImageViewFrm::Execute(folder + QStringLiteral("flag.gif"), QStringLiteral("/pub/www/images/flag.gif"), html,
                           true, FileTypeIcon(QStringLiteral("a.gif")), QStringLiteral("GIF image"));
    TImageViewFrm::Execute(folder + QStringLiteral("broken.wbmp"), QString(), html, false,
                           FileTypeIcon(QStringLiteral("a.wbmp")), QStringLiteral("WBMP image"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Declared first, so it is removed after all else in main. The variables below are set before
    // QApplication is built, so everything made later finds them.
    QTemporaryDir home; // a registry of its own, away from the user's
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication qt(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-halyard"));
    TApplication app;
    app.SetTitle(QStringLiteral("Tarnwick Halyard FTP 5.2"));
    initPlatform();
    initPlatformWidgets();
    initImaging();
    initShell();
    initDialogs();
    initEditor();
    // Absolute and ended by a slash, as Picture appends bare names to it.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    QDir().mkpath(folder);

    TPictureTaker taker(folder);
    // From here on, modal runs through the prompt service reach taker.
    SetPromptService(&taker);
    // A second argument names the one group to show.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (only == QStringLiteral("find-replace")) {
        ShowFindReplaceDialog(taker);
        return 0;
    }
    if (only == QStringLiteral("html")) {
        ShowHtmlDialogs(taker);
        return 0;
    }

    // The drift check first: the first dialog is placed before any frame is known.
    QString value;
    // Five cycles of each dialog, with the bounds kept after each one printed by PrintKept.
    for (const bool sizeable : {true, false}) {
        std::printf("%s dialog, five open/close cycles:\n", sizeable ? "sizeable" : "fixed-size input");
        for (int cycle = 1; cycle <= 5; ++cycle) {
            // A nameless shot per cycle: Picture only waits, nothing is saved, and Escape closes
            // the dialog.
            taker.Shots = {TShot{QString(), {}}};
            if (sizeable) {
                TSizeableDialog dialog;
                dialog.ShowModal();
            } else {
                InputBoxPos(QStringLiteral("Cycle"), QStringLiteral("Prompt"), value, 10);
            }
            PrintKept(DialogKey(sizeable ? QStringLiteral("Review Sizeable") : QStringLiteral("InputBox")),
                      cycle);
        }
    }

    // One shot each for the two input boxes and the two remembered messages below, in their order.
    taker.Shots = {{QStringLiteral("input-box"), {}}, {QStringLiteral("input-box-password"), {}},
                   {QStringLiteral("remembered-answer"), {}}, {QStringLiteral("remembered-captions"), {}}};
    value = QStringLiteral("folder");
    InputBoxPos(QStringLiteral("New Folder"), QStringLiteral("Select a new folder name"), value, 0);
    value.clear();
    InputBoxPos2(QStringLiteral("Password Required"),
                 QStringLiteral("Please enter the login password for 'anonymous'"), value, 5);
    const QString mainForm = QStringLiteral("Software\\Tarnwick Software\\Halyard FTP 5\\Main Form\\");
    MessageDlgRemember(
        QStringLiteral("Would you like to open 'index.html'? If Yes, Tarnwick Halyard FTP 5.2 will "
                       "take a moment to download this file."),
        QStringLiteral("Do not ask again"), mainForm, 0, {}, {mbYes, mbNo}, mtConfirmation,
        QStringLiteral("HideRemoteDragDlg"));
    MessageDlgCaptionsRemember(
        QStringLiteral(
            "Would you like to archive the current remote folder (/pub/www) and its contents? Select Make "
            "Zip to archive the current remote folder and its contents. It will take a moment to download "
            "and ZIP the files. The ZIP will then be saved to: '/home/me/Desktop/.'"),
        QStringLiteral("Do not ask again"), mainForm, 3, {}, {mbYes, mbNo}, mtInformation,
        QStringLiteral("HideZipContineDlg"), {QStringLiteral("&Make Zip"), QStringLiteral("&No")});

    ShowAuxiliaryDialogs(taker);
    ShowSiteDialogs(taker);
    ShowBookmarkProperties(taker);
    ShowHtmlDialogs(taker);
    // Settings are freed and the current user's store flushed before the temporary home goes away
    // at the end of main.
    FreeGlobalSettings();
    THiveStore::CurrentUser().Flush();
    return 0;
}
