// The interlude task: one permanent task that shows a picture and a gauge over the current
// screen while the player hammers buttons. Presses feed a speed, the speed a level, and the
// level and a phase that runs with the speed drive the gauge; the system's 30-fps request is
// off while it runs and restored when it ends.
#include "guest/frame_core/frame_core.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/menu_objects/menu_objects.h"
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

// Runs the interlude as one long-lived task that other code steers through a global pointer and a
// command word. func_002E1CD0 and func_002E1CC0 only record a request; func_002DFD70 acts on it at
// its next update, going from idle to create, run and finish. The run step turns button presses
// into speed, level and phase and passes them to the gauge and picture, and the finish step fades
// both out before releasing them. A record may be lent for drawing, but that call must follow the
// start request, which clears the lent mark.
constexpr u32 it_vt_own[3] = {0x004DCD20, 0x004DCD28, 0x004DCD34};
constexpr u32 it_default_depth = 0x004FFDE4;
constexpr DataAddr it_gains{0x004B2B90, 0x004B93E0};
constexpr u32 it_random_picture = 255, it_pictures = 8;
constexpr s16 it_never = -2, it_always = -1;
constexpr u32 it_counted_buttons = 0xFFF0;  // the d-pad, shoulders and face buttons; not SELECT, L3, R3, START
constexpr u32 it_slot_set_step = 80, it_slot_set_sub_step = 84, it_task_vptr = 56;
constexpr u32 it_record_vptr = 28, it_slot_delete = 8;

// The pointer is set by func_002E1DB0 and cleared by the destructor, so the request functions
// below need the task to exist.
u32 it_object(GuestContext* ctx) { return eu_ld<u32>(ctx, interlude_ptr, "the interlude object's pointer"); }


// The update relies on a step change putting the sub-step back to 0, because each step begins with
// its sub-step 0 case.
void it_set_step(GuestContext* ctx, u32 t, u32 step, u32 self) {
    vcall(ctx, t, it_task_vptr, it_slot_set_step, self, step);
}
void it_set_sub_step(GuestContext* ctx, u32 t, u32 sub, u32 self) {
    vcall(ctx, t, it_task_vptr, it_slot_set_sub_step, self, sub);
}

// A display's base: its table, the words before it cleared.
u32 it_display(GuestContext* ctx, u32 bytes, u32 vtable, const char* what, u32 self) {
    u32 d = menu_objects_alloc(ctx, func_00100670, bytes, what, self);
    InterludeDisplay::vptr.set(ctx, d, InterludeDisplay::vt_base);
    for (u32 off = 0; off <= 16; off += 4) st<u32>(ctx, d + off, 0);  // no poll: five words
    InterludeDisplay::vptr.set(ctx, d, vtable);
    return d;
}

void it_delete_display(GuestContext* ctx, u32 d, u32 self) {
    vcall(ctx, d, InterludeDisplay::vptr.offset, InterludeDisplay::slot_delete, self, 1u);
}

// The gauge, the picture and the record when the interlude built it.
void it_release(GuestContext* ctx, u32 t, bool only_present, u32 self) {
    u32 gauge = InterludeTask::gauge.get(ctx, t), picture = InterludeTask::picture.get(ctx, t);
    if (!only_present || gauge != 0) it_delete_display(ctx, gauge, self);
    InterludeTask::gauge.set(ctx, t, 0);
    if (!only_present || picture != 0) it_delete_display(ctx, picture, self);
    InterludeTask::picture.set(ctx, t, 0);
    u32 record = InterludeTask::record.get(ctx, t);
    if (InterludeTask::lent.get(ctx, t) == 0 && record != 0)
        vcall(ctx, record, it_record_vptr, it_slot_delete, self, 1u);
    InterludeTask::record.set(ctx, t, 0);
}

// Entry -2 refuses and -1 admits unconditionally. Any other value is an index into the unlock flag
// bytes, where bit 0 decides.
bool it_admitted(GuestContext* ctx, s16 e) {
    if (e == it_never) return false;
    if (e == it_always) return true;
    return (ld<u8>(ctx, unlock_flags + UnlockFlags::later(167) + (u32)(s32)e) & 1) != 0;
}

// A picture index drawn at random among those the admission table admits. With none admitted
// the draw could never end, so it ends here with that message.
u32 it_draw_picture(GuestContext* ctx, u32 self) {
    bool any = false;
    for (u32 r = 0; r < it_pictures && !any; ++r) {
        poll(ctx);
        any = it_admitted(ctx, ld<s16>(ctx, random_pick_table + 2 * r));
    }
    if (!any) fatal(ctx, "interlude: the picture admission table admits no picture, the random draw cannot end");
    for (;;) {
        poll(ctx);
        // Masking with 7 gives 0 to 7, matching the eight table entries. A refused index is drawn
        // again rather than moved to its neighbour, so no admitted picture gains the chances of a
        // refused one.
        u32 r = call(ctx, func_00194460, self) & 7;
        if (it_admitted(ctx, ld<s16>(ctx, random_pick_table + 2 * r))) return r;
    }
}

