// Fighter pose records kept around the clash and result scenes, the match-start gauges, and
// the reset of both fighters and of the battle's per-scene records.
#include "guest/battle_main/battle_main.h"

namespace guest {

namespace PoseRecord {
// The 64 bytes from here hold the matrix, so the key follows directly at 64. pose_copy_matrix
// rounds addresses down to 16 bytes, so a record must itself start on a 16-byte boundary or its
// matrix lands below it.
constexpr u32 transform = 0;
constexpr Field<u16, 64> entry_key;
constexpr Field<f32, 68> value;
constexpr Field<u8, 72> flag;
}  // namespace PoseRecord

// func_002F1E10 fills the large record with its starting values; the remaining per-scene fields
// are cleared here. func_002F1D30 runs this after both fighters have been reset.
void battle_scene_records_reset(GuestContext* ctx, u32 b, u32 ra) {
    BattleState::scene_word.set(ctx, b, 0);
    call(ctx, func_002F1E10, ra, b + BattleState::scene_record);
    BattleState::scene_byte_a.set(ctx, b, 0);
    BattleState::scene_byte_b.set(ctx, b, 0);
    call(ctx, func_00147BA0, ra, b + BattleState::scene_point_a);
    call(ctx, func_00147BA0, ra, b + BattleState::scene_point_b);
}

// Both addresses lose their low four bits before the copy, so 0x1008 is treated as 0x1000. The
// matrix moves in 16-byte blocks with a poll before each one.
static void pose_copy_matrix(GuestContext* ctx, u32 dst, u32 src) {
    dst &= ~15u;
    src &= ~15u;
    for (u32 o = 0; o < Matrix4::size; o += 16) {
        poll(ctx);
        st128(ctx, dst + o, ld128(ctx, src + o));
    }
}

// The +900 object's value counts only while the +860 object's half +16 is set.
static bool pose_has_value(GuestContext* ctx, u32 f) {
    return ld<u16>(ctx, Fighter::entry_object.get(ctx, f) + 16) != 0 && Fighter::pose_object.get(ctx, f) != 0;
}

// Saves fighter f into record r; func_002F1910 is the way back. Without a counting value the
// record stores 0.0, so the field never keeps an older number.
GUEST_FUNCTION_EU(0x002F19C0, 0x70, func_002F19C0) {
    u32 r = arg<0>(ctx), f = arg<1>(ctx);
    pose_copy_matrix(ctx, r + PoseRecord::transform, Fighter::transform.get(ctx, f));
    PoseRecord::entry_key.set(ctx, r, Fighter::entry_key.get(ctx, f));
    PoseRecord::value.set(ctx, r, pose_has_value(ctx, f) ? PoseObject::value.get(ctx, Fighter::pose_object.get(ctx, f)) : 0.0f);
    PoseRecord::flag.set(ctx, r, PoseObject::flag.get(ctx, Fighter::pose_object.get(ctx, f)));
}

// Puts record r back on fighter f. The matrix goes first, then the saved key is handed to
// func_002EA0A0, and the value and flag follow once that call has returned.
GUEST_FUNCTION_EU(0x002F1910, 0xB0, func_002F1910) {
    u32 r = arg<0>(ctx), f = arg<1>(ctx);
    pose_copy_matrix(ctx, Fighter::transform.get(ctx, f), r + PoseRecord::transform);
    Fighter::byte_2244.set(ctx, f, 0);
    // The fighter's key reads 0xFFFF while func_002EA0A0 runs, so the saved key reaches it as an
    // argument and not through this field.
    Fighter::entry_key.set(ctx, f, 0xFFFF);
    call(ctx, func_00155040, self, f + Fighter::curve_owner);
    call(ctx, func_002EA0A0, self, f, (u32)PoseRecord::entry_key.get(ctx, r), 0u, 0.0f);
    // The test looks at the fighter's objects as they stand after func_002EA0A0, not as they were
    // when saved. If no value counts now, the object keeps its own and the saved one is dropped.
    if (pose_has_value(ctx, f)) PoseObject::value.set(ctx, Fighter::pose_object.get(ctx, f), PoseRecord::value.get(ctx, r));
    // A fighter without its +900 object keeps nothing to restore here, as in the step above.
    u32 o = Fighter::pose_object.get(ctx, f);
    // The flag needs only the object, not the half that pose_has_value also tests. A fighter with
    // the object but a zero half therefore gets its flag back and not its value.
    if (o != 0) PoseObject::flag.set(ctx, o, PoseRecord::flag.get(ctx, r));
    call(ctx, func_002E9F80, self, f);
}

// The per-fight gauges of both fighters. A side that continues the match keeps its saved
// gauge; the Japanese release sets every gauge up afresh and carries over only the life (at
// least 1.0) and the counter.
static void pose_fight_gauges(GuestContext* ctx, u32 b, bool jp, u32 self) {
    call(ctx, func_001C43D0, self, BattleState::clash_event.get(ctx, b));
    call(ctx, func_001C4260, self, BattleState::clash_event.get(ctx, b));
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 f = battle_side_fighter(ctx, b, i, self);
        call(ctx, func_0035D4C0, self, f + Fighter::stats);
        st<u8>(ctx, f + Fighter::stats, 1);
        u32 g = f + Fighter::gauge;
        // Address of side i's entry inside the battle's own match record, the same place that
        // roster_side_entry computes and the roster code fills.
        u32 e = b + BattleState::match + MatchRecord::side_entries + SideSetup::size * i;
        if (jp) {
            call(ctx, func_0031EA10, self, g, e + SideSetup::gauge_params);
            call(ctx, func_0031EDE0, self, g);
        }
        // A zero byte at 724 + i means func_002ECAD0 found no next fighter for that side. With
        // fighters_replaced set and the bytes at 0 and 1, side 0 takes its saved gauge and side 1
        // starts from its entry.
        if (BattleState::fighters_replaced.get(ctx, b) != 0 && ld<u8>(ctx, b + 724 + i) == 0) {
            u32 saved = b + BattleState::saved_gauges + BattleState::saved_gauge_stride * i;
            if (jp) {
                f32 life = GaugeRecord::life.get(ctx, saved);
                // A saved life of 0.4 is raised to 1.0, while 250.0 passes through unchanged.
                call(ctx, func_0031EDD0, self, g, life < 1.0f ? 1.0f : life);
                Fighter::gauge_count.set(ctx, f, GaugeRecord::count.get(ctx, saved));
            } else {
                // The saved record replaces the gauge's fields, so func_0031EA10 is not run for
                // this side in this release.
                call(ctx, func_002F1BD0, self, g, saved);
                call(ctx, func_0031EAC0, self, g);
            }
            // Skips the starting life and count below, which would overwrite what was just carried
            // over.
            continue;
        }
        if (!jp) {
            call(ctx, func_0031EA10, self, g, e + SideSetup::gauge_params);
            call(ctx, func_0031EDE0, self, g);
        }
        u16 life = SideSetup::starting_life.get(ctx, e);
        // A starting life of 0 in the entry stands for the default, life_scale. Any other number
        // is used as it is, so 300 gives 300.0.
        call(ctx, func_0031EDD0, self, g, life == 0 ? ld_f(ctx, life_scale) : (f32)life);
        Fighter::gauge_count.set(ctx, f, SideSetup::starting_count.get(ctx, e));
    }
}

