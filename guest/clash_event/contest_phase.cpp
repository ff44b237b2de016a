// The clash contest (scene word 10): up to three bouts decided by the contest task, each result
// pair choosing the next chained scene from a 4 x 4 table, the damage and gauge of every played
// scene applied to both fighters, and the chain that closes a cut and loads the next one.
#include "guest/clash_event/clash_event.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE_EU(func_00194CA0);  // record object set step
GUEST_DECLARE_EU(func_001C7010);  // side bank: release an entry's request
GUEST_DECLARE_EU(func_001C6FE0);  // side bank: release an entry
GUEST_DECLARE_EU(func_0035B580);  // ContestTask constructor
GUEST_DECLARE_EU(func_0035B500);  // contest task set-up
GUEST_DECLARE_EU(func_0035A040);  // contest task: close
GUEST_DECLARE_EU(func_0035A070);  // contest task: start a bout
GUEST_DECLARE_EU(func_0035A090);  // contest task: decided
GUEST_DECLARE_EU(func_0035A0A0);  // contest task: idle
GUEST_DECLARE_EU(func_0035A030);  // option task: end request
GUEST_DECLARE_EU(func_00307850);  // damage record of a scene
GUEST_DECLARE_EU(func_002ECAA0);  // battle: damage to a side
GUEST_DECLARE_EU(func_002ECA70);  // battle: gauge change of a side
GUEST_DECLARE_EU(func_001BE5E0);  // scene object start
GUEST_DECLARE_EU(func_001BE6D0);  // result table of a bout

namespace contest_phase {
namespace {
enum : u32 { start = 1, bout0 = 2, after0 = 3, bout1 = 4, after1 = 5, bout2 = 6, after2 = 7, final_damage = 8,
             end = 9, bout = 10, chain_wait = 11, chain_close = 12, chain_loads = 13, chain_load = 14 };
constexpr s32 no_scene = 362;
constexpr u32 sub = 1504, next = 1508, result_a = 1512, result_d = 1516, damage_scene = 1520, chained = 1524,
              loaded = 1528, results = 1532, task_at = 1600, task_arg = 1604, stage_owed = 1608;
constexpr DataAddr first_table{0x004A8460, 0x004AEC00}, second_table{0x004A8400, 0x004AEBA0},
    after0_table{0x004A8440, 0x004AEBE0}, after1_table{0x004A8420, 0x004AEBC0};
constexpr u32 task_size = 140;

struct Contest {
    GuestContext* ctx;
    u32 e, step, a, d, bank, self;
    u32 get(u32 off) const { return ld<u32>(ctx, e + off); }
    void set(u32 off, u32 v) const { st<u32>(ctx, e + off, v); }
    u32 task() const { return get(task_at); }
};

void chain_start(const Contest& c, u32 after, s32 scene) {
    c.set(sub, chain_wait);
    c.set(next, after);
    c.set(chained, (u32)scene);
}
void bank_start(const Contest& c, u32 n) { call(c.ctx, func_001C7100, c.self, c.bank, n, 0u); }

void damage_step(const Contest& c) {
    GuestContext* ctx = c.ctx;
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b == 0) return;
    Frame f(ctx, 0x10);
    u32 buf = f.at(0);
    call(ctx, func_00307850, c.self, buf, c.get(damage_scene));
    s16 g_a = ld<s16>(ctx, buf), h_a = ld<s16>(ctx, buf + 2), g_d = ld<s16>(ctx, buf + 4), h_d = ld<s16>(ctx, buf + 6);
    if (h_a != 0) call(ctx, func_002ECAA0, c.self, b, c.a & 0xFFFF, 0u, cvt_s_w(h_a));
    if (h_d != 0) call(ctx, func_002ECAA0, c.self, b, c.d & 0xFFFF, 0u, cvt_s_w(h_d));
    if (g_a != 0) call(ctx, func_002ECA70, c.self, b, c.a & 0xFFFF, cvt_s_w(g_a));
    if (g_d != 0) call(ctx, func_002ECA70, c.self, b, c.d & 0xFFFF, cvt_s_w(g_d));
}
void display_refresh(const Contest& c) {
    GuestContext* ctx = c.ctx;
    u32 arr = c.get(212);
    if (arr == 0) return;
    u32 n = c.get(1780);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 o = arr + 384 * i;
        for (u32 k = 0; k < 4; ++k) st_f(ctx, o + 192 + 4 * k, 1.0f);  // no poll: four floats
        vcall(ctx, o, 8, 36, c.self);
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 layer = ld<u32>(ctx, call(ctx, func_00139590, c.self) + 8);
        vcall(ctx, arr + 384 * i, 8, 112, c.self, layer != 0 ? layer + 672 : 0u);
    }
}
void display_hide(const Contest& c) {
    st<u8>(c.ctx, c.e + stage_owed, 1);
    u32 arr = c.get(212);
    if (arr == 0) return;
    u32 n = c.get(1780);
    for (u32 i = 0; i < n; ++i) {
        poll(c.ctx);
        vcall(c.ctx, arr + 384 * i, 8, 44, c.self);
    }
}
void bout_setup(const Contest& c, u32 index, u32 after) {
    damage_step(c);
    display_refresh(c);
    call(c.ctx, func_001BE6D0, c.self, c.e, index, c.e + results);
    if (index == 2) call(c.ctx, func_001C63B0, c.self, c.e + NovaburstEventBase::own_table, 29u, 0u);
    c.set(sub, bout);
    c.set(next, after);
}

