// The stage's overrides of its scene-object base: the per-frame update (target vector, part steps,
// the periodic part sound, the base update and the layout solver), the node reset and three
// forwarders.
#include "guest/battle_support/battle_support.h"

namespace guest {

GUEST_FUNCTION_EU(0x0023DF10, 0x47C, func_0023DF10) {
    u32 stage = arg<0>(ctx);
    f32 delta = arg_f<0>(ctx);
    Frame f(ctx, 0xA0);
    u32 m = f.at(0), view = f.at(0x40), p = f.at(0x80), q = f.at(0x90);
    u32 k = BattleStage::kind.get(ctx, stage), centre = stage_centres + 24 * k;
    u32 t = stage + ShadowStage::light;  // the target vector lights the stage's shadows
    if (CellLayout::count_e.get(ctx, stage) == 0) {
        f32 x = cvt_s_w(ld<s16>(ctx, centre)), y = cvt_s_w(ld<s16>(ctx, centre + 2)), z = cvt_s_w(ld<s16>(ctx, centre + 4));
        if (k <= 10) {
            u32 o = stage_kind_vectors + 16 * k;
            x = fadd(x, ld_f(ctx, o));
            y = fadd(y, ld_f(ctx, o + 4));
            z = fadd(z, ld_f(ctx, o + 8));
        } else {
            x = fadd(x, 0.01f);
            y = fsub(y, 600.0f);
            z = fsub(z, 800.0f);
        }
        st_f(ctx, t, x);
        st_f(ctx, t + 4, y);
        st_f(ctx, t + 8, z);
        st_f(ctx, t + 12, 1.0f);
    } else {
        u32 from = CellLayout::points_b.get(ctx, stage);
        for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, t + i, ld<u32>(ctx, from + i));  // no poll: one vector
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            if (ld_f(ctx, t + 4 * i) == 0.0f) st_f(ctx, t + 4 * i, ld_f(ctx, stage_target_defaults + 4 * i));
        }
    }
    BattleStage::frame_flag.set(ctx, stage, 0);
    call(ctx, func_002AC130, self, m);
    u32 parts = BattleStage::parts.get(ctx, stage);
    if (parts != 0) {
        for (u32 i = 0; i < CellLayout::count_a.get(ctx, stage); ++i) {
            poll(ctx);
            u32 e = parts + StagePart::size * i;
            call(ctx, func_00306090, self, e, delta);
            if (StagePart::state.get(ctx, e) == 3) {
                BattleStage::frame_flag.set(ctx, stage, 1);
                call(ctx, func_003065B0, self, m, e);
            }
        }
    }
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (BattleStage::frame_flag.get(ctx, stage) != 0) {
        f32 timer = fsub(BattleStage::sound_timer.get(ctx, stage), delta);
        BattleStage::sound_timer.set(ctx, stage, timer);
        if (timer <= 0.0f) {
            u32 r = call(ctx, func_00194460, self);
            BattleStage::sound_timer.set(ctx, stage, fadd(5.0f, fmul(5.0f, (f32)((double)r / 4294967296.0))));
            for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, view + i, ld<u32>(ctx, BattleState::camera.get(ctx, battle) + i));  // no poll: one matrix
            for (u32 i = 0; i < 12; i += 4) st<u32>(ctx, p + i, ld<u32>(ctx, m + 48 + i));  // no poll: one row
            st_f(ctx, p + 12, 1.0f);
            call(ctx, func_002ACE80, self, q, p, view);
            call(ctx, func_001EE950, self, BattleState::sound_bank.get(ctx, battle), 45u, q);
        }
    }
    call(ctx, func_002B9420, self, stage, delta);
    call(ctx, func_00163DF0, self, stage, battle + BattleState::effect_origin, battle + BattleState::effect_target, battle);
}

GUEST_FUNCTION_EU(0x0023C960, 0xD8, func_0023C960) {
    u32 stage = arg<0>(ctx);
    // The static identity (built on first use) copied into a local matrix: the frame core's
    // identity routine does exactly that.
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    call(ctx, func_0013AEA0, self, m);
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, stage + CellLayout::node + i, ld<u32>(ctx, m + i));  // no poll: one matrix
    call(ctx, func_002A1E20, self, stage + CellLayout::node);
}

GUEST_FUNCTION_EU(0x0023CA40, 0x1C, func_0023CA40) { jump(ctx, func_002B9C90); }
GUEST_FUNCTION_EU(0x0023CA60, 0x1C, func_0023CA60) { jump(ctx, func_002B9BB0); }
GUEST_FUNCTION_EU(0x0023CA80, 0x1C, func_0023CA80) { jump(ctx, func_002B9B00); }

}  // namespace guest
