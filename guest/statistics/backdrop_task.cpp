// The backdrop behind the menu screens: a screen layout showing a packaged scene by preset, the
// preset's colours handed to the owner's view, and the view's camera turned slowly around the
// scene until the owner asks the task to close. Also the screens' text package loader set-up.
#include "guest/character_select/side_panel_view.h"
#include "guest/frame_core/frame_core.h"
#include "guest/libc/libc.h"
#include "guest/screens/scene_layout_slot.h"
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_0013A040);     // Task constructor
GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // rebuild a view transform
GUEST_DECLARE2(func_00161E80, 0x00161E80, 0x00162A80);  // view: colour block
GUEST_DECLARE2(func_00161EA0, 0x00161EA0, 0x00162AA0);  // view: colour settings
GUEST_DECLARE2(func_00162560, 0x00162560, 0x00163160);  // view: colours on
GUEST_DECLARE_EU(func_0016B410);  // layout: select and apply a preset
GUEST_DECLARE_EU(func_00310300);  // two-word record constructor
GUEST_DECLARE_EU(func_00321630);  // acquire a resource slot
GUEST_DECLARE_EU(func_003217E0);  // slot index array
GUEST_DECLARE_EU(func_0035C810);  // per-variant file id
GUEST_DECLARE2(func_00367F80, 0x00367F80, 0x0036E2B0);

