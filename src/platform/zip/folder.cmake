# The zip writer links Debian's libzip, and zlib, with which it deflates the files itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(${lib} PRIVATE PkgConfig::LIBZIP)
find_package(ZLIB REQUIRED)
target_link_libraries(${lib} PRIVATE ZLIB::ZLIB)
