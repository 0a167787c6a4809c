// LoadLibzip: libzip opened with dlopen and its functions looked up once.
#include "platform/zip/libzip_calls.h"

#include <dlfcn.h>
#include <functional>
#include <type_traits>

namespace {

// Ok is true only when the library opened and every function was found; Error holds the dlerror
// text or the first missing function's name.
struct TLoadedLibzip {
    TLibzip Calls{};
    QString Error;
    bool Ok = false;
};

TLoadedLibzip OpenLibzip()
{
    TLoadedLibzip loaded;
    // RTLD_NOW resolves the library's symbols at load, so a missing dependency fails here and not
    // at a later call; RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    void* library = ::dlopen(HFTP_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        loaded.Error = QString::fromLocal8Bit(::dlerror());
        return loaded;
    }
    // The library stays loaded to the end of the process, as a linked one would.
    loaded.Ok = true;
    // Casts dlsym's result to the member's own pointer type; once one lookup fails Ok is false, so
    // only that first missing name is reported while the remaining lookups still run.
    const auto find = [&](const char* Name, auto& Function) {
        Function = reinterpret_cast<std::remove_reference_t<decltype(Function)>>(::dlsym(library, Name));
        if (!Function && loaded.Ok) {
            loaded.Ok = false;
            loaded.Error = QStringLiteral("%1 has no function %2").arg(QString::fromLatin1(HFTP_LIBZIP_SONAME),
                                                                       QString::fromLatin1(Name));
        }
    };
    TLibzip& zip = loaded.Calls;
    find("zip_open", zip.open);
    find("zip_close", zip.close);
    find("zip_discard", zip.discard);
    find("zip_get_error", zip.get_error);
    find("zip_register_cancel_callback_with_state", zip.register_cancel_callback_with_state);
    find("zip_set_archive_comment", zip.set_archive_comment);
    find("zip_source_function", zip.source_function);
    find("zip_source_free", zip.source_free);
    find("zip_source_make_command_bitmap", zip.source_make_command_bitmap);
    find("zip_file_add", zip.file_add);
    find("zip_set_file_compression", zip.set_file_compression);
    find("zip_stat_init", zip.stat_init);
    find("zip_error_init", zip.error_init);
    find("zip_error_init_with_code", zip.error_init_with_code);
    find("zip_error_set", zip.error_set);
    find("zip_error_fini", zip.error_fini);
    find("zip_error_code_zip", zip.error_code_zip);
    find("zip_error_strerror", zip.error_strerror);
    find("zip_error_to_data", zip.error_to_data);
    return loaded;
}

} // namespace

const TLibzip* LoadLibzip(QString& Error)
{
    // A function-local static is initialised once, even when several threads call at the same
    // time, so a failed load is not retried and every call sees the same outcome.
    static const TLoadedLibzip loaded = OpenLibzip();
    if (!loaded.Ok) {
        Error = QStringLiteral("The zip library could not be loaded: %1").arg(loaded.Error);
        return nullptr;
    }
    return &loaded.Calls;
}

const TLibzip& Libzip()
{
    QString error;
    const TLibzip* zip = LoadLibzip(error);
    // Callers must have had LoadLibzip succeed before; the assertion checks that only in debug
    // builds.
    Q_ASSERT(zip);
    return *zip;
}

namespace {

// The text of the error that Set makes, or the reason libzip can't be loaded.
QString LibzipText(int ZipError, const std::function<void(const TLibzip& Zip, zip_error_t& Error)>& Set)
{
    QString failure;
    const TLibzip* zip = LoadLibzip(failure);
    if (!zip)
        return QStringLiteral("Zip error %1 (%2)").arg(ZipError).arg(failure);
    zip_error_t error;
    // Set fills the error before strerror reads it, and the text is copied into a QString before
    // error_fini releases the error that strerror's text belongs to.
    Set(*zip, error);
    const QString text = QString::fromLocal8Bit(zip->error_strerror(&error));
    zip->error_fini(&error);
    return text;
}

} // namespace

QString LibzipErrorText(int ZipError)
{
    return LibzipText(ZipError, [ZipError](const TLibzip& Zip, zip_error_t& Error) {
        Zip.error_init_with_code(&Error, ZipError);
    });
}

QString LibzipErrorText(int ZipError, int SystemError)
{
    return LibzipText(ZipError, [ZipError, SystemError](const TLibzip& Zip, zip_error_t& Error) {
        // error_init gives an empty error for error_set to store both codes in, so strerror's text
        // carries the system's reason beside libzip's.
        Zip.error_init(&Error);
        Zip.error_set(&Error, ZipError, SystemError);
    });
}
