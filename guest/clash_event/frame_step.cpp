// The per-frame work all of the clash event's state machines share: the record-object steps, the
// scene object's placement, the sides' value cursors, the end fade and the waits on the lines and
// the music; and the event's support routines: the skip test, the record object set, the random
// sub-state plan and the sequence task's destructor.
#include "guest/clash_event/clash_event.h"
#include "guest/option_classes/clash_choice.h"
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
constexpr u32 step_place_table = 0x004A8490, step_skip_table = 0x004A84E0;


// The sides' value cursors: stepped while keys remain, their value handed to the fighter.
s16 step_gauge_value(GuestContext* ctx, u32 e) {
    u32 display = ld<u32>(ctx, e + 80);
    f32 g = display != 0 ? ld_f(ctx, display + 112) : 0.0f;
    s32 v = g >= 2147483648.0f ? 0x7FFFFFFF : g <= -2147483648.0f ? (s32)0x80000000 : cvt_w_s(g);
    return (s16)v;
}
}  // namespace

// Both sides' key-track cursors stepped while they have keys left, each handing its value to its
// fighter once its delay has run out.
void clash_step_cursors(GuestContext* ctx, u32 e, f32 t, u32 self) {
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        u32 cursor = e + NovaburstEventBase::cursors + 24 * s;
        if (ld<u32>(ctx, cursor) == 0 || !(ld<u16>(ctx, cursor + 12) < ld<u16>(ctx, cursor + 14))) continue;
        call(ctx, func_002BD880, self, cursor, t);
        u32 f = ld<u32>(ctx, e + 280 + 4 * s);
        if (f != 0 && !(ld_f(ctx, cursor + 8) > ld_f(ctx, key_delay_limit)))
            call(ctx, func_00157FC0, self, f + Fighter::display_part, (u32)ld<u16>(ctx, cursor + 16));
    }
}

// The Japanese copy finds its case table and placement tables at addresses no description gives.
GUEST_FUNCTION2(0x001BE280, 0x360, 0x001BF8D0, 0x360, func_001BE280) {
    u32 e = arg<0>(ctx);
    u32 o = NovaburstEventBase::clip_object.get(ctx, e);
    if (o == 0) return;
    s32 s = NovaburstEventBase::state.get(ctx, e);
    if (s == 10) s = ld<s32>(ctx, e + 1528);
    u32 k = (u32)(s - 10);
    if (k >= 18) return;
    if (entry != self + 0x134 &&
        ld<u32>(ctx, eu_data(ctx, step_place_table, "clash scene-object placement: the case table") + 4 * k) != self + 0x134)
        return;
    u32 code = ld<u16>(ctx, o + 294);
    u32 rec;
    if (code == 8 || code == 5 || code == 3) {
        rec = eu_data(ctx, code == 3 ? 0x003E8160u : code == 5 ? 0x003E8240u : 0x003E8320u,
                      "clash scene-object placement: a placement table") + 12 * k;
    } else if (code == 1) {
        u32 first = eu_data(ctx, 0x003E8400u, "clash scene-object placement: a placement table") + 32 * k;
        s16 g = step_gauge_value(ctx, e);
        s16 low = ld<s16>(ctx, first + 12), high = ld<s16>(ctx, first + 14);
        rec = (low == high || high >= g) ? first : first + 16;
    } else {
        return;
    }
    f32 dx = ld_f(ctx, rec), dy = ld_f(ctx, rec + 4), dz = ld_f(ctx, rec + 8);
    Frame f(ctx, 0xC0);
    u32 copy = f.at(0), ref = f.at(0x40);
    for (u32 r = 0; r < 4; ++r) st128(ctx, copy + 16 * r, ld128(ctx, o + 64 + 16 * r));  // no poll: four rows
    call(ctx, func_0023F3F0, self, ref, code, 0u);
    f32 x = fsub(ld_f(ctx, ref + 48), dx), y = fsub(ld_f(ctx, ref + 52), dy), z = fadd(ld_f(ctx, ref + 56), dz);
    if (x == ld_f(ctx, o + 112) && y == ld_f(ctx, o + 116) && z == ld_f(ctx, o + 120)) return;
    for (u32 r = 0; r < 3; ++r) st128(ctx, o + 64 + 16 * r, ld128(ctx, copy + 16 * r));  // no poll: three rows
    st_f(ctx, o + 112, x);
    st_f(ctx, o + 116, y);
    st_f(ctx, o + 120, z);
    st_f(ctx, o + 124, 1.0f);
    call(ctx, func_002A1E20, self, o + 64);
}
GUEST_ENTRY_EU(0x001BE3B4, func_001BE280);

