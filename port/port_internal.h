// What the port features share among themselves: the host clocks they read (replaceable, so
// tests can step them), environment options and small guest-memory helpers.
#pragma once
#include "port/heap_report.h"
#include "runtime/memory.h"
#include "runtime/types.h"

// The host services the features read. Each defaults to the runtime's own; tests put in
// their own clocks and pad word.
struct PortHost {
    u32 (*vblank)();      // vertical blanks since start
    u32 (*video_60hz)();  // 1 while the GS runs at 60 Hz
    s64 (*now_ns)();      // the console's time as the guest reads it, which the game's timer reads
    u16 (*pad_word0)();   // the first port's pad word as the game receives it
};
extern PortHost g_port_host;

// Integer reading of an option value: optional blanks and sign, then decimal digits; no
// digits count as 0, and values beyond the int range saturate.
int port_parse_int(const char* text);
// 1 and the integer reading when the variable exists (also empty), else 0.
int port_env_int(const char* name, int* value);
// A once-read on/off option: 1 when the variable exists with a non-zero value. The cache is
// -1 until the first call decides it.
int port_env_flag(s32* cache, const char* name);

// Main memory read without the slow path: 1 and the value when [address, address + n) lies in
// main memory (any segment that reaches it), else 0.
int ram_read32(u32 address, u32* out);
// A word of main memory at an offset the caller has bounded.
KV_INLINE u32 ram32(u32 offset) {
    u32 v;
    __builtin_memcpy(&v, g_ram + offset, 4);
    return v;
}
// The three bytes "MEM" of a game heap block header at a main-memory offset.
int ram_is_heap_magic(u32 offset);

// Each feature's host state back to the start of the program (tests).
void training_state_reset();
void training_menu_reset();
void battle_hooks_reset();
void options_reset();
void widescreen_reset();
void csel_reset();
void font_reset();
void clash_reset();
void small_hooks_reset();
void poison_reset();
void port_state_reset();
