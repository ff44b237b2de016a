#include <cstddef>

#include "tests/display/draw_program.h"
#include "tests/fixtures/elf_builder.h"

namespace fixtures {

// Only its digest and its entry matter: the code is the host functions of draw_program.cpp.
std::vector<uint8_t> draw_program_elf(int variant) {
    std::vector<uint8_t> text(0x100);
    for (size_t i = 0; i < text.size(); ++i) text[i] = (uint8_t)(i ^ 0xA5 ^ variant);
    const char message[] = "kvoran synthetic drawing program";
    std::vector<uint8_t> data(message, message + sizeof message);
    return build_elf(variant ? k_draw_program_stuck_entry : k_draw_program_entry, {{1, 0x00100000, text, 0}, {1, 0x00400000, data, 0x1000}});
}

}  // namespace fixtures
