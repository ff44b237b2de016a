// The clash event's per-frame entry: runs the phase code of the scene word, lets the scene's
// companion, the battle and the fighters follow it, runs the cue step while the scene goes on, and
// ends the scene (scene word 362) when its code reports the end.
#include "guest/clash_event/clash_event.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE2(func_001BB570, 0x001BB570, 0x001BC890);  // counter phase (scenes 0 to 2)
GUEST_DECLARE_EU(func_001B9F00);  // phase code of scenes 8 and 9
GUEST_DECLARE2(func_001BD330, 0x001BD330, 0x001BE8D0);  // scene-10 contest phase
GUEST_DECLARE_EU(func_001BD170);  // scene 30 and the generic scenes
GUEST_DECLARE_EU(func_001BD040);  // scene 35
GUEST_DECLARE2(func_001BE9C0, 0x001BE9C0, 0x001C0010);  // scenes 40 to 43
GUEST_DECLARE_EU(func_001BF270);  // cue step
GUEST_DECLARE_EU(func_002F6BF0);  // battle: the clash may go on
GUEST_DECLARE_EU(func_002EA0E0);  // fighter follows the contest cut
GUEST_DECLARE_EU(func_002EA120);  // fighter follows the scene-30 cut
GUEST_DECLARE2(func_00163DF0, 0x00163DF0, 0x001649F0);  // layout solver of a placed object

namespace {
constexpr s32 scene_none = 362;

struct SceneRoute {
    GuestFunction code;
    bool follows;          // companion, battle step and side calls
    GuestFunction side;    // 0: no side call
};

SceneRoute dispatch_route(s32 scene) {
    switch (scene) {
    case 0: case 1: case 2: return {func_001BB570, false, nullptr};
    case 8: case 9: return {func_001B9F00, false, nullptr};
    case 10: return {func_001BD330, true, func_002EA0E0};
    case 30: return {func_001BD170, true, func_002EA120};
    case 35: return {func_001BD040, true, nullptr};
    case 40: case 41: case 42: case 43: return {func_001BE9C0, true, nullptr};
    default: return {func_001BD170, true, nullptr};
    }
}
}  // namespace

namespace {
void dispatch_sides(GuestContext* ctx, u32 e, GuestFunction side, u32 from, u32 self) {
    for (u32 s = from; s < 2; ++s) {  // no poll: two sides
        u32 fighter = NovaburstEventBase::fighter.get(ctx, e + 4 * s);
        u32 cut = ld<u32>(ctx, e + 80);
        if (fighter == 0 || cut == 0) continue;
        Frame f(ctx, 0x10);
        st128(ctx, f.at(0), ld128(ctx, cut + 16));
        call(ctx, side, self, fighter, f.at(0));
    }
}
void dispatch_battle_step(GuestContext* ctx, u32 step, u32 self) {
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0 && (is_jp() || call(ctx, func_002F6BF0, self, b) != 0)) call(ctx, func_002F6B90, self, b, ld_f(ctx, step));
}
// Step 6 and the end branch: the cue step while the scene goes on, else the fighters' clash
// elements off and no scene.
void dispatch_finish(GuestContext* ctx, u32 e, u32 r, u32 self) {
    if (r != 0) {
        call(ctx, func_001BF270, self, e, e);
        u32 extra = NovaburstEventBase::record_set.get(ctx, e);
        if (extra != 0) call(ctx, func_001BF270, self, e, extra);
        ret(ctx, r);
        return;
    }
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        u32 fighter = NovaburstEventBase::fighter.get(ctx, e + 4 * s);
        if (fighter != 0 && Fighter::mode_id.get(ctx, fighter) == 32)
            call(ctx, func_00344910, self, ld<u32>(ctx, fighter + 4144), 0u);
    }
    NovaburstEventBase::state.set(ctx, e, scene_none);
    ret(ctx, 0);
}
void dispatch_frame(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), step = arg<1>(ctx);
    s32 scene = NovaburstEventBase::state.get(ctx, e);
    if (scene == scene_none) {
        ret(ctx, 0);
        return;
    }
    SceneRoute route = dispatch_route(scene);
    u32 r = call(ctx, route.code, self, e, step) & 0xFF;
    if (route.follows) {
        u32 companion = NovaburstEventBase::clip_object.get(ctx, e);
        if (companion != 0) {
            vcall(ctx, companion, 56, 192, self, ld_f(ctx, step));
            u32 cut = ld<u32>(ctx, e + 80);
            if (is_jp() && cut != 0) {
                Frame f(ctx, 0x20);
                st128(ctx, f.at(0), ld128(ctx, cut + 16));
                st128(ctx, f.at(0x10), ld128(ctx, cut + 32));
                call(ctx, func_00163DF0, self, companion, f.at(0), f.at(0x10));
            }
        }
        dispatch_battle_step(ctx, step, self);
        if (route.side != nullptr) dispatch_sides(ctx, e, route.side, 0, self);
    }
    dispatch_finish(ctx, e, r, self);
}
}  // namespace

GUEST_FUNCTION_EU(0x001BFE20, 1088, func_001BFE20) {
    if (entry == 0) {
        dispatch_frame(ctx, self);
        return;
    }
    // The resume points of scene 30's tail, with the registers as the body holds them there.
    u32 e = reg(ctx, S1), step = reg(ctx, S2), r = reg(ctx, S0) & 0xFF;
    u32 at = entry - self;
    if (at == 0x3BC) {
        dispatch_finish(ctx, e, r, self);
        return;
    }
    if (at == 0x1EC || at == 0x1F0) dispatch_battle_step(ctx, step, self);
    u32 from = (at <= 0x200) ? 0 : reg(ctx, S3);
    dispatch_sides(ctx, e, func_002EA120, from, self);
    dispatch_finish(ctx, e, r, self);
}
// Resume points inside the body that the function table lists; nothing in the program enters them.
GUEST_ENTRY_EU(0x001C000C, func_001BFE20);
GUEST_ENTRY_EU(0x001C0010, func_001BFE20);
GUEST_ENTRY_EU(0x001C001C, func_001BFE20);
GUEST_ENTRY_EU(0x001C0020, func_001BFE20);
GUEST_ENTRY_EU(0x001C0028, func_001BFE20);
GUEST_ENTRY_EU(0x001C0030, func_001BFE20);
GUEST_ENTRY_EU(0x001C0034, func_001BFE20);
GUEST_ENTRY_EU(0x001C003C, func_001BFE20);
GUEST_ENTRY_EU(0x001C0050, func_001BFE20);
GUEST_ENTRY_EU(0x001C01DC, func_001BFE20);
GUEST_FUNCTION_JP(0x001C13B0, 1408, func_001BFE20) { dispatch_frame(ctx, self); }

}  // namespace guest
