// The clash event's driver layer: its constructor and set-up, the entries through which the
// battle starts, redirects and ends the event, and the per-frame step that sequences the event's
// phases through a seven-state word.
#include "guest/clash_event/clash_event.h"
#include "guest/modes_b/modes_b.h"

namespace guest {

namespace {
constexpr u32 clash_driver_table = 0x004B84D0;  // seven case addresses, by state
constexpr u32 clash_driver_states = 7;
// The case bodies' offsets in the step, in their order in the code.
constexpr u32 clash_driver_cases[] = {0x3C, 0x44, 0x64, 0x74, 0x90, 0xA8, 0xB0};
}  // namespace

GUEST_DECLARE_EU(func_001C49D0);  // base part constructor
GUEST_DECLARE2(func_001C4420, 0x001C4420, 0x001C5D30);  // create the event's objects
GUEST_DECLARE2(func_001C25B0, 0x001C25B0, 0x001C3D30);  // first start step
GUEST_DECLARE2(func_001C2280, 0x001C2280, 0x001C3950);  // display objects for the current state
GUEST_DECLARE_EU(func_00158340);  // display entry select
GUEST_DECLARE2(func_001C2ED0, 0x001C2ED0, 0x001C46C0);  // start an action for a side
GUEST_DECLARE_EU(func_001C39F0);  // parts still busy
GUEST_DECLARE2(func_001BFE20, 0x001BFE20, 0x001C13B0);  // the event's frame dispatcher
GUEST_DECLARE2(func_001C2080, 0x001C2080, 0x001C3750);  // closing step
GUEST_DECLARE_EU(func_001C15D0);  // display close
GUEST_DECLARE_EU(func_001C1DF0);  // closing objects finished
GUEST_DECLARE_EU(func_001C1580);  // display end
GUEST_DECLARE_EU(func_001C1990);  // display and record clean-up
GUEST_DECLARE_EU(func_001C1620);  // release the event's objects

GUEST_FUNCTION_EU(0x00324080, 0x40, func_00324080) {
    u32 e = arg<0>(ctx);
    call(ctx, func_001C49D0, self, e);
    st<u32>(ctx, e + NovaburstEvent::vtable, NovaburstEvent::vt_event);
    NovaburstEvent::busy.set(ctx, e, 0);
    NovaburstEvent::setup_word.set(ctx, e, 0);
    NovaburstEvent::setup_word2.set(ctx, e, 0);
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x00324050, 0x30, func_00324050) {
    u32 e = arg<0>(ctx);
    call(ctx, func_001C4420, self, e);
    NovaburstEvent::busy.set(ctx, e, 0);
}

GUEST_FUNCTION_EU(0x00323F70, 0x70, func_00323F70) {
    u32 e = arg<0>(ctx);
    NovaburstEvent::busy.set(ctx, e, 3);
    call(ctx, func_001C25B0, self, e);
    call(ctx, func_001C2280, self, e, NovaburstEvent::setup_word.get(ctx, e), NovaburstEvent::setup_word2.get(ctx, e));
    for (u32 side = 0; side < 2; ++side) {  // no poll: two fighters
        u32 f = NovaburstEventBase::fighter.get(ctx, e + 4 * side);
        if (f != 0) call(ctx, func_00158340, self, f + Fighter::display_part, 0u);
    }
}

GUEST_FUNCTION_EU(0x00323FE0, 0x50, func_00323FE0) {
    u32 e = arg<0>(ctx), code = arg<1>(ctx) & 0xFFFF;
    u32 side = arg<2>(ctx) == NovaburstEventBase::fighter.get(ctx, e) ? 0u : 1u;
    call(ctx, func_001C2ED0, self, e, side, code);
    NovaburstEvent::busy.set(ctx, e, 1);
}

GUEST_FUNCTION_EU(0x00323F60, 0x10, func_00323F60) { NovaburstEvent::busy.set(ctx, arg<0>(ctx), 4); }

// Runs the case bodies from the one at `at` (an offset in the step), falling through as they do.
static u32 clash_driver_run(GuestContext* ctx, u32 e, u32 at, u32 frame, u32 ra) {
    switch (at) {
    case 0x3C: return 1;
    case 0x44:
        if (call(ctx, func_001C39F0, ra, e) == 0) NovaburstEvent::busy.set(ctx, e, 2);
        return 0;
    case 0x64:
        if (call(ctx, func_001BFE20, ra, e, frame) != 0) return 0;
        [[fallthrough]];
    case 0x74:
        call(ctx, func_001C2080, ra, e, NovaburstEvent::setup_word.get(ctx, e));
        call(ctx, func_001C15D0, ra, e);
        NovaburstEvent::busy.set(ctx, e, 5);
        [[fallthrough]];
    case 0x90:
        if (call(ctx, func_001C1DF0, ra, e) == 0) return 0;
        NovaburstEvent::busy.set(ctx, e, 6);
        [[fallthrough]];
    case 0xA8: return 1;
    default: return 0;  // 0xB0
    }
}

// One frame: the state selects a case body through the executable's jump table.
GUEST_FUNCTION_EU(0x00323E90, 0xD0, func_00323E90) {
    u32 e = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 frame = f.at(0);
    st_f(ctx, frame, arg_f<0>(ctx));
    u32 at = 0;
    for (u32 c : clash_driver_cases)  // no poll: seven entries
        if (entry == self + c) at = c;
    if (at == 0) {
        u32 state = NovaburstEvent::busy.get(ctx, e);
        if (state >= clash_driver_states) return ret(ctx, 0);
        u32 target = ld<u32>(ctx, clash_driver_table + 4 * state);
        for (u32 c : clash_driver_cases)  // no poll: seven entries
            if (target == self + c) at = c;
        if (at == 0) fatal(ctx, "func_00323E90: state %u jumps to %08X, which is none of its cases", state, target);
    }
    ret(ctx, clash_driver_run(ctx, e, at, frame, self));
}
GUEST_ENTRY_EU(0x00323ECC, func_00323E90);
GUEST_ENTRY_EU(0x00323ED4, func_00323E90);
GUEST_ENTRY_EU(0x00323EF4, func_00323E90);
GUEST_ENTRY_EU(0x00323F04, func_00323E90);
GUEST_ENTRY_EU(0x00323F20, func_00323E90);
GUEST_ENTRY_EU(0x00323F38, func_00323E90);
GUEST_ENTRY_EU(0x00323F40, func_00323E90);

GUEST_FUNCTION_EU(0x00323E60, 0x30, func_00323E60) {
    u32 e = arg<0>(ctx);
    call(ctx, func_001C1580, self, e);
    call(ctx, func_001C1990, self, e);
    NovaburstEvent::busy.set(ctx, e, 0);
}

GUEST_FUNCTION_EU(0x00324030, 0x20, func_00324030) { call(ctx, func_001C1620, self, arg<0>(ctx)); }

}  // namespace guest
