// TCloseAppFrm and ShowCloseAppDlg: how the program is to shut down while a task runs.
#pragma once

#include "platform/widgets/form.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TLabel;

// Centred on the screen; the choice starts at "Complete Current Task and Shut Down" while a task
// runs (TaskRunning), so that a Return never ends it, else at "Immediately Shut Down"; with its
// hint.
class TCloseAppFrm : public TForm {
    Q_OBJECT
public:
    explicit TCloseAppFrm(bool TaskRunning, TComponent* AOwner = nullptr);

    QFrame* Shape1;
    TLabel* Label1;
    QLabel* Image1;
    QLabel* Image2;
    QFrame* Shape2;
    TLabel* lblCaption;
    QComboBox* cbClose;
    TLabel* lblHint;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    void cbCloseChange();
};

// -1 unless the user confirmed with OK; else 1 "Complete Current Task and Shut Down" or
// 2 "Immediately Shut Down". The transfer window stays hidden while the question shows.
int ShowCloseAppDlg(bool TaskRunning);