// Sub-state 1. False: the attacker's scene-10 entry has played at most once, and the scene ends.
bool start_step(const Contest& c) {
    GuestContext* ctx = c.ctx;
    s32 n = ld<s32>(ctx, ClashSideBank::entries.get(ctx, c.bank) + 32 * 10);
    if (n <= 1) {
        c.set(damage_scene, no_scene);
        c.set(chained, no_scene);
        c.set(sub, end);
        c.set(next, end);
        return false;
    }
    if (c.task() == 0) {
        u32 t = call(ctx, func_00100670, c.self, task_size);
        // The set-up and the scheduler take the task unchecked.
        if (t == 0) fatal(ctx, "clash contest: no memory for the %u-byte contest task", task_size);
        call(ctx, func_0035B580, c.self, t);
        c.set(task_at, t);
        u32 o = call(ctx, func_001C63E0, c.self, c.e + NovaburstEventBase::own_table, 4u);
        u32 sys = call(ctx, func_00139590, c.self);
        call(ctx, func_0035B500, c.self, t, ld<u32>(ctx, sys + 8), c.get(84), o, c.get(task_arg), c.get(208));
        u32 list = call(ctx, func_0013AA20, c.self);
        call(ctx, func_0013A4F0, c.self, list, t);
    }
    st<u8>(ctx, c.e + stage_owed, 0);
    bank_start(c, 251);
    bank_start(c, 252);
    c.set(result_a, 3);
    c.set(result_d, 3);
    c.set(damage_scene, c.get(416));
    c.set(loaded, c.get(416));
    chain_start(c, bout0, 11);
    return true;
}

void after_bout(const Contest& c, u32 table, u32 released, u32 after, s32 scene);

// A first-pass step by its entry offset; false when the step ends the scene at once.
bool first_step(const Contest& c, u32 at) {
    switch (at) {
    case 0x70: return start_step(c);
    case 0x164: bout_setup(c, 0, after0); return true;
    case 0x31C: after_bout(c, after0_table, 251, bout1, 12); return true;
    case 0x3A0: case 0x668: chain_start(c, final_damage, no_scene); return true;
    case 0x42C: bout_setup(c, 1, after1); return true;
    case 0x5E4: after_bout(c, after1_table, 253, bout2, 13); return true;
    case 0x6F4: bout_setup(c, 2, after2); return true;
    case 0x8BC:
        display_hide(c);
        chain_start(c, final_damage, no_scene);
        return true;
    case 0x92C:
        damage_step(c);
        c.set(sub, end);
        c.set(next, end);
        return true;
    case 0x9F4: return true;
    default: fatal(c.ctx, "clash contest: table word %08X is none of its first-pass entries", at + c.self);
    }
}

