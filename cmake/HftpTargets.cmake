# Helpers that give every target the same flags, shared precompiled headers, one library per source
# folder (or group of folders) linking only the Qt modules it uses, and one test binary per test folder.
# With HFTP_UNITY every target compiles its sources in batches (CMake's unity build), so a file-local
# name must be unique within its library.

# Every target compiles with the same Qt include folders and definitions, so that one precompiled
# header serves them all; what a target links is its own choice (hftp_library's QT argument).
add_library(hftp_common INTERFACE)
target_compile_options(hftp_common INTERFACE -Wall -Wextra)
if(HFTP_WERROR)
    target_compile_options(hftp_common INTERFACE -Werror)
endif()
target_include_directories(hftp_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(hftp_common INTERFACE Qt6::Core)
foreach(module Gui Widgets PrintSupport)
    target_include_directories(hftp_common INTERFACE
        $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(hftp_common INTERFACE
        $<TARGET_PROPERTY:Qt6::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
target_compile_definitions(hftp_common INTERFACE QT_NO_KEYWORDS)
if(HFTP_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source file is an included file, where g++ takes a test fixture in an
    # anonymous namespace for a header's type that other files might see.
    target_compile_options(hftp_common INTERFACE -Wno-subobject-linkage)
endif()
if(HFTP_SANITIZE)
    set(HFTP_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(hftp_common INTERFACE ${HFTP_SANITIZER_FLAGS})
    target_link_options(hftp_common INTERFACE ${HFTP_SANITIZER_FLAGS})
endif()
if(HFTP_FUZZ)
    # Coverage feedback for the fuzzers from the libraries they call, not only from the targets.
    target_compile_options(hftp_common INTERFACE -fsanitize=fuzzer-no-link)
    target_link_options(hftp_common INTERFACE -fsanitize=fuzzer-no-link)
endif()
# lld links the large test binaries several times faster than the system's linker. It also places
# a program's functions in the order of a list (hftp_program's ORDER), for which each function is
# compiled into a section of its own. From version 15 on it packs the relocations of the program's
# own addresses to a few bits each (a third of the loader's table, which the loader reads whole at
# start), marked so that only a C library that understands them loads the program. The compilers
# take the lld they find first among the -B folders, so the newest one found stands there.
find_program(HFTP_LLD NAMES ld.lld-16 ld.lld-15 ld.lld)
if(HFTP_LLD)
    set(linker_folder ${CMAKE_BINARY_DIR}/linker)
    file(MAKE_DIRECTORY ${linker_folder})
    file(CREATE_LINK ${HFTP_LLD} ${linker_folder}/ld.lld SYMBOLIC)
    target_link_options(hftp_common INTERFACE -B${linker_folder} -fuse-ld=lld)
    target_compile_options(hftp_common INTERFACE -ffunction-sections)
    if(NOT HFTP_LLD MATCHES "ld\\.lld$")
        target_link_options(hftp_common INTERFACE LINKER:-z,pack-relative-relocs)
    endif()
endif()
if(HFTP_COVERAGE)
    target_compile_options(hftp_common INTERFACE -fprofile-instr-generate -fcoverage-mapping)
    target_link_options(hftp_common INTERFACE -fprofile-instr-generate)
endif()

# The precompiled headers. Every target compiles with the same flags, so each header serves many:
# src/pch.h (the standard library and Qt Core) for the libraries without widgets, src/widgets_pch.h
# for those with widgets and the programs, and tests/support/pch.h (GoogleTest too) for the tests,
# which add Qt's test module and with it definitions of their own.
function(hftp_pch_target name header)
    add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
    target_link_libraries(${name} PUBLIC hftp_common ${ARGN})
    target_precompile_headers(${name} PRIVATE ${header})
endfunction()
hftp_pch_target(hftp_pch ${PROJECT_SOURCE_DIR}/src/pch.h)
hftp_pch_target(hftp_widgets_pch ${PROJECT_SOURCE_DIR}/src/widgets_pch.h)
hftp_pch_target(hftp_test_pch ${PROJECT_SOURCE_DIR}/tests/support/pch.h Qt6::Test GTest::gtest)
# The optimised build compiles the tests' own code at -O1: it runs in moments either way, and its
# many small functions cost a third more to compile at -O2. The code under test keeps -O2.
target_compile_options(hftp_test_pch PRIVATE $<$<CONFIG:Release>:-O1>)

# hftp_use_common(<target> [CORE]): the common flags and a shared precompiled header, the widgets'
# one unless CORE is given.
function(hftp_use_common target)
    target_link_libraries(${target} PRIVATE hftp_common)
    if("CORE" IN_LIST ARGN)
        target_precompile_headers(${target} REUSE_FROM hftp_pch)
    else()
        target_precompile_headers(${target} REUSE_FROM hftp_widgets_pch)
    endif()
endfunction()

function(hftp_use_test_common target)
    target_link_libraries(${target} PRIVATE hftp_common Qt6::Test)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
    target_precompile_headers(${target} REUSE_FROM hftp_test_pch)
endfunction()


# hftp_library(<lib> [FOLDERS <dir>...] [EXCLUDE <dir>...] [DEPENDS <lib>...] [QT <module>...])
# Builds the sources below src/<dir>/ for each FOLDERS entry (default: <lib>), without those below
# an EXCLUDE folder, into the static library hftp_<lib>. It links hftp_<dep> for each DEPENDS entry
# and Qt6::<module> for each QT entry (Core always; Gui comes with the platform library).
# A library whose first folder holds <lib>_init.h has start-up work: its function init<Lib>() is
# called, after those of the libraries it depends on, by the program and by every test binary that
# links it. An optional src/<first folder>/folder.cmake adds what the library needs beyond that.
function(hftp_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;DEPENDS;QT" ${ARGN})
    if(NOT ARG_FOLDERS)
        set(ARG_FOLDERS ${name})
    endif()
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    foreach(folder IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${folder}/")
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")

    set(lib hftp_${name})
    add_library(${lib} STATIC ${sources})
    if("Widgets" IN_LIST ARG_QT)
        hftp_use_common(${lib})
    else()
        hftp_use_common(${lib} CORE)
    endif()
    foreach(dep IN LISTS ARG_DEPENDS)
        target_link_libraries(${lib} PUBLIC hftp_${dep})
    endforeach()
    foreach(module IN LISTS ARG_QT)
        target_link_libraries(${lib} PUBLIC Qt6::${module})
    endforeach()

    # The init functions to run for this library: its dependencies' first, then its own.
    set(inits "")
    foreach(dep IN LISTS ARG_DEPENDS)
        get_property(dep_inits GLOBAL PROPERTY HFTP_INITS_${dep})
        list(APPEND inits ${dep_inits})
    endforeach()
    list(GET ARG_FOLDERS 0 home)
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/${home}/${name}_init.h)
        list(APPEND inits "${home}/${name}")
    endif()
    list(REMOVE_DUPLICATES inits)
    set_property(GLOBAL PROPERTY HFTP_INITS_${name} ${inits})

    include(${PROJECT_SOURCE_DIR}/src/${home}/folder.cmake OPTIONAL)
endfunction()

# hftp_tests(<folder> LIBS <lib>...)
# Builds tests/<folder>/ (recursively) into the test binary tests_<folder>, labelled <folder>,
# linking hftp_<lib> for each LIBS entry. An optional tests/<folder>/tests.cmake adds what the tests
# need beyond that (helper programs), with ${tests} naming the test binary.
function(hftp_tests folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/tests/${folder}/*.h)
    set(tests tests_${folder})
    set(libs "")
    foreach(lib IN LISTS ARG_LIBS)
        list(APPEND libs hftp_${lib})
    endforeach()
    # The test main answers every prompt through the widget prompt service, so every test binary
    # starts the platform's widgets.
    hftp_write_inits(${tests} "platform_widgets;${ARG_LIBS}")
    add_executable(${tests} ${test_sources} ${CMAKE_CURRENT_BINARY_DIR}/${tests}_inits.cpp)
    target_link_libraries(${tests} PRIVATE ${libs} hftp_test_support GTest::gmock)
    hftp_use_test_common(${tests})
    add_test(NAME ${folder} COMMAND ${tests})
    set_tests_properties(${folder} PROPERTIES LABELS ${folder} TIMEOUT 300)
    include(${PROJECT_SOURCE_DIR}/tests/${folder}/tests.cmake OPTIONAL)
endfunction()

# hftp_program(<target> <source> LIBS <lib>... [ORDER <file>])
# The program <target>: its start-up calls are made from the same dependency lists as the tests'.
# ORDER names a list of functions (mangled names, one a line) that the linker places together at
# the front of the program's code, where lld links it; names the program no longer has are passed over.
function(hftp_program target source)
    cmake_parse_arguments(ARG "" "ORDER" "LIBS" ${ARGN})
    set(libs "")
    foreach(lib IN LISTS ARG_LIBS)
        list(APPEND libs hftp_${lib})
    endforeach()
    hftp_write_inits(${target} "${ARG_LIBS}")
    add_executable(${target} ${source} ${CMAKE_CURRENT_BINARY_DIR}/${target}_inits.cpp)
    target_link_libraries(${target} PRIVATE ${libs})
    hftp_use_common(${target})
    if(ARG_ORDER AND HFTP_LLD)
        set(order ${PROJECT_SOURCE_DIR}/${ARG_ORDER})
        target_link_options(${target} PRIVATE "LINKER:--symbol-ordering-file=${order}" "LINKER:--no-warn-symbol-ordering")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order})
    endif()
endfunction()

# Writes runFolderInits(), which runs the init functions of the given libraries and their
# dependencies, each once, lowest first.
function(hftp_write_inits target libraries)
    set(inits "")
    foreach(lib IN LISTS libraries)
        get_property(lib_inits GLOBAL PROPERTY HFTP_INITS_${lib})
        list(APPEND inits ${lib_inits})
    endforeach()
    list(REMOVE_DUPLICATES inits)
    set(includes "")
    set(calls "")
    foreach(init IN LISTS inits)
        get_filename_component(name ${init} NAME)
        string(REPLACE "_" ";" words ${name})
        set(function "init")
        foreach(word IN LISTS words)
            string(SUBSTRING ${word} 0 1 first)
            string(TOUPPER ${first} first)
            string(SUBSTRING ${word} 1 -1 rest)
            string(APPEND function "${first}${rest}")
        endforeach()
        string(APPEND includes "#include \"${init}_init.h\"\n")
        string(APPEND calls "    ${function}();\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_inits.cpp CONTENT
"// Generated: runs the init functions of the libraries this binary links, lowest first.
${includes}
void runFolderInits()
{
${calls}}
")
endfunction()

# The test main and fixtures shared by every test binary.
file(GLOB hftp_test_support_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/support/*.cpp ${PROJECT_SOURCE_DIR}/tests/support/*.h)
add_library(hftp_test_support STATIC ${hftp_test_support_sources})
target_link_libraries(hftp_test_support PUBLIC hftp_platform hftp_platform_widgets GTest::gtest GTest::gmock)
target_include_directories(hftp_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(hftp_test_support PRIVATE
    HFTP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
hftp_use_test_common(hftp_test_support)

# hftp_finish_targets(<folder>): settles, for the targets of <folder> and below, what depends on
# what their sources hold:
# - moc is switched off for a target whose sources (and the headers of the same names) declare no
#   Qt meta-object: its moc step and its empty output would cost a compile each;
# - a source that includes the system's socket headers or libjpeg's is compiled on its own, outside
#   the unity batches: those headers define as macros names that the Windows stand-ins declare with
#   other values (AF_INET, FIONREAD, TRUE ...), so the two must never share a translation unit (the
#   stand-ins' headers refuse to follow them).
set(HFTP_MACRO_HEADERS
    "#include <(sys/socket\\.h|sys/ioctl\\.h|netinet/|arpa/|netdb\\.h|linux/sockios\\.h|jpeglib\\.h)")
function(hftp_finish_targets folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(home ${target} SOURCE_DIR)
        set(moc_needed OFF)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<")
                continue()
            endif()
            get_filename_component(source ${source} ABSOLUTE BASE_DIR ${home})
            if(NOT EXISTS ${source})
                continue()
            endif()
            file(STRINGS ${source} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
            get_filename_component(base ${source} NAME_WLE)
            get_filename_component(dir ${source} DIRECTORY)
            if(NOT meta AND EXISTS ${dir}/${base}.h)
                file(STRINGS ${dir}/${base}.h meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
            endif()
            if(meta)
                set(moc_needed ON)
            endif()
            if(source MATCHES "\\.cpp$")
                file(STRINGS ${source} macros REGEX "${HFTP_MACRO_HEADERS}" LIMIT_COUNT 1)
                if(macros)
                    set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
                endif()
            endif()
        endforeach()
        if(NOT moc_needed)
            set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS folders)
        hftp_finish_targets(${subfolder})
    endforeach()
endfunction()
