// The slide show task of the top-level flow: full-screen pictures from one file with a small
// built-in command script (pictures, waits, fades, music, skip marks), START skipping ahead to the
// next skip mark, and the wind-down once the pictures, the fade and the music are done.
#include "guest/root_object/clock_tree.h"
#include "guest/base_objects/base_object.h"
#include "guest/battle_support/battle_support.h"
#include "guest/character_select/fade_panel.h"
#include "guest/scene_setup/scene_setup.h"

namespace guest {

namespace {

// Where a call enters the step body: its start, or a place the game's tables jump to.
enum SlideResume : u32 {
    // An ordinary call starts here and lets the task's step field choose the work. The other
    // values enter the body part-way and override that field.
    slide_at_start,
    slide_at_step1,
    slide_at_step1_end,
    slide_at_step256,
    slide_at_step257,
    slide_at_scan,
    slide_at_scan_skip_argument,
    slide_at_command,  // + the command body's index
};

// The command bodies, by their offsets from the function's start.
constexpr u32 slide_bodies[11] = {0x310, 0x360, 0x370, 0x388, 0x3A8, 0x3F0, 0x410, 0x460, 0x4B0, 0x500, 0x550};
// Places inside the skip scan: the first goes on with the next word, the second passes over one
// argument word first.
constexpr u32 slide_scan_continue = 0x2B0, slide_scan_skip = 0x2F8;

// The task's members are used unchecked: without them it cannot run.
u32 slide_alloc(GuestContext* ctx, u32 self, u32 bytes, const char* who) {
    u32 block = call(ctx, func_00100670, self, bytes);
    if (block == 0) fatal(ctx, "%s: the game heap has no room for %u bytes", who, bytes);
    return block;
}

// Fetched anew from the SystemObject at each use, so the task keeps no pointer to the manager,
// only a channel index.
u32 slide_stream_manager(GuestContext* ctx, u32 self) { return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, self)); }
u32 slide_channel(GuestContext* ctx, u32 self, s32 i) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, slide_stream_manager(ctx, self)) + 4 * (u32)i);
}
void slide_channel_update(GuestContext* ctx, u32 self, Frame& f, s32 i) {
    u32 l = f.at(0);
    // The update takes the address of a word in the guest stack frame, which is cleared before
    // each call.
    st<u32>(ctx, l, 0);
    call(ctx, func_001B8300, self, slide_channel(ctx, self, i), l);
}
u32 slide_display_owner(GuestContext* ctx, u32 self) {
    u32 q = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
    // The owner lies 672 bytes into the layout view. A missing view must stay 0 and not turn into
    // the address 672.
    return q != 0 ? q + 672 : 0;
}

// Which body a computed jump of the tables lands on: the index of a command body, 11 for the
// scan's continue, 12 for its argument skip; 13 for anything else.
u32 slide_body_of(u32 self, u32 target) {
    for (u32 k = 0; k < 11; ++k)  // no poll: a table of the code
        if (target == self + slide_bodies[k]) return k;
    if (target == self + slide_scan_continue) return 11;
    if (target == self + slide_scan_skip) return 12;
    return 13;
}