// Sub-states 3 and 5: a chained result scene 20..27 goes on where its table says; otherwise the
// bout's entries are released and the next bout's scene is chained.
void after_bout(const Contest& c, u32 table, u32 released, u32 after, s32 scene) {
    display_hide(c);
    s32 id = (s32)c.get(chained);
    if (id >= 20 && id <= 27) {
        first_step(c, ld<u32>(c.ctx, table + 4 * (u32)(id - 20)) - c.self);
        return;
    }
    c.set(result_a, 3);
    c.set(result_d, 3);
    call(c.ctx, func_001C7010, c.self, c.bank, released);
    call(c.ctx, func_001C7010, c.self, c.bank, released + 1);
    bank_start(c, released + 2);
    bank_start(c, released + 3);
    chain_start(c, after, scene);
}

u32 random(const Contest& c) { return call(c.ctx, func_00194460, c.self); }

void bout_step(const Contest& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.task();
    if (t != 0 && call(ctx, func_0035A0A0, c.self, t) != 0) {
        u32 flags = c.a != 0 ? 1 : 0;
        u32 h[2];
        h[0] = remu32(random(c), 3);
        h[1] = remu32(random(c), 3);
        if (!clash_attacker_strong(ctx, c.e, c.self)) {
            flags |= c.a == 0 ? 4 : 32;
            h[c.a & 1] = (random(c) & 1) != 0 ? 0 : 2;
        }
        call(ctx, func_0035A070, c.self, t, flags, h[0], h[1], 60.0f);
    }
    if (t != 0 && call(ctx, func_0035A090, c.self, t) != 0) {
        u32 r = ld<u16>(ctx, t + 68 + 2 * c.a), s = ld<u16>(ctx, t + 68 + 2 * c.d);
        c.set(result_a, r);
        c.set(result_d, s);
        if (r > 3 || s > 3) {
            // The table has four results a side; a larger one would read past it.
            static bool logged = false;
            if (!logged) log_line("guest", "clash contest: result pair %u, %u lies outside the 4 x 4 table; read as 3", r, s);
            logged = true;
            r = r > 3 ? 3 : r;
            s = s > 3 ? 3 : s;
        }
        c.set(chained, c.get(results + 16 * r + 4 * s));
        c.set(sub, chain_close);
    }
    u32 cut = ld<u32>(ctx, c.e + 80);
    if (call(ctx, func_001BF6C0, c.self, c.e, c.step, 0u) == 0 && cut != 0)
        st_f(ctx, cut + 112, fsub(ld_f(ctx, ld<u32>(ctx, cut + 64) + 4), 1.0f));
}

