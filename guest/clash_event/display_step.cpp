// The event's display step on the frame a scene ends: every display member's step, the fade closed,
// the record object set stepped, and each side's collected objects handed over to its fighter.
#include "guest/engine/engine.h"
#include "guest/clash_event/clash_event.h"

namespace guest {

GUEST_DECLARE_EU(func_0022BED0);  // script holder: step the picture tracks
GUEST_DECLARE_EU(func_00194CA0);  // record object set step
GUEST_DECLARE_EU(func_001CA970);  // fighter: empty its object array
GUEST_DECLARE_EU(func_002AAE80);  // pointer array: empty

namespace {

void display_step(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), display = arg<1>(ctx);
    st<u32>(ctx, current_view_ptr, ld<u32>(ctx, e + 64));
    u32 wrapper = NovaburstEventBase::resources.get(ctx, e);
    if (wrapper != 0 && ld<u32>(ctx, wrapper + 4) != 0) call(ctx, func_0022BED0, self, ld<u32>(ctx, wrapper + 4));
    vcall(ctx, e + NovaburstEventBase::panel, 768, 376, self);
    u32 fade = ld<u32>(ctx, e + 272);
    if (fade != 0) vcall(ctx, fade, 80, 20, self, 0u);
    u32 scene = NovaburstEventBase::fade.get(ctx, e);
    if (scene != 0) vcall(ctx, scene, ScreenFadeHolder::vtable.offset, 24, self);
    u32 prompt = NovaburstEventBase::meter.get(ctx, e);
    if (prompt != 0) vcall(ctx, prompt, 120, 16, self);
    vcall(ctx, NovaburstEventBase::end_fade.get(ctx, e), ScreenFadeHolder::vtable.offset, 24, self);
    NovaburstEventBase::end_fade_running.set(ctx, e, 0);
    u32 objects = NovaburstEventBase::prompt.get(ctx, e);
    if (objects != 0) {
        for (s32 i = 0; i < ld<s32>(ctx, e + 1780); ++i) {
            poll(ctx);
            u32 o = objects + 384 * (u32)i;
            vcall(ctx, o, 8, 44, self);
        }
    }
    call(ctx, func_00194CA0, self, e, display);
    u32 extra = NovaburstEventBase::record_set.get(ctx, e);
    if (extra != 0) vcall(ctx, extra, 200, 60, self, display);
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        u32 list = ld<u32>(ctx, e + NovaburstEventBase::side_lists + SideObjectList::size * s);
        u32 f = NovaburstEventBase::fighter.get(ctx, e + 4 * s);
        if (ld<u32>(ctx, list + 16) == 0 || f == 0) continue;
        call(ctx, func_001CA970, self, f + 128);
        for (u32 i = 0; i < ld<u32>(ctx, list + 16); ++i) {
            poll(ctx);
            u32 o = call(ctx, func_002AAE30, self, list, i);
            vcall_args(ctx, f, 404, 140, self, f + 128, o);
        }
        call(ctx, func_002A56C0, self, f + 160);
        call(ctx, func_002AAE80, self, list);
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x001C2080, 504, func_001C2080) { display_step(ctx, self); }
GUEST_FUNCTION_JP(0x001C3750, 504, func_001C2080) { display_step(ctx, self); }

}  // namespace guest
