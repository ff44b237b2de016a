// The stage object: construction and kind, the part tree (parents, children, attachments,
// partners) built from hand-made records, the release, the destructor's levels and flags. The
// drawable classes' part methods are host stand-ins over the StagePart fields.
#include <cstring>

#include "tests/guest/battle_support/bs_functions.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
// Builds small stages from hand-made records in guest memory, runs the guest's stage routines on
// them and reads back the links, flags, positions and recorded calls. Part methods are replaced by
// small host functions that work on the same guest fields, so the stage code sees consistent parts
// without the drawable classes. Construction comes first, then the records and counts are stored
// in the stage, and only then is the part array made from them; the knock-down and frame update
// tests work on that array.
GUEST_DECLARE_EU(func_0023DF10);
GUEST_DECLARE_EU(func_0023E6F0);
GUEST_DECLARE2(func_0023E970, 0x0023E970, 0x002418A0);
GUEST_DECLARE_EU(func_0023E830);
GUEST_DECLARE_EU(func_0023E390);
GUEST_DECLARE_EU(func_0023F250);
GUEST_DECLARE_EU(func_0023F210);
GUEST_DECLARE_EU(func_0023F190);
GUEST_DECLARE_EU(func_0023EB20);
GUEST_DECLARE_EU(func_0023EA90);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// Everything is zero except the two links, where 0xFFFF means none. The tests read that value as
// not bound, and a state of 0 as not standing.
void part_ctor(GuestContext* ctx, u32) {
    u32 p = arg<0>(ctx);
    memset(g_ram + p, 0, StagePart::size);
    StagePart::attachment.set(ctx, p, 0xFFFF);
    StagePart::partner_of.set(ctx, p, 0xFFFF);
}
// Owner and index have to be stored here, because part_matrix later uses them to find the part's
// 112-byte record again.
void part_setup(GuestContext* ctx, u32) {
    u32 p = arg<0>(ctx), stage = arg<1>(ctx), i = arg<2>(ctx);
    StagePart::owner.set(ctx, p, stage);
    StagePart::index.set(ctx, p, (u16)i);
    StagePart::flags.set(ctx, p, StagePartRecord::flags.get(ctx, CellLayout::records_a.get(ctx, stage) + 112 * i));
}
void part_parent(GuestContext* ctx, u32) { StagePart::parent.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
// A part has room for one child only, so when several parts name the same parent the one linked
// last stays.
void part_child(GuestContext* ctx, u32) { StagePart::child.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
// Follows the child links down to the last part; a part without a child is its own end. The links
// must not form a ring, or the loop would not finish.
void part_chain_end(GuestContext* ctx, u32) {
    u32 p = arg<0>(ctx);
    while (StagePart::child.get(ctx, p) != 0) p = StagePart::child.get(ctx, p);
    ret(ctx, p);
}
void part_flag4(GuestContext* ctx, u32) { ret(ctx, (StagePart::flags.get(ctx, arg<0>(ctx)) & 4) != 0); }
// Mask 6 is 2 | 4, so either flag is enough.
void part_flag24(GuestContext* ctx, u32) { ret(ctx, (StagePart::flags.get(ctx, arg<0>(ctx)) & 6) != 0); }
// The drawable's current matrix: the part record's placement.
void part_matrix(GuestContext* ctx, u32) {
    u32 part = arg<1>(ctx);
    u32 rec = CellLayout::records_a.get(ctx, StagePart::owner.get(ctx, part)) + 112 * StagePart::index.get(ctx, part);
    // The first 64 bytes of a record are its matrix, which makes byte 48 the x position that build
    // writes.
    memcpy(g_ram + arg<0>(ctx), g_ram + rec, 64);
}
// The marker text test: names beginning with 'M' carry it.
void marker(GuestContext* ctx, u32) { ret(ctx, ld<u8>(ctx, arg<0>(ctx)) == 'M'); }

// A parent of 0xFFFF, or any index past the array, makes the part a root. Parts are placed along x
// only, so distances are plain differences of x.
struct PartDef {
    u16 parent;
    u16 flags;
    f32 x;
};
struct AttachmentDef {
    f32 x;
    bool marked;
};

class Stage : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x00307070, part_ctor);
        fake(0x00306F20, part_setup);
        fake(0x00306F00, part_parent);
        fake(0x00306F10, part_child);
        fake(0x00306E20, part_chain_end);
        fake(0x00305E20, part_flag4);
        fake(0x00305E30, part_flag24);
        fake(0x003065B0, part_matrix);
        fake(0x00164630, marker);
        for (u32 a : {0x002BA2D0u, 0x002BA220u, 0x001644A0u, 0x00306D50u, 0x002409D0u, 0x00306620u, 0x001EE950u, 0x00306090u, 0x00194460u, 0x002B9420u, 0x00163DF0u})
            fake(a, recording_fake);
        stage = mem(BattleStage::size);
        run(ctx(), func_0023F250, stage);
    }
    // Writes the part and attachment records, stores their counts and addresses in the stage, sets
    // the kind and then runs the guest routine that makes the parts. The kind has to be stored
    // first, as the partner search depends on it. The 16 spare bytes keep the request above zero
    // for an empty list.
    void build(const std::vector<PartDef>& parts, const std::vector<AttachmentDef>& attachments, u16 kind = 7) {
        u32 records = mem(112 * (u32)parts.size() + 16), at = mem(112 * (u32)attachments.size() + 16);
        for (u32 i = 0; i < parts.size(); ++i) {
            u32 r = records + 112 * i;
            st_f(ctx(), r + 48, parts[i].x);
            st_f(ctx(), r + 60, 1.0f);
            StagePartRecord::parent.set(ctx(), r, parts[i].parent);
            StagePartRecord::flags.set(ctx(), r, parts[i].flags);
        }
        for (u32 k = 0; k < attachments.size(); ++k) {
            u32 r = at + 112 * k;
            st_f(ctx(), r + 48, attachments[k].x);
            st<u8>(ctx(), r + 64, attachments[k].marked ? 'M' : 'x');
        }
        CellLayout::count_a.set(ctx(), stage, (u16)parts.size());
        CellLayout::records_a.set(ctx(), stage, records);
        CellLayout::count_c.set(ctx(), stage, (u16)attachments.size());
        CellLayout::records_c.set(ctx(), stage, at);
        BattleStage::kind.set(ctx(), stage, kind);
        run(ctx(), func_0023F190, stage);
    }
    // Parts are 208 bytes apart. The address is read from the stage on each call, so it follows a
    // rebuilt array.
    u32 part(u32 i) { return BattleStage::parts.get(ctx(), stage) + 208 * i; }
    u32 stage = 0;
};

