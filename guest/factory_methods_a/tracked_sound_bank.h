// The tracked sound bank: a sound bank that is also a task, with a table of voices that live
// only while their owner keeps asking for them.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace TrackedSoundBank {
constexpr u32 task = 76;  // the Task base
constexpr Field<u16, 136> voice_count;
constexpr Field<u16, 138> second_count;
constexpr Field<u32, 140> voices;
constexpr Field<f32, 144> pan_half_width;
constexpr u32 task_priority = 2560;
constexpr u32 vt_bank = 0x004D19F0, vt_task = 0x004D1A04, vt_items = 0x004D1A0C, vt_links = 0x004D1A18;
// Where the four tables go, in the order the constructors store them, and those tables.
constexpr u32 table_words[4] = {72, 132, 96, 112};
constexpr u32 tables[4] = {vt_bank, vt_task, vt_items, vt_links};
constexpr u32 size_of = 148;
}  // namespace TrackedSoundBank

namespace TrackedVoice {
constexpr Field<s32, 0> key;
constexpr Field<s32, 4> handle;
constexpr Field<s32, 8> countdown;
constexpr Field<u8, 12> kept;
constexpr u32 size = 16;
}  // namespace TrackedVoice

GUEST_DECLARE_EU(func_001EEED0);  // constructor
GUEST_DECLARE_EU(func_001EEA50);  // initialise from another bank
GUEST_DECLARE_EU(func_001EEE30);  // initialise with a count
GUEST_DECLARE_EU(func_001EEC70);  // tracked play
GUEST_DECLARE_EU(func_001EEC00);  // keep-alive
GUEST_DECLARE_EU(func_001EE950);  // panned play
GUEST_DECLARE_EU(func_001EE8D0);  // panned tracked play
GUEST_DECLARE_EU(func_001EE9D0);  // stop all
GUEST_DECLARE_EU(func_001EEDE0);  // release
GUEST_DECLARE_EU(func_001EE810);  // destructor
GUEST_DECLARE_EU(func_001EEB10);  // per-frame step
GUEST_DECLARE_EU(func_001EEAF0);  // voice constructor
GUEST_DECLARE_EU(func_001EEF40);  // destructor through the item container's table
GUEST_DECLARE_EU(func_001EEF50);  // destructor through the links' table
GUEST_DECLARE_EU(func_001EEF60);  // step through the Task's table

}  // namespace guest