// The second pass from the step of sub-state `state`; the chain steps run on into the next.
void second_pass(const Contest& c, u32 state, u32 busy) {
    GuestContext* ctx = c.ctx;
    switch (state) {
    case end: {
        u32 t = c.task();
        if (t != 0 && ld<s32>(ctx, t + 48) == 4) {
            vcall(ctx, t, 56, 44, c.self, 1u);
            c.set(task_at, 0);
        }
        u32 o = NovaburstEventBase::screen_element.get(ctx, c.e);
        if (o != 0 && call(ctx, func_001419B0, c.self, ld<u32>(ctx, o + 12)) == 1) vcall(ctx, o, 8, 44, c.self);
        return ret(ctx, 0);
    }
    case bout:
        bout_step(c);
        return ret(ctx, 1);
    case chain_wait: {
        u32 t = c.task(), cut = ld<u32>(ctx, c.e + 80);
        if (ld<u8>(ctx, c.e + stage_owed) != 0 && t != 0 && cut != 0 &&
            fadd(30.0f, ld_f(ctx, cut + 112)) >= ld_f(ctx, ld<u32>(ctx, cut + 64) + 4)) {
            call(ctx, func_0035A040, c.self, t);
            st<u8>(ctx, c.e + stage_owed, 0);
        }
        if (call(ctx, func_001BF6C0, c.self, c.e, c.step, 14u) != 0) return ret(ctx, 1);
        c.set(sub, chain_close);
    }
        [[fallthrough]];
    case chain_close: {
        u32 o = NovaburstEventBase::screen_element.get(ctx, c.e);
        if (o != 0 && call(ctx, func_001419B0, c.self, ld<u32>(ctx, o + 12)) != 1) vcall(ctx, o, 8, 40, c.self);
        call(ctx, func_00194CA0, c.self, c.e, c.get(56));
        u32 extra = NovaburstEventBase::record_set.get(ctx, c.e);
        if (extra != 0) vcall(ctx, extra, 200, 60, c.self, c.get(56));
        c.set(sub, chain_loads);
        if (c.get(next) == end && c.task() != 0) call(ctx, func_0035A030, c.self, c.task());
    }
        [[fallthrough]];
    case chain_loads:
        if (busy != 0) return ret(ctx, 1);
        if ((s32)c.get(chained) == no_scene) {
            c.set(damage_scene, c.get(loaded));
            c.set(loaded, c.get(chained));
            c.set(sub, c.get(next));
            return ret(ctx, 1);
        }
        c.set(sub, chain_load);
        [[fallthrough]];
    case chain_load: {
        if (call(ctx, func_00194B20, c.self, c.e) == 0) return ret(ctx, 1);
        clash_cut_release(ctx, c.e, true, c.self);
        call(ctx, func_001C6FE0, c.self, c.bank, c.get(loaded));
        call(ctx, func_001C6FE0, c.self, c.bank, c.get(loaded) + 80);
        call(ctx, func_001C2AD0, c.self, c.e, c.a, c.get(chained), 0u, 0.0f);
        clash_record_set_start(ctx, c.e, c.self);
        if (is_jp()) clash_character_step(ctx, c.e, c.self);
        c.set(damage_scene, c.get(loaded));
        c.set(loaded, c.get(chained));
        call(ctx, func_001BE5E0, c.self, c.e, c.get(chained));
        u32 extra = NovaburstEventBase::record_set.get(ctx, c.e);
        if (extra != 0) vcall(ctx, extra, 200, 56, c.self, c.get(56), c.get(64));
        c.set(sub, c.get(next));
        return ret(ctx, 1);
    }
    default: fatal(ctx, "clash contest: second-pass state %u has no step", state);
    }
}

// The entry offset a jump table's word names.
u32 table_entry(const Contest& c, u32 table, u32 index) { return ld<u32>(c.ctx, table + 4 * index) - c.self; }

Contest contest_of(GuestContext* ctx, u32 e, u32 step, u32 self) {
    u32 a = ld<u32>(ctx, e + 404), d = ld<u32>(ctx, e + 408);
    return Contest{ctx, e, step, a, d, NovaburstEventBase::side_tables.get(ctx, e) + ClashSideBank::size * a, self};
}

// The second pass's step entries, sub-states 9 to 14; the end step lies further on in the Japanese
// program.
u32 second_target(GuestContext* ctx, u32 at) {
    const u32 second_entries[6] = {is_jp() ? 0xEDCu : 0xE2Cu, 0xA30, 0xBF0, 0xC5C, 0xCE4, 0xD1C};
    u32 target = end;
    while (target <= chain_load && second_entries[target - end] != at) ++target;  // no poll: six entries
    return target;
}

// Steps 3 and 4: the busy test and the second pass.
void after_first_pass(const Contest& c) {
    GuestContext* ctx = c.ctx;
    u32 busy = call(ctx, func_001C39F0, c.self, c.e) & 0xFF;
    u32 state = c.get(sub);
    if (state < end || state > chain_load) return ret(ctx, 1);
    u32 at = table_entry(c, second_table, state - end);
    u32 target = second_target(ctx, at);
    if (target > chain_load) fatal(ctx, "clash contest: table word %08X is none of its second-pass entries", at + c.self);
    second_pass(c, target, busy);
}

void frame(GuestContext* ctx, u32 self) {
    Contest c = contest_of(ctx, arg<0>(ctx), arg<1>(ctx), self);
    u32 state = c.get(sub);
    if (state <= final_damage && !first_step(c, table_entry(c, first_table, state))) return ret(ctx, 0);
    after_first_pass(c);
}

