// Objects attached to a fighter, placed from one of its joints, its transform or the floor under
// it; and the turn of a fighter to face another.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
// Records of 12 bytes, picked by the stage's u16 at +464. The s16 at +6 is the floor height, so
// stage number 3 reads at 12 * 3 + 6 = 42 bytes into the table.
constexpr u32 attached_stage_table = 0x004B45F0;
constexpr u32 attached_floor_joint = 25;
}  // namespace

GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // ModeManager: joint record
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // matrix: translation row from a Vector4
GUEST_DECLARE_EU(func_001E5400);  // ModeManager: joint matrix of the array
GUEST_DECLARE_EU(func_001E71D0);
GUEST_DECLARE_EU(func_001E71F0);
GUEST_DECLARE_EU(func_001E7720);  // ModeManager: register an object
GUEST_DECLARE_EU(func_001E8970);  // ModeManager: create an object

// Copies 64 bytes as four quadwords. The stores come after the call on dst, so they decide what
// these rows hold in the end.
static void attached_copy(GuestContext* ctx, u32 dst, u32 src, u32 self) {
    call(ctx, func_002AC130, self, dst);
    for (u32 row = 0; row < 64; row += 16) st128(ctx, dst + row, ld128(ctx, src + row));  // no poll: four rows
}

// Creates an object on the fighter's ModeManager part and returns its address, or 0 when nothing
// was created. Numbers 46 and 47 create nothing: they pass kind to a call on the part and return
// 0. For other numbers, m collects the final matrix, starting from the x, y, z offset, and
// placement decides what it is combined with.
GUEST_FUNCTION_EU(0x002E5AB0, 0x470, func_002E5AB0) {
    u32 f = arg<0>(ctx), kind = arg<1>(ctx), number = arg<2>(ctx), joint = arg<3>(ctx);
    u32 placement = arg<4>(ctx) & 0xFFFF, word = arg<5>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx), z = arg_f<2>(ctx);
    u32 part = f + Fighter::display_part;
    if ((number & 0xFFFF) == 47) {
        call(ctx, func_001E71D0, self, part, kind);
        return ret(ctx, 0);
    }
    if ((number & 0xFFFF) == 46) {
        call(ctx, func_001E71F0, self, part, kind);
        return ret(ctx, 0);
    }
    Frame frame(ctx, 0x180);
    u32 offset = frame.at(0), m = frame.at(0x40), n = frame.at(0x80), r = frame.at(0xC0), r2 = frame.at(0x100);
    u32 v = frame.at(0x140), p = frame.at(0x150);
    call(ctx, func_0013AEA0, self, offset);
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_00164B80, self, offset, v);
    call(ctx, func_0013ADA0, self, m, offset);
    if (kind == 1 && placement != 2) call(ctx, func_002ABB90, self, m, m, call(ctx, func_001E5400, self, part, joint));
    // n is the anchor matrix. Joint 25 keeps the fighter's own transform and replaces only its y
    // with the stage's floor height less 0.1, so a table height of 10 gives 9.9. For another
    // joint, the matrix at +64 of its record replaces n completely.
    attached_copy(ctx, n, Fighter::transform.get(ctx, f), self);
    if ((joint & 0xFFFF) == attached_floor_joint) {
        u32 stage = BattleState::stage.get(ctx, ld<u32>(ctx, battle_state_ptr));
        s16 height = ld<s16>(ctx, attached_stage_table + 12 * ld<u16>(ctx, stage + 464) + 6);
        st_f(ctx, n + 52, fadd(cvt_s_w(height), -0.1f));
    } else {
        attached_copy(ctx, n, call(ctx, func_00158A30, self, part, joint) + 64, self);
    }
    u32 follow = 0;
    // Placement 2 mixes two sources: the rows of joint 0's matrix, with the translation row
    // replaced by the point p worked out from n.
    if (placement == 2) {
        fighter_point(ctx, v);
        call(ctx, func_002ACE80, self, p, v, n);
        attached_copy(ctx, r, call(ctx, func_00158A30, self, part, 0u) + 64, self);
        call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, r));
        attached_copy(ctx, r2, r, self);
        st128(ctx, r2 + 48, ld128(ctx, p));
        call(ctx, func_002ABB90, self, m, m, r2);
    } else if (placement == 1) {
        follow = call(ctx, func_00158A30, self, part, joint);
    } else if (placement == 0) {
        call(ctx, func_002ABB90, self, m, m, n);
        // Kind 0 on a nonzero joint takes its position from the joint but its three upper rows
        // from the fighter's transform. The lowered y must be stored after the whole translation
        // row, which would otherwise put the old y back.
        if (kind == 0 && (joint & 0xFFFF) != 0) {
            u128 t = ld128(ctx, m + 48);
            f32 ty = fsub(ld_f(ctx, m + 52), 0.1f);
            u32 own = Fighter::transform.get(ctx, f);
            for (u32 row = 0; row < 48; row += 16)  // no poll: three rows of three words
                for (u32 col = 0; col < 12; col += 4) st<u32>(ctx, m + row + col, ld<u32>(ctx, own + row + col));  // no poll: three words
            st128(ctx, m + 48, t);
            st_f(ctx, m + 52, ty);
        }
    }
    u32 obj = call(ctx, func_001E8970, self, part, number, follow, 0u, word);
    // A failed creation leaves here, before the object's table is used. Registration comes last,
    // once the matrix, the owner part and the placement 1 mark at +350 are set.
    if (obj == 0) return ret(ctx, 0);
    vcall(ctx, obj, 144, 116, self, m);
    vcall(ctx, obj, 144, 76, self, f != 0 ? part : 0u);
    st<u16>(ctx, obj + 350, placement == 1 ? 1 : 0);
    call(ctx, func_001E7720, self, part, obj, number & 0xFFFF);
    ret(ctx, obj);
}

// Turns f towards t, or towards its opponent when t is 0; with neither, the transform stays as it
// is. Both points get y 0, so a height difference does not tilt the fighter: f at (1, 5, 2) and t
// at (4, 9, 2) give eye (1, 0, 2) and target (4, 0, 2).
GUEST_FUNCTION_EU(0x002EA600, 0xC0, func_002EA600) {
    u32 f = arg<0>(ctx), t = arg<1>(ctx);
    if (t == 0) t = Fighter::opponent.get(ctx, f);
    if (t == 0) return;
    u32 own = Fighter::transform.get(ctx, f);
    u32 p = own + 48, q = Fighter::transform.get(ctx, t) + 48;
    f32 py = ld_f(ctx, p + 4);
    Frame frame(ctx, 0x30);
    u32 eye = frame.at(0), target = frame.at(0x10), up = frame.at(0x20);
    const f32 eye_v[4] = {ld_f(ctx, p), 0.0f, ld_f(ctx, p + 8), 1.0f};
    const f32 target_v[4] = {ld_f(ctx, q), 0.0f, ld_f(ctx, q + 8), 1.0f};
    const f32 up_v[4] = {0.0f, -1.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four words each
        st_f(ctx, eye + 4 * i, eye_v[i]);
        st_f(ctx, target + 4 * i, target_v[i]);
        st_f(ctx, up + 4 * i, up_v[i]);
    }
    call(ctx, func_00147BE0, self, own, eye, target, up);
    // The matrix was rebuilt from an eye at height 0, so the height saved before the call is put
    // back.
    st_f(ctx, own + 52, py);
}

}  // namespace guest