// Runs one command body on the task; true when the call ends after it (a wait or the music).
bool slide_command(GuestContext* ctx, u32 self, Frame& f, u32 t, u32 body) {
    u32 sprites = SlideShowTask::sprites.get(ctx, t);
    // Reads the word at the script pointer and steps past it. Bodies 4 to 10 call this once each
    // and bodies 0 to 3 not at all; a body that took a different number would make the loop read
    // arguments as commands.
    auto argument = [&]() {
        u32 at = SlideShowTask::script.get(ctx, t);
        SlideShowTask::script.set(ctx, t, at + 4);
        return ld<u32>(ctx, at);
    };
    switch (body) {
    case 0: return false;
    // While bit 0 is set, step 257 does not look at START. The next body clears it again.
    case 1: SlideShowTask::flags.set(ctx, t, SlideShowTask::flags.get(ctx, t) | 1); return false;
    case 2: SlideShowTask::flags.set(ctx, t, SlideShowTask::flags.get(ctx, t) & ~1u); return false;
    // The same mode as body 6 but with a duration of 0.0, and the script goes on in the same call.
    case 3: call(ctx, func_0030CCB0, self, sprites, 256u, 0.0f, 1.0f); return false;
    case 4:
        call(ctx, func_0023FD60, self, t, argument(), 256.0f, 224.0f);
        vcall(ctx, SlideShowTask::root.get(ctx, t), 16, 28, self, 0u);
        return false;
    // Ends the call, and step 257 then counts the timer down. With a draw step of 1.0 an argument
    // of 3 takes three calls to reach 0, and the fourth reads the next command.
    case 5: SlideShowTask::timer.set(ctx, t, cvt_s_w((s32)argument())); return true;
    case 6:
    case 7:
    case 8:
    case 9: {
        // Body 6 takes mode 256, 7 takes 257, 8 takes 512 and 9 takes 513.
        const u32 modes[4] = {256, 257, 512, 513};
        s32 n = (s32)argument();
        SlideShowTask::timer.set(ctx, t, cvt_s_w(n));
        // The argument serves twice: 90 makes the script wait for 90.0 on the timer and gives the
        // sprite control 90 / 60 = 1.5 as its duration.
        call(ctx, func_0030CCB0, self, sprites, modes[body - 6], fdiv(cvt_s_w(n), 60.0f), 1.0f);
        return true;
    }
    default: {
        u32 file = argument();
        // The channel held so far gets one more update before its index is overwritten. A negative
        // index means that there is none.
        if (SlideShowTask::channel.get(ctx, t) >= 0) slide_channel_update(ctx, self, f, SlideShowTask::channel.get(ctx, t));
        SlideShowTask::channel.set(ctx, t, (s32)call(ctx, func_001B76E0, self, slide_stream_manager(ctx, self), file));
        // The file is not started here: step 512 waits for the channel to stop being busy, starts
        // it and returns to the script at step 257.
        SlideShowTask::step.set(ctx, t, 512);
        return true;
    }
    }
}

// The command loop from the word at +72 (or from a body the tables entered).
void slide_run(GuestContext* ctx, u32 self, Frame& f, u32 t, u32 first_body) {
    // A body entered directly runs first, as its command word has already been read. The value 11
    // means no such body, so the loop starts with the next word.
    if (first_body < 11 && slide_command(ctx, self, f, t, first_body)) return;
    for (;;) {
        poll(ctx);
        u32 at = SlideShowTask::script.get(ctx, t);
        u32 w = ld<u32>(ctx, at);
        // The pointer stays on the end word, and step 0xFF00 begins the wind-down at the next
        // call.
        if (w == slide_end_word) {
            SlideShowTask::step.set(ctx, t, 0xFF00);
            return;
        }
        // The pointer must pass the command word before the body runs, because the body reads its
        // argument from there.
        SlideShowTask::script.set(ctx, t, at + 4);
        // Words above 10 are passed over as if they were empty. As 10 was handled above, the table
        // is indexed with 0 to 9 only.
        if (w > slide_end_word) continue;
        u32 target = ld<u32>(ctx, slide_commands + 4 * w);
        u32 body = slide_body_of(self, target);
        if (body >= 11) {
            jump_ptr(ctx, target);  // not one of this task's bodies: the game's table decides
            return;
        }
        // A body returning false lets the next command run in the same call, so a picture change
        // and the fade after it can begin together.
        if (slide_command(ctx, self, f, t, body)) return;
    }
}

// The skip scan: on to the next 2 or 10, passing over the commands' arguments.
void slide_scan(GuestContext* ctx, u32 self, u32 t, bool skip_argument) {
    if (skip_argument) SlideShowTask::script.set(ctx, t, SlideShowTask::script.get(ctx, t) + 4);
    for (;;) {
        poll(ctx);
        u32 at = SlideShowTask::script.get(ctx, t);
        u32 w = ld<u32>(ctx, at);
        // Stops on the word without passing it, so slide_run afterwards reads the same 2 or 10
        // itself.
        if (w == slide_end_word || w == 2) break;
        SlideShowTask::script.set(ctx, t, at + 4);
        if (w > slide_end_word) continue;
        // A command whose skip entry is the argument place moves the pointer 8 bytes in all, 4 for
        // the word and 4 here. Without this an argument of 2 or 10 would be taken for a mark or
        // the end.
        if (slide_body_of(self, ld<u32>(ctx, slide_skips + 4 * w)) == 12)
            SlideShowTask::script.set(ctx, t, SlideShowTask::script.get(ctx, t) + 4);
    }
    // Drops the rest of the wait being skipped. Otherwise it would still hold up the script if the
    // next command to end the call were the music one, which leaves the timer alone.
    SlideShowTask::timer.set(ctx, t, 0.0f);
}

