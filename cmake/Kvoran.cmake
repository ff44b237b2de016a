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

# kvoran_guest_library(name SOURCES...): a folder of guest functions: one static library at -O2 in unity
# batches of KVORAN_GUEST_BATCH files, whose sources links over it read for their guest code.
function(kvoran_guest_library name)
    kvoran_library(${name} ${ARGN})
    # Guest functions call the runtime and the host replacements of the devices and the port.
    target_link_libraries(${name} PUBLIC kvoran_runtime kvoran_devices kvoran_port)
    if(KVORAN_GUEST_BATCH GREATER 1)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KVORAN_GUEST_BATCH})
    endif()
    set(abs "")
    foreach(s ${ARGN})
        get_filename_component(a ${s} ABSOLUTE)
        list(APPEND abs ${a})
    endforeach()
    set_target_properties(${name} PROPERTIES KVORAN_GUEST_SOURCES "${abs}")
    # A float that an implicit conversion changes (a float literal given to an integer, a double
    # cut to a float) is an error in guest code: the values are the game's.
    target_compile_options(${name} PRIVATE -O2 -Werror=float-conversion)
endfunction()

# kvoran_guest_table(target PREFIX p [DIGEST_EU d DIGEST_JP d] [PROGRAM] [DEPENDS files] SOURCES...):
# the generated source of a link whose guest code is SOURCES: the one definition of each declared
# function that no source defines and, with digests, both releases' sorted guest function
# tables as g_<p>_guest_tables. The generator reads the headers the sources include and names
# them in a depfile; it rewrites its output only when the text changes. PROGRAM (the game's own
# program) adds its check: a European call into nothing fails the build, the Japanese ones are
# written to <p>_calls_into_nothing.txt, and <p>_program_index.cpp lists every record's address
# and, for each European record whose body the Japanese table records too, its Japanese address.
function(kvoran_guest_table target)
    cmake_parse_arguments(G "PROGRAM" "PREFIX;DIGEST_EU;DIGEST_JP" "SOURCES;DEPENDS" ${ARGN})
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${G_PREFIX}_sources.txt)
    set(abs_sources "")
    foreach(s ${G_SOURCES})
        get_filename_component(a ${s} ABSOLUTE)
        list(APPEND abs_sources ${a})
    endforeach()
    list(REMOVE_DUPLICATES abs_sources)
    list(JOIN abs_sources "\n" joined)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${joined}\n")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${G_PREFIX}_guest.cpp)
    set(digests "")
    if(G_DIGEST_EU)
        set(digests ${G_DIGEST_EU} ${G_DIGEST_JP})
    endif()
    set(outputs ${out})
    set(program_args "")
    if(G_PROGRAM)
        set(report ${CMAKE_CURRENT_BINARY_DIR}/${G_PREFIX}_calls_into_nothing.txt)
        set(index ${CMAKE_CURRENT_BINARY_DIR}/${G_PREFIX}_program_index.cpp)
        list(APPEND outputs ${report} ${index})
        set(program_args --report ${report} --index ${index})
    endif()
    add_custom_command(OUTPUT ${outputs}
        COMMAND kvoran-gen-table ${G_PREFIX} ${PROJECT_SOURCE_DIR} ${list_file} ${out} ${digests} ${program_args}
        DEPENDS kvoran-gen-table ${list_file} ${abs_sources} ${G_DEPENDS}
        DEPFILE ${out}.d
        COMMENT "Generating the guest functions of ${G_PREFIX}" VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()

# kvoran_guest_sources(out SOURCES... LIBS libs...): the guest code of a link: its own sources
# (any of them may hold guest heads or declarations) and every source of its guest_ libraries.
function(kvoran_guest_sources out)
    cmake_parse_arguments(G "" "" "SOURCES;LIBS" ${ARGN})
    set(found "")
    foreach(s ${G_SOURCES})
        get_filename_component(a ${s} ABSOLUTE)
        if(a MATCHES "\\.cpp$")
            list(APPEND found ${a})
        endif()
    endforeach()
    foreach(lib ${G_LIBS})
        if(lib MATCHES "^guest_")
            get_target_property(lib_sources ${lib} KVORAN_GUEST_SOURCES)
            list(APPEND found ${lib_sources})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# kvoran_link_guest(target SOURCES... LIBS libs... [TABLE prefix]): links a test or benchmark with
# its libraries, guest_ libraries whole (a test reaches their functions by name and through its
# own tables, and a computed call pulls no object out of an archive), and gives it the generated
# source of its guest code: the fallbacks of the functions it declares but does not link, and
# with TABLE the tables of its guest functions, as g_<prefix>_guest_tables. A link over the
# program's tables (kvoran_guest_tables) has all of that already.
function(kvoran_link_guest target)
    cmake_parse_arguments(L "" "TABLE" "SOURCES;LIBS" ${ARGN})
    set(libs "")
    set(has_tables OFF)
    foreach(lib ${L_LIBS})
        if(lib MATCHES "^guest_")
            list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
        else()
            list(APPEND libs ${lib})
        endif()
        if(lib STREQUAL "kvoran_guest_tables")
            set(has_tables ON)
        endif()
    endforeach()
    target_link_libraries(${target} PRIVATE ${libs})
    if(has_tables)
        return()
    endif()
    kvoran_guest_sources(guest_sources SOURCES ${L_SOURCES} LIBS ${L_LIBS})
    if(L_TABLE)
        kvoran_guest_table(${target} PREFIX ${L_TABLE} DIGEST_EU unknown DIGEST_JP unknown SOURCES ${guest_sources})
    elseif(guest_sources)
        kvoran_guest_table(${target} PREFIX ${target} SOURCES ${guest_sources})
    endif()
endfunction()

# kvoran_test(name SOURCES... LIBS libs... [LABELS l] [COST c] [TABLE prefix] [WATCHED] [PROPERTIES p v...]): one
# GoogleTest executable per area, whose tests each run in a temporary folder of their own (kvoran_test_main, unless a
# source defines main); PROPERTIES go to every test of it. WATCHED: its tests run the port executable, or the whole
# program in a child, under a watch that ends a run once it stands still (tests/support/port_run.h, the roads'
# machine), so that no total of wall time may cut them: a starved machine's run is slow, not hung. ctest's own
# timeout (the scripts' --timeout) then bounds only the tests that run no port.
function(kvoran_test name)
    cmake_parse_arguments(T "WATCHED" "TABLE;COST" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KVORAN_WARNINGS})
    kvoran_link_guest(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS} TABLE ${T_TABLE})
    target_link_libraries(${name} PRIVATE kvoran_test_main GTest::gtest Threads::Threads)
    set(props "")
    if(T_LABELS)
        list(APPEND props LABELS "${T_LABELS}")
    endif()
    # A program of long tests starts its tests first: ctest -j runs the costlier tests before
    # the others.
    if(T_COST)
        list(APPEND props COST ${T_COST})
    endif()
    # A day: no bound a run meets, so that only the watch and CI's own limit end one.
    if(T_WATCHED)
        list(APPEND props TIMEOUT 86400)
    endif()
    if(T_PROPERTIES)
        list(APPEND props ${T_PROPERTIES})
    endif()
    if(props)
        set(props PROPERTIES ${props})
    endif()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# kvoran_test_runs(target TEST RUNS [TEST RUNS...]): the tests of a kvoran_test target that run several port
