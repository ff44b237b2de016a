// The pieces the disc's writer is made of, for the files that write one part of its table or
// of its archive: the table's two kinds of word, the little-endian writers and the archive's file
// formats (resource packages, TIM2 pictures).
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <deque>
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

// A resource package of these entries: the magic, the count and flags, the offset table with its
// closing offset, and, when types are given, the u16 type of each entry after it.
inline std::vector<uint8_t> package_with(const std::vector<std::vector<uint8_t>>& entries, const std::vector<uint16_t>& types) {
    std::vector<uint8_t> b = {'P', 'K', 'G', 0};
    le16(b, (uint32_t)entries.size());
    le16(b, types.empty() ? 0xC000 : 0x4000);
    uint32_t at = 8 + 4 * ((uint32_t)entries.size() + 1) + 2 * (uint32_t)types.size();
    at = (at + 15) & ~15u;
    for (const auto& e : entries) {
        le32(b, at);
        at = (at + (uint32_t)e.size() + 15) & ~15u;
    }
    le32(b, at);
    for (uint16_t t : types) le16(b, t);
    for (const auto& e : entries) {
        b.resize((b.size() + 15) & ~size_t{15}, 0);
        b.insert(b.end(), e.begin(), e.end());
    }
    b.resize(at, 0);
    return b;
}
// A resource package of these entries without a type table.
inline std::vector<uint8_t> resource_package(const std::vector<std::vector<uint8_t>>& entries) { return package_with(entries, {}); }

// A message table whose every message is empty (the escape and the end code), so that a text
// window ends each message at once without a glyph.
inline std::vector<uint8_t> message_table(uint32_t messages = 64) {
    std::vector<uint8_t> b;
    le16(b, 0);
    for (uint32_t m = 0; m < messages; ++m) le16(b, messages + 1);
    le16(b, 0);
    le16(b, 0xFFFF);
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

// A readings' store: the table keeps pointers to the texts, which stay where they are.
inline const char* reading(std::string s) {
    static std::deque<std::string> store;
    store.push_back(std::move(s));
    return store.back().c_str();
}

// The 2D element classes' slots that the element base and its callers name, each holding the
// class's own method of that role: the sprite element's (0x4C90D0) and the rectangle element's
// (0x4C8F90) and the quad sprite element's (0x4C9030).
struct ElementSlot {
    uint32_t slot;
    const char* role;
    uint32_t sprite, rect, quad;
};
inline constexpr ElementSlot k_element_slots[] = {
    {8, "deleting destructor", 0x0014E280, 0x0014CEA0, 0x0014D830},
    {12, "the once-only call, which the attach makes first", 0x0014DD60, 0x0014CAD0, 0x0014D3A0},
    {16, "draw", 0x0014DCC0, 0x0014CA70, 0x0014D300},
    {20, "the reset, which owners call right after construction", 0x0014E1C0, 0x0014CE00, 0x0014D760},
    {24, "detach from the layer (the destructors' first call)", 0x0014DBD0, 0x0014C9A0, 0x0014D220},
    {28, "attach to a layer", 0x0014DC60, 0x0014CA30, 0x0014D2B0},
    {36, "draw update, after a change of position, size or colour", 0x0014DDB0, 0x0014CB10, 0x0014D3E0},
    {40, "show in the current scene (puts it on the screen)", 0x0014DB30, 0x0014C900, 0x0014D180},
    {44, "removal request (takes it off the screen)", 0x0014DAD0, 0x0014C8A0, 0x0014D120},
    {112, "show in a given layer", 0x0014DB90, 0x0014C960, 0x0014D1E0},
};

// A class over a 2D element that keeps its methods but for those it replaces (slot, function, what
// it is): every slot of the element's that the callers name (disc_flow.cpp).
struct Replaced {
    uint32_t slot, function;
    const char* role;
};
// The element base of such a class (its column of k_element_slots, its name, its detach).
void element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own,
                   uint32_t ElementSlot::*column, const char* base, uint32_t detach);
void sprite_element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own);
// A class over the TextElement, which keeps the text element's own methods.
void text_element_class(Table& t, uint32_t table, const char* name, std::vector<Replaced> own);
void rect_element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own);

// An executable laid out as the release (0 European, 1 Japanese) with these words (address,
// value) in its data segment, from k_data_base up to `bss_start`, and its zero-filled area up to
// `bss_end`.
std::vector<uint8_t> laid_out_executable(int release, const std::vector<std::pair<uint32_t, uint32_t>>& words,
                                         uint32_t bss_start, uint32_t bss_end);

// A float's bits, as a word of the table.
inline uint32_t f32_bits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

// The task scheduler's slots of a task class (+56 child started, +64 and +76 end, +72 started)
// that the class does not fill: the task base's method that returns at once.
inline void task_slots(Table& t, uint32_t table, std::initializer_list<uint32_t> slots = {56, 64, 72, 76}) {
    for (uint32_t slot : slots)
        t.chosen(table + slot, 0x00139830,
                 "task scheduler slot (+56 child started, +64 and +76 end, +72 started): the task base's method that "
                 "returns at once (no function is fixed for these slots)");
}

