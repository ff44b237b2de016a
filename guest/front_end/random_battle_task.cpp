// The random battle task: a battle between a random pairing (never the last one again) with the
// overlay pictures over it, ended once the battle has ended and says so.
#include "guest/save_data/save_data.h"
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"

namespace guest {

GUEST_DECLARE(func_00138B20);  // the 30 fps scene request
GUEST_DECLARE(func_00139AB0);     // task_end
GUEST_DECLARE(func_0013A470);     // task_add_child
GUEST_DECLARE(func_0013C340);  // system flag bit set
GUEST_DECLARE_EU(func_0013C6B0);  // a side record cleared from its arguments
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the shared random word
GUEST_DECLARE_EU(func_002C04F0);  // the overlay pair's build
GUEST_DECLARE_EU(func_002D9FD0);  // unlock entries re-derived
GUEST_DECLARE_EU(func_002DA100);  // the highest unlocked pairing tier
GUEST_DECLARE_EU(func_002F24D0);  // the battle's end flag
GUEST_DECLARE2(func_002F9E50, 0x002F9E50, 0x002FEC10);  // battle set-up from a match record
GUEST_DECLARE_EU(func_002FA470);  // BattleState constructor
GUEST_DECLARE_EU(func_003510E0);  // match record from the options

namespace {
constexpr u32 random_pairings = 0x00410F10, random_counts = 0x00410FC0, random_last = 0x004FFCC8;

void random_tables(GuestContext* ctx, u32 t) {
    task_level_tables(ctx, t, RandomBattleTask::vt_main, RandomBattleTask::vt_items, RandomBattleTask::vt_links);
}
void random_release(GuestContext* ctx, u32 t, u32 ra) { fe_delete_task_at(ctx, t + 60, ra); }

void random_pick(GuestContext* ctx, u32 t, u32 ra) {
    call(ctx, func_002D9FD0, ra, (u32)unlock_flags);
    u32 k = call(ctx, func_002DA100, ra, (u32)unlock_flags);
    const u32 last_at = eu_data(ctx, random_last, "the last random pairing");
    const u32 counts = eu_data(ctx, random_counts, "the random pairing counts");
    const u32 pairings = eu_data(ctx, random_pairings, "the random pairings");
    u16 last = ld<u16>(ctx, last_at);
    u32 i;
    do {
        poll(ctx);
        u32 n = ld<u32>(ctx, counts + 4 * k);
        if (n == 1 && last == 0) fatal(ctx, "func_002BFFC0: a pairing count of 1 never gives a new pairing");
        i = remu32(call(ctx, func_00194460, ra), n) & 0xFFFF;
    } while (i == last);
    st<u16>(ctx, last_at, (u16)i);
    RandomBattleTask::pairing.set(ctx, t, pairings + 6 * i);
    Task::step.set(ctx, t, 0x100);
}

void random_start(GuestContext* ctx, u32 t, u32 ra) {
    Frame f(ctx, 0xB0);
    u32 m = f.at(0x10);
    st<u32>(ctx, reg(ctx, SP), 0);  // the clearing call's ninth argument
    call(ctx, func_0013C6B0, ra, m + 4, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_0013C6B0, ra, m + 56, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_003510E0, ra, m);
    u32 p = RandomBattleTask::pairing.get(ctx, t);
    st<u16>(ctx, m + 0, 0);
    st<u8>(ctx, m + 2, 1);
    st<u16>(ctx, m + 4, ld<u16>(ctx, p + 2));
    st<u16>(ctx, m + 6, 1);
    for (u32 off = 8; off <= 12; off += 2) st<u16>(ctx, m + off, 0);  // no poll: three fields
    for (u32 off = 20; off <= 48; off += 4) st<u32>(ctx, m + off, 0);  // no poll: eight words
    st_f(ctx, m + 52, 0.75f);
    st<u16>(ctx, m + 56, ld<u16>(ctx, p + 4));
    for (u32 off = 58; off <= 62; off += 2) st<u16>(ctx, m + off, 1);  // no poll: three fields
    st<u16>(ctx, m + 64, 0);
    for (u32 off = 72; off <= 100; off += 4) st<u32>(ctx, m + off, 0);  // no poll: eight words
    st_f(ctx, m + 104, 0.75f);
    st<u32>(ctx, m + 108, 0);
    st<u32>(ctx, m + 112, 0);
    st<u16>(ctx, m + 116, ld<u16>(ctx, p + 0));
    st<u16>(ctx, m + 118, 999);
    st<u16>(ctx, m + 122, 0);
    u32 b = call(ctx, func_00100670, ra, 1952u);
    if (b == 0) fatal(ctx, "func_002BFFC0: no memory for 1952 bytes");
    call(ctx, func_002FA470, ra, b);
    RandomBattleTask::battle.set(ctx, t, b);
    call(ctx, func_002F9E50, ra, b, m);
    if (!is_jp()) st<u8>(ctx, b + 1328, 1);  // the Japanese battle keeps its byte
    call(ctx, func_0013A470, ra, t, b);
    Task::step.set(ctx, t, 0x101);
}

void random_show(GuestContext* ctx, u32 t, u32 ra) {
    u32 b = RandomBattleTask::battle.get(ctx, t);
    if (ld<u16>(ctx, b) != 4) return;
    u32 pair = call(ctx, func_00100670, ra, OverlayPair::size_of);
    if (pair == 0) fatal(ctx, "func_002BFFC0: no memory for 12 bytes");
    OverlayPair::textures.set(ctx, pair, 0);
    OverlayPair::elements.set(ctx, pair, 0);
    RandomBattleTask::pair.set(ctx, t, pair);
    u32 part = ld<u32>(ctx, b + 652);
    if (part != 0) part += 672;
    call(ctx, func_002C04F0, ra, pair, ld<u32>(ctx, b + 716), part);
    Task::step.set(ctx, t, 0x102);
}

void random_dispatch(GuestContext* ctx, u32 t, u32 state, u32 ra) {
    if (state == 0) {
        random_pick(ctx, t, ra);
        return;
    }
    if (state == 0x100) {
        random_start(ctx, t, ra);
        state = 0x101;
    }
    if (state == 0x101) {
        random_show(ctx, t, ra);
        return;
    }
    if (state == 0x102) {
        if (ld<s32>(ctx, RandomBattleTask::battle.get(ctx, t) + 48) == 4) Task::step.set(ctx, t, 0x103);
        u32 pair = RandomBattleTask::pair.get(ctx, t);
        if (OverlayPair::elements.get(ctx, pair) != 0) overlay_pulse(ctx, pair, ra);
        return;
    }
    if (state == 0x103) {
        if (call(ctx, func_002F24D0, ra, RandomBattleTask::battle.get(ctx, t)) == 0) return;
        random_release(ctx, t, ra);
        Task::step.set(ctx, t, 0xFF00);
        return;
    }
    if (state == 0xFF00) {
        u32 elements = OverlayPair::elements.get(ctx, RandomBattleTask::pair.get(ctx, t));
        st<u32>(ctx, ld<u32>(ctx, elements + 12), 0);
        st<u32>(ctx, ld<u32>(ctx, elements + 384 + 12), 0);
        state = 0xFF01;
        Task::step.set(ctx, t, state);
    }
    if (state == 0xFF01) overlay_owner_finish(ctx, t, 60, 68, ra);
}
}  // namespace

// The inner entries continue a step already under way: the task in $s3, its state in $a1. The
// Japanese step has none (its size is the European one: no neighbour bounds it).
GUEST_FUNCTION2(0x002BFFC0, 0x4C0, 0x002C3000, 0x4C0, func_002BFFC0) {
    if (entry == 0) {
        u32 t = arg<0>(ctx);
        random_dispatch(ctx, t, Task::step.get(ctx, t), self);
        return;
    }
    u32 t = reg(ctx, S3);
    u32 offset = entry - self;
    if (offset == 0x78 || offset == 0x7C) return;  // the return sequence
    if (offset >= 0x80) {
        random_dispatch(ctx, t, 0, self);  // state 0's work
        return;
    }
    random_dispatch(ctx, t, arg<1>(ctx) & 0xFFFF, self);
}
GUEST_ENTRY_EU(0x002C0000, func_002BFFC0);
GUEST_ENTRY_EU(0x002C0008, func_002BFFC0);
GUEST_ENTRY_EU(0x002C0014, func_002BFFC0);
GUEST_ENTRY_EU(0x002C0024, func_002BFFC0);
GUEST_ENTRY_EU(0x002C0028, func_002BFFC0);
GUEST_ENTRY_EU(0x002C002C, func_002BFFC0);
GUEST_ENTRY_EU(0x002C0038, func_002BFFC0);
GUEST_ENTRY_EU(0x002C003C, func_002BFFC0);
GUEST_ENTRY_EU(0x002C0040, func_002BFFC0);
GUEST_ENTRY_EU(0x002C0048, func_002BFFC0);

GUEST_FUNCTION_EU(0x002C0480, 0x10, func_002C0480) {}

GUEST_FUNCTION_EU(0x002C0490, 0x60, func_002C0490) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    random_tables(ctx, t);
    RandomBattleTask::battle.set(ctx, t, 0);
    RandomBattleTask::pair.set(ctx, t, 0);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002C08F0, 0x10, func_002C08F0) { ret(ctx, 0x004B27E8); }
GUEST_FUNCTION_EU(0x002C0900, 0x10, func_002C0900) {}

GUEST_FUNCTION_EU(0x002C0910, 0xF0, func_002C0910) {
    overlay_owner_destruct(ctx, RandomBattleTask::vt_main, RandomBattleTask::vt_items, RandomBattleTask::vt_links, 60, 68, self);
}

GUEST_FUNCTION_EU(0x002C0A00, 0x10, func_002C0A00) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_002C0910);
}
GUEST_FUNCTION_EU(0x002C0A10, 0x10, func_002C0A10) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_002C0910);
}

}  // namespace guest
