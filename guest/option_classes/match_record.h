// The record that describes one match: its kind, the two sides' entries, the rosters and the
// time limit. The battle object embeds a copy.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace MatchRecord {
constexpr Field<u16, 0> kind;               // 3: id-built opponent, 4: every knock-out final
constexpr Field<u8, 2> no_time_limit;
constexpr u32 side_entries = 4;             // two SideSetup records
constexpr Field<u32, 108> roster;           // + 4 * player
constexpr Field<u16, 116> half_116;
constexpr Field<u16, 118> time_limit;
constexpr Field<u8, 120> clash_flag;
constexpr Field<u16, 122> id;
constexpr Field<u8, 124> byte_124;
constexpr Field<u32, 128> word_128;
constexpr u32 kind_by_id = 3;
constexpr u32 kind_final_knock_out = 4;
}  // namespace MatchRecord

// The settings of one side for one match (52 bytes); a roster is an array of them.
namespace SideSetup {
constexpr Field<u16, 0> character;          // 255: no fighter; 0xFFFF ends a roster
constexpr Field<u16, 2> controller_kind;
constexpr Field<u16, 4> side;
constexpr Field<u16, 6> controller_param;
constexpr Field<u16, 8> flag;
constexpr Field<u16, 10> starting_life;
constexpr Field<u16, 12> starting_count;
constexpr u32 gauge_params = 16;
constexpr Field<f32, 48> controller_value;
constexpr u32 size = 52;
constexpr u16 end_mark = 0xFFFF;
constexpr u16 no_character = 255;
}  // namespace SideSetup

}  // namespace guest