// Turns an entry address into a place in the step body by its offset from the function's start:
// 0x00240010 - 0x0023FE70 = 0x1A0, the set-up of step 1. An entry of 0 is an ordinary call.
SlideResume slide_resume_of(u32 self, u32 entry, u32* body) {
    if (entry == 0) return slide_at_start;
    u32 at = entry - self;
    if (at >= 0x1A0 && at <= 0x1C0) return slide_at_step1;
    if (at == 0x1F0 || at == 0x210) return slide_at_step1_end;
    if (at >= 0x228 && at <= 0x238) return slide_at_step256;
    if (at >= 0x264 && at <= 0x290) return slide_at_step257;
    if (at == 0x2A4 || at == slide_scan_continue) return slide_at_scan;
    if (at == slide_scan_skip) return slide_at_scan_skip_argument;
    *body = slide_body_of(self, entry);
    // An offset that matches nothing falls back to the start, where the step field decides and the
    // body index is not used.
    return *body < 11 ? slide_at_command : slide_at_start;
}

}  // namespace

// Builds the base task, sets the task's three tables over it and constructs the picture element in
// place at +80. The frame set pointer is cleared here; the sprite control and channel get their
// values in step 0, the script and timer in step 256.
GUEST_FUNCTION_EU(0x002407A0, 0x60, func_002407A0) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    st<u32>(ctx, t + 56, SlideShowTask::vt_task);
    st<u32>(ctx, t + 20, SlideShowTask::vt_items);
    st<u32>(ctx, t + 36, SlideShowTask::vt_links);
    call(ctx, func_0014E400, self, t + SlideShowTask::element, 1u);
    SlideShowTask::frames.set(ctx, t, 0);
    ret(ctx, t);
}

// Takes the parts down in the reverse order of construction: the element first, then the base
// task, which gets flags 0 so that the memory is released only here. The sprite control and the
// frame set are given up by the wind-down in func_0023FE70.
GUEST_FUNCTION_EU(0x0023FCB0, 0x88, func_0023FCB0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        st<u32>(ctx, t + 56, SlideShowTask::vt_task);
        st<u32>(ctx, t + 20, SlideShowTask::vt_items);
        st<u32>(ctx, t + 36, SlideShowTask::vt_links);
        call(ctx, func_0014E280, self, t + SlideShowTask::element, -1);
        call(ctx, func_00139F30, self, t, 0u);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

// Entered with a pointer 4 bytes into the task. It is moved back to the task's start and the
// destructor runs with the flags as they came; the next function does the same for +24.
GUEST_FUNCTION_EU(0x00240870, 0x8, func_00240870) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_0023FCB0);
}
GUEST_FUNCTION_EU(0x00240880, 0x8, func_00240880) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_0023FCB0);
}

