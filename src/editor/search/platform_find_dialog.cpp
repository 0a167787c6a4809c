// The built-in flow's find and replace window.
#include "editor/search/platform_find_dialog.h"


#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the modeless tool window, kept above other windows, and wires each button to the events.
// Texts reach the editor only through OnFind and OnReplace, not through the dialog's result.
TPlatformFindDialog::TPlatformFindDialog(QWidget* Parent) : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setModal(false);
    auto* fields = new QGridLayout;
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    auto* lblFind = new QLabel(QStringLiteral("Fi&nd what:"), this);
    lblFind->setBuddy(edFind);
    edReplace = new QLineEdit(this);
    edReplace->setObjectName(QStringLiteral("edReplace"));
    lblReplace = new QLabel(QStringLiteral("Re&place with:"), this);
    lblReplace->setBuddy(edReplace);
    fields->addWidget(lblFind, 0, 0);
    fields->addWidget(edFind, 0, 1);
    fields->addWidget(lblReplace, 1, 0);
    fields->addWidget(edReplace, 1, 1);

    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    rbUp = new QRadioButton(QStringLiteral("&Up"), direction);
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("&Down"), direction);
    rbDown->setObjectName(QStringLiteral("rbDown"));
    // Down starts checked, to agree with TFindDialogState's default of searching down.
    rbDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(rbUp);
    directionLayout->addWidget(rbDown);
    auto* options = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    checks->addWidget(chkMatchCase);
    checks->addWidget(chkWholeWord);
    options->addLayout(checks);
    options->addWidget(direction);

    // Each button gets an object name, as the other controls do, so it can be looked up by that
    // name.
    const auto button = [this](const QString& Caption, const char* Name) {
        auto* b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    btnFindNext = button(QStringLiteral("&Find Next"), "btnFindNext");
    // As the default button, Find Next is pressed by Enter in either text field.
    btnFindNext->setDefault(true);
    btnReplace = button(QStringLiteral("&Replace"), "btnReplace");
    btnReplaceAll = button(QStringLiteral("Replace &All"), "btnReplaceAll");
    btnCancel = button(QStringLiteral("Cancel"), "btnCancel");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnFindNext, btnReplace, btnReplaceAll, btnCancel})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);

    // The search buttons follow the find field: they are enabled only while it holds text.
    connect(edFind, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] {
        // The handler is copied before the call, so it runs to its end even if it replaces OnFind.
        // With no handler set, the press does nothing.
        if (auto handler = OnFind)
            handler(State());
    });
    connect(btnReplace, &QPushButton::clicked, this, [this] {
        if (auto handler = OnReplace)
            handler(State(), false);
    });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
        // Replace All uses the same event as Replace; only the All flag tells them apart.
        if (auto handler = OnReplace)
            handler(State(), true);
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    // Starting in find mode also sets the title and the buttons' enabled state for the empty find
    // field.
    SetReplaceMode(false);
}

void TPlatformFindDialog::SetReplaceMode(bool Replace)
{
    replace_ = Replace;
    setWindowTitle(Replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // Hidden widgets leave the layouts, so the replace row and its two buttons take no room in
    // find mode.
    for (QWidget* w : {static_cast<QWidget*>(lblReplace), static_cast<QWidget*>(edReplace),
                       static_cast<QWidget*>(btnReplace), static_cast<QWidget*>(btnReplaceAll)})
        w->setVisible(Replace);
    UpdateButtons();
    // Refits the window to the controls now shown, shrinking it in find mode and growing it for
    // replace.
    adjustSize();
}

TFindDialogState TPlatformFindDialog::State() const
{
    TFindDialogState state;
    // Both texts are converted to the document's bytes with Encoding, so Encoding must match the
    // searched document before any button is pressed.
    state.FindText = EncodeText(edFind->text(), Encoding);
    state.ReplaceText = EncodeText(edReplace->text(), Encoding);
    // The two radio buttons share one group, so Down unchecked means Up.
    state.Down = rbDown->isChecked();
    state.MatchCase = chkMatchCase->isChecked();
    state.WholeWord = chkWholeWord->isChecked();
    return state;
}

void TPlatformFindDialog::SetFindText(const std::string& Text)
{
    edFind->setText(DecodeText(Text, Encoding));
}

void TPlatformFindDialog::SetMatchCase(bool On)
{
    chkMatchCase->setChecked(On);
}

void TPlatformFindDialog::UpdateButtons()
{
    // Replace and Replace All follow the same rule, even while they are hidden.
    const bool any = !edFind->text().isEmpty();
    for (QPushButton* b : {btnFindNext, btnReplace, btnReplaceAll})
        b->setEnabled(any);
}
