// The battle's per-frame step: the training hook, gauges, clock, fight display, pads and
// controllers, then sub-steps of at most two display frames with the fighters, the arena step
// and the camera, and last the stage shade and the effect set. Also the stage shade setters.
#include "guest/battle_main/battle_main.h"
#include "port/hooks.h"

namespace guest {

// Advances a battle by one display frame. Both EU and JP entry points run battle_step_frame, which
// first handles what runs even in a pause, then returns early if a port has paused or the step is
// zero. After that the fade, clock, HUD and controllers advance once by the frame's step, while
// the fighters, arena and camera run in battle_step_sub_steps in smaller chunks. battle_step_shade
// then eases the stage towards the target that the two setters at the end store in BattleState.
inline constexpr DataAddr battle_clock_rate{0x004B7780, 0x004BE020};

static void battle_step_sub_steps(GuestContext* ctx, u32 b, u32 self) {
    u32 node = b + BattleState::time_node;
    f32 total = ClockNode::step.get(ctx, ClockNode::parent.get(ctx, node));
    f32 remaining = total;
    if (total > 0.0f) {
        do {
            poll(ctx);
            call(ctx, func_002BFA40, self);
            // The largest chunk is 120 divided by the returned rate. At a rate of 60 that is 2, so
            // a total of 5 runs as chunks of 2, 2 and 1, and remaining goes 3, 1, -1, which ends
            // the loop.
            f32 most = fmul(2.0f, fdiv(60.0f, ret_f_of(ctx)));
            f32 chunk = most >= remaining ? remaining : most;
            call(ctx, func_00141B60, self, node, chunk);
            remaining = fsub(remaining, most);
            u32 f0 = battle_side_fighter(ctx, b, 0, self), f1 = battle_side_fighter(ctx, b, 1, self);
            call(ctx, func_00317640, self, f0 + Fighter::display_part, f1 + Fighter::display_part);
            // Both sides finish one fighter slot before either starts the next, so neither fighter
            // runs ahead of the other. A side without a fighter is passed over by these
            // forwarders.
            call(ctx, func_002EC370, self, battle_side(b, 0));
            call(ctx, func_002EC370, self, battle_side(b, 1));
            call(ctx, func_002EC340, self, battle_side(b, 0));
            call(ctx, func_002EC340, self, battle_side(b, 1));
            call(ctx, func_002F7590, self, b);
            call(ctx, func_002EC310, self, battle_side(b, 0));
            call(ctx, func_002EC310, self, battle_side(b, 1));
            // Tested after the fighters' passes, so a flag raised in this chunk is acted on in the
            // same chunk. One call serves both fighters.
            if (Fighter::line_rebuild.get(ctx, battle_fighter(ctx, b, 0)) != 0 ||
                Fighter::line_rebuild.get(ctx, battle_fighter(ctx, b, 1)) != 0)
                call(ctx, func_002F8480, self, b);
            call(ctx, func_002F9030, self, b, chunk);
        } while (remaining > 0.0f);
    }
    // The node is given the whole frame's step again after the chunks, and also when the total was
    // zero and no chunk ran.
    call(ctx, func_00141B60, self, node, total);
}

static void battle_step_shade(GuestContext* ctx, u32 b, f32 s, u32 self) {
    f32 current = BattleState::shade.get(ctx, b), target = BattleState::shade_target.get(ctx, b);
    // A request that differs from the applied one forces a pass even when the shade already equals
    // its target.
    if (target == current && BattleState::shade_applied.get(ctx, b) == BattleState::shade_request.get(ctx, b)) return;
    f32 distance = fsub(current, target), d = fmul(BattleState::shade_speed.get(ctx, b), s);
    // Lands exactly on the target when the step would pass it: from 1.0 to 0.5 with a step of 0.6
    // stores 0.5, not a value beyond it.
    if (d > fabs_(distance)) {
        BattleState::shade.set(ctx, b, target);
    } else {
        Frame frame(ctx, 0x10);
        st_f(ctx, frame.at(0), fsub(target, current));
        call(ctx, func_002FAEF0, self, frame.at(0));
        BattleState::shade.set(ctx, b, fadd(current, fmul(d, ret_f_of(ctx))));
    }
    u32 stage = BattleState::stage.get(ctx, b);
    // Without a stage the shade still moves, but the request stays unapplied until a stage
    // receives the colour.
    if (stage == 0) return;
    Frame frame(ctx, 0x10);
    u32 v = frame.at(0);
    f32 shade = BattleState::shade.get(ctx, b);
    Vector4::x.set(ctx, v, shade);
    Vector4::y.set(ctx, v, shade);
    Vector4::z.set(ctx, v, shade);
    Vector4::w.set(ctx, v, 1.0f);
    vcall(ctx, stage, StageObject::vtable, 188, self, v);
    BattleState::shade_applied.set(ctx, b, BattleState::shade_request.get(ctx, b));
}

// One battle frame. The Japanese release refreshes the fighters' HUD entries in the fight only.
static void battle_step_frame(GuestContext* ctx, u32 b, bool jp, u32 self) {
    training_frame(ctx);
    f32 s = BattleState::frame_step.get(ctx, b);
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        call(ctx, func_002E3BA0, self, battle_side_fighter(ctx, b, side, self));
    }
    // The two fighter calls above run even while paused; everything below stops.
    if (BattleState::pause_port.get(ctx, b) != -1 || s == 0.0f) return;

