// The curve-shot mode over faked curve, matrix, slot and manager services: construction and
// set-up of its lanes, the arming events, the emission passes, the straight lane's curve, the
// shot's flight, fade and burst, an inner entry of the lane step, and the layout-loop companion.
#include <array>
#include <map>

#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

using namespace guest::modes_e;

// These guest entry addresses serve three purposes: SetUp passes them to install so that a call to
// one lands in a fake, effects compares against them to choose what the fake writes, and of()
// selects recorded calls by them. A new constant therefore has to go into the install list as
// well.
constexpr u32 k_base_ctor = 0x001E87D0, k_base_event = 0x001E8090, k_base_release = 0x001E7100,
              k_overlays = 0x001E85F0, k_members = 0x001E86F0, k_overlay_release = 0x002CEF60, k_free = 0x001004B0,
              k_construct = 0x001023D0, k_destroy = 0x00102360, k_array_delete = 0x001022C0, k_alloc = 0x00100530,
              k_block_construct = 0x00102580, k_curve_ctor = 0x0014A310, k_curve_dtor = 0x0014A2A0,
              k_curve_room = 0x0014A1A0, k_curve_mode = 0x0014A0E0, k_curve_empty = 0x0014A030,
              k_curve_add = 0x0014A0F0, k_curve_finish = 0x0014A040, k_curve_eval = 0x00149C50,
              k_atan2 = 0x0011F8B0, k_joint = 0x00158A30, k_normalise = 0x002AD410, k_length = 0x002AD340,
              k_vec_mat = 0x002ACE80, k_default = 0x0013AEA0, k_rot_y = 0x0013AE00, k_rot_z = 0x0013AD00,
              k_copy = 0x0013ADA0, k_set_row3 = 0x00164B80, k_take_slot = 0x00318060, k_sphere = 0x00319D70,
              k_shape_of = 0x00319D60, k_look_at = 0x00147BE0, k_burst = 0x0023C3F0, k_sound_at = 0x001E8040,
              k_sound = 0x001E8010, k_random = 0x00194460, k_identity = 0x002AC130, k_comp_base = 0x001E8730,
              k_by_name = 0x00151580, k_pose = 0x00157950;
// These entries are reached only through class tables, so besides being installed they have to be
// stored at the right table offsets, which SetUp does.
constexpr u32 k_create = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_release = 0x00D00020,
              k_obj_command = 0x00D00030, k_obj_place = 0x00D00040, k_slot_end = 0x00D00050;
// Fixed guest addresses for the records under test, spaced so that none overlaps its neighbour.
// The heap comes after the other records, so blocks handed out upwards from it do not run into
// them.
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_object = 0x00120000, k_slot = 0x00130000,
              k_pool = 0x00140000, k_battle = 0x00150000, k_fighter = 0x00160000, k_body = 0x00170000,
              k_body_node = 0x00171000, k_joint_rec = 0x00172000, k_arm = 0x00180000, k_heap = 0x00200000,
              k_comp = 0x001B0000;
constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100, k_slot_vt = 0x00D10200;

// Gives the guest address of a lane inside the mode. The lanes are stored inline, one
// CurveShotLane::size apart, with valid indexes 0 to 2.
u32 lane(u32 i) { return k_mode + CurveShotMode::lanes + CurveShotLane::size * i; }

