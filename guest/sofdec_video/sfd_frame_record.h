// The decoder's frame record that an SFD handle's get-frame operation hands out: the fields the
// Sofdec player reads.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SfdFrameRecord {
constexpr Field<s32, 0> width;
constexpr Field<s32, 4> height;
constexpr Field<s32, 8> word8;
constexpr Field<s32, 12> word12;
constexpr Field<s32, 16> picture_type;
constexpr Field<s32, 20> word20;
constexpr Field<s32, 24> time_unit;
constexpr Field<s32, 28> picture_format;
constexpr Field<u32, 32> buffer;
constexpr Field<s32, 36> word36;
constexpr Field<s32, 40> word40;
constexpr Field<s32, 44> header_number;
constexpr Field<s32, 48> time2;
constexpr Field<s32, 52> time1;
constexpr Field<u32, 56> user_data;  // {address, size}
constexpr Field<s32, 60> word60;
constexpr Field<s32, 64> word64;
constexpr u32 tail = 72;  // 56 bytes to +127
constexpr Field<s32, 88> picture_structure;  // 1 top field, 2 bottom field, 3 frame
constexpr Field<s32, 92> word92;
constexpr Field<s8, 108> progressive;
constexpr Field<s8, 109> byte109;
constexpr Field<s8, 110> byte110;
}  // namespace SfdFrameRecord

}  // namespace guest
