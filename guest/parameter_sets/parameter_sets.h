// The computer opponent's parameter sets: preparing its decision state from the two parameter
// records of its Fighter's character, and the Japanese program's texture-size routines that lie
// after that code.
#pragma once
#include "guest/frame_core/angle.h"
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The computer fighter's decision state at +24 of its FighterController. The Japanese record holds
// a second phase angle at +312, moving the blend factor and the countdown 8 bytes on.
namespace ComputerDecider {
constexpr u32 params_a = 0, params_b = 40, params_current = 80;
constexpr Field<f32, 120> distance;
constexpr Field<u8, 124> in_reach;
constexpr Field<u8, 128> opp3;       // the opponent's script word is 3
constexpr Field<u8, 129> opp3_idle;  // and its gauge record's float +24 is 0.0
constexpr Field<u8, 130> opp4;       // the opponent's script word is 4
constexpr Field<u8, 131> threat;     // an active object of the opponent is within reach
constexpr Field<f32, 132> tendency1;
constexpr Field<f32, 136> tendency2;
constexpr Field<f32, 140> tendency3;
constexpr Field<u8, 144> own_state;  // the own FighterState code is 20, 21 or 22
constexpr Field<u32, 148> vptr;
constexpr Field<u16, 152> style;
constexpr Field<f32, 156> style_timer;
constexpr Field<u32, 160> owner;
constexpr u32 actions = 164;  // ActionQueue
constexpr Field<f32, 296> level;
constexpr Field<f32, 300> activity;
constexpr u32 phase = 304;   // Angle
constexpr u32 phase2 = 312;  // Angle of the Japanese record: a random walk
KV_INLINE u32 blend() { return rel(312, 320); }
KV_INLINE u32 countdown() { return rel(316, 324); }
constexpr DataAddr vt_final{0x004E2020, 0x004E8AA0}, vt_base{0x004E2030, 0x004E8AB0}, vt_middle{0x004E2040, 0x004E8AC0};
constexpr u32 size = 320;
}  // namespace ComputerDecider

// The decider's queue of timed actions.
namespace ActionQueue {
constexpr Field<u16, 0> count;
constexpr u32 actions = 4;
constexpr u32 action_count = 10;
constexpr Field<u16, 124> cursor;
constexpr u32 slot_reset = 8;
constexpr Field<u32, 128> vptr;
constexpr DataAddr vt{0x004E2050, 0x004E8AD0};
}  // namespace ActionQueue

// A timed action: its kind (0..7; 0 with no duration is an empty entry) and its duration in
// frames; slot +8 clears it.
namespace ActionEntry {
constexpr Field<u16, 0> kind;
constexpr Field<f32, 4> duration;
constexpr Field<u32, 8> vptr;
constexpr u32 size_of = 12;
constexpr u32 slot_clear = 8;
constexpr u32 vt = 0x004DE1A8;
KV_INLINE u32 vtable() { return rel(vt, 0x004E4BD8); }
}  // namespace ActionEntry

// The two rules every ranged value keeps: a unit value that is not at most 1.0 becomes 1.0 (NaN
// too), one below 0.0 becomes 0.0; a non-negative value below 0.0 becomes 0.0.
KV_INLINE f32 unit_rule(f32 v) { return !(v <= 1.0f) ? 1.0f : (0.0f > v ? 0.0f : v); }
KV_INLINE f32 non_negative_rule(f32 v) { return 0.0f > v ? 0.0f : v; }

// An angle brought into -pi..pi through newlib's fmodf, as the guest does.
f32 decider_wrap(GuestContext* ctx, u32 ra, f32 a);

// One value of the game's generator as an unsigned number over 2^32: 0.0..1.0, and exactly 1.0
// from 0xFFFFFF80 up, so that a chance p passes only when p > the draw.
f32 decider_unit_draw(GuestContext* ctx, u32 ra);

// The queue's reset through its class slot.
void decider_reset_queue(GuestContext* ctx, u32 d, u32 ra);

// Appends the local entry's kind and duration to the decider's queue: the count moves on, the
// entry is cleared through its slot and then written. An append past the ten entries is refused
// (logged once) and leaves the queue as it was; returns the entry written, or 0.
u32 decider_push(GuestContext* ctx, u32 d, u32 local, u32 ra);

// The entry at queue position i.
KV_INLINE u32 decider_entry(u32 d, u32 i) {
    return d + ComputerDecider::actions + ActionQueue::actions + ActionEntry::size_of * i;
}

namespace ParameterSet {
constexpr Field<f32, 0> reach;
constexpr Field<f32, 4> w4;
constexpr Field<f32, 8> w8;
constexpr Field<f32, 12> w12;
constexpr Field<f32, 16> w16;
constexpr Field<f32, 20> w20;
constexpr Field<f32, 24> w24;
constexpr u32 size_of = 40;
constexpr u32 elements = 10;
constexpr u32 fractions_from = 7;  // elements 7 to 9 lie in 0..1, the others are only non-negative
}  // namespace ParameterSet

// The screen glow: a render layer whose one drawable is a GlowFilter, reached by its owners only
// through an ObjectListHandle.
namespace ObjectListHandle {
constexpr Field<u32, 0> list;
constexpr Field<u32, 4> vptr;
constexpr u32 size = 8;
constexpr u32 vt = 0x004CA6D8;
}  // namespace ObjectListHandle

namespace ObjectList {
constexpr Field<u32, 64> filter;  // the GlowFilter, 0 until set-up
constexpr u32 size = 80;
constexpr u32 packet_capacity = 2048;
constexpr u32 vt = 0x004E2060;
constexpr u32 slot_delete = 8, slot_packet_setup = 16;
}  // namespace ObjectList

namespace GlowFilter {
constexpr Field<u32, 8> vptr;
constexpr Field<u32, 12> buffer_images;  // two TextureImages
constexpr Field<u32, 16> buffer_records;
constexpr Field<u32, 20> work_image;
constexpr Field<u32, 24> work_record;
constexpr Field<u32, 28> strips;  // strip_count sprites of 384 bytes
constexpr Field<u32, 32> source;
constexpr Field<u32, 36> threshold;
constexpr u32 blend = 48, test = 144;
constexpr Field<u16, 192> rings;
constexpr Field<u16, 194> active_rings;
constexpr Field<u16, 196> strip_count;
constexpr u32 frame_drawn = 208, frame_work = 256;
constexpr u32 threshold_colour = 304, glow_colour = 320;
constexpr Field<f32, 336> scale_x;
constexpr Field<f32, 340> scale_y;
constexpr Field<f32, 344> step;
constexpr Field<f32, 348> falloff;
constexpr Field<u8, 352> hidden;
constexpr u32 size = 368;
constexpr u32 strip_size = 384;
constexpr Field<u32, 12> strip_root;  // a strip's RootObject
constexpr u32 vt = 0x004E2080;
}  // namespace GlowFilter

// Copies 16 bytes (a colour, a rectangle) word by word.
void glow_copy16(GuestContext* ctx, u32 to, u32 from);

}  // namespace guest
