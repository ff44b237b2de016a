// A fighter kept on the stage: the floor handling of every frame (the stage's collision test on
// the move, the floor height with its easing, the ground mode's vertical motion, the contact and
// low-body flags), the stage elements' reaction that drops the fighter over the edge, and the
// offset move corrected by the stage.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
constexpr u32 floor_stage_records = 0x004B45F0;  // 12 bytes per stage; i16 +6 the floor height
constexpr u32 floor_x = 48, floor_y = 52;        // a Matrix4's translation row
}  // namespace

// The floor handling's fields of the Fighter.
namespace FighterFloor {
// Written by the floor handling in the post-update and read by the next frame step, where European
// state 61 ends once it is set.
constexpr Field<u8, 34992> contact;
// damage_reaction reads this byte to pick a hit's first reaction set for a fighter outside the air
// states.
constexpr Field<u8, 34993> low_body;
constexpr Field<u8, 34994> corrected;
// The floor handling clears the first 21 bytes. element1 and element2 are bytes 21 and 22 of the
// block and start at 255 instead, because 0 would count as an element.
constexpr u32 result = 35008;  // the collision result block
constexpr Field<u8, 35008> touched;
constexpr Field<u8, 35012> result_4;
constexpr Field<u8, 35029> element1;
constexpr Field<u8, 35030> element2;
constexpr Field<u16, 35056> half_35056;
constexpr Field<u8, 35088> ground_mode;
constexpr Field<f32, 35092> ground_speed;
// Added to ground_speed once per floor call while the fighter is above the floor, without the
// speed factor.
constexpr Field<f32, 35096> ground_accel;
constexpr Field<u8, 35168> flying;
constexpr Field<f32, 35232> fall_speed;
// Sampled from the fighter's +24 by the pre-update; the frame step advances its timers by the same
// value.
constexpr Field<f32, 35272> speed_factor;
constexpr u8 no_element = 255;
}  // namespace FighterFloor

GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // ModeManager: record by index
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // ModeManager: joint record
GUEST_DECLARE_EU(func_0023CC20);  // stage: collision test of a move
GUEST_DECLARE2(func_0023E970, 0x0023E970, 0x002418A0);  // stage: element reaction
GUEST_DECLARE_EU(func_0023DCD0);  // stage: position test
GUEST_DECLARE_EU(func_00156670);  // query record: three points
GUEST_DECLARE_EU(func_00156650);  // query record: key
GUEST_DECLARE_EU(func_00156620);  // colour accessor x
GUEST_DECLARE_EU(func_00156610);  // colour accessor y
GUEST_DECLARE_EU(func_00156630);  // colour accessor z
GUEST_DECLARE_EU(func_00156640);  // colour accessor w

// Gives 0 both without a battle and without a stage, so one test covers the two cases.
static u32 floor_stage(GuestContext* ctx) {
    u32 b = ld<u32>(ctx, battle_state_ptr);
    return b != 0 ? BattleState::stage.get(ctx, b) : 0;
}

// The joint's translation starts at +112, so +116 is its y. The y axis points down: a smaller y is
// higher.
static f32 floor_joint1(GuestContext* ctx, u32 f, u32 self) {
    return ld_f(ctx, call(ctx, func_00158A30, self, f + Fighter::display_part, 1u) + 116);
}

// Height, per unit of speed factor, at which joint 1 is held above the floor for these motions.
// With 0 the fighter's origin is tested against the floor instead.
static f32 floor_clearance_factor(u16 motion) {
    switch (motion) {
    case 1090:
    case 1080: return 4.0f;
    case 1180:
    case 1170:
    case 1110:
    case 1100: return 3.5f;
    default: return 0.0f;
    }
}

