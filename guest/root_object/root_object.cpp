// RootObject and its draw entry, and the ModelPartSlot of the model builders. A drawn entry
// retires two frames after its draw request.
#include "guest/root_object/root_object.h"
#include "port/hooks.h"

namespace guest {

namespace {
constexpr u32 vt_model_part_slot = 0x004C8A80;

// State 2 becomes 3 once the frame counter is two or more frames from the stamp.
void root_object_retire(GuestContext* ctx, u32 root, u32 self) {
    if (RootObject::state.get(ctx, root) != 2) return;
    u32 system = call(ctx, func_00139590, self);
    s32 counter = ld<s32>(ctx, system + 40);
    s32 d = (s32)call_at(ctx, func_00123E98, 0x00123EB0, self, (u32)(RootObject::stamp.get(ctx, root) - counter));
    if (d >= 2) RootObject::state.set(ctx, root, 3);
}

void root_object_slot_empty(GuestContext* ctx, u32 p) {
    for (u32 i = 0; i < 12; ++i) st<u8>(ctx, p + 8 + i, 0xFF);  // no poll: twelve bytes
}
}  // namespace

GUEST_FUNCTION2(0x00141AA0, 0x30, 0x00141C80, 0x30, func_00141AA0) {
    u32 root = arg<0>(ctx);
    RootObject::vtable.set(ctx, root, RootObject::vt_root);
    RootObject::state.set(ctx, root, 0);
    RootObject::entry_flag.set(ctx, root, 0);
    RootObject::hidden.set(ctx, root, 0);
    RootObject::stamp.set(ctx, root, 0);
    ret(ctx, root);
}

// The readiness query; the select screen's strip hook sees every call first.
GUEST_FUNCTION2(0x001419B0, 0x60, 0x00141B90, 0x60, func_001419B0) {
    csel_strip_hook_b(ctx);
    u32 root = arg<0>(ctx);
    root_object_retire(ctx, root, self);
    ret(ctx, RootObject::state.get(ctx, root));
}

GUEST_FUNCTION_EU(0x00141A10, 0x90, func_00141A10) {
    u32 root = arg<0>(ctx);
    root_object_retire(ctx, root, self);
    RootObject::state.set(ctx, root, 0);
    RootObject::entry_flag.set(ctx, root, 0);
}

GUEST_FUNCTION_EU(0x00141890, 0x60, func_00141890) {
    u32 p = arg<0>(ctx);
    st<u32>(ctx, p + 24, vt_model_part_slot);
    st<u32>(ctx, p + 0, 0);
    st<u32>(ctx, p + 4, 0);
    root_object_slot_empty(ctx, p);
    st<u32>(ctx, p + 20, 0);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x001418F0, 0xC0, func_001418F0) {
    u32 p = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (p == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, p + 24, vt_model_part_slot);
    u32 o = call(ctx, func_00141500, self, p);
    if (o != 0) vcall(ctx, o, 0, 24, self, 1u);
    st<u32>(ctx, p + 20, 0);
    st<u32>(ctx, p + 4, 0);
    root_object_slot_empty(ctx, p);
    st<u32>(ctx, p + 0, 0);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x001417A0, 0x10, func_001417A0) { st<u32>(ctx, arg<0>(ctx), arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x001417B0, 0xE0, func_001417B0) {
    u32 p = arg<0>(ctx);
    u32 a = arg<1>(ctx);
    u32 flag = arg<2>(ctx);
    st<u32>(ctx, p, 0);
    const bool tests[6] = {ld<u16>(ctx, a + 0) == 2,      ld<u16>(ctx, a + 4) != 0xFFFF, ld<u32>(ctx, a + 16) != 0,
                           ld<u32>(ctx, a + 20) != 0,    ld<u32>(ctx, a + 28) != 0,      ld<u32>(ctx, a + 32) != 0};
    for (u32 i = 0; i < 6; ++i)  // no poll: six bits
        if (tests[i]) st<u32>(ctx, p, ld<u32>(ctx, p) | (1u << (4 * i)));
    if (flag == 0 || (ld<u16>(ctx, a + 8) & 8) == 0) return;
    u32 w = ld<u32>(ctx, p) | 0x1000000;
    st<u32>(ctx, p, w);
    st<u32>(ctx, p, w & ~0x1010u);
}

}  // namespace guest
