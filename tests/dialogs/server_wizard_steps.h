// TWizard: the server-profile wizard as a step of a prompt script sees it, driven with its buttons.
#pragma once

#include "dialogs/wizard/win2k_wiz_frm.h"
#include "dialogs/wizard/wiz_server_cli_frm.h"
#include "platform/menus/action_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

// The wizard as a step of the prompt script sees it.
struct TWizard {
    explicit TWizard(QDialog& Dialog)
        : Host(dynamic_cast<TWin2kWizFrm&>(Dialog)), Client(*Host.findChild<TWizServerCliFrm*>())
    {
    }
    TWin2kWizFrm& Host;
    TWizServerCliFrm& Client;

    bool NextEnabled()
    {
        Host.ActionList->UpdateActions();
        return Host.btnNext->isEnabled();
    }
    bool BackEnabled()
    {
        Host.ActionList->UpdateActions();
        return Host.Button1->isEnabled();
    }
    void Next()
    {
        ASSERT_TRUE(NextEnabled()) << "step " << Client.Step;
        Host.btnNext->click();
    }
    void Back()
    {
        ASSERT_TRUE(BackEnabled()) << "step " << Client.Step;
        Host.Button1->click();
    }
    QString NextCaption()
    {
        Host.ActionList->UpdateActions();
        return Host.btnNext->text();
    }
    QString Panel() const { return Client.pnlSteps->currentWidget()->objectName(); }
    // Leaves the profile name field, as moving the focus away does.
    void LeaveName()
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(Client.txtProfileName, &out);
    }
};