class CurveShotTest : public ModesETest {
protected:
    // Next address the allocation fake returns. It only moves forward, since the free and
    // array-delete fakes give nothing back.
    u32 heap_next = k_heap;
    bool alloc_fails = false;
    // Collects the control points of every curve in the order they are added, three to a shot, so
    // points[3] is the second shot's first. Clearing calls does not clear this list; a test that
    // counts points again has to clear it separately.
    std::vector<std::array<f32, 3>> points;
    // Writes a 4 x 4 matrix of floats. The diagonal elements are numbers 0, 5, 10 and 15, which is
    // what the remainder by 5 picks out.
    static void identity(GuestContext* c, u32 m) {
        for (u32 i = 0; i < 16; ++i) st_f(c, m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
    }
    // Gives the fakes the few results the code under test reads back. Entries without a branch
    // here, such as the two rotations, leave guest memory as it was, so a matrix "turned" by them
    // stays unturned. Writing to answers from here sets the value the same call returns.
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c), a1 = arg<1>(c), a2 = arg<2>(c), a3 = arg<3>(c), t0 = arg<4>(c);
        if (entry == k_default || entry == k_identity) identity(c, a0);
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 16) st128(c, a0 + k, ld128(c, a1 + k));  // no poll: host fake
        // Row 3 starts at byte 48 of a matrix and holds its translation, so only the position
        // changes.
        if (entry == k_set_row3) st128(c, a0 + 48, ld128(c, a1));
        if (entry == k_shape_of) answers[k_shape_of] = a0 + 32;
        // Both array constructors must really run the element constructor in a1, or the lanes and
        // shots would keep raw memory. The block form keeps a 16-byte header in front of the
        // elements and returns the address behind it; the plain form starts at a0 itself.
        if (entry == k_construct || entry == k_block_construct) {
            u32 base = entry == k_construct ? a0 : a0 + 16;
            u32 n = entry == k_construct ? t0 : t0, size = entry == k_construct ? a3 : a3;
            for (u32 i = 0; i < n; ++i) call_ptr(c, a1, 0u, base + size * i, 1u);  // no poll: host fake
            answers[k_block_construct] = a0 + 16;
        }
        // A bump allocator that rounds each request up to 256 bytes: 496 bytes advance the heap by
        // 512. With alloc_fails set the caller gets 0.
        if (entry == k_alloc) {
            answers[k_alloc] = alloc_fails ? 0u : heap_next;
            heap_next += (a0 + 0xFF) & ~0xFFu;
        }
        // Row vector times matrix, with the translation in row 3 scaled by the vector's fourth
        // component. The sums are gathered in r first, so the result may overwrite the source
        // vector.
        if (entry == k_vec_mat) {
            f32 r[4] = {};
            for (u32 j = 0; j < 4; ++j)  // no poll: host fake
                for (u32 k = 0; k < 4; ++k) r[j] += ld_f(c, a1 + 4 * k) * ld_f(c, a2 + 16 * k + 4 * j);  // no poll: host fake
            for (u32 j = 0; j < 4; ++j) st_f(c, a0 + 4 * j, r[j]);  // no poll: host fake
        }
        // Uses three components only, leaving the fourth out of the length. The result goes back
        // as a float through ret_f, not through answers, which holds integer results.
        if (entry == k_length) {
            f32 n = 0;
            for (u32 k = 0; k < 3; ++k) n += ld_f(c, a0 + 4 * k) * ld_f(c, a0 + 4 * k);  // no poll: host fake
            ret_f(c, __builtin_sqrtf(n));
        }
        // Every joint lookup gives the same record, whose position SetUp puts at (0, 0, 10).
        if (entry == k_joint) answers[k_joint] = k_joint_rec;
        // The coordinates are copied at the time of the call, because the recorded arguments hold
        // only the address of the point, whose memory may be reused for the next one.
        if (entry == k_curve_add) points.push_back({ld_f(c, a1), ld_f(c, a1 + 4), ld_f(c, a1 + 8)});
        // The faked curve is a straight line along x: parameter 0 gives x = 0 and parameter 1
        // gives x = 10. That makes positions and displacements in the flight test easy to predict.
        if (entry == k_curve_eval) vec(a0, 10.0f * c->fpr[12], 0.0f, 0.0f);
        // The object gets its class table only on creation, as the later release, command and
        // place calls go through the word at +144.
        if (entry == k_create) {
            st<u32>(c, k_object + 144, k_obj_vt);
            answers[k_create] = k_object;
        }
    }
    // The order matters: fakes first, then class tables and data words, and the mode's constructor
    // after them, because it already calls into the fakes. The lanes' shot arrays are not made
    // here; a test that needs them calls setup_lanes.
    void SetUp() override {
        install({k_base_ctor, k_base_event, k_base_release, k_overlays, k_members, k_overlay_release, k_free,
                 k_construct, k_destroy, k_array_delete, k_alloc, k_block_construct, k_curve_ctor, k_curve_dtor,
                 k_curve_room, k_curve_mode, k_curve_empty, k_curve_add, k_curve_finish, k_curve_eval, k_atan2,
                 k_joint, k_normalise, k_length, k_vec_mat, k_default, k_rot_y, k_rot_z, k_copy, k_set_row3,
                 k_take_slot, k_sphere, k_shape_of, k_look_at, k_burst, k_sound_at, k_sound, k_random, k_identity,
                 k_comp_base, k_by_name, k_pose, k_create, k_pool_owner, k_obj_release, k_obj_command, k_obj_place,
                 k_slot_end});
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 216, k_create);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 104, k_obj_command);
        st<u32>(ctx(), k_obj_vt + 116, k_obj_place);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        // A non-zero battle pointer is what lets the frame update run the lanes; one test clears
        // it to see them skipped.
        st<u32>(ctx(), battle_state_ptr, k_battle);
        st<u32>(ctx(), k_battle + 692, 0x99);
        ModesEBattle::time_step.set(ctx(), k_battle, 1.0f);
        st_f(ctx(), k_pool + 30272, 4.0f);
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        // Sizes 7 (halved to 3) and 5, two shots a pass, interval 1.0, sounds 31 and 32.
        const std::pair<u32, u32> words[] = {{0x004B4388, 2}, {0x004B4398, 7}, {0x004B43A0, 5},
                                             {0x004B45C0, 31}, {0x004B45C8, 32}};
        for (auto [at, v] : words) st<u32>(ctx(), at, v);  // no poll: test set-up
        // The first two values belong to the bent lanes and the next two to the straight one, as
        // the expected durations show: 25 / 5.0 x 3.0 = 15 for a bent shot and 30 / 10.0 x 2.0 = 6
        // for a straight one. Then come the fade time and the pass interval.
        const std::pair<u32, f32> floats[] = {{0x004B4360, 3.0f}, {0x004B4368, 5.0f}, {0x004B4370, 2.0f},
                                              {0x004B4378, 10.0f}, {0x004B4380, 4.0f}, {0x004B4390, 1.0f}};
        for (auto [at, v] : floats) st_f(ctx(), at, v);  // no poll: test set-up
        GameMode::fighter.set(ctx(), k_mode, k_fighter);
        call(ctx(), func_00340C90, 0u, k_mode, k_manager);
        // The base constructor is a fake that writes nothing, so the fields it would fill are set
        // by hand.
        GameMode::owner.set(ctx(), k_mode, k_manager);
        GameMode::fighter.set(ctx(), k_mode, k_fighter);
        // Lane events follow this chain from the fighter to its body and on to the body's node.
        // The node's position, at +48, ends up in the lane's body point.
        st<u32>(ctx(), k_fighter + 34684, k_body);
        st<u32>(ctx(), k_body + 44, k_body_node);
        vec(k_body_node + 48, 0.0f, 0.0f, 10.0f);
        vec(k_joint_rec + 112, 0.0f, 0.0f, 10.0f);
        // With the arm unturned at the origin, a shot starts at (0, 0, 0), and the distances in
        // the tests are simply the z of the end point.
        identity(ctx(), k_arm);
        vec(k_arm + 48, 0.0f, 0.0f, 0.0f);
    }
    void setup_lanes() { call(ctx(), func_00340BA0, 0u, k_mode); }
    void event(u32 code) { call(ctx(), func_00340900, 0u, k_mode, k_arm, code); }
    void lane_step(u32 i, f32 step) { call(ctx(), func_0033FE40, 0u, lane(i), k_mode, step); }
    // Valid only after setup_lanes, and only for j below the lane's capacity, as it adds to
    // whatever array pointer the lane holds.
    u32 shot(u32 i, u32 j) { return CurveShotLane::shots.get(ctx(), lane(i)) + CurveShot::size * j; }
};

