// TrackCursor: the 48-byte object that holds a TrackSet (its first 44 bytes, game_sound.h) with
// its vtable pointer after it: the fields the record-built objects use, named as the TrackSet's.
// (game_sound.h itself cannot be included beside frame_core.h: both define vt_engine_base.)
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace TrackCursor {
constexpr Field<u32, 0x20> data;
constexpr Field<u16, 0x28> types;
constexpr Field<u8, 0x2A> loop;
constexpr Field<u32, 44> vtable;
constexpr u32 size = 48;
constexpr u32 vt_cursor = 0x004CD8E0;
}  // namespace TrackCursor

}  // namespace guest
