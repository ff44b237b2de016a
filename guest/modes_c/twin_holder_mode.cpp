// The twin holder mode: two objects handed by events, each kept until it reports that it has
// finished, and let go by the release steps.
#include "guest/modes_c/modes_c.h"

namespace guest {

namespace TwinHolderMode {
constexpr u32 first = 144, second = 152;  // ObjectHolders, both released through the object's slot +88
constexpr u32 size = 160;
constexpr u32 vt_twin = 0x004DEB40;
constexpr u16 code_first = 308, code_second = 309;
}  // namespace TwinHolderMode

u32 modes_c_destroy_mode(GuestContext* ctx, u32 mode, u32 flags, u32 vtable, u32 ra) {
    if (mode == 0) return 0;
    GameMode::vtable.set(ctx, mode, vtable);
    mode_destroy_base(ctx, mode, ra);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, mode);
    return mode;
}

// func_0032DD50(mode, owner): the constructor.
GUEST_FUNCTION_EU(0x0032DD50, 0x60, func_0032DD50) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, TwinHolderMode::vt_twin);
    for (u32 h = TwinHolderMode::first; h <= TwinHolderMode::second; h += ObjectHolder::size) {  // no poll: two holders
        ObjectHolder::object.set(ctx, mode + h, 0);
        ObjectHolder::keep.set(ctx, mode + h, 0);
    }
    call(ctx, func_001E75C0, self, mode + TwinHolderMode::first);
    call(ctx, func_001E75C0, self, mode + TwinHolderMode::second);
    ret(ctx, mode);
}

// func_0032DB90(mode, flags): the deleting destructor; the holders are emptied by the release steps.
GUEST_FUNCTION_EU(0x0032DB90, 0xB0, func_0032DB90) {
    ret(ctx, modes_c_destroy_mode(ctx, arg<0>(ctx), arg<1>(ctx), TwinHolderMode::vt_twin, self));
}

// func_0032DC40(mode): the release step.
GUEST_FUNCTION_EU(0x0032DC40, 0x40, func_0032DC40) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E74C0, self, mode + TwinHolderMode::first);
    call(ctx, func_001E74C0, self, mode + TwinHolderMode::second);
    call(ctx, func_001E7100, self, mode);
}

// func_0032DC80(mode): the second release step, without the base's.
GUEST_FUNCTION_EU(0x0032DC80, 0x30, func_0032DC80) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E74C0, self, mode + TwinHolderMode::first);
    call(ctx, func_001E74C0, self, mode + TwinHolderMode::second);
}

// func_0032DCB0(mode, object, code): the event handler.
GUEST_FUNCTION_EU(0x0032DCB0, 0x60, func_0032DCB0) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx);
    u16 code = (u16)arg<2>(ctx);
    if (code == TwinHolderMode::code_second) {
        call(ctx, func_001E7530, self, mode + TwinHolderMode::second, object, 0u);
    } else if (code == TwinHolderMode::code_first) {
        call(ctx, func_001E7530, self, mode + TwinHolderMode::first, object, 0u);
    } else {
        call(ctx, func_001E8090, self, mode, object, (u32)code);
    }
}

// func_0032DD10(mode, step): the per-frame update; the holders are polled only during a battle.
GUEST_FUNCTION_EU(0x0032DD10, 0x40, func_0032DD10) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    call(ctx, func_001E7430, self, mode + TwinHolderMode::first);
    call(ctx, func_001E7430, self, mode + TwinHolderMode::second);
}

}  // namespace guest