TEST_F(Stage, ConstructionKindAndIndexedParts) {
    EXPECT_EQ(BattleStage::kind.get(ctx(), stage), 29);
    EXPECT_EQ(ld<u32>(ctx(), stage + 56), 0x004DA1D0u);
    EXPECT_EQ(ld<u32>(ctx(), stage + 240), 0x004DA238u);
    BattleStage::sound_timer.set(ctx(), stage, 3.0f);
    // Only the low 16 bits are kept as the kind: 0x10005 becomes 5.
    run(ctx(), func_0023F210, stage, 0x10005u);
    EXPECT_EQ(BattleStage::kind.get(ctx(), stage), 5);
    EXPECT_EQ(calls_to(0x002BA220).back().a[1], 5u);
    EXPECT_EQ(BattleStage::sound_timer.get(ctx(), stage), 0.0f);
    BattleStage::parts.set(ctx(), stage, 0x00800000);
    // The array address is made up; the routine only has to compute 5 * 208 = 1040 bytes past it.
    EXPECT_EQ(run(ctx(), func_0023EB20, stage, 5u), 0x00800000u + 1040);
}

TEST_F(Stage, PartTreeTakesTheLastChildAndIgnoresParentsBeyondTheArray) {
    build({{0xFFFF, 0, 0}, {0xFFFF, 0, 0}, {0, 0, 0}, {20, 0, 0}, {0xFFFF, 0, 0}, {0, 0, 0}, {0xFFFF, 0, 0}, {0, 0, 0}}, {});
    // Parts 2, 5 and 7 all name part 0 as parent, and the last of them replaces the earlier ones
    // as its child.
    EXPECT_EQ(StagePart::child.get(ctx(), part(0)), part(7));
    EXPECT_EQ(StagePart::parent.get(ctx(), part(5)), part(0));
    EXPECT_EQ(StagePart::parent.get(ctx(), part(1)), 0u);
    EXPECT_EQ(StagePart::parent.get(ctx(), part(3)), 0u);  // index 20 of 8: a root
    EXPECT_EQ(StagePart::index.get(ctx(), part(6)), 6);
}

