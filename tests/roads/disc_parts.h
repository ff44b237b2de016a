// The pieces the disc's writer is made of, for the files that write one part of its table or
// of its archive: the table's two kinds of word, the little-endian writers and the archive's file
// formats (resource packages, TIM2 pictures).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/roads/road_disc.h"

namespace road_disc {

inline void le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
inline void le32(std::vector<uint8_t>& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back((uint8_t)(v >> (8 * k)));
}

inline std::vector<uint8_t> pattern(uint32_t index, uint32_t size) {
    std::vector<uint8_t> b(size);
    for (uint32_t k = 0; k < size; ++k) b[k] = (uint8_t)(index * 37 + k * 7 + (k >> 8));
    return b;
}

// A resource package of these entries: the magic, no type table, a closing offset.
inline std::vector<uint8_t> resource_package(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> b = {'P', 'K', 'G', 0};
    le16(b, (uint32_t)entries.size());
    le16(b, 0xC000);
    uint32_t at = 8 + 4 * ((uint32_t)entries.size() + 1);
    at = (at + 15) & ~15u;
    for (const auto& e : entries) {
        le32(b, at);
        at = (at + (uint32_t)e.size() + 15) & ~15u;
    }
    le32(b, at);
    for (const auto& e : entries) {
        b.resize((b.size() + 15) & ~size_t{15}, 0);
        b.insert(b.end(), e.begin(), e.end());
    }
    b.resize(at, 0);
    return b;
}

// A 32-bit TIM2 picture of that size, its texels a pattern of the shade.
inline std::vector<uint8_t> tim2_picture(uint32_t width, uint32_t height, uint32_t shade) {
    const uint32_t image = width * height * 4;
    std::vector<uint8_t> b = {'T', 'I', 'M', '2', 4, 0, 1, 0};
    b.resize(16, 0);
    le32(b, 48 + image);  // the picture's total size
    le32(b, 0);           // no colour table
    le32(b, image);
    le16(b, 48);  // header size
    le16(b, 0);   // colours
    b.insert(b.end(), {0, 1, 0, 3});  // format, one mipmap level, no colour table, 32-bit pixels
    le16(b, width);
    le16(b, height);
    b.resize(16 + 48, 0);
    for (uint32_t k = 0; k < image; ++k) b.push_back((uint8_t)(k % 4 == 3 ? 0x80 : k * 5 + shade));
    return b;
}

// A sound bank: a package of two entries, the bank's registration record (its word +8 the bytes
// the driver is sent) and the bank's data block (word +8 its size, half-word +50 its id).
inline std::vector<uint8_t> sound_bank() {
    std::vector<uint8_t> b = {'P', 'K', 'G', 0, 2, 0, 0x00, 0x80, 16, 0, 0, 0, 48, 0, 0, 0};
    for (uint32_t i = 0; i < 32; ++i) b.push_back((uint8_t)(i == 8 ? 32 : i > 8 && i < 12 ? 0 : 0xA0 + i));
    std::vector<uint8_t> block(1024);
    for (uint32_t i = 0; i < block.size(); ++i) block[i] = (uint8_t)(i * 13);
    block[8] = 0, block[9] = 4, block[10] = 0, block[11] = 0;
    block[50] = 7, block[51] = 0;
    b.insert(b.end(), block.begin(), block.end());
    return b;
}

struct Table {
    std::vector<DiscWord> w;
    // A word the program's code fixes: a class-table slot with the function the class has there,
    // or a data word with the value its code reads.
    void given(uint32_t address, uint32_t value, const char* reading) { w.push_back({address, value, reading, false}); }
    // A word of disc data that no code fixes, chosen for the roads; the reading says why.
    void chosen(uint32_t address, uint32_t value, const char* why) { w.push_back({address, value, why, true}); }
    // A chosen word of small numbers packed together (halves), which are never an address.
    void chosen_numbers(uint32_t address, uint32_t value, const char* why) { w.push_back({address, value, why, true, true}); }
    void text(uint32_t address, const std::string& s, const char* reading, bool is_chosen) {
        std::vector<uint8_t> b(s.begin(), s.end());
        b.resize((b.size() + 4) & ~3u, 0);
        for (size_t i = 0; i < b.size(); i += 4)
            w.push_back({address + (uint32_t)i, b[i] | b[i + 1] << 8 | b[i + 2] << 16 | (uint32_t)b[i + 3] << 24, reading,
                         is_chosen, true});
    }
};

// An executable laid out as the release (0 European, 1 Japanese) with these words (address,
// value) in its data segment, from k_data_base up to `bss_start`, and its zero-filled area up to
// `bss_end`.
std::vector<uint8_t> laid_out_executable(int release, const std::vector<std::pair<uint32_t, uint32_t>>& words,
                                         uint32_t bss_start, uint32_t bss_end);

// Where the executable's own texts lie: a stretch of the data no code addresses.
constexpr uint32_t k_names = 0x00430000, k_texts = 0x00431000;

// The archive's files by file index.
using Files = std::map<uint32_t, std::vector<uint8_t>>;

// The battle's words and files (disc_battle.cpp).
void battle_words(Table& t);
void battle_files(Files& f);

}  // namespace road_disc