// A menu widget's task slots: the widget task's node joins the object tree when the task starts,
// so that the tree's update gives it the step its fade scales, and leaves it at the task's end.
inline void widget_task_slots(Table& t, uint32_t table, const char* name) {
    t.chosen(table + 72, 0x00228F90,
             reading(std::string(name) + " +72, the task's start: func_00228F90, the widget task's attach of its node "
                                         "to the object-tree root (reached through the widget tables only)"));
    t.chosen(table + 76, 0x00228F10,
             reading(std::string(name) + " +76, the task's end, first call: func_00228F10, the widget task's detach of "
                                         "its node from its parent"));
    t.chosen(table + 64, 0x00228F00,
             reading(std::string(name) + " +64, the task's end, second call: func_00228F00, the widget task's empty "
                                         "method"));
    task_slots(t, table, {56});
}

// The RootObject's own methods in a part's table that the class does not replace.
inline void root_slots(Table& t, uint32_t table, const char* name) {
    t.given(table + 24, 0x0013C490, reading(std::string(name) + "'s RootObject +24, the readiness query: func_0013C490, the RootObject's"));
    t.given(table + 28, 0x0013C4E0, reading(std::string(name) + "'s RootObject +28: func_0013C4E0, the RootObject's hidden-byte setter"));
    t.given(table + 32, 0x0013C4F0, reading(std::string(name) + "'s RootObject +32, the draw gate: func_0013C4F0, the RootObject's"));
}

// The sprite owner's class table (disc_flow.cpp) at `v`, a class over the owner that keeps its
// methods but for the slots it replaces.
void sprite_owner_slots(Table& t, uint32_t v, const char* name, std::initializer_list<uint32_t> replaced);

// Where the executable's own texts lie: a stretch of the data no code addresses.
constexpr uint32_t k_names = 0x00430000, k_texts = 0x00431000;

// The archive's files by file index.
using Files = std::map<uint32_t, std::vector<uint8_t>>;

// The title music (disc_flow.cpp): eight seconds of a mono ADX stream at 8 kHz, which the title's
// prompt waits on before it gives up on a press; the menus' streams are the same with their own seeds.
std::vector<uint8_t> title_music(uint32_t seed = 115);

// The item-list widget's methods a menu widget class keeps (disc_flow.cpp), but for the slots the
// class replaces.
void item_list_widget_slots(Table& t, uint32_t v, const char* name, std::initializer_list<uint32_t> replaced = {});

// The flow's part of the disc (disc_flow.cpp): the top-level flow's tables, the title, its drum
// menu and the modes' screens up to a battle's start; its texts lie at k_flow_texts.
constexpr uint32_t k_flow_texts = 0x00432000, k_flow_texts_end = 0x00434000;
void flow_words(Table& t);
void flow_files(Files& f);

// The battle's words and files (disc_battle.cpp).
void battle_words(Table& t);
void battle_files(Files& f);
// A timeline script of one plain track with no events (disc_battle.cpp).
std::vector<uint8_t> one_track_script();
// A stage's layout file of one cell of the given size centred on the origin (disc_battle.cpp).
std::vector<uint8_t> stage_layout_file(float cell_size);

// The knock-out's words and files (disc_knockout.cpp): the fighters' event scripts and their
// opcodes, the body volumes, the damage of a hit, the revival and the round's result, the
// controllers' remaining slots and the decision's cases; its data lie from k_knockout_data on.
constexpr uint32_t k_knockout_data = 0x0043C000, k_knockout_data_end = 0x0043D000;
void knockout_words(Table& t);
void knockout_files(Files& f);
// The event-script file of model m's fighter (the relocatable block of the fighters' models).
std::vector<uint8_t> fighter_script_file(uint32_t model);

// The versus part of the disc (disc_select.cpp): the battle loop task and its character select,
// with the files the select reads; its texts lie at k_select_texts.
constexpr uint32_t k_select_texts = 0x00438000, k_select_texts_end = 0x0043C000;
void select_words(Table& t);
void select_files(Files& f);

// The battle's pause menu (disc_pause.cpp): its classes, its item list's tables and its text
// packages; the names it opens files by lie at k_pause_names.
constexpr uint32_t k_pause_names = 0x00437000, k_pause_names_end = 0x00437100;
void pause_words(Table& t);
void pause_files(Files& f);

// The rotation's part of the disc (disc_attract.cpp): the slide show and the overlay screen that
// the title's time-out runs after the random battle.
void attract_words(Table& t);
void attract_files(Files& f);

// The fighters' skeletons (disc_skeleton.cpp): the bone class's table and the node-name table the
// models' bones are found by, whose names lie at k_skeleton_texts; the fighters' model files are
// road_disc::fighter_model().
constexpr uint32_t k_skeleton_texts = 0x0043E000, k_skeleton_texts_end = 0x0043E400;
void skeleton_words(Table& t);

// The training part of the disc (disc_training.cpp): the layout preset rows of the stages beside
// stage 0 and the title's backdrop, with their files, and the mode menu the select opens.
void training_words(Table& t);
void training_files(Files& f);

// The stage run's words and files (disc_stage_run.cpp): drum entry 0, the stage flow.
void stage_run_words(Table& t);
void stage_run_files(Files& f);

// The ladder's, survival's and the time trial's words and files (disc_ladder.cpp): drum entries 2
// to 4.
void ladder_words(Table& t);
void ladder_files(Files& f);

// The collection's words and files (disc_collection.cpp): drum entry 5.
void collection_words(Table& t);
void collection_files(Files& f);

// The options' words and files (disc_options.cpp): drum entry 6.
void options_words(Table& t);
void options_files(Files& f);

}  // namespace road_disc