TEST_F(CurveShotTest, ConstructionAndSetUpGiveEachLaneItsShots) {
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), CurveShotMode::vt_mode.eu);
    // 0xFFFF is the constructor's value for a lane without a type; set-up replaces it by 684.
    // Seeing it in the last lane shows that the constructor ran over the whole array.
    EXPECT_EQ(CurveShotLane::type.get(ctx(), lane(2)), 0xFFFF);
    EXPECT_EQ(ld_f(ctx(), lane(1) + CurveShotLane::body_point + 12), 1.0f);
    setup_lanes();
    // The first size word, 7, is halved with the remainder dropped and used for both bent lanes;
    // the second, 5, goes unhalved to the straight lane.
    const s32 capacity[] = {3, 3, 5};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(CurveShotLane::capacity.get(ctx(), lane(i)), capacity[i]);
        EXPECT_EQ(CurveShotLane::type.get(ctx(), lane(i)), 684);
        // Checking the last shot of each lane shows that set-up reaches every record up to the
        // capacity and not just the first.
        EXPECT_EQ(CurveShot::sound_b.get(ctx(), shot(i, capacity[i] - 1)), 32);
    }
    // The third allocation belongs to lane 2: five records of 96 bytes plus the 16-byte array
    // header, 496 in all.
    EXPECT_EQ(of(k_alloc).at(2).a[0], 5u * 96 + 16);
    // One curve is sized per shot, 3 + 3 + 5 = 11, each with room for 4 points, of which the
    // emission uses 3.
    EXPECT_EQ(of(k_curve_room).size(), 11u);
    EXPECT_EQ(of(k_curve_room).at(0).a[1], 4u);
    // The destructor deletes the lanes' arrays but no shot's object or slot.
    calls.clear();
    // The argument 1 asks the destructor to free the mode as well. That is the single k_free call,
    // since the lanes' arrays go through the array-delete entry, which is a fake of its own.
    call(ctx(), func_0033F630, 0u, k_mode, 1u);
    EXPECT_EQ(of(k_destroy).at(0).a[1], 0x0033F700u);
    EXPECT_EQ(of(k_free).size(), 1u);
    EXPECT_EQ(of(k_obj_release).size(), 0u);
}

