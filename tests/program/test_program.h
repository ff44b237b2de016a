// The synthetic guest program that the start-up tests run: its executable image and the guest
// addresses of its two entries. The image with the first entry is the test build's European
// release; the one with the second entry, whose threads all end, is its Japanese release.
#pragma once
#include <cstdint>
#include <vector>

namespace fixtures {

inline constexpr uint32_t k_test_program_entry = 0x00100000;
inline constexpr uint32_t k_test_program_ended_entry = 0x00100800;
std::vector<uint8_t> test_program_elf(uint32_t entry = k_test_program_entry);

}  // namespace fixtures
