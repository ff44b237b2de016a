// Pad ports: the pad input block that the display side fills, and the 128-byte pad blocks
// written into the guest's pad buffers at every vertical blank.
#pragma once
#include "runtime/context.h"

// What the host's input handling publishes for the two ports. Written by the display side's
// thread and read at the vertical blank without a lock: every field is one whole value, stored
// and loaded atomically (use the setters below).
struct PadInputBlock {
    u16 pad_word[2];     // index 0 the first port; one bit per button, 1 = held (SELECT 0x1 ... SQUARE 0x8000)
    u8 analog[2][4];     // per port: right stick X, right stick Y, left stick X, left stick Y; 128 the centre
    s32 port2_present;   // 1 while a second gamepad is open
    // The first port's scripted presses: for button bit i, the vertical blank at which the press
    // script stops holding it (0: no scripted press holds it). The word is published only when the
    // display side looks, which a long draw can delay by many blanks; a block carries the word of
    // the blank before its own, and drops a scripted button once its press has ended, so that a
    // press lasts the blanks the script gives it.
    u32 script_end[16];
};

extern PadInputBlock g_pad_input;

enum PadAxis : u32 { PAD_RIGHT_X, PAD_RIGHT_Y, PAD_LEFT_X, PAD_LEFT_Y };

KV_INLINE void pad_input_set_word(u32 port, u16 word) {
    __atomic_store_n(&g_pad_input.pad_word[port & 1], word, __ATOMIC_RELAXED);
}
KV_INLINE void pad_input_set_analog(u32 port, u32 axis, u8 value) {
    __atomic_store_n(&g_pad_input.analog[port & 1][axis & 3], value, __ATOMIC_RELAXED);
}
KV_INLINE void pad_input_set_port2(s32 present) { __atomic_store_n(&g_pad_input.port2_present, present, __ATOMIC_RELAXED); }
KV_INLINE void pad_input_set_script_end(u32 bit, u32 blank) {
    __atomic_store_n(&g_pad_input.script_end[bit & 15], blank, __ATOMIC_RELAXED);
}

// A source of the first port's word that the vertical blank asks itself, with the count of the
// blank being delivered, in place of the word the display side last stored (the shot runner's
// press script, which draws between its looks); 0 for none. The word it gives is stored as the
// port's word too.
using PadWordSource = u16 (*)(u32 vblank);
void pad_input_set_source(PadWordSource source);

// Remembers the guest buffer of port 0 or 1, slot 0.
void pad_open_port(u32 port, u32 slot, u32 guest_buffer);

// The first port's word as the block written at vertical blank v carries it: the published word
// less the scripted buttons whose press ended before the blank of the word (at v - 1 or earlier).
u16 pad_port0_word_at(u32 v);

// Writes both ports' pad blocks; called at every vertical blank on the interrupt context.
void pad_update(GuestContext* ctx);

// Closes both ports, the counter back at 0 and the input block at rest.
void pad_reset();

// The pad word of port 0 or 1 in the pad input block (1 = held), as the display's input
// handling last stored it: the word the game receives this frame.
KV_INLINE u16 pad_input_word(u32 port) { return __atomic_load_n(&g_pad_input.pad_word[port & 1], __ATOMIC_RELAXED); }
