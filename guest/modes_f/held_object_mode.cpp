// The held-object mode: one factory object handed over by an event and kept until it finishes
// (polled while a battle exists) or the mode lets it go; and its companion.
#include "guest/modes_f/modes_f.h"

namespace guest {

namespace {
// Its Japanese anchor-point table is the one the follow-effect companion also uses there; the
// class tables and the descriptor block of the Japanese program are not known.
constexpr ModesECompanion k_held_companion = {
    {0x004DF5E0, 0}, {0x004BA708, 0}, {0x004A8E30, 0x004AF650}, func_001E8960, "the held-object classes"};

u32 held_holder(u32 mode) { return GameMode::members(mode) + HeldObjectMode::holder; }
u32 held_vt_mode(GuestContext* ctx) { return eu_data(ctx, HeldObjectMode::vt_mode, "the held-object mode's class table"); }
}  // namespace

// The Japanese records of the class lie 0x5080 further on, in the European order; each takes its
// European twin's size, which is also the distance to its next Japanese neighbour.
GUEST_FUNCTION2(0x003477D0, 0x50, 0x0034C850, 0x50, func_003477D0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, held_vt_mode(ctx));
    ObjectHolder::object.set(ctx, held_holder(mode), 0);
    ObjectHolder::keep.set(ctx, held_holder(mode), 0);
    call(ctx, func_001E75C0, self, held_holder(mode));
    ret(ctx, mode);
}

// The held object stays: the release methods, the poll or a later event let it go.
GUEST_FUNCTION2(0x00347650, 0xB0, 0x0034C6D0, 0xB0, func_00347650) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) GameMode::vtable.set(ctx, mode, held_vt_mode(ctx));
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION2(0x00347700, 0x30, 0x0034C780, 0x30, func_00347700) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E74C0, self, held_holder(mode));
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x00347730, 0x20, 0x0034C7B0, 0x20, func_00347730) {
    call(ctx, func_001E74C0, self, held_holder(arg<0>(ctx)));
}

GUEST_FUNCTION2(0x00347750, 0x40, 0x0034C7D0, 0x40, func_00347750) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), code = arg<2>(ctx);
    if (code == 592) {
        call(ctx, func_001E7530, self, held_holder(mode), object, 0u);
    } else {
        call(ctx, func_001E8090, self, mode, object, code);
    }
}

// Without a battle the held object is never polled.
GUEST_FUNCTION2(0x00347790, 0x40, 0x0034C810, 0x40, func_00347790) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    if (ld<u32>(ctx, battle_state_ptr) != 0) call(ctx, func_001E7430, self, held_holder(mode));
}

GUEST_FUNCTION2(0x003478D0, 0x50, 0x0034C950, 0x50, func_003478D0) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_held_companion, self));
}
GUEST_FUNCTION2(0x00347820, 0xB0, 0x0034C8A0, 0xB0, func_00347820) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_held_companion, self);
}
GUEST_FUNCTION2(0x00347920, 0x10, 0x0034C9A0, 0x10, func_00347920) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION2(0x00347930, 0xA0, 0x0034C9B0, 0xA0, func_00347930) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_held_companion, self));
}

}  // namespace guest
