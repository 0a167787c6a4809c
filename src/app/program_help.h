// OpenProgramHelp: the program's own help page, shipped inside it, opened in the desktop's browser.
#pragma once

#include <QString>

// Where the help page is written to be opened: "help/index.html" in the program's data folder.
QString ProgramHelpFile();
// Writes the help page to ProgramHelpFile (anew each time, so it is the page of the running
// version) and opens it with the desktop's program for web pages; false when either fails.
bool OpenProgramHelp();