// The sequence step's first part in both programs: the extra record object, the record set, the
// scene object's placement, the cursors and the end fade. 0 or 1 when the step ends there, -1 when
// the channel waits follow.
s32 clash_sequence_first(GuestContext* ctx, u32 e, f32 t, u32 self) {
    u32 set = NovaburstEventBase::record_set.get(ctx, e);
    if (set != 0) vcall(ctx, set, 200, 52, self, t);
    u32 base = call(ctx, func_00195FE0, self, e, t) & 0xFF;
    call(ctx, func_001BE280, self, e);
    clash_step_cursors(ctx, e, t, self);
    call(ctx, func_001B8CA0, self, e, t);
    u32 holder = NovaburstEventBase::end_fade.get(ctx, e);
    if (NovaburstEventBase::end_fade_running.get(ctx, e) != 0 && holder != 0 &&
        call(ctx, func_00172D40, self, holder + ScreenFadeHolder::fade_part) != 0)
        return 0;
    return base != 0 ? 1 : -1;
}

GUEST_FUNCTION_EU(0x001BF6C0, 0x210, func_001BF6C0) {
    u32 e = arg<0>(ctx), flags = arg<2>(ctx);
    s32 first = clash_sequence_first(ctx, e, ld_f(ctx, arg<1>(ctx)), self);
    if (first >= 0) return ret(ctx, (u32)first);
    bool busy = false;
    const s32 slots[4] = {0, ld<s32>(ctx, e + 404) + 1, ld<s32>(ctx, e + 408) + 1, ld<s32>(ctx, e + 412) + 1};
    u32 m = ld<u32>(ctx, call(ctx, func_00139590, self) + 20);
    for (u32 bit = 0; bit < 4; ++bit) {
        poll(ctx);
        if ((flags & (1u << bit)) == 0 || slots[bit] > 2) continue;
        u32 slot = clash_stream_slot(e, (u32)slots[bit]);
        s32 index = ClashStreamSlot::channel.get(ctx, slot);
        if (index < 0) continue;
        u32 channel = ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)index);
        bool ended = call(ctx, func_001B8190, self, channel) != 0;
        if (ld<s32>(ctx, m + 16 + 4 * (u32)index) != ClashStreamSlot::token.get(ctx, slot)) ended = true;
        if (ended) {
            ClashStreamSlot::channel.set(ctx, slot, -1);
            ClashStreamSlot::token.set(ctx, slot, -1);
            ClashStreamSlot::file.set(ctx, slot, 0);
            ClashStreamSlot::state.set(ctx, slot, 5);
            continue;
        }
        u32 wrapper = ld<u32>(ctx, channel);
        if (wrapper != 0 && call(ctx, func_0029CF50, self, wrapper) != 0) ClashStreamSlot::state.set(ctx, slot, 4);
        else busy = true;
    }
    if (busy) {
        u32 display = ld<u32>(ctx, e + 80);
        st_f(ctx, display + 112, fsub(ld_f(ctx, ld<u32>(ctx, display + 64) + 4), 0.0625f));
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// ---- Support routines ------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001C0260, 0x180, func_001C0260) {
    u32 e = arg<0>(ctx);
    if (entry != self + 0x4C) {
        u32 k = (u32)(NovaburstEventBase::state.get(ctx, e) - 40);
        if (k >= 8 || ld<u32>(ctx, step_skip_table + 4 * k) != self + 0x4C) return ret(ctx, 0);
    }
    s32 side = ld<s32>(ctx, e + 412);
    s32 port = (side == 0 || side == 1) ? side : -1;
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b == 0) {
        port = -1;
    } else {
        u32 f0 = call(ctx, func_002EC550, self, b + 864, 0u), f1 = call(ctx, func_002EC550, self, b + 916, 0u);
        u32 c0 = f0 != 0 ? ld<u32>(ctx, f0 + 35268) : 0, c1 = f1 != 0 ? ld<u32>(ctx, f1 + 35268) : 0;
        if (c0 != 0 && c1 != 0) {
            bool cpu0 = (vcall(ctx, c0, 8, 152, self) & 0xFFFF) == 1, cpu1 = (vcall(ctx, c1, 8, 152, self) & 0xFFFF) == 1;
            if (cpu1 && !cpu0) port = 0;
            else if (cpu0 && !cpu1) port = 1;
            else if (cpu0 && cpu1) port = -1;
        }
    }
    ret(ctx, (call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), port) & 0x0008) != 0 ? 1 : 0);
}
GUEST_ENTRY_EU(0x001C02AC, func_001C0260);

