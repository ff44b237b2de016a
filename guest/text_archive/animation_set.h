// AnimationSet: the track entries of one animation record, sampled at a time with a weight (the
// text and archive area's record; the record-built objects use it too); the AnimationMixer that
// plays up to four of them in its slots (the model element's player is one).
#pragma once
#include "guest/release_layout.h"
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

namespace AnimationMixer {
constexpr Field<u32, 0x00> target_list;  // the PointerArray at +4 (a model's bones)
constexpr Field<u32, 0x1C> active_list;  // the PointerArray at +32: the active AnimationSets, oldest first
constexpr Field<u32, 0x38> vtable;
constexpr Field<u16, 0x3C> target_count;
constexpr Field<u32, 0x40> targets;
constexpr u32 recent = 0x44;  // four MixerSlots, newest first
constexpr Field<u8, 0x94> mix_state;  // 1 when the last advance took slot 0's set to its end
inline constexpr DataAddr vt_mixer = 0x004C9560;
}  // namespace AnimationMixer

namespace MixerSlot {
constexpr Field<u32, 0x00> set;
constexpr Field<f32, 0x04> weight;
constexpr Field<f32, 0x08> fade;
constexpr Field<f32, 0x0C> elapsed;
constexpr Field<u8, 0x10> fresh;
constexpr u32 size_of = 20;
}  // namespace MixerSlot

}  // namespace guest
