// The clash itself (scene words 0 to 2): the intro, the counter window in which the defender may
// answer with one face button, the result steps, the defender's line, the closing scene, and the
// four-step chain that closes a cut and loads the next one.
#include "guest/clash_event/clash_event.h"

namespace guest {

GUEST_DECLARE_EU(func_00194CA0);  // record object set step
GUEST_DECLARE_EU(func_001C03E0);  // result steps
GUEST_DECLARE_EU(func_001B8F30);  // side refresh
GUEST_DECLARE_EU(func_001C5180);  // prompt display
GUEST_DECLARE_EU(func_001C5550);  // failed prompt display
GUEST_DECLARE_EU(func_001C6EE0);  // side slot table: step
GUEST_DECLARE_EU(func_00143120);  // speaker panel: show an object
GUEST_DECLARE_EU(func_0015D950);  // screen fade
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // options record
GUEST_DECLARE2(func_002C5120, 0x002C5120, 0x002C81B0);  // options record present
GUEST_DECLARE2(func_002C5310, 0x002C5310, 0x002C83A0);  // options: animations on
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // the release code

namespace counter_phase {
namespace {
enum : u32 { intro = 0, setup = 1, resumed = 2, line = 3, closing = 5, after_line = 6, hold = 7, result = 8,
             window = 9, end = 10, chain_wait = 11, chain_close = 12, chain_loads = 13, chain_load = 14 };
constexpr s32 no_scene = 362;
constexpr u32 sub = 1460, next = 1464, chained = 1468, load_param = 1472;
// The counter decision's return address: the port's counter hook answers for the computer there.
// The small-data words of the sounds and fades are known at their European addresses only.
constexpr u32 sound_failed = 0x004FF9B4, sound_wrong_controller = 0x004FFA10, sound_wrong_pad = 0x004FFA14;
constexpr u32 fade_after_counter = 0x004FFA00, fade_closing = 0x004FFA08;  // two parameters each
constexpr f32 window_length = 12.0f;
// The Japanese window lengths by the attacker's use count, and their count.
constexpr u32 jp_window_lengths = 0x004BE148, jp_window_count = 0x004BE150;

// Each program's jump tables and entry offsets: the first pass's steps of sub-states 0, 1, 2, 3,
// 5, 6, 7 and its end, the second pass's steps of sub-states 8 to 14, and the counter decision's
// return address.
struct Layout {
    u32 first_table, second_table;
    u32 first[8];
    u32 second[7];
    u32 decision_site;
};
constexpr Layout layout_eu{0x004A8390, 0x004A8370, {0x70, 0x220, 0x3E4, 0x4EC, 0x6C8, 0x810, 0x990, 0xA6C},
                           {0xAAC, 0xB10, 0xF88, 0xE3C, 0xE5C, 0xEA4, 0xECC}, 0xD54};
constexpr Layout layout_jp{0x004AEB30, 0x004AEB10, {0x70, 0x220, 0x3E4, 0x4EC, 0x6C8, 0x830, 0x9B0, 0xA8C},
                           {0xACC, 0xB30, 0x10B4, 0xEB4, 0xED4, 0xF1C, 0xF44}, 0xDCC};

u32 scene_panel(u32 e) { return e + NovaburstEventBase::panel; }
u32 draw_state(GuestContext* ctx, u32 entry, u32 self) { return call(ctx, func_001419B0, self, entry); }

// Channel 0's record, or 0 when the event holds no channel.
u32 channel_record(GuestContext* ctx, u32 e, u32 self) {
    s32 index = ClashStreamSlot::channel.get(ctx, clash_stream_slot(e, 0));
    if (index < 0) return 0;
    u32 m = ld<u32>(ctx, call(ctx, func_00139590, self) + 20);
    return ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)index);
}
bool channel_paused(GuestContext* ctx, u32 channel, u32 self) {
    u32 first = ld<u32>(ctx, channel);
    return first != 0 && (call(ctx, func_0029CF50, self, first) & 0xFF) != 0;
}
void channel_pause(GuestContext* ctx, u32 e, bool pause, u32 self) {
    if (ClashStreamSlot::channel.get(ctx, clash_stream_slot(e, 0)) < 0) return;
    u32 channel = channel_record(ctx, e, self);
    if (channel_paused(ctx, channel, self) != pause) call(ctx, func_001B8080, self, channel, pause ? 1u : 0u);
    ClashStreamSlot::state.set(ctx, clash_stream_slot(e, 0), pause ? 4 : 3);
}
void channel_stop(GuestContext* ctx, u32 e, u32 self) {
    u32 slot = clash_stream_slot(e, 0);
    s32 index = ClashStreamSlot::channel.get(ctx, slot);
    if (index < 0) return;
    u32 m = ld<u32>(ctx, call(ctx, func_00139590, self) + 20);
    if (ld<s32>(ctx, m + 16 + 4 * (u32)index) == ClashStreamSlot::token.get(ctx, slot)) {
        Frame frame(ctx, 0x10);
        st_f(ctx, frame.at(0), 0.0f);
        call(ctx, func_001B8300, self, ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)index), frame.at(0));
    }
    ClashStreamSlot::channel.set(ctx, slot, -1);
    ClashStreamSlot::token.set(ctx, slot, -1);
    ClashStreamSlot::state.set(ctx, slot, 0);
    ClashStreamSlot::file.set(ctx, slot, 0);
}

