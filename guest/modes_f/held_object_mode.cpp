// The held-object mode: one factory object handed over by an event and kept until it finishes
// (polled while a battle exists) or the mode lets it go; and its companion.
#include "guest/modes_f/modes_f.h"

namespace guest {

namespace {
constexpr ModesECompanionClass k_held_companion = {0x004DF5E0, 0x004BA708, 0x004A8E30, func_001E8960};
}  // namespace

GUEST_FUNCTION_EU(0x003477D0, 0x50, func_003477D0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, HeldObjectMode::vt_mode);
    ObjectHolder::object.set(ctx, mode + HeldObjectMode::holder, 0);
    ObjectHolder::keep.set(ctx, mode + HeldObjectMode::holder, 0);
    call(ctx, func_001E75C0, self, mode + HeldObjectMode::holder);
    ret(ctx, mode);
}

// The held object stays: the release methods, the poll or a later event let it go.
GUEST_FUNCTION_EU(0x00347650, 0xB0, func_00347650) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) GameMode::vtable.set(ctx, mode, HeldObjectMode::vt_mode);
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION_EU(0x00347700, 0x30, func_00347700) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E74C0, self, mode + HeldObjectMode::holder);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION_EU(0x00347730, 0x20, func_00347730) {
    call(ctx, func_001E74C0, self, arg<0>(ctx) + HeldObjectMode::holder);
}

GUEST_FUNCTION_EU(0x00347750, 0x40, func_00347750) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), code = arg<2>(ctx);
    if (code == 592) {
        call(ctx, func_001E7530, self, mode + HeldObjectMode::holder, object, 0u);
    } else {
        call(ctx, func_001E8090, self, mode, object, code);
    }
}

// Without a battle the held object is never polled.
GUEST_FUNCTION_EU(0x00347790, 0x40, func_00347790) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    if (ld<u32>(ctx, modes_e_battle_state) != 0) call(ctx, func_001E7430, self, mode + HeldObjectMode::holder);
}

GUEST_FUNCTION_EU(0x003478D0, 0x50, func_003478D0) {
    ret(ctx, modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_held_companion, self));
}
GUEST_FUNCTION_EU(0x00347820, 0xB0, func_00347820) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_held_companion, self);
}
GUEST_FUNCTION2(0x00347920, 0x10, 0x0034C9A0, 0x10, func_00347920) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x00347930, 0xA0, func_00347930) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_held_companion, self));
}

}  // namespace guest
