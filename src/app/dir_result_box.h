// The box over a pane's combo that shows the pane's whole folder: read-only, without a frame,
// placed inside the combo's frame after its picture. Both panes keep one.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;
class TPTCustomImageCombo;

// Makes the box named Name on Parent. A left click on it runs OnClick; a move or resize of Combo
// runs OnComboMoved, which places the box again; dropping Combo down hides the box, and closing
// it up runs OnCloseUp.
QLineEdit* CreateDirResultBox(QWidget* Parent, const QString& Name, TPTCustomImageCombo* Combo,
                              std::function<void()> OnClick, std::function<void()> OnComboMoved,
                              std::function<void()> OnCloseUp);
// Places Box over Combo, whose pictures are ImageWidth wide, and brings it to the front.
void PlaceDirResultBox(QLineEdit* Box, const TPTCustomImageCombo* Combo, int ImageWidth);