void panel_slots(GuestContext* ctx, u32 e, u32 on, u32 self) {
    vcall(ctx, scene_panel(e), 768, 164, self, on);
    vcall(ctx, scene_panel(e), 768, 380, self, on);
}
void panel_animation(GuestContext* ctx, u32 e, u32 side, u32 id, u32 self) {
    u32 panel = scene_panel(e);
    if (call(ctx, func_00143110, self, panel) == 0 || ld<u32>(ctx, e + 1440) != side) return;
    st<u32>(ctx, e + 1324, 2);
    if (draw_state(ctx, ld<u32>(ctx, e + 492), self) != 1) {
        u32 v = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
        vcall(ctx, panel, 768, 172, self, v != 0 ? v + 672 : 0u);
    }
    st_f(ctx, e + 1000, 0.0f);
    call(ctx, func_00144A60, self, panel, id, 1u);
    call(ctx, func_00143100, self, panel);
    panel_slots(ctx, e, 0, self);
}

void display_close(GuestContext* ctx, u32 e, u32 self) {
    u32 o = NovaburstEventBase::screen_element.get(ctx, e);
    if (o != 0 && draw_state(ctx, ld<u32>(ctx, o + 12), self) != 1) vcall(ctx, o, 8, 40, self);
}
void display_hide(GuestContext* ctx, u32 e, bool drawn_only, u32 self) {
    u32 o = NovaburstEventBase::screen_element.get(ctx, e);
    if (o != 0 && (!drawn_only || draw_state(ctx, ld<u32>(ctx, o + 12), self) == 1)) vcall(ctx, o, 8, 44, self);
}
void restore(GuestContext* ctx, u32 e, u32 self) {
    clash_hud(ctx, func_0031A2A0, self);
    display_hide(ctx, e, true, self);
    channel_stop(ctx, e, self);
}
void chain_start(GuestContext* ctx, u32 e, u32 to, s32 scene) {
    st<u32>(ctx, e + sub, chain_wait);
    st<u32>(ctx, e + next, to);
    st<s32>(ctx, e + chained, scene);
}
void fade(GuestContext* ctx, u32 e, u32 a, u32 b, u32 self) {
    u32 f = ld<u32>(ctx, e + 272);
    if (f != 0) {
        a = eu_data(ctx, a, "clash counter phase: a fade parameter");
        call(ctx, func_0015D950, self, f, a, b, 0u);
    }
}
void sound(GuestContext* ctx, u32 bank, u32 number_at, u32 self) {
    if (bank != 0)
        call(ctx, func_001B5FF0, self, bank, (u32)eu_ld<u16>(ctx, number_at, "clash counter phase: a sound number"),
             127u, 64u);
}
u32 side_fighter(GuestContext* ctx, u32 e, u32 s) { return NovaburstEventBase::fighter.get(ctx, e + 4 * s); }
u32 attacker_uses(GuestContext* ctx, u32 e) {
    u32 a = ld<u32>(ctx, e + 404);
    u32 k = ld<u16>(ctx, e + 368 + 6 * a + 2 * ld<u16>(ctx, e + 392));
    return ld<u16>(ctx, e + 356 + 6 * a + 2 * k);
}
// A line id's side bank entry: 160..212 as they stand, 307..359 shifted down by 147.
void start_line_entry(GuestContext* ctx, u32 bank, u32 v, u32 self) {
    if (v >= 160 && v <= 212) call(ctx, func_001C7100, self, bank, v, 0u);
    else if (v >= 307 && v <= 359) call(ctx, func_001C7100, self, bank, v - 147, 0u);
}

