// The options menu's preview: a child task showing a model that turns about the Y axis, seen
// through its own projected view by a camera swaying on a sine.
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"
#include "guest/layout/cell_layout_level.h"
#include "guest/libc/libc.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

// Runs the preview as a stepped task. Step 0 builds two nodes, a view and a scene; step 1 waits on
// the scene, then hands it the nodes; step 10 repeats each frame, writing a rotation into the
// scene and an eye and target into the view. Setting the step to 20 starts the closing, and step
// 21 waits for the scene before releasing everything and ending the task. The two angles carry the
// motion between frames, and the release is shared with the destructor.
GUEST_DECLARE(func_00139AB0);  // task_end
GUEST_DECLARE(func_0013ADA0);  // matrix copy over an identity
GUEST_DECLARE(func_0013AE00);  // rotate about Y
GUEST_DECLARE(func_0013AEA0);  // default matrix
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view transform rebuild
GUEST_DECLARE2(func_00162100, 0x00162100, 0x00162D00);  // view angle
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // view rectangle
GUEST_DECLARE2(func_00162440, 0x00162440, 0x00163040);  // view detach
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // view mode
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);  // projected view constructor
GUEST_DECLARE_EU(func_00167590);  // layout owner: load its package
GUEST_DECLARE2(func_002A0330, 0x002A0330, 0x002A3280);  // engine: drop a view's pass
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node_mark_dirty
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array append
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE2(func_002C58F0, 0x002C58F0, 0x002C8990);  // preview_setup

namespace PreviewTask {
constexpr Field<u32, 60> scene;  // LayoutOwner
// Eight-byte cells: the float value comes first and the vtable pointer is at +4. The first angle
// drives the camera's sway, the second the model's rotation.
constexpr u32 angle_a = 72, angle_b = 80;  // Angles
// Release clears this pointer without destroying what it refers to, unlike the scene, the view and
// the nodes.
constexpr Field<u32, 88> owner;
constexpr Field<u32, 92> view;
constexpr Field<u32, 96> first_node;
constexpr Field<u32, 100> second_node;
}  // namespace PreviewTask

namespace {
constexpr u32 k_start_a = 0x004FFD18, k_start_b = 0x004FFD1C;
const f32 k_pi = __builtin_bit_cast(f32, 0x40490FDBu), k_two_pi = __builtin_bit_cast(f32, 0x40C90FDBu);

// Brings an angle back into -pi to pi; values already inside, both ends included, pass unchanged.
// 3.2 becomes 6.3416, leaves 0.0584 after fmodf, and ends as -3.0832.
f32 preview_wrap(GuestContext* ctx, f32 x, u32 ra) {
    if (x > k_pi) {
        call(ctx, fmodf, ra, fadd(x, k_pi), k_two_pi);
        return fsub(ret_f_of(ctx), k_pi);
    }
    if (x < -k_pi) {
        // fmodf keeps the sign of its dividend, so the negative side shifts by pi the opposite
        // way: -3.2 gives -6.3416, then -0.0584, then 3.0832.
        call(ctx, fmodf, ra, fsub(x, k_pi), k_two_pi);
        return fadd(ret_f_of(ctx), k_pi);
    }
    return x;
}
// Failure stops in fatal, so callers use the result without a null test.
u32 preview_alloc(GuestContext* ctx, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "func_002C58F0: no memory for %u bytes", bytes);
    return p;
}
void cell_set(GuestContext* ctx, u32 cell, f32 v, u32 ra) { vcall(ctx, cell, 4, 12, ra, v); }
// The getter leaves its result in the float return register, which must be read before another
// call replaces it.
f32 cell_get(GuestContext* ctx, u32 cell, u32 ra) {
    vcall(ctx, cell, 4, 8, ra);
    return ret_f_of(ctx);
}
// Each angle turns by three degrees a second.
void preview_turn(GuestContext* ctx, u32 cell, u32 ra) {
    // With a draw step of 1 this is 0.05 degrees, about 0.00087 radians, per call; sixty calls
    // make three degrees. A draw step of 2 doubles it, keeping the speed when frames come half as
    // often.
    f32 step = fdiv(fdiv(fmul(fmul(3.0f, ld_f(ctx, default_draw_step)), k_pi), 180.0f), 60.0f);
    cell_set(ctx, cell, preview_wrap(ctx, fadd(cell_get(ctx, cell, ra), step), ra), ra);
}
u32 preview_node(GuestContext* ctx, u32 ra) {
    u32 o = preview_alloc(ctx, 496, ra);
    system_root_node_build(ctx, o, 60u, 60u, 60u, ra);
    return o;
}

