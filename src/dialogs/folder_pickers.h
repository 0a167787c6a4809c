// The program's two folder pickers: its own folder-browse form, which PickFolder runs, and the
// system folder picker.
#pragma once

#include <QString>

// Both ask for a folder with the window title Caption, starting in Folder when it is not empty;
// they give true with the chosen folder in Folder (without a trailing "/", but "/" itself), false
// with Folder unchanged when the user cancelled. Only folders that have a path can be chosen.

// The folder-browse form with its Create Folder and Delete buttons.
bool PickFolderInBrowseForm(const QString& Caption, QString& Folder);
// The system folder picker.
bool PickSystemFolder(const QString& Caption, QString& Folder);
