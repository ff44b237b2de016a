// The clash event's small entry points: the per-state refresh of the fighters' character mode
// objects, the battle display groups, a FRAME state packet, a setter and two constant methods;
// and the mode manager's answer to its root object's show/hide call.
#include "guest/clash_event/clash_event.h"

namespace guest {

namespace {
// Passes state changes on to the fighters, the display groups and the mode manager's parts. The
// refresh turns the event's state into a case through a table of code addresses, and each case
// picks the flags for the two sides. Missing optional objects are skipped quietly, but a table
// word outside the known cases stops the program.
constexpr u32 small_state_table = 0x004A8290;
void small_refresh(GuestContext* ctx, u32 e, u32 side, u32 flag, u32 self) {
    u32 f = ld<u32>(ctx, e + 280 + 4 * side);
    // The fighter comes from the words func_001C4080 fills. A mode other than 32 is left alone.
    if (f != 0 && Fighter::mode_id.get(ctx, f) == 32) call(ctx, func_00344910, self, ld<u32>(ctx, f + 4144), flag);
}
void small_groups(GuestContext* ctx, GuestFunction fn, u32 self) {
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b == 0) return;
    call(ctx, fn, self, call(ctx, func_002F95E0, self, b), 15u, 30.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x001B8F30, 0x120, func_001B8F30) {
    u32 e = arg<0>(ctx), first = arg<1>(ctx), second = arg<2>(ctx);
    u32 offset;
    if (entry != 0) {
        // Entered at one of the table's targets, the method takes its case from that address; the
        // arguments are still read from the argument registers.
        offset = entry - self;
    } else {
        u32 state = (u32)NovaburstEventBase::state.get(ctx, e);
        // The unsigned compare turns away negative states as well as the resting 362, so the table
        // is read only at 0 to 30.
        if (state >= 31) return;
        offset = ld<u32>(ctx, small_state_table + 4 * state) - self;
    }
    // Here the first side gets 0 and the second 1; at 0xA8 both get 1, and 0x108 does nothing.
    if (offset == 0x40) {
        small_refresh(ctx, e, first, 0, self);
        small_refresh(ctx, e, second, 1, self);
    } else if (offset == 0xA8) {
        small_refresh(ctx, e, first, 1, self);
        small_refresh(ctx, e, second, 1, self);
    } else if (offset != 0x108) {
        fatal(ctx, "clash refresh: state table word %08X is none of its cases", offset + self);
    }
}
GUEST_ENTRY_EU(0x001B8F70, func_001B8F30);
GUEST_ENTRY_EU(0x001B8FD8, func_001B8F30);
GUEST_ENTRY_EU(0x001B9038, func_001B8F30);

GUEST_FUNCTION_EU(0x001B8EB0, 0x40, func_001B8EB0) { small_groups(ctx, func_0031A010, self); }
GUEST_FUNCTION_EU(0x001B8EF0, 0x40, func_001B8EF0) { small_groups(ctx, func_0031A2A0, self); }
GUEST_FUNCTION_EU(0x001B8E80, 0x30, func_001B8E80) { call(ctx, func_002B0E70, self, arg<0>(ctx), 0u, 0u, 0u, 0u); }
GUEST_FUNCTION_EU(0x001B9DF0, 0x10, func_001B9DF0) { st<u32>(ctx, arg<0>(ctx) + 944, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x001BA930, 0x10, func_001BA930) {}
GUEST_FUNCTION_EU(0x001BA940, 0x10, func_001BA940) { ret(ctx, 0); }

GUEST_FUNCTION_EU(0x001C0FA0, 0x70, func_001C0FA0) {
    u32 part = arg<0>(ctx), flag = arg<1>(ctx);
    u32 mode = ld<u32>(ctx, part + 4016);
    if (mode != 0) vcall(ctx, mode, 132, 40, self, flag);
    u32 display = ld<u32>(ctx, part + 2260);
    if (display != 0) {
        u32 root = ld<u32>(ctx, display + 256);
        vcall(ctx, root, 16, 28, self, flag);
    }
    // Only the low byte is kept, so a flag of 0x100 would store 0. The object at +256 must exist,
    // unlike the two before it.
    st<u8>(ctx, ld<u32>(ctx, part + 256) + 8, (u8)flag);
}

}  // namespace guest
