// LoadPrintSupport: the print module (a library of the program's own, installed beside it) loaded
// with dlopen on first use, and the file it is loaded from.
#pragma once

#include <QString>

class IPrintSupport;

// The module's print support, the library loaded on the first call; null when it can't be loaded,
// with the reason in Error. GUI thread only.
IPrintSupport* LoadPrintSupport(QString& Error);

// The file the module is loaded from: beside the running program unless SetPrintModuleFile chose
// another.
QString PrintModuleFile();
// Loads the module from File from now on (empty: the one beside the program) and returns the file
// chosen before. A module loaded already stays loaded.
QString SetPrintModuleFile(QString File);
