// TWizServerCliFrm.
#include "dialogs/wizard/wiz_server_cli_frm.h"

#include "dialogs/busy_cursor.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/firewall_item_delegate.h"
#include "dialogs/html_label.h"
#include "dialogs/pt_group.h"
#include "dialogs/storable_name.h"
#include "dialogs/web_address.h"
#include "dialogs/wizard/host_and_port.h"
#include "dialogs/wizard/wizard_class_factory.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/shellapi/shell_execute.h"
#include "platform/ui/message_dialogs.h"
#include "platform/widgets/std_controls.h"
#include "routines/desktop/bitmap_resources.h"
#include "routines/name_checks.h"
#include "routines/password_scrambling.h"
#include "settings/firewalls.h"
#include "settings/forms/gui_routines.h"
#include "settings/forms/stream_position_form.h"
#include "settings/upload_profiles.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Steps run from 0 (welcome) to 6 (done). StepSubtitles has one entry per step, indexed by step
// number.
constexpr int LastStep = 6;
// This password fills the field when Anonymous is checked and is stored with an anonymous profile.
const QString AnonymousPassword = QStringLiteral("Wanderpost77@");
// The firewall name a profile gets when no listed firewall matches the chosen one. It is also the
// name of the firewall the wizard creates when none exist.
const QString DefaultFirewall = QStringLiteral("Default");

constexpr const char* Congratulations = "Congratulations, you have completed the necessary steps to create this "
                                         "server profile. Click Finish or go back to make any changes.";
// Entry 0 is never shown, because ShowStep sets no title or subtitle on the welcome step.
const char* const StepSubtitles[LastStep + 1] = {
    "",
    "Server Profile Name",
    "Username and Password",
    "Basic Settings",
    "Advanced Settings",
    "Proxy and Socks Server Settings",
    Congratulations,
};

// The questions of steps 1 to 4 and their hints.
const char* const StepQuestions[4][2] = {
    {"What would you like to name this server profile?",
     "The name is how the profile is listed in the site manager and the servers menu."},
    {"What is your <b>Username</b> and <b>Password</b> to connect to the server?",
     "Your host gave you both; choose Anonymous for a public server."},
    {"What is the server <b>Host Name</b> and default startup <b>Host Folder</b> name?",
     "Leave the folder empty to start in the folder the server chooses."},
    {"Do you use a <b>Proxy</b> or <b>Socks</b> server to access the Internet?",
     "Most home connections use neither; ask your network's administrator when unsure."},
};

// The note picture and a hint in grey below a question.
QStringList Question(const QString& Question, const QString& Hint)
{
    // The "idx:0" picture is image 0 of the image list that HintLabel gives each label
    // (LabelImages).
    return {Question + QStringLiteral("<BR><BR>"), QStringLiteral("<IMG src=\"idx:0\"> <FONT color=\"clGray\">"),
            Hint + QStringLiteral("</FONT>")};
}

THTMLabel* HintLabel(QWidget* Panel, const QStringList& Text, const QRect& Bounds)
{
    auto* label = new THTMLabel(nullptr, Panel);
    label->setGeometry(Bounds);
    // Links are drawn in blue. The constructor later wires every hint label so that clicking any
    // link calls Next.
    label->SetImages(&LabelImages());
    label->SetURLColor(Qt::blue);
    label->SetHTMLText(Text);
    return label;
}

QLabel* Caption(QWidget* Parent, const QString& Text, int X, int Y, int Width = 300)
{
    auto* label = new QLabel(Text, Parent);
    label->setGeometry(X, Y, Width, 16);
    return label;
}

TEdit* PlacedEdit(QWidget* Parent, int X, int Y, int Width)
{
    auto* edit = new TEdit(Parent);
    edit->setGeometry(X, Y, Width, 21);
    return edit;
}

// An edit at the left of Parent, below its caption at Top.
TEdit* LabelledEdit(QWidget* Parent, const QString& Text, int Top, int Width)
{
    // The caption sits 18 pixels above its edit: a caption at 88 puts the edit at 106.
    Caption(Parent, Text, 16, Top);
    return PlacedEdit(Parent, 16, Top + 18, Width);
}

QLabel* BrandPicture(QWidget* Parent, const QImage& Picture, const QRect& Bounds)
{
    auto* label = new QLabel(Parent);
    label->setGeometry(Bounds);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->setPixmap(QPixmap::fromImage(Picture));
    return label;
}

} // namespace

