// TTransferModeButton: the transfer mode (ASCII, binary or automatic) on the remote tool bar's type
// button, which steps through the modes, and on the menu popTypeSet the button drops down.
#pragma once

class QAction;
class QMenu;
class QWidget;
class TCommandTable;
class TImageList;

// Binds the command actToolbarTypeSet of Commands; the menu is made on MenuOwner and the button's
// pictures are as wide as AppImages'. GUI thread only.
class TTransferModeButton {
public:
    TTransferModeButton(TCommandTable& Commands, const TImageList& AppImages, QWidget& MenuOwner);

    // The transfer mode's menu, dropped down from its button.
    QMenu* popTypeSet() const { return popTypeSet_; }
    // Shows the transfer mode of the settings on the type button: its caption and picture.
    void ShowTransferMode();
    void actToolbarTypeSetExecute();
    // A mode item of popTypeSet, whose data is the mode.
    void Ascii1Click(QAction* Item);
    void popTypeSetPopup();

private:
    TCommandTable& commands_;
    const TImageList& appImages_;
    QMenu* popTypeSet_;
};