void step_intro(GuestContext* ctx, u32 e, u32 self) {
    clash_hud(ctx, func_0031A010, self);
    channel_pause(ctx, e, false, self);
    panel_animation(ctx, e, ld<u32>(ctx, e + 404), (u32)NovaburstEventBase::state.get(ctx, e) & 0xFFFF, self);
    chain_start(ctx, e, result, no_scene);
    st_f(ctx, e + load_param, 0.0f);
    u32 clock = ld<u32>(ctx, e + 36);
    if (clock != 0 && (ld<u16>(ctx, clock + 14) & 1) != 0) st<u32>(ctx, e + sub, end);
}
void step_setup(GuestContext* ctx, u32 e, u32 self) {
    channel_pause(ctx, e, true, self);
    if (ld<u32>(ctx, e + 1440) == ld<u32>(ctx, e + 404)) panel_slots(ctx, e, 1, self);
    display_close(ctx, e, self);
    call(ctx, func_00194CA0, self, e, ld<u32>(ctx, e + 56));
    u32 cut = ld<u32>(ctx, e + 80);
    if (cut != 0) st_f(ctx, e + load_param, fmul(2.0f, ld_f(ctx, cut + 112)));
    for (u32 k = 0; k < 2; ++k) {  // no poll: attacker, then defender
        u32 f = side_fighter(ctx, e, ld<u32>(ctx, e + 404 + 4 * k));
        if (f != 0 && Fighter::mode_id.get(ctx, f) == 32) call(ctx, func_00344910, self, ld<u32>(ctx, f + 4144), 1u);
    }
    st<u32>(ctx, e + 1480, 1);
    st<u32>(ctx, e + sub, window);
    st<u32>(ctx, e + next, chain_wait);
    st<s32>(ctx, e + chained, 5);
}
void step_resumed(GuestContext* ctx, u32 e, u32 self) {
    channel_pause(ctx, e, false, self);
    if (ld<u32>(ctx, e + 1440) == ld<u32>(ctx, e + 404)) panel_slots(ctx, e, 0, self);
    fade(ctx, e, fade_after_counter, fade_after_counter + 4, self);
    chain_start(ctx, e, result, no_scene);
}
void step_line(GuestContext* ctx, u32 e, u32 d, u32 bank, u32 self) {
    channel_stop(ctx, e, self);
    st<u32>(ctx, e + 412, d);
    call(ctx, func_001C7100, self, bank, ld<u32>(ctx, e + chained), 0u);
    u32 random = call(ctx, func_00194460, self);
    u32 v = 310 + (attacker_uses(ctx, e) <= 1 ? (random & 1) : random % 3);
    u32 f = side_fighter(ctx, e, d);
    u32 voice = call(ctx, func_001BB4B0, self, e, (u32)Fighter::mode_id.get(ctx, f), v);
    st<u32>(ctx, e + 1832 + 4 * d, voice);
    if (voice != 0) {
        st<u32>(ctx, e + 1840 + 4 * d, v);
        if (d <= 1) st_f(ctx, e + 1848 + 4 * d, 60.0f);
        start_line_entry(ctx, bank, v, self);
    }
    call(ctx, func_001BC740, self, e, d + 1, 4u, ld<u32>(ctx, e + 1832 + 4 * d));
    st<u32>(ctx, e + sub, chain_close);
    st<u32>(ctx, e + next, after_line);
    st<s32>(ctx, e + chained, 5);
    st_f(ctx, e + load_param, 0.0f);
}
// The Japanese program shows the scene object only under a release code or a resource variant,
// neither of which it has.
bool closing_shown(GuestContext* ctx, u32 self) {
    if (is_jp() && (call(ctx, func_0023FC40, self) & 0xFFFF) == 0 && ld<u16>(ctx, variant_index) == 0) return false;
    return call(ctx, func_002C5120, self) == 0 || call(ctx, func_002C5310, self, call(ctx, func_002C5110, self)) != 0;
}
void step_closing(GuestContext* ctx, u32 e, u32 d, u32 bank, u32 self) {
    call(ctx, func_001C6EE0, self, NovaburstEventBase::side_tables.get(ctx, e) + 48 * ld<u32>(ctx, e + 404));
    st<u32>(ctx, e + 412, d);
    u32 o = call(ctx, func_001C7130, self, bank, 240 + ld<u32>(ctx, variant_index));
    if (closing_shown(ctx, self)) {
        st<u32>(ctx, e + 1440, d);
        if (draw_state(ctx, ld<u32>(ctx, e + 492), self) == 1) vcall(ctx, scene_panel(e), 768, 176, self);
        call(ctx, func_00143120, self, scene_panel(e), o);
        vcall(ctx, scene_panel(e), 768, 380, self, 1u);
        st_f(ctx, e + 1000, 0.0f);
    }
    fade(ctx, e, fade_closing, fade_closing + 4, self);
    chain_start(ctx, e, hold, 0);
    call(ctx, func_001C7100, self, bank, 0u, 0u);
    call(ctx, func_001C7100, self, bank, 80u, 0u);
    u32 c = ld<u32>(ctx, e + chained);
    u32 key = (c <= 257 || c >= 306) ? c + 258 : c;
    call(ctx, func_001BC740, self, e, 0u, 4u, call(ctx, func_001C7440, self, bank, key));
}
void step_after_line(GuestContext* ctx, u32 e, u32 d, u32 self) {
    u32 bank = NovaburstEventBase::sound_bank.get(ctx, e);
    s32 voice = ld<s32>(ctx, e + 1488);
    if (bank != 0 && voice != -1) call(ctx, func_001B5E90, self, bank, (u32)voice, 0u);
    channel_pause(ctx, e, false, self);
    panel_animation(ctx, e, d, ld<u32>(ctx, e + chained) & 0xFFFF, self);
    chain_start(ctx, e, result, no_scene);
}

