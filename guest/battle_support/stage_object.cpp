// The battle's stage object: its construction and kind, the StagePart tree built from the
// stage's part and attachment records, the parts' frame step, their release and the destructors
// of the stage and of its scene-object base.
#include "guest/battle_support/battle_support.h"
#include "guest/layout/cell_layout_level.h"

namespace guest {

namespace {

// The index is not checked here: callers keep i below the part count and the array non-null. With
// 208-byte parts, part 3 starts 624 bytes into the array.
KV_INLINE u32 stage_part(GuestContext* ctx, u32 stage, u32 i) { return BattleStage::parts.get(ctx, stage) + StagePart::size * i; }

// The x, y, z distance of two translation rows, through the engine's length.
f32 stage_distance(GuestContext* ctx, u32 self, u32 tmp, u32 a, u32 b) {
    for (u32 i = 0; i < 12; i += 4) st_f(ctx, tmp + i, fsub(ld_f(ctx, a + i), ld_f(ctx, b + i)));  // no poll: three
    st_f(ctx, tmp + 12, 1.0f);
    call(ctx, func_002AD340, self, tmp);
    return ret_f_of(ctx);
}

// A candidate partner of part i: nearer than the best so far.
void stage_partner_candidate(GuestContext* ctx, u32 self, u32 matrix, u32 tmp, u32 t_row, u32 part, f32* best, u32* partner) {
    call(ctx, func_003065B0, self, matrix, part);
    f32 d = stage_distance(ctx, self, tmp, t_row, matrix + 48);
    if (d < *best) {
        *best = d;
        *partner = part;
    }
}

// Destructor levels 2 to 6, shared by the stage and its scene-object base.
void stage_destroy_base(GuestContext* ctx, u32 self, u32 o, u32 flags) {
    // The base's tables must go in before the virtual call, so that slot 160 resolves to the
    // base's own method and no longer to an override of the stage.
    cell_layout_store_tables(ctx, o, ShadowStage::vt);
    vcall(ctx, o, 56, 160, self);
    cell_layout_level_destroy(ctx, o, self);
    // Flags are judged as a signed 16-bit value: with zero or a negative value the object is
    // destroyed in place and its block is left to the owner.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, o);
}

}  // namespace

GUEST_FUNCTION_EU(0x0023F250, 0x70, func_0023F250) {
    u32 stage = arg<0>(ctx);
    call(ctx, func_002BA2D0, self, stage);
    cell_layout_store_tables(ctx, stage, BattleStage::vt_stage);
    BattleStage::kind.set(ctx, stage, BattleStage::no_stage);
    // A zero array pointer is what the part loops test for, so the stage can be stepped and
    // released before any parts are built.
    BattleStage::parts.set(ctx, stage, 0);
    ret(ctx, stage);
}

GUEST_FUNCTION_EU(0x0023F210, 0x3C, func_0023F210) {
    u32 stage = arg<0>(ctx);
    BattleStage::kind.set(ctx, stage, (u16)arg<1>(ctx));
    call(ctx, func_002BA220, self, stage, (u32)BattleStage::kind.get(ctx, stage), 0u, 0u);
    // The update subtracts the frame time and plays the sound at zero or below, so the first frame
    // with a flying part sounds at once.
    BattleStage::sound_timer.set(ctx, stage, 0.0f);
    BattleStage::frame_flag.set(ctx, stage, 0);
}

GUEST_FUNCTION_EU(0x0023F190, 0x1C, func_0023F190) { jump(ctx, func_0023EB50); }

// Builds the part array and its tree: parents, children, attachments bound to the nearest part,
// partners of the flag-4 parts. Stage data that names a part beyond the array is ignored, and
// without a part array the stage has no parts.
GUEST_FUNCTION_EU(0x0023EB50, 0x5EC, func_0023EB50) {
    u32 stage = arg<0>(ctx);
    Frame f(ctx, 0x80);
    u32 matrix = f.at(0), tmp = f.at(0x40), t_row = f.at(0x50);
    u32 n = CellLayout::count_a.get(ctx, stage);
    // The 16 extra bytes make room for the array's header: 10 parts ask for 2096 bytes. The
    // address that comes back from the array construction, not the block, is stored and later
    // given to the array's release.
    u32 block = call(ctx, func_00100530, self, n * StagePart::size + 16);
    u32 parts = call(ctx, func_00102580, self, block, 0x00307070u, 0x0023F140u, StagePart::size, n);
    BattleStage::parts.set(ctx, stage, parts);
    if (parts == 0) {
        log_line("battle", "stage %u: no room for its %u parts: the stage has none", BattleStage::kind.get(ctx, stage), n);
        return;
    }
    u32 records = CellLayout::records_a.get(ctx, stage);
    // Every part is set up before any link is made, since a parent may have a higher index than
    // its child.
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, func_00306F20, self, stage_part(ctx, stage, i), stage, i);
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // 0xFFFF marks a root. Any other index from n up would give an address past the array, so
        // it is turned into a root too, with one log line per run.
        u32 p = StagePartRecord::parent.get(ctx, records + StagePartRecord::size * i);
        if (p != 0xFFFF && p >= n) {
            static bool logged;
            if (!logged) {
                logged = true;
                log_line("battle", "stage part %u names part %u of %u as its parent: taken as a root", i, p, n);
            }
            p = 0xFFFF;
        }
        call(ctx, func_00306F00, self, stage_part(ctx, stage, i), p == 0xFFFF ? 0u : stage_part(ctx, stage, p));
    }
    // Needs the parent links of the pass before. Parent links are addresses, so the parent is
    // found by comparing them with each element, and children reach their parent in ascending
    // index order.
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 parent = StagePart::parent.get(ctx, stage_part(ctx, stage, i));
        for (u32 j = 0; j < n; ++j) {
            poll(ctx);
            if (parent != 0 && parent == stage_part(ctx, stage, j)) call(ctx, func_00306F10, self, stage_part(ctx, stage, j), stage_part(ctx, stage, i));
        }
    }
    u32 m = CellLayout::count_c.get(ctx, stage);
    n = CellLayout::count_a.get(ctx, stage);
    u32 attachments = CellLayout::records_c.get(ctx, stage);
    for (u32 k = 0; k < m; ++k) {
        poll(ctx);
        u32 a = attachments + StageAttachment::size * k;
        if (call(ctx, func_00164630, self, a + StageAttachment::name) == 0) continue;
        // An attachment with no part nearer than 50 units stays unbound. For distances 30, 12 and
        // 12, part 1 wins.
        f32 best = 50.0f;
        u32 found = 0xFFFF;
        for (u32 l = 0; l < n; ++l) {
            poll(ctx);
            f32 d = stage_distance(ctx, self, tmp, a + 48, records + StagePartRecord::size * l + StagePartRecord::translation);
            if (d < best) {
                best = d;
                found = l;
            }
        }
        // A part holds one attachment: if attachments 0 and 2 are both nearest to part 5, it ends
        // up with 2.
        if (found != 0xFFFF) StagePart::attachment.set(ctx, stage_part(ctx, stage, found), (u16)k);
    }
    n = CellLayout::count_a.get(ctx, stage);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 part = stage_part(ctx, stage, i);
        if (call(ctx, func_00305E20, self, part) == 0) continue;
        call(ctx, func_003065B0, self, matrix, part);
        // The part's own position is saved first because each candidate's matrix overwrites
        // `matrix`.
        for (u32 o = 0; o < 16; o += 4) st<u32>(ctx, t_row + o, ld<u32>(ctx, matrix + 48 + o));  // no poll: one row
        f32 best = 1000.0f;
        u32 partner = 0;
        // The chain's end, then up the parents; a chain longer than the parts is a loop.
        u32 steps = 0;
        for (u32 node = call(ctx, func_00306E20, self, part); node != 0; node = StagePart::parent.get(ctx, node)) {
            poll(ctx);
            // A sound chain visits at most n nodes; with 4 parts the walk stops at the sixth. A
            // partner found before the stop is kept.
            if (++steps > n + 1) {
                log_line("battle", "stage part %u: its parent links loop: the partner search stops", i);
                break;
            }
            if (node != part && call(ctx, func_00305E30, self, node) != 0)
                stage_partner_candidate(ctx, self, matrix, tmp, t_row, node, &best, &partner);
        }
        // Only kind 2 falls back to a search of the whole array, with a radius of 20 and the
        // opposite test: it takes the parts that func_00305E30 answers with zero.
        if (partner == 0 && BattleStage::kind.get(ctx, stage) == 2) {
            best = 20.0f;
            for (u32 j = 0; j < n; ++j) {
                poll(ctx);
                u32 other = stage_part(ctx, stage, j);
                if (call(ctx, func_00305E30, self, other) == 0) stage_partner_candidate(ctx, self, matrix, tmp, t_row, other, &best, &partner);
            }
        }
        // The link is stored on the partner and names part i, so when two parts choose the same
        // partner the higher index remains.
        if (partner != 0) StagePart::partner_of.set(ctx, partner, (u16)i);
    }
}

