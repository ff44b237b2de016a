#include <cstddef>

#include "tests/fixtures/elf_builder.h"
#include "tests/program/test_program.h"

namespace fixtures {

// The image only has to be a loadable ELF with fixed bytes: its digest is what the test build
// accepts, and its code is the host functions of test_program.cpp. The entry address alone tells
// the two executables apart.
std::vector<uint8_t> test_program_elf(uint32_t entry) {
    std::vector<uint8_t> text(0x100);
    for (size_t i = 0; i < text.size(); ++i) text[i] = (uint8_t)(i ^ 0x5A);
    const char message[] = "kvoran synthetic guest program";
    std::vector<uint8_t> data(message, message + sizeof message);
    return build_elf(entry, {{1, 0x00100000, text, 0}, {1, 0x00400000, data, 0x1000}});
}

}  // namespace fixtures
