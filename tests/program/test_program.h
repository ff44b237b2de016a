// The synthetic guest program that the start-up tests run: its executable image and the
// guest address of its entry.
#pragma once
#include <cstdint>
#include <vector>

namespace fixtures {

inline constexpr uint32_t k_test_program_entry = 0x00100000;
std::vector<uint8_t> test_program_elf();

}  // namespace fixtures