namespace {

// Presets 0 to 28 have a 16-byte entry in the colour table; step_start checks the layout's preset
// against this before it reads one.
constexpr u32 preset_count = 29;
constexpr u32 text_file = 1859;

// The BackdropLayout: a screen layout with a state member; its table at +56.
namespace Layout {
constexpr u32 size = SceneLayoutSlot::size;
constexpr Field<u16, 294> preset;
constexpr Field<u32, 408> packets;
constexpr Field<u32, 416> state;  // 1 set up, 4 closing, 5 closed
constexpr Field<u8, 420> stop;
constexpr u32 vptr = 56;
constexpr u32 slot_delete = 44, slot_busy = 156, slot_view_values = 168, slot_update = 192, slot_close = 208;
}  // namespace Layout

constexpr u32 view_vptr = 176, view_slot_value = 80;

KV_INLINE void set_step(GuestContext* ctx, u32 task, u32 step) { st<u16>(ctx, task, (u16)step); }

// Double-precision c x k narrowed to a float, as the guest's soft-float routines do it.
f32 scaled(GuestContext* ctx, u64 c, f64 k, u32 ra) {
    call(ctx, __muldf3, ra, c, __builtin_bit_cast(u64, k));
    call(ctx, func_001222E0, ra, ret64_of(ctx));
    return ret_f_of(ctx);
}

void put4(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

}  // namespace

// The base constructor runs first because the three table words stored next must replace its own.
// The preset, packets and view are not set here: the two setters below supply them, and they must
// do so before the step function first runs.
void backdrop_task_construct(GuestContext* ctx, u32 task, u32 ra) {
    call(ctx, func_0013A040, ra, task, MenuScreenTask::priority);
    st<u32>(ctx, task + 56, rel(0x004E0550, 0x004E6FD0));
    st<u32>(ctx, task + 20, rel(0x004E0558, 0x004E6FD8));
    st<u32>(ctx, task + 36, rel(0x004E0564, 0x004E6FE4));
    BackdropTask::layout.set(ctx, task, 0);
    BackdropTask::close.set(ctx, task, 0);
}

GUEST_FUNCTION2(0x00368530, 0x60, 0x0036E860, 0x60, func_00368530) {
    u32 task = arg<0>(ctx);
    backdrop_task_construct(ctx, task, self);
    ret(ctx, task);
}

GUEST_FUNCTION2(0x00368510, 0x10, 0x0036E840, 0x10, func_00368510) {
    BackdropTask::preset.set(ctx, arg<0>(ctx), (s32)arg<1>(ctx));
}

GUEST_FUNCTION2(0x00368520, 0x10, 0x0036E850, 0x10, func_00368520) {
    BackdropTask::packets.set(ctx, arg<0>(ctx), arg<1>(ctx));
    BackdropTask::view.set(ctx, arg<0>(ctx), arg<2>(ctx));
}

// Each call does one frame of the current step. Where a branch updates the local step as well as
// the stored one, the next branch runs in the same call; the others return and go on next frame.
GUEST_FUNCTION2(0x003681C0, 0x350, 0x0036E4F0, 0x350, func_003681C0) {
    u32 task = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u32 step = ld<u16>(ctx, task);
    if (step == 0) {
        u32 layout = call(ctx, func_00100670, self, Layout::size);
        if (layout) {
            scene_layout_slot_build(ctx, layout, self);
        }
        // The pointer is stored before the test, but a failed allocation ends in the fatal call,
        // so the later steps can use the layout without testing it.
        BackdropTask::layout.set(ctx, task, layout);
        if (!layout) fatal(ctx, "backdrop task: the heap cannot give the %u bytes of its layout", Layout::size);
        Layout::packets.set(ctx, layout, BackdropTask::packets.get(ctx, task));
        // The signed preset is cut to 16 bits here, so -1 would reach the layout as 65535.
        call(ctx, func_0016B410, self, layout, (u32)(u16)BackdropTask::preset.get(ctx, task));
        Layout::state.set(ctx, layout, 1);
        set_step(ctx, task, 1);
        step = 1;
    }
    u32 layout = BackdropTask::layout.get(ctx, task);
    if (step == 1) {
        // While the layout is busy the step stays at 1 and the query is repeated next frame. A
        // close asked for in the meantime goes straight to step_close, without the view's colours
        // ever being set.
        if (vcall(ctx, layout, Layout::vptr, Layout::slot_busy, self) != 0) return;
        set_step(ctx, task, BackdropTask::close.get(ctx, task) == 0 ? BackdropTask::step_ready : BackdropTask::step_close);
        return;
    }
    if (step == BackdropTask::step_start) {
        u32 view = BackdropTask::view.get(ctx, task);
        u32 r1 = vcall(ctx, view, view_vptr, view_slot_value, self, 1u);
        u32 r2 = vcall(ctx, view, view_vptr, view_slot_value, self, 0u);
        vcall(ctx, layout, Layout::vptr, Layout::slot_view_values, self, r1, r2);
        // The preset is read back from the layout, not from the task, and a value of 29 or more
        // leaves the view's colours alone. Preset 3 reads its entry 48 bytes into the table:
        // floats at +0 and +4, four colour bytes at +8, and bytes at +12 and +13 that are passed
        // as floats.
        u32 preset = Layout::preset.get(ctx, layout);
        if (view && preset < preset_count) {
            u32 e = preset_colour_table + 16 * preset;
            Frame f(ctx, 0x20);
            u32 block = f.at(0x10);
            for (u32 k = 0; k < 4; ++k) {
                poll(ctx);
                st<u8>(ctx, block + k, ld<u8>(ctx, e + 8 + k));
            }
            call(ctx, func_00161EA0, self, view, block, ld_f(ctx, e), ld_f(ctx, e + 4), cvt_s_w(ld<u8>(ctx, e + 12)),
                 cvt_s_w(ld<u8>(ctx, e + 13)));
            call(ctx, func_00161E80, self, view, block);
            call(ctx, func_00162560, self, view, 1u);
        }
        // The turn starts from angle 0, and the running branch below draws the first frame in this
        // same call.
        BackdropTask::angle.set(ctx, task, 0.0f);
        set_step(ctx, task, BackdropTask::step_running);
        step = BackdropTask::step_running;
    }
    if (step == BackdropTask::step_running) {
        call(ctx, func_00367F80, self, task, dt);
        vcall(ctx, layout, Layout::vptr, Layout::slot_update, self, dt);
        // The request is looked at after this frame's update, so the closing itself begins on the
        // next call.
        if (BackdropTask::close.get(ctx, task) != 0) set_step(ctx, task, BackdropTask::step_close);
        return;
    }
    if (step == BackdropTask::step_close) {
        // A layout still in state 1 only gets its stop flag raised; in any other state it is
        // closed through its own slot and marked 4. Both ways then wait below for state 5, which
        // this function never writes, so the updates must go on during the closing.
        if (Layout::state.get(ctx, layout) == 1) {
            Layout::stop.set(ctx, layout, 1);
        } else {
            vcall(ctx, layout, Layout::vptr, Layout::slot_close, self);
            Layout::state.set(ctx, layout, 4);
        }
        set_step(ctx, task, BackdropTask::step_closing);
        step = BackdropTask::step_closing;
    }
    if (step == BackdropTask::step_closing) {
        vcall(ctx, layout, Layout::vptr, Layout::slot_update, self, dt);
        if (Layout::state.get(ctx, layout) != 5) return;
        if (layout) vcall(ctx, layout, Layout::vptr, Layout::slot_delete, self, 1u);
        // The pointer is cleared once the layout is deleted, and the step moves past closing so
        // that the deletion is not repeated.
        BackdropTask::layout.set(ctx, task, 0);
        call(ctx, func_00139AB0, self, task);
        set_step(ctx, task, BackdropTask::step_closing + 1);
    }
}

// $a0 the task, $f12 the time: the camera turns 0.04 degrees per frame of time around the scene.
GUEST_FUNCTION2(0x00367F80, 0x240, 0x0036E2B0, 0x240, func_00367F80) {
    u32 task = arg<0>(ctx);
    f32 time = arg_f<0>(ctx);
    // At 0.04 degrees per unit of time a full turn takes 9000 units. One subtraction is enough to
    // wrap the angle as long as a single step adds less than 360 degrees.
    f32 angle = fmadd(BackdropTask::angle.get(ctx, task), 0.04f, time);
    if (angle > 360.0f) angle = fsub(angle, 360.0f);
    BackdropTask::angle.set(ctx, task, angle);
    f32 a = fdiv(fmul(angle, 3.14159274f), 180.0f);
    call(ctx, func_00121728, self, a);
    u64 wide = ret64_of(ctx);
    call(ctx, sin, self, wide);
    u64 s = ret64_of(ctx);
    call(ctx, cos, self, wide);
    u64 c = ret64_of(ctx);
    // The two points lie on opposite sides of the vertical axis through the origin. At angle 0
    // they are (-30, 40, 0) and (50, 0, 0); at 90 degrees, (0, 40, -30) and (0, 0, 50).
    f32 px = scaled(ctx, c, -30.0, self), pz = scaled(ctx, s, -30.0, self);
    f32 qx = scaled(ctx, c, 50.0, self), qz = scaled(ctx, s, 50.0, self);
    u32 view = BackdropTask::view.get(ctx, task);
    put4(ctx, view + SidePanelView::camera_points, px, 40.0f, pz, 1.0f);
    put4(ctx, view + SidePanelView::camera_points + 16, qx, 0.0f, qz, 1.0f);
    // The same two points go into the view's transform block at +784, which must hold them before
    // the rebuild call reads it.
    put4(ctx, view + 800, px, 40.0f, pz, 1.0f);
    put4(ctx, view + 816, qx, 0.0f, qz, 1.0f);
    st<u32>(ctx, view + 832, 0);
    call(ctx, func_0015CEB0, self, view + 784);
    // This replaces the whole flag word; it does not add a bit to it.
    SidePanelView::flags.set(ctx, view, SidePanelView::camera_still);
}

// The loader's slot +24: $a0 the loader, $a1 the screen's packet record.
GUEST_FUNCTION2(0x00367F10, 0x70, 0x0036E240, 0x70, func_00367F10) {
    u32 loader = arg<0>(ctx);
    TextPackageLoader::packets.set(ctx, loader, arg<1>(ctx));
    call(ctx, func_003217E0, self, loader, 1u);
    u32 id = call(ctx, func_0035C810, self, text_file);
    call(ctx, func_00321630, self, loader, id, 0u, 0u);
    u32 record = call(ctx, func_00100670, self, 8u);
    if (record) call(ctx, func_00310300, self, record);
    // When the allocation fails the record is stored as 0 and the loader carries on without one.
    TextPackageLoader::record.set(ctx, loader, record);
}

}  // namespace guest
