# The print module: the one library of the program that links Qt's print support, built beside the
# programs (where the loader looks for it) and loaded by them when they first print. It holds only
# Qt calls behind the print support's interface, and none of the program's own libraries.
file(GLOB print_module_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/print/module/*.cpp)
add_library(halyard-print MODULE ${print_module_sources})
target_link_libraries(halyard-print PRIVATE hftp_common Qt6::Widgets Qt6::PrintSupport)
set_target_properties(halyard-print PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    POSITION_INDEPENDENT_CODE ON)
target_compile_definitions(${lib} PRIVATE HFTP_PRINT_MODULE_NAME="$<TARGET_FILE_NAME:halyard-print>")
target_link_libraries(${lib} PRIVATE ${CMAKE_DL_LIBS})
# Whatever links the loader gets the module built.
add_dependencies(${lib} halyard-print)