GUEST_FUNCTION_EU(0x0023EB20, 0x24, func_0023EB20) { ret(ctx, stage_part(ctx, arg<0>(ctx), (u16)arg<1>(ctx))); }

GUEST_FUNCTION_EU(0x0023EA90, 0x84, func_0023EA90) {
    u32 stage = arg<0>(ctx);
    if (BattleStage::parts.get(ctx, stage) != 0) {
        // The parts are handled before the stage's own call below, which runs even when there is
        // no array.
        for (u32 i = 0; i < CellLayout::count_a.get(ctx, stage); ++i) {
            poll(ctx);
            call(ctx, func_00306D50, self, stage_part(ctx, stage, i));
        }
    }
    call(ctx, func_001644A0, self, stage);
}

GUEST_FUNCTION_EU(0x0023F1D0, 0x3C, func_0023F1D0) {
    u32 stage = arg<0>(ctx);
    BattleStage::kind.set(ctx, stage, BattleStage::no_stage);
    // The same element destructor as at construction goes with the array; the pointer is then
    // cleared so that later part loops skip it.
    call(ctx, func_001022C0, self, BattleStage::parts.get(ctx, stage), 0x0023F140u);
    BattleStage::parts.set(ctx, stage, 0);
}

GUEST_FUNCTION_EU(0x0023FA90, 0x8, func_0023FA90) {
    // Callers hold the address of the sub-object at CellLayout::root; it is moved back to the
    // stage's start before the jump.
    set_reg(ctx, A0, arg<0>(ctx) - CellLayout::root);
    jump(ctx, func_0023F1D0);
}
GUEST_FUNCTION_EU(0x0023FA80, 0x8, func_0023FA80) {
    set_reg(ctx, A0, arg<0>(ctx) - CellLayout::root);
    jump(ctx, func_0023CA80);
}

