// The shadow stage's frame work: handing the projectors' textures to the ground, switching the
// receivers' shadow slots off and on around each subject, aiming each projector's camera along
// the light, and the walks that hand the subjects their shadow nodes around the passes.
#include "guest/scene_objects/scene_objects.h"

namespace guest {

GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // model: record by index
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // model: record index by key
GUEST_DECLARE2(func_0015CEB0, 0x0015CEB0, 0x0015DAB0);  // view: rebuild from eye and target
GUEST_DECLARE_EU(func_00163DC0);  // layout owner: aim step
GUEST_DECLARE_EU(func_00164EB0);  // layout owner: not started or ended
GUEST_DECLARE_EU(func_00167F00);  // layout owner: walk before the passes
GUEST_DECLARE_EU(func_00168280);  // layout owner: walk after the passes
GUEST_DECLARE_EU(func_001685F0);  // layout owner: ready query
GUEST_DECLARE_EU(func_001689D0);  // layout owner: the ground cell of a position
GUEST_DECLARE_EU(func_0016B600);  // holder: slot flag
GUEST_DECLARE_EU(func_0016B630);  // holder: slot word
GUEST_DECLARE_EU(func_0016B660);  // holder: slot texture
GUEST_DECLARE_EU(func_0016BE00);  // ground cell: slot colour
GUEST_DECLARE_EU(func_0016BE30);  // ground cell: slot flag
GUEST_DECLARE_EU(func_001EF0E0);  // receiver: slot word
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vec_scale
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // vec_normalise
GUEST_DECLARE_EU(func_002B9690);  // shadow_stage_mark_cells
GUEST_DECLARE_EU(func_002B9800);  // shadow_stage_mark_cell
GUEST_DECLARE_EU(func_002B99B0);  // shadow_stage_reset_slots

namespace {
constexpr u32 shadow_position_key = 0x003E8744;  // the model record standing for the subject's position
constexpr u32 shadow_pass_depth = 0x004B79C8;    // f32
constexpr u32 shadow_pass_member = 1280;         // what a receiver's slot points at in a pass
constexpr u32 shadow_cell_size = 336;

KV_INLINE u32 shadow_projector(GuestContext* ctx, u32 o, u32 i) { return ld<u32>(ctx, o + ShadowStage::projectors + 4 * i); }
KV_INLINE u32 shadow_subject(GuestContext* ctx, u32 o, u32 i) { return ld<u32>(ctx, o + ShadowStage::subjects + 4 * i); }
KV_INLINE u32 shadow_cell(GuestContext* ctx, u32 o, u32 x, u32 z) {
    return CellLayout::cells.get(ctx, o) + (z * CellLayout::columns.get(ctx, o) + x) * shadow_cell_size;
}

// Hands a projector's texture and pass member to a receiver's slot.
void shadow_give(GuestContext* ctx, u32 cell, u32 p, u32 slot, u32 ra) {
    u32 o = ld<u32>(ctx, cell + 320);
    if (o != 0) vcall(ctx, o, 16, 76, ra, ShadowProjector::texture.get(ctx, p), slot);
    o = ld<u32>(ctx, cell + 320);
    if (o != 0) call(ctx, func_001EF0E0, ra, o, ShadowProjector::pass.get(ctx, p) + shadow_pass_member, slot);
}

// dir := the vector at `from` with x, y and z negated, normalised.
void shadow_negated_direction(GuestContext* ctx, u32 dir, u32 from, u32 ra) {
    for (u32 k = 0; k < 3; ++k) {  // no poll: three lanes
        st_f(ctx, dir + 4 * k, fneg(ld_f(ctx, from + 4 * k)));
    }
    st<u32>(ctx, dir + 12, ld<u32>(ctx, from + 12));
    call(ctx, func_002AD410, ra, dir);
}
}  // namespace

GUEST_FUNCTION_EU(0x002B9EA0, 0x250, func_002B9EA0) {
    u32 o = arg<0>(ctx);
    u32 r = call(ctx, func_00164EB0, self, o) & 0xFF;
    if (ShadowStage::count.get(ctx, o) != 0 && r == 0 && ShadowStage::ground_ready.get(ctx, o) == 0) {
        for (u32 i = 0; i < ShadowStage::count.get(ctx, o); ++i) {
            poll(ctx);
            u32 p = shadow_projector(ctx, o, i);
            for (u32 z = 0; z < CellLayout::rows.get(ctx, o); ++z) {
                poll(ctx);
                for (u32 x = 0; x < CellLayout::columns.get(ctx, o); ++x) {
                    poll(ctx);
                    u32 cell = shadow_cell(ctx, o, x, z);
                    shadow_give(ctx, cell, p, i, self);
                    call(ctx, func_0016BE30, self, cell, 1u, i);
                }
            }
            u32 holder = CellLayout::model_a.get(ctx, o);
            if (holder != 0) {
                call(ctx, func_0016B660, self, holder, ShadowProjector::texture.get(ctx, p), i);
                call(ctx, func_0016B630, self, holder, ShadowProjector::pass.get(ctx, p) + shadow_pass_member, i);
                call(ctx, func_0016B600, self, holder, 1u, i);
            }
        }
        ShadowStage::ground_ready.set(ctx, o, 1);
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002B9420, 0x270, func_002B9420) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00163DC0, self, o);
    if (ShadowStage::count.get(ctx, o) == 0) return;
    call(ctx, func_002B99B0, self, o);
    Frame f(ctx, 0x40);
    u32 dir = f.at(0), pos = f.at(0x10), turned = f.at(0x20), scaled = f.at(0x30);
    shadow_negated_direction(ctx, dir, o + ShadowStage::light, self);
    for (u32 i = 0; i < ShadowStage::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 s = shadow_subject(ctx, o, i);
        if (s == 0) continue;
        u32 m = ld<u32>(ctx, s + 912);
        if (m == 0) continue;
        u32 root = ld<u32>(ctx, m + 256);
        if (call(ctx, func_001419B0, self, root) != 1) continue;
        if (vcall(ctx, root, 16, 32, self) != 0) continue;
        u32 j = call(ctx, func_00151580, self, m, ld<u32>(ctx, shadow_position_key)) & 0xFFFF;
        if (j == 0xFFFF) {
            // No record with the key: record 0xFFFF would lie past the model's records.
            static bool logged;
            if (!logged) log_line("guest", "func_002B9420: subject %u has no position record, its shadow is skipped", i);
            logged = true;
            continue;
        }
        u32 rec = call(ctx, func_00151560, self, m, j);
        for (u32 k = 0; k < 16; k += 4) {  // no poll: one vector
            st<u32>(ctx, pos + k, ld<u32>(ctx, rec + 112 + k));
        }
        if (vcall(ctx, o, 56, 208, self) != 0) {
            vcall_args(ctx, o, 56, 212, self, turned, o, pos);
            shadow_negated_direction(ctx, dir, turned, self);
        }
        call(ctx, func_002B9690, self, o, pos, i);
        call(ctx, func_002ACFD0, self, scaled, dir, 10000.0f);
        u32 q = ShadowProjector::pass.get(ctx, shadow_projector(ctx, o, i));
        for (u32 k = 0; k < 3; ++k) {  // no poll: three lanes
            st_f(ctx, q + 800 + 4 * k, fsub(ld_f(ctx, pos + 4 * k), ld_f(ctx, scaled + 4 * k)));
        }
        st_f(ctx, q + 812, 1.0f);
        for (u32 k = 0; k < 16; k += 4) {  // no poll: one vector
            st<u32>(ctx, q + 816 + k, ld<u32>(ctx, pos + k));
        }
        st<u32>(ctx, q + 832, 0);
        call(ctx, func_0015CEB0, self, q + 784);
    }
}