TEST_F(CurveShotTest, ALaneWithoutItsArrayTouchesNoRecord) {
    // Set only now, after SetUp has built the mode, so that just the shot arrays fail to allocate.
    alloc_fails = true;
    setup_lanes();
    EXPECT_EQ(CurveShotLane::shots.get(ctx(), lane(2)), 0u);
    // The capacity is stored even though the array is missing, so a non-zero capacity does not
    // prove there are shots. Code that walks them has to test the pointer.
    EXPECT_EQ(CurveShotLane::capacity.get(ctx(), lane(2)), 5);
    EXPECT_EQ(of(k_curve_room).size(), 0u);
    event(689);
    calls.clear();
    // The step leaves early on this path, and the stack pointer must still come back to its old
    // value.
    u32 sp = reg(ctx(), SP);
    lane_step(2, 1.0f);
    EXPECT_EQ(of(k_curve_add).size(), 0u);
    EXPECT_EQ(of(k_create).size(), 0u);
    EXPECT_EQ(reg(ctx(), SP), sp);
}

TEST_F(CurveShotTest, EventsArmTheirLanes) {
    setup_lanes();
    // Codes 685 and 687 both arm lane 0. Code 673 arms no lane, yet it is not passed on to the
    // base class either, unlike 46 further down.
    const struct { u32 code; s32 lane; } cases[] = {{685, 0}, {687, 0}, {688, 1}, {689, 2}, {673, -1}};
    for (auto c : cases) {
        // Lanes stay armed from one case to the next, so without this reset an earlier event would
        // hide a wrong one.
        for (u32 i = 0; i < 3; ++i) CurveShotLane::armed.set(ctx(), lane(i), 0);
        calls.clear();
        event(c.code);
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(CurveShotLane::armed.get(ctx(), lane(i)), (s32)i == c.lane) << c.code;
        EXPECT_EQ(of(k_base_event).size(), 0u);
    }
    EXPECT_EQ(CurveShotLane::burst.get(ctx(), lane(2)), 5);
    EXPECT_EQ(CurveShotLane::burst.get(ctx(), lane(0)), 3);
    // The timer starts at the full interval instead of 0, which is why the first step after the
    // event already emits.
    EXPECT_EQ(CurveShotLane::timer.get(ctx(), lane(2)), 1.0f);
    EXPECT_EQ(CurveShotLane::manager.get(ctx(), lane(2)), k_manager);
    EXPECT_EQ(CurveShotLane::joints.get(ctx(), lane(2)), k_body + 128);
    EXPECT_EQ(ld_f(ctx(), lane(2) + CurveShotLane::body_point + 8), 10.0f);
    EXPECT_EQ(CurveShotLane::index.get(ctx(), lane(2)), 2);
    event(46);
    EXPECT_EQ(of(k_base_event).at(0).a[2], 46u);
    // Without a body, or without the fighter, a lane event changes nothing.
    CurveShotLane::armed.set(ctx(), lane(1), 0);
    // Two separate guards are tried: first a fighter whose body pointer is 0, then no fighter at
    // all.
    st<u32>(ctx(), k_fighter + 34684, 0);
    event(688);
    GameMode::fighter.set(ctx(), k_mode, 0);
    event(688);
    EXPECT_EQ(CurveShotLane::armed.get(ctx(), lane(1)), 0);
    // The lane stop clears only armed lanes' words.
    GameMode::fighter.set(ctx(), k_mode, k_fighter);
    st<u32>(ctx(), k_fighter + 34684, k_body);
    event(689);
    // The marker goes into a lane that is not armed. If the stop cleared all lanes alike, it would
    // be lost.
    CurveShotLane::manager.set(ctx(), lane(1), 0x1234);
    call(ctx(), func_003408A0, 0u, k_mode);
    EXPECT_EQ(CurveShotLane::manager.get(ctx(), lane(1)), 0x1234u);
    EXPECT_EQ(CurveShotLane::manager.get(ctx(), lane(2)), 0u);
    EXPECT_EQ(CurveShotLane::armed.get(ctx(), lane(2)), 0);
}

