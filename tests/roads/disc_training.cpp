// The training part of the disc: the stages the select offers beside stage 0 (the layout preset
// rows and their files), the mode menu the select opens when a player backs out of it, and what
// the training mode's battle reaches on them. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The stages' files: stage k's layout file, texture package and resident package are
// k_stage_files + 3k, + 3k + 1 and + 3k + 2 (stage 0's stand with the battle's part, stage 4's
// with the flow's, whose title backdrop is preset 4).
constexpr uint32_t k_stage_files = 4500;
constexpr uint32_t k_flow_preset = 4;

bool training_row_here(uint32_t k) { return k != 0 && k != k_flow_preset; }

// The layout preset table (30 rows of 76 bytes): every row names a layout file, a texture package
// and a resident package of its own, and no element package, model or collision data.
void stage_presets(Table& t) {
    for (uint32_t k = 0; k < 30; ++k) {
        if (!training_row_here(k)) continue;
        const uint32_t row = 0x0048FF10 + 76 * k, file = k_stage_files + 3 * k;
        t.chosen(row + 32, file,
                 reading("layout preset " + std::to_string(k) + " (stage " + std::to_string(k) +
                         ") +32, its layout file: one cell of its own size (disc data)"));
        t.chosen(row + 36, file + 1, reading("layout preset " + std::to_string(k) + " +36, its texture package (empty)"));
        t.chosen(row + 40, file + 2, reading("layout preset " + std::to_string(k) + " +40, its resident package (empty)"));
    }
}

// What the battle reads by the stage's number for the stages the select offers beside stage 0 (the
// follow-up's entries 1 to 9).
void stage_tables(Table& t) {
    for (uint32_t k = 1; k < 10; ++k) {
        t.chosen(0x004A8740 + 4 * k, 0x001C40B0 + 0x54 + 0x10 * k,
                 reading("the clash event's clip-set table, set " + std::to_string(k) + " (stage " + std::to_string(k) +
                         "'s): case entry " + std::to_string(k) + ", the clip files from " +
                         std::to_string(12563 + 3 * k) + " (disc data; set 0 takes the first)"));
    }
}

// The mode menu (ModeMenu, class 0x4CB150 with its item container 0x4CB158 and link part 0x4CB164):
// the scheduler's slots, its destructor and the entries of its parts; its result record
// (0x4CAFF0); the item-to-mode table.
void mode_menu(Table& t) {
    const uint32_t v = 0x004CB150;
    t.given(v + 68, 0x0017E1C0, "ModeMenu +68, the task's step: func_0017E1C0, its per-frame method");
    t.given(v + 44, 0x0017EC90,
            "ModeMenu +44, the deletion the select makes with 1 once the menu has ended: func_0017EC90, the "
            "ModeMenu destructor");
    task_slots(t, v);
    t.chosen(0x004CB158 + 8, 0x0017ED60,
             "ModeMenu's item container part (0x4CB158) +8, the deletion through that part: func_0017ED60, the "
             "entry from the part to the ModeMenu destructor (the slot is not given; no run deletes through it)");
    t.chosen(0x004CB164 + 8, 0x0017ED70,
             "ModeMenu's link part (0x4CB164) +8, the deletion through that part: func_0017ED70, the entry from "
             "the part to the ModeMenu destructor (the slot is not given; no run deletes through it)");
    t.given(0x004CAFF0 + 8, 0x0013DC10,
            "the mode menu's result record (0x4CAFF0) +8, called on the menu's choice with the record's flags "
            "word (the select relies on bit 0 afterwards; the training hook sits at its entry): func_0013DC10, "
            "the setter of bit 0 of the word at $a0");
    // The items: 0 both players at once (both ports), 1 player 1 for both (port 0), 2 player 2 for
    // both (port 1), 3 both pads in turn (either), 4 back out of the select.
    const int32_t modes[5] = {1, 2, 3, 4, -1};
    const char* why[5] = {
        "the mode menu's item-to-mode table, item 0 (enabled when both ports have a controller): mode 1, both "
        "players at once",
        "the mode menu's item-to-mode table, item 1 (enabled when port 0 has one): mode 2, player 1 for both",
        "the mode menu's item-to-mode table, item 2 (enabled when port 1 has one): mode 3, player 2 for both",
        "the mode menu's item-to-mode table, item 3 (always enabled): mode 4, both pads in turn",
        "the mode menu's item-to-mode table, item 4, the last (where the cursor starts): -1, which leaves the "
        "select",
    };
    for (uint32_t i = 0; i < 5; ++i) t.chosen(0x003E74C0 + 4 * i, (uint32_t)modes[i], why[i]);
}

// The emission level table (0x4B3EF0, ten records of four floats) the fighter's display part reads
// when its shown level changes: the interval of a level's emissions, their size, peak opacity and
// rise. The gauge's levels 3 and 4 show levels 3 and 7, which the training mode's strikes reach
// with the life kept whole; the clash shows up to 8.
void emission_levels(Table& t) {
    for (uint32_t k = 0; k < 10; ++k) {
        const uint32_t row = 0x004B3EF0 + 16 * k;
        const std::string level = "the emission level table's level " + std::to_string(k);
        t.chosen_numbers(row, f32_bits(2.0f),
                         reading(level + " +0, the interval between emissions: 2.0 frame units, the display part's "
                                         "own until a level is shown (disc data; never 0, which never ends the "
                                         "emission)"));
        if (k == 0) continue;  // level 0 emits nothing: its other words are never read
        t.chosen_numbers(row + 4, f32_bits(4.0f + 0.5f * (float)k),
                         reading(level + " +4, the size of an emitted element, growing with the level (disc data)"));
        t.chosen_numbers(row + 8, f32_bits(0.5f + 0.05f * (float)k),
                         reading(level + " +8, the peak opacity factor of an emitted element (disc data)"));
        t.chosen_numbers(row + 12, f32_bits(0.02f),
                         reading(level + " +12, the vertical acceleration of an emitted element: a slow rise (disc "
                                         "data)"));
    }
}

}  // namespace

void training_words(Table& t) {
    stage_presets(t);
    stage_tables(t);
    mode_menu(t);
    emission_levels(t);
}

void training_files(Files& f) {
    for (uint32_t k = 0; k < 30; ++k) {
        if (!training_row_here(k)) continue;
        f[k_stage_files + 3 * k] = stage_layout_file(256.0f + 32.0f * (float)k);  // a cell size of its own
        f[k_stage_files + 3 * k + 1] = resource_package({});
        f[k_stage_files + 3 * k + 2] = resource_package({});
    }
}

}  // namespace road_disc