GUEST_FUNCTION_EU(0x002B9690, 0x170, func_002B9690) {
    u32 o = arg<0>(ctx), pos = arg<1>(ctx), slot = arg<2>(ctx) & 0xFFFF;
    Frame f(ctx, 0x10);
    u32 cx_at = f.at(0), cz_at = f.at(2);
    call(ctx, func_001689D0, self, o, pos, cx_at, cz_at);
    u32 cx = ld<u16>(ctx, cx_at), cz = ld<u16>(ctx, cz_at);
    static const s32 k_around[9][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (const auto& d : k_around) {
        poll(ctx);
        call(ctx, func_002B9800, self, o, (cx + d[0]) & 0xFFFF, (cz + d[1]) & 0xFFFF, slot);
    }
    u32 holder = CellLayout::model_a.get(ctx, o);
    if (holder != 0) call(ctx, func_0016B600, self, holder, 0u, slot);
}

GUEST_FUNCTION_EU(0x002B9800, 0x1B0, func_002B9800) {
    u32 o = arg<0>(ctx), x = arg<1>(ctx) & 0xFFFF, z = arg<2>(ctx) & 0xFFFF, slot = arg<3>(ctx) & 0xFFFF;
    if (x >= CellLayout::columns.get(ctx, o) || z >= CellLayout::rows.get(ctx, o)) return;
    u32 cell = shadow_cell(ctx, o, x, z);
    u32 p = shadow_projector(ctx, o, slot);
    if (p != 0) {
        shadow_give(ctx, cell, p, slot, self);
        call(ctx, func_0016BE00, self, cell, slot, ld_f(ctx, o + ShadowStage::alphas + 4 * slot));
    }
    call(ctx, func_0016BE30, self, cell, 0u, slot);
}

GUEST_FUNCTION_EU(0x002B99B0, 0x150, func_002B99B0) {
    u32 o = arg<0>(ctx);
    for (u32 z = 0; z < CellLayout::rows.get(ctx, o); ++z) {
        poll(ctx);
        for (u32 x = 0; x < CellLayout::columns.get(ctx, o); ++x) {
            poll(ctx);
            for (u32 k = 0; k < ShadowStage::slots; ++k) {
                poll(ctx);
                call(ctx, func_0016BE30, self, shadow_cell(ctx, o, x, z), 1u, k);
            }
        }
    }
    u32 holder = CellLayout::model_a.get(ctx, o);
    if (holder == 0) return;
    for (u32 k = 0; k < ShadowStage::slots; ++k) {
        poll(ctx);
        call(ctx, func_0016B600, self, holder, 1u, k);
    }
}

GUEST_FUNCTION_EU(0x002B9B00, 0xB0, func_002B9B00) {
    u32 o = arg<0>(ctx);
    if ((call(ctx, func_001685F0, self, o) & 0xFF) == 0) return ret(ctx, 0);
    for (u32 i = 0; i < ShadowStage::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 s = shadow_subject(ctx, o, i);
        if (s != 0 && (vcall(ctx, s, 276, 28, self) & 0xFF) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002B9BB0, 0xE0, func_002B9BB0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00167F00, self, o);
    for (u32 i = 0; i < ShadowStage::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 p = shadow_projector(ctx, o, i);
        vcall(ctx, ShadowProjector::pass.get(ctx, p), 176, 68, self);
        u32 s = shadow_subject(ctx, o, i);
        if (s != 0 && call(ctx, func_001419B0, self, ld<u32>(ctx, s + 256)) == 1)
            vcall(ctx, s, 276, 24, self, ShadowProjector::node.get(ctx, p));
    }
}

GUEST_FUNCTION_EU(0x002B9C90, 0x120, func_002B9C90) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00168280, self, o);
    s32 n = cvt_w_s(ld_f(ctx, shadow_pass_depth));
    for (u32 i = 0; i < ShadowStage::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 p = shadow_projector(ctx, o, i);
        u32 pass = ShadowProjector::pass.get(ctx, p);
        vcall(ctx, pass, 176, 64, self);
        u32 s = shadow_subject(ctx, o, i);
        if (s != 0 && call(ctx, func_001419B0, self, ld<u32>(ctx, s + 256)) != 1)
            vcall(ctx, s, 276, 20, self, ShadowProjector::node.get(ctx, p), 0u);
        vcall(ctx, pass, 176, 76, self, (u32)n);
    }
}

}  // namespace guest