// The step machine; every call ends with the sprite-control object's step.
GUEST_FUNCTION_EU(0x0023FE70, 0x884, func_0023FE70) {
    u32 t = arg<0>(ctx);
    f32 frame = ld_f(ctx, default_draw_step);
    Frame f(ctx, 0x20);
    u32 body = 11;
    SlideResume at = slide_resume_of(self, entry, &body);
    u32 e = t + SlideShowTask::element;
    // Steps 0 and 256 change this copy along with the field, so steps 1 and 257 follow within the
    // same call. The other changes write only the field and take effect at the next call.
    u16 step = SlideShowTask::step.get(ctx, t);
    if (at == slide_at_start && step == 0) {
        SlideShowTask::flags.set(ctx, t, 0);
        // One block holds the whole sprite control: the fade at +16 and its 2D element at +432.
        // Both are constructed before the reset, which places the control one unit below the fade
        // depth base.
        u32 p = slide_alloc(ctx, self, 768, "slide show: the sprite control");
        call(ctx, func_00178800, self, p + 16);
        call(ctx, func_00178760, self, p + 432, 1u);
        SlideShowTask::sprites.set(ctx, t, p);
        call(ctx, func_0030D290, self, p, slide_display_owner(ctx, self), fsub(ld_f(ctx, fade_depth_base), 1.0f));
        // Channel 0 is a valid index, so -1 stands for no music, and the tests ask for a negative
        // value rather than zero.
        SlideShowTask::channel.set(ctx, t, -1);
        u32 r = slide_alloc(ctx, self, SlideFrameSet::size, "slide show: its frame set");
        call(ctx, func_00321210, self, r);
        // The base constructor runs first and the set's own table goes over it, as the virtual
        // call two lines down must reach this class's slot.
        SlideFrameSet::vtable.set(ctx, r, SlideFrameSet::vt_set);
        SlideShowTask::frames.set(ctx, t, r);
        vcall(ctx, r, 8, 24, self, 0u);
        SlideShowTask::step.set(ctx, t, step = 1);
    }
    if ((at == slide_at_start && step == 1) || at == slide_at_step1 || at == slide_at_step1_end) {
        u32 r = SlideShowTask::frames.get(ctx, t);
        // While slot 16 of the frame set answers non-zero, the step stays 1 and the question is
        // put again at the next call. A direct entry into this step does not ask it.
        if (at != slide_at_start || vcall(ctx, r, 8, 16, self) == 0) {
            if (at != slide_at_step1_end) {
                vcall(ctx, e, 8, 20, self);
                call(ctx, func_00162D00, self, e + 192, 1.0f);
                call(ctx, func_00162CF0, self, e + 192, 1.0f);
                call(ctx, func_00162CE0, self, e + 192, 1.0f);
                call(ctx, func_00162CD0, self, e + 192, 1.0f);
                call(ctx, func_0014E7A0, self, e, 1000.0f);
                st<u32>(ctx, e + 172, 0);
                st<u32>(ctx, e + 176, 0);
                call(ctx, func_0014E900, self, e);
                // Picture 0 is set up before the element gets its display owner. It reads the
                // frame set's picture table, so it has to come after the question above.
                call(ctx, func_0023FD60, self, t, 0u, 256.0f, 224.0f);
            }
            vcall(ctx, e, 8, 112, self, slide_display_owner(ctx, self));
            vcall(ctx, SlideShowTask::root.get(ctx, t), 16, 28, self, 1u);
            SlideShowTask::step.set(ctx, t, 256);
        }
    } else if ((at == slide_at_start && step == 256) || at == slide_at_step256) {
        // Only variant 0 has its own script. The European start-up value 2, set by func_0023FC20,
        // takes the other one.
        SlideShowTask::script.set(ctx, t, ld<u16>(ctx, variant_index) == 0 ? slide_script_variant0 : slide_script_other);
        SlideShowTask::timer.set(ctx, t, 0.0f);
        SlideShowTask::step.set(ctx, t, step = 257);
        // Resetting the entry place lets the test below accept step 257, so the first commands run
        // in this same call.
        at = slide_at_start;
    }
    if ((at == slide_at_start && step == 257) || at == slide_at_step257) {
        f32 timer = SlideShowTask::timer.get(ctx, t);
        // At zero or below the script goes on; above it the draw step is taken off and nothing
        // else runs unless START is pressed.
        if (timer <= 0.0f) {
            slide_run(ctx, self, f, t, 11);
        } else {
            SlideShowTask::timer.set(ctx, t, fsub(timer, frame));
            // The pad is asked only when skipping is allowed, and only while a wait is running.
            if ((SlideShowTask::flags.get(ctx, t) & 1) == 0 &&
                (call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), -1) & pad_start) != 0) {
                slide_scan(ctx, self, t, false);
                slide_run(ctx, self, f, t, 11);
            }
        }
    } else if (at == slide_at_scan || at == slide_at_scan_skip_argument) {
        slide_scan(ctx, self, t, at == slide_at_scan_skip_argument);
        slide_run(ctx, self, f, t, 11);
    } else if (at == slide_at_command) {
        slide_run(ctx, self, f, t, body);
    } else if (at == slide_at_start && step == 512) {
        s32 i = SlideShowTask::channel.get(ctx, t);
        // With no channel the answer counts as not busy, so the step returns to the script without
        // starting any music.
        u32 busy = i < 0 ? 0 : call(ctx, func_001B8110, self, slide_channel(ctx, self, i));
        if (busy == 0) {
            if (i >= 0) {
                // The volume is set to full before the channel starts.
                call(ctx, func_001B7530, self, slide_stream_manager(ctx, self), (u32)i, 1.0f);
                call(ctx, func_001B84F0, self, slide_channel(ctx, self, i), 0u, 0.0f);
            }
            SlideShowTask::step.set(ctx, t, 257);
        }
    } else if (at == slide_at_start && (step == 0xFF00 || step == 0xFF01)) {
        u32 p = SlideShowTask::sprites.get(ctx, t);
        // This part runs once, ending the sprite control and updating every stream channel. Step
        // 0xFF01 then only repeats the question below, which is also asked in this first call.
        if (step == 0xFF00) {
            call(ctx, func_0030D170, self, p);
            vcall(ctx, e, 8, 44, self);
            s32 n = ld<s32>(ctx, stream_channel_count);
            for (s32 i = 0; i < n; ++i) {
                poll(ctx);
                slide_channel_update(ctx, self, f, i);
            }
            SlideShowTask::step.set(ctx, t, 0xFF01);
        }
        // All three must agree: the root element, the sprite control's end and a free stream
        // channel. The first that answers 0 keeps the task at 0xFF01 until the next call, with its
        // objects still in place.
        if (vcall(ctx, SlideShowTask::root.get(ctx, t), 16, 24, self) != 0 && call(ctx, func_0030D140, self, p) != 0 &&
            call(ctx, func_001B72D0, self, slide_stream_manager(ctx, self)) != 0) {
            vcall(ctx, e, 8, 24, self);
            fade_panel_destroy_in_place(ctx, p, self);
            // Cleared at once, because the end of this function tests the pointer and would
            // otherwise step a destroyed control.
            SlideShowTask::sprites.set(ctx, t, 0);
            u32 r2 = SlideShowTask::frames.get(ctx, t);
            if (r2 != 0) {
                vcall(ctx, r2, 8, 8, self, 1u);
                SlideShowTask::frames.set(ctx, t, 0);
            }
            call(ctx, func_00139AB0, self, t);
        }
    }
    u32 sprites = SlideShowTask::sprites.get(ctx, t);
    // Runs on waiting calls too, so a fade moves on while the script stands still.
    if (sprites != 0) call(ctx, func_0030D1B0, self, sprites, frame);
}
// From here on, the addresses inside the body that the game can enter. Each must have its offset
// known to slide_resume_of, or the call is treated as a start.
GUEST_ENTRY_EU(0x00240010, func_0023FE70);
GUEST_ENTRY_EU(0x00240014, func_0023FE70);
GUEST_ENTRY_EU(0x0024001C, func_0023FE70);
GUEST_ENTRY_EU(0x00240020, func_0023FE70);
GUEST_ENTRY_EU(0x00240024, func_0023FE70);
GUEST_ENTRY_EU(0x00240028, func_0023FE70);
GUEST_ENTRY_EU(0x0024002C, func_0023FE70);
GUEST_ENTRY_EU(0x00240030, func_0023FE70);
GUEST_ENTRY_EU(0x00240060, func_0023FE70);
GUEST_ENTRY_EU(0x00240080, func_0023FE70);
GUEST_ENTRY_EU(0x00240098, func_0023FE70);
GUEST_ENTRY_EU(0x002400A0, func_0023FE70);
GUEST_ENTRY_EU(0x002400A4, func_0023FE70);
GUEST_ENTRY_EU(0x002400A8, func_0023FE70);
GUEST_ENTRY_EU(0x002400D4, func_0023FE70);
GUEST_ENTRY_EU(0x002400E0, func_0023FE70);
GUEST_ENTRY_EU(0x00240100, func_0023FE70);
GUEST_ENTRY_EU(0x00240114, func_0023FE70);
GUEST_ENTRY_EU(0x00240120, func_0023FE70);
GUEST_ENTRY_EU(0x00240168, func_0023FE70);
// This address and the ten after it are the command bodies, in the order of slide_bodies:
// 0x00240180 is offset 0x310, body 0.
GUEST_ENTRY_EU(0x00240180, func_0023FE70);
GUEST_ENTRY_EU(0x002401D0, func_0023FE70);
GUEST_ENTRY_EU(0x002401E0, func_0023FE70);
GUEST_ENTRY_EU(0x002401F8, func_0023FE70);
GUEST_ENTRY_EU(0x00240218, func_0023FE70);
GUEST_ENTRY_EU(0x00240260, func_0023FE70);
GUEST_ENTRY_EU(0x00240280, func_0023FE70);
GUEST_ENTRY_EU(0x002402D0, func_0023FE70);
GUEST_ENTRY_EU(0x00240320, func_0023FE70);
GUEST_ENTRY_EU(0x00240370, func_0023FE70);
GUEST_ENTRY_EU(0x002403C0, func_0023FE70);

