// AnimationSet: the channels of one animation record (the fields the record-built objects use;
// the text and archive area owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AnimationSet {
constexpr Field<u32, 0> tracks;  // PointerArray: one track source object per bone
constexpr Field<f32, 28> time;
constexpr Field<f32, 32> weight;
constexpr Field<f32, 36> loop_start;
constexpr Field<u16, 40> length;
constexpr Field<u8, 42> loops;
constexpr Field<u32, 44> vtable;
constexpr Field<u32, 52> channels;  // 16-byte channel objects
constexpr Field<u16, 56> channel_count;
constexpr Field<u32, 60> frames;  // the length the remaining-time query reads
constexpr u32 size = 64;
}  // namespace AnimationSet

}  // namespace guest
