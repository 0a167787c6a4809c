# Tokenizer speed of the seven language parsers over their corpora.
add_executable(bench_language_tokenizer ${CMAKE_CURRENT_LIST_DIR}/language_tokenizer.cpp)
target_link_libraries(bench_language_tokenizer PRIVATE hftp_highlighter benchmark::benchmark)
hftp_use_common(bench_language_tokenizer)
target_compile_definitions(bench_language_tokenizer PRIVATE HFTP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
