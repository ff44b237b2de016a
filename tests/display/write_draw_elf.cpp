// Build step: writes the drawing program's two executables, whose digests the drawing test
// build of kvoran accepts as its two releases.
#include <cstdio>

#include "tests/display/draw_program.h"
#include "tests/fixtures/iso_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <eu.elf> <jp.elf>\n", argv[0]);
        return 1;
    }
    bool ok = fixtures::write_file(argv[1], fixtures::draw_program_elf(0)) &&
              fixtures::write_file(argv[2], fixtures::draw_program_elf(1));
    return ok ? 0 : 1;
}
