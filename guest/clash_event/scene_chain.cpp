// The handler of scenes 40 to 43: the attacker's part, then the defender's answer chained in as a
// second scene, with the stage placed again when the defender's part starts.
#include "guest/clash_event/clash_event.h"

namespace guest {

GUEST_DECLARE_EU(func_00194CA0);  // record object set step

namespace {
enum : s32 { chain_first = 1, chain_defender = 2, chain_end = 3, chain_play = 4, chain_close = 5, chain_wait = 6,
             chain_load = 7 };
constexpr s32 chain_none = 362;

u32 chain_display_state(GuestContext* ctx, u32 o, u32 self) { return call(ctx, func_001419B0, self, ld<u32>(ctx, o + 12)); }
void chain_end_calls(GuestContext* ctx, u32 e, u32 self) {
    clash_hud(ctx, func_0031A2A0, self);
    u32 o = NovaburstEventBase::screen_element.get(ctx, e);
    if (o != 0 && chain_display_state(ctx, o, self) == 1) vcall(ctx, o, 8, 44, self);
}

void chain_load_scene(GuestContext* ctx, u32 e, u32 defender, u32 self) {
    clash_cut_release(ctx, e, false, self);
    call(ctx, func_001C2AD0, self, e, defender, ld<u32>(ctx, e + 1456), 0u, 0.0f);
    clash_record_set_start(ctx, e, self);
    if (is_jp()) clash_character_step(ctx, e, self);
    s32 next = ld<s32>(ctx, e + 1452);
    st<s32>(ctx, e + 1448, next);
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (next != chain_defender || b == 0) return;
    clash_stage_place(ctx, b, 1, self);
}
}  // namespace

// The record object set started on the event's two arguments, by each program's own start.
void clash_record_set_start(GuestContext* ctx, u32 e, u32 self) {
    call(ctx, func_00195060, self, e, ld<u32>(ctx, e + 56), ld<u32>(ctx, e + 64));
}

// The Japanese program steps the mode managers of four characters once when a scene loads without
// a load parameter.
void clash_character_step(GuestContext* ctx, u32 e, u32 self) {
    if (ld_f(ctx, e + 184) != 0.0f) return;
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        u32 f = NovaburstEventBase::fighter.get(ctx, e + 4 * s);
        if (f == 0) continue;
        u32 id = Fighter::mode_id.get(ctx, f);
        if (id != 48 && id != 14 && id != 9 && id != 4) continue;
        call(ctx, func_001E7BF0, self, f + Fighter::display_part, 0.0625f);
        u32 pose = ld<u32>(ctx, f + 900);
        if (ld<u16>(ctx, ld<u32>(ctx, f + 860) + 16) != 0 && pose != 0) st<u32>(ctx, pose + 28, 0);
    }
}

// The cut closed before a chain loads the next scene: the display object hidden, the event's records
// released with its two record-set arguments kept, and the scene's extra record object released
// (the counter and contest phases read its word again between its two calls; scenes 40 to 43 do not).
void clash_cut_release(GuestContext* ctx, u32 e, bool retest, u32 self) {
    u32 o = NovaburstEventBase::screen_element.get(ctx, e);
    if (o != 0) vcall(ctx, o, 8, 44, self);
    u32 a56 = ld<u32>(ctx, e + 56), a64 = ld<u32>(ctx, e + 64);
    vcall(ctx, e, 200, 36, self);
    st<u32>(ctx, e + 56, a56);
    st<u32>(ctx, e + 64, a64);
    u32 extra = NovaburstEventBase::record_set.get(ctx, e);
    if (extra == 0) return;
    vcall(ctx, extra, 200, 36, self);
    if (retest) extra = NovaburstEventBase::record_set.get(ctx, e);
    if (extra != 0) vcall(ctx, extra, 200, 20, self, 1u);
    NovaburstEventBase::record_set.set(ctx, e, 0);
}

// The battle's stage object placed again for a clash scene (1) or the battle (0): the placement
// matrix of its stage number becomes its node's local matrix.
void clash_stage_place(GuestContext* ctx, u32 battle, u32 placement, u32 self) {
    u32 n = ld<u32>(ctx, battle + 680);
    Frame frame(ctx, 0x40);
    u32 m = frame.at(0);
    call(ctx, func_0023F660, self, m, (u32)ld<u16>(ctx, n + 464), placement);
    for (u32 row = 0; row < 64; row += 16) st128(ctx, n + 64 + row, ld128(ctx, m + row));  // no poll: four rows
    call(ctx, func_002A1E20, self, n + 64);
}