TEST_F(CurveShotTest, StraightLaneEmitsInPassesThroughTheJoint) {
    setup_lanes();
    event(689);
    u32 sp = reg(ctx(), SP), s0 = reg(ctx(), S0);
    lane_step(2, 0.5f);  // the timer starts full: two shots leave at once
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(reg(ctx(), S0), s0);
    EXPECT_EQ(CurveShotLane::emitted.get(ctx(), lane(2)), 2);
    // The pass leaves the timer at -1.0 whatever it held before; the inner-entry test starts from
    // 0.0 and ends at the same value. From there, steps of 0.5 need four calls to reach the
    // interval of 1.0: -0.5, 0.0, 0.5, 1.0.
    EXPECT_EQ(CurveShotLane::timer.get(ctx(), lane(2)), -1.0f);
    // The straight lane aims exactly, so it must not use up random numbers.
    EXPECT_EQ(of(k_random).size(), 0u);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[1][2], 10.0f);  // through the joint
    EXPECT_EQ(points[2][2], 30.0f);  // and on to three times its distance
    // |A - P| = 30 over the speed 10 times 2.0, and the fade time 4.0.
    EXPECT_EQ(of(k_create).size(), 2u);
    EXPECT_EQ(of(k_create)[0].a[1], 684u);
    EXPECT_EQ(CurveShot::duration.get(ctx(), shot(2, 0)), 6.0f);
    EXPECT_EQ(CurveShot::fade.get(ctx(), shot(2, 1)), 4.0f);
    // Three steps bring the timer to 0.5, still short of the interval, so the count has to stay at
    // 2.
    for (int i = 0; i < 3; ++i) lane_step(2, 0.5f);
    EXPECT_EQ(CurveShotLane::emitted.get(ctx(), lane(2)), 2);
    lane_step(2, 0.5f);  // back at the interval
    EXPECT_EQ(CurveShotLane::emitted.get(ctx(), lane(2)), 4);
    // The third pass has room for two shots, but the burst of 5 has only one left, so the count
    // stops at 5 and not 6.
    for (int i = 0; i < 4; ++i) lane_step(2, 0.5f);
    EXPECT_EQ(CurveShotLane::emitted.get(ctx(), lane(2)), 5);
    EXPECT_EQ(CurveShotLane::armed.get(ctx(), lane(2)), 1);
    lane_step(2, 0.5f);  // one step after the last shot the lane disarms
    EXPECT_EQ(CurveShotLane::armed.get(ctx(), lane(2)), 0);
}

TEST_F(CurveShotTest, BentLaneDrawsFourFractionsAndScattersTheEnd) {
    setup_lanes();
    // 0x80000000 is half of the 32-bit range, hence the fraction 0.5.
    answers[k_random] = 0x80000000u;  // every fraction 0.5
    // With limits of -10 and 10, the fraction 0.5 lands on 0, so the scatter adds no turn and the
    // end point stays on the z axis.
    st_f(ctx(), 0x00413E90, -10.0f);
    st_f(ctx(), 0x00413E94, 10.0f);
    event(685);
    // A step of zero is enough, because arming has already filled the timer.
    lane_step(0, 0.0f);
    // Four draws for each of the pass's two shots.
    EXPECT_EQ(of(k_random).size(), 8u);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[2][2], 25.0f);  // the joint's 10 plus 30 x 0.5 along the (unturned) yaw
    // The bend sits under the middle by half of 0.5 + 0.25 x ... of half the span.
    EXPECT_FLOAT_EQ(points[1][2], 12.5f);
    // Worked out: 0.75 x 0.5 + 0.25 = 0.625, half of that is 0.3125, and times 12.5 the bend lies
    // 3.90625 below the line.
    EXPECT_FLOAT_EQ(points[1][1], -0.5f * (0.75f * 0.5f + 0.25f) * 12.5f);
    EXPECT_FLOAT_EQ(CurveShot::duration.get(ctx(), shot(0, 0)), 25.0f / 5.0f * 3.0f);
}

