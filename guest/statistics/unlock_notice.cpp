// The unlock notices: one message window per newly unlocked entry (or group of entries), with an
// animated icon at its corner, each confirmed by the player, until no new mark is left.
#include "guest/frame_core/frame_core.h"
#include "guest/statistics/statistics.h"

namespace guest {

// Runs a chain of unlock notices as a step machine that the step method advances, with its state
// kept in the task object between calls. The first steps build the icon and the window. Steps
// 0x101 and 0x102 then alternate, one taking the next new mark and filling the window, the other
// waiting for the confirm button. When no mark is left, the window closes and is deleted, and the
// last steps wait for everything still busy before they release it and end the task.
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00138DE0);     // pad state
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pressed buttons of a port
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE_EU(func_00146540);  // measure a text
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // element constructor
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect request
GUEST_DECLARE_EU(func_002271B0);  // set a row's text
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // show a widget
GUEST_DECLARE_EU(func_002DA6F0);  // first new mark
GUEST_DECLARE2(func_002DA770, 0x002DA770, 0x002DDDA0);  // clear a new mark
GUEST_DECLARE_EU(func_003118E0);  // icon animation step
GUEST_DECLARE_EU(func_00311A10);  // icon set-up

namespace {

constexpr DataAddr window_width{0x0050001C, 0x00506E58};
constexpr Field<u32, 88> icon_field;

constexpr u32 icon_size = 448;
// Each kind of object keeps its method table address at its own offset, so a vcall must pair the
// object with the matching constant: the icon itself uses el_vptr, the root it points to at +12
// uses root_vptr.
constexpr u32 el_vptr = 8, root_vptr = 16;
constexpr u32 win_vptr = 56, win_rows = 140;
constexpr u32 slot_delete = 44, slot_finished = 120, slot_position = 128, slot_get_position = 132, slot_size = 136,
              slot_extent = 140, slot_close = 160;

// The message number of an unlock entry; the Japanese table has more entries in its groups.
u16 message_of(s32 index) {
    // Entries up to 61 have a message each, later ones share one per group. Index 48 gives 53 but
    // index 49 gives 55, so 54 is never returned; 61 gives 67, and the groups follow with 68, 69
    // and 70. The caller has to rule out a negative index first.
    s32 group_a = (s32)UnlockFlags::later(166), group_b = (s32)UnlockFlags::later(174);
    if (index <= 48) return (u16)(index + 5);
    if (index <= 61) return (u16)(index + 6);
    if (index <= group_a) return 68;
    if (index <= group_b) return 69;
    return 70;
}

// The window is the first entry of the task's child array. Without an array the result is 0, and
// the steps then pass over the window work.
u32 window_of(GuestContext* ctx, u32 task) {
    u32 children = MenuScreenTask::children.get(ctx, task);
    return children ? ld<u32>(ctx, children) : 0;
}

// The call goes to the root through the pointer at +12, not to the icon's own table; 1 hides and 0
// shows.
void icon_hide(GuestContext* ctx, u32 icon, u32 hide, u32 ra) {
    if (icon) vcall(ctx, ld<u32>(ctx, icon + 12), root_vptr, 28, ra, hide);
}

void sound(GuestContext* ctx, u32 id, u32 ra) {
    u32 bank = ld<u32>(ctx, call(ctx, func_00139590, ra) + 16);
    call(ctx, func_001B5FF0, ra, bank, id, 127u, 64u);
}

}  // namespace

