// The barrage mode: its records (a single shot, a wave of seven, a spawn record, sixteen hit
// records and a timed object), their set-up, the notification hook that starts them, and the
// release of everything they hold.
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE_EU(func_002FAAA0);  // SlotParams defaults
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // Matrix4 default constructor
GUEST_DECLARE_EU(func_00346900);  // BarrageWave set-up
GUEST_DECLARE_EU(func_003467F0);  // BarrageWave arm
GUEST_DECLARE_EU(func_00333AB0);  // ObjectSpawnRecord set-up
GUEST_DECLARE_EU(func_003339B0);  // ObjectSpawnRecord start
GUEST_DECLARE_EU(func_00333960);  // ObjectSpawnRecord stop
GUEST_DECLARE_EU(func_00333200);  // ObjectHitRecord set-up
GUEST_DECLARE_EU(func_00332EE0);  // ObjectHitRecord take
GUEST_DECLARE_EU(func_00332E60);  // ObjectHitRecord stop

namespace {
constexpr u32 k_barrage_wave_shots = 7;
// Byte offset in the fighter record of the word passed on when code 510 arms the wave; it is read
// at that moment, not kept by this mode.
constexpr u32 k_barrage_fighter_target = 34684;

// Puts a timed record into its idle state: byte 0 is the in-use flag and the word at +8 the
// object. The halfword at +96 is not touched, so callers write it after this call. The object
// pointer is simply overwritten, so a live object has to be released first.
void barrage_timed_clear(GuestContext* ctx, u32 r, u32 ra) {
    st<u8>(ctx, r, 0);
    st<u32>(ctx, r + 4, 0);
    st<u32>(ctx, r + 8, 0);
    call(ctx, func_002AC130, ra, r + 16);
    modes_e_unit_point(ctx, r + 80);
}
}  // namespace

// The base constructor runs before the vtable is written, so this mode's table is the one that
// stands. All records start idle, with their kinds at 0 until the set-up method fills them in.
GUEST_FUNCTION_EU(0x003472A0, 0x180, func_003472A0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, BarrageMode::vt_mode);
    barrage_shot_construct(ctx, mode + BarrageMode::shot, self);
    call(ctx, func_002FAAA0, self, mode + BarrageMode::wave);
    // These go through the guest constructor, which runs the same helper as the single shot above,
    // so all eight shots start in the same state.
    for (u32 k = 0; k < k_barrage_wave_shots; ++k) {
        poll(ctx);
        call(ctx, func_00347420, self, mode + BarrageMode::wave_shots + BarrageShot::size * k);
    }
    BarrageMode::wave_armed.set(ctx, mode, 0);
    BarrageMode::wave_byte.set(ctx, mode, 0);
    BarrageMode::wave_count.set(ctx, mode, 0);
    BarrageMode::wave_clock.set(ctx, mode, 0.0f);
    call(ctx, func_00183610, self, mode + BarrageMode::wave_anchor);
    BarrageMode::wave_fighter.set(ctx, mode, 0);
    u32 spawn = mode + BarrageMode::spawn;
    st<u16>(ctx, spawn, 0);
    st<u8>(ctx, spawn + 2, 0);
    st<u32>(ctx, spawn + 4, 0);
    st<u32>(ctx, spawn + 8, 0);
    for (u32 i = 0; i < BarrageMode::hit_count; ++i) {
        poll(ctx);
        u32 r = mode + BarrageMode::hits + BarrageMode::hit_size * i;
        // The byte at +2 is the in-use flag that the notification hook tests to find a free
        // record.
        st<u16>(ctx, r, 0);
        st<u8>(ctx, r + 2, 0);
        for (u32 k = 4; k <= 20; k += 4) st<u32>(ctx, r + k, 0);  // no poll: five words
        modes_e_unit_point(ctx, r + 32);
        modes_e_unit_point(ctx, r + 48);
        st<s32>(ctx, r + 64, -1);
        st<s32>(ctx, r + 68, -1);
    }
    u32 timed = mode + BarrageMode::timed;
    barrage_timed_clear(ctx, timed, self);
    st<u16>(ctx, timed + 96, 0);
    ret(ctx, mode);
}