TEST_F(Stage, AttachmentsBindToTheStrictlyNearestPart) {
    // Parts at x = 0, 100, 0, 200; attachments: 49.9 from parts 0 and 2 (binds 0), 50 from part 3
    // (never binds), two near part 1 (the later one stays), one without the marker.
    build({{0xFFFF, 0, 0}, {0xFFFF, 0, 100}, {0xFFFF, 0, 0}, {0xFFFF, 0, 200}},
          {{49.9f, true}, {150.0f, true}, {101.0f, true}, {99.0f, true}, {0.0f, false}, {250.0f, true}});
    // Attachment 4 lies exactly on part 0 but has no marker, so it does not displace attachment 0.
    EXPECT_EQ(StagePart::attachment.get(ctx(), part(0)), 0);
    // Attachments 2 and 3 are both 1 away, at 101 and 99, and the later one overwrites the link.
    EXPECT_EQ(StagePart::attachment.get(ctx(), part(1)), 3);
    // Part 2 is as near to attachment 0 as part 0 is; on a tie the first part found keeps it.
    EXPECT_EQ(StagePart::attachment.get(ctx(), part(2)), 0xFFFF);
    // Attachments 1 and 5, at 150 and 250, are exactly 50 away, and the limit itself does not
    // count.
    EXPECT_EQ(StagePart::attachment.get(ctx(), part(3)), 0xFFFF);
}

TEST_F(Stage, PartnersAlongTheChainOrNearbyOnStageTwo) {
    // Part 1 (flag 4) under part 0 (flag 2): its partner is part 0. Part 3 (flag 4) has no flagged
    // relative: on stage 2 the nearest unflagged part within 20 (part 4 at 10, not part 2 at 30).
    const std::vector<PartDef> parts = {{0xFFFF, 2, 0}, {0, 4, 5}, {0xFFFF, 0, 130}, {0xFFFF, 4, 100}, {0xFFFF, 0, 110}};
    build(parts, {}, 2);
    // The link is stored on the partner and names the flag 4 part, not the other way round.
    EXPECT_EQ(StagePart::partner_of.get(ctx(), part(0)), 1);
    EXPECT_EQ(StagePart::partner_of.get(ctx(), part(4)), 3);
    EXPECT_EQ(StagePart::partner_of.get(ctx(), part(2)), 0xFFFF);
    // The same parts on another stage kind: the search for a nearby part is made on stage 2 only,
    // so part 4 stays without a partner.
    build(parts, {}, 7);
    EXPECT_EQ(StagePart::partner_of.get(ctx(), part(4)), 0xFFFF);
}

