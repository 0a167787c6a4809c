# The listing benchmark: whole processes reading a listing file, and the remote list filled from it, beside mawk.
add_executable(bench_listing ${CMAKE_CURRENT_SOURCE_DIR}/listing.cpp)
target_link_libraries(bench_listing PRIVATE hftp_session hftp_shell)
hftp_use_common(bench_listing)
# The reading process, a small program of its own beside the benchmark.
add_executable(bench_listing_reader ${CMAKE_CURRENT_SOURCE_DIR}/listing_reader.cpp)
target_link_libraries(bench_listing_reader PRIVATE hftp_ftp)
hftp_use_common(bench_listing_reader)
add_dependencies(bench_listing bench_listing_reader)
