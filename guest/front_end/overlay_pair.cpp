// The overlay picture pair: its build, and the pulse, readiness wait and destruction its owners run.
#include "guest/root_object/clock_tree.h"
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"
#include "guest/scene_setup/scene_setup.h"

namespace guest {

// Builds and runs two overlay pictures, the first steady and the second pulsing. func_002C04F0
// makes two textures, then two elements that point at them, centred and with alpha 0, so
// overlay_pulse must run before they show. An owner task pulses the pair while it is active, then
// calls overlay_owner_finish until overlay_ready agrees, which tears everything down and ends the
// task. overlay_owner_destruct does the same clean-up when the task is destroyed, and cleared
// pointers let the two follow each other.
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE(func_00138B20);  // the 30 fps scene request
GUEST_DECLARE(func_00139AB0);     // task_end
GUEST_DECLARE(func_0013C340);  // system flag bit set
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // element normal alpha blending
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // texture from a picture
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE_EU(func_0022AC70);  // data-block entry of a number
GUEST_DECLARE_EU(func_0030CC50);  // triangle wave step

namespace {
constexpr u32 overlay_element_ctor = 0x0014E400, overlay_element_dtor = 0x0014E280;
constexpr u32 overlay_texture_ctor = 0x0014F940, overlay_texture_dtor = 0x0014F8D0;
constexpr u32 overlay_centre_x = 0x004FFCB8, overlay_centre_y = 0x004FFCC0;
constexpr u32 overlay_element_size = 384, overlay_texture_size = 64;

// Each array holds two items, and the byte counts include 16 extra: 2 * 64 + 16 = 144 and 2 * 384
// + 16 = 784. Keep the pointer returned by func_00102580, which is the one used for indexing and
// later destruction.
u32 overlay_array(GuestContext* ctx, u32 bytes, u32 ctor, u32 dtor, u32 size, u32 ra) {
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "func_002C04F0: no memory for an array of %u bytes", bytes);
    return call(ctx, func_00102580, ra, block, ctor, dtor, size, 2u);
}
}  // namespace

GUEST_FUNCTION_EU(0x002C04F0, 0x2E0, func_002C04F0) {
    u32 pair = arg<0>(ctx), word = arg<1>(ctx), part = arg<2>(ctx);
    OverlayPair::textures.set(ctx, pair, overlay_array(ctx, 144, overlay_texture_ctor, overlay_texture_dtor, overlay_texture_size, self));
    for (u32 n = 5; n <= 6; ++n) {
        poll(ctx);
        u32 system = call(ctx, func_00139590, self);
        u32 data = call(ctx, func_0022AC70, self, ld<u32>(ctx, system), n);
        // Entry 5 fills the first texture and entry 6 the second, 64 bytes further on.
        u32 texture = OverlayPair::textures.get(ctx, pair) + (n == 6 ? overlay_texture_size : 0);
        call(ctx, func_0014F0A0, self, texture, data, word, -1, 0u);
    }
    u32 elements = overlay_array(ctx, 784, overlay_element_ctor, overlay_element_dtor, overlay_element_size, self);
    f32 depth = fsub(ld_f(ctx, fade_depth_base), 1.0f);
    OverlayPair::elements.set(ctx, pair, elements);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 e = OverlayPair::elements.get(ctx, pair) + overlay_element_size * i;
        u32 t = OverlayPair::textures.get(ctx, pair) + overlay_texture_size * i;
        vcall(ctx, e, 8, 20, self);
        st<u32>(ctx, e + 160, t);
        f32 w = cvt_s_w(ld<u16>(ctx, t + 52)), h = cvt_s_w(ld<u16>(ctx, t + 54));
        st_f(ctx, e + 164, w);
        st_f(ctx, e + 168, h);
        st_f(ctx, e + 172, 0.0f);
        st_f(ctx, e + 176, 0.0f);
        st_f(ctx, e + 180, w);
        // The bottom edge stops half a unit short of the height: 64 gives 63.5.
        st_f(ctx, e + 184, fsub(h, 0.5f));
        // Turns a centre into a left edge: centre 256 and width 128 give 192. The x values of both
        // pictures lie side by side, followed by the two y values, hence the step of 4.
        st_f(ctx, e + 32, fsub(ld_f(ctx, overlay_centre_x + 4 * i), fmul(0.5f, w)));
        st_f(ctx, e + 36, fsub(ld_f(ctx, overlay_centre_y + 4 * i), fmul(0.5f, h)));
        call(ctx, func_0014E7A0, self, e, depth);
        st_f(ctx, e + 192, 1.0f);
        st_f(ctx, e + 196, 1.0f);
        st_f(ctx, e + 200, 1.0f);
        st_f(ctx, e + 204, 0.0f);
        call(ctx, func_0014E900, self, e);
        vcall(ctx, e, 8, 36, self);
        vcall(ctx, e, 8, 112, self, part);
    }
    OverlayPair::phase.set(ctx, pair, 0.0f);
}

