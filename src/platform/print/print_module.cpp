// LoadPrintSupport: the print module opened with dlopen and its entry called.
#include "platform/print/print_module.h"

#include "platform/print/print_support.h"

#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>
#include <utility>

namespace {

QString& ChosenFile()
{
    static QString file;
    return file;
}

} // namespace

QString PrintModuleFile()
{
    const QString& chosen = ChosenFile();
    if (!chosen.isEmpty())
        return chosen;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" HFTP_PRINT_MODULE_NAME);
}

QString SetPrintModuleFile(QString File)
{
    return std::exchange(ChosenFile(), std::move(File));
}

IPrintSupport* LoadPrintSupport(QString& Error)
{
    const QString file = PrintModuleFile();
    // The library stays loaded to the end of the process, as a linked one would: opening it again
    // finds it loaded and returns the same print support.
    void* library = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        Error = QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    const auto entry = reinterpret_cast<TPrintSupportEntry>(::dlsym(library, PrintSupportEntryName));
    if (!entry) {
        Error = QStringLiteral("%1 has no function %2").arg(file, QString::fromLatin1(PrintSupportEntryName));
        return nullptr;
    }
    return entry();
}