TEST_F(Stage, EmptyAndFailedPartArrays) {
    // With no parts the array is still allocated, and the marked attachment finds nothing to bind
    // to.
    build({}, {{0, true}});
    EXPECT_NE(BattleStage::parts.get(ctx(), stage), 0u);
    // The size of the request for two parts: 2 * 208 bytes and 16 more, 432 in all. The allocation
    // of exactly that size fails.
    g_fail_bytes = 2 * 208 + 16;
    g_calls.clear();
    build({{0xFFFF, 0, 0}, {0, 0, 0}}, {});
    EXPECT_EQ(BattleStage::parts.get(ctx(), stage), 0u);
    // After the failure neither part is set up, although the second one names a parent.
    EXPECT_EQ(count_of(0x00306F20), 0u);
    run(ctx(), func_0023EA90, stage);  // no parts to step; the cells still are
    EXPECT_EQ(count_of(0x00306D50), 0u);
    EXPECT_EQ(count_of(0x001644A0), 1u);
}

TEST_F(Stage, DestructorRunsEveryLevelAndFreesOnlyForPositiveFlags) {
    // Each class level's table is replaced by a recording one, so the calls show which level was
    // active.
    class_slots(0x004DA1D0, 1);
    class_slots(0x004DB880, 2);
    class_slots(0x004C9E10, 3);
    class_slots(0x004C8A90, 4);
    // As a signed 16-bit number 0xFFFF is -1, so of these three only 1 frees the stage. The same
    // stage is unwound three times, which works because each level puts its own table back.
    for (u32 flags : {0u, 0xFFFFu, 1u}) {
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_0023CAA0, stage, flags), stage);
        // (The frame core's Task destructor, linked here, runs last on the Task part.)
        EXPECT_EQ(order_of({slot_fn(1, 160), slot_fn(2, 160), slot_fn(3, 160), slot_fn(4, 12), 0x002409D0}),
                  (std::vector<u32>{0, 1, 2, 3, 4}));
        EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
    }
    EXPECT_EQ(run(ctx(), func_0023CAA0, 0u, 1u), 0u);
}

TEST_F(Stage, RadiusKnocksDownStandingFlaggedPartsStrictlyInside) {
    // Parts at x = 0 (flag 2, chain end part 1), 5 (flag 4), 10 (flag 2, exactly at the radius),
    // 3 (flag 2, not standing), 2 (no flag).
    build({{0xFFFF, 2, 0}, {0, 0, 1}, {0xFFFF, 4, 5}, {0xFFFF, 2, 10}, {0xFFFF, 2, 3}, {0xFFFF, 0, 2}}, {});
    // State 1 is standing. Part 4 is left out and keeps the 0 from its construction.
    for (u32 i : {0u, 1u, 2u, 3u, 5u}) StagePart::state.set(ctx(), part(i), 1);
    u32 pos = mem(16);
    g_calls.clear();
    run(ctx(), func_0023E6F0, stage, pos, 10.0f);
    auto hits = calls_to(0x00306620);
    ASSERT_EQ(hits.size(), 1u);
    // Part 0 is the one inside the radius, but the hit goes to the end of its child chain, part 1.
    EXPECT_EQ(hits[0].a[0], part(1));
    EXPECT_EQ(hits[0].a[1], pos);
    g_calls.clear();
    // Part 0 lies at distance 0, which is not less than a radius of 0.
    run(ctx(), func_0023E6F0, stage, pos, 0.0f);
    EXPECT_EQ(count_of(0x00306620), 0u);

    // By index: flag 4 or no flag gives 0; a flagged part, standing or not, comes down with sound 45.
    u32 battle = mem(1024), view = mem(64);
    st<u32>(ctx(), battle_state_ptr, battle);
    BattleState::camera.set(ctx(), battle, view);
    BattleState::sound_bank.set(ctx(), battle, 0x00ABC000);
    // A diagonal of 2 doubles the position, so x = 1.5 has to reach the sound call as 3.0, which
    // shows that it went through the view matrix.
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), view + 20 * i, 2.0f);
    st_f(ctx(), pos, 1.5f);
    EXPECT_EQ(run(ctx(), func_0023E970, stage, 2u, pos), 0u);
    EXPECT_EQ(run(ctx(), func_0023E970, stage, 5u, pos), 0u);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0023E970, stage, 4u, pos), 1u);
    auto sound = calls_to(0x001EE950);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0].a[0], 0x00ABC000u);
    EXPECT_EQ(sound[0].a[1], 45u);
    EXPECT_EQ(ld_f(ctx(), sound[0].a[2]), 3.0f);
    // The w of the sound position is 1 although the matrix has 2 in its last diagonal place.
    EXPECT_EQ(ld_f(ctx(), sound[0].a[2] + 12), 1.0f);
    // An index from damaged collision data, beyond the six parts, knocks nothing down.
    g_calls.clear();
    // 6 is the first index past the array and 0xFFFF the largest 16-bit one; both must return
    // before any call is made.
    for (u32 i : {6u, 0xFFFFu}) EXPECT_EQ(run(ctx(), func_0023E970, stage, i, pos), 0u) << i;
    EXPECT_TRUE(g_calls.empty());
}

