// The synthetic drawing guest program of the display's end-to-end tests: its executable image.
#pragma once
#include <cstdint>
#include <vector>

namespace fixtures {

inline constexpr uint32_t k_draw_program_entry = 0x00100000;
// The entry of the program that is stuck after its first pictures.
inline constexpr uint32_t k_draw_program_stuck_entry = 0x00100600;
// The first pad port's buffer: the blocks of the odd and the even vertical blanks' pad updates,
// 128 bytes each, the pad word active low at +2 and the update's count at +88.
inline constexpr uint32_t k_draw_program_pad_buffer = 0x00440000;
// The image the test build accepts as its European release; `variant` 1 gives the Japanese one,
// whose entry is the stuck program's.
std::vector<uint8_t> draw_program_elf(int variant = 0);

}  // namespace fixtures