    call(ctx, func_00172DE0, self, ld<u32>(ctx, BattleState::fade_holder.get(ctx, b)), ld_f(ctx, default_draw_step));
    if (BattleState::clock_stop.get(ctx, b) == 0) {
        // Without a time limit the remaining time is held at 0. With one it stops at 0: 0.5 left
        // minus 1.0 stores 0, not -0.5.
        f32 r = 0.0f;
        if (MatchRecord::time_limit.get(ctx, b + BattleState::match) != 0)
            r = fsub(BattleState::remaining_time.get(ctx, b), fmul(ld_f(ctx, battle_clock_rate), s));
        BattleState::remaining_time.set(ctx, b, r < 0.0f ? 0.0f : r);
    }
    call(ctx, func_002F62E0, self, b, s);
    bool hud = !jp || BattleState::step.get(ctx, b) == 4;
    for (u32 i = 0; hud && i < 2; ++i) {
        poll(ctx);
        u32 g = battle_fighter(ctx, b, i) + Fighter::gauge;
        call(ctx, func_0031EAA0, self, g);
        if (ret_f_of(ctx) == 0.0f || call(ctx, func_0031EB60, self, g) != 0) continue;
        u32 display = BattleState::display.get(ctx, b);
        if (ld<u32>(ctx, display + 64 * i + 24) == 0) call(ctx, func_0031AF80, self, display, i, 1u);
    }
    call(ctx, func_0023C830, self, 0u);
    call(ctx, func_0023C830, self, 1u);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 c = ld<u32>(ctx, BattleState::controller.addr(b) + 4 * i);
        // Controllers run once with the full step, before the chunks, so every chunk of this frame
        // sees the same controller update.
        if (c != 0) vcall(ctx, c, FighterController::vtable, FighterController::slot_step, self, s);
    }
    battle_step_sub_steps(ctx, b, self);
    battle_step_shade(ctx, b, s, self);
    u32 stage = BattleState::stage.get(ctx, b);
    if (stage != 0) vcall(ctx, stage, StageObject::vtable, 192, self, s);
    call(ctx, func_002F6CB0, self, b, s);
}

GUEST_FUNCTION_EU(0x002F9140, 0x4A0, func_002F9140) { battle_step_frame(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002FDEF0, 0x4A0, func_002F9140) { battle_step_frame(ctx, arg<0>(ctx), true, self); }

GUEST_FUNCTION_EU(0x002F7580, 0x10, func_002F7580) { BattleState::shade_target.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x002F7570, 0x10, func_002F7570) { BattleState::shade_speed.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

}  // namespace guest
