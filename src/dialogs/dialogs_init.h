// initDialogs: the start-up work of the dialogs.
#pragma once

// Registers the wizard client classes with WizardClassFactory and makes the folder-browse form the
// folder picker (PickFolder).
void initDialogs();