void it_create(GuestContext* ctx, u32 t, u32 self) { call(ctx, func_002E01F0, self, t); }

}  // namespace

// Both displays and the record start at 0, which lets the destructor run on a task that never
// showed anything. The global pointer and the fields are set before the task is handed to the
// scheduler's list.
GUEST_FUNCTION_EU(0x002E1DB0, 0xC0, func_002E1DB0) {
    u32 t = menu_objects_alloc(ctx, func_00100670, InterludeTask::size, "interlude task", self);
    call(ctx, func_0013A040, self, t, 1536u);
    stepped_task_tables(ctx, t);
    InterludeTask::sub_step.set(ctx, t, 0);
    task_level_tables(ctx, t, it_vt_own);
    st<u32>(ctx, interlude_ptr, t);
    InterludeTask::command.set(ctx, t, InterludeTask::none);
    InterludeTask::record.set(ctx, t, 0);
    InterludeTask::gauge.set(ctx, t, 0);
    InterludeTask::picture.set(ctx, t, 0);
    InterludeTask::depth.set(ctx, t, ld_f(ctx, it_default_depth));
    call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), t);
}

// The Japanese start request (0x2E6310, the European size) draws over the Japanese admission table
// and flags; its default depth has no known Japanese place.
GUEST_FUNCTION2(0x002E1CD0, 0xE0, 0x002E6310, 0xE0, func_002E1CD0) {
    u32 index = arg<0>(ctx) & 0xFFFF, t = it_object(ctx);
    InterludeTask::command.set(ctx, t, InterludeTask::start);
    InterludeTask::depth.set(ctx, t, eu_ld<f32>(ctx, it_default_depth, "the interlude's default depth"));
    InterludeTask::lent.set(ctx, t, 0);
    InterludeTask::saved_30fps.set(ctx, t, ld<u8>(ctx, call(ctx, func_00139590, self) + 32));
    call(ctx, func_00138B20, self, 0u);
    if (index == it_random_picture) index = it_draw_picture(ctx, self);
    InterludeTask::picture_index.set(ctx, t, (u16)index);
}

// Call this after the start request, which resets the mark to 0, and before the create step, which
// would otherwise build a record of its own. The lender keeps ownership.
GUEST_FUNCTION_EU(0x002E1C90, 0x20, func_002E1C90) {
    u32 t = it_object(ctx);
    InterludeTask::record.set(ctx, t, arg<0>(ctx));
    InterludeTask::lent.set(ctx, t, 1);
}

GUEST_FUNCTION_EU(0x002E1CC0, 0x10, func_002E1CC0) {
    InterludeTask::command.set(ctx, it_object(ctx), InterludeTask::end);
}

GUEST_FUNCTION_EU(0x002E1CB0, 0x10, func_002E1CB0) {
    ret(ctx, InterludeTask::step.get(ctx, it_object(ctx)) != 0 ? 1 : 0);
}

// One update of the task. Steps change through the task's own table, and a change takes effect at
// the next call.
GUEST_FUNCTION_EU(0x002DFD70, 0x140, func_002DFD70) {
    u32 t = arg<0>(ctx);
    u32 command = InterludeTask::command.get(ctx, t);
    u16 sub = InterludeTask::sub_step.get(ctx, t);
    switch (InterludeTask::step.get(ctx, t)) {
    case 0:
        if (sub != 0) break;
        // An end request with nothing running is swallowed, so it cannot cut short a later start.
        if (command == InterludeTask::end) {
            InterludeTask::command.set(ctx, t, InterludeTask::none);
        } else if (command == InterludeTask::start) {
            InterludeTask::command.set(ctx, t, InterludeTask::none);
            it_set_step(ctx, t, 1, self);
        }
        break;
    case 1:
        // Creation and the reset of the meter take separate updates, and the run step begins on
        // the one after.
        if (sub == 0) {
            it_create(ctx, t, self);
            it_set_sub_step(ctx, t, 1, self);
        } else if (sub == 1) {
            InterludeTask::speed.set(ctx, t, 0.0f);
            InterludeTask::level.set(ctx, t, 0.0f);
            InterludeTask::phase.set(ctx, t, 0.0f);
            it_set_step(ctx, t, 2, self);
        }
        break;
    case 2:
        // Any command ends the run, a new start included. It is left in place here, because the
        // finish step reads it again to choose between idle and another create.
        if (command == InterludeTask::none)
            call(ctx, func_002DFEB0, self, t);
        else
            it_set_step(ctx, t, 3, self);
        break;
    case 3:
        call(ctx, func_002DFB90, self, t);
        break;
    default:
        break;
    }
}