GUEST_FUNCTION_EU(0x001BE5E0, 0xF0, func_001BE5E0) {
    u32 e = arg<0>(ctx), n = arg<1>(ctx);
    u32 data = call(ctx, func_001C63E0, self, e + NovaburstEventBase::own_table, n);
    if (data == 0) return;
    u32 set = call(ctx, func_00100670, self, 204u);
    if (set == 0) {
        // Without the set the event runs without its record objects.
        log_line("guest", "clash event: no memory for the 204-byte record object set; it is left out");
        return;
    }
    call(ctx, func_0019B430, self, set);
    NovaburstEventBase::record_set.set(ctx, e, set);
    call(ctx, func_0019A320, self, set);
    st<u32>(ctx, set + 84, ld<u32>(ctx, e + 84));
    st<u32>(ctx, set + 80, 0);
    st<u16>(ctx, set + 132, 0x0013);
    for (u32 off = 112; off <= 120; off += 4) st<u32>(ctx, set + off, ld<u32>(ctx, e + off));  // no poll: three words
    vcall(ctx, set, 200, 44, self, data);
}

// The attacker's fighter is strong while its gauge record is alive or its Aurix gauge has reached
// the game's limit.
bool clash_attacker_strong(GuestContext* ctx, u32 e, u32 self) {
    u32 f = ld<u32>(ctx, e + 280 + 4 * ld<u32>(ctx, e + 404));
    if (f == 0) return false;
    u32 g = f + Fighter::gauge;
    if (call(ctx, func_0031EB60, self, g) != 0) return true;
    call(ctx, func_0031ECF0, self, g);
    static constexpr DataAddr limit{0x004B79D0, 0x004BE280};
    return ret_f_of(ctx) >= cvt_s_w(ld<s16>(ctx, limit));
}

GUEST_FUNCTION_EU(0x001BE6D0, 0x200, func_001BE6D0) {
    u32 e = arg<0>(ctx), kind = arg<1>(ctx), plan = arg<2>(ctx);
    auto cell = [&](u32 row, u32 col) { return plan + 16 * row + 4 * col; };
    auto pick = [&]() { return remu32(call(ctx, func_00194460, self), 3); };
    auto fill = [&](u32 row, s32 a, s32 b, s32 c) {
        st<s32>(ctx, cell(row, 0), a);
        st<s32>(ctx, cell(row, 1), b);
        st<s32>(ctx, cell(row, 2), c);
    };
    auto last = [&](u32 row) { st<s32>(ctx, cell(row, 3), ld<s32>(ctx, cell(row, pick()))); };
    fill(2, 27, 26, 26);
    last(2);
    if (kind <= 2) {
        fill(0, 20 + (s32)kind, 17 + (s32)kind, 14 + (s32)kind);
        last(0);
    }
    if (clash_attacker_strong(ctx, e, self)) {
        fill(1, 25, 24, 23);
    } else {
        u32 from = (call(ctx, func_00194460, self) & 1) == 0 ? 2 : 0;
        fill(1, ld<s32>(ctx, cell(from, 0)), ld<s32>(ctx, cell(from, 1)), ld<s32>(ctx, cell(from, 2)));
    }
    last(1);
    for (u32 col = 3; col-- > 0;) st<s32>(ctx, cell(3, col), ld<s32>(ctx, cell(pick(), col)));  // no poll: three columns
    u32 row = pick();
    st<s32>(ctx, cell(3, 3), ld<s32>(ctx, cell(row, pick())));
}

GUEST_FUNCTION_EU(0x001BE200, 0x80, func_001BE200) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task != 0) {
        task_level_tables(ctx, task, ClashChoiceDisplay::vt_main, ClashChoiceDisplay::vt_items, ClashChoiceDisplay::vt_links);
        call(ctx, func_0035B4A0, self, task);
        call(ctx, func_00139F30, self, task, 0u);
        if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, task);
    }
    ret(ctx, task);
}

}  // namespace guest