TEST_F(CurveShotTest, ShotFliesFadesAndEnds) {
    setup_lanes();
    u32 s = shot(2, 0);
    // The two floats are the flight time, 2.0, and the fade time, 4.0, so the whole life is 6.0
    // and the three steps below, 2.0 + 1.0 + 3.0, use it up exactly.
    call(ctx(), func_0033FB70, 0u, s, k_manager, 684u, 2.0f, 4.0f);
    EXPECT_EQ(CurveShot::active.get(ctx(), s), 1);
    EXPECT_EQ(CurveShot::slot.get(ctx(), s), k_slot);
    EXPECT_EQ(of(k_sphere).at(0).f[0], 4.0f);
    calls.clear();
    call(ctx(), func_0033F7C0, 0u, s, k_mode, 2.0f);  // elapsed = duration: on the curve's end, opaque
    EXPECT_EQ(ld_f(ctx(), of(k_obj_command).at(0).a[2] + 12), 1.0f);
    EXPECT_EQ(of(k_curve_eval).at(0).f[0], 1.0f);
    EXPECT_EQ(ld_f(ctx(), s + CurveShot::position), 10.0f);
    // The displacement is the difference from the previous position: 10 - 0.
    EXPECT_EQ(ld_f(ctx(), s + CurveShot::displacement), 10.0f);
    calls.clear();
    call(ctx(), func_0033F7C0, 0u, s, k_mode, 1.0f);  // past the end: the last displacement repeats
    EXPECT_EQ(of(k_curve_eval).size(), 0u);
    EXPECT_EQ(ld_f(ctx(), s + CurveShot::position), 20.0f);
    // One unit into a fade of 4.0 leaves 1 - 1 / 4 = 0.75 in the fourth component of the colour.
    EXPECT_EQ(ld_f(ctx(), of(k_obj_command).at(0).a[2] + 12), 0.75f);
    EXPECT_EQ(ld_f(ctx(), k_slot + 32 + 16), 10.0f);  // the shape kept the previous placement
    call(ctx(), func_0033F7C0, 0u, s, k_mode, 3.0f);  // elapsed = duration + fade
    // A shot that runs out releases its object and ends its slot, once each, and clears its active
    // word.
    EXPECT_EQ(CurveShot::active.get(ctx(), s), 0);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
}

TEST_F(CurveShotTest, ContactBurstsBeforeTheTimeRunsOut) {
    setup_lanes();
    u32 s = shot(2, 0);
    call(ctx(), func_0033FB70, 0u, s, k_manager, 684u, 1.0f, 0.0f);
    // The hit is placed in the slot after the spawn. The step of 5.0 below is longer than the
    // shot's whole life of 1.0, so both endings are due at once and the test shows which one wins.
    HitVolume::hit_b.set(ctx(), k_slot, 1);
    calls.clear();
    call(ctx(), func_0033F7C0, 0u, s, k_mode, 5.0f);
    ASSERT_EQ(of(k_burst).size(), 1u);
    EXPECT_EQ(of(k_burst)[0].a[2], 43u);
    EXPECT_EQ(of(k_sound_at).at(0).a[1], 31u);
    EXPECT_EQ(of(k_sound).at(0).a[1], 32u);
    // Elapsed time is still 0, so contact is handled before the step is added.
    EXPECT_EQ(CurveShot::elapsed.get(ctx(), s), 0.0f);
    EXPECT_EQ(CurveShot::active.get(ctx(), s), 0);
}

TEST_F(CurveShotTest, InnerEntryResumesAtTheJointWithTheFramesRegisters) {
    setup_lanes();
    event(689);
    // The ordinary path has a full timer here; 0.0 shows that the rest of the pass does not test
    // it again.
    CurveShotLane::timer.set(ctx(), lane(2), 0.0f);
    // A lane step's frame as the emission left it before reading the joint of the record in $v0.
    u32 sp0 = reg(ctx(), SP), frame = sp0 - 0x140;
    // Fills the frame's six saved-register words with recognisable values. The first, at +0x110,
    // comes back in S0 and the last, at +0x138, in RA, which proves that the epilogue restores
    // from this frame.
    for (u32 k = 0; k < 6; ++k) st<u64>(ctx(), frame + 0x110 + 8 * k, 0x1000 + k);  // no poll: test set-up
    set_reg(ctx(), SP, frame);
    set_reg(ctx(), S0, lane(2));
    set_reg(ctx(), S1, k_mode);
    set_reg(ctx(), S2, shot(2, 0));
    set_reg(ctx(), S3, 2);
    set_reg(ctx(), S4, 2);
    // Stands for the result of a joint lookup that has just returned, so the first shot makes no
    // call for it.
    set_reg(ctx(), V0, k_joint_rec);
    calls.clear();
    call_at(ctx(), func_0033FE40, 0x00340048, 0u);
    EXPECT_EQ(of(k_joint).size(), 1u);  // only the pass's second shot looks the joint up
    EXPECT_EQ(points.size(), 6u);
    EXPECT_EQ(CurveShotLane::emitted.get(ctx(), lane(2)), 2);
    EXPECT_EQ(CurveShotLane::timer.get(ctx(), lane(2)), -1.0f);
    // The frame is 0x140 bytes, so returning to sp0 means the inner entry unwinds the whole frame
    // although it never built it.
    EXPECT_EQ(reg(ctx(), SP), sp0);
    EXPECT_EQ(reg(ctx(), S0), 0x1000u);
    EXPECT_EQ(reg(ctx(), RA), 0x1005u);
}