// Seven pages named pnlStep0 to pnlStep6 go into the stacked widget. ShowStep finds them again by
// these names, so the names must not change.
TWizServerCliFrm::TWizServerCliFrm(QWidget* Owner) : TWiz2kWizCliFrm(Owner)
{
    pnlSteps = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlSteps);
    QWidget* panels[LastStep + 1];
    for (int step = 0; step <= LastStep; ++step) {
        panels[step] = new QWidget(pnlSteps);
        panels[step]->setObjectName(QStringLiteral("pnlStep%1").arg(step));
        pnlSteps->addWidget(panels[step]);
    }
    QImage brand;
    // The brand picture is loaded once and shown on both the welcome page and the final page.
    LoadBitmapFromLibrary(brand, QStringLiteral("Img32.dll"), QStringLiteral("COPPERLEAF"));
    QImage server;
    LoadGlyph(server, giServer);

    // Step 0: welcome, on white.
    QWidget* panel = panels[0];
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    imgPic = new QLabel(panel);
    imgPic->setFixedWidth(164);
    auto* welcome = new QHBoxLayout(panel);
    welcome->setContentsMargins(0, 0, 0, 0);
    welcome->addWidget(imgPic);
    welcome->addStretch(1);
    imgPic->setAutoFillBackground(true);
    QPalette copper = imgPic->palette();
    copper.setColor(QPalette::Window, QColor(0xB8, 0x73, 0x33));
    imgPic->setPalette(copper);
    imgPic->setAlignment(Qt::AlignCenter);
    imgPic->setPixmap(QPixmap::fromImage(server));
    HTMLabel1 = HintLabel(panel,
                          {QStringLiteral("<B>Welcome to Tarnwick Server Profile Wizard</b><HR>"),
                           QStringLiteral("This wizard creates a server profile: the server to connect to, how you "
                                          "log in, the folder to start in and how you reach the Internet.<BR><BR>"),
                           QStringLiteral("<IMG src=\"idx:0\"> You can change the profile later in the site "
                                          "manager.<BR><BR>"),
                           QStringLiteral("<P align=\"right\">Click <A href=\"start\">Next</A> to start.</P>")},
                          QRect(180, 12, 340, 170));
    imgBD = BrandPicture(panel, brand, QRect(180, 190, 340, 64));
    chkHideWelcome = new TCheckBox(QStringLiteral("Do not show this screen again"), panel);
    chkHideWelcome->setGeometry(180, 276, 300, 17);

    // Steps 1 to 4 open with their question.
    THTMLabel* questions[5] = {};
    // questions is indexed by step, with slot 0 unused. Row step-1 of StepQuestions holds that
    // step's question and hint.
    for (int step = 1; step <= 4; ++step)
        questions[step] = HintLabel(panels[step], Question(QLatin1String(StepQuestions[step - 1][0]),
                                                           QLatin1String(StepQuestions[step - 1][1])),
                                    QRect(16, 8, 500, 70));

    // Step 1: the profile name.
    panel = panels[1];
    HTMLabel5 = questions[1];
    Label1 = Caption(panel, QStringLiteral("Profile name (example: My Home Server)"), 16, 96);
    txtProfileName = PlacedEdit(panel, 16, 114, 300);

    // Step 2: user name and password.
    panel = panels[2];
    HTMLabel4 = questions[2];
    txtUsername = LabelledEdit(panel, QStringLiteral("Username"), 88, 220);
    txtPassword = LabelledEdit(panel, QStringLiteral("Password"), 136, 220);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkAnonymous = new TCheckBox(QStringLiteral("Anonymous"), panel);
    chkAnonymous->setGeometry(256, 108, 200, 17);
    chkAnonymous->Tag = 1;
    chkSavePassword = new TCheckBox(QStringLiteral("Save Password"), panel);
    chkSavePassword->setGeometry(256, 156, 200, 17);
    // Save Password starts checked.
    chkSavePassword->setChecked(true);

    // Step 3: host and start folder.
    panel = panels[3];
    HTMLabel6 = questions[3];
    txtHostName = LabelledEdit(panel, QStringLiteral("Host name (example: ftp.example.com)"), 88, 300);
    txtHostDirName = LabelledEdit(panel, QStringLiteral("Default host folder name (example: website)"), 136, 300);

    // Step 4: proxy or not.
    panel = panels[4];
    HTMLabel2 = questions[4];
    optProxyNo = new TRadioButton(QStringLiteral("No. I don't even know what a Proxy is."), panel);
    optProxyNo->setGeometry(16, 96, 400, 17);
    // "No" is the default, and it makes Next skip step 5.
    optProxyNo->setChecked(true);
    optProxyYes = new TRadioButton(QStringLiteral("Yes. I use a Proxy or a Socks server."), panel);
    optProxyYes->setGeometry(16, 122, 400, 17);

    // Step 5: which proxy or SOCKS server.
    panel = panels[5];
    Label6 = Caption(panel, QStringLiteral("What type of Proxy or Socks server do you use?"), 16, 12, 400);
    cbConnectionType = new QComboBox(panel);
    cbConnectionType->setGeometry(16, 32, 200, 21);
    cbConnectionType->addItems({QStringLiteral("Proxy"), QStringLiteral("Socks"), QStringLiteral("Socks4A"),
                                QStringLiteral("Socks5")});
    // No connection type is selected at first, so Next stays disabled on step 5 until a type is
    // picked or an existing firewall is listed.
    cbConnectionType->setCurrentIndex(-1);
    Fields = std::make_unique<TFirewallFields>(panel);
    Fields->grpProxy->setGeometry(16, 64, 500, 60);
    // Both groups share the same spot and start hidden. cbConnectionTypeChange passes the chosen
    // type index to ShowType.
    Fields->grpSocks->setGeometry(16, 64, 500, 130);
    Fields->grpProxy->hide();
    Fields->grpSocks->hide();
    // When firewalls already exist, PrepareFirewallList shows this panel over all of step 5, in
    // place of the connection-type choice.
    pnlFirewalls = new QWidget(panel);
    pnlFirewalls->hide();
    Label12 = Caption(pnlFirewalls, QStringLiteral("Which existing Proxy or Socks server would you like use?"), 16,
                      12, 400);
    cbFirewalls = new QComboBox(pnlFirewalls);
    cbFirewalls->setGeometry(16, 32, 240, 22);
    cbFirewalls->setItemDelegate(new TFirewallItemDelegate(cbFirewalls));

    // Step 6: done.
    panel = panels[6];
    HTMLabel3 = HintLabel(panel,
                          {QStringLiteral("<IMG src=\"idx:0\"> You can modify any of these server profiles settings "
                                          "by selecting the Edit Servers.")},
                          QRect(16, 16, 500, 40));
    imgBD2 = BrandPicture(panel, brand, QRect(16, 80, 500, 64));

    Image2 = new QLabel(this);
    Image2->setPixmap(QPixmap::fromImage(server));
    Image2->hide();

    for (THTMLabel* label : {HTMLabel1, HTMLabel2, HTMLabel3, HTMLabel4, HTMLabel5, HTMLabel6})
        label->OnAnchorClick = [this](TObject*, const QString&) { Next(); };
    for (QLabel* picture : {imgBD, imgBD2})
        picture->installEventFilter(this);
    // The filter checks the profile name each time the field loses focus.
    txtProfileName->installEventFilter(this);
    connect(cbConnectionType, &QComboBox::currentIndexChanged, this, [this] { cbConnectionTypeChange(); });
    chkAnonymous->OnClick = [this](TObject*) { chkAnonymousClick(); };

    // Without a host, no page or header is set up here, and Show, Next, Back and ShowStep all
    // return without acting.
    if (Host()) {
        currentPanel_ = panels[0];
        pnlSteps->setCurrentWidget(currentPanel_);
        Host()->SetCaption(QStringLiteral("Server Profile Wizard"));
        Host()->SetPicture(Image2->pixmap());
        Host()->SetHeaderHidden(true);
    }
}

