// Stage part hits (by radius and by index, with the knock-down sound), the face groups they
// switch off, a value handed to the flagged parts, the per-kind vector and the start of the
// stage's cells.
#include "guest/battle_support/battle_support.h"

namespace guest {

namespace {

KV_INLINE u32 hits_part(GuestContext* ctx, u32 stage, u32 i) { return BattleStage::parts.get(ctx, stage) + StagePart::size * i; }

}  // namespace

GUEST_FUNCTION_EU(0x0023E6F0, 0x140, func_0023E6F0) {
    u32 stage = arg<0>(ctx), pos = arg<1>(ctx);
    f32 radius = arg_f<0>(ctx);
    if (BattleStage::parts.get(ctx, stage) == 0) return;
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    f32 r2 = fmul(radius, radius);
    for (u32 i = 0; i < CellLayout::count_a.get(ctx, stage); ++i) {
        poll(ctx);
        u32 part = hits_part(ctx, stage, i);
        if (StagePart::state.get(ctx, part) != 1) continue;
        call(ctx, func_003065B0, self, m, part);
        f32 dx = fsub(ld_f(ctx, pos), ld_f(ctx, m + 48)), dy = fsub(ld_f(ctx, pos + 4), ld_f(ctx, m + 52));
        f32 dz = fsub(ld_f(ctx, pos + 8), ld_f(ctx, m + 56));
        f32 d2 = fadd(fadd(fmul(dx, dx), fmul(dy, dy)), fmul(dz, dz));
        if (!(d2 < r2)) continue;
        if (call(ctx, func_00305E30, self, part) == 0 || call(ctx, func_00305E20, self, part) != 0) continue;
        call(ctx, func_00306620, self, call(ctx, func_00306E20, self, part), pos);
    }
}

// The Japanese copy takes the European size: no Japanese neighbour of it is placed.
GUEST_FUNCTION2(0x0023E970, 0x11C, 0x002418A0, 0x11C, func_0023E970) {
    u32 stage = arg<0>(ctx), index = (u16)arg<1>(ctx), pos = arg<2>(ctx);
    if (BattleStage::parts.get(ctx, stage) == 0) {
        ret(ctx, 0);
        return;
    }
    // The index comes from the stage's collision data: one beyond its parts knocks nothing down.
    if (index >= CellLayout::count_a.get(ctx, stage)) {
        static bool logged = false;
        if (!logged) log_line("battle", "stage part %u hit, of %u parts: ignored", index, CellLayout::count_a.get(ctx, stage));
        logged = true;
        ret(ctx, 0);
        return;
    }
    u32 part = hits_part(ctx, stage, index);
    if (call(ctx, func_00305E30, self, part) == 0 || call(ctx, func_00305E20, self, part) != 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00306620, self, call(ctx, func_00306E20, self, part), pos);
    Frame f(ctx, 0x20);
    u32 q = f.at(0);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    call(ctx, func_002ACE80, self, q, pos, BattleState::camera.get(ctx, battle));
    st_f(ctx, q + 12, 1.0f);
    call(ctx, func_001EE950, self, BattleState::sound_bank.get(ctx, battle), 45u, q);
    ret(ctx, 1);
}

// ORs the bits into the flag word of every face of the group, over the whole grid.
GUEST_FUNCTION_EU(0x0023E830, 0x134, func_0023E830) {
    u32 stage = arg<0>(ctx);
    u16 group = (u16)arg<1>(ctx), bits = (u16)arg<2>(ctx);
    Frame f(ctx, 0x10);
    u32 cols_at = f.at(0), rows_at = f.at(4);
    st<u16>(ctx, cols_at, 0);
    st<u16>(ctx, rows_at, 0);
    call(ctx, func_00164390, self, stage, cols_at, rows_at);
    s32 cols = (s16)ld<u16>(ctx, cols_at), rows = (s16)ld<u16>(ctx, rows_at);
    for (s32 row = 0; row < rows; ++row) {
        poll(ctx);
        for (s32 col = 0; col < cols; ++col) {
            poll(ctx);
            u32 cell = call(ctx, func_00164400, self, stage, (u32)col, (u32)row);
            u32 list = cell != 0 ? ld<u32>(ctx, cell) : 0;
            if (list == 0) continue;
            u32 count = FaceList::count.get(ctx, list), faces = FaceList::faces.get(ctx, list);
            for (u32 t = 0; t < count; ++t) {
                poll(ctx);
                u32 face = faces + CollisionFace::size * t;
                if (CollisionFace::group.get(ctx, face) == group)
                    CollisionFace::state.set(ctx, face, (u16)(CollisionFace::state.get(ctx, face) | bits));
            }
        }
    }
}

GUEST_FUNCTION_EU(0x0023E4E0, 0xDC, func_0023E4E0) {
    u32 stage = arg<0>(ctx), value = arg<1>(ctx);
    if (BattleStage::parts.get(ctx, stage) == 0) return;
    u32 n = CellLayout::count_a.get(ctx, stage);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 part = hits_part(ctx, stage, i);
        if (call(ctx, func_00305E30, self, part) == 0) continue;
        u32 steps = 0;
        for (u32 p = part; p != 0 && steps++ <= n; p = StagePart::parent.get(ctx, p)) {
            poll(ctx);
            call(ctx, func_00305D90, self, p, value, value);
        }
    }
}

// The per-kind vector of stages 2, 6 and 9; a zero component becomes 0.01.
GUEST_FUNCTION_EU(0x0023E390, 0x108, func_0023E390) {
    u32 out = arg<0>(ctx), stage = arg<1>(ctx);
    u16 kind = BattleStage::kind.get(ctx, stage);
    f32 v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (kind == 9 || kind == 6 || kind == 2)
        for (u32 i = 0; i < 4; ++i) v[i] = ld_f(ctx, stage_kind_vectors + 16 * kind + 4 * i);  // no poll: one vector
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        if (v[i] == 0.0f) v[i] = 0.01f;
    }
    for (u32 i = 0; i < 4; ++i) st_f(ctx, out + 4 * i, v[i]);  // no poll: one vector
}

GUEST_FUNCTION_EU(0x0023E4A0, 0x3C, func_0023E4A0) {
    u16 kind = BattleStage::kind.get(ctx, arg<0>(ctx));
    ret(ctx, kind == 2 || kind == 6 || kind == 9);
}

// Starts every cell's package and hands it the two words and the stage's Node.
GUEST_FUNCTION_EU(0x0023E5C0, 0x128, func_0023E5C0) {
    u32 stage = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    for (u32 row = 0; row < CellLayout::rows.get(ctx, stage); ++row) {
        poll(ctx);
        for (u32 col = 0; col < CellLayout::columns.get(ctx, stage); ++col) {
            poll(ctx);
            u32 cell = CellLayout::cells.get(ctx, stage) + 336 * (row * CellLayout::columns.get(ctx, stage) + col);
            if (call(ctx, func_0016C1F0, self, cell) == 0) continue;
            call(ctx, func_0016C130, self, cell, 1u);
            vcall(ctx, cell, 16, 200, self, a, b, stage != 0 ? stage + CellLayout::node : 0u);
            call(ctx, func_0016BE90, self, cell, 0u, a, b);
        }
    }
}

}  // namespace guest
