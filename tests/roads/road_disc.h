// The one disc of the boot and of every road: a small ISO holding SYSTEM.CNF, the disc archive
// with its list file, a movie, and a European executable laid out as the release (its entry at the
// start-up code, the call sites the port's hooks know) whose data segment carries the class tables
// and guest data words that the code along the boot and the roads reads.
//
// Every word stands in one table (road_disc.cpp), each with the reading it was taken from: the
// function a slot holds and what it is, or what a data word is for the code that reads it. The
// few words that nothing in the program's code fixes and that the roads need to run on are marked
// there as chosen, with why.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/adx_builder.h"

namespace road_disc {

// The data segment: from the end of the text up to the zero-filled area, which the segment's
// memory size covers up to its end.
inline constexpr uint32_t k_data_base = 0x003C0000;
inline constexpr uint32_t k_bss_start = 0x00500080;
inline constexpr uint32_t k_bss_end = 0x0053C100;

// The 44 static initialisers in the order of the constructor list at 0x4C86C0.
extern const uint32_t k_initialisers[44];

struct DiscWord {
    uint32_t address;
    uint32_t value;
    const char* reading;  // where the value comes from
    bool chosen;          // disc data that no code fixes, chosen for the roads (the reading says why)
    bool plain = false;   // four bytes of a text or of packed small numbers: never an address
};

// The table: every word of the executable's data segment that is not zero.
const std::vector<DiscWord>& words();

// A stretch of the table left out (zero), for the roads that show where the program stops without
// it: [from, to).
struct Gap {
    uint32_t from, to;
};

// A word of the table with another value, for the runs that show where another choice of the
// flow leads.
struct Override {
    uint32_t address, value;
};

// The executable: the table's words in its data segment, less the gaps, with the overrides.
std::vector<uint8_t> executable(const std::vector<Gap>& without = {}, const std::vector<Override>& with = {});

// The flow's other roads: the first title opening its drum menu at once (the last menu result 0).
std::vector<Override> flow_menu_at_once();
// The first title opening its drum menu at once at entry 1, the versus (the last menu result 1).
std::vector<Override> flow_versus_at_once();
// The variant select going on to the movie without the save-data state (state 5 the movie), for
// the roads that run the card's flows themselves, which the save-data state's own flow would meet
// on the card.
std::vector<Override> flow_without_save_data();
// The selection's rotation at the random battle each turn: every title that closes on its own
// leads to a random battle.
std::vector<Override> flow_battles_in_turn();

// The archive files the roads read, by file index (the AFS file of the disc archive is index - 1).
inline constexpr uint32_t k_named_file = 13;       // asked for by name (file 3 is the continue prompt's pictures)
inline constexpr uint32_t k_bank_file = 5;         // the sound bank
inline constexpr uint32_t k_music_file = 40;       // outside the files with a gain of their own
inline constexpr uint32_t k_package_file = 12592;  // the memory-card task's package (European)
inline constexpr uint32_t k_empty_file = 4;        // a file of no bytes
inline constexpr uint32_t k_missing_file = 13208;  // the last index, left out of the archive where a road asks
// The name the game module asks for, and where the executable holds it.
inline constexpr const char* k_asked_name = "road\\file.bin";
inline constexpr uint32_t k_asked_name_address = 0x00430100;
// The save's title, as the icon descriptor carries it.
inline constexpr const char* k_save_title = "ROAD SAVE";

// The fighters' files: the model and the texture package of models 0, 1 and 2, opened by name.
inline constexpr uint32_t k_fighter_files = 4010;  // model m: 4010 + 2m; its textures: 4011 + 2m
// The fighters' skeleton as their model files carry it, bone by bone: the name, the parent's
// index (0xFFFF: under the model), the rest translation and the name's entry in the node-name table
// the game's code looks bones up by.
struct FighterBone {
    const char* name;
    uint16_t parent;
    float x, y, z;
    uint32_t name_entry;
};
const std::vector<FighterBone>& fighter_bones();
// A fighter's model file: a model block with that skeleton and no mesh; with `bone` given, that
// bone names `parent` as its parent instead (a damaged skeleton).
std::vector<uint8_t> fighter_model(uint32_t bone = ~0u, uint16_t parent = 0);

// The bytes of an archive file of the disc, and the index of its last file.
std::vector<uint8_t> file_bytes(uint32_t index);
uint32_t last_file_index();
// The music file, and its samples as the ADX block decode gives them.
fixtures::AdxFile music();
std::vector<int16_t> music_samples();
// The memory-card task's package: entry 0 the icon model (save file 1), entry 1 the caption data;
// and the icon model's bytes, as the save writes them to the card.
std::vector<uint8_t> card_package();
std::vector<uint8_t> icon_model();

// The movie the flow's first state plays (OPEN.MPG): the devices tests' one-second 160 x 112
// MPEG-2 stream, from the folder the build makes it in; empty when it is not there.
std::vector<uint8_t> movie(const std::string& folder);

// The image: SYSTEM.CNF (which names the boot executable, SLES_908.17 unless told), the archive
// with its list file (its files from `files_before` on left out, for a road that reads a file the
// archive lacks), and the movie when one is given.
std::vector<uint8_t> image(const std::vector<uint8_t>& movie = {}, const std::string& boot = "SLES_908.17",
                           uint32_t files_before = ~0u);
// The image with these archive files (index, bytes) in place of the disc's own.
std::vector<uint8_t> image_with(const std::vector<uint8_t>& movie, const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& files);

}  // namespace road_disc
