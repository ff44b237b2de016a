// AnimationSet: the channels of one animation record (the fields the record-built objects use;
// the text and archive area owns the record).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace AnimationSet {
constexpr Field<f32, 28> time;
constexpr Field<u32, 44> vtable;
constexpr Field<u32, 52> channels;  // 16-byte channel objects
constexpr Field<u16, 56> channel_count;
constexpr u32 size = 64;
}  // namespace AnimationSet

}  // namespace guest
