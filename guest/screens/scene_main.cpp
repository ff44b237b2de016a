// The scene's main phase: starts the 30 fps request and the backdrop fade, runs the script's
// events, waits for the layout object and the music, lets the player skip or pick a follow-up,
// restarts or hides on request, and hands the scene to its exit phase; then the common tail that
// steps the fade, frees finished music slots, ends a finished voice's speech and removes a sprite.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00138B20);  // the 30 fps scene request
GUEST_DECLARE(func_00138DE0);  // the PadTask
GUEST_DECLARE_EU(func_0013C320);  // clear a system flag bit
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons pressed this frame
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry readiness
GUEST_DECLARE_EU(func_00157FA0);  // a character's speech state
GUEST_DECLARE2(func_0015F380, 0x0015F380, 0x0015FF80);  // layout object: done
GUEST_DECLARE2(func_0015F450, 0x0015F450, 0x00160050);  // layout object: finish
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade done
GUEST_DECLARE_EU(func_0019C750);  // object table: the entry of a key
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // channel busy
GUEST_DECLARE2(func_001B8190, 0x001B8190, 0x001B9490);  // channel still playing
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // voice channel playing
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // channel step with a fade request
GUEST_DECLARE_EU(func_001CB020);  // clock restart and shared view reset
GUEST_DECLARE_EU(func_001CB0A0);  // the view refresh
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // widget: show
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);
GUEST_DECLARE2(func_002C5120, 0x002C5120, 0x002C81B0);  // the options record, or 0
GUEST_DECLARE2(func_002C5310, 0x002C5310, 0x002C83A0);
GUEST_DECLARE_EU(func_002E1CB0);  // the menu object still busy
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite-control timed mode
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);  // sprite-control step
GUEST_DECLARE_EU(func_003219B0);  // release a resource slot
GUEST_DECLARE_EU(func_001A1B20);  // the follow-up menu's entries
GUEST_DECLARE_EU(func_001A40A0);
GUEST_DECLARE_EU(func_001A4C80);  // the sprite list pass
GUEST_DECLARE2(func_001A4E40, 0x001A4E40, 0x001A6240);
GUEST_DECLARE_EU(func_001A62C0);
GUEST_DECLARE_EU(func_001A9A10);  // a scene sprite's clean-up