TEST_F(CurveShotTest, UpdateRunsLanesOnlyDuringABattleAndTheCompanionLoops) {
    call(ctx(), func_00340B20, 0u, k_mode, 1.0f);
    // The battle is running, but no event has armed a lane, so nothing is evaluated.
    EXPECT_EQ(of(k_curve_eval).size(), 0u);
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    call(ctx(), func_00340B20, 0u, k_mode, 1.0f);
    // Without a battle the update is reduced to the overlay call; the lanes are not visited.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_overlays);
    answers[k_by_name] = 0xFFFF;
    call(ctx(), func_00340D80, 0u, k_comp, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), LayoutLoopCompanion::vt_companion.eu);
    EXPECT_EQ(of(k_by_name).size(), 22u);
    // The names are 4-byte pointers, so the last of the 22, index 21, is at +84. Its result is
    // stored as a 16-bit value at +42 of the companion's own table.
    EXPECT_EQ(of(k_by_name).at(21).a[1], ld<u32>(ctx(), 0x00413E30 + 84));
    EXPECT_EQ(ld<u16>(ctx(), k_comp + 28 + 42), 0xFFFF);
    // The companion's base constructor is faked too, so its manager word is written by hand before
    // the draw.
    st<u32>(ctx(), k_comp + 4, k_manager);
    call(ctx(), func_00340D50, 0u, k_comp, 0.25f);
    const Call p = of(k_pose).at(0);
    EXPECT_EQ(p.a[1], k_comp + 28);
    EXPECT_EQ(p.a[2], 22u);
    EXPECT_EQ(p.a[3], k_comp + 24);
    EXPECT_EQ(p.f[0], 0.25f);
    // With the argument 0 the destructor only puts back the base class table and frees nothing.
    call(ctx(), func_00340E10, 0u, k_comp, 0u);
    EXPECT_EQ(of(k_free).size(), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), 0x004D08F0u);
}

// The Japanese curve-shot mode and layout-loop companion: the lanes at +400, the Japanese class
// tables, record classes, data words, tables and callees.
class JapaneseCurveShotTest : public CurveShotTest {
protected:
    // Beside the pairs every mapped fixture fakes (jp_shared_callees).
    const std::map<u32, u32> jp_callees = {
        {0x0014A510, k_curve_ctor}, {0x0014A4A0, k_curve_dtor}, {0x0014A3A0, k_curve_room},
        {0x0014A2E0, k_curve_mode}, {0x0014A230, k_curve_empty}, {0x0014A2F0, k_curve_add},
        {0x0014A240, k_curve_finish}, {0x00149E50, k_curve_eval}, {0x00159580, k_joint}, {0x002B0360, k_normalise},
        {0x002B0290, k_length}, {0x00165780, k_set_row3}, {0x00147DE0, k_look_at},
        {jp_companion_ctor, k_comp_base}, {0x001520D0, k_by_name}, {0x001584A0, k_pose}};
    // The Japanese fields begin 256 bytes later, while the class table and the other GameMode
    // fields are still read from k_mode itself. Mixing the two bases would read the wrong words.
    static constexpr u32 own = k_mode + 256;
    void SetUp() override {
        // The European set-up runs first for its records, tables and fakes; the Japanese mode is
        // then constructed over the same memory.
        CurveShotTest::SetUp();
        install_jp_mapped(jp_callees, {k_free, k_construct, k_destroy, k_array_delete, k_alloc, k_block_construct, k_atan2, k_default,
                      k_rot_y, k_rot_z, k_copy, k_create, k_pool_owner, k_obj_release, k_obj_command, k_obj_place,
                      k_slot_end});
        // The European word is cleared, so that a body reading it in the Japanese release fails.
        st<u32>(ctx(), battle_state_ptr.eu, 0);
        st<u32>(ctx(), battle_state_ptr.jp, k_battle);
        // These values differ from the European ones on purpose of the checks: capacities become 9
        // / 2 = 4 and 6, the sounds 41 and 42, so a read from a European address gives a visibly
        // wrong result.
        const std::pair<u32, u32> words[] = {{0x004BABE8, 2}, {0x004BABF8, 9}, {0x004BAC00, 6},
                                             {0x004BAE20, 41}, {0x004BAE28, 42}};
        for (auto [at, v] : words) st<u32>(ctx(), at, v);  // no poll: test set-up
        const std::pair<u32, f32> floats[] = {{0x004BABC0, 3.0f}, {0x004BABC8, 5.0f}, {0x004BABD0, 2.0f},
                                              {0x004BABD8, 10.0f}, {0x004BABE0, 4.0f}, {0x004BABF0, 1.5f}};
        for (auto [at, v] : floats) st_f(ctx(), at, v);  // no poll: test set-up
        // Drops the European constructor's calls, so that at(0) in the test is the Japanese one.
        calls.clear();
        EXPECT_EQ(call_ptr(ctx(), 0x00345EB0, 0u, k_mode, k_manager), k_mode);
        GameMode::owner.set(ctx(), k_mode, k_manager);
    }
    u32 jp_lane(u32 i) const { return own + CurveShotMode::lanes + CurveShotLane::size * i; }
};

