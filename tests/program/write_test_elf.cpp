// Build step: writes the synthetic guest program's executable, whose digest the test build of
// kvoran accepts as its European release.
#include <cstdio>

#include "tests/fixtures/iso_builder.h"
#include "tests/program/test_program.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <output.elf>\n", argv[0]);
        return 1;
    }
    return fixtures::write_file(argv[1], fixtures::test_program_elf()) ? 0 : 1;
}