// Shows picture n centred at ($f12, $f13).
GUEST_FUNCTION_EU(0x0023FD60, 0x104, func_0023FD60) {
    u32 t = arg<0>(ctx), n = arg<1>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    u32 e = t + SlideShowTask::element;
    // The picture table has 64 bytes per picture, with the width at +52 and the height at +54 as
    // 16-bit words. The frame set must be filled and n must lie within its table.
    u32 frame = ld<u32>(ctx, SlideFrameSet::pictures.get(ctx, SlideShowTask::frames.get(ctx, t))) + 64 * n;
    f32 w = cvt_s_w(ld<u16>(ctx, frame + 52)), h = cvt_s_w(ld<u16>(ctx, frame + 54));
    st<u32>(ctx, e + 160, frame);
    st_f(ctx, e + 164, w);
    st_f(ctx, e + 168, h);
    st_f(ctx, e + 180, w);
    st_f(ctx, e + 184, h);
    // The element wants its top left corner, so half the size is taken off the centre: a picture
    // 512 by 448 at (256, 224) lands at (0, 0).
    st_f(ctx, e + 32, fsub(x, fmul(0.5f, w)));
    st_f(ctx, e + 36, fsub(y, fmul(0.5f, h)));
    vcall(ctx, e, 8, 36, self);
}