static void chain_frame(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), step = arg<1>(ctx);
    u32 defender = ld<u32>(ctx, e + 408);
    u32 bank = NovaburstEventBase::side_tables.get(ctx, e) + 48 * defender;
    s32 sub = ld<s32>(ctx, e + 1448);
    if (sub == chain_end) {
        chain_end_calls(ctx, e, self);
        return ret(ctx, 0);
    }
    if (sub == chain_defender) {
        u32 side = defender;
        st<u32>(ctx, e + 412, side);
        clash_fade_close(ctx, e, self);
        clash_side_animation(ctx, e, side, self);
        call(ctx, func_001BB210, self, e, side, ld<u32>(ctx, e + 404), defender, 1u, (u32)NovaburstEvent::clash_flag.get(ctx, e));
        if ((s32)side < 2) st_f(ctx, e + 1848 + 4 * side, 60.0f);
        st<s32>(ctx, e + 1456, chain_none);
        st<s32>(ctx, e + 1448, chain_play);
        st<s32>(ctx, e + 1452, chain_end);
    } else if (sub == chain_first) {
        clash_hud(ctx, func_0031A010, self);
        clash_fade_close(ctx, e, self);
        s32 chained = NovaburstEventBase::state.get(ctx, e) == 40 ? 41 : 43;
        st<s32>(ctx, e + 1456, chained);
        call(ctx, func_001C7100, self, bank, (u32)chained, 0u);
        st<s32>(ctx, e + 1448, chain_play);
        st<s32>(ctx, e + 1452, chain_defender);
    }
    u32 busy = call(ctx, func_001C39F0, self, e);
    switch (ld<s32>(ctx, e + 1448)) {
    case chain_end:
        chain_end_calls(ctx, e, self);
        return ret(ctx, 0);
    case chain_play:
        st_f(ctx, e + 1000, fadd(ld_f(ctx, e + 1000), ld_f(ctx, step)));
        clash_fade_open(ctx, e, self);
        if (call(ctx, func_001BF6C0, self, e, step, 40u) != 0) return ret(ctx, 1);
        st<s32>(ctx, e + 1448, chain_close);
        [[fallthrough]];
    case chain_close: {
        u32 o = NovaburstEventBase::screen_element.get(ctx, e);
        if (o != 0 && chain_display_state(ctx, o, self) != 1) vcall(ctx, o, 8, 40, self);
        call(ctx, func_00194CA0, self, e, ld<u32>(ctx, e + 56));
        st<s32>(ctx, e + 1448, chain_wait);
        [[fallthrough]];
    }
    case chain_wait:
        if (busy != 0) return ret(ctx, 1);
        if (ld<s32>(ctx, e + 1456) == chain_none) {
            st<s32>(ctx, e + 1448, ld<s32>(ctx, e + 1452));
            return ret(ctx, 1);
        }
        st<s32>(ctx, e + 1448, chain_load);
        [[fallthrough]];
    case chain_load:
        if (call(ctx, func_00194B20, self, e) == 0) return ret(ctx, 1);
        chain_load_scene(ctx, e, defender, self);
        return ret(ctx, 1);
    default:
        return ret(ctx, 1);
    }
}
GUEST_FUNCTION_EU(0x001BE9C0, 1360, func_001BE9C0) { chain_frame(ctx, self); }
GUEST_FUNCTION_JP(0x001C0010, 1568, func_001BE9C0) { chain_frame(ctx, self); }
// Places the Japanese body resumes at; the guest program never enters them.
GUEST_ENTRY_JP(0x001C001C, func_001BE9C0);
GUEST_ENTRY_JP(0x001C0020, func_001BE9C0);
GUEST_ENTRY_JP(0x001C0028, func_001BE9C0);
GUEST_ENTRY_JP(0x001C0030, func_001BE9C0);
GUEST_ENTRY_JP(0x001C0034, func_001BE9C0);
GUEST_ENTRY_JP(0x001C003C, func_001BE9C0);
GUEST_ENTRY_JP(0x001C0050, func_001BE9C0);
GUEST_ENTRY_JP(0x001C01DC, func_001BE9C0);
GUEST_ENTRY_JP(0x001C0560, func_001BE9C0);

}  // namespace guest