namespace {
constexpr u32 main_sprite_colour = 0x004FF96C;  // three floats of the guest's small data
// Tested against the bits func_0013E020 returns for this frame, so holding the button down does
// not count again unless that call reports it again.
constexpr u16 main_skip_button = 0x0008;

u32 main_layout(GuestContext* ctx, u32 s) { return ld<u32>(ctx, s + 160); }
f32 main_frame_step(GuestContext* ctx, u32 s) { return ld_f(ctx, s + 84); }
void main_restart_clock(GuestContext* ctx, u32 s, u32 self) { call(ctx, func_001CB020, self, s, 0.0f); }
// The stream object's word at +4 points to an array of channel pointers. n must be 0 or more:
// callers test for the negative "no channel" values first, since -1 would read the word before the
// array.
u32 main_channel(GuestContext* ctx, u32 s, s32 n) {
    return ld<u32>(ctx, ld<u32>(ctx, ScriptedScene::streams.get(ctx, s) + 4) + 4 * (u32)n);
}
u32 main_runner(GuestContext* ctx, u32 s, u32 pass, u32 self) { return call(ctx, func_001A4E40, self, s, pass); }

// The layout object's advance, while the layout tick is on; a state of 2 restarts the clock.
bool main_layout_tick(GuestContext* ctx, u32 s, u32 self) {
    // The result tells callers whether the layout is still busy. False means the tick is off or
    // the layout's advance returned 0, and that is what lets a restart go ahead.
    if (ScriptedScene::layout_tick.get(ctx, s) == 0) return false;
    u32 l = main_layout(ctx, s);
    // A nonzero byte at +156 skips the advance but still counts as busy, so the function goes on
    // to the state test and returns true.
    if (ld<u8>(ctx, s + 156) == 0 && vcall(ctx, l, 40, 108, self, main_frame_step(ctx, s)) == 0) return false;
    if (ld<u16>(ctx, l + 288) == 2) main_restart_clock(ctx, s, self);
    return true;
}

// The object is touched only once the bytes at +272 and +280 are both set; set-up sets +280 after
// the second file and the banks are in. The sprite list pass at the end runs either way.
void main_object_tick(GuestContext* ctx, u32 s, u32 self) {
    if (ld<u8>(ctx, s + 272) != 0 && ld<u8>(ctx, s + 280) != 0) {
        u32 o = ScriptedScene::scene_object.get(ctx, s);
        // Without an options record, or with the byte at +848 set, the object's flag at +956 keeps
        // its last value.
        if (ld<u8>(ctx, s + 848) == 0 && call(ctx, func_002C5120, self) != 0)
            st<u8>(ctx, o + 956, call(ctx, func_002C5310, self, call(ctx, func_002C5110, self)) == 0 ? 1 : 0);
        vcall(ctx, o, 768, 392, self, 1.0f);
    }
    call(ctx, func_001A4C80, self, s);
}

// Frees the image whose index stands at +1868, where -1 means none. Both the table entry and the
// index are cleared afterwards, so a second call does nothing.
void main_release_image(GuestContext* ctx, u32 s, u32 self) {
    s32 k = ld<s32>(ctx, s + 1868);
    if (k == -1) return;
    // An index outside the table would read and overwrite other scene fields. It is left in place,
    // so later calls end here too, but only the first one is logged.
    if (k < 0 || k >= (s32)ScriptedScene::resource_count) {
        static bool logged;
        if (!logged) log_line("guest", "scripted scene: current image %d of %u; ignored", k, ScriptedScene::resource_count);
        logged = true;
        return;
    }
    u32 at = s + ScriptedScene::resources + 4 * (u32)k;
    if (u32 im = ld<u32>(ctx, at); im != 0) {
        // The slot numbers at +8 and +16 are read from the image block itself, so they must be
        // released before the block is freed; -1 marks an unused one.
        for (u32 off = 8; off <= 16; off += 8) {  // no poll: two slots
            s32 slot = ld<s32>(ctx, im + off);
            if (slot != -1) call(ctx, func_003219B0, self, slot);
        }
        call(ctx, func_001004B0, self, im);
    }
    st<u32>(ctx, at, 0);
    st<s32>(ctx, s + 1868, -1);
}

// Goes back to step 1, not 0, so the 30 fps request and the opening fade are not repeated.
// func_001A62C0 with 0 runs the events that follow the stopping points in both lists.
void main_restart(GuestContext* ctx, u32 s, u32 self) {
    main_release_image(ctx, s, self);
    call(ctx, func_001A62C0, self, s, 0u);
    Task::step.set(ctx, s, 1);
}

// The sprite +284 made transparent for the hide request.
void main_hide_sprite(GuestContext* ctx, u32 s, u32 self) {
    u32 sprite = ld<u32>(ctx, s + 284);
    st_f(ctx, sprite + 348, 0.0f);
    u32 q = ld<u32>(ctx, sprite + 28);
    // The colour goes to +264, +268 and +272; the 0.0f at +276 is the fourth component, the alpha.
    for (u32 c = 0; c < 3; ++c) st_f(ctx, q + 264 + 4 * c, ld_f(ctx, main_sprite_colour + 4 * c));  // no poll: RGB
    st_f(ctx, q + 276, 0.0f);
    vcall(ctx, q, 8, 36, self);
}

// One frame of normal play, called from steps 4 and 5. It expects the stored step to be 5 already,
// because the hide request moves on by adding 1.
void main_run(GuestContext* ctx, u32 s, u32 self) {
    bool t = main_layout_tick(ctx, s, self);
    main_object_tick(ctx, s, self);
    u32 w = ld<u32>(ctx, s + 1028);
    s32 shown = w != 0 ? ld<s32>(ctx, w + 216) : 0;
    u32 r = 0;
    // While the widget's word at +216 is nonzero the script does not run and r stays 0; without a
    // widget it runs each frame.
    if (w == 0 || shown == 0) r = main_runner(ctx, s, 0, self);
    // The word is read afresh, so a change made during the runner call counts in this same frame.
    if (r == 9 || (w != 0 && ld<s32>(ctx, w + 216) < 0)) {
        // A negative widget state wins over a runner result of 9. It stores the widget's halfword
        // at +184, sign-extended, and leaves through step 20, which starts a fade; the plain 9
        // leaves through step 30, which starts none.
        if (w != 0 && ld<s32>(ctx, w + 216) < 0) {
            st<s32>(ctx, s + 1036, ld<s16>(ctx, w + 184));
            Task::step.set(ctx, s, 20);
        } else {
            Task::step.set(ctx, s, 30);
        }
        return;
    }
    // With the layout idle the restart happens at once. With it busy the request becomes a hide:
    // the next block moves step 5 to 6, and step 6 restarts once the layout tick returns false.
    if (ScriptedScene::restart.get(ctx, s) != 0 && ScriptedScene::hide.get(ctx, s) == 0) {
        if (!t) {
            main_restart(ctx, s, self);
            ScriptedScene::restart.set(ctx, s, 0);
        } else {
            ScriptedScene::hide.set(ctx, s, 1);
        }
    }
    if (ScriptedScene::hide.get(ctx, s) != 0) {
        s32 kind = ld<s32>(ctx, s + 308);
        if (kind == 3 || kind == 4 || kind == 5) {
            st<u32>(ctx, s + 312, 0);
            main_hide_sprite(ctx, s, self);
        }
        ScriptedScene::hide.set(ctx, s, 0);
        ScriptedScene::restart.set(ctx, s, 0);
        Task::step.set(ctx, s, Task::step.get(ctx, s) + 1);
    }
    // Nothing above returns after a restart or hide, so a press in the same frame can still
    // replace the step just set with 20.
    if ((call(ctx, func_002E1CB0, self) & 0xFF) != 0) return;
    s32 port = ld<s32>(ctx, s + 844);
    if (port == -1) port = 0;
    if ((call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), port) & main_skip_button) == 0) return;
    shown = w != 0 ? ld<s32>(ctx, w + 216) : 0;
    // The press ends the scene when there is no widget, when its state is negative, or when it is
    // hidden and its byte at +200 is 0. A hidden widget with that byte set is opened instead, and
    // a press while it is up does nothing.
    if (w == 0 || shown < 0 || (shown == 0 && ld<u8>(ctx, w + 200) == 0)) {
        Task::step.set(ctx, s, 20);
    } else if (shown == 0) {
        st<u16>(ctx, ScriptedScene::scene_object.get(ctx, s) + 774, 0);
        u32 screen = ld<u32>(ctx, s + 852);
        call(ctx, func_002284F0, self, w, screen != 0 ? screen + 672 : 0u);
        // From the next frame this 1 holds the script back, until the state returns to 0 or turns
        // negative.
        st<s32>(ctx, w + 216, 1);
        call(ctx, func_001A1B20, self, s, 0u, 1u);
    }
}