GUEST_FUNCTION_EU(0x0023FD40, 0xC, func_0023FD40) { ret(ctx, 0x004A98C8u); }
GUEST_FUNCTION_EU(0x0023FD50, 0x8, func_0023FD50) {}

namespace {
// Opens one resource slot, puts the picture file into slot 0 and then builds the 8-byte picture
// record. If its memory cannot be had, the constructor is skipped and the pictures field is 0.
void slide_frames_setup(GuestContext* ctx, u32 self, u32 r, u32 owner, u32 file) {
    SlideFrameSet::owner.set(ctx, r, owner);
    call(ctx, func_003217E0, self, r, 1u);
    call(ctx, func_00321630, self, r, file, 0u, 0u);
    u32 record = call(ctx, func_00100670, self, 8u);
    SlideFrameSet::pictures.set(ctx, r, record != 0 ? call(ctx, func_00310300, self, record) : 0u);
}
}  // namespace

GUEST_FUNCTION_EU(0x00240800, 0x64, func_00240800) { slide_frames_setup(ctx, self, arg<0>(ctx), arg<1>(ctx), 12605); }
// The Japanese release's pictures depend on the build edition (asked first: the arguments are
// taken before that call).
GUEST_FUNCTION_JP(0x00243720, 0x94, func_00240800) {
    u32 r = arg<0>(ctx), owner = arg<1>(ctx);
    // The Japanese func_0023FC40 returns 0, which selects file 12585.
    slide_frames_setup(ctx, self, r, owner, call(ctx, func_0023FC40, self) == 0 ? 12585u : 12581u);
}

// Puts the set's own table back, lets the base object's levels unwind and releases the memory only
// for positive 16-bit flags. A null pointer is returned as it came.
GUEST_FUNCTION_EU(0x00240700, 0x98, func_00240700) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        SlideFrameSet::vtable.set(ctx, r, SlideFrameSet::vt_set);
        base_object_levels_destroy(ctx, r, self);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}

}  // namespace guest