GUEST_FUNCTION_EU(0x0023F1B0, 0x1C, func_0023F1B0) { jump(ctx, func_002B9EA0); }

// The element destructor named when the array is built and released. A null part passes through,
// and only positive flags hand the block on.
GUEST_FUNCTION_EU(0x0023F140, 0x4C, func_0023F140) {
    u32 part = arg<0>(ctx);
    if (part != 0) {
        StagePart::vtable.set(ctx, part, StagePart::vt_part);
        if ((s16)arg<1>(ctx) > 0) call(ctx, func_001004B0, self, part);
    }
    ret(ctx, part);
}

GUEST_FUNCTION_EU(0x0023CAA0, 0x180, func_0023CAA0) {
    u32 stage = arg<0>(ctx), flags = arg<1>(ctx);
    if (stage == 0) {
        ret(ctx, 0);
        return;
    }
    // Slot 160 runs twice: here with the stage's tables, then in stage_destroy_base with the
    // base's.
    cell_layout_store_tables(ctx, stage, BattleStage::vt_stage);
    vcall(ctx, stage, 56, 160, self);
    stage_destroy_base(ctx, self, stage, flags);
    ret(ctx, stage);
}

GUEST_FUNCTION_EU(0x0023F2C0, 0x12C, func_0023F2C0) {
    u32 o = arg<0>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    stage_destroy_base(ctx, self, o, arg<1>(ctx));
    ret(ctx, o);
}

// The destructor's entries from the stage's sub-objects.
GUEST_FUNCTION_EU(0x0023FA50, 0x8, func_0023FA50) {
    // Only the object address changes; the flags stay in their register, so the destructor sees
    // the whole stage and the caller's choice about its block.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_0023CAA0);
}
GUEST_FUNCTION_EU(0x0023FA60, 0x8, func_0023FA60) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_0023CAA0);
}
GUEST_FUNCTION_EU(0x0023FA70, 0x8, func_0023FA70) {
    set_reg(ctx, A0, arg<0>(ctx) - CellLayout::node);
    jump(ctx, func_0023CAA0);
}
GUEST_FUNCTION_EU(0x0023FAA0, 0x8, func_0023FAA0) {
    set_reg(ctx, A0, arg<0>(ctx) - CellLayout::root);
    jump(ctx, func_0023CAA0);
}

}  // namespace guest