// Runs after every step, including the frame that hands over to the exit phase, so a fade started
// in the switch is stepped in the same frame.
void main_tail(GuestContext* ctx, u32 s, u32 self) {
    call(ctx, func_0030D1B0, self, ld<u32>(ctx, s + 868), main_frame_step(ctx, s));
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 at = s + 640 + 4 * i;
        s32 ch = ld<s32>(ctx, at);
        // A slot is passed over when it is empty or its word at +628 is nonzero. Otherwise it is
        // emptied when func_001B8190 returns nonzero for its channel, or at once for a negative
        // number other than -1.
        if (ch == -1 || ld<s32>(ctx, s + 628 + 4 * i) != 0) continue;
        if (ch >= 0 && call(ctx, func_001B8190, self, main_channel(ctx, s, ch)) == 0) continue;
        st<s32>(ctx, at, -1);
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 key_at = s + 680 + 4 * i;
        s32 key = ld<s32>(ctx, key_at);
        if (key == -1) continue;
        // The key is turned into an object through the layout's table: index 2, for example, reads
        // the word at table + 12. If nothing is found the key stays and is tried again next frame.
        u32 table = ld<u32>(ctx, main_layout(ctx, s) + 168), target = 0;
        if (table != 0) {
            s32 j = (s32)call(ctx, func_0019C750, self, table, key);
            if (j != -1) target = ld<u32>(ctx, table + 4 + 4 * (u32)j);
        }
        if (target == 0) continue;
        s32 ch = ld<s32>(ctx, s + 648 + 4 * i);
        // The key also stays while the voice plays. A negative channel skips both this wait and
        // the fade request, so the speech ends at once.
        if (ch >= 0 && call(ctx, func_001B8290, self, main_channel(ctx, s, ch)) != 0) continue;
        if (ch >= 0) {
            Frame f(ctx, 0x10);
            st_f(ctx, f.at(0), 0.0f);
            call(ctx, func_001B8300, self, main_channel(ctx, s, ch), f.at(0));
        }
        st<s32>(ctx, key_at, -1);
        call(ctx, func_00157FA0, self, target, 0u);
    }
    u32 sprite = ld<u32>(ctx, s + 288);
    if (sprite == 0) return;
    u32 q = ld<u32>(ctx, sprite + 28), root = ld<u32>(ctx, q + 12);
    // Clean-up comes before the free because it still needs the sprite, and the pointer is zeroed
    // so that later frames return early. Until the root reports nonzero, the sprite is only
    // prepared for removal.
    if (vcall(ctx, root, 16, 24, self) != 0) {
        call(ctx, func_001A9A10, self, sprite);
        call(ctx, func_001004B0, self, sprite);
        st<u32>(ctx, s + 288, 0);
    } else if (call(ctx, func_001419B0, self, root) == 1) {
        st<u8>(ctx, sprite + 392, 0);
        vcall(ctx, q, 8, 44, self);
    } else {
        st<u8>(ctx, sprite + 384, 1);
        st<s32>(ctx, sprite + 388, 2);
    }
}

