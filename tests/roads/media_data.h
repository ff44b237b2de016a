// The disc of the file-read, sound and movie roads: a European executable laid out as the release
// (start_data.h) whose data segment carries the guest data words the descriptions give for the
// code along the roads, and, listed apart, the disc data no description gives that the roads need
// to run on; and an ISO holding the disc archive, its list file and a movie.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/functions.h"
#include "tests/fixtures/adx_builder.h"
#include "tests/roads/start_data.h"

namespace road_media {

// Where the road's stand-ins for the engine's thread bodies lie: outside the program's code.
inline constexpr uint32_t k_engine_body = 0x01F00800, k_dispatcher_body = 0x01F00810, k_movie_manager_body = 0x01F00820,
                          k_pad_device_body = 0x01F00830;

// The archive files the roads read, by file index (the AFS file of the disc archive is index - 1).
inline constexpr uint32_t k_named_file = 3;   // asked for by name
inline constexpr uint32_t k_bank_file = 5;    // the sound bank
inline constexpr uint32_t k_music_file = 40;  // outside the files with a gain of their own
// The name the game module asks for, and the name the file-name table holds for that index.
inline constexpr const char* k_asked_name = "road\\file.bin";
inline constexpr const char* k_table_name = "ROAD\\FILE.BIN";
inline constexpr uint32_t k_asked_name_address = 0x00430100;

// The bytes of an archive file of the disc.
std::vector<uint8_t> file_bytes(uint32_t index);
// The music file, and its samples as the ADX block decode gives them.
fixtures::AdxFile music();
std::vector<int16_t> music_samples();

// Which state of the top-level flow the flow's jump table sends where.
enum class Flow { idle, movie };

// One word of the executable, and a NUL-terminated text padded to whole words.
void put(std::vector<road_start::DataWord>& w, uint32_t address, uint32_t value);
void put_text(std::vector<road_start::DataWord>& w, uint32_t address, const std::string& text);

// What a road adds to this disc: words of the executable, files of the archive, by index, and
// host stand-ins for disc code that words of the road point at (at addresses outside the
// program's code, each doing only the role a description states for it).
struct DiscAdditions {
    std::vector<road_start::DataWord> words;
    std::map<uint32_t, std::vector<uint8_t>> files;
    std::vector<GuestFunctionRecord> stand_ins;
};

// The words of the executable: the start-up's and the pads' (start_data.h), these and the road's.
std::vector<road_start::DataWord> words(Flow flow, const DiscAdditions& more = {});
// The image: SYSTEM.CNF, the archive with its list file, and the movie when one is given.
std::vector<uint8_t> image(const std::vector<uint8_t>& movie, const DiscAdditions& more = {});

}  // namespace road_media
