// Camera track samplers, the view transform and its matrix builder, the placement set, and the
// small value routines and flow task beside the text sprite.
#include <cmath>

#include "tests/guest/text_archive/ta_test.h"

namespace {

using namespace guest;
using namespace ta_test;

// Lies 0x70000 bytes above the start of the region mem() hands out, so the small blocks of these
// tests do not reach it.
constexpr u32 k_system = 0x00670000;
// Addresses used as call targets and as tags in the call log. FOV is also the tag under which the
// fake at 0x00162100 logs itself, so tests look for that call under FOV and not under its own
// address.
constexpr u32 FOV = 0x00082000, VIEW_REBUILD = 0x00082010, LOOK_SLOT8 = 0x00082020, COMPUTE = 0x00082030, BASE_RELEASE = 0x00082040;

// Answers the same object on every call; ViewTest stores its view in that object's layout_view
// field.
void fake_system(GuestContext* ctx, u32) { ret(ctx, k_system); }

// Holds one key track with its count and time. Count and time live in guest memory because the
// samplers take their addresses, not their values.
class CameraTest : public TaTest {
protected:
    u32 keys = 0, count = 0, time = 0;
    void SetUp() override {
        TaTest::SetUp();
        keys = mem(128);
        count = mem(4);
        time = mem(4);
    }
    // Each tuple is time, value, flags, but the stored order is value at +0, time at +4 and flags
    // at +6. At 8 bytes a key, the 128 bytes of keys hold at most 16.
    void scalar_keys(std::vector<std::tuple<u16, f32, u16>> k) {
        for (u32 i = 0; i < k.size(); ++i) {
            st_f(ctx(), keys + 8 * i, std::get<1>(k[i]));
            st<u16>(ctx(), keys + 8 * i + 4, std::get<0>(k[i]));
            st<u16>(ctx(), keys + 8 * i + 6, std::get<2>(k[i]));
        }
        st<u32>(ctx(), count, (u32)k.size());
    }
    f32 scalar(f32 t, bool interpolate) {
        // The time is written anew for each sample, so one track can be sampled at several times
        // without being rebuilt.
        st_f(ctx(), time, t);
        call(ctx(), func_0015C970, 0, keys, count, time, interpolate ? 1u : 0u);
        return ret_f_of(ctx());
    }
};

TEST_F(CameraTest, ScalarTracksTakeTheNextKeyOrInterpolateUnlessASegmentIsCut) {
    scalar_keys({{0, 0.0f, 0}, {10, 10.0f, 0}});
    struct Case {
        f32 t;
        bool interpolate;
        f32 value;
    };
    // Between the keys at 0 and 10, a time of 2.5 gives 2.5 when interpolating and the later key's
    // 10.0 when not. A time past the last key holds that key's value.
    for (Case c : {Case{2.5f, true, 2.5f}, Case{2.5f, false, 10.0f}, Case{0.0f, true, 0.0f}, Case{10.0f, true, 10.0f},
                   Case{40.0f, true, 10.0f}})
        EXPECT_EQ(scalar(c.t, c.interpolate), c.value) << c.t << " " << c.interpolate;
    // The flag cuts the segment whichever of its two keys carries it. The later key's value then
    // applies from the start of the segment, so even time 0 gives 10.0 instead of 0.0.
    for (u32 flagged : {0u, 1u}) {
        scalar_keys({{0, 0.0f, (u16)(flagged == 0)}, {10, 10.0f, (u16)(flagged == 1)}});
        EXPECT_EQ(scalar(0.0f, true), 10.0f);
        EXPECT_EQ(scalar(7.0f, true), 10.0f);
    }
    scalar_keys({{5, 1.0f, 0}, {10, 2.0f, 0}});
    EXPECT_EQ(scalar(2.0f, true), 1.0f);  // before the first key: its value, no interpolation
    st_f(ctx(), time, 7.0f);
    // This routine answers the address of the key, not a value: 7 lies between 5 and 10, so it is
    // the second key, 8 bytes in.
    EXPECT_EQ(call(ctx(), func_0015C8D0, 0, keys, count, time), keys + 8);
    scalar_keys({{5, 3.0f, 0}});
    // The large value would show up in the result if the sampler interpolated from a key before
    // the first one.
    st_f(ctx(), keys - 8, 1e30f);  // whatever lies before a one-key track is not read
    for (f32 t : {0.0f, 5.0f, 50.0f}) EXPECT_EQ(scalar(t, true), 3.0f) << t;
}

TEST_F(CameraTest, VectorTracksInterpolateTheirPointsAndAlwaysCarryWOne) {
    for (u32 i = 0; i < 2; ++i) {
        put_vec(keys + 16 * i, 2.0f * i, 4.0f * i, 8.0f * i, 7.0f);
        // Time and flags share the four bytes of w, so they must be written after put_vec, whose
        // 7.0 they replace. This is why the sampler cannot pass the stored w on and has to supply
        // 1.0. The two keys get times 10 and 20.
        st<u16>(ctx(), keys + 16 * i + 12, (u16)(10 * i + 10));
        st<u16>(ctx(), keys + 16 * i + 14, 0);
    }
    st<u32>(ctx(), count, 2);
    u32 out = mem(16);
    auto sample = [&](f32 t) {
        st_f(ctx(), time, t);
        call(ctx(), func_0015CCF0, 0, out, keys, count, time);
        return vec(out);
    };
    // Time 15 is halfway between 10 and 20, so the point is half of (2, 4, 8).
    EXPECT_EQ(sample(15.0f), (std::vector<f32>{1.0f, 2.0f, 4.0f, 1.0f}));
    EXPECT_EQ(sample(0.0f), (std::vector<f32>{0.0f, 0.0f, 0.0f, 1.0f}));  // before the first key
    EXPECT_EQ(sample(99.0f), (std::vector<f32>{2.0f, 4.0f, 8.0f, 1.0f}));
    st<u16>(ctx(), keys + 14, 1);  // a cut on the earlier key: the later key's point
    EXPECT_EQ(sample(15.0f), (std::vector<f32>{2.0f, 4.0f, 8.0f, 1.0f}));
}

// Adds a view with its own method table, a ViewTransform record attached to it and an empty track
// block. Tests fill the block with make_block, attach it with func_0015C310 and step it with
// advance.
class ViewTest : public CameraTest {
protected:
    u32 view = 0, record = 0, block = 0;
    void SetUp() override {
        CameraTest::SetUp();
        fake(0x00139590, fake_system);
        for (u32 a : {FOV, VIEW_REBUILD, LOOK_SLOT8}) recorder(a);
        fake(0x00162100, [](GuestContext* c, u32) {
            ta_test::record(c, FOV);
            // Keeps the value in the view besides logging it, so that code which reads offset 916
            // afterwards finds the last one set.
            st_f(c, arg<0>(c) + 916, arg_f<0>(c));
        });
        view = mem(1024);
        LayoutView::vtable.set(ctx(), view, mem(64));
        slot(LayoutView::vtable.get(ctx(), view), 12, VIEW_REBUILD);
        slot(0x004DA570, 8, LOOK_SLOT8);
        call(ctx(), func_002AC130, 0, view);
        // Must come before func_0015CE20: the record is expected to hold this view afterwards, and
        // the fixture does not store it there itself.
        SystemObject::layout_view.set(ctx(), k_system, view);
        record = mem(ViewTransform::size_of);
        call(ctx(), func_0015CE20, 0, record);
        block = mem(256);
        put_string(block, "CAM");
    }
    // A block of two eye and two target keys at times 0 and 10, and roll and fov keys as given.
    void make_block(f32 duration, u16 rolls, u16 fovs) {
        CameraTrackBlock::duration.set(ctx(), block, duration);
        CameraTrackBlock::eye_count.set(ctx(), block, 2);
        CameraTrackBlock::target_count.set(ctx(), block, 2);
        CameraTrackBlock::roll_count.set(ctx(), block, rolls);
        CameraTrackBlock::fov_count.set(ctx(), block, fovs);
        CameraTrackBlock::initial_fov.set(ctx(), block, 1.0f);
        // The 16-byte keys start at +32, eyes first. Their x values are 0, 10, 20 and 30, so the
        // eye runs from 0 to 10 and the target from 20 to 30. The w of 0 also clears the flags
        // left at +14 by an earlier use of the block.
        for (u32 i = 0; i < 4; ++i) {
            u32 k = block + 32 + 16 * i;
            put_vec(k, 10.0f * i, 0, 0, 0);
            st<u16>(ctx(), k + 12, (u16)(i % 2 == 0 ? 0 : 10));
        }
        // Roll keys come first and field-of-view keys follow directly, 8 bytes each from +96. The
        // times count on across both kinds: with one of each, the roll key is at 0 and the
        // field-of-view key at 10. The 256-byte block has room for 20 of them.
        for (u32 i = 0; i < rolls + fovs; ++i) {
            u32 k = block + 96 + 8 * i;
            st_f(ctx(), k, 0.5f);
            st<u16>(ctx(), k + 4, (u16)(10 * i));
        }
    }
    f32 advance(f32 step) {
        u32 s = mem(4);
        st_f(ctx(), s, step);
        call(ctx(), func_0015C070, 0, record, s);
        return ret_f_of(ctx());
    }
};

TEST_F(ViewTest, AttachLocatesTheTracksSetsTheFieldOfViewAndEvaluates) {
    EXPECT_EQ(ViewTransform::view.get(ctx(), record), view);
    EXPECT_EQ(ViewTransform::vtable.get(ctx(), record), ViewTransform::vt_record);
    make_block(100.0f, 1, 1);
    // Shifts both sampled points: at time 0 the eye (0, 0, 0) becomes (1, 2, 3) and the target
    // (20, 0, 0) becomes (21, 2, 3).
    put_vec(record + ViewTransform::offset, 1.0f, 2.0f, 3.0f, 1.0f);
    call(ctx(), func_0015C310, 0, record, block);
    EXPECT_EQ(ViewTransform::eye_keys.get(ctx(), record), block + 32);
    EXPECT_EQ(ViewTransform::target_keys.get(ctx(), record), block + 64);
    EXPECT_EQ(ViewTransform::roll_keys.get(ctx(), record), block + 96);
    // One roll key of 8 bytes comes before it, hence 96 + 8.
    EXPECT_EQ(ViewTransform::fov_keys.get(ctx(), record), block + 104);
    EXPECT_EQ(calls_to(FOV)[0].f[0], 0.5f);  // the initial full angle, halved
    EXPECT_EQ(vec(record + ViewTransform::eye), (std::vector<f32>{1.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(vec(record + ViewTransform::target), (std::vector<f32>{21.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(ViewTransform::roll.get(ctx(), record), 0.5f);
    EXPECT_EQ(count_of(FOV), 2u);  // the track's 0.25 differs from the 0.5 of the attach
    EXPECT_EQ(calls_to(FOV)[1].f[0], 0.25f);
    EXPECT_EQ(count_of(VIEW_REBUILD), 1u);
    // Without roll keys there is no field-of-view track either, and the roll stays.
    make_block(100.0f, 0, 2);
    // Differs from the 0.5 stored in the keys, so a roll read from the track by mistake would be
    // noticed.
    ViewTransform::roll.set(ctx(), record, 0.75f);
    call(ctx(), func_0015C310, 0, record, block);
    EXPECT_EQ(ViewTransform::roll_keys.get(ctx(), record), 0u);
    EXPECT_EQ(ViewTransform::fov_keys.get(ctx(), record), 0u);
    EXPECT_EQ(ViewTransform::roll.get(ctx(), record), 0.75f);
}

TEST_F(ViewTest, TheAdvanceMovesHalfTheStepAndBanksTheStepsOfAHold) {
    make_block(10.0f, 0, 0);
    call(ctx(), func_0015C310, 0, record, block);
    EXPECT_EQ(advance(2.0f), 2.0f);
    // The call returns the whole step of 2.0, but the track time moves by half of it.
    EXPECT_EQ(ViewTransform::time.get(ctx(), record), 1.0f);
    // An eye key with the hold bit within 1.0 of the time: nothing advances, the steps are kept.
    st<u16>(ctx(), block + 32 + 16 + 14, k_key_hold);
    // The time stands at 1.0, and half of the next step would take it to 2.0, which is 1.0 away
    // from this key.
    st<u16>(ctx(), block + 32 + 16 + 12, 3);
    EXPECT_EQ(advance(2.0f), 0.0f);
    EXPECT_EQ(ViewTransform::holding.get(ctx(), record), 1);
    EXPECT_EQ(advance(2.0f), 0.0f);
    EXPECT_EQ(ViewTransform::banked.get(ctx(), record), 4.0f);
    st<u16>(ctx(), block + 32 + 16 + 14, k_key_cut);  // a cut on the eye alone is no hold
    // The two banked steps of 2.0 and this 1.0 come out together as 5.0, and half of that moves
    // the time from 1.0 to 3.5.
    EXPECT_EQ(advance(1.0f), 5.0f);
    EXPECT_EQ(ViewTransform::holding.get(ctx(), record), 0);
    // The advance that passes the duration still evaluates; later ones return their step unchanged.
    EXPECT_EQ(advance(20.0f), 20.0f);
    // 3.5 plus half of 20 is 13.5: the time is not clamped to the duration of 10.
    EXPECT_EQ(ViewTransform::time.get(ctx(), record), 13.5f);
    // Taken before the next advance to show that a finished track no longer rebuilds the view.
    u32 rebuilt = count_of(VIEW_REBUILD);
    EXPECT_EQ(advance(2.0f), 2.0f);
    EXPECT_EQ(ViewTransform::time.get(ctx(), record), 13.5f);
    EXPECT_EQ(count_of(VIEW_REBUILD), rebuilt);
    // Attaching 0 leaves the record without a track; advance then just hands the step back.
    call(ctx(), func_0015C310, 0, record, 0u);
    EXPECT_EQ(advance(6.0f), 6.0f);
}

TEST_F(ViewTest, TheRollTurnsTheViewMatrixAboutItsOwnZAxis) {
    // A quarter turn. The cosine of this float is not exactly zero, so the turned elements are
    // compared with a tolerance, while the z axis must stay exact.
    ViewTransform::roll.set(ctx(), record, 1.57079637f);
    call(ctx(), func_0015CEB0, 0, record);
    std::vector<f32> m = matrix(view);
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);  // (1, 0, 0, 0) becomes (0, 1, 0, 0)
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[4], -1.0f, 1e-6f);
    EXPECT_EQ(m[10], 1.0f);
    EXPECT_EQ(count_of(VIEW_REBUILD), 1u);
    // Without a view the builder returns without a rebuild, so the count stays at 1.
    ViewTransform::view.set(ctx(), record, 0);
    call(ctx(), func_0015CEB0, 0, record);
    EXPECT_EQ(count_of(VIEW_REBUILD), 1u);
    // The Matrix4 routines: an exact copy, with or without the identity first.
    u32 a = mem(64), b = mem(64);
    std::vector<f32> src(16);
    // Gives sixteen different values from -3.0 to 4.5, all exact in a float, so a swapped or
    // skipped element breaks the comparison.
    for (u32 i = 0; i < 16; ++i) src[i] = 0.5f * i - 3.0f;
    put_matrix(a, src);
    EXPECT_EQ(call(ctx(), func_0015D000, 0, b, a), b);
    EXPECT_EQ(matrix(b), src);
    EXPECT_EQ(call(ctx(), func_0015D060, 0, b), b);  // the matrix itself, as at entry
    EXPECT_EQ(matrix(b), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    call(ctx(), func_0015CFD0, 0, b, a);
    EXPECT_EQ(matrix(b), src);
    // Flag 1 makes the destructor release the record as well.
    call(ctx(), func_0015CDD0, 0, record, 1u);
    EXPECT_EQ(g_freed.back(), record);
}

// ---- Placement sets ----------------------------------------------------------------------------------

std::vector<std::pair<u32, f32>> g_computes;

TEST_F(CameraTest, APlacementSetRunsItsEntriesFourTimesWithAQuarterOfItsTime) {
    g_computes.clear();
    // The lambda is handed over as a plain function and cannot capture, so it logs into the global
    // g_computes. It writes the running call number and the entry's address into the result, which
    // shows whose output survives.
    fake(COMPUTE, [](GuestContext* c, u32) {
        g_computes.push_back({arg<1>(c), arg_f<0>(c)});
        ta_set_vec(c, arg<0>(c), (f32)g_computes.size(), 0, 0, 1);
        ta_set_vec(c, arg<0>(c) + 16, 0, 0, 0, 1);
        st_f(c, arg<0>(c) + 32, (f32)arg<1>(c));
    });
    recorder(BASE_RELEASE);
    slot(ClockNode::vt_node, 20, BASE_RELEASE);
    u32 set = mem(64), entries[2] = {mem(80), mem(80)}, table = mem(32);
    call(ctx(), func_0015C010, 0, set);
    EXPECT_EQ(ClockNode::vtable.get(ctx(), set), PlacementSet::vt_set);
    EXPECT_EQ(ClockNode::speed.get(ctx(), set), 1.0f);
    // Only the low 16 bits count as the number of slots: 0x10003 makes three.
    call(ctx(), func_0015BF40, 0, set, 0x10003u);
    EXPECT_EQ(PlacementSet::slot_count.get(ctx(), set), 3);
    for (u32 e : entries) {
        call(ctx(), func_0015BFB0, 0, e);
        // Comes after func_0015BFB0 so that nothing this routine writes can replace the test's own
        // table.
        PlacementEntry::vtable.set(ctx(), e, table);
    }
    slot(table, 20, COMPUTE);
    EXPECT_EQ(vec(entries[0] + 16), (std::vector<f32>{0, 0, 0, 1}));
    u32 slots = PlacementSet::slots.get(ctx(), set);
    call(ctx(), func_0015BD70, 0, set, entries[0]);
    call(ctx(), func_0015BD70, 0, set, 0x00123450u);
    call(ctx(), func_0015BD70, 0, set, entries[1]);
    call(ctx(), func_0015BD70, 0, set, 0x00678900u);  // no free slot: rejected
    EXPECT_EQ(ld<u32>(ctx(), slots + 8), entries[1]);
    // The address added here is no object, so it has to be gone before the set runs. Clearing it
    // also leaves a gap, which the run must step over to reach slot 2.
    st<u32>(ctx(), slots + 4, 0);  // the owner frees slot 1
    ClockNode::step.set(ctx(), set, 1.0f);
    u32 result = mem(48);
    // Two entries in four passes make eight calls, each with 1.0 / 4 = 0.25. Every pass goes
    // through the slots in order, so the entries alternate.
    call(ctx(), func_0015BDC0, 0, result, set);
    ASSERT_EQ(g_computes.size(), 8u);
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_EQ(g_computes[i].first, entries[i % 2]);
        EXPECT_EQ(g_computes[i].second, 0.25f);
    }
    // The last call, number 8 on the entry in slot 2, overwrites what the earlier ones wrote;
    // results are not added up.
    EXPECT_EQ(vec(result), (std::vector<f32>{8.0f, 0, 0, 1}));
    EXPECT_EQ(ld_f(ctx(), result + 32), (f32)entries[1]);
    call(ctx(), func_0015BD70, 0, set, 0x00678900u);  // a later add takes the freed slot
    EXPECT_EQ(ld<u32>(ctx(), slots + 4), 0x00678900u);
    // A set without entries yields the neutral record.
    u32 empty = mem(64);
    call(ctx(), func_0015C010, 0, empty);
    call(ctx(), func_0015BDC0, 0, result, empty);
    EXPECT_EQ(vec(result), (std::vector<f32>{0, 0, 0, 1}));
    EXPECT_EQ(ld_f(ctx(), result + 32), 0.0f);
    call(ctx(), func_0015BCD0, 0, set, 1u);
    EXPECT_EQ(count_of(BASE_RELEASE), 1u);
    // The slot array goes first, then the set. The entries are absent from the list: the set does
    // not own them.
    EXPECT_EQ(g_freed, (std::vector<u32>{slots, set}));
    // The set can still be read after its release because the fake free only logs the address and
    // leaves the memory as it was.
    EXPECT_EQ(ClockNode::vtable.get(ctx(), set), ClockNode::vt_link);
}

// ---- Small value routines and the flow task -----------------------------------------------------

TEST_F(CameraTest, SmallValueRoutinesAndTheTriangleNormal) {
    u32 r = mem(8);
    struct Case {
        u16 type, count, sub;
        u32 result;
    };
    // For type 2 the result is count minus sub in 16 bits: 7 - 2 = 5, while 2 - 5 wraps round to
    // 65533. Type 3 gives 0 whatever its count.
    for (Case c : {Case{1, 7, 0, 2}, Case{2, 7, 2, 5}, Case{2, 2, 5, 65533}, Case{3, 9, 0, 0}}) {
        st<u16>(ctx(), r, c.type);
        st<u16>(ctx(), r + 2, c.count);
        st<u16>(ctx(), r + 6, c.sub);
        EXPECT_EQ(call(ctx(), func_00156730, 0, r), c.result) << c.type << " " << c.count;
    }
    u32 v = mem(16);
    put_vec(v, 1, 2, 3, 4);
    call(ctx(), func_00156610, 0, v);
    EXPECT_EQ(ret_f_of(ctx()), 2.0f);
    call(ctx(), func_00156640, 0, v);
    EXPECT_EQ(ret_f_of(ctx()), 4.0f);
    EXPECT_EQ(call(ctx(), func_00156720, 0, 0x1234u), 0x1234u);
    u32 copy = mem(8);
    st<u32>(ctx(), r, 0xAABBCCDD);
    EXPECT_EQ(call(ctx(), func_00156650, 0, copy, r), copy);
    EXPECT_EQ(ld<u64>(ctx(), copy), ld<u64>(ctx(), r));
    u32 tri = mem(64), a = mem(16), b = mem(16), c = mem(16);
    put_vec(a, 0, 0, 0, 1);
    put_vec(b, 1, 0, 0, 1);
    put_vec(c, 1, 1, 0, 1);
    // Filled with 9 beforehand, so a normal that was never written cannot pass for a right one.
    put_vec(tri + 48, 9, 9, 9, 9);
    EXPECT_EQ(call(ctx(), func_00156670, 0, tri, a, b, c), tri);
    EXPECT_EQ(vec(tri + 16), vec(b));
    std::vector<f32> n = vec(tri + 48);
    EXPECT_EQ(n[0], 0.0f);
    EXPECT_EQ(n[1], 0.0f);
    // The edge from a to b is (1, 0, 0) and the one from b to c is (0, 1, 0); their cross product
    // is (0, 0, 1). Swapping two corners would turn the sign.
    EXPECT_EQ(n[2], 1.0f);
    // The flow task: its destructor through the adjusting entries frees by flags.
    recorder(0x00139F30);
    u32 task = mem(68);
    // This entry takes a pointer 24 bytes into the task and must step back to its start, as the
    // logged argument and the freed address show. The other entry does the same from +4.
    call(ctx(), func_00156860, 0, task + 24, 1u);
    EXPECT_EQ(Task::vtable.get(ctx(), task), 0x004C9660u);
    EXPECT_EQ(calls_to(0x00139F30)[0].a[0], task);
    EXPECT_EQ(g_freed.back(), task);
    call(ctx(), func_00156850, 0, task + 4, 0u);
    // Flag 0 destroys without releasing, so the list still holds just the block from the first
    // call.
    EXPECT_EQ(g_freed.size(), 1u);
    EXPECT_EQ(call(ctx(), func_00156810, 0), 0x0041A8F0u);
}

}  // namespace
