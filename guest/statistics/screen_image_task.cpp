// The ranking screens' picture child: it loads its picture through a holder, shows it on a
// textured element in the screen's view, fades it in, holds it until asked to close, fades it
// out and ends. Without a holder, a picture or a view it goes through its steps showing nothing.
#include "guest/base_objects/base_objects.h"
#include "guest/statistics/statistics.h"

namespace guest {

// Drives one picture through load, fade in, hold, fade out and detach, one stored step at a time.
// The holder supplies the picture, the element embedded at +64 draws it, and a nonzero texture
// field is the shared sign that there is something to draw. Without a picture the same fades still
// run on the alpha value, so the task takes its usual time and still ends. The element has to be
// detached before the holder is deleted, and the destructor keeps that order too.
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // textured element destructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // colour blue
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // colour green
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // colour red
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_EU(func_0035D920);

namespace {
namespace SI = ScreenImageTask;

// The divisor of both fades: a step of 1.0 changes alpha by 1/30, so a full fade takes about
// thirty such calls.
constexpr f32 k_image_fade = 30.0f;
constexpr u32 k_image_slot_refresh = 20, k_image_slot_detach = 24, k_image_slot_apply = 36,
              k_image_slot_hide = 44, k_image_slot_attach = 112;

u32 image_element_call(GuestContext* ctx, u32 t, u32 slot, u32 ra, u32 a = 0) {
    // The slot table pointer is at +72 of the task, which is +8 counted from the element at +64.
    return vcall(ctx, t + SI::element, SI::element_vptr.offset - SI::element, slot, ra, a);
}
// The element shows a picture once its texture is set; until then it was never attached.
bool image_shown(GuestContext* ctx, u32 t) { return SI::texture.get(ctx, t) != 0; }
void image_set_alpha(GuestContext* ctx, u32 t, f32 a, u32 ra) {
    call(ctx, func_00162CD0, ra, t + SI::colour, a);
    // The alpha is stored in any case, since the fades read it back, but the element is told only
    // when it has a texture.
    if (image_shown(ctx, t)) image_element_call(ctx, t, k_image_slot_apply, ra);
}
void image_release_holder(GuestContext* ctx, u32 t, u32 ra) {
    if (u32 holder = SI::holder.get(ctx, t)) vcall(ctx, holder, ArtHolder::vptr.offset, ArtHolder::slot_delete, ra, 1u);
    // Cleared so that the destructor, which releases the holder again after the closing step, does
    // not delete it twice.
    SI::holder.set(ctx, t, 0);
}

// The picture on the element at its own size, at the view's corner, transparent.
void image_show(GuestContext* ctx, u32 t, u32 picture, u32 ra) {
    image_element_call(ctx, t, k_image_slot_refresh, ra);
    SI::texture.set(ctx, t, picture);
    SI::x.set(ctx, t, 0.0f);
    SI::y.set(ctx, t, 0.0f);
    call(ctx, func_0014E7A0, ra, t + SI::element, 0.0f);
    SI::tex_left.set(ctx, t, 0.0f);
    SI::tex_top.set(ctx, t, 0.0f);
    // The integer picture size serves as both the texture rectangle and the drawn size, so nothing
    // is scaled: a 256 by 128 picture gets the rectangle 0 to 256 by 0 to 128 and is drawn 256 by
    // 128.
    f32 w = cvt_s_w(TextureImage::width.get(ctx, picture)), h = cvt_s_w(TextureImage::height.get(ctx, picture));
    SI::tex_right.set(ctx, t, w);
    SI::tex_bottom.set(ctx, t, h);
    SI::width.set(ctx, t, w);
    SI::height.set(ctx, t, h);
    u32 colour = t + SI::colour;
    call(ctx, func_00162D00, ra, colour, 1.0f);
    call(ctx, func_00162CF0, ra, colour, 1.0f);
    call(ctx, func_00162CE0, ra, colour, 1.0f);
    // The fade in adds to this 0.
    call(ctx, func_00162CD0, ra, colour, 0.0f);
    image_element_call(ctx, t, k_image_slot_apply, ra);
    u32 view = SI::view.get(ctx, t);
    // Attached last, once texture, size and colour are in place. Without a view the parent passed
    // is 0, not an offset from a null address.
    image_element_call(ctx, t, k_image_slot_attach, ra, view ? view + ScreenLayoutView::element : 0u);
}

// Changes the stored step only. Callers that write `step = ...` in the argument also change their
// local copy and carry on in the same call; the others take effect on the next call.
void image_step(GuestContext* ctx, u32 t, u16 step) { SI::step.set(ctx, t, step); }
}  // namespace

GUEST_FUNCTION_EU(0x00360FA0, 0x410, func_00360FA0) {
    u32 t = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    u16 step = SI::step.get(ctx, t);
    if (step == 0) {
        u32 holder = call(ctx, func_00100670, self, ArtHolder::size_with_id);
        if (holder) {
            call(ctx, func_00321210, self, holder);
            ArtHolder::vptr.set(ctx, holder, ArtHolder::vt_image);
            ArtHolder::id.set(ctx, holder, 0);
        } else {
            log_line("guest", "screen image: no memory for its picture's holder; it shows none");
        }
        SI::holder.set(ctx, t, holder);
        if (holder) {
            // The image number has to be in the holder before the load call below.
            ArtHolder::id.set(ctx, holder, SI::image.get(ctx, t));
            u32 view = SI::view.get(ctx, t);
            vcall(ctx, holder, ArtHolder::vptr.offset, ArtHolder::slot_load, self,
                  view ? ScreenLayoutView::packets.get(ctx, view) : 0u);
        }
        image_step(ctx, t, step = 1);
    }
    if (step == 1) {
        u32 holder = SI::holder.get(ctx, t);
        // Still loading: the step stays 1, so the question is asked again on the next call.
        if (holder && vcall(ctx, holder, ArtHolder::vptr.offset, ArtHolder::slot_busy, self) != 0) return;
        u32 record = holder ? ArtHolder::record.get(ctx, holder) : 0;
        // Two steps lead to the picture: the holder's record pointer, then that record's first
        // word. Either may be 0, which leads to the branch without a picture.
        u32 picture = record ? ld<u32>(ctx, record) : 0;
        if (picture) {
            image_show(ctx, t, picture, self);
        } else {
            if (holder) log_line("guest", "screen image %d: its picture did not load; it shows none", SI::image.get(ctx, t));
            // A texture of 0 makes image_shown false, which keeps every later step of this method
            // from calling the element.
            SI::texture.set(ctx, t, 0);
        }
        image_step(ctx, t, step = 2);
    }
    if (step == 2) {
        f32 a = fadd(SI::alpha.get(ctx, t), fdiv(dt, k_image_fade));
        // Written as "not below 1" so that a value that is not a number ends the fade as well.
        // With a step of 2.0 each call adds about 0.067, and full alpha comes after about fifteen
        // calls.
        if (!(a < 1.0f)) {
            a = 1.0f;
            image_step(ctx, t, SI::step_shown);
        }
        image_set_alpha(ctx, t, a, self);
        return;
    }
    if (step == SI::step_shown) {
        // The close request is read only here, so one made during the fade in waits until the
        // picture is fully shown.
        if (SI::close.get(ctx, t) != 0) image_step(ctx, t, SI::step_close);
        return;
    }
    if (step == SI::step_close) image_step(ctx, t, step = SI::step_fading_out);
    if (step == SI::step_fading_out) {
        f32 a = fsub(SI::alpha.get(ctx, t), fdiv(dt, k_image_fade));
        // The mirror of the fade in: alpha stops at exactly 0, and the detach step runs on the
        // next call.
        if (!(a > 0.0f)) {
            a = 0.0f;
            image_step(ctx, t, SI::step_detach);
        }
        image_set_alpha(ctx, t, a, self);
        return;
    }
    if (step == SI::step_detach) {
        if (image_shown(ctx, t)) image_element_call(ctx, t, k_image_slot_hide, self);
        image_step(ctx, t, step = SI::step_closing);
    }
    if (step == SI::step_closing) {
        if (image_shown(ctx, t)) {
            u32 root = SI::element_root.get(ctx, t);
            // After the hide, the element's root is asked on each call, and only the low byte of
            // its answer counts. The detach and release wait until it is nonzero.
            if ((u8)vcall(ctx, root, RootObject::vtable.offset, 24, self) == 0) return;
            image_element_call(ctx, t, k_image_slot_detach, self);
        }
        // The holder goes after the detach, because the element was showing the holder's picture.
        image_release_holder(ctx, t, self);
        call(ctx, func_00139AB0, self, t);
    }
}

GUEST_FUNCTION_EU(0x0035D920, 0xC0, func_0035D920) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    Task::vtable.set(ctx, t, SI::vt_main);
    Task::vt_items.set(ctx, t, SI::vt_second);
    Task::vt_links.set(ctx, t, SI::vt_third);
    // The element lets go before the holder is deleted, the same order as in the closing step.
    image_element_call(ctx, t, k_image_slot_detach, self);
    image_release_holder(ctx, t, self);
    // The element lies inside the task's own block and must not be freed by itself. The -1 is not
    // positive, so by the flags rule used here it asks for no freeing.
    call(ctx, func_0014E280, self, t + SI::element, (u32)-1);
    call(ctx, func_00139F30, self, t, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// The entries from the Task's item container and link part.
GUEST_FUNCTION_EU(0x00361620, 0x10, func_00361620) { statistics_adjusted(ctx, 4, func_0035D920); }
GUEST_FUNCTION_EU(0x00361630, 0x10, func_00361630) { statistics_adjusted(ctx, 24, func_0035D920); }

}  // namespace guest