QString TWizServerCliFrm::HostKey() const
{
    // The host's name is the key under which HideWelcome is read and written. It is empty when the
    // parent is not a position form.
    auto* host = dynamic_cast<TStreamPositionFrm*>(parentWidget());
    return host ? host->GetName() : QString();
}

void TWizServerCliFrm::Show()
{
    TWiz2kWizCliFrm::Show();
    // The check runs once per wizard; later Show calls leave the current step alone.
    if (shown_ || !Host())
        return;
    shown_ = true;
    // A stored nonzero HideWelcome skips straight to step 1. hideWelcomeRead_ is kept so that
    // CloseQuery writes only a change.
    hideWelcomeRead_ = TRegIniFile(HostKey()).ReadInteger(QString(), QStringLiteral("HideWelcome"), 0);
    chkHideWelcome->setChecked(hideWelcomeRead_ != 0);
    if (chkHideWelcome->isChecked())
        Next();
}

bool TWizServerCliFrm::CanGoBack()
{
    // With the welcome page hidden, step 1 is the first step and has no Back; otherwise only step
    // 0 has none.
    return chkHideWelcome->isChecked() ? Step > 1 : Step != 0;
}

bool TWizServerCliFrm::CanGoNext()
{
    if (Step == 1)
        return !txtProfileName->text().isEmpty();
    if (Step == 5)
        return cbConnectionType->currentIndex() >= 0 || cbFirewalls->currentIndex() >= 0;
    return true;
}