// Entered at a step, the frame goes on with what it keeps across its calls: $s0 the event, $s1 the
// step address and, in the second pass, $s2 the busy byte; the sides and the bank are read from
// the event as at the first entry (no step changes them). A first-pass step goes on with the busy
// test and the second pass, as its table's target does.
void frame_from(GuestContext* ctx, u32 self, u32 at) {
    Contest c = contest_of(ctx, (u32)reg(ctx, S0), (u32)reg(ctx, S1), self);
    u32 target = second_target(ctx, at);
    if (target <= chain_load) return second_pass(c, target, (u32)reg(ctx, S2) & 0xFF);
    if (!first_step(c, at)) return ret(ctx, 0);
    after_first_pass(c);
}
}  // namespace
}  // namespace contest_phase

GUEST_FUNCTION_EU(0x001BD330, 3792, func_001BD330) {
    if (entry != 0) return contest_phase::frame_from(ctx, self, entry - self);
    contest_phase::frame(ctx, self);
}
// The jump tables' targets: the first pass's steps, the early ends, and the second pass's steps.
GUEST_ENTRY_EU(0x001BD3A0, func_001BD330);
GUEST_ENTRY_EU(0x001BD494, func_001BD330);
GUEST_ENTRY_EU(0x001BD64C, func_001BD330);
GUEST_ENTRY_EU(0x001BD6D0, func_001BD330);
GUEST_ENTRY_EU(0x001BD75C, func_001BD330);
GUEST_ENTRY_EU(0x001BD914, func_001BD330);
GUEST_ENTRY_EU(0x001BD998, func_001BD330);
GUEST_ENTRY_EU(0x001BDA24, func_001BD330);
GUEST_ENTRY_EU(0x001BDBEC, func_001BD330);
GUEST_ENTRY_EU(0x001BDC5C, func_001BD330);
GUEST_ENTRY_EU(0x001BDD24, func_001BD330);
GUEST_ENTRY_EU(0x001BDD60, func_001BD330);
GUEST_ENTRY_EU(0x001BDF20, func_001BD330);
GUEST_ENTRY_EU(0x001BDF8C, func_001BD330);
GUEST_ENTRY_EU(0x001BE014, func_001BD330);
GUEST_ENTRY_EU(0x001BE04C, func_001BD330);
GUEST_ENTRY_EU(0x001BE15C, func_001BD330);
GUEST_FUNCTION_JP(0x001BE8D0, 3968, func_001BD330) {
    if (entry != 0) return contest_phase::frame_from(ctx, self, entry - self);
    contest_phase::frame(ctx, self);
}
GUEST_ENTRY_JP(0x001BE940, func_001BD330);
GUEST_ENTRY_JP(0x001BEA34, func_001BD330);
GUEST_ENTRY_JP(0x001BEBEC, func_001BD330);
GUEST_ENTRY_JP(0x001BEC70, func_001BD330);
GUEST_ENTRY_JP(0x001BECFC, func_001BD330);
GUEST_ENTRY_JP(0x001BEEB4, func_001BD330);
GUEST_ENTRY_JP(0x001BEF38, func_001BD330);
GUEST_ENTRY_JP(0x001BEFC4, func_001BD330);
GUEST_ENTRY_JP(0x001BF18C, func_001BD330);
GUEST_ENTRY_JP(0x001BF1FC, func_001BD330);
GUEST_ENTRY_JP(0x001BF2C4, func_001BD330);
GUEST_ENTRY_JP(0x001BF300, func_001BD330);
GUEST_ENTRY_JP(0x001BF4C0, func_001BD330);
GUEST_ENTRY_JP(0x001BF52C, func_001BD330);
GUEST_ENTRY_JP(0x001BF5B4, func_001BD330);
GUEST_ENTRY_JP(0x001BF5EC, func_001BD330);
GUEST_ENTRY_JP(0x001BF7AC, func_001BD330);

}  // namespace guest