void preview_frame(GuestContext* ctx, u32 t, u32 ra) {
    u32 scene = PreviewTask::scene.get(ctx, t), view = PreviewTask::view.get(ctx, t);
    // Both angles are used as they stand and advanced only at the end, so the first frame shows
    // the start angles.
    f32 a = ld_f(ctx, t + PreviewTask::angle_a);
    call(ctx, sinf, ra, a);
    call(ctx, sinf, ra, a);
    f32 s = ret_f_of(ctx);
    Frame f(ctx, 112);
    u32 mtx = f.at(0), copy = f.at(64);
    call(ctx, func_0013AEA0, ra, mtx);
    call(ctx, func_0013AE00, ra, mtx, t + PreviewTask::angle_b);
    call(ctx, func_0013ADA0, ra, copy, mtx);
    for (u32 off = 0; off < 64; off += 4) {
        poll(ctx);
        st<u32>(ctx, scene + 64 + off, ld<u32>(ctx, copy + off));
    }
    // The sixteen matrix words were stored directly, so the node has to be marked dirty after the
    // copy.
    call(ctx, func_002A1E20, ra, scene + 64);
    // The Japanese camera sways a little lower and less.
    const f32 height = is_jp() ? 6.45f : 6.5f, offset = is_jp() ? 2.62f : 2.6f, sway = is_jp() ? 0.28f : 0.3f;
    // The European eye is at (-1, 9.1, 47.2) when the sine is 0 and at (-2.1, 9.4, 47.2) when it
    // is 1. The target stays fixed, so the view direction swings as the eye moves.
    const f32 eye[4] = {fadd(fmul(fneg(s), 1.1f), -1.0f), fadd(fadd(fmul(sway, s), offset), height), fadd(41.0f, 6.2f), 1.0f};
    const f32 target[4] = {-1.0f, height, 41.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st_f(ctx, view + 800 + 4 * i, eye[i]);
        st_f(ctx, view + 816 + 4 * i, target[i]);
    }
    st<u32>(ctx, view + 832, 0);
    // The rebuild works on the block at +784, which contains the eye and target, so it must follow
    // their stores.
    call(ctx, func_0015CEB0, ra, view + 784);
    preview_turn(ctx, t + PreviewTask::angle_a, ra);
    preview_turn(ctx, t + PreviewTask::angle_b, ra);
    vcall(ctx, scene, 56, 192, ra, ld_f(ctx, default_draw_step));
}

