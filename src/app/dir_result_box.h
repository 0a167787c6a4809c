// TDirResultBox: the box over a pane's combo that shows the pane's whole folder: read-only,
// without a frame, placed inside the combo's frame after its picture. Both panes keep one.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;
class TImageList;
class TPTCustomImageCombo;

class TDirResultBox {
public:
    // Makes the box named Name on Parent over Combo, whose pictures are those of Images; Folder
    // gives the text the box shows. A left click on the box drops Combo down; dropping it down
    // hides the box, closing it up shows it again, and a move or resize of Combo places it again.
    TDirResultBox(QWidget* Parent, const QString& Name, TPTCustomImageCombo* Combo, const TImageList& Images,
                  std::function<QString()> Folder);

    QLineEdit* Box() const { return box_; }
    // Places the box over its combo, inside the combo's frame after its picture, and brings it to
    // the front.
    void Layout();
    // The box shows the pane's folder again.
    void Show();

private:
    TPTCustomImageCombo* combo_;
    const TImageList& images_;
    std::function<QString()> folder_;
    QLineEdit* box_;
};
