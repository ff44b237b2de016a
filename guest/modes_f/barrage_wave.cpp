// The barrage wave: the set-up of its seven shots and of the slot parameters they copy, and its
// arming at the fighter's matrix.
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE2(func_00317E80, 0x00317E80, 0x002F56F0);  // float pair record
GUEST_DECLARE2(func_00317E60, 0x00317E60, 0x002F56D0);  // float pair copy
GUEST_DECLARE2(func_00317E40, 0x00317E40, 0x002F56B0);  // float triple record
GUEST_DECLARE2(func_00317E20, 0x00317E20, 0x002F5690);  // float triple copy
GUEST_DECLARE2(func_00317E00, 0x00317E00, 0x002F5670);  // keyed triple record
GUEST_DECLARE2(func_00317DD0, 0x00317DD0, 0x002F5640);  // keyed triple copy
GUEST_DECLARE_EU(func_00319C30);  // the slot parameters' +32 defaults
GUEST_DECLARE2(func_00317DC0, 0x00317DC0, 0x002F5630);  // float pair record
GUEST_DECLARE2(func_00317DA0, 0x00317DA0, 0x002F5610);  // float pair copy
GUEST_DECLARE2(func_00317D70, 0x00317D70, 0x002F55E0);  // keyed vector record
GUEST_DECLARE2(func_00317D30, 0x00317D30, 0x002F55A0);  // keyed vector copy

namespace {
constexpr u32 k_wave_shots = 128, k_wave_shot_count = 7;
constexpr u32 k_wave_armed = 1136, k_wave_firing = 1137, k_wave_fired = 1140, k_wave_clock = 1144,
              k_wave_anchor = 1152, k_wave_fighter = 1216;

void barrage_wave_clear(GuestContext* ctx, u32 wave) {
    st<u8>(ctx, wave + k_wave_armed, 0);
    st<u8>(ctx, wave + k_wave_firing, 0);
    st<u32>(ctx, wave + k_wave_fired, 0);
    st<u32>(ctx, wave + k_wave_fighter, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x00346900, 0x220, func_00346900) {
    u32 wave = arg<0>(ctx);
    const u32 ids[3] = {arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)};
    const u32 sounds[4] = {arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), arg<7>(ctx)};
    for (u32 k = 0; k < k_wave_shot_count; ++k) {
        poll(ctx);
        barrage_shot_setup(ctx, wave + k_wave_shots + BarrageShot::size * k, ids, sounds, self);
    }
    barrage_wave_clear(ctx, wave);
    st_f(ctx, wave + k_wave_clock, 0.0f);
    call(ctx, func_002AC130, self, wave + k_wave_anchor);
    // The slot parameters, field by field through the pool's record setters.
    Frame f(ctx, 0x20);
    u32 rec = f.at(0);
    st<u32>(ctx, wave, 0);
    for (u32 k = 4; k < 8; ++k) st<u8>(ctx, wave + k, 0);  // no poll: four bytes
    st_f(ctx, wave + 8, -1.0f);
    call(ctx, func_00317E60, self, wave + 12, call(ctx, func_00317E80, self, rec, 0.0f, 1.0f));
    call(ctx, func_00317E20, self, wave + 20, call(ctx, func_00317E40, self, rec, 0.0f, 0.0f, 1.0f));
    call(ctx, func_00317DD0, self, wave + 32, call(ctx, func_00317E00, self, rec, 0u, 0.0f, 0.0f, 1.0f));
    call(ctx, func_00319C30, self, wave);
    for (u32 k = 48; k < 80; k += 8) {
        poll(ctx);
        call(ctx, func_00317DA0, self, wave + k, call(ctx, func_00317DC0, self, rec, 0.0f, 0.0f));
    }
    st<u16>(ctx, wave + 80, 0);
    st<u8>(ctx, wave + 82, 0);
    st<u16>(ctx, wave + 84, 0);
    call(ctx, func_00317D30, self, wave + 88, call(ctx, func_00317D70, self, rec, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f));
    st<s16>(ctx, wave + 108, -1);
    st<u16>(ctx, wave + 110, 0);
    st_f(ctx, wave + 112, 5.0f);
}

// A third argument of the caller is not read.
GUEST_FUNCTION_EU(0x003467F0, 0x110, func_003467F0) {
    u32 wave = arg<0>(ctx), fighter = arg<1>(ctx);
    if (ld<u8>(ctx, wave + k_wave_armed) != 0) {
        for (u32 k = 0; k < k_wave_shot_count; ++k) {
            poll(ctx);
            u32 shot = wave + k_wave_shots + BarrageShot::size * k;
            if (BarrageShot::active.get(ctx, shot) != 0) barrage_shot_release(ctx, shot, self);
        }
        barrage_wave_clear(ctx, wave);
    }
    st<u8>(ctx, wave + k_wave_armed, 1);
    st<u8>(ctx, wave + k_wave_firing, 1);
    st<u32>(ctx, wave + k_wave_fired, 0);
    st_f(ctx, wave + k_wave_clock, 0.0f);
    st<u32>(ctx, wave + k_wave_fighter, fighter);
    modes_e_copy64(ctx, wave + k_wave_anchor, ModesFFighter::world.get(ctx, fighter));
}

}  // namespace guest