// Each pointer is tested before use and zeroed afterwards, so the destructor can call this again
// after step 21, or on a task whose set-up never ran.
void preview_release(GuestContext* ctx, u32 t, u32 ra) {
    u32 view = PreviewTask::view.get(ctx, t);
    if (view != 0) {
        // The view is detached and its engine pass dropped while it still exists; its own
        // destructor runs only after the scene's.
        call(ctx, func_00162440, ra, view);
        call(ctx, func_002A0330, ra, ld<u32>(ctx, engine_object_ptr), view + 192);
    }
    u32 scene = PreviewTask::scene.get(ctx, t);
    if (scene != 0) vcall(ctx, scene, 56, 44, ra, 1u);
    PreviewTask::scene.set(ctx, t, 0);
    if (view != 0) vcall(ctx, view, 176, 8, ra, 1u);
    PreviewTask::view.set(ctx, t, 0);
    // The nodes go last because the view's pointer array refers to them.
    const u32 nodes[2] = {PreviewTask::first_node.offset, PreviewTask::second_node.offset};
    for (u32 field : nodes) {
        poll(ctx);
        u32 n = ld<u32>(ctx, t + field);
        if (n != 0) vcall(ctx, n, 144, 8, ra, 1u);
        st<u32>(ctx, t + field, 0);
    }
    PreviewTask::owner.set(ctx, t, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x002C4ED0, 0x130, func_002C4ED0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    preview_release(ctx, t, self);
    // The flag passed here is 0, leaving the task's memory to the conditional free below, after
    // all teardown.
    call(ctx, func_00139F30, self, t, 0u);
    if (ms_frees(flags)) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

GUEST_FUNCTION2(0x002C5400, 0x4F0, 0x002C8490, 0x500, func_002C5400) {
    u32 t = arg<0>(ctx);
    // Still unset on step 0, where the set-up stores it; the later steps read it afresh on each
    // run.
    u32 scene = PreviewTask::scene.get(ctx, t);
    switch (Task::step.get(ctx, t)) {
    case 0:
        call(ctx, func_002C58F0, self, t);
        Task::step.set(ctx, t, 1);
        break;
    case 1:
        // Only the low byte of the answer counts; the task stays on this step while it is nonzero.
        if ((vcall(ctx, scene, 56, 156, self) & 0xFF) != 0) break;
        st<u8>(ctx, PreviewTask::view.get(ctx, t) + 228, 1);
        vcall(ctx, scene, 56, 168, self, PreviewTask::second_node.get(ctx, t), PreviewTask::first_node.get(ctx, t));
        Task::step.set(ctx, t, 10);
        break;
    case 10: preview_frame(ctx, t, self); break;
    case 20:
        // Takes the same node pair, in the same order, as the call in step 1, before the view byte
        // at +228 returns to 0.
        vcall(ctx, scene, 56, 176, self, PreviewTask::second_node.get(ctx, t), PreviewTask::first_node.get(ctx, t));
        st<u8>(ctx, PreviewTask::view.get(ctx, t) + 228, 0);
        Task::step.set(ctx, t, 21);
        break;
    case 21:
        // A zero answer means waiting another frame, so the scene is not destroyed until it
        // reports nonzero.
        if (vcall(ctx, scene, 56, 164, self) == 0) break;
        preview_release(ctx, t, self);
        call(ctx, func_00139AB0, self, t);
        break;
    default: break;
    }
}

// The Japanese set-up takes the European size, which ends where the Japanese row functions begin.
GUEST_FUNCTION2(0x002C58F0, 0x450, 0x002C8990, 0x450, func_002C58F0) {
    u32 t = arg<0>(ctx);
    call(ctx, func_002BF970, self);
    // Each size is converted before the next call overwrites the float return register. The
    // rectangle holds whole numbers: 0, 0, width, height.
    s32 h = cvt_w_s(ret_f_of(ctx));
    call(ctx, func_002BF9A0, self);
    s32 w = cvt_w_s(ret_f_of(ctx));
    Frame f(ctx, 16);
    u32 rect = f.at(0);
    st<s32>(ctx, rect, 0);
    st<s32>(ctx, rect + 4, 0);
    st<s32>(ctx, rect + 8, w);
    st<s32>(ctx, rect + 12, h);
    // Created before the view, whose array receives them below, and stored in the task at once so
    // that release can find them.
    PreviewTask::first_node.set(ctx, t, preview_node(ctx, self));
    PreviewTask::second_node.set(ctx, t, preview_node(ctx, self));

    u32 view = preview_alloc(ctx, 928, self);
    call(ctx, func_001626E0, self, view, ld<u32>(ctx, engine_object_ptr), 0x4000u);
    PreviewTask::view.set(ctx, t, view);
    call(ctx, func_00162290, self, view, rect);
    st<u8>(ctx, ld<u32>(ctx, view + 236) + 324, 0);
    call(ctx, func_001624B0, self, view, 1u);
    call(ctx, func_00162100, self, view, __builtin_bit_cast(f32, 0x3EB2B8C3u));
    st<u8>(ctx, view + 228, 0);
    const u32 nodes[2] = {PreviewTask::first_node.get(ctx, t), PreviewTask::second_node.get(ctx, t)};
    for (u32 n : nodes) {
        poll(ctx);
        u32 array = ld<u32>(ctx, view + 560);
        // The word at +16 is read again for each node, since the first append may have changed it.
        call(ctx, func_002AB090, self, array, n, ld<u32>(ctx, array + 16));
    }

    u32 scene = preview_alloc(ctx, 416, self);
    cell_layout_build(ctx, scene, self);
    PreviewTask::scene.set(ctx, t, scene);
    vcall(ctx, scene, 56, 140, self, 23u, 1u, 0u);
    call(ctx, func_00167590, self, scene, 0u, 1u);
    const char* start = "the turntable's start angles";
    // Start values are wrapped too, so both cells begin within the range that each later turn
    // preserves.
    cell_set(ctx, t + PreviewTask::angle_a, preview_wrap(ctx, eu_ld<f32>(ctx, k_start_a, start), self), self);
    cell_set(ctx, t + PreviewTask::angle_b, preview_wrap(ctx, eu_ld<f32>(ctx, k_start_b, start), self), self);
}

}  // namespace guest