// Where the clock stands in the window before the cut's time T: -1.0 before it or with no running
// clock, 0.0 to 1.0 inside it, 2.0 after T.
// The Japanese window is as long as its table gives for the attacker's use count (the last length
// for every count beyond it).
f32 window_of(GuestContext* ctx, u32 e) {
    if (!is_jp()) return window_length;
    s32 n = ld<s32>(ctx, jp_window_count), i = (s32)attacker_uses(ctx, e) - 1;
    if (!(i < n)) i = n - 1;
    return ld_f(ctx, jp_window_lengths + 4 * (u32)i);
}
f32 window_progress(GuestContext* ctx, u32 e, f32 T) {
    u32 clock = ld<u32>(ctx, e + 36);
    if (clock == 0 || (ld<u16>(ctx, clock + 14) & 1) == 0) return -1.0f;
    f32 t = ld_f(ctx, clock + 16), w = window_of(ctx, e);
    if (fadd(t, w) < T) return -1.0f;
    if (t > T) return 2.0f;
    f32 p = fdiv(fsub(w, fsub(T, t)), w);
    if (p > 1.0f) return 1.0f;
    if (p < 0.0f) return 0.0f;
    return p;
}
u32 required_button(u32 k) {
    switch (k) {
    case 0: return 0x4000;
    case 1: return 0x1000;
    case 2: return 0x2000;
    case 3: return 0x8000;
    default: return 0;
    }
}
void step_window(GuestContext* ctx, u32 e, u32 d, const Layout& l, u32 self) {
    u32 cut = ld<u32>(ctx, e + 80);
    f32 p = window_progress(ctx, e, cut != 0 ? ld_f(ctx, cut + 112) : 0.0f);
    u32 prompt = ld<u32>(ctx, e + 348);
    if (p > 1.0f && ld<u8>(ctx, prompt + 110) == 0 && ld_f(ctx, prompt + 80) == 0.0f) {
        st_f(ctx, prompt + 112, 60.0f);
        st<u8>(ctx, prompt + 110, 1);
        sound(ctx, ld<u32>(ctx, prompt + 40), sound_failed, self);
    }
    if (ld<u8>(ctx, prompt + 110) == 0) call(ctx, func_001C5180, self, prompt, p);
    else call(ctx, func_001C5550, self, prompt);
    u32 pressed = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), (u32)(s32)(s16)d);
    u32 controller = 0;
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0) controller = ld<u32>(ctx, call(ctx, func_002EC550, self, b + 864 + 52 * d, 0u) + 35268);
    u32 bank = NovaburstEventBase::sound_bank.get(ctx, e);
    if (p >= 0.0f && p <= 1.0f && ld_f(ctx, prompt + 80) != 0.0f) {
        u32 mask = required_button(ld<u16>(ctx, prompt + 116));
        u32 answer = 0;
        if (controller == 0) {
            u32 f = pressed & 0xF000;
            answer = f == 0 ? 0 : f == mask ? 1 : 2;
        } else {
            answer = vcall(ctx, controller, 8, 192, self + l.decision_site, mask) & 0xFFFF;
        }
        if (answer == 1) {
            st<u32>(ctx, e + sub, resumed);
        } else if (answer == 2) {
            st_f(ctx, prompt + 80, 0.0f);
            sound(ctx, bank, controller == 0 ? sound_wrong_pad : sound_wrong_controller, self);
        }
    } else if (!(controller != 0 && (vcall(ctx, controller, 8, 152, self) & 0xFFFF) == 1) && (pressed & 0xF000) != 0) {
        st_f(ctx, prompt + 80, 0.0f);  // an early or late press closes the prompt
    }
}

