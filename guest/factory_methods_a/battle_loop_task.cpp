// The battle loop task: a selection screen as a child task, then the battle built from its
// choices as a second child, the battle's results kept, and the screen again or the end.
#include "guest/factory_methods_a/factory_methods_a.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00138B20);  // the 30 fps scene request
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE_EU(func_0013C6B0);  // a side record cleared from its arguments
GUEST_DECLARE_EU(func_00178930);  // selection screen constructor
GUEST_DECLARE_EU(func_0017BE30);  // two-player selection record
GUEST_DECLARE_EU(func_0017E130);  // the selection's mode word
GUEST_DECLARE_EU(func_002F24D0);  // the battle's end flag
GUEST_DECLARE2(func_002F9E50, 0x002F9E50, 0x002FEC10);  // battle set-up from a match record
GUEST_DECLARE_EU(func_002FA470);  // BattleState constructor
GUEST_DECLARE_EU(func_00351070);  // match record time limit
GUEST_DECLARE_EU(func_003510E0);  // match record from the options

namespace {

constexpr u32 loop_screen_size = 356, loop_battle_size = 1952;
constexpr u32 loop_task_ended = 4;

// The player pair the step reads: B when bit 0 of the result flags is set, else A.
u32 loop_selection(GuestContext* ctx, u32 task) {
    u32 sel = task + BattleLoopTask::selection;
    return sel + ((ChoicePair::flags.get(ctx, sel) & 1) ? ChoicePair::resolved : ChoicePair::requested);
}

u32 loop_alloc(GuestContext* ctx, u32 bytes, u32 ra) {
    u32 block = call(ctx, func_00100670, ra, bytes);
    if (block == 0) fatal(ctx, "battle loop task: no block of %u bytes", bytes);
    return block;
}

struct LoopResult {
    u32 to, from, width;
};
constexpr LoopResult loop_results[] = {
    {64, 1892, 1}, {65, 1893, 1}, {66, 1894, 1}, {68, 1896, 2}, {70, 1898, 1}, {71, 1899, 1},
    {72, 1900, 1}, {73, 1901, 1}, {76, 1904, 4}, {80, 1908, 1}, {81, 1909, 1}, {82, 1910, 2},
    {84, 1912, 2}, {88, 1916, 4}, {92, 1920, 1}, {94, 1922, 2}, {96, 1924, 2},
};

// The match set-up record from the chosen pair: player 0 against player 1.
void loop_match_setup(GuestContext* ctx, u32 task, u32 m, u32 ra) {
    st<u32>(ctx, reg(ctx, SP), 0);  // the clearing call's ninth argument
    call(ctx, func_0013C6B0, ra, m + 4, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_0013C6B0, ra, m + 56, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_003510E0, ra, m, 0u, 0u);
    st<u16>(ctx, m, 0);
    st<u32>(ctx, m + 108, 0);
    u32 r = loop_selection(ctx, task);
    s32 mode = PlayerPairSelection::mode.get(ctx, r);
    st<u16>(ctx, m + 4, (u16)PlayerPairSelection::value0.get(ctx, r));
    st<u16>(ctx, m + 6, mode >= 3 ? 1 : 0);
    st<u16>(ctx, m + 8, 0);
    st<u16>(ctx, m + 10, 0);
    st<u16>(ctx, m + 12, PlayerPairSelection::byte0.get(ctx, r));
    for (u32 o = 20; o <= 48; o += 4) st<u32>(ctx, m + o, 0);  // no poll: eight words
    st<u32>(ctx, m + 112, 0);
    st<u16>(ctx, m + 56, (u16)PlayerPairSelection::value1.get(ctx, r));
    st<u16>(ctx, m + 58, (mode & 1) == 0 ? 1 : 0);
    st<u16>(ctx, m + 60, 1);
    st<u16>(ctx, m + 62, 1);
    st<u16>(ctx, m + 64, PlayerPairSelection::byte1.get(ctx, r));
    for (u32 o = 72; o <= 100; o += 4) st<u32>(ctx, m + o, 0);  // no poll: eight words
    st<u16>(ctx, m + 116, (u16)PlayerPairSelection::extra.get(ctx, r));
    call(ctx, func_00351070, ra, m);
    st<u16>(ctx, m + 122, 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x001F0410, 0x80, func_001F0410) {
    u32 task = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    if (task == 0) return ret(ctx, 0);
    st<u32>(ctx, task + 56, BattleLoopTask::vt_main);
    st<u32>(ctx, task + 20, BattleLoopTask::vt_second);
    st<u32>(ctx, task + 36, BattleLoopTask::vt_third);
    call(ctx, func_00139F30, self, task, 0u);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, task);
    ret(ctx, task);
}

GUEST_FUNCTION_EU(0x001F0490, 0x10, func_001F0490) { ret(ctx, 0x004A9060u); }

GUEST_FUNCTION_EU(0x001F04A0, 0x10, func_001F04A0) {}

GUEST_FUNCTION_EU(0x001F04B0, 0x580, func_001F04B0) {
    u32 task = arg<0>(ctx);
    Frame f(ctx, 0xD0);
    u32 setup = f.at(0x10);
    u32 local = f.at(0x90);
    u16 s = BattleLoopTask::state.get(ctx, task);
    if (s == 1027) {
        u32 battle = BattleLoopTask::battle.get(ctx, task);
        if (call(ctx, func_002F24D0, self, battle) == 0) return;
        if (battle != 0) vcall(ctx, battle, 56, 44, self, 1u);
        BattleLoopTask::battle.set(ctx, task, 0);
        call(ctx, func_00138B20, self, 0u);
        if (ld<u8>(ctx, task + 72) == 0) {
            vcall(ctx, task + BattleLoopTask::selection, 4, 12, self);
            BattleLoopTask::state.set(ctx, task, 512);
        } else {
            call(ctx, func_00139AB0, self, task);
        }
        return;
    }
    if (s == 1024) {
        loop_match_setup(ctx, task, setup, self);
        u32 battle = loop_alloc(ctx, loop_battle_size, self);
        battle = call(ctx, func_002FA470, self, battle);
        BattleLoopTask::battle.set(ctx, task, battle);
        call(ctx, func_002F9E50, self, battle, setup);
        call(ctx, func_0013A470, self, task, battle);
        s = 1025;
    }
    if (s == 1025) s = 1026;
    if (s == 1026) {
        BattleLoopTask::state.set(ctx, task, 1026);
        u32 battle = BattleLoopTask::battle.get(ctx, task);
        if (ld<u32>(ctx, battle + 48) != loop_task_ended) return;
        for (const LoopResult& r : loop_results) {  // no poll: a host table
            if (r.width == 1) st<u8>(ctx, task + r.to, ld<u8>(ctx, battle + r.from));
            else if (r.width == 2) st<u16>(ctx, task + r.to, ld<u16>(ctx, battle + r.from));
            else st<u32>(ctx, task + r.to, ld<u32>(ctx, battle + r.from));
        }
        BattleLoopTask::state.set(ctx, task, 1027);
        return;
    }
    if (s == 0) {
        u32 a = task + BattleLoopTask::selection + ChoicePair::requested;
        PlayerPairSelection::mode.set(ctx, a, (s32)call(ctx, func_0017E130, self, 0u));
        PlayerPairSelection::value0.set(ctx, a, 0);
        PlayerPairSelection::value1.set(ctx, a, 1);
        BattleLoopTask::state.set(ctx, task, 512);
        return;
    }
    if (s == 512) {
        u32 screen = loop_alloc(ctx, loop_screen_size, self);
        screen = call(ctx, func_00178930, self, screen);
        BattleLoopTask::screen.set(ctx, task, screen);
        u32 r = loop_selection(ctx, task);
        vcall(ctx, screen, 56, 80, self, (u32)PlayerPairSelection::mode.get(ctx, r), (s32)PlayerPairSelection::value0.get(ctx, r),
              (s32)PlayerPairSelection::value1.get(ctx, r), (u32)PlayerPairSelection::extra.get(ctx, r));
        call(ctx, func_0013A470, self, task, screen);
        s = 513;
        BattleLoopTask::state.set(ctx, task, 513);
    }
    if (s == 513) {
        u32 screen = BattleLoopTask::screen.get(ctx, task);
        if (ld<u32>(ctx, screen + 48) != loop_task_ended) return;
        ChoicePair::flags.set(ctx, local, 0);
        ChoicePair::vtable.set(ctx, local, ChoicePair::vt_pair);
        call(ctx, func_0017BE30, self, local + ChoicePair::requested);
        call(ctx, func_0017BE30, self, local + ChoicePair::resolved);
        ChoicePair::flags.set(ctx, local, ld<u32>(ctx, screen + 60));
        for (u32 o = 0; o < 40; o += 4) st<u32>(ctx, local + 8 + o, ld<u32>(ctx, screen + 68 + o));  // no poll: ten words
        vcall(ctx, screen, 56, 44, self, 1u);
        BattleLoopTask::screen.set(ctx, task, 0);
        u32 flags = ChoicePair::flags.get(ctx, local);
        if ((flags & 1) == 0) {
            call(ctx, func_00139AB0, self, task);
            return;
        }
        u32 sel = task + BattleLoopTask::selection;
        ChoicePair::flags.set(ctx, sel, flags);
        for (u32 o = 0; o < 40; o += 4) st<u32>(ctx, sel + 8 + o, ld<u32>(ctx, local + 8 + o));  // no poll: ten words
        BattleLoopTask::state.set(ctx, task, 1024);
    }
}

// Entries through the task's secondary tables.
GUEST_FUNCTION_EU(0x001F0EE0, 0x10, func_001F0EE0) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_001F0410);
}

GUEST_FUNCTION_EU(0x001F0EF0, 0x10, func_001F0EF0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_001F0410);
}

}  // namespace guest