u32 g_cells[4];
void grid_size(GuestContext* ctx, u32) {
    st<u16>(ctx, arg<1>(ctx), 2);
    st<u16>(ctx, arg<2>(ctx), 2);
}
// Cells are stored row by row, two to a row, so the cell at (1, 1) is g_cells[3].
void grid_cell_of(GuestContext* ctx, u32) { ret(ctx, g_cells[2 * (s16)arg<2>(ctx) + (s16)arg<1>(ctx)]); }

// The new flag is added by OR to each face of the group, in whichever cell it lies.
TEST_F(Stage, GroupFlagsReachEveryFaceOfTheGroup) {
    fake(0x00164390, grid_size);
    fake(0x00164400, grid_cell_of);
    u32 faces = mem(96 * 3), list = mem(8);
    FaceList::count.set(ctx(), list, 3);
    FaceList::faces.set(ctx(), list, faces);
    const u16 groups[3] = {7, 8, 7}, flags[3] = {0, 0, 2};
    for (u32 t = 0; t < 3; ++t) {
        CollisionFace::group.set(ctx(), faces + 96 * t, groups[t]);
        CollisionFace::state.set(ctx(), faces + 96 * t, flags[t]);
    }
    u32 cell = mem(8), empty = mem(8);
    st<u32>(ctx(), cell, list);
    // The grid mixes missing cells, a cell without a face list and one with a list, so the walk
    // has to pass the first three to reach the faces.
    g_cells[0] = 0;
    g_cells[1] = empty;
    g_cells[2] = 0;
    g_cells[3] = cell;
    run(ctx(), func_0023E830, stage, 7u, 1u);
    EXPECT_EQ(CollisionFace::state.get(ctx(), faces), 1);
    EXPECT_EQ(CollisionFace::state.get(ctx(), faces + 96), 0);
    // This face already had 2, and adding 1 gives 3, so earlier bits are kept.
    EXPECT_EQ(CollisionFace::state.get(ctx(), faces + 192), 3);
}

// Kinds 2 and 9 read their vector from a table of 16 bytes per kind, and a zero among x, y and z
// becomes 0.01. Negative zero compares equal to zero and is replaced as well. Kind 4 ignores its
// table entry of sevens and gets the default vector.
TEST_F(Stage, KindVectorsOfStagesTwoSixAndNine) {
    struct Case {
        u16 kind;
        f32 table[4];
        f32 want[4];
    };
    const Case cases[] = {
        {2, {0, 5.5f, 0, 1}, {0.01f, 5.5f, 0.01f, 1}},
        {9, {-0.0f, 1, 2, 3}, {0.01f, 1, 2, 3}},
        {4, {7, 7, 7, 7}, {0.01f, 0.01f, 0.01f, 1}},
    };
    u32 out = mem(16);
    for (const Case& k : cases) {
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), 0x004B7020 + 16 * k.kind + 4 * i, k.table[i]);
        BattleStage::kind.set(ctx(), stage, k.kind);
        run(ctx(), func_0023E390, out, stage);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), out + 4 * i), k.want[i]) << k.kind << " " << i;
    }
}

