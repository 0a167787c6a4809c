# The main window bench (main_window.sh) is a script; this is the bare Qt window it starts beside the program.
add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
hftp_use_common(bench_bare_window)
