// Small hooks: the engine's h-sync timer, the video-mode choice, the 30 fps scene request and
// unlock-all.
#include "port/hooks.h"
#include "port/port_internal.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/release.h"

using guest::reg;
using guest::set_reg;

namespace {

// The game's unlock flag table, one byte per entry, per release: its length and its level entries,
// which the game unlocks without the new mark.
struct UnlockTable {
    u32 entries, first_level, last_level;
};
constexpr UnlockTable k_unlock_tables[2] = {{214, 118, 122}, {228, 132, 136}};
constexpr u8 UNLOCKED = 0x01, LISTED_LOCKED = 0x02, NOT_VIEWED = 0x04, NEW_MARK = 0x08;
constexpr u32 ENGINE_FRAME_COUNTER = 376;
constexpr u32 SYSTEM_30FPS_REQUEST = 32;

struct SmallHooks {
    s32 seen;  // a frame counter value was seen
    u16 counter;
    s64 counter_time;
    s32 fifty_hz;
    s32 scenes_30fps;
    s32 unlock_all;
};
SmallHooks g_small = {0, 0, 0, -1, -1, -1};

}  // namespace

void hsync_timer_hook(GuestContext* ctx) {
    u32 engine = ld<u32>(ctx, g_release_addresses.engine_object_ptr);
    if (engine == 0) {
        set_reg(ctx, V0, 0);
        return;
    }
    u16 counter = ld<u16>(ctx, engine + ENGINE_FRAME_COUNTER);
    s64 now = g_port_host.now_ns();
    u64 elapsed = 0;
    if (!g_small.seen || counter != g_small.counter) {
        g_small.seen = 1;
        g_small.counter = counter;
        g_small.counter_time = now;
    } else if (now > g_small.counter_time) {
        elapsed = (u64)(now - g_small.counter_time);
    }
    // Whole h-sync periods: rate * elapsed / 10^9, the shift keeping the product in range.
    u64 rate = g_port_host.video_60hz() ? 15734 : 15625;
    u64 periods = ((rate * elapsed) >> 9) / 1953125;
    set_reg(ctx, V0, periods > 0xFFFF ? 0xFFFF : (u32)periods);
}

void video_mode_hook(GuestContext* ctx) {
    st<u32>(ctx, g_release_addresses.video_mode_word, port_env_flag(&g_small.fifty_hz, "KVORAN_50HZ") ? 2 : 1);
}

void scene_30fps_hook(GuestContext* ctx) {
    u32 system = ld<u32>(ctx, g_release_addresses.system_object_ptr);
    if (system == 0) return;
    u8 request = port_env_flag(&g_small.scenes_30fps, "KVORAN_30FPS_SCENES") ? (u8)reg(ctx, A0) : 0;
    st<u8>(ctx, system + SYSTEM_30FPS_REQUEST, request);
}

void unlock_all_hook(GuestContext* ctx) {
    if (!port_env_flag(&g_small.unlock_all, "KVORAN_UNLOCK_ALL")) return;
    u32 flags = g_release_addresses.unlock_flag_table;
    if (flags == 0 || g_release_index < 0 || g_release_index > 1) return;  // no release identified yet
    const UnlockTable& t = k_unlock_tables[g_release_index];
    // As the game's own unlock does to an entry: a locked one becomes unlocked and not yet viewed,
    // and new unless it is a level entry. The listed-but-locked bit, which the menus read before
    // the unlocked one, goes from every entry (the game clears it whenever it unlocks); the level
    // entries the game derives from others are in the table and unlocked with it.
    for (u32 i = 0; i < t.entries; ++i) {
        u8 b = ld<u8>(ctx, flags + i), u = b;
        if (!(b & UNLOCKED)) u |= UNLOCKED | NOT_VIEWED | (i >= t.first_level && i <= t.last_level ? 0 : NEW_MARK);
        u &= (u8)~LISTED_LOCKED;
        if (u != b) st<u8>(ctx, flags + i, u);
    }
}

void small_hooks_reset() { g_small = SmallHooks{0, 0, 0, -1, -1, -1}; }
