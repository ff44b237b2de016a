#include "tests/guest/bringup/command_fixture.h"

namespace command_fixture {
u16 g_live_held;
}  // namespace command_fixture

// Stand-ins for the frame core's pad functions, linked directly as that area's own will be once
// it is built: the ring entry offset slots behind the write index (the ring length added until it
// is not negative), the PadTask, and the held word of the test's live pad.
namespace guest {
GUEST_FUNCTION_EU(0x0013E260, 0x60, func_0013E260) {
    u32 ring = arg<0>(ctx);
    s16 index = (s16)(ld<u16>(ctx, ring + 8) - (u16)arg<1>(ctx));
    s16 length = (s16)ld<u16>(ctx, ring);
    while (index < 0) {
        poll(ctx);
        index = (s16)(index + length);
    }
    ret(ctx, ld<u32>(ctx, ring + 4) + 6 * (u32)index);
}
GUEST_FUNCTION_EU(0x00138DE0, 0x10, func_00138DE0) { ret(ctx, 0x00652000); }
GUEST_FUNCTION_EU(0x0013E080, 0x50, func_0013E080) { ret(ctx, command_fixture::g_live_held); }
}  // namespace guest

namespace command_fixture {

using namespace guest;

namespace {
u32 g_next_steps;
}  // namespace

void install(testing_support::GuestHarness& h) {
    GuestContext* ctx = &h.ctx;
    g_live_held = 0;
    g_next_steps = k_steps;
    CommandInputHistory::port.set(ctx, k_history, 0);
    st<u16>(ctx, k_history + 4, 80);
    st<u32>(ctx, k_history + 8, k_entries);
    st<u16>(ctx, k_history + 12, 0);
    for (u32 i = 0; i < 80 * 6; ++i) st<u8>(ctx, k_entries + i, 0);  // no poll: host set-up
    static constexpr u16 buttons[6] = {BTN_A, BTN_B, 0x0400, 0x0800, 0x1000, 0x2000};  // +2 .. +12
    for (u32 port = 0; port < 2; ++port)
        for (u32 i = 0; i < 6; ++i) st<u16>(ctx, button_assignment + 18 * port + 2 + 2 * i, buttons[i]);  // no poll: host set-up
}

void append(GuestContext* ctx, u16 held, u16 pressed) {
    u16 w = ld<u16>(ctx, k_history + 12);
    u32 e = k_entries + 6 * w;
    PadHistoryEntry::held.set(ctx, e, held);
    PadHistoryEntry::pressed.set(ctx, e, pressed);
    PadHistoryEntry::released.set(ctx, e, 0);
    w = (u16)((w + 1) % 80);
    st<u16>(ctx, k_history + 12, w);
    u32 next = k_entries + 6 * w;
    PadHistoryEntry::held.set(ctx, next, 0);
    PadHistoryEntry::pressed.set(ctx, next, 0);
    PadHistoryEntry::released.set(ctx, next, 0);
}

void command(GuestContext* ctx, u32 id, const std::vector<Step>& steps) {
    u32 at = g_next_steps;
    g_next_steps += 8 * (u32)steps.size() + 8;
    st<u16>(ctx, command_input_table + 8 * id, (u16)steps.size());
    st<u32>(ctx, command_input_table + 8 * id + 4, at);
    for (u32 i = 0; i < steps.size(); ++i) {  // no poll: host set-up
        st<u16>(ctx, at + 8 * i, steps[i].press);
        st<u16>(ctx, at + 8 * i + 2, steps[i].hold);
        st<u16>(ctx, at + 8 * i + 4, steps[i].release);
        st<u16>(ctx, at + 8 * i + 6, steps[i].time);
    }
}

u32 match(GuestContext* ctx, u32 id, u32 facing, u32 consume) { return call(ctx, func_0023BA90, 0, k_history, facing, id, consume); }

}  // namespace command_fixture
