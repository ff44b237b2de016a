// The ModeManager's methods in this area: the light, lit-flag and colour slots that pass the
// element's own work on to the current game mode and its companion, plain forwarders, empty
// methods, and the ModeManager's destructor.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {

// The element work, then the mode's and the companion's slots with the same argument.
void forward(GuestContext* ctx, GuestFunction work, u32 mode_slot, u32 companion_slot, u32 self) {
    u32 m = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (work) call(ctx, work, self, m, a1);
    u32 mode = ModeManager::mode.get(ctx, m);
    if (mode != 0) vcall(ctx, mode, ModeManager::mode_vtable, mode_slot, self, a1, a2);
    u32 companion = ModeManager::companion.get(ctx, m);
    if (companion != 0) vcall(ctx, companion, ModeManager::companion_vtable, companion_slot, self, a1, a2);
}
}  // namespace

GUEST_FUNCTION_EU(0x001954F0, 0x70, func_001954F0) { forward(ctx, func_003239E0, 88, 44, self); }
GUEST_FUNCTION_EU(0x00194F40, 0x70, func_00194F40) { forward(ctx, func_003239C0, 92, 48, self); }
GUEST_FUNCTION_EU(0x00195580, 0x70, func_00195580) { forward(ctx, func_003239A0, 96, 52, self); }
GUEST_FUNCTION_EU(0x00194FD0, 0x70, func_00194FD0) { forward(ctx, func_001593A0, 104, 60, self); }
GUEST_FUNCTION_EU(0x0019C310, 0x60, func_0019C310) { forward(ctx, nullptr, 40, 36, self); }
GUEST_FUNCTION_EU(0x0019C380, 0x60, func_0019C380) { forward(ctx, nullptr, 44, 40, self); }
GUEST_FUNCTION_EU(0x0019CC30, 0x70, func_0019CC30) { forward(ctx, nullptr, 100, 56, self); }

GUEST_FUNCTION_EU(0x00194C80, 0x20, func_00194C80) { jump(ctx, func_001E6290); }

GUEST_FUNCTION_EU(0x00194FB0, 0x10, func_00194FB0) {}
GUEST_FUNCTION_EU(0x00194FC0, 0x10, func_00194FC0) {}
GUEST_FUNCTION_EU(0x00195040, 0x10, func_00195040) {}
GUEST_FUNCTION_EU(0x00195050, 0x10, func_00195050) {}
GUEST_FUNCTION_EU(0x00195560, 0x10, func_00195560) {}
GUEST_FUNCTION_EU(0x00195570, 0x10, func_00195570) {}
GUEST_FUNCTION_EU(0x001955F0, 0x10, func_001955F0) {}
GUEST_FUNCTION_EU(0x00195600, 0x10, func_00195600) {}
GUEST_FUNCTION_EU(0x0019C370, 0x10, func_0019C370) {}
GUEST_FUNCTION_EU(0x0019C3E0, 0x10, func_0019C3E0) {}
GUEST_FUNCTION_EU(0x0019C3F0, 0x10, func_0019C3F0) {}
GUEST_FUNCTION_EU(0x0019CCA0, 0x10, func_0019CCA0) {}
GUEST_FUNCTION_EU(0x0019CCB0, 0x10, func_0019CCB0) {}
GUEST_FUNCTION_EU(0x0019D210, 0x10, func_0019D210) {}

GUEST_FUNCTION_EU(0x0019AB60, 0xE0, func_0019AB60) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    ModeManager::vtable.set(ctx, o, ModeManager::vt_manager);
    u32 root = ModeManager::root.get(ctx, o);
    RootObject::vtable.set(ctx, root, ModeManager::vt_root);
    ModeManager::vt_432.set(ctx, o, ModeManager::vt_second);
    ModeManager::vt_760.set(ctx, o, ModeManager::vt_task);
    RootObject::adjust.set(ctx, root, (s32)(o + ModeManager::root_base - root));
    vcall(ctx, o, ModeManager::vtable.offset, 12, self);
    call(ctx, func_001E6920, self, o, 0u);
    if (flags != 0) {
        // In charge of the virtual base: the RootObject at +4096 is released here.
        u32 base = o + ModeManager::root_base;
        RootObject::vtable.set(ctx, base, RootObject::vt_root);
        vcall(ctx, base, RootObject::vtable.offset, 12, self);
    }
    if (frees(flags)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

}  // namespace guest
