# Editing and loading cost of the editor's text store.
add_executable(bench_text_store ${CMAKE_CURRENT_LIST_DIR}/text_store.cpp)
target_link_libraries(bench_text_store PRIVATE hftp_editor benchmark::benchmark)
hftp_use_common(bench_text_store)
