// The scene's draw layers by number, its main-phase test, and its fade control: created at the
// start and reached by two forwarding methods.
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/screens.h"

namespace guest {

// Maps a layer number to the address of a part inside the object that owns it, answers whether the
// scene has reached step 4 of phase 1, and keeps a fade control for the scene. The fade control's
// pointer lives at scene offset 868: func_001A0DE0 allocates and stores it, and the two forwarders
// load it from there, so the creation has to run first.
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_00178800, 0x00178800, 0x001796D0);  // ScreenFade constructor
GUEST_DECLARE2(func_00178760, 0x00178760, 0x00179630);  // the fade element's constructor
GUEST_DECLARE2(func_0030D290, 0x0030D290, 0x00312190);  // the fade control's set-up
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // a timed fade
GUEST_DECLARE2(func_0030D110, 0x0030D110, 0x00311FF0);  // its colour applied

namespace {
constexpr u32 layers_table = 0x004958C0;
constexpr u32 layers_fade = 868;

// A null owner gives 0 rather than a small false address such as 672, so the result can still be
// tested for null.
u32 layers_member(GuestContext* ctx, u32 pointer, u32 offset) { return pointer != 0 ? pointer + offset : 0u; }
u32 layers_system_view(GuestContext* ctx, u32 self) { return layers_member(ctx, ld<u32>(ctx, call(ctx, func_00139590, self) + 8), 672); }
}  // namespace

// The cases stand inside the function; the layer table reaches them.
GUEST_FUNCTION_EU(0x001A0CA0, 0xC0, func_001A0CA0) {
    // Offsets of the case bodies from the function's start, in the order of the switch below:
    // 0x001A0CA0 + 0x2c is 0x001A0CCC, the first entry registered after the function.
    static constexpr u32 bodies[5] = {0x2c, 0x48, 0x64, 0x7c, 0x94};
    static bool logged;
    if (entry != 0) fatal(ctx, "scene draw layer entered at its case %08X", entry);
    u32 s = arg<0>(ctx), layer = arg<1>(ctx);
    // The table is read for layers 0 to 7; a higher number takes case 4, the system view, without
    // a lookup.
    s32 c = layer >= 8 ? 4 : screens_switch_case(ld<u32>(ctx, layers_table + 4 * layer), self, bodies, 5, "scene draw layer", logged);
    u32 layout = ld<u32>(ctx, s + 160);
    switch (c) {
        case 0: return ret(ctx, layers_member(ctx, ld<u32>(ctx, layout + 28), 64));
        case 1: return ret(ctx, layers_member(ctx, ld<u32>(ctx, layout + 256), 672));
        case 2: return ret(ctx, layers_member(ctx, ld<u32>(ctx, s + 856), 672));
        case 3: return ret(ctx, layers_member(ctx, ld<u32>(ctx, s + 852), 672));
        case 4: return ret(ctx, layers_system_view(ctx, self));
        default: return ret(ctx, 0);
    }
}
GUEST_ENTRY_EU(0x001A0CCC, func_001A0CA0);
GUEST_ENTRY_EU(0x001A0CE8, func_001A0CA0);
GUEST_ENTRY_EU(0x001A0D04, func_001A0CA0);
GUEST_ENTRY_EU(0x001A0D1C, func_001A0CA0);
GUEST_ENTRY_EU(0x001A0D34, func_001A0CA0);

GUEST_FUNCTION_EU(0x001A0D60, 0x40, func_001A0D60) {
    u32 s = arg<0>(ctx);
    ret(ctx, ScriptedScene::phase.get(ctx, s) == 1 && Task::step.get(ctx, s) >= 4 ? 1u : 0u);
}

GUEST_FUNCTION_EU(0x001A0DE0, 0x80, func_001A0DE0) {
    u32 s = arg<0>(ctx);
    u32 b = call(ctx, func_00100670, self, 768u);
    if (b == 0) fatal(ctx, "scene fade control (func_001A0DE0): no memory for a 768-byte fade control");
    // Two objects are built inside the one 768-byte block, at offsets 16 and 432, before the
    // set-up call receives the block.
    call(ctx, func_00178800, self, b + 16);
    call(ctx, func_00178760, self, b + 432, 1u);
    st<u32>(ctx, s + layers_fade, b);
    u32 view = layers_system_view(ctx, self);
    call(ctx, func_0030D290, self, ld<u32>(ctx, s + layers_fade), view, fsub(ld_f(ctx, fade_depth_base), 1.0f));
}

GUEST_FUNCTION_EU(0x001A0DA0, 0x20, func_001A0DA0) {
    // Replacing A0 alone leaves the caller's other arguments in their registers for the function
    // jumped to.
    set_reg(ctx, A0, ld<u32>(ctx, arg<0>(ctx) + layers_fade));
    jump(ctx, func_0030CCB0);
}

GUEST_FUNCTION_EU(0x001A0DC0, 0x20, func_001A0DC0) {
    set_reg(ctx, A0, ld<u32>(ctx, arg<0>(ctx) + layers_fade));
    jump(ctx, func_0030D110);
}

}  // namespace guest