// Works on working_position, which the post-update fills from the transform before the call and
// copies back after it. Without a stage it returns before touching any field, so the flags of the
// previous call stay in force.
GUEST_FUNCTION_EU(0x002E88C0, 0x4B0, func_002E88C0) {
    u32 f = arg<0>(ctx);
    u32 g = floor_stage(ctx);
    if (g == 0) return;
    f32 floor = cvt_s_w(ld<s16>(ctx, floor_stage_records + 12u * ld<u16>(ctx, g + 464) + 6));
    for (u32 i = 0; i < 21; ++i) {
        poll(ctx);
        st<u8>(ctx, f + FighterFloor::result + i, 0);
    }
    FighterFloor::element1.set(ctx, f, FighterFloor::no_element);
    FighterFloor::element2.set(ctx, f, FighterFloor::no_element);
    fighter_point(ctx, f + Fighter::vector_35040);
    FighterFloor::half_35056.set(ctx, f, 0);
    FighterFloor::corrected.set(ctx, f, 0);
    u32 m = Fighter::transform.get(ctx, f);
    f32 hip = ld_f(ctx, call(ctx, func_00151560, self, f + Fighter::display_part, 1u) + 116);
    // Negative because up is negative y, and at least 9 units: a hip 15 above the origin gives
    // -15, a hip 5 above it gives -9.
    f32 lift = fsub(hip, ld_f(ctx, m + floor_y));
    if (lift > -9.0f) lift = -9.0f;
    u32 pos = f + Fighter::working_position;
    {
        Frame frame(ctx, 0x30);
        u32 seg = frame.at(0x00), out = frame.at(0x20);
        st128(ctx, seg, ld128(ctx, f + Fighter::previous_position));
        // Both ends of the move get the same lift, so the tested path keeps its slope but runs at
        // hip height instead of along the ground. The lift must come off again before a corrected
        // point is stored.
        st_f(ctx, seg + 4, fadd(ld_f(ctx, seg + 4), lift));
        st128(ctx, seg + 16, ld128(ctx, pos));
        st_f(ctx, seg + 20, fadd(ld_f(ctx, seg + 20), lift));
        fighter_point(ctx, out);
        u32 r = call(ctx, func_0023CC20, self, g, f + FighterFloor::result, 0u, seg, out, Fighter::body_radius.get(ctx, f), 2.0f);
        if (r != 0) {
            st_f(ctx, out + 4, fsub(ld_f(ctx, out + 4), lift));
            st128(ctx, pos, ld128(ctx, out));
            FighterFloor::corrected.set(ctx, f, 1);
        }
    }
    u32 y = pos + 4;
    f32 k = floor_clearance_factor(Fighter::entry_key.get(ctx, f));
    f32 cl = 0.0f;
    // Makes top the origin height that puts joint 1 at k times the speed factor above the floor.
    // With floor 0, origin 0, joint at -2, factor 1 and k 4, the clearance is -2 + 4 = 2 and top
    // is -2: raising the origin by 2 brings the joint to -4.
    if (k != 0.0f) cl = fadd(fadd(0.0f, fsub(floor_joint1(ctx, f, self), ld_f(ctx, y))), fmul(FighterFloor::speed_factor.get(ctx, f), k));
    f32 top = fsub(floor, cl);
    if (FighterFloor::ground_mode.get(ctx, f) != 0) {
        if (top > ld_f(ctx, y)) {
            // The move uses the speed from before this call's acceleration; only the move is
            // scaled by the speed factor.
            st_f(ctx, y, fadd(fadd(ld_f(ctx, y), 0.0f), fmul(FighterFloor::speed_factor.get(ctx, f), FighterFloor::ground_speed.get(ctx, f))));
            FighterFloor::ground_speed.set(ctx, f, fadd(FighterFloor::ground_speed.get(ctx, f), FighterFloor::ground_accel.get(ctx, f)));
            FighterFloor::contact.set(ctx, f, 0);
        } else {
            FighterFloor::ground_speed.set(ctx, f, 0.0f);
            FighterFloor::contact.set(ctx, f, 1);
        }
    } else {
        FighterFloor::contact.set(ctx, f, top <= ld_f(ctx, y) ? 1 : 0);
        FighterFloor::ground_speed.set(ctx, f, 0.0f);
    }
    // Tested again because the fall above may have passed top. From y -1 with top 0, speed 3 and
    // factor 1, y becomes 2 and is put back to 0 here, while contact stays 0 for this call.
    if (top <= ld_f(ctx, y)) {
        u16 motion = Fighter::entry_key.get(ctx, f);
        // These two motions close 35 percent of the gap per call instead of snapping: with top 0,
        // y 10 becomes 6.5.
        if (motion == 1200 || motion == 1190)
            st_f(ctx, y, fadd(fadd(ld_f(ctx, y), 0.0f), fmul(0.35f, fsub(top, ld_f(ctx, y)))));
        else
            st_f(ctx, y, top);
    }
    // Measured from the bare floor, not from top, so the clearance does not affect it. A distance
    // of exactly 15 does not count.
    FighterFloor::low_body.set(ctx, f, 15.0f > fabs_(fsub(floor, floor_joint1(ctx, f, self))) ? 1 : 0);
}

// Whether stage element `e` reacts to the fighter at its position.
static bool floor_element(GuestContext* ctx, u32 g, u32 f, u8 e, u32 self) {
    Frame frame(ctx, 0x10);
    u32 p = frame.at(0);
    // The stage call gets a scratch copy of the row, not the address of the transform's own
    // translation.
    st128(ctx, p, ld128(ctx, Fighter::transform.get(ctx, f) + floor_x));
    return call(ctx, func_0023E970, self, g, (u32)e, p) != 0;
}

