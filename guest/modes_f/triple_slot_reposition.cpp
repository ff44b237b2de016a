// The three-slot mode's destructor and its reposition event: the fighter moves to a point past
// its opponent, stops short of an obstacle, is set on the ground and turns to face the opponent.
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // a fighter's opponent
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise x, y, z
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE_EU(func_002AD0F0);  // vector sum
GUEST_DECLARE_EU(func_0023DCD0);  // segment against the stage's faces
GUEST_DECLARE_EU(func_0023D350);  // ground under a point, within a reach
GUEST_DECLARE_EU(func_0023D570);  // ground under a point
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at matrix

namespace {
// gp-30636 and gp-30632; in the Japanese program gp-30580 and gp-30576 of its $gp 0x50E570.
constexpr DataAddr k_reposition_far_w{0x004FFFC4, 0x00506DFC}, k_reposition_near_w{0x004FFFC8, 0x00506E00};

void reposition_put(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}

// The segment from one point to another, both lowered by 2.0.
void reposition_segment(GuestContext* ctx, u32 seg, u32 from, u32 to) {
    st128(ctx, seg, ld128(ctx, from));
    st128(ctx, seg + 16, ld128(ctx, to));
    st_f(ctx, seg + 4, fsub(ld_f(ctx, seg + 4), 2.0f));
    st_f(ctx, seg + 20, fsub(ld_f(ctx, seg + 20), 2.0f));
}
}  // namespace

// The Japanese twins lie 0x5080 further on, in the European order, and take their European sizes
// (the distance to the next given Japanese function). The Japanese class table is not known.
GUEST_FUNCTION2(0x003479D0, 0xB0, 0x0034CA50, 0xB0, func_003479D0) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) GameMode::vtable.set(ctx, mode, eu_data(ctx, TripleSlotMode::vt_mode, "the three-slot mode's class table"));
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

// The opponent's position is the one read at the start; the placement is not marked changed.
// Its fields lie below +144, at the same offsets in both programs.
GUEST_FUNCTION2(0x00347A80, 0x930, 0x0034CB00, 0x930, func_00347A80) {
    u32 mode = arg<0>(ctx);
    u32 fighter = GameMode::fighter.get(ctx, mode);
    u32 opp = call(ctx, func_002EAF00, self, fighter);
    if (opp == 0) return;
    Frame f(ctx, 0x1A0);
    u32 own = f.at(0), other = f.at(0x10), d = f.at(0x20), s = f.at(0x30), t0 = f.at(0x40), seg = f.at(0x50),
        hit = f.at(0x70), face = f.at(0x80), scratch = f.at(0xE0), e = f.at(0x110), t = f.at(0x120),
        g = f.at(0x130), from = f.at(0x140), to = f.at(0x150), up = f.at(0x160);
    u32 placement = ld<u32>(ctx, fighter + 44);
    st128(ctx, other, ld128(ctx, ld<u32>(ctx, opp + 44) + 48));
    st128(ctx, own, ld128(ctx, placement + 48));
    reposition_put(ctx, d, fsub(ld_f(ctx, other), ld_f(ctx, own)), fsub(ld_f(ctx, other + 4), ld_f(ctx, own + 4)),
                   fsub(ld_f(ctx, other + 8), ld_f(ctx, own + 8)), 1.0f);
    call(ctx, func_002AD410, self, d);
    call(ctx, func_002ACFD0, self, s, d, 20.0f);
    call(ctx, func_002AD0F0, self, t0, other, s);
    st_f(ctx, t0 + 4, ld_f(ctx, other + 4));
    st<u32>(ctx, t0 + 12, ld<u32>(ctx, k_reposition_far_w));
    reposition_segment(ctx, seg, own, t0);
    reposition_put(ctx, hit, 0.0f, 0.0f, 0.0f, 1.0f);
    modes_f_default_face(ctx, face, scratch, true, self);
    u32 stage = ModesEBattle::stage.get(ctx, ld<u32>(ctx, battle_state_ptr));
    if (call(ctx, func_0023DCD0, self, stage, seg, hit, face) == 0) {
        st128(ctx, t, ld128(ctx, t0));
    } else {
        // Short of the obstacle by 5.0, unless the way there is blocked too.
        call(ctx, func_002ACFD0, self, s, d, 5.0f);
        reposition_put(ctx, e, fsub(ld_f(ctx, hit), ld_f(ctx, s)), fsub(ld_f(ctx, hit + 4), ld_f(ctx, s + 4)),
                       fsub(ld_f(ctx, hit + 8), ld_f(ctx, s + 8)), ld_f(ctx, k_reposition_near_w));
        reposition_segment(ctx, seg, own, e);
        u32 blocked = call(ctx, func_0023DCD0, self, ModesEBattle::stage.get(ctx, ld<u32>(ctx, battle_state_ptr)),
                           seg, hit, face);
        st128(ctx, t, ld128(ctx, blocked != 0 ? placement + 48 : e));
    }
    st128(ctx, g, ld128(ctx, t));
    u32 col = ModesEBattle::stage.get(ctx, ld<u32>(ctx, battle_state_ptr));
    if (call(ctx, func_0023D350, self, col, t, g, 40.0f) != 0 || call(ctx, func_0023D570, self, col, t, g) != 0)
        st_f(ctx, t + 4, ld_f(ctx, g + 4));
    st128(ctx, placement + 48, ld128(ctx, t));
    reposition_put(ctx, from, ld_f(ctx, t), 0.0f, ld_f(ctx, t + 8), 1.0f);
    reposition_put(ctx, to, ld_f(ctx, other), 0.0f, ld_f(ctx, other + 8), 1.0f);
    reposition_put(ctx, up, 0.0f, -1.0f, 0.0f, 1.0f);
    call(ctx, func_00147BE0, self, placement, from, to, up);
    st_f(ctx, placement + 52, ld_f(ctx, t + 4));
}

}  // namespace guest