void TWizServerCliFrm::ShowStep(int N)
{
    // The page is looked up by object name, so an N outside 0 to 6 does nothing.
    QWidget* panel = pnlSteps->findChild<QWidget*>(QStringLiteral("pnlStep%1").arg(N));
    if (!panel || !Host())
        return;
    Host()->SetHeaderHidden(N == 0);
    imgPic->setVisible(N == 0);
    if (N > 0) {
        // On step 3, for example, the title reads "Server Profile Wizard (Step 3 of 6)".
        Host()->SetTitle(QStringLiteral("Server Profile Wizard (Step %1 of %2)").arg(N).arg(LastStep));
        Host()->SetSubtitle(QLatin1String(StepSubtitles[N]));
    }
    pnlSteps->setCurrentWidget(panel);
    FocusFirstControl(panel);
    currentPanel_ = panel;
}

void TWizServerCliFrm::Next()
{
    if (!Host())
        return;
    // No step past the name without a name the profile can be kept under.
    if (Step == 1 && (txtProfileName->text().isEmpty() || RefuseProfileName())) {
        // When RefuseProfileName refuses the name, it has already warned the user and cleared the
        // field.
        txtProfileName->setFocus();
        return;
    }
    // From step 4 with "No", Step goes 4 to 5 here and to 6 below, skipping the proxy page. With
    // "Yes", the firewall list is built before step 5 shows.
    if (Step == 4) {
        if (optProxyNo->isChecked())
            ++Step;
        else
            PrepareFirewallList();
    }
    ++Step;
    // Next on step 6 makes Step 7 and passes the finish to the host, instead of showing a page.
    if (Step > LastStep)
        Host()->Finish();
    else
        ShowStep(Step);
}

void TWizServerCliFrm::Back()
{
    if (!Host())
        return;
    // This mirrors Next: Back from step 6 with "No" goes straight to step 4.
    if (Step == LastStep && optProxyNo->isChecked())
        --Step;
    --Step;
    ShowStep(Step);
}

void TWizServerCliFrm::PrepareFirewallList()
{
    // The list is built only once per wizard; firewalls added afterwards are not listed.
    if (firewallsListed_)
        return;
    TBusyCursor busy;
    TFirewallContainer* firewalls = Firewalls();
    for (int i = 0; i < firewalls->Firewalls()->Count(); ++i)
        cbFirewalls->addItem(firewalls->GetFirewall(i)->ItemName);
    if (cbFirewalls->count() > 0) {
        cbFirewalls->setCurrentIndex(0);
        // The existing entries are offered instead of the connection types.
        pnlFirewalls->setGeometry(pnlFirewalls->parentWidget()->rect());
        pnlFirewalls->setAutoFillBackground(true);
        pnlFirewalls->show();
        pnlFirewalls->raise();
    }
    firewallsListed_ = true;
}

void TWizServerCliFrm::cbConnectionTypeChange()
{
    Fields->ShowType(cbConnectionType->currentIndex());
}

void TWizServerCliFrm::chkAnonymousClick()
{
    if (chkAnonymous->isChecked()) {
        // The anonymous login is shown in plain text rather than masked.
        txtUsername->setText(QStringLiteral("anonymous"));
        txtPassword->setEchoMode(QLineEdit::Normal);
        txtPassword->setText(AnonymousPassword);
    } else {
        // Unchecking clears both fields, including anything typed before the box was checked.
        txtUsername->clear();
        txtPassword->clear();
        txtPassword->setEchoMode(QLineEdit::Password);
    }
}

bool TWizServerCliFrm::RefuseProfileName()
{
    const QString name = txtProfileName->text();
    // This gives "server profile name", which is used in every message.
    const QString kind = QStringLiteral("Server Profile Name").toLower();
    QString message;
    // The file-name rule is checked first. A name that breaks it gets only that message; otherwise
    // the storable-name check decides.
    if (!IsValidFileName(name))
        message = QStringLiteral("Sorry, a %1 cannot be empty nor contain any of the following characters:\r\n"
                                 "\\, /, :, *, ?, \", <, >, |.")
                      .arg(kind);
    else
        message = UnstorableNameMessage(name, kind);
    // Duplicates are checked only for names that pass both rules. IndexOfName decides how names
    // are compared.
    if (message.isEmpty() && UploadProfiles()->IndexOfName(name) >= 0)
        message = QStringLiteral("The %1 '%2' already exist. Please select another name.").arg(kind, name);
    if (message.isEmpty())
        return false;
    MessageDlg(message, mtWarning, {mbOK});
    // Clearing the field keeps Next disabled on step 1 until a new name is typed.
    txtProfileName->clear();
    txtProfileName->setFocus();
    return true;
}