TEST_F(Stage, FrameUpdatePlacesTheTargetAndSoundsAtTheLastFallingPart) {
    GuestContext* c = ctx();
    u32 battle = mem(1300), view = mem(64);
    st<u32>(c, battle_state_ptr, battle);
    BattleState::camera.set(c, battle, view);
    for (u32 i = 0; i < 4; ++i) st_f(c, view + 20 * i, 1.0f);
    // Stage centres are 24 bytes apart, so stage 2 starts at 48.
    const u32 centre2 = 0x004B57A0 + 48, centre11 = 0x004B57A0 + 24 * 11;
    st<s16>(c, centre2, 10);
    st<s16>(c, centre2 + 2, -20);
    st<s16>(c, centre2 + 4, 30);
    // Stage 2's entry in the vector table: 16 * 2 = 32.
    st_f(c, 0x004B7020 + 32, 1.0f);
    st_f(c, 0x004B7020 + 36, 2.0f);
    st_f(c, 0x004B7020 + 40, 3.0f);
    st<s16>(c, centre11, 100);
    for (u32 i = 0; i < 3; ++i) st_f(c, 0x004FFC70 + 4 * i, 7.0f + (f32)i);
    u32 pointed = mem(16);
    st_f(c, pointed + 4, 5.0f);
    st_f(c, pointed + 12, 3.0f);
    struct Case {
        u16 kind;
        u16 pointed;
        f32 want[4];
    };
    // Without points the target is the centre plus the kind's vector: 10 + 1, -20 + 2 and 30 + 3
    // for stage 2. Stage 11 does so for x only, 100 + 0.01, with y and z fixed. With a point, y
    // and w come from it, 5 and 3, and x and z from the floats 7 and 9 set above.
    const Case cases[] = {
        {2, 0, {11, -18, 33, 1}},
        {11, 0, {100.01f, -600, -800, 1}},
        {2, 1, {7, 5, 9, 3}},
    };
    for (const Case& k : cases) {
        BattleStage::kind.set(c, stage, k.kind);
        CellLayout::count_e.set(c, stage, k.pointed);
        CellLayout::points_b.set(c, stage, pointed);
        run(c, func_0023DF10, stage, 1.0f);
        for (u32 i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(ld_f(c, stage + 448 + 4 * i), k.want[i]) << k.kind << " " << i;
    }
    EXPECT_EQ(count_of(0x001EE950), 0u);  // no parts
    EXPECT_EQ(count_of(0x00163DF0), 3u);

    // Parts 1 and 3 falling (state 3): one sound, at part 3; the timer restarts from 5 to 10.
    build({{0xFFFF, 2, 0}, {0xFFFF, 2, 40}, {0xFFFF, 2, 0}, {0xFFFF, 2, 60}}, {});
    StagePart::state.set(c, part(1), 3);
    StagePart::state.set(c, part(3), 3);
    // Less than one step of 1.0, so the timer runs out in this update and a sound is due.
    BattleStage::sound_timer.set(c, stage, 0.5f);
    // Half of the unsigned 32-bit range, which picks the middle of the restart range: 5 + 5 * 0.5
    // = 7.5. Read as signed it would be negative and fall below 5.
    g_result[0x00194460] = 0x80000000;
    g_calls.clear();
    run(c, func_0023DF10, stage, 1.0f);
    auto sound = calls_to(0x001EE950);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(ld_f(c, sound[0].a[2]), 60.0f);
    EXPECT_FLOAT_EQ(BattleStage::sound_timer.get(c, stage), 7.5f);
    EXPECT_EQ(BattleStage::frame_flag.get(c, stage), 1);
    // The timer has not run out now, so the step is only taken off: 7.5 - 1 = 6.5.
    run(c, func_0023DF10, stage, 1.0f);
    EXPECT_FLOAT_EQ(BattleStage::sound_timer.get(c, stage), 6.5f);
}

}  // namespace