TEST_F(JapaneseCurveShotTest, LanesBehindTheLongerGameModeRunOnTheJapaneseData) {
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004E5B80u);
    EXPECT_EQ(of(k_construct).at(0).a[0], own + CurveShotMode::lanes);
    // This is the element constructor the fake runs on each lane, so the 0xFFFF below comes from
    // the Japanese code.
    EXPECT_EQ(of(k_construct).at(0).a[1], 0x00345F10u);
    EXPECT_EQ(of(k_construct).at(0).a[2], 0x00344920u);
    EXPECT_EQ(CurveShotLane::type.get(ctx(), jp_lane(2)), 0xFFFF);
    call_ptr(ctx(), 0x00345DC0, 0u, k_mode);
    EXPECT_EQ(CurveShotLane::capacity.get(ctx(), jp_lane(0)), 4);
    EXPECT_EQ(CurveShotLane::capacity.get(ctx(), jp_lane(2)), 6);
    EXPECT_EQ(of(k_block_construct).at(0).a[1], 0x00345A40u);
    EXPECT_EQ(of(k_block_construct).at(0).a[2], 0x00344980u);
    u32 last = CurveShotLane::shots.get(ctx(), jp_lane(2)) + CurveShot::size * 5;
    EXPECT_EQ(CurveShot::sound_b.get(ctx(), last), 42);

    call_ptr(ctx(), 0x00345B20, 0u, k_mode, k_arm, 689u);
    EXPECT_EQ(CurveShotLane::armed.get(ctx(), jp_lane(2)), 1);
    EXPECT_EQ(CurveShotLane::timer.get(ctx(), jp_lane(2)), 1.5f);
    EXPECT_EQ(CurveShotLane::burst.get(ctx(), jp_lane(2)), 6);
    call_ptr(ctx(), 0x00345B20, 0u, k_mode, k_arm, 46u);
    // Only 46 reaches the base class; the lane event before it was handled by the mode.
    EXPECT_EQ(of(jp_mode_event).size(), 1u);

    // A frame: the straight lane emits a pass of two shots, each spawned through the Japanese
    // services, and steps its shots.
    calls.clear();
    // Points are gathered apart from calls and need their own reset before the count of six below.
    points.clear();
    u32 sp = reg(ctx(), SP);
    call_ptr(ctx(), 0x00345D40, 0u, k_mode, 1.0f);
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(CurveShotLane::emitted.get(ctx(), jp_lane(2)), 2);
    EXPECT_EQ(points.size(), 6u);
    EXPECT_EQ(of(k_create).size(), 2u);
    EXPECT_EQ(of(0x00149E50).size(), 4u);  // two spawns and the first shot's step
    call_ptr(ctx(), 0x00345AC0, 0u, k_mode);
    EXPECT_EQ(CurveShotLane::armed.get(ctx(), jp_lane(2)), 0);
    EXPECT_EQ(of(jp_mode_release).size(), 1u);

    calls.clear();
    // The answer is keyed by the Japanese address, as are the recorded calls selected here.
    answers[0x001520D0] = 3;
    call_ptr(ctx(), 0x00345FA0, 0u, k_comp, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), 0x004E5C00u);
    ASSERT_EQ(of(0x001520D0).size(), 22u);
    EXPECT_EQ(of(0x001520D0).at(21).a[1], ld<u32>(ctx(), 0x0041A7D0 + 84));
    st<u32>(ctx(), k_comp + 4, k_manager);
    call_ptr(ctx(), 0x00345F70, 0u, k_comp, 0.25f);
    EXPECT_EQ(of(0x001584A0).at(0).a[2], 22u);
    call_ptr(ctx(), 0x00346030, 0u, k_comp, 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), jp_vt_companion);
}

}  // namespace
}  // namespace modes_e_test