// Builds the record unless one was lent, then the picture, then the gauge; both displays receive
// the record, so it has to exist first. The heap placement option is set to 1 for these
// allocations and the previous value is put back at the end.
GUEST_FUNCTION_EU(0x002E01F0, 0xC0, func_002E01F0) {
    u32 t = arg<0>(ctx);
    u32 saved = call(ctx, func_001002F0, self) & 0xFF;
    call(ctx, func_00100300, self, 1u);
    if (InterludeTask::lent.get(ctx, t) == 0) {
        u32 record = menu_objects_alloc(ctx, func_00100670, 32, "interlude render-packet record", self);
        call(ctx, func_0014FE60, self, record);
        InterludeTask::record.set(ctx, t, record);
        call(ctx, func_0014FCE0, self, record, 256u, 256u, 0u, 1u);
    }
    u32 index = InterludeTask::picture_index.get(ctx, t);
    u32 picture = it_display(ctx, InterludeDisplay::size, InterludeDisplay::vt_picture, "interlude picture", self);
    InterludeTask::picture.set(ctx, t, picture);
    call(ctx, func_002E06B0, self, picture, InterludeTask::record.get(ctx, t), index,
         InterludeTask::depth.get(ctx, t));
    u32 gauge = it_display(ctx, InterludeGauge::size, InterludeGauge::vt_gauge, "interlude gauge", self);
    InterludeGauge::glow.set(ctx, gauge, 0);
    // Fills the current and target colours with 0, 0, 0, 1: every fourth float is the 1.
    for (u32 c = 0; c < 8; ++c)  // no poll: eight words, the two colour records
        st_f(ctx, gauge + InterludeGauge::current + 4 * c, (c & 3) == 3 ? 1.0f : 0.0f);
    InterludeTask::gauge.set(ctx, t, gauge);
    s32 count = (s32)vcall(ctx, picture, InterludeDisplay::vptr.offset, InterludeDisplay::slot_count, self);
    // The gauge starts right after the picture's depths. With depth 10 and three picture elements
    // at 10, 11 and 12, the gauge begins at 13.
    call(ctx, func_002E1320, self, gauge, InterludeTask::record.get(ctx, t), index,
         fadd(InterludeTask::depth.get(ctx, t), cvt_s_w(count)));
    call(ctx, func_00100300, self, saved);
}

// Updates the meter first, so the phase and both displays use this update's speed and level.
GUEST_FUNCTION_EU(0x002DFEB0, 0x100, func_002DFEB0) {
    u32 t = arg<0>(ctx);
    // The meter receives the address of the speed and finds the level 4 bytes further on, so these
    // two fields must stay adjacent.
    call(ctx, func_002DFFB0, self, t + InterludeTask::speed.offset);
    f32 s = fmul(InterludeTask::speed.get(ctx, t), ld_f(ctx, vibration_node_step));
    // The phase moves by 1.5 to 3 per update, so the gauge keeps moving even at speed 0. A full
    // cycle of 12 takes eight updates at the slowest and four at the fastest.
    if (s < 1.5f) s = 1.5f;
    if (!(s < 3.0f)) s = 3.0f;
    f32 phase = fadd(InterludeTask::phase.get(ctx, t), s);
    if (phase < 0.0f) phase = 0.0f;
    // One subtraction is enough, because the phase was below 12 and grew by at most 3: 11 plus 3
    // gives 14, which becomes 2.
    if (!(phase < 12.0f)) phase = fsub(phase, 12.0f);
    InterludeTask::phase.set(ctx, t, phase);
    // Selects 0 in the first half of the cycle and 1 from phase 6 on.
    u32 bob = !(phase < 6.0f) ? 1u : 0u;
    u32 index = InterludeTask::picture_index.get(ctx, t);
    f32 level = InterludeTask::level.get(ctx, t);
    call(ctx, func_002E09A0, self, InterludeTask::gauge.get(ctx, t), index, bob, level);
    call(ctx, func_002E0370, self, InterludeTask::picture.get(ctx, t), index, level);
}

