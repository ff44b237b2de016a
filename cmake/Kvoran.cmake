# Shared build settings of the project's libraries.

# A warning set that stays clean on g++ 12 for the runtime and the thousands of guest functions.
set(KVORAN_WARNINGS -Wall -Wextra -Wshadow=local -Wno-unused-parameter -Wno-missing-field-initializers)

# kvoran_library(name SOURCES...): one static library per folder, the project root on its include path.
function(kvoran_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KVORAN_WARNINGS})
    target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()

# kvoran_test(name SOURCES... LIBS libs...): one GoogleTest executable per area.
function(kvoran_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KVORAN_WARNINGS})
    # Guest libraries are linked whole: tests reach their functions through weak declarations
    # and through tables, neither of which pulls an object out of an archive.
    set(libs "")
    foreach(lib ${T_LIBS})
        if(lib MATCHES "^guest_")
            list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
        else()
            list(APPEND libs ${lib})
        endif()
    endforeach()
    target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gtest_main Threads::Threads)
    set(props "")
    if(T_LABELS)
        set(props PROPERTIES LABELS "${T_LABELS}")
    endif()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# kvoran_bench(name SOURCES... LIBS libs...): one Google Benchmark program.
function(kvoran_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KVORAN_WARNINGS})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# kvoran_guest_table(target PREFIX p DIGEST_EU d DIGEST_JP d [DEPENDS files] SOURCES...): scans
# the sources for the registration macros and generates the sorted guest function tables of
# both releases, as g_<p>_guest_tables, into target's sources.
function(kvoran_guest_table target)
    cmake_parse_arguments(G "" "PREFIX;DIGEST_EU;DIGEST_JP" "SOURCES;DEPENDS" ${ARGN})
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${G_PREFIX}_sources.txt)
    set(abs_sources "")
    foreach(s ${G_SOURCES})
        get_filename_component(a ${s} ABSOLUTE)
        list(APPEND abs_sources ${a})
    endforeach()
    list(JOIN abs_sources "\n" joined)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${joined}\n")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${G_PREFIX}_tables.cpp)
    add_custom_command(OUTPUT ${out}
        COMMAND kvoran-gen-table ${G_PREFIX} ${list_file} ${out} ${G_DIGEST_EU} ${G_DIGEST_JP}
        DEPENDS kvoran-gen-table ${list_file} ${abs_sources} ${G_DEPENDS}
        COMMENT "Generating the ${G_PREFIX} guest function tables" VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()

# kvoran_test_build(NAME exe PREFIX p WRITER tool EU file JP file SOURCES program sources...): a test
# build of the port executable: the real runtime over a synthetic guest program, which accepts
# the two executables that WRITER writes at build time as its European and Japanese releases.
# The program reaches the kernel through the SDK's kernel call entries, compiled in so that
# nothing else of the guest program comes along.
function(kvoran_test_build)
    cmake_parse_arguments(B "" "NAME;PREFIX;WRITER;EU;JP" "SOURCES" ${ARGN})
    add_custom_command(OUTPUT ${B_EU} ${B_JP} COMMAND ${B_WRITER} ${B_EU} ${B_JP} DEPENDS ${B_WRITER}
        COMMENT "Writing the synthetic executables of ${B_NAME}")
    set(sources ${B_SOURCES} ${PROJECT_SOURCE_DIR}/guest/sdk_kernel/kernel_call_entries.cpp)
    add_library(kvoran_${B_PREFIX}_program STATIC ${sources})
    target_include_directories(kvoran_${B_PREFIX}_program PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(kvoran_${B_PREFIX}_program PRIVATE ${KVORAN_WARNINGS})
    target_link_libraries(kvoran_${B_PREFIX}_program PUBLIC kvoran_runtime)
    kvoran_guest_table(kvoran_${B_PREFIX}_program PREFIX ${B_PREFIX} DIGEST_EU file:${B_EU} DIGEST_JP file:${B_JP}
        DEPENDS ${B_EU} ${B_JP} SOURCES ${sources})
    set(main ${CMAKE_CURRENT_BINARY_DIR}/${B_PREFIX}_main.cpp)
    file(CONFIGURE OUTPUT ${main} CONTENT [[
// Generated: the entry of a test build of the port executable, over its synthetic program's tables.
#include "app/startup.h"
#include "runtime/functions.h"

extern const GuestTableSet g_@B_PREFIX@_guest_tables;

int main(int argc, char** argv) {
    set_guest_tables(&g_@B_PREFIX@_guest_tables);
    return program_main(argc, argv);
}
]] @ONLY)
    add_executable(${B_NAME} ${main})
    target_link_libraries(${B_NAME} PRIVATE kvoran_${B_PREFIX}_program kvoran_app)
endfunction()
