// PadChannel: one pad port's channel, its reader and its history.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PadChannel {
constexpr Field<u32, 0x00> vtable;
constexpr Field<s32, 0x04> mode;
constexpr Field<s32, 0x08> extended;
constexpr Field<u32, 0x0C> open_result;
constexpr Field<u32, 0x10> status;
constexpr Field<u32, 0x14> depth;
constexpr Field<u32, 0x18> history;
constexpr u32 cursors = 0x1C;
constexpr Field<u32, 0x2C> port;
constexpr Field<u32, 0x30> slot;
constexpr Field<u32, 0x34> reader;
constexpr Field<u32, 0x38> buffer_block;
constexpr Field<u32, 0x3C> buffer;
constexpr u32 stamps = 0x48;
constexpr u32 actuator = 0x8C;
constexpr u32 vt_base = 0x004DA828;
constexpr u32 vt_channel = 0x004DA840;
}  // namespace PadChannel

}  // namespace guest
