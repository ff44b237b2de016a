// TrackCursor: a cursor over a track data record, switched per frame selector (the fields the
// frame core and the record-built objects use; the game sound area owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace TrackCursor {
constexpr Field<u32, 32> record;
constexpr Field<f32, 36> time;
constexpr Field<u16, 40> mask;
constexpr Field<u8, 42> loop;
constexpr Field<u32, 44> vtable;
constexpr u32 size = 48;
constexpr u32 vt_cursor = 0x004CD8E0;
}  // namespace TrackCursor

}  // namespace guest