// Expects the elements to exist; the screen task checks that before calling. The second alpha is
// 0.25 + 0.75 * wave, so a wave of 0.5 gives 0.625 and a wave of 0 still leaves a quarter.
void overlay_pulse(GuestContext* ctx, u32 pair, u32 ra) {
    u32 e0 = OverlayPair::elements.get(ctx, pair), e1 = e0 + overlay_element_size;
    call(ctx, func_00162CD0, ra, e0 + 192, 1.0f);
    vcall(ctx, e0, 8, 36, ra);
    f32 step = fdiv(ld_f(ctx, default_draw_step), 60.0f);
    call(ctx, func_0030CC50, ra, pair + 8, 1u, step);
    f32 tri = ret_f_of(ctx);
    call(ctx, func_00162CD0, ra, e1 + 192, fadd(0.25f, fmul(0.75f, tri)));
    vcall(ctx, e1, 8, 36, ra);
}

bool overlay_ready(GuestContext* ctx, u32 pair, u32 ra) {
    u32 elements = OverlayPair::elements.get(ctx, pair);
    // A pair without elements counts as ready, so an owner cannot wait for ever on pictures that
    // were never built.
    if (elements == 0) return true;
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 root = ld<u32>(ctx, elements + overlay_element_size * i + 12);
        if (vcall(ctx, root, 16, 24, ra) == 0) return false;
    }
    return true;
}

void overlay_destroy(GuestContext* ctx, u32 pair, u32 ra) {
    // Elements go before textures because each holds a pointer to its texture at +160. The pair
    // itself is freed last, so the caller must drop its pointer.
    call(ctx, func_001022C0, ra, OverlayPair::elements.get(ctx, pair), overlay_element_dtor);
    OverlayPair::elements.set(ctx, pair, 0);
    call(ctx, func_001022C0, ra, OverlayPair::textures.get(ctx, pair), overlay_texture_dtor);
    OverlayPair::textures.set(ctx, pair, 0);
    call(ctx, func_001004B0, ra, pair);
}

// Takes the address of the owner's pointer, not the pair, so that it can zero it and make a repeat
// harmless.
void overlay_drop_at(GuestContext* ctx, u32 field, u32 ra) {
    u32 pair = ld<u32>(ctx, field);
    if (pair != 0) overlay_destroy(ctx, pair, ra);
    st<u32>(ctx, field, 0);
}

void fe_delete_task_at(GuestContext* ctx, u32 field, u32 ra) {
    u32 task = ld<u32>(ctx, field);
    if (task != 0) vcall(ctx, task, 56, Task::slot_delete, ra, 1u);
    st<u32>(ctx, field, 0);
}

void overlay_owner_finish(GuestContext* ctx, u32 t, u32 child, u32 pair, u32 ra) {
    // Called every step until the pictures are ready; before that nothing changes. The child may
    // already be gone, as in the European screen task, and the null test covers that. Ending the
    // task comes last because the calls before it still read its fields.
    if (!overlay_ready(ctx, ld<u32>(ctx, t + pair), ra)) return;
    call(ctx, func_00138B20, ra, 0u);
    call(ctx, func_0013C340, ra, 0u);
    fe_delete_task_at(ctx, t + child, ra);
    overlay_drop_at(ctx, t + pair, ra);
    call(ctx, func_00139AB0, ra, t);
}

void overlay_owner_destruct(GuestContext* ctx, u32 main, u32 items, u32 links, u32 child, u32 pair, u32 ra) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    // Puts this class's tables back before the members go. The base destructor then gets flags 0,
    // leaving the free to the test below.
    task_level_tables(ctx, t, main, items, links);
    fe_delete_task_at(ctx, t + child, ra);
    overlay_drop_at(ctx, t + pair, ra);
    call(ctx, func_00139F30, ra, t, 0u);
    if (fe_frees(flags)) call(ctx, func_001004B0, ra, t);
    ret(ctx, t);
}


}  // namespace guest
