#include "tests/roads/save_data.h"

#include <string>

#include "runtime/guest.h"

namespace road_save {

namespace {

using road_media::put;
using road_media::put_text;
using road_start::DataWord;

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

// The game's resource variants: the caption data holds a message table for each.
constexpr uint32_t k_variants = 7;

// Where the road's texts lie: a stretch of the data no code addresses.
constexpr uint32_t k_texts = 0x00431000;

// The caption's frame picture: a 32-bit TIM2 picture of eleven square cells of side 8 in a row
// (the nine frame cells and the part's two elements).
std::vector<uint8_t> frame_picture() {
    constexpr uint32_t side = 8, width = 11 * side, image = width * side * 4;
    std::vector<uint8_t> b = {'T', 'I', 'M', '2', 4, 0, 1, 0};
    b.resize(16, 0);
    le32(b, 48 + image);  // the picture's total size
    le32(b, 0);           // no colour table
    le32(b, image);
    le16(b, 48);          // header size
    le16(b, 0);           // colours
    b.insert(b.end(), {0, 1, 0, 3});  // format, one mipmap level, no colour table, 32-bit pixels
    le16(b, width);
    le16(b, side);
    b.resize(16 + 48, 0);
    for (uint32_t k = 0; k < image; ++k) b.push_back((uint8_t)(k % 4 == 3 ? 0x80 : k * 5));
    return b;
}

// Stand-in for disc code: the sprite element's RootObject part table (0x4C9144) slot +28, the
// holding class's hide operation, which no description gives as a function. It does only the
// role the root class states for the slot: the low byte of $a1 becomes the root's hidden byte +8.
constexpr uint32_t k_hidden_flag = 0x01F00840;  // outside the program's code, after the media roads' stand-ins
void hidden_flag(GuestContext* ctx, u32) { st<u8>(ctx, guest::arg<0>(ctx) + 8, (u8)guest::arg<1>(ctx)); }

}  // namespace

std::vector<uint8_t> icon_model() {
    std::vector<uint8_t> b(1008);  // whole 16-byte rows: the package entry holds nothing else
    for (uint32_t k = 0; k < b.size(); ++k) b[k] = (uint8_t)(k * 11 + 3);
    return b;
}

std::vector<uint8_t> package() {
    return resource_package({icon_model(), resource_package(std::vector<std::vector<uint8_t>>(k_variants, message_table()))});
}

road_media::DiscAdditions disc(Words words) {
    road_media::DiscAdditions d;
    d.files[k_package_file] = package();
    // The variant package (archive file 2225 for variant 0): its entry 0, the caption's frame.
    d.files[2225] = resource_package({frame_picture()});
    std::vector<DataWord>& w = d.words;
    // The memory-card task's class table (0x4DC980): its step and its deleting destructor.
    put(w, 0x004DC980 + 68, 0x002D9C50);
    put(w, 0x004DC980 + 44, 0x0013CE60);
    if (words >= Words::task) {
        // The task's set-up and clean-up (+100, +104): the functions its subclass's card work
        // area table enters; the empty task slots as the media disc fills them.
        put(w, 0x004DC980 + 100, 0x002D9D90);
        put(w, 0x004DC980 + 104, 0x002D9CD0);
        for (uint32_t slot : {56u, 64u, 72u, 76u}) put(w, 0x004DC980 + slot, 0x00139830);
    }
    if (words >= Words::reset) {
        // The sprite element's slot +20, which owners call right after construction: the
        // class's reset (the owner resets a new element before it shows it).
        put(w, 0x004C90D0 + 20, 0x0014E1C0);
    }
    if (words >= Words::hidden_flag) {
        put(w, 0x004C9144 + 28, k_hidden_flag);
        d.stand_ins.push_back({k_hidden_flag, 4, hidden_flag, "road: sprite element hidden flag"});
    }
    if (words >= Words::nine_slice) {
        // The nine-slice layout's case table (0x4A9180, a word per frame element): the case
        // entries in their address order, element i to the i-th entry. The descriptions give the
        // entries and how the table is indexed, not which element gets which.
        for (uint32_t i = 0; i < 9; ++i) put(w, 0x004A9180 + 4 * i, 0x00229CF0 + 0x20 * i);
    }
    if (words >= Words::all) {
        // The labelled window's widget table (0x4DBC40, the caption's frame widget): slot +152
        // sets the fade level (0.0 to 1.0), which the item list reads back through +156 as the
        // widget's opacity: read as the widget's opacity forwarder, which sets the active part's.
        put(w, 0x004DBC40 + 152, 0x002285F0);
        // Its task slots, as the media disc fills the task classes' (+56 child started, +64 and
        // +76 end, +72 started: the task base's method that returns at once).
        for (uint32_t slot : {56u, 64u, 72u, 76u}) put(w, 0x004DBC40 + slot, 0x00139830);
    }
    if (words >= Words::caption) {
        // The caption's text (the labelled window's text window part): its slot +180 selects a
        // message, the effect the text window's message selection has; its text element part's
        // slot +116 clears the canvas, the text element's own canvas clear.
        put(w, 0x004DBB80 + 180, 0x00144AD0);
        put(w, 0x004DBB88 + 116, 0x00145E50);
        // The GS CLUT's class table (the text canvas's colour table): its deleting destructor, the
        // attach of a shared CLUT buffer, the release and the send.
        const uint32_t gs_clut[][2] = {{8, 0x002ADAF0}, {16, 0x002ADA40}, {20, 0x002AD9B0}, {32, 0x002AD700}};
        for (const auto& [slot, function] : gs_clut) put(w, 0x004DAE10 + slot, function);
    }
    if (words >= Words::card) {
        // The memory-card client's request jump table (a word per request code from 2): each code
        // the save flows post goes to the dispatcher's case of the same operation.
        const uint32_t cases[][2] = {{2, 0x00130C14},  {5, 0x00130C2C},  {6, 0x00130C50},  {7, 0x00130C88},
                                     {10, 0x00130CF4}, {11, 0x00130CBC}, {12, 0x00130CD8}, {14, 0x00130D68}};
        for (const auto& [code, entry] : cases) put(w, 0x00418400 + 4 * (code - 2), entry);
        // The stage table the load's progress test counts: one record, so a progress of 0 passes.
        put(w, 0x004109D0, 1);
        // The icon descriptor's magic and the save's title, the same for every variant.
        put_text(w, 0x004B29D8, "PS2D");
        put_text(w, k_texts + 0xC0, k_save_title);
        for (uint32_t v = 0; v < k_variants; ++v) put(w, 0x00411F20 + 4 * v, k_texts + 0xC0);
    }
    // The frame part's class table (the caption's window part), pieced together from the part
    // slots of the widget parts' interface and the frame part's versions of them: its deleting
    // destructor (the one that stores this table), the position, size, opacity, flag byte,
    // readiness, draw step and reset of the frame part, the nine-cell source set-up as its
    // attach-a-source slot and the release that deletes the nine cells first.
    const uint32_t frame_part[][2] = {{8, 0x00223C00},  {12, 0x00229770}, {20, 0x00229740}, {36, 0x002296A0},
                                      {40, 0x00229690}, {80, 0x00229EF0}, {84, 0x00229F80}, {88, 0x00229A30},
                                      {92, 0x00229970}, {96, 0x00229850}, {100, 0x00229790}};
    for (const auto& [slot, function] : frame_part) put(w, 0x004D8FE0 + slot, function);
    // The sprite element's class table (the frame part's two elements and its nine cells): the
    // slots the element library's base class names, each with the sprite element's function for
    // it: the deleting destructor (+8), the draw (+16, the element layer's), the detach (+24, the
    // destructors'), the attach to a layer (+28) and the draw update (+36, which owners call after
    // changing an element's position, size or colour: the sprite element's own).
    const uint32_t sprite[][2] = {{8, 0x0014E280},  {16, 0x0014DCC0}, {24, 0x0014DBD0},
                                  {28, 0x0014DC60}, {36, 0x0014DDB0}};
    for (const auto& [slot, function] : sprite) put(w, 0x004C90D0 + slot, function);
    // The GS texture's class table (the frame picture's texture registers): its deleting
    // destructor, the attach of a shared image buffer, the release and the TEX0_1 refresh.
    const uint32_t gs_texture[][2] = {{8, 0x002AF850}, {16, 0x002AF760}, {20, 0x002AF6D0}, {24, 0x002AF560}};
    for (const auto& [slot, function] : gs_texture) put(w, 0x004DAEC0 + slot, function);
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
