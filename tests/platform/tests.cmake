# The deflate pipeline's test inflates what it made with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(tests_platform PRIVATE ZLIB::ZLIB)