void TWizServerCliFrm::txtProfileNameExit()
{
    // Leaving the field empty is allowed here; CanGoNext and Next stop an empty name.
    if (!txtProfileName->text().isEmpty())
        RefuseProfileName();
}

// The brand pictures open the program's web address when the mouse is released over them. Every
// event, handled or not, still goes on to the base filter, so nothing is consumed here.
bool TWizServerCliFrm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Another window taking the focus (the warning itself) is no leaving of the field.
    if (Watched == txtProfileName && Event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(Event)->reason() != Qt::ActiveWindowFocusReason)
        txtProfileNameExit();
    else if ((Watched == imgBD || Watched == imgBD2) && Event->type() == QEvent::MouseButtonRelease)
        win::ShellExecute(nullptr, QStringLiteral("open"), ProgramWebAddress, QString(), QString(),
                          win::SW_SHOWNORMAL);
    return TWiz2kWizCliFrm::eventFilter(Watched, Event);
}

void TWizServerCliFrm::CloseQuery(bool& CanClose, int ModalResult)
{
    // Cancel on the welcome page closes without asking. On any later step, the user must confirm.
    if (ModalResult == mrCancel && Step > 0)
        CanClose = MessageDlg(QStringLiteral("You have not completed all the wizard steps. Do you want to exit "
                                             "this Wizard?"),
                              mtConfirmation, {mbYes, mbNo}) == mrYes;
    // Only an OK close creates the profile. A refused close or a cancel stops here.
    if (!CanClose || ModalResult != mrOk)
        return;

    const int hideWelcome = chkHideWelcome->isChecked() ? 1 : 0;
    // HideWelcome is written only when it differs from the value Show read.
    if (hideWelcome != hideWelcomeRead_)
        TRegIniFile(HostKey()).WriteInteger(QString(), QStringLiteral("HideWelcome"), hideWelcome);

    TUploadProfileItem* profile = UploadProfiles()->Add();
    profile->ItemName = txtProfileName->text();
    // Without Save Password, a typed password is not stored. The anonymous password is always
    // stored.
    profile->SavePassword = chkSavePassword->isChecked();
    if (chkAnonymous->isChecked()) {
        profile->Username = QStringLiteral("anonymous");
        // Kept even without "Save Password", and stored as every password is, to read back as it.
        profile->Password = PasswordToStore(AnonymousPassword);
    } else {
        profile->Username = txtUsername->text();
        if (chkSavePassword->isChecked())
            profile->Password = PasswordToStore(txtPassword->text());
    }
    // A port typed after the host ("ftp.example.com:2121") is the profile's port.
    const THostAndPort host = SplitHostAndPort(txtHostName->text());
    profile->HostName = host.Host;
    // Without a typed port, Port keeps whatever Add gave the new profile.
    if (!host.Port.isEmpty())
        profile->Port = host.Port;
    profile->HostDirName = txtHostDirName->text();
    // Every profile made by the wizard is passive and shared.
    profile->PassiveMode = true;
    profile->Shared = true;

    TFirewallContainer* firewalls = Firewalls();
    QString firewallName = DefaultFirewall;
    // When firewalls exist, the list's choice is used if FindFirewall finds it; otherwise the name
    // stays "Default". When none exist, a "Default" firewall is created from step 5's fields, even
    // if the user answered "No".
    if (firewalls->Firewalls()->Count() > 0) {
        if (firewalls->FindFirewall(cbFirewalls->currentText()))
            firewallName = cbFirewalls->currentText();
    } else {
        TFirewallItem* firewall = firewalls->Add();
        firewall->ItemName = DefaultFirewall;
        // max keeps type 0 when no connection type was picked.
        firewall->FirewallType = std::max(cbConnectionType->currentIndex(), 0);
        Fields->Store(*firewall);
        firewall->SavePassword = true;
        firewall->Shared = true;
    }
    // The profile names a firewall only when "Yes" was chosen on step 4.
    if (optProxyYes->isChecked())
        profile->Firewall = firewallName;
}

int RunServerProfileWizard()
{
    // Runs the wizard through the class factory with ServerWizardKey as the host's key, and
    // returns the factory's result.
    return WizardClassFactory(QStringLiteral("TWizServerCliFrm"), true, true, true, ServerWizardKey);
}