// The records' objects and slots stay alive: the release method handles them.
GUEST_FUNCTION_EU(0x0033C3A0, 0xB0, func_0033C3A0) {
    u32 mode = arg<0>(ctx);
    // A null mode skips the vtable write but still goes through the destroy helper, whose result
    // is returned.
    if (mode != 0) GameMode::vtable.set(ctx, mode, BarrageMode::vt_mode);
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION_EU(0x00347150, 0x150, func_00347150) {
    u32 mode = arg<0>(ctx);
    // The single shot stores these in order as stage_kind, second_kind and kind, so its launch
    // creates the object with 498. The wave receives the same three ids and four sound words, in
    // the same order.
    const u32 ids[3] = {503, 497, 498};
    const u32 sounds[4] = {ld<u32>(ctx, 0x004B4520), ld<u32>(ctx, 0x004B4528), ld<u32>(ctx, 0x004B4530),
                           ld<u32>(ctx, 0x004B4538)};
    barrage_shot_setup(ctx, mode + BarrageMode::shot, ids, sounds, self);
    call(ctx, func_00346900, self, mode + BarrageMode::wave, ids[0], ids[1], ids[2], sounds[0], sounds[1], sounds[2],
         sounds[3]);
    call(ctx, func_00333AB0, self, mode + BarrageMode::spawn, 496u);
    for (u32 i = 0; i < BarrageMode::hit_count; ++i) {
        poll(ctx);
        call(ctx, func_00333200, self, mode + BarrageMode::hits + BarrageMode::hit_size * i, 501u,
             ld<u32>(ctx, 0x004B4510), ld<u32>(ctx, 0x004B4518), 0.75f);
    }
    u32 timed = mode + BarrageMode::timed;
    barrage_timed_clear(ctx, timed, self);
    st<u16>(ctx, timed + 96, 509);
}

// Each of the four codes handled here starts one kind of record and stops there; the base handler
// sees only the other codes.
GUEST_FUNCTION_EU(0x00346F50, 0xE0, func_00346F50) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), code = arg<2>(ctx);
    u32 fighter = GameMode::fighter.get(ctx, mode), manager = GameMode::owner.get(ctx, mode);
    if (code == 511) {
        // The launch takes its place from the fighter's world matrix, not from the event's object.
        // It addresses the shot as mode + 144, so that literal has to change along with
        // BarrageMode::shot.
        call(ctx, func_00346B20, self, mode, fighter);
    } else if (code == 499) {
        // The first idle record takes the event: with records 0 and 1 in use, record 2 is chosen.
        // When all are in use the event is dropped, without reaching the base handler.
        for (u32 i = 0; i < BarrageMode::hit_count; ++i) {
            poll(ctx);
            u32 r = mode + BarrageMode::hits + BarrageMode::hit_size * i;
            if (ld<u8>(ctx, r + 2) != 0) continue;
            call(ctx, func_00332EE0, self, r, manager, object);
            break;
        }
    } else if (code == 510) {
        call(ctx, func_003467F0, self, mode + BarrageMode::wave, fighter, ld<u32>(ctx, fighter + k_barrage_fighter_target));
    } else if (code == 495) {
        call(ctx, func_003339B0, self, mode + BarrageMode::spawn, manager, object);
    } else {
        call(ctx, func_001E8090, self, mode, object, code);
    }
}

// Releases the mode's own records first and runs the base's release step last. Flags are cleared
// along the way, so a repeated call skips the shots and the timed object.
GUEST_FUNCTION_EU(0x00346DB0, 0x180, func_00346DB0) {
    u32 mode = arg<0>(ctx);
    if (BarrageShot::active.get(ctx, mode + BarrageMode::shot) != 0) barrage_shot_release(ctx, mode + BarrageMode::shot, self);
    // The wave's shots are looked at only while wave_armed is set, so it must stay nonzero as long
    // as any of them is active. The wave's clock and anchor keep their last values.
    if (BarrageMode::wave_armed.get(ctx, mode) != 0) {
        for (u32 k = 0; k < k_barrage_wave_shots; ++k) {
            poll(ctx);
            u32 shot = mode + BarrageMode::wave_shots + BarrageShot::size * k;
            if (BarrageShot::active.get(ctx, shot) != 0) barrage_shot_release(ctx, shot, self);
        }
        BarrageMode::wave_armed.set(ctx, mode, 0);
        BarrageMode::wave_byte.set(ctx, mode, 0);
        BarrageMode::wave_count.set(ctx, mode, 0);
        BarrageMode::wave_fighter.set(ctx, mode, 0);
    }
    call(ctx, func_00333960, self, mode + BarrageMode::spawn);
    // Every hit record gets the stop call, in use or not; unlike for the shots, no flag is tested
    // here.
    for (u32 i = 0; i < BarrageMode::hit_count; ++i) {
        poll(ctx);
        call(ctx, func_00332E60, self, mode + BarrageMode::hits + BarrageMode::hit_size * i);
    }
    u32 timed = mode + BarrageMode::timed;
    // The flag is cleared even if no object is held. The halfword at +96 keeps the kind given by
    // the set-up.
    if (ld<u8>(ctx, timed) != 0) {
        u32 object = ld<u32>(ctx, timed + 8);
        if (object != 0) {
            vcall(ctx, object, 144, 88, self);
            st<u32>(ctx, timed + 8, 0);
        }
        st<u8>(ctx, timed, 0);
    }
    call(ctx, func_001E7100, self, mode);
}

// Stops the spawn record alone: shots, wave, hit records and timed object carry on, and the base
// is not called.
GUEST_FUNCTION_EU(0x00346F30, 0x20, func_00346F30) { call(ctx, func_00333960, self, arg<0>(ctx) + BarrageMode::spawn); }

// The held object is not released.
GUEST_FUNCTION_EU(0x00345960, 0x60, func_00345960) {
    // Set-up of a timed record as a guest call, with the same steps the mode's set-up does inline
    // for kind 509. Only the low 16 bits of the kind are kept.
    u32 r = arg<0>(ctx), kind = arg<1>(ctx);
    barrage_timed_clear(ctx, r, self);
    st<u16>(ctx, r + 96, (u16)kind);
}

}  // namespace guest
