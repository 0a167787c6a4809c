// TTarnwickFTPApp: the folder-result boxes over the two folder combos, and the layout handlers
// that place them.
#include "app/event_hook.h"
#include "app/main_form.h"
#include "app/toolbars/tool_bar.h"
#include "app/toolbars/toolbar_menu.h"
#include "platform/graphics/image_list.h"
#include "shell/image_combo.h"
#include "app/local_pane/local_pane.h"

#include <QLineEdit>
#include <QMouseEvent>

void TTarnwickFTPApp::CreateDirResultBoxes()
{
    const auto box = [this](QWidget* Pane, const QString& Name) {
        auto* text = new QLineEdit(Pane);
        text->setObjectName(Name);
        text->setReadOnly(true);
        text->setFrame(false);
        text->setFocusPolicy(Qt::NoFocus);
        new TEventHook(text, [this](QEvent* Event) {
            if (Event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(Event)->button() != Qt::LeftButton)
                return false;
            txtRemoteDirResultMouseDown();
            return true;
        });
        return text;
    };
    txtRemoteDirResult = box(pnlRemote, QStringLiteral("txtRemoteDirResult"));

    // Dropping a combo down uncovers it; closing it up shows its folder in the box again.
    cbRemoteFolders->OnDropDown = [this](TObject*) { txtRemoteDirResult->hide(); };
    cbRemoteFolders->OnCloseUp = [this](TObject*) { ShowDirResult(true); };
    // The combo moves and changes size with its pane and with the tool bar above it.
    new TEventHook(cbRemoteFolders, [this](QEvent* Event) {
        if (Event->type() == QEvent::Resize || Event->type() == QEvent::Move)
            LayoutDirResultBox(true);
        return false;
    });
    ToolbarMenu->OnLayoutChanged = [this](TToolBar& ToolBar) { LayoutDirResultBox(ToolBar.Tag == 1); };
    // The window never gets so low that the panes lose their folder combos and lists.
    setMinimumHeight(MinimumFormHeight);
}

void TTarnwickFTPApp::LayoutDirResultBox(bool Remote)
{
    if (!Remote) {
        localPane_->LayoutDirResultBox();
        return;
    }
    QLineEdit* box = txtRemoteDirResult;
    const QWidget* combo = cbRemoteFolders;
    const int image = ImageListSm->Width();
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Active, QPalette::Base));
    box->setPalette(palette);
    box->setAutoFillBackground(true);
    box->setGeometry(combo->x() + image + 7, combo->y() + 3, combo->contentsRect().width() - 3 * image,
                     combo->height() - 6);
    box->raise();
}

void TTarnwickFTPApp::ShowDirResult(bool Remote)
{
    if (!Remote) {
        localPane_->ShowDirResult();
        return;
    }
    QLineEdit* box = txtRemoteDirResult;
    box->setText(GetRemoteComboPath());
    box->setCursorPosition(0);
    LayoutDirResultBox(Remote);
    box->show();
}

void TTarnwickFTPApp::txtRemoteDirResultMouseDown()
{
    cbRemoteFolders->showPopup();
}