// Shared by steps 20 and 30; adding 1 leads to 21 or 31, which wait in the same way.
void main_finish_layout(GuestContext* ctx, u32 s, u32 self) {
    main_layout_tick(ctx, s, self);
    call(ctx, func_0015F450, self, main_layout(ctx, s));
    Task::step.set(ctx, s, Task::step.get(ctx, s) + 1);
}
}  // namespace

GUEST_FUNCTION_EU(0x001A3400, 0x810, func_001A3400) {
    u32 s = arg<0>(ctx);
    call(ctx, func_001CB0A0, self, s);
    u16 step = Task::step.get(ctx, s);
    u32 fade = ld<u32>(ctx, s + 868);
    switch (step) {
        case 0:
            call(ctx, func_00138B20, self, 1u);
            call(ctx, func_0013C320, self, 0u);
            // 0x3C888889 is the float 1/60, about 0.016667.
            call(ctx, func_0030CCB0, self, fade, 256u, u2f(0x3C888889), 1.0f);
            Task::step.set(ctx, s, 1);
            break;
        case 1:
            // A runner result of 2 on pass 1 means wait; anything else restarts the clock and goes
            // on.
            if (main_runner(ctx, s, 1, self) != 2) {
                main_restart_clock(ctx, s, self);
                Task::step.set(ctx, s, 2);
            }
            break;
        case 2:
            main_runner(ctx, s, 0, self);
            if (ld<s32>(ctx, s + 148) < 0) {
                Task::step.set(ctx, s, 3);
            } else if (ld<u8>(ctx, s + 1092) != 0) {
                // func_001A4060 sets this byte. It is used up here, and step 3 clears it again so
                // that a request made during its wait does not linger.
                st<u8>(ctx, s + 1092, 0);
                Task::step.set(ctx, s, 3);
            }
            break;
        case 3:
            if (vcall(ctx, main_layout(ctx, s), 40, 96, self) == 0) {
                st<u8>(ctx, s + 1092, 0);
                Task::step.set(ctx, s, 4);
            }
            break;
        case 4: {
            u32 m = ld<u16>(ctx, s + 636);
            // The index is clamped: a stored 3 becomes 1 and reads the slot at +644. An empty slot
            // means no wait.
            if (m > 1) m = 1;  // two music slots
            s32 ch = ld<s32>(ctx, s + 640 + 4 * m);
            if (ch >= 0 && call(ctx, func_001B8110, self, main_channel(ctx, s, ch)) != 0) break;
            main_restart_clock(ctx, s, self);
            // Must be set before main_run, which may choose another step; setting it afterwards
            // would undo that choice.
            Task::step.set(ctx, s, 5);
            main_run(ctx, s, self);
            break;
        }
        case 5: main_run(ctx, s, self); break;
        case 6: {
            bool t = main_layout_tick(ctx, s, self);
            main_object_tick(ctx, s, self);
            u32 r = main_runner(ctx, s, 0, self);
            // Only the runner result from the frame in which the layout goes idle decides: 9 ends
            // the scene, anything else restarts it.
            if (!t) {
                call(ctx, func_001A40A0, self, s, 0u);
                if (r == 9) {
                    ScriptedScene::phase.set(ctx, s, 2);
                    Task::step.set(ctx, s, 0);
                } else {
                    main_restart(ctx, s, self);
                }
            }
            break;
        }
        case 20:
            call(ctx, func_0030CCB0, self, fade, 257u, 0.5f, 1.0f);
            main_finish_layout(ctx, s, self);
            break;
        case 30: main_finish_layout(ctx, s, self); break;
        case 21:
        case 31: {
            main_layout_tick(ctx, s, self);
            if (call(ctx, func_00172D40, self, fade + 16) == 0) break;
            u32 l = main_layout(ctx, s);
            // A layout whose first word is 0 counts as ready; otherwise its byte at +32 decides.
            u32 ready = ld<u32>(ctx, l) == 0 ? 1u : ld<u8>(ctx, l + 32);
            if (ready != 0 && call(ctx, func_0015F380, self, l) != 0) {
                ScriptedScene::phase.set(ctx, s, 2);
                // The exit phase reads the same step field and starts from 0.
                Task::step.set(ctx, s, 0);
            }
            break;
        }
        default: break;
    }
    main_tail(ctx, s, self);
}

}  // namespace guest
