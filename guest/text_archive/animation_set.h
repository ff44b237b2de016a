// AnimationSet: the track entries of one animation record, sampled at a time with a weight (the
// text and archive area's record; the record-built objects use it too).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AnimationSet {
constexpr Field<u32, 0x00> entry_list;  // the PointerArray at +4
constexpr u32 entry_array = 0x04;
constexpr Field<f32, 0x1C> sample_time;
constexpr Field<f32, 0x20> weight;
constexpr Field<u16, 0x28> length16;
constexpr Field<u8, 0x2A> play_flag;
constexpr Field<u32, 0x2C> vtable;
constexpr Field<u8, 0x30> shares_entries;
constexpr Field<u32, 0x34> entries;  // TrackEntry records, 16 bytes each
constexpr Field<u16, 0x38> entry_count;
constexpr Field<u32, 0x3C> length;
constexpr u32 size_of = 64;
constexpr u32 vt_set = 0x004C9578;
}  // namespace AnimationSet

}  // namespace guest
