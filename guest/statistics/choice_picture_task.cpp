// The battle choice's picture child: it decodes three pictures from the picture package and
// shows one at a time on its sprite, moved by the battle choice through its step and phase.
// A failed allocation leaves the task without its pictures or its sprite: it goes on, showing
// nothing, rather than building through address 0.
#include "guest/element2d/textured_element.h"
#include "guest/menu_objects/menu_objects.h"
#include "guest/statistics/statistics.h"
#include "guest/text_archive/text_archive.h"

namespace guest {

// Decodes three images into one array, builds one sprite and drives both from the task's step and
// phase. The set-up stores the array and the sprite; the per-frame method reacts to two step and
// phase pairs and moves the phase on, so each reaction happens once. Showing an image goes through
// func_003649D0, which resets the sprite before a new animation is added. The drawing methods
// share the draw state and stamp with the test that tells whether the task is done.
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE_EU(func_002BF950);  // screen width
GUEST_DECLARE2(func_002DD290, 0x002DD290, 0x002E18C0);  // sprite animation
GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // sprite animated object
GUEST_DECLARE2(func_002DDB00, 0x002DDB00, 0x002E2140);  // sprite busy
GUEST_DECLARE2(func_002DDB90, 0x002DDB90, 0x002E21D0);  // sprite animations released
GUEST_DECLARE2(func_002DDF90, 0x002DDF90, 0x002E25D0);  // sprite constructor
GUEST_DECLARE_EU(func_003649D0);

namespace {
namespace CP = ChoicePictureTask;
constexpr u32 k_picture_count = 3;
constexpr u32 k_picture_ctor = 0x0014F940, k_picture_dtor = 0x0014F8D0;
// Slots of the sprite's table (+8) and of its RootObject part's (+16).
constexpr u32 k_sprite_slot_delete = 8, k_sprite_slot_apply = 36, k_sprite_slot_stamp = 44,
              k_sprite_slot_init = 196, k_sprite_slot_scene = 200, k_sprite_slot_ready = 204, k_sprite_slot_step = 208;
constexpr u32 k_root_slot_flag = 28;

u32 picture_sprite_call(GuestContext* ctx, u32 sprite, u32 slot, u32 ra, u32 a = 0, u32 b = 0) {
    return vcall(ctx, sprite, AnimatedElement::vptr.offset, slot, ra, a, b);
}
// The flag method belongs to the RootObject part, which the sprite reaches through a stored
// pointer, so both the object passed and the table offset differ from picture_sprite_call.
void picture_root_flag(GuestContext* ctx, u32 sprite, u32 flag, u32 ra) {
    vcall(ctx, AnimatedElement::root.get(ctx, sprite), RootObject::vtable.offset, k_root_slot_flag, ra, flag);
}
// The new phase goes through the task's table instead of being written to the member, so the
// class's own set-phase method runs.
void picture_next_phase(GuestContext* ctx, u32 t, u32 ra) {
    vcall(ctx, t, Task::vtable.offset, k_task_slot_set_phase, ra, (u32)CP::phase.get(ctx, t) + 1);
}
}  // namespace

GUEST_FUNCTION_EU(0x00364D10, 0x1D0, func_00364D10) {
    u32 t = arg<0>(ctx), data = arg<1>(ctx), value = arg<2>(ctx), scene = arg<3>(ctx);
    Frame f(ctx, 0x50);
    // The block is 16 bytes larger than three images need. The construction call gets the raw
    // block, and its result, not the block, is kept as the address of the first image.
    u32 block = call(ctx, func_00100530, self, k_picture_count * TextureImage::size + 16);
    u32 pictures = block ? call(ctx, func_00102580, self, block, k_picture_ctor, k_picture_dtor, TextureImage::size,
                                k_picture_count)
                         : 0;
    CP::pictures.set(ctx, t, pictures);
    // The package view lives in this frame, so it has to be destroyed before the method returns;
    // no path leaves early.
    u32 view = f.at(0x10);
    package_view_build(ctx, view, ResourcePackage::vt_package, self);
    call(ctx, func_001569F0, self, view, data);
    if (pictures) {
        for (u32 i = 0; i < k_picture_count; ++i) {
            poll(ctx);
            // Package entry i is decoded into image i, so the order of the package fixes which
            // picture is which.
            call(ctx, func_0014F0A0, self, pictures + TextureImage::size * i, package_entry(ctx, view, i), value, i, 0u);
        }
    } else {
        log_line("guest", "choice picture: no memory for its three pictures; it shows none");
    }
    u32 sprite = call(ctx, func_00100670, self, AnimatedElement::size);
    if (sprite) call(ctx, func_002DDF90, self, sprite, 1u);
    CP::sprite.set(ctx, t, sprite);
    if (sprite) {
        picture_sprite_call(ctx, sprite, k_sprite_slot_init, self, 4u, 0u);
        // The array's address is also that of image 0, so the sprite starts on the first picture,
        // or on 0 when the array could not be made.
        TexturedElement::texture.set(ctx, sprite, pictures);
        call(ctx, func_00162CD0, self, sprite + TexturedElement::colour, 1.0f);
        call(ctx, func_0014E900, self, sprite);
        picture_sprite_call(ctx, sprite, k_sprite_slot_apply, self);
        picture_sprite_call(ctx, sprite, k_sprite_slot_scene, self, scene);
        picture_root_flag(ctx, sprite, 1, self);
    } else {
        log_line("guest", "choice picture: no memory for its sprite; it shows nothing");
    }
    CP::draw_hidden.set(ctx, t, 0);
    CP::draw_state.set(ctx, t, 1);
    package_view_destroy(ctx, view, ResourcePackage::vt_package, self);
}

// Shows the picture on the sprite, centred on the screen's width.
GUEST_FUNCTION_EU(0x003649D0, 0x1C0, func_003649D0) {
    // The task in argument 0 is not read. Float arguments are counted apart from the integer ones,
    // so the 300.0 and 1500.0 passed below arrive here as y and depth.
    u32 sprite = arg<1>(ctx), picture = arg<2>(ctx);
    f32 y = arg_f<0>(ctx), depth = arg_f<1>(ctx);
    // Animations still running are released first, or they could go on changing the sprite after
    // its new values are written.
    if (call(ctx, func_002DDB00, self, sprite) != 0) call(ctx, func_002DDB90, self, sprite);
    TexturedElement::texture.set(ctx, sprite, picture);
    call(ctx, func_00162CD0, self, sprite + TexturedElement::colour, 1.0f);
    // The rectangle runs from 0,0 to the picture's own size: a picture of 256 by 64 gives right
    // 256 and bottom 64.
    TexturedElement::left.set(ctx, sprite, 0.0f);
    TexturedElement::top.set(ctx, sprite, 0.0f);
    f32 w = cvt_s_w(TextureImage::width.get(ctx, picture)), h = cvt_s_w(TextureImage::height.get(ctx, picture));
    TexturedElement::width.set(ctx, sprite, w);
    TexturedElement::right.set(ctx, sprite, w);
    TexturedElement::height.set(ctx, sprite, h);
    TexturedElement::bottom.set(ctx, sprite, h);
    call(ctx, func_0014E900, self, sprite);
    picture_root_flag(ctx, sprite, 0, self);
    call(ctx, func_002BF950, self);
    // Half the screen less half the picture: a screen width of 640 and a picture 256 wide give 320
    // - 128 = 192. Only x is centred; y is used as passed.
    f32 x = fsub(fmul(ret_f_of(ctx), 0.5f), fdiv(w, 2.0f));
    Frame f(ctx, 0x20);
    u32 pos = f.at(0);
    st_f(ctx, pos, x);
    st_f(ctx, pos + 4, y);
    st_f(ctx, pos + 8, depth);
    st_f(ctx, pos + 12, 1.0f);
    call(ctx, func_0014E770, self, sprite, pos);
    // Applied last, once texture, colour, rectangle and position are all in place.
    picture_sprite_call(ctx, sprite, k_sprite_slot_apply, self);
}

// Only step 2 with phase 1 and step 1 with phase 0 start something; for other pairs the method
// just steps the sprite.
GUEST_FUNCTION_EU(0x003648A0, 0x130, func_003648A0) {
    u32 t = arg<0>(ctx);
    u32 step = CP::step.get(ctx, t), phase = CP::phase.get(ctx, t);
    u32 sprite = CP::sprite.get(ctx, t), pictures = CP::pictures.get(ctx, t);
    if (step == 2 && phase == 1) {
        // Picture 0, lower on the screen, as the choice closes.
        if (sprite && pictures) call(ctx, func_003649D0, self, t, sprite, pictures, 300.0f, 1500.0f);
        // The animation has to follow the show call, which releases whatever animations the sprite
        // still has.
        if (sprite) call(ctx, func_002DD290, self, sprite, 1u, 35u, 1u, 0.25f, 120.0f);
        picture_next_phase(ctx, t, self);
    } else if (step == 1 && phase == 0) {
        // The phase waits until the sprite is no longer busy. A missing sprite counts as not busy,
        // so the task still moves on.
        if (sprite == 0 || call(ctx, func_002DDB00, self, sprite) == 0) {
            if (sprite) call(ctx, func_002DD4C0, self, sprite, 3u, 0u, 1.0f, 0.0f, 60.0f);
            picture_next_phase(ctx, t, self);
        }
    }
    sprite = CP::sprite.get(ctx, t);
    if (sprite) picture_sprite_call(ctx, sprite, k_sprite_slot_step, self);
}

// Done: the sprite is ready and the draw entry has been drawn or reset. Without a sprite only
// the draw entry counts.
GUEST_FUNCTION_EU(0x00364B90, 0x80, func_00364B90) {
    u32 t = arg<0>(ctx);
    u32 sprite = CP::sprite.get(ctx, t);
    // Only the low byte of the result is the answer; the cast drops whatever the upper bits hold.
    if (sprite && (u8)picture_sprite_call(ctx, sprite, k_sprite_slot_ready, self) == 0) {
        ret(ctx, 0);
        return;
    }
    s32 state = (s32)call(ctx, func_001419B0, self, t + CP::root);
    // States 0 and 3 count as done. State 1, which the drawing method below looks for, still holds
    // the task back.
    ret(ctx, state == 3 || state == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00364C10, 0x60, func_00364C10) {
    u32 t = arg<0>(ctx);
    // State 1 turns into 2 once and is stamped with the system's frame counter; the sprite gets
    // its own call whatever the entry's state is.
    if (call(ctx, func_001419B0, self, t + CP::root) == 1) {
        CP::draw_state.set(ctx, t, 2);
        CP::draw_stamp.set(ctx, t, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
    if (u32 sprite = CP::sprite.get(ctx, t)) picture_sprite_call(ctx, sprite, k_sprite_slot_stamp, self);
}

GUEST_FUNCTION_EU(0x00364C70, 0x40, func_00364C70) {
    u32 t = arg<0>(ctx), scene = arg<1>(ctx);
    // These are the same two values the set-up leaves, so the entry is armed again for the next
    // drawing.
    CP::draw_hidden.set(ctx, t, 0);
    CP::draw_state.set(ctx, t, 1);
    if (u32 sprite = CP::sprite.get(ctx, t)) picture_sprite_call(ctx, sprite, k_sprite_slot_scene, self, scene);
}

GUEST_FUNCTION_EU(0x00364CB0, 0x60, func_00364CB0) {
    u32 t = arg<0>(ctx);
    // Both members are cleared after their objects go, so a later step or done test finds no
    // sprite and skips it.
    call(ctx, func_001022C0, self, CP::pictures.get(ctx, t), k_picture_dtor);
    CP::pictures.set(ctx, t, 0);
    if (u32 sprite = CP::sprite.get(ctx, t)) picture_sprite_call(ctx, sprite, k_sprite_slot_delete, self, 1u);
    CP::sprite.set(ctx, t, 0);
}

}  // namespace guest