// Turns the number of newly pressed buttons into a gain and integrates twice, gain into speed and
// speed into level. Both results stay within 0 to 4.
GUEST_FUNCTION2(0x002DFFB0, 0x240, 0x002E45F0, 0x240, func_002DFFB0) {
    u32 p = arg<0>(ctx);
    call(ctx, func_002BFA40, self);
    // Scales to a 60-frame base: at 60 frames per second the factor is 1, at 30 it is 2, so fewer
    // updates each count for more.
    f32 k = fdiv(60.0f, ret_f_of(ctx));
    u32 pressed = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), 0xFFFFFFFFu) & it_counted_buttons;
    u32 n = 0;
    // Walks bits 4 to 15, so the count runs from 0 to 12 and the gain table needs 13 floats. Entry
    // 0 applies when nothing is pressed.
    for (u32 bit = 0x10; bit <= 0x8000; bit <<= 1) {
        poll(ctx);
        if (pressed & bit) ++n;
    }
    f32 step = ld_f(ctx, vibration_node_step);
    f32 speed = fadd(ld_f(ctx, p), fmul(fmul(fmul(3.0f, ld_f(ctx, it_gains + 4 * n)), k), step));
    // Uses the speed before it is limited. A speed pulled to -0.5 lowers the level by 0.0055 with
    // both factors at 1, whereas limiting it first would keep the level from ever falling. At
    // speed 4 the level gains 0.044 per update, about 91 updates from empty to full.
    f32 level = fadd(ld_f(ctx, p + 4), fmul(fmul(fmul(u2f(0x3C343958), speed), k), step));  // 0.011
    if (speed < 0.0f) speed = 0.0f;
    if (speed > 4.0f) speed = 4.0f;
    if (level < 0.0f) level = 0.0f;
    if (!(level < 4.0f)) level = 4.0f;
    st_f(ctx, p, speed);
    st_f(ctx, p + 4, level);
}

// Asks both displays to fade, keeps updating them until both report idle, then releases them and
// waits for a command.
GUEST_FUNCTION_EU(0x002DFB90, 0x1E0, func_002DFB90) {
    u32 t = arg<0>(ctx);
    u32 gauge = InterludeTask::gauge.get(ctx, t), picture = InterludeTask::picture.get(ctx, t);
    switch (InterludeTask::sub_step.get(ctx, t)) {
    case 0:
        vcall(ctx, gauge, InterludeDisplay::vptr.offset, InterludeDisplay::slot_fade, self);
        vcall(ctx, picture, InterludeDisplay::vptr.offset, InterludeDisplay::slot_fade, self);
        it_set_sub_step(ctx, t, 1, self);
        break;
    case 1:
        // The displays still need their updates here, since the fade advances inside them. The
        // picture's fading state does not use the index, so 0 will do.
        call(ctx, func_002E09A0, self, gauge, 0u, 0u, 0.0f);
        call(ctx, func_002E0370, self, picture, 0u, 0.0f);
        if ((u8)vcall(ctx, gauge, InterludeDisplay::vptr.offset, InterludeDisplay::slot_idle, self) == 0) break;
        if ((u8)vcall(ctx, picture, InterludeDisplay::vptr.offset, InterludeDisplay::slot_idle, self) == 0) break;
        it_release(ctx, t, false, self);
        it_set_sub_step(ctx, t, 2, self);
        break;
    case 2: {
        u32 command = InterludeTask::command.get(ctx, t);
        // The command that ended the run is normally still pending, so this passes at once: end
        // leads to idle and start to a new create step.
        if (command != InterludeTask::end && command != InterludeTask::start) break;
        InterludeTask::command.set(ctx, t, InterludeTask::none);
        it_set_step(ctx, t, command == InterludeTask::end ? 0 : 1, self);
        call(ctx, func_00138B20, self, (u32)InterludeTask::saved_30fps.get(ctx, t));
        break;
    }
    default:
        break;
    }
}

// Takes the task down in reverse order of construction: its own tables, the global pointer and the
// members first, then the stepped and plain task parts. The inner destructor gets flags 0, so the
// memory is freed once at most, by the check at the end.
GUEST_FUNCTION_EU(0x002E1B70, 0x120, func_002E1B70) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    task_level_tables(ctx, t, it_vt_own);
    st<u32>(ctx, interlude_ptr, 0);
    it_release(ctx, t, true, self);
    stepped_task_tables(ctx, t);
    call(ctx, func_00139F30, self, t, 0u);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// Entered with the address of the part at +4. It moves the argument back to the start of the task
// and jumps, leaving the flags and the return value as they are.
GUEST_FUNCTION_EU(0x002E1FC0, 0x10, func_002E1FC0) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002E1B70);
}
// The same adjustment for the part at +24.
GUEST_FUNCTION_EU(0x002E1FD0, 0x10, func_002E1FD0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002E1B70);
}

}  // namespace guest