// The function's two jump tables: the first pass's steps for sub-states 0 to 8, the second pass's
// for 8 to 14. Their words are read as stored; one that names none of the entries is a fault.

u32 table_entry(GuestContext* ctx, u32 table, u32 index, u32 self) { return ld<u32>(ctx, table + 4 * index) - self; }

[[noreturn]] void table_fault(GuestContext* ctx, u32 table, u32 index) {
    fatal(ctx, "clash counter phase: jump table 0x%08X word %u (%08X) is none of its entries", table, index,
          ld<u32>(ctx, table + 4 * index));
}

u32 second_pass_state(const Layout& l, u32 at) {
    u32 state = result;
    while (state <= chain_load && l.second[state - result] != at) ++state;  // no poll: seven entries
    return state;
}

// The first-pass step k of the layout's list (7: the end of the first pass).
void first_step(GuestContext* ctx, u32 e, u32 d, u32 bank, u32 k, u32 self) {
    switch (k) {
    case 0: step_intro(ctx, e, self); break;
    case 1: step_setup(ctx, e, self); break;
    case 2: step_resumed(ctx, e, self); break;
    case 3: step_line(ctx, e, d, bank, self); break;
    case 4: step_closing(ctx, e, d, bank, self); break;
    case 5: step_after_line(ctx, e, d, self); break;
    case 6: restore(ctx, e, self); break;  // stays at 7
    case 7: break;                         // 4 and 8: straight to the second pass
    }
}

