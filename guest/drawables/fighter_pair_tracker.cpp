// The fighter pair tracker's reset, which recomputes its results from both fighters' current
// state, and its clear.
#include "guest/drawables/drawables.h"

namespace guest {

namespace {
// The vector of a fighter's current animation record.
void fighter_pair_record_vector(GuestContext* ctx, u32 fighter, u32 to, u32 self) {
    u32 rec = call(ctx, func_00151560, self, fighter + 128, (u32)ld<u16>(ctx, fighter + 1024));
    drawables_copy_vec(ctx, to, rec + 112);
}
}  // namespace

namespace {
// Steps 4 to 7 on the reset's 112-byte frame: the two local vectors at +0x10 and +0x20 and the
// float at +0x30 filled by the pair computation and stored.
void fighter_pair_results(GuestContext* ctx, u32 t, u32 frame, u32 self) {
    u32 va = frame + 0x10, vb = frame + 0x20, fl = frame + 0x30;
    drawables_set_vec(ctx, va, 0.0f, 0.0f, 0.0f, 1.0f);
    drawables_set_vec(ctx, vb, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_00302470, self, t, va, vb, fl, 0u, 0u);
    drawables_copy_vec(ctx, t + FighterPairTracker::result_a, va);
    drawables_copy_vec(ctx, t + FighterPairTracker::result_b, vb);
    FighterPairTracker::result.set(ctx, t, ld_f(ctx, fl));
}
}  // namespace

// The entry at +0x90 starts at step 4 with the tracker in $a0 on the caller's 112-byte frame,
// which it closes.
GUEST_FUNCTION_EU(0x00302FE0, 0xE0, func_00302FE0) {
    u32 t = arg<0>(ctx);
    if (entry == self + 0x90) {
        fighter_pair_results(ctx, t, reg(ctx, SP), self);
        FighterPairTracker::countdown.set(ctx, t, 0.0f);
        FighterPairTracker::flag.set(ctx, t, 0);
        set_reg(ctx, SP, reg(ctx, SP) + 0x70);
        return;
    }
    u32 a = FighterPairTracker::first.get(ctx, t), b = FighterPairTracker::second.get(ctx, t);
    if (a != 0 && b != 0) {
        call(ctx, func_002E9F80, self, a);
        call(ctx, func_002E9F80, self, b);
        fighter_pair_record_vector(ctx, FighterPairTracker::first.get(ctx, t), t + FighterPairTracker::first_vector, self);
        fighter_pair_record_vector(ctx, FighterPairTracker::second.get(ctx, t), t + FighterPairTracker::second_vector, self);
        Frame f(ctx, 0x70);
        fighter_pair_results(ctx, t, f.at(0), self);
    }
    FighterPairTracker::countdown.set(ctx, t, 0.0f);
    FighterPairTracker::flag.set(ctx, t, 0);
}
GUEST_ENTRY_EU(0x00303070, func_00302FE0);

GUEST_FUNCTION_EU(0x003030C0, 0x10, func_003030C0) {
    u32 t = arg<0>(ctx);
    FighterPairTracker::first.set(ctx, t, 0);
    FighterPairTracker::second.set(ctx, t, 0);
}

}  // namespace guest