// Uses the result block left by the last floor call, so it must run before the next one clears it.
// Returns 1 after dropping the fighter and 0 when it changed none of the fighter's fields itself.
GUEST_FUNCTION_EU(0x002E7950, 0x1E0, func_002E7950) {
    u32 f = arg<0>(ctx);
    if (FighterFloor::touched.get(ctx, f) == 0 || FighterFloor::result_4.get(ctx, f) != 0) return ret(ctx, 0);
    bool hit = false;
    u32 g = floor_stage(ctx);
    if (g != 0) {
        u8 e1 = FighterFloor::element1.get(ctx, f), e2 = FighterFloor::element2.get(ctx, f);
        if (e1 == FighterFloor::no_element && e2 == FighterFloor::no_element) return ret(ctx, 0);
        if (e1 != FighterFloor::no_element && floor_element(ctx, g, f, e1, self)) hit = true;
        // Asked even if element1 has already reacted, so both elements get their reaction call.
        if (e2 != FighterFloor::no_element && floor_element(ctx, g, f, e2, self)) hit = true;
        if (e1 == FighterFloor::no_element) return ret(ctx, 0);
    }
    if (!hit) return ret(ctx, 0);
    call(ctx, func_002E9DD0, self, f, 48u);
    // With ground mode off, the floor handling no longer moves the fighter by ground_speed; the
    // speeds are cleared so that no earlier motion carries into the drop.
    FighterFloor::ground_mode.set(ctx, f, 0);
    FighterFloor::ground_speed.set(ctx, f, 0.0f);
    FighterFloor::fall_speed.set(ctx, f, 0.0f);
    FighterFloor::flying.set(ctx, f, 0);
    ret(ctx, 1);
}

// A colour word from the accessors of (0.5, 0.5, 0.5, 0.5): each component as 255 x v, truncated.
static u32 floor_colour_word(GuestContext* ctx, u32 v, u32 self) {
    const GuestFunction accessors[4] = {func_00156620, func_00156610, func_00156630, func_00156640};
    u32 word = 0;
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        call(ctx, accessors[i], self, v);
        f32 x = fmul(255.0f, ret_f_of(ctx));
        // Conversion to unsigned: from 2^31 up, the value is reduced by 2^31 and the top bit put
        // back, so 3000000000 converts as 852516352 and is then restored. A component of 0.5 takes
        // the first branch: 127.5 becomes 127.
        u32 b = x < 2147483648.0f ? (u32)cvt_w_s(x) : ((u32)cvt_w_s(fsub(x, 2147483648.0f)) ^ 0x80000000u);
        // The first accessor fills the lowest byte and the fourth the highest; four components of
        // 0.5 give 0x7F7F7F7F.
        word |= (b & 0xFF) << (8 * i);
    }
    return word;
}

// Moves the transform itself rather than working_position, and leaves the draw transform as it
// was. Without a battle the offset is applied untested.
GUEST_FUNCTION_EU(0x002E8EC0, 0x720, func_002E8EC0) {
    u32 f = arg<0>(ctx), offset = arg<1>(ctx);
    u32 m = Fighter::transform.get(ctx, f);
    Frame frame(ctx, 0x100);
    u32 p = frame.at(0x00), seg = frame.at(0x10), q = frame.at(0x40), pts = frame.at(0xA0), key = frame.at(0xD0);
    u32 grey = frame.at(0xE0);
    u32 n = m + floor_x;
    for (u32 i = 0; i < 12; i += 4) {
        poll(ctx);
        st_f(ctx, p + i, fadd(ld_f(ctx, n + i), ld_f(ctx, offset + i)));
    }
    st_f(ctx, p + 12, 1.0f);
    if (ld<u32>(ctx, battle_state_ptr) != 0) {
        // The old position, then the new one, both raised by 50.0.
        st_f(ctx, seg, fadd(ld_f(ctx, n), 0.0f));
        st_f(ctx, seg + 4, fsub(ld_f(ctx, n + 4), 50.0f));
        st_f(ctx, seg + 8, fadd(ld_f(ctx, n + 8), 0.0f));
        st_f(ctx, seg + 12, 1.0f);
        st_f(ctx, seg + 16, fadd(ld_f(ctx, p), 0.0f));
        st_f(ctx, seg + 20, fsub(ld_f(ctx, p + 4), 50.0f));
        st_f(ctx, seg + 24, fadd(ld_f(ctx, p + 8), 0.0f));
        st_f(ctx, seg + 28, 1.0f);
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            fighter_point(ctx, pts + 16 * i);
        }
        call(ctx, func_00156670, self, q, pts, pts + 16, pts + 32);
        st<u32>(ctx, key, 0);
        st<u16>(ctx, key + 4, 0);
        st<u16>(ctx, key + 6, 0);
        call(ctx, func_00156650, self, q + 64, key);
        for (u32 i = 0; i < 16; i += 4) st_f(ctx, grey + i, 0.5f);  // no poll: four words
        // The colour words at 72, 76 and 80 follow the eight-byte key passed for q + 64.
        for (u32 w = 72; w <= 80; w += 4) {
            poll(ctx);
            st<u32>(ctx, q + w, floor_colour_word(ctx, grey, self));
        }
        u32 r = call(ctx, func_0023DCD0, self, floor_stage(ctx), seg, p, q);
        if (r != 0) {
            st_f(ctx, p, fsub(ld_f(ctx, p), 0.0f));
            // The test ran 50 units up, so a corrected point is brought down by 50 again;
            // subtracting -50 adds to y, which is downward. With a zero result p is not shifted,
            // as it was built at ground height.
            st_f(ctx, p + 4, fsub(ld_f(ctx, p + 4), -50.0f));
            st_f(ctx, p + 8, fsub(ld_f(ctx, p + 8), 0.0f));
        }
    }
    st128(ctx, n, ld128(ctx, p));
}

}  // namespace guest