GUEST_FUNCTION_EU(0x002F1A30, 0x1A0, func_002F1A30) { pose_fight_gauges(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002F6A20, 0x1A0, func_002F1A30) { pose_fight_gauges(ctx, arg<0>(ctx), true, self); }

// Copies the gauge record s to d at each field's own width, up to byte 245. The padding bytes 11,
// 17 to 19, 66, 67, 89 and 93 are left as they were in d, so this is not the same as one block
// copy.
void battle_gauge_copy(GuestContext* ctx, u32 d, u32 s) {
    struct Piece {
        u16 offset;
        u8 width;
    };
    static constexpr Piece k_pieces[] = {
        {0, 4},  {4, 4},  {8, 2},  {10, 1}, {12, 4}, {16, 1}, {20, 4}, {24, 4}, {28, 4}, {32, 4}, {36, 4}, {40, 4},
        {44, 4}, {48, 4}, {52, 4}, {56, 4}, {60, 4}, {64, 1}, {65, 1}, {68, 4}, {72, 2}, {74, 2}, {76, 2}, {78, 1},
        {79, 1}, {80, 2}, {82, 2}, {84, 1}, {85, 1}, {86, 2}, {88, 1}, {90, 2}, {92, 1}, {94, 2}, {96, 4},
    };
    for (const Piece& p : k_pieces) {
        poll(ctx);
        if (p.width == 4) st<u32>(ctx, d + p.offset, ld<u32>(ctx, s + p.offset));
        else if (p.width == 2) st<u16>(ctx, d + p.offset, ld<u16>(ctx, s + p.offset));
        else st<u8>(ctx, d + p.offset, ld<u8>(ctx, s + p.offset));
    }
    // Eighteen pairs of words cover bytes 100 to 243, with one poll for each pair. The last pair
    // starts at 236, and the half at 244 is copied separately.
    for (u32 o = 100; o < 244; o += 8) {
        poll(ctx);
        st<u32>(ctx, d + o, ld<u32>(ctx, s + o));
        st<u32>(ctx, d + o + 4, ld<u32>(ctx, s + o + 4));
    }
    st<u16>(ctx, d + 244, ld<u16>(ctx, s + 244));
}

GUEST_FUNCTION_EU(0x002F1BD0, 0x160, func_002F1BD0) { battle_gauge_copy(ctx, arg<0>(ctx), arg<1>(ctx)); }

// ---- Scene reset ----------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x002F1D30, 0xE0, func_002F1D30) {
    u32 b = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 c = Fighter::controller.get(ctx, battle_fighter(ctx, b, i));
        // A fighter without a controller misses only this step; the loop below still resets it.
        if (c == 0) continue;
        FighterController::active.set(ctx, c, 1);
        FighterController::byte_13.set(ctx, c, 0);
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, i);
        vcall(ctx, f, Fighter::vtable, Fighter::slot_scene_reset, self);
        // Written after the fighter's own reset slot has run, so the 1 stands whatever that slot
        // leaves here.
        Fighter::byte_2320.set(ctx, f, 1);
        call(ctx, func_00158340, self, f + Fighter::display_part, 0u);
    }
    battle_scene_records_reset(ctx, b, self);
}