# executables at once, each with how many. Each asks ctest for that many processors, so that ctest -j N runs no more
# than N runs of the port at a time beside its other tests, and finds the count in KVORAN_TEST_RUNS: it keeps its
# runs to it and to ctest's level, and fails where it wants more (testing_support::runs_at_once). Applied once
# ctest has read the target's discovered tests; a name that no longer names a test changes nothing, and that
# test then fails for want of its count.
function(kvoran_test_runs target)
    set(lines "")
    set(rest ${ARGN})
    while(rest)
        list(POP_FRONT rest test runs)
        string(APPEND lines "set_tests_properties([==[${test}]==] PROPERTIES PROCESSORS ${runs} "
            "ENVIRONMENT_MODIFICATION KVORAN_TEST_RUNS=set:${runs})\n")
    endwhile()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_runs.cmake)
    file(WRITE ${file} "${lines}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# kvoran_bench(name SOURCES... LIBS libs... [TABLE prefix]): one Google Benchmark program.
function(kvoran_bench name)
    cmake_parse_arguments(B "" "TABLE" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KVORAN_WARNINGS})
    kvoran_link_guest(${name} SOURCES ${B_SOURCES} LIBS ${B_LIBS} TABLE ${B_TABLE})
    target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# kvoran_test_build(NAME exe PREFIX p [WRITER tool EU file JP file] SOURCES program sources...): a
# test build of the port executable: the real runtime over a synthetic guest program, which
# accepts the two executables that WRITER writes at build time as its European and Japanese
# releases; without WRITER it has the default digests ("unknown") and recognises the releases by
# their layout. The program reaches the kernel through the SDK's kernel call entries, compiled
# in so that nothing else of the guest program comes along.
function(kvoran_test_build)
    cmake_parse_arguments(B "" "NAME;PREFIX;WRITER;EU;JP" "SOURCES" ${ARGN})
    set(digests DIGEST_EU unknown DIGEST_JP unknown)
    if(B_WRITER)
        add_custom_command(OUTPUT ${B_EU} ${B_JP} COMMAND ${B_WRITER} ${B_EU} ${B_JP} DEPENDS ${B_WRITER}
            COMMENT "Writing the synthetic executables of ${B_NAME}")
        set(digests DIGEST_EU file:${B_EU} DIGEST_JP file:${B_JP} DEPENDS ${B_EU} ${B_JP})
    endif()
    set(sources ${B_SOURCES} ${PROJECT_SOURCE_DIR}/guest/sdk_kernel/kernel_call_entries.cpp)
    add_library(kvoran_${B_PREFIX}_program STATIC ${sources})
    target_include_directories(kvoran_${B_PREFIX}_program PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(kvoran_${B_PREFIX}_program PRIVATE ${KVORAN_WARNINGS})
    target_link_libraries(kvoran_${B_PREFIX}_program PUBLIC kvoran_runtime)
    kvoran_guest_table(kvoran_${B_PREFIX}_program PREFIX ${B_PREFIX} ${digests} SOURCES ${sources})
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
