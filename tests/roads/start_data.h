// The European executable of the roads (start-up, pads, one frame, one save): laid out as the
// release (its entry at the start-up code, the call sites the port's hooks know), carrying in its
// data segment the guest data words that the descriptions of the code along the roads give, and
// nothing else of the game but the disc words a road names as such. A small ISO whose
// SYSTEM.CNF names it completes the disc.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace road_start {

// The data segment: from the end of the text up to the zero-filled area, which the segment's
// memory size covers up to its end.
inline constexpr uint32_t k_data_base = 0x003C0000;
inline constexpr uint32_t k_bss_start = 0x00500080;
inline constexpr uint32_t k_bss_end = 0x0053C100;

struct DataWord {
    uint32_t address;
    uint32_t value;
};

// The 44 static initialisers in the order of the constructor list at 0x4C86C0.
extern const uint32_t k_initialisers[44];

// Words of the start-up's code: the kernel library's set-up, the DMA library's channel table,
// the timer service and the file client's initial values, the GS image transfer's format cases,
// the heap break and the constructor list.
std::vector<DataWord> startup_words();
// The class tables of the engine's pad objects that the pad road calls through, and the frame
// core's button-timing cases.
std::vector<DataWord> pad_words();
// Disc data no description gives that the pad road needs to run on: the pad readers' mode-change
// slot and the state step's case for a stable pad (see pads_road_test.cpp).
std::vector<DataWord> pad_disc_words();

// What the engine's initialisation reads besides the start-up's words: the CRI IOP server of
// the ADX set-up and the interfaces of the stream buffers that the sound output sets up.
std::vector<DataWord> engine_words();
// The class tables of the frame road: the engine's messages and their targets, the interrupt
// dispatcher's interfaces and the frame clock's callbacks, the draw chains' begin and the sends
// of the packets that the frame writes, the create and release pair of the engine and of its main
// layer group, the group issue and the transform node update.
std::vector<DataWord> frame_words();
// Disc data no description gives that the frame road needs to run on: the begin of a plain draw
// chain (see frame_road_test.cpp).
std::vector<DataWord> frame_disc_words();

// The lists of words one after the other.
std::vector<DataWord> joined(std::initializer_list<std::vector<DataWord>> lists);

// The executable with those words in its data segment.
std::vector<uint8_t> executable(const std::vector<DataWord>& words);
// An image holding SYSTEM.CNF, which names SLES_908.17.
std::vector<uint8_t> image();

}  // namespace road_start
