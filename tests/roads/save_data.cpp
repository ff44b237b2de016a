#include "tests/roads/save_data.h"

#include <string>

namespace road_save {

namespace {

using road_start::DataWord;

void put(std::vector<DataWord>& w, uint32_t address, uint32_t value) { w.push_back({address, value}); }

void put_text(std::vector<DataWord>& w, uint32_t address, const std::string& text) {
    std::vector<uint8_t> b(text.begin(), text.end());
    b.resize((b.size() + 4) & ~3u, 0);
    for (size_t i = 0; i < b.size(); i += 4)
        put(w, address + (uint32_t)i, b[i] | b[i + 1] << 8 | b[i + 2] << 16 | (uint32_t)b[i + 3] << 24);
}

void le16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void le32(std::vector<uint8_t>& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back((uint8_t)(v >> (8 * k)));
}

// A resource package of these entries: the magic, no type table, a closing offset.
std::vector<uint8_t> resource_package(const std::vector<std::vector<uint8_t>>& entries) {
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

// The caption's messages: a message table whose every message is empty (the escape and the end
// code), so that the text window ends each message at once without a glyph.
constexpr uint32_t k_messages = 64;
std::vector<uint8_t> message_table() {
    std::vector<uint8_t> b;
    le16(b, 0);
    for (uint32_t m = 0; m < k_messages; ++m) le16(b, k_messages + 1);
    le16(b, 0);
    le16(b, 0xFFFF);
    return b;
}

// Where the road's texts lie: a stretch of the data no code addresses.
constexpr uint32_t k_texts = 0x00431000;

}  // namespace

std::vector<uint8_t> icon_model() {
    std::vector<uint8_t> b(1000);
    for (uint32_t k = 0; k < b.size(); ++k) b[k] = (uint8_t)(k * 11 + 3);
    return b;
}

std::vector<uint8_t> package() { return resource_package({icon_model(), resource_package({message_table()})}); }

road_media::DiscAdditions disc(bool disc_words) {
    road_media::DiscAdditions d;
    d.files[k_package_file] = package();
    std::vector<DataWord>& w = d.words;
    // The memory-card task's class table (0x4DC980): its step and its deleting destructor.
    put(w, 0x004DC980 + 68, 0x002D9C50);
    put(w, 0x004DC980 + 44, 0x0013CE60);
    if (disc_words) {
        put(w, 0x004DC980 + 100, 0x002D9D90);
        put(w, 0x004DC980 + 104, 0x002D9CD0);
        for (uint32_t slot : {56u, 64u, 72u, 76u}) put(w, 0x004DC980 + slot, 0x00139830);
    }
    // Status messages: message c for status code c.
    for (uint32_t c = 0; c < 32; c += 2) put(w, 0x004B2930 + 2 * c, c | (c + 1) << 16);
    put(w, 0x004B2900, 2);      // retry limit
    put(w, 0x004B2928, 500);    // free space a save needs
    // The save-name table: record 0 the bonus save, record 1 the game's own.
    put_text(w, k_texts + 0x00, "/BESLES-90816BONUS");
    put_text(w, k_texts + 0x20, "BESLES-90816BONUS");
    put_text(w, k_texts + 0x40, "/BESLES-90817ASTREON");
    put_text(w, k_texts + 0x60, "BESLES-90817ASTREON");
    put(w, 0x004A9830 + 0, k_texts + 0x00);
    put(w, 0x004A9830 + 12, k_texts + 0x20);
    put(w, 0x004A9830 + 48, k_texts + 0x40);
    put(w, 0x004A9830 + 60, k_texts + 0x60);
    // Card paths, the names of save files 1 and 2.
    put_text(w, 0x004B29C0, "/%s/%s");
    put_text(w, k_texts + 0x80, "icon.icn");
    put_text(w, k_texts + 0xA0, "icon.sys");
    put(w, 0x004FFD30, k_texts + 0x80);
    put(w, 0x004FFD2C, k_texts + 0xA0);
    // The options page's rows: save through the entry flow, load through the load flow.
    put(w, 0x004FFCDC, 4);
    put(w, 0x004FFCD8, 2);
    // Every exit of the flows goes to the entry and exit flow.
    for (uint32_t a = 0x004FFD34; a <= 0x004FFDDC; a += 4) put(w, a, 4);
    return d;
}

}  // namespace road_save
