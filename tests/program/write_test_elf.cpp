// Build step: writes the synthetic guest program's two executables, whose digests the test build
// of kvoran accepts as its European and its Japanese release.
#include <cstdio>

#include "tests/fixtures/iso_builder.h"
#include "tests/program/test_program.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <output.elf> <ended.elf>\n", argv[0]);
        return 1;
    }
    bool ok = fixtures::write_file(argv[1], fixtures::test_program_elf()) &&
              fixtures::write_file(argv[2], fixtures::test_program_elf(fixtures::k_test_program_ended_entry));
    return ok ? 0 : 1;
}