// The second-pass step of sub-state `target`; the chain steps run on into the next.
void second_step(GuestContext* ctx, u32 e, u32 step, u32 d, u32 target, u32 busy, const Layout& l, u32 self) {
    switch (target) {
    case result:
        if (call(ctx, func_001C03E0, self, e, step) != 0) return ret(ctx, 1);
        if (ld<u8>(ctx, e + 1492) == 0) {
            call(ctx, func_001B8F30, self, e, ld<u32>(ctx, e + 404), ld<u32>(ctx, e + 408));
            st<u32>(ctx, e + sub, chain_close);
            st<u32>(ctx, e + next, line);
            st<s32>(ctx, e + chained, NovaburstEventBase::state.get(ctx, e));
        } else {
            call(ctx, func_001B8F30, self, e, ld<u32>(ctx, e + 408), ld<u32>(ctx, e + 404));
            st<u32>(ctx, e + sub, closing);
        }
        return ret(ctx, 1);
    case end:
        restore(ctx, e, self);
        return ret(ctx, 0);
    case window:
        step_window(ctx, e, d, l, self);
        [[fallthrough]];
    case chain_wait:
        if (call(ctx, func_001BF6C0, self, e, step, 9u) != 0) return ret(ctx, 1);
        st<u32>(ctx, e + sub, chain_close);
        [[fallthrough]];
    case chain_close:
        display_close(ctx, e, self);
        call(ctx, func_00194CA0, self, e, ld<u32>(ctx, e + 56));
        st<u32>(ctx, e + sub, chain_loads);
        [[fallthrough]];
    case chain_loads:
        if (busy != 0) return ret(ctx, 1);
        if (ld<s32>(ctx, e + chained) == no_scene) {
            st<u32>(ctx, e + sub, ld<u32>(ctx, e + next));
            return ret(ctx, 1);
        }
        st<u32>(ctx, e + sub, chain_load);
        [[fallthrough]];
    case chain_load: {
        if (call(ctx, func_00194B20, self, e) == 0) return ret(ctx, 1);
        clash_cut_release(ctx, e, true, self);
        call(ctx, func_001C2AD0, self, e, ld<u32>(ctx, e + 412), ld<u32>(ctx, e + chained), 0u, ld_f(ctx, e + load_param));
        clash_record_set_start(ctx, e, self);
        if (is_jp()) clash_character_step(ctx, e, self);
        st<u32>(ctx, e + sub, ld<u32>(ctx, e + next));
        return ret(ctx, 1);
    }
    default:
        return ret(ctx, 1);
    }
}
u32 defender_bank(GuestContext* ctx, u32 e) { return NovaburstEventBase::side_tables.get(ctx, e) + 48 * ld<u32>(ctx, e + 408); }

// Steps 3 and 4: the busy test and the second pass.
void after_first_pass(GuestContext* ctx, u32 e, u32 step, const Layout& l, u32 self) {
    u32 busy = call(ctx, func_001C39F0, self, e) & 0xFF;
    u32 state = ld<u32>(ctx, e + sub);
    if (state < result || state > chain_load) return ret(ctx, 1);
    u32 target = second_pass_state(l, table_entry(ctx, l.second_table, state - result, self));
    if (target > chain_load) table_fault(ctx, l.second_table, state - result);
    second_step(ctx, e, step, ld<u32>(ctx, e + 408), target, busy, l, self);
}

void phase_frame(GuestContext* ctx, const Layout& l, u32 self) {
    u32 e = arg<0>(ctx), step = arg<1>(ctx);
    u32 state = ld<u32>(ctx, e + sub);
    if (state <= result) {
        u32 at = table_entry(ctx, l.first_table, state, self), k = 0;
        while (k < 8 && l.first[k] != at) ++k;  // no poll: eight entries
        if (k == 8) table_fault(ctx, l.first_table, state);
        first_step(ctx, e, ld<u32>(ctx, e + 408), defender_bank(ctx, e), k, self);
    }
    after_first_pass(ctx, e, step, l, self);
}

