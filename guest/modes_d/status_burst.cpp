// The fighter status burst of the mode derived from the transition mode: on event code 1 a timed
// status with its vector on the fighter, and four effects over random body parts.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_d/modes_d.h"

namespace guest {

namespace {
constexpr u32 status_burst_duration = 0x004B4070, status_burst_vector = 0x004B4060;
constexpr u32 status_burst_parts = 0x004B8EB0;  // twelve u16 body record ids
constexpr u32 status_burst_part_count = 12, status_burst_passes = 4, status_burst_kind = 170;
}  // namespace

GUEST_DECLARE_EU(func_003391D0);  // the burst
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix

// func_00339120(mode, fighter, code).
GUEST_FUNCTION_EU(0x00339120, 0xB0, func_00339120) {
    u32 mode = arg<0>(ctx), f = arg<1>(ctx);
    if ((arg<2>(ctx) & 0xFFFF) != 1) return;
    f32 d = ld_f(ctx, status_burst_duration);
    if (d > 0.0f) {
        st128(ctx, f + Fighter::target_colour, ld128(ctx, status_burst_vector));
        call(ctx, func_0031E4A0, self, f + Fighter::gauge, 2u, d);
    }
    call(ctx, func_003391D0, self, mode, GameMode::owner.get(ctx, mode), f, d);
}

// func_003391D0(mode, manager, fighter, f12 duration): four effects within 1.0 of random parts.
GUEST_FUNCTION_EU(0x003391D0, 0x250, func_003391D0) {
    u32 m = arg<1>(ctx), f = arg<2>(ctx);
    f32 d = arg_f<0>(ctx);
    Frame fr(ctx, 0x50);
    u32 scale = fr.at(0x00), time = fr.at(0x04), p = fr.at(0x10);
    for (u32 pass = 0; pass < status_burst_passes; ++pass) {
        poll(ctx);
        u32 k = call(ctx, func_00194460, self) % status_burst_part_count;
        u16 id = ld<u16>(ctx, status_burst_parts + 2 * k);
        u32 part = call(ctx, func_00158A30, self, f + Fighter::display_part, (u32)id);
        u32 o = modes_create(ctx, m, status_burst_kind, part, BattleState::time_node, self);
        if (o == 0) continue;
        st_f(ctx, scale, 3.0f);
        st_f(ctx, time, d);
        vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_parameter, self, 12u, scale);
        vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_parameter, self, 13u, time);
        f32 u[3];
        for (f32& x : u) x = fmul((f32)call(ctx, func_00194460, self), 2.3283064e-10f);  // no poll: three draws
        call(ctx, func_002AC130, self, p);
        modes_d_vec(ctx, p + 48, fsub(fmul(2.0f, u[2]), 1.0f), fsub(fmul(2.0f, u[1]), 1.0f), fsub(fmul(2.0f, u[0]), 1.0f),
                    1.0f);
        vcall(ctx, o, ModesDObject::vtable_offset, ModesDObject::slot_place, self, p);
    }
}

}  // namespace guest
