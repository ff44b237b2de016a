// The effect-record mode: the records mode of game-mode classes D loaded with its own resource
// codes, its events folded onto the base's, and one effect record of its own that two events
// start and finish; and the type-id remap the mode classes of this family share.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE_EU(func_003379F0);  // the records mode's constructor
GUEST_DECLARE_EU(func_00337360);  // effect record reset
GUEST_DECLARE_EU(func_00335FC0);  // base record reset
GUEST_DECLARE_EU(func_00334A60);  // base short record reset
GUEST_DECLARE2(func_00336050, 0x00336050, 0x0033B180);  // effect record step
GUEST_DECLARE_EU(func_003377E0);  // the records mode's frame step
GUEST_DECLARE_EU(func_00337610);  // the records mode's events
GUEST_DECLARE_EU(func_00336EE0);  // effect record finish with a last pulse
GUEST_DECLARE_EU(func_003370E0);  // effect record start
GUEST_DECLARE_EU(func_00336E90);  // effect record finish
GUEST_DECLARE_EU(func_00337570);  // the records mode's short release step
GUEST_DECLARE_EU(func_00337060);  // effect record stop
GUEST_DECLARE_EU(func_003373F0);  // the records mode's release step
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity

u32 modes_f_remap(GuestContext* ctx, u32 table, u32 id) {
    for (u32 i = 0; i < 711; ++i) {
        poll(ctx);
        u16 key = ld<u16>(ctx, table + 4 * i);
        if (key == 0) break;
        if (key == (id & 0xFFFF)) return ld<u16>(ctx, table + 4 * i + 2);
    }
    return id;
}

bool modes_f_fold(u32& code, const u32 (*folds)[2], u32 count) {
    for (u32 i = 0; i < count; ++i) {  // no poll: a fixed table
        if (code != folds[i][0]) continue;
        code = folds[i][1];
        return true;
    }
    return false;
}

namespace {
namespace R = PlacedEffectRecord;
constexpr u32 effect_mode_remap_table = 0x004BD650;
}  // namespace

// The Japanese twins reach the mode's members (the base's records among them) 256 bytes further
// on; they lie as the European functions do, so each takes its European twin's size.
GUEST_FUNCTION2(0x0034D440, 0x80, 0x003524C0, 0x80, func_0034D440) {
    u32 mode = arg<0>(ctx), r = GameMode::members(mode) + EffectRecordMode::record;
    call(ctx, func_003379F0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, eu_data(ctx, EffectRecordMode::vt_mode, "effect-record mode: its vtable"));
    placed_effect_record_defaults(ctx, r, self);
    ret(ctx, mode);
}

GUEST_FUNCTION_EU(0x0034D050, 0xC0, func_0034D050) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) {
        GameMode::vtable.set(ctx, mode, EffectRecordMode::vt_mode);
        GameMode::vtable.set(ctx, mode, EffectRecordMode::vt_base);
    }
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION2(0x0034D340, 0x100, 0x003523C0, 0x100, func_0034D340) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    const char* what_word = "effect-record mode set-up: a record word";
    const char* what_real = "effect-record mode set-up: a record float";
    const u32 sound_a = eu_ld<u32>(ctx, 0x004B4440, what_word), sound_b = eu_ld<u32>(ctx, 0x004B4448, what_word);
    const f32 growth = eu_ld<f32>(ctx, 0x004B4010, what_real), period = eu_ld<f32>(ctx, 0x004B4008, what_real);
    call(ctx, func_00337360, self, m + EffectRecordMode::record, 245u, sound_a, sound_b, growth, period);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        const u32 a = eu_ld<u32>(ctx, 0x004B4430, what_word), b = eu_ld<u32>(ctx, 0x004B4438, what_word);
        const f32 x = eu_ld<f32>(ctx, 0x004B3FE0, what_real), y = eu_ld<f32>(ctx, 0x004B3FE8, what_real);
        call(ctx, func_00335FC0, self, m + 272 + 128 * i, 229u, a, b, x, y);
        call(ctx, func_00334A60, self, m + 1040 + 20 * i, 228u);
    }
    st<u16>(ctx, m + 1160, 238);
}

GUEST_FUNCTION2(0x0034D2F0, 0x50, 0x00352370, 0x50, func_0034D2F0) {
    u32 mode = arg<0>(ctx);
    f32 step = arg_f<0>(ctx);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) call(ctx, func_00336050, self, GameMode::members(mode) + EffectRecordMode::record, mode, BattleState::step_time.get(ctx, battle));
    call(ctx, func_003377E0, self, mode, step);
}

// $a1 the event's data, $a2 its code.
GUEST_FUNCTION2(0x0034D1D0, 0x120, 0x00352250, 0x120, func_0034D1D0) {
    u32 mode = arg<0>(ctx), event = arg<1>(ctx), code = arg<2>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode), r = GameMode::members(mode) + EffectRecordMode::record;
    static constexpr u32 folds[7][2] = {{240, 146}, {239, 145}, {238, 144}, {230, 136}, {237, 143}, {236, 142}, {227, 133}};
    bool folded = modes_f_fold(code, folds, 7);
    if (!folded && (code == 244 || code == 242)) {
        call(ctx, func_00336EE0, self, r, owner, 1u);
        code = 244;
    } else if (!folded && (code == 243 || code == 241)) {
        Frame f(ctx, 0x40);
        u32 m = f.at(0);
        call(ctx, func_002AC130, self, m);
        for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, m + k, ld<u32>(ctx, event + k));  // no poll: sixteen words
        call(ctx, func_003370E0, self, r, owner, m);
        code = 243;
    }
    call(ctx, func_00337610, self, mode, event, code);
}

GUEST_FUNCTION2(0x0034D1A0, 0x30, 0x00352220, 0x30, func_0034D1A0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00336E90, self, GameMode::members(mode) + EffectRecordMode::record);
    call(ctx, func_00337570, self, mode);
}

GUEST_FUNCTION2(0x0034D170, 0x30, 0x003521F0, 0x30, func_0034D170) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00337060, self, GameMode::members(mode) + EffectRecordMode::record);
    call(ctx, func_003373F0, self, mode);
}

GUEST_FUNCTION_EU(0x0034D110, 0x60, func_0034D110) { ret(ctx, modes_f_remap(ctx, effect_mode_remap_table, arg<1>(ctx))); }

}  // namespace guest