// Entered at a step, the frame goes on with what it keeps across its calls: $s0 the event, $s1 the
// step address and, in the second pass, $s2 the busy byte; the defender and its bank are read from
// the event as at the first entry. A first-pass step goes on with the busy test and the second
// pass, as its table's target does.
void phase_from(GuestContext* ctx, const Layout& l, u32 self, u32 at) {
    u32 e = (u32)reg(ctx, S0), step = (u32)reg(ctx, S1);
    u32 target = second_pass_state(l, at);
    if (target <= chain_load) return second_step(ctx, e, step, ld<u32>(ctx, e + 408), target, (u32)reg(ctx, S2) & 0xFF, l, self);
    u32 k = 0;
    while (k < 8 && l.first[k] != at) ++k;  // no poll: eight entries
    if (k == 8) fatal(ctx, "clash counter phase: entry %08X is none of its steps", at + self);
    first_step(ctx, e, ld<u32>(ctx, e + 408), defender_bank(ctx, e), k, self);
    after_first_pass(ctx, e, step, l, self);
}
}  // namespace
}  // namespace counter_phase

GUEST_FUNCTION_EU(0x001BB570, 4256, func_001BB570) {
    if (entry != 0) return counter_phase::phase_from(ctx, counter_phase::layout_eu, self, entry - self);
    counter_phase::phase_frame(ctx, counter_phase::layout_eu, self);
}
// The jump tables' targets: the first pass's steps, its end, and the second pass's steps.
GUEST_ENTRY_EU(0x001BB5E0, func_001BB570);
GUEST_ENTRY_EU(0x001BB790, func_001BB570);
GUEST_ENTRY_EU(0x001BB954, func_001BB570);
GUEST_ENTRY_EU(0x001BBA5C, func_001BB570);
GUEST_ENTRY_EU(0x001BBC38, func_001BB570);
GUEST_ENTRY_EU(0x001BBD80, func_001BB570);
GUEST_ENTRY_EU(0x001BBF00, func_001BB570);
GUEST_ENTRY_EU(0x001BBFDC, func_001BB570);
GUEST_ENTRY_EU(0x001BC01C, func_001BB570);
GUEST_ENTRY_EU(0x001BC080, func_001BB570);
GUEST_ENTRY_EU(0x001BC3AC, func_001BB570);
GUEST_ENTRY_EU(0x001BC3CC, func_001BB570);
GUEST_ENTRY_EU(0x001BC414, func_001BB570);
GUEST_ENTRY_EU(0x001BC43C, func_001BB570);
GUEST_ENTRY_EU(0x001BC4F8, func_001BB570);

// The Japanese counter phase: the scene object of the closing scene under a release code, the
// window lengths by use count, and the four characters' mode-manager step after a chained load.
GUEST_FUNCTION_JP(0x001BC890, 4556, func_001BB570) {
    if (entry != 0) return counter_phase::phase_from(ctx, counter_phase::layout_jp, self, entry - self);
    counter_phase::phase_frame(ctx, counter_phase::layout_jp, self);
}
GUEST_ENTRY_JP(0x001BC900, func_001BB570);
GUEST_ENTRY_JP(0x001BCAB0, func_001BB570);
GUEST_ENTRY_JP(0x001BCC74, func_001BB570);
GUEST_ENTRY_JP(0x001BCD7C, func_001BB570);
GUEST_ENTRY_JP(0x001BCF58, func_001BB570);
GUEST_ENTRY_JP(0x001BD0C0, func_001BB570);
GUEST_ENTRY_JP(0x001BD240, func_001BB570);
GUEST_ENTRY_JP(0x001BD31C, func_001BB570);
GUEST_ENTRY_JP(0x001BD35C, func_001BB570);
GUEST_ENTRY_JP(0x001BD3C0, func_001BB570);
GUEST_ENTRY_JP(0x001BD744, func_001BB570);
GUEST_ENTRY_JP(0x001BD764, func_001BB570);
GUEST_ENTRY_JP(0x001BD7AC, func_001BB570);
GUEST_ENTRY_JP(0x001BD7D4, func_001BB570);
GUEST_ENTRY_JP(0x001BD944, func_001BB570);

}  // namespace guest
