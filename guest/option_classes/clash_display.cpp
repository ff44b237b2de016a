// The clash panel task's frame step (start the panels and the loop sound, hand the charge panel's
// buttons to the lane, decide the outcome, close on request), the panels' small methods and the
// entries through which their base parts' tables reach them.
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/clash_display.h"

namespace guest {

// Drives the clash panel task through four steps kept in its step field and gives its panels' part
// tables their entry points. The step function starts three panels together, then each frame
// carries a filled button from the charge panel to the lane and watches the task steps of the
// countdown and the lane. Once one of them ends, or a finish is requested, it silences the bank,
// records the outcome, and later closes the panels and ends itself. The panels report back through
// their pending, active and step fields. The small entries after it turn a part's address into the
// whole object's address before jumping on.
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect on the next free slot
GUEST_DECLARE_EU(func_001B5C20);  // mark a handle's slots busy
GUEST_DECLARE_EU(func_001B5F90);  // ask the driver about a handle
GUEST_DECLARE_EU(func_001B5CF0);  // sound effect on a given slot
GUEST_DECLARE_EU(func_001B5E20);  // stop every effect of the bank
GUEST_DECLARE_EU(func_00355880);  // send a prompt into the lane
GUEST_DECLARE_EU(func_003521D0);
GUEST_DECLARE_EU(func_00351A90);
GUEST_DECLARE_EU(func_00351C10);
GUEST_DECLARE_EU(func_00351AD0);
GUEST_DECLARE_EU(func_00351920);
GUEST_DECLARE_EU(func_003516B0);
GUEST_DECLARE_EU(func_00351560);
GUEST_DECLARE_EU(func_00351610);
GUEST_DECLARE_EU(func_003584D0);
GUEST_DECLARE_EU(func_00357850);
GUEST_DECLARE_EU(func_00353A40);
GUEST_DECLARE_EU(func_00353B70);
GUEST_DECLARE_EU(func_00353DB0);
GUEST_DECLARE_EU(func_00355D10);
GUEST_DECLARE_EU(func_001C0F20);  // the clash panel task's destructor

namespace {

namespace CT = ClashPanelTask;
// Byte offsets into the panels' main table; closing is asked once, while done is polled until it
// answers non-zero.
constexpr u32 clash_display_slot_start = 132, clash_display_slot_close = 136, clash_display_slot_done = 140,
              clash_display_slot_run = 144;
constexpr u32 clash_display_loop = 37, clash_display_prompt = 8, clash_display_count_won = 44,
              clash_display_count_tune = 46, clash_display_lane_lost = 35;

// Reads the panel pointers as an array starting at CT::meter, so the three words must stay next to
// each other.
u32 clash_display_panel(GuestContext* ctx, u32 t, u32 i) { return ld<u32>(ctx, t + CT::meter.offset + 4 * i); }

// Changes $a0 alone and jumps, so the target gets the other arguments as the caller left them. A
// part at panel + 24 arrives here and leaves as panel.
void clash_display_adjust(GuestContext* ctx, u32 by, GuestFunction target) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, target);
}

// Returns the handle of the started effect; the caller must keep it if the sound is to be checked
// or restarted later.
u32 clash_display_effect(GuestContext* ctx, u32 bank, u32 sound, u32 ra) {
    return call(ctx, func_001B5FF0, ra, bank, sound, 127u, 64u);
}

}  // namespace