GUEST_FUNCTION_EU(0x002F1E10, 0xD0, func_002F1E10) {
    u32 r = arg<0>(ctx);
    st<u32>(ctx, r + 0, 0);
    for (u32 o = 4; o < 8; ++o) {
        poll(ctx);
        st<u8>(ctx, r + o, 0);
    }
    // These nine floats go to +8 through +40, so the 1.0 at index 2 lands at +16.
    static constexpr f32 k_values[] = {-1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 9; ++i) {
        poll(ctx);
        st_f(ctx, r + 8 + 4 * i, k_values[i]);
    }
    st<u16>(ctx, r + 44, 0);
    // Called with the record half filled: +48 and beyond are written afterwards, so those later
    // stores have the last word on their fields.
    call(ctx, func_00319C30, self, r);
    for (u32 o = 48; o < 80; o += 4) {
        poll(ctx);
        st<u32>(ctx, r + o, 0);
    }
    st<u16>(ctx, r + 80, 0);
    st<u8>(ctx, r + 82, 0);
    const u32 halves[] = {84u, 88u, 90u, 92u, 94u};
    // The list goes from 84 to 88, so the half at 86 is not written by this function.
    for (u32 o : halves) st<u16>(ctx, r + o, 0);  // no poll: five host constants
    for (u32 o = 96; o < 108; o += 4) {
        poll(ctx);
        st<u32>(ctx, r + o, 0);
    }
    // This half starts at 0xFFFF and not at 0, unlike its neighbours.
    st<u16>(ctx, r + 108, 0xFFFF);
    st<u16>(ctx, r + 110, 0);
    st_f(ctx, r + 112, 5.0f);
}

}  // namespace guest
