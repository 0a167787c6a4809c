// TLibzip: the functions of libzip that the zip writer calls, from the library loaded when the
// first archive is made. libzip brings OpenSSL's libcrypto and three compression libraries with
// it; a program that never makes an archive neither loads them at start nor holds them in memory.
#pragma once

#include <QString>
#include <zip.h>

struct TLibzip {
    decltype(&::zip_open) open;
    decltype(&::zip_close) close;
    decltype(&::zip_discard) discard;
    decltype(&::zip_get_error) get_error;
    decltype(&::zip_register_cancel_callback_with_state) register_cancel_callback_with_state;
    decltype(&::zip_set_archive_comment) set_archive_comment;
    decltype(&::zip_source_function) source_function;
    decltype(&::zip_source_free) source_free;
    decltype(&::zip_source_make_command_bitmap) source_make_command_bitmap;
    decltype(&::zip_file_add) file_add;
    decltype(&::zip_set_file_compression) set_file_compression;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_error_init) error_init;
    decltype(&::zip_error_init_with_code) error_init_with_code;
    decltype(&::zip_error_set) error_set;
    decltype(&::zip_error_fini) error_fini;
    decltype(&::zip_error_code_zip) error_code_zip;
    decltype(&::zip_error_strerror) error_strerror;
    decltype(&::zip_error_to_data) error_to_data;
};

// libzip's functions, the library loaded on the first call (from any thread); null when it can't be
// loaded or lacks one of them, with the reason in Error.
const TLibzip* LoadLibzip(QString& Error);
// libzip's functions where LoadLibzip has succeeded already (the callbacks of an archive being made).
const TLibzip& Libzip();

// libzip's text for a libzip error code: alone, as libzip describes the code, or with the system's
// error number beside it. Where libzip can't be loaded, the code and the reason it can't.
QString LibzipErrorText(int ZipError);
QString LibzipErrorText(int ZipError, int SystemError);