GUEST_FUNCTION_EU(0x00351220, 0xC0, func_00351220) {
    u32 t = arg<0>(ctx);
    u32 meter = CT::meter.get(ctx, t), charge = CT::first_panel.get(ctx, t), lane = CT::second_panel.get(ctx, t);
    u32 bank = CT::sound_bank.get(ctx, t);
    u16 step = CT::step.get(ctx, t);
    if (step == 0) {
        ClashMeterPanel::running.set(ctx, meter, 1);
        // Separate loops, so that all three panels are started before the first is told to run,
        // and all run before they become child tasks.
        for (u32 i = 0; i < 3; ++i)  // no poll: three panels
            vcall(ctx, clash_display_panel(ctx, t, i), ClashPanel::vt_main.offset, clash_display_slot_start, self,
                  CT::step_value.get(ctx, t));
        for (u32 i = 0; i < 3; ++i)  // no poll: three panels
            vcall(ctx, clash_display_panel(ctx, t, i), ClashPanel::vt_main.offset, clash_display_slot_run, self, 1u);
        for (u32 i = 0; i < 3; ++i) call(ctx, func_0013A470, self, t, clash_display_panel(ctx, t, i));  // no poll: three panels
        CT::sound.set(ctx, t, clash_display_effect(ctx, bank, clash_display_loop, self));
        // The loop's slots are marked busy because later effects go to the next free slot.
        call(ctx, func_001B5C20, self, bank, CT::sound.get(ctx, t));
        CT::step.set(ctx, t, 1);
        // The local copy moves on too, so the running step is carried out in this same call.
        step = 1;
    }
    if (step == 1) {
        u32 loop = CT::sound.get(ctx, t);
        // The upper half of the handle is the slot: 0x00030001 restarts the loop on slot 3. The
        // stored handle stays as it was, so the next frame asks about the same one.
        if (call(ctx, func_001B5F90, self, bank, loop) == 0)
            call(ctx, func_001B5CF0, self, bank, loop >> 16, clash_display_loop, 127u, 63u);
        u32 code = ChargePanel::pending.get(ctx, charge);
        // All ones means no button is waiting. The field is put back to that after the hand-over,
        // otherwise the same prompt would enter the lane again next frame.
        if (code != 0xFFFFFFFFu) {
            call(ctx, func_00355880, self, lane, code);
            ChargePanel::pending.set(ctx, charge, 0xFFFFFFFFu);
            clash_display_effect(ctx, bank, clash_display_prompt, self);
        }
        u16 meter_step = Task::step.get(ctx, meter);
        // The two sides stop together: when one goes inactive or the countdown ends, both flags
        // are cleared, and the charge panel then counts no more presses.
        bool playing = ClashPanel::active.get(ctx, charge) != 0 && ClashPanel::active.get(ctx, lane) != 0 && meter_step == 0;
        if (!playing) {
            ClashPanel::active.set(ctx, charge, 0);
            ClashPanel::active.set(ctx, lane, 0);
        }
        u16 lane_step = Task::step.get(ctx, lane);
        // The countdown raises its own task step when it reaches its lower bound. Without that, a
        // lane step or a finish request, the clash goes on.
        if (CT::finish_request.get(ctx, t) == 0 && meter_step == 0 && lane_step == 0) return;
        // Must come before the closing effects, which play from the same bank and would be cut off
        // by it.
        call(ctx, func_001B5E20, self, bank, 0u);
        CT::sound.set(ctx, t, 0xFFFFFFFFu);
        // The countdown is tested first, so if both ended in the same frame the outcome is 1. A
        // finish request alone leaves the outcome untouched.
        if (meter_step != 0) {
            clash_display_effect(ctx, bank, clash_display_count_won, self);
            // The tune's handle takes the place of the loop's in CT::sound.
            CT::sound.set(ctx, t, clash_display_effect(ctx, bank, clash_display_count_tune, self));
            CT::outcome.set(ctx, t, 1);
        } else if (lane_step != 0) {
            clash_display_effect(ctx, bank, clash_display_lane_lost, self);
            CT::outcome.set(ctx, t, 0);
        }
        CT::step.set(ctx, t, 2);
    } else if (step == 2) {
        // The panels stay up with the outcome decided until the finish is requested; a request
        // already made in step 1 is acted on in the next call.
        if (CT::finish_request.get(ctx, t) == 0) return;
        for (u32 i = 0; i < 3; ++i)  // no poll: three panels
            vcall(ctx, clash_display_panel(ctx, t, i), ClashPanel::vt_main.offset, clash_display_slot_close, self);
        CT::step.set(ctx, t, 3);
    } else if (step == 3) {
        // After a refusal the next frame asks again from the first panel, so a panel must be able
        // to repeat its answer.
        for (u32 i = 0; i < 3; ++i) {  // no poll: three panels, each asked only once the one before agrees
            if (vcall(ctx, clash_display_panel(ctx, t, i), ClashPanel::vt_main.offset, clash_display_slot_done, self) == 0)
                return;
        }
        call(ctx, func_00139AB0, self, t);
    }
}

// Hides every artwork sprite of a panel.
GUEST_FUNCTION_EU(0x00358B50, 0x70, func_00358B50) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < ClashPanel::sprite_count.get(ctx, p); ++i) {
        poll(ctx);
        // The show call goes to the root object the sprite points to, through that object's own
        // table, with 0 for hidden.
        u32 root = PanelSprite::root.get(ctx, ClashPanel::sprites.get(ctx, p) + ClashPanel::sprite_size * i);
        vcall(ctx, root, PanelSprite::root_vt, PanelSprite::root_slot_show, self, 0u);
    }
}

