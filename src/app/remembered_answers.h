// The remembered answers of the main window's questions: their value names and the callback that
// stores a ticked "Do not ask again".
#pragma once

#include <QStringList>

class TObject;

// The value names of the ten remembered answers of the main window's dialogs, by the dialog's
// index, kept under MainFormRegKey.
extern const QStringList RememberedAnswerNames;

// The callback of the remembered-answer dialogs: a ticked check box (Sender's Tag 1) stores the
// flag of the dialog's index (its FlagNumber) under MainFormRegKey.
void RememberAnswerClick(TObject* Sender);
