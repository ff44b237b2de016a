// The one disc laid out as the Japanese release: SYSTEM.CNF names SLPS_603.29, and the boot
// executable is laid out as that release (its entry at the start-up code, the call sites of the
// Japanese row of the release address table) with the words of the disc's table at their Japanese
// addresses. A word moves where a range of the program's data layout covers it or where the
// program names its Japanese place; a value that is a guest function's address becomes the
// Japanese address of the same body, a value that is a data address moves by the same rules as
// the words. A word with no Japanese place, or whose function or data the Japanese release has
// nowhere, stays out of the Japanese executable, with why.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/roads/road_disc.h"

namespace road_disc {

// The Japanese zero-filled area, where the Japanese data segment ends.
inline constexpr uint32_t k_jp_bss_start = 0x00506F00;
inline constexpr uint32_t k_jp_bss_end = 0x00543000;
inline constexpr const char* k_jp_boot_name = "SLPS_603.29";

// A word of the table at its Japanese address, with how its address and its value got there.
struct JapaneseWord {
    uint32_t address, value;
    const DiscWord* word;  // the table's word
    std::string placed;    // the rule that gave the address
    std::string valued;    // what the value became (empty where it stays as it is)
};

// A word of the table that the Japanese executable does not carry.
struct LeftOut {
    const DiscWord* word;
    std::string why;
};

struct JapaneseLayout {
    std::vector<JapaneseWord> words;
    std::vector<LeftOut> left_out;
};

// The table laid out for the Japanese release: every word of words() is in one of the two lists.
const JapaneseLayout& japanese_layout();

// The Japanese address of a European guest data address, or 0 where no rule gives one; `rule`
// (when given) names the rule.
uint32_t japanese_data_address(uint32_t eu, std::string* rule = nullptr);

// The Japanese executable: the laid-out words in its data segment.
std::vector<uint8_t> japanese_executable();

// The Japanese image: the one disc's files with a SYSTEM.CNF that names SLPS_603.29.
std::vector<uint8_t> japanese_image(const std::vector<uint8_t>& movie = {});

}  // namespace road_disc