// The step method; a missing icon or window is skipped in every step that would work on it.
GUEST_FUNCTION2(0x003659C0, 0x8B0, 0x0036BCA0, 0x8D0, func_003659C0) {
    u32 task = arg<0>(ctx);
    f32 dt = ld_f(ctx, default_draw_step);
    Frame f(ctx, 0x60);
    u32 vec = f.at(0x20), pair = f.at(0x30);
    u32 step = MenuScreenTask::step.get(ctx, task);
    u32 icon = icon_field.get(ctx, task);

    if (step == 0) {
        icon = call(ctx, func_00100670, self, icon_size);
        if (icon) {
            // The root lies inside the icon's own block, at 424 of 448 bytes. Its address must be
            // stored at +12 first, because the writes after the constructors read it back from
            // there.
            u32 root = icon + 424;
            st<u32>(ctx, icon + 12, root);
            call(ctx, func_00141AA0, self, root);
            call(ctx, func_0014E400, self, icon, 0u);
            st<u32>(ctx, icon + el_vptr, rel(0x004DDCF0, 0x004E4720));
            st<u32>(ctx, ld<u32>(ctx, icon + 12) + root_vptr, rel(0x004DDD64, 0x004E4794));
            st<u32>(ctx, icon + 216, rel(0x004DDD20, 0x004E4750));
            st<u32>(ctx, icon + 220, rel(0x004DDD34, 0x004E4764));
            st<u32>(ctx, ld<u32>(ctx, icon + 12) + 20, root - ld<u32>(ctx, icon + 12));
            call(ctx, func_0014F940, self, icon + 356);
        }
        // A failed allocation is stored as 0 and the step still advances, so the notices run
        // without an icon.
        icon_field.set(ctx, task, icon);
        if (icon) call(ctx, func_00311A10, self, icon, MenuScreenTask::packets.get(ctx, task));
        MenuScreenTask::step.set(ctx, task, 0x100);
        return;
    }
    if (step == 0x100) {
        u32 window = menu_message_list(ctx, self);
        if (u32 children = MenuScreenTask::children.get(ctx, task)) st<u32>(ctx, children, window);
        if (window) {
            menu_window_rows(ctx, task, window, 0, 1, menu_pad_port(), 0, 1, self);
            menu_window_row_flags(ctx, window, self);
            st<u8>(ctx, window + 181, 1);
            st<u8>(ctx, window + 182, 1);
            st_f(ctx, vec, 12.0f);
            st_f(ctx, vec + 4, 128.0f);
            st_f(ctx, vec + 8, 10000.0f);
            st_f(ctx, vec + 12, 1.0f);
            vcall(ctx, window, win_vptr, slot_position, self, vec);
        }
        u32 layout = MenuScreenTask::layout.get(ctx, task);
        u32 part = layout ? layout + 672 : 0;
        if (window) call(ctx, func_002284F0, self, window, part);
        if (icon) vcall(ctx, icon, el_vptr, 112, self, part);
        icon_hide(ctx, icon, 1, self);
        // The local step changes along with the stored one, so the first notice is prepared in
        // this same call.
        MenuScreenTask::step.set(ctx, task, 0x101);
        step = 0x101;
    }
    u32 window = window_of(ctx, task);
    if (step == 0x101) {
        s32 index = (s32)call(ctx, func_002DA6F0, self, (u32)unlock_flags);
        // The mark is cleared before its notice is shown, not on confirmation; otherwise the next
        // search could find the same entry again.
        if (index >= 0) call(ctx, func_002DA770, self, (u32)unlock_flags, (u32)index);
        if (index < 0) {
            if (window) vcall(ctx, window, win_vptr, slot_close, self);
            MenuScreenTask::step.set(ctx, task, 0x103);
            icon_hide(ctx, icon, 1, self);
            return;
        }
        u16 m = message_of(index);
        u32 text = menu_screen_message(ctx, task, m);
        if (window) {
            st<u32>(ctx, ld<u32>(ctx, window + win_rows) + 420, 0);
            call(ctx, func_002271B0, self, window, 0u, text, 0u);
        }
        call(ctx, func_00146540, self, pair, text);
        f32 width = ld_f(ctx, pair), height = ld_f(ctx, pair + 4);
        if (window) {
            st_f(ctx, vec, ld_f(ctx, window_width));
            // The height follows the text while the width is fixed: a text 40 high gives a window
            // 104 high.
            st_f(ctx, vec + 4, fadd(height, 64.0f));
            vcall(ctx, window, win_vptr, slot_size, self, vec);
            u32 p = vcall(ctx, window, win_vptr, slot_get_position, self);
            // The position is copied into the frame so that the sums below leave the data behind p
            // unchanged.
            for (u32 k = 0; k < 16; k += 4) {
                poll(ctx);
                st<u32>(ctx, vec + k, ld<u32>(ctx, p + k));
            }
            // The extent is read after the new size is set, as the icon's corner depends on it.
            // From position (12, 128) and extent (400, 104) the icon lands at (364, 184), with the
            // third coordinate raised by 1.
            f32 w = ld_f(ctx, vcall(ctx, window, win_vptr, slot_extent, self));
            st_f(ctx, vec, fadd(ld_f(ctx, vec), fsub(w, 48.0f)));
            f32 h = ld_f(ctx, vcall(ctx, window, win_vptr, slot_extent, self) + 4);
            st_f(ctx, vec + 4, fadd(ld_f(ctx, vec + 4), fsub(h, 48.0f)));
            st_f(ctx, vec + 8, fadd(ld_f(ctx, vec + 8), 1.0f));
            if (icon) call(ctx, func_0014E770, self, icon, vec);
        }
        (void)width;
        if (icon) vcall(ctx, icon, el_vptr, 36, self);
        icon_hide(ctx, icon, 0, self);
        if (is_jp()) sound(ctx, 9, self);
        MenuScreenTask::step.set(ctx, task, 0x102);
        return;
    }
    if (step == 0x102) {
        u32 pressed = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), menu_pad_port());
        if (pressed & pad_confirm()) {
            sound(ctx, 2, self);
            // Only the stored step changes, so the icon still animates in this call and the next
            // notice comes with the next one. One press therefore cannot confirm two notices.
            MenuScreenTask::step.set(ctx, task, 0x101);
        }
        if (icon) call(ctx, func_003118E0, self, icon, dt);
        return;
    }
    if (step == 0x103) {
        if (window && vcall(ctx, window, win_vptr, slot_finished, self) == 0) return;
        if (window) vcall(ctx, window, win_vptr, slot_delete, self, 1u);
        // Emptying the entry keeps the final loops from calling or deleting the window a second
        // time.
        if (u32 children = MenuScreenTask::children.get(ctx, task)) st<u32>(ctx, children, 0);
        MenuScreenTask::step.set(ctx, task, 0xFF00);
        return;
    }
    if (step == 0xFF00) {
        if (icon) vcall(ctx, icon, el_vptr, 44, self);
        MenuScreenTask::step.set(ctx, task, 0xFF01);
        step = 0xFF01;
    }
    if (step != 0xFF01) return;
    // From here on, each object that reports 0 ends the call with the step unchanged. All these
    // checks come before the first release, so a repeated call still finds every object in place.
    if (icon && vcall(ctx, ld<u32>(ctx, icon + 12), root_vptr, 24, self) == 0) return;
    u32 children = MenuScreenTask::children.get(ctx, task);
    s32 count = MenuScreenTask::child_count.get(ctx, task);
    if (children) {
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 w = ld<u32>(ctx, children + 4 * (u32)i);
            if (w && vcall(ctx, w, win_vptr, slot_finished, self) == 0) return;
        }
    }
    u32 loader = MenuScreenTask::loader.get(ctx, task);
    if (loader && vcall(ctx, loader, 8, 20, self) == 0) return;
    if (children) {
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 at = children + 4 * (u32)i;
            if (u32 w = ld<u32>(ctx, at)) vcall(ctx, w, win_vptr, slot_delete, self, 1u);
            // Entries are emptied as they are deleted, and the array itself is released only after
            // the loop.
            st<u32>(ctx, at, 0);
        }
        call(ctx, func_00100430, self, children);
        MenuScreenTask::children.set(ctx, task, 0);
    }
    menu_screen_release_owned(ctx, task, self);
    if (icon) vcall(ctx, icon, el_vptr, 8, self, 1u);
    icon_field.set(ctx, task, 0);
    // Ending the task comes last because the lines above still read and write its fields.
    call(ctx, func_00139AB0, self, task);
}

}  // namespace guest