// Returns a fixed guest address whatever $a0 holds; the two like it below return the addresses 8
// and 16 bytes further on.
GUEST_FUNCTION_EU(0x00358B30, 0x10, func_00358B30) { ret(ctx, 0x004BBAE8); }
GUEST_FUNCTION_EU(0x00358B40, 0x10, func_00358B40) {}
GUEST_FUNCTION_EU(0x00358BC0, 0x10, func_00358BC0) { ret(ctx, 0x004BBAF0); }
GUEST_FUNCTION_EU(0x00358BD0, 0x10, func_00358BD0) {}
GUEST_FUNCTION_EU(0x00358BE0, 0x10, func_00358BE0) { ret(ctx, 0x004BBAF8); }
GUEST_FUNCTION_EU(0x00358BF0, 0x10, func_00358BF0) {}

// The entries of the base parts' tables: $a0 is the part (+4 items, +24 links, +64 RootObject).
GUEST_FUNCTION_EU(0x00358C00, 0x10, func_00358C00) { clash_display_adjust(ctx, 4, func_003521D0); }
// Same target as from the +4 part; a different distance gives the same object address.
GUEST_FUNCTION_EU(0x00358C10, 0x10, func_00358C10) { clash_display_adjust(ctx, 24, func_003521D0); }
GUEST_FUNCTION_EU(0x00358C20, 0x10, func_00358C20) { clash_display_adjust(ctx, 64, func_00351A90); }
GUEST_FUNCTION_EU(0x00358C30, 0x10, func_00358C30) { clash_display_adjust(ctx, 64, func_003521D0); }
GUEST_FUNCTION_EU(0x00358C40, 0x10, func_00358C40) { clash_display_adjust(ctx, 4, func_00351C10); }
GUEST_FUNCTION_EU(0x00358C50, 0x10, func_00358C50) { clash_display_adjust(ctx, 24, func_00351C10); }
// Leads to an empty body, as does the entry for func_00357850.
GUEST_FUNCTION_EU(0x00358C60, 0x10, func_00358C60) { clash_display_adjust(ctx, 64, func_003584D0); }
GUEST_FUNCTION_EU(0x00358C70, 0x10, func_00358C70) { clash_display_adjust(ctx, 64, func_00351C10); }
GUEST_FUNCTION_EU(0x00358C80, 0x10, func_00358C80) { clash_display_adjust(ctx, 4, func_00351AD0); }
GUEST_FUNCTION_EU(0x00358C90, 0x10, func_00358C90) { clash_display_adjust(ctx, 24, func_00351AD0); }
GUEST_FUNCTION_EU(0x00358CA0, 0x10, func_00358CA0) { clash_display_adjust(ctx, 64, func_003516B0); }
GUEST_FUNCTION_EU(0x00358CB0, 0x10, func_00358CB0) { clash_display_adjust(ctx, 64, func_00351560); }
GUEST_FUNCTION_EU(0x00358CC0, 0x10, func_00358CC0) { clash_display_adjust(ctx, 64, func_00351610); }
GUEST_FUNCTION_EU(0x00358CD0, 0x10, func_00358CD0) { clash_display_adjust(ctx, 64, func_00357850); }
GUEST_FUNCTION_EU(0x00358CE0, 0x10, func_00358CE0) { clash_display_adjust(ctx, 64, func_00351AD0); }
GUEST_FUNCTION_EU(0x00358CF0, 0x10, func_00358CF0) { clash_display_adjust(ctx, 4, func_00351920); }
GUEST_FUNCTION_EU(0x00358D00, 0x10, func_00358D00) { clash_display_adjust(ctx, 24, func_00351920); }
GUEST_FUNCTION_EU(0x00358D10, 0x10, func_00358D10) { clash_display_adjust(ctx, 64, func_00353A40); }
GUEST_FUNCTION_EU(0x00358D20, 0x10, func_00358D20) { clash_display_adjust(ctx, 64, func_00353B70); }
GUEST_FUNCTION_EU(0x00358D30, 0x10, func_00358D30) { clash_display_adjust(ctx, 64, func_00353DB0); }
GUEST_FUNCTION_EU(0x00358D40, 0x10, func_00358D40) { clash_display_adjust(ctx, 64, func_00355D10); }
GUEST_FUNCTION_EU(0x00358D50, 0x10, func_00358D50) { clash_display_adjust(ctx, 64, func_00351920); }
// The destructor needs the address of the whole task, also when it is reached through the items or
// links part.
GUEST_FUNCTION_EU(0x00358D60, 0x10, func_00358D60) { clash_display_adjust(ctx, 4, func_001C0F20); }
GUEST_FUNCTION_EU(0x00358D70, 0x10, func_00358D70) { clash_display_adjust(ctx, 24, func_001C0F20); }

}  // namespace guest
