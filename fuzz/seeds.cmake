# The seeds' writer, fuzz_make_seeds <target> <folder>: small valid inputs that the fuzzers mutate
# from. Built with the fuzz targets, and without libFuzzer by the tests that check the corpus.
if(NOT TARGET fuzz_make_seeds)
    add_executable(fuzz_make_seeds ${PROJECT_SOURCE_DIR}/fuzz/make_seeds.cpp ${PROJECT_SOURCE_DIR}/fuzz/gs_seeds.cpp
        ${PROJECT_SOURCE_DIR}/fuzz/gsrec_seeds.cpp ${PROJECT_SOURCE_DIR}/tests/fixtures/iso_builder.cpp
        ${PROJECT_SOURCE_DIR}/tests/fixtures/elf_builder.cpp ${PROJECT_SOURCE_DIR}/tests/fixtures/irx_builder.cpp
        ${PROJECT_SOURCE_DIR}/tests/fixtures/vu_programs.cpp ${PROJECT_SOURCE_DIR}/tests/fixtures/raster_scenes.cpp)
    target_include_directories(fuzz_make_seeds PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(fuzz_make_seeds PRIVATE kvoran_gs kvoran_runtime)
    # GCC misreads the seeds' vector inserts at -O2 as reading an empty region.
    target_compile_options(fuzz_make_seeds PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overread>)
endif()
