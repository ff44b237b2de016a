// The projectile mode over faked matrix, slot and manager services: construction and the release
// methods, projectile and thrown-object records, the spawner with its trackers, the gauge aura,
// the per-frame update's time steps and the events' record searches.
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

using namespace guest::modes_e;
namespace PR = guest::modes_e::ProjectileRecord;

// Addresses of the directly called European services. SetUp installs a fake at each, and effects()
// recognises them by these values. The Japanese fixture maps its own callees back to the same
// constants, so one set of side effects serves both releases.
constexpr u32 k_base_ctor = 0x001E87D0, k_holder_reset = 0x001E75C0, k_holder_release = 0x001E74C0,
              k_base_release = 0x001E7100, k_overlays = 0x001E85F0, k_holder_poll = 0x001E7430,
              k_holder_set = 0x001E7530, k_base_event = 0x001E8090, k_members = 0x001E86F0,
              k_overlay_release = 0x002CEF60, k_free = 0x001004B0, k_identity = 0x002AC130, k_sixteen = 0x002AC180,
              k_copy = 0x0013ADA0, k_row_of = 0x00147BD0, k_unit = 0x00147BA0, k_vec_mat_sdk = 0x001064F8,
              k_scale = 0x002ACFD0, k_vec_mat = 0x002ACE80, k_sphere = 0x00319D70, k_radius = 0x00319D90,
              k_shape_of = 0x00319D60, k_row_copy = 0x001DFB00, k_translation = 0x001DFA10, k_angles = 0x001481D0,
              k_default = 0x0013AEA0, k_rot_y = 0x0013AE00, k_burst = 0x0023C3F0, k_sound_at = 0x001E8040,
              k_sound = 0x001E8010, k_take_slot = 0x00318060, k_contacts = 0x003199D0, k_random = 0x00194460,
              k_comp_base = 0x001E8730, k_table_build = 0x0030A380, k_points = 0x001E8100, k_count = 0x001E8950,
              k_array_delete = 0x001022C0;
// Made-up addresses for the virtual methods of manager, object and slot. SetUp enters them into
// the three tables below.
constexpr u32 k_create = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_release = 0x00D00020,
              k_obj_busy = 0x00D00030, k_obj_time = 0x00D00040, k_obj_place = 0x00D00050, k_obj_battle = 0x00D00060,
              k_slot_end = 0x00D00070, k_slot_init = 0x00D00080;
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_objects = 0x00120000, k_slot = 0x00130000,
              k_pool = 0x00140000, k_battle = 0x00150000, k_place = 0x00160000, k_fighter = 0x00170000,
              k_fighter2 = 0x00180000, k_mgr_matrix = 0x00190000, k_dir = 0x001A0000;
constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100, k_slot_vt = 0x00D10200;

// These three helpers turn an index into a record address using the European layout. The Japanese
// tests work out their own addresses, because the fields there are shifted.
u32 projectile(u32 i) { return k_mode + ProjectileMode::projectiles + PR::size * i; }
u32 thrown(u32 j) { return k_mode + ProjectileMode::thrown + ThrownObjectRecord::size * j; }
u32 tracker(u32 j) { return k_mode + ProjectileMode::spawner + SpawnerRecord::trackers + SpawnTracker::size * j; }
constexpr u32 k_spawner = k_mode + ProjectileMode::spawner, k_aura = k_mode + ProjectileMode::aura;

// Builds a mode over synthetic memory and lets tests drive it at two levels: straight through a
// record's launch and step functions, or through event() and the per-frame update. Fakes supply
// the objects, the slot and the random numbers, so results can be checked in the records and in
// the list of calls.
class ProjectileTest : public ModesETest {
protected:
    // Counts the objects handed out. They lie 0x100 apart from k_objects, so a test that builds
    // its own object must pick an address that creation will not reach, such as +0x800.
    u32 created = 0;
    bool create_fails = false;
    // Random answers handed out in order; once they run out, each further draw answers 0.
    std::vector<u32> draws;
    static void identity(GuestContext* c, u32 m) {
        for (u32 i = 0; i < 16; ++i) st_f(c, m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
    }
    // The fake consults answers after this returns, so a value stored here is already the result
    // of the current call.
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c), a1 = arg<1>(c), a2 = arg<2>(c);
        if (entry == k_default || entry == k_identity || entry == k_translation) identity(c, a0);
        // Has to follow the identity fill above, which would otherwise wipe the translation row
        // written here.
        if (entry == k_translation) st128(c, a0 + 48, ld128(c, a1));
        // The reverse of the translation fake: it copies row 3 of a matrix out into a vector.
        if (entry == k_row_copy) st128(c, a0, ld128(c, a1 + 48));
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 16) st128(c, a0 + k, ld128(c, a1 + k));  // no poll: host fake
        if (entry == k_sixteen) identity(c, a0);
        if (entry == k_row_of) answers[k_row_of] = a0 + 48;
        if (entry == k_unit) vec(a0, 0.0f, 0.0f, 0.0f, 1.0f);
        if (entry == k_shape_of) answers[k_shape_of] = a0 + 32;
        if (entry == k_vec_mat_sdk || entry == k_vec_mat) {
            // The SDK variant takes the matrix before the vector, the other one the vector before
            // the matrix.
            u32 m = entry == k_vec_mat ? a2 : a1, v = entry == k_vec_mat ? a1 : a2;
            // Collected locally first, so that output and input vector may share memory.
            f32 r[4] = {};
            for (u32 j = 0; j < 4; ++j)  // no poll: host fake
                for (u32 k = 0; k < 4; ++k) r[j] += ld_f(c, v + 4 * k) * ld_f(c, m + 16 * k + 4 * j);  // no poll: host fake
            for (u32 j = 0; j < 4; ++j) st_f(c, a0 + 4 * j, r[j]);  // no poll: host fake
        }
        if (entry == k_scale)
            for (u32 k = 0; k < 4; ++k) st_f(c, a0 + 4 * k, ld_f(c, a1 + 4 * k) * c->fpr[12]);  // no poll: host fake
        if (entry == k_angles) st_f(c, a0, 0.5f);
        if (entry == k_create) {
            // A failed creation answers 0 and does not advance the counter, so the next success
            // still gets the next unused address.
            u32 o = create_fails ? 0u : k_objects + 0x100 * created++;
            // Each new object needs its table pointer before it is returned, because the code
            // under test calls its virtual methods through +144.
            if (o != 0) st<u32>(c, o + 144, k_obj_vt);
            answers[k_create] = o;
        }
        if (entry == k_random) {
            answers[k_random] = draws.empty() ? 0u : draws.front();
            if (!draws.empty()) draws.erase(draws.begin());
        }
    }
    void SetUp() override {
        install({k_base_ctor, k_holder_reset, k_holder_release, k_base_release, k_overlays, k_holder_poll,
                 k_holder_set, k_base_event, k_members, k_overlay_release, k_free, k_identity, k_sixteen, k_copy,
                 k_row_of, k_unit, k_vec_mat_sdk, k_scale, k_vec_mat, k_sphere, k_radius, k_shape_of, k_row_copy,
                 k_translation, k_angles, k_default, k_rot_y, k_burst, k_sound_at, k_sound, k_take_slot, k_contacts,
                 k_random, k_comp_base, k_table_build, k_points, k_count, k_array_delete, k_create, k_pool_owner,
                 k_obj_release, k_obj_busy, k_obj_time, k_obj_place, k_obj_battle, k_slot_end, k_slot_init});
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 216, k_create);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        ModeManager::matrix.set(ctx(), k_manager, k_mgr_matrix);
        identity(ctx(), k_mgr_matrix);
        // Offsets into the object's table, paired with the fake that each one should reach.
        const std::pair<u32, u32> obj_slots[] = {{88, k_obj_release}, {96, k_obj_busy}, {100, k_obj_time},
                                                 {116, k_obj_place}, {120, k_obj_battle}};
        for (auto [at, fn] : obj_slots) st<u32>(ctx(), k_obj_vt + at, fn);  // no poll: test set-up
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        st<u32>(ctx(), k_slot_vt + 24, k_slot_init);
        st<u32>(ctx(), battle_state_ptr, k_battle);
        // The words at +660 and +692 are markers: 0x66 should turn up as a creation argument and
        // 0x99 as the first argument of a burst.
        st<u32>(ctx(), k_battle + 660, 0x66);
        st<u32>(ctx(), k_battle + 692, 0x99);
        // The battle step of 2.0 differs from the 0.5 frame time in the update test, so each
        // record shows which clock moved it.
        ModesEBattle::time_step.set(ctx(), k_battle, 2.0f);
        st_f(ctx(), k_pool + 30272, 4.0f);
        // Another marker; a launch is expected to copy it into the slot at +640.
        st<u32>(ctx(), k_pool + 30160, 0xABCD);
        // Tuning data: speeds, the spawner's window, interval and end, the aura's duration and
        // interval, the gauge rate factors, the lifetimes, the velocity w words and the sounds.
        const std::pair<u32, f32> floats[] = {{0x004B41D0, 2.0f}, {0x004B41D8, 1.0f},  {0x004B41E0, 5.0f},
                                              {0x004B41E8, 1.0f}, {0x004B41F0, 8.0f},  {0x004B4210, 6.0f},
                                              {0x004B4218, 2.5f}, {0x004B45D0, 1.0f},  {0x004B45D8, 3.0f},
                                              {0x004B9650, 9.0f}, {0x004B9658, 12.0f}, {0x004FFF78, 0.25f},
                                              {0x004FFF74, 0.5f}};
        for (auto [at, v] : floats) st_f(ctx(), at, v);  // no poll: test set-up
        const std::pair<u32, u32> sounds[] = {{0x004B44B0, 11}, {0x004B44B8, 12}, {0x004B44C0, 13}, {0x004B44C8, 14}};
        for (auto [at, v] : sounds) st<u32>(ctx(), at, v);  // no poll: test set-up
        // The spawner's offset point. With the placement at (10, 0, 20) it should end up at (10,
        // 3, 20).
        vec(0x004B4200, 0.0f, 3.0f, 0.0f);
        identity(ctx(), k_place);
        vec(k_place + 48, 10.0f, 0.0f, 20.0f);
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        // Objects report themselves busy by default; a test answers 0 to let a tracked object
        // finish.
        answers[k_obj_busy] = 1;
        call(ctx(), func_0033F200, 0u, k_mode, k_manager);
        // The base constructor is a fake that stores nothing, so the owner is filled in by hand.
        // The calls made during construction are then dropped to keep them out of the tests'
        // counts.
        GameMode::owner.set(ctx(), k_mode, k_manager);
        calls.clear();
    }
    // The method takes the data before the code, the reverse of this helper's parameters.
    void event(u32 code, u32 data) { call(ctx(), func_0033EE40, 0u, k_mode, data, code); }
    f32 f(u32 at) { return ld_f(ctx(), at); }
};

TEST_F(ProjectileTest, FreshModeHasEveryRecordInactiveAndReleasesOnlyTheHolder) {
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), ProjectileMode::vt_mode.eu);
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_EQ(PR::active.get(ctx(), projectile(i)), 0);
        EXPECT_EQ(f(projectile(i) + PR::matrix), 1.0f);
        EXPECT_EQ(f(projectile(i) + PR::velocity + 12), 1.0f);
    }
    // The w components start at 1 for the trackers as well as the projectiles.
    for (u32 j = 0; j < 8; ++j) EXPECT_EQ(f(tracker(j) + SpawnTracker::velocity + 12), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_aura + 12), 0u);
    call(ctx(), func_0033EC50, 0u, k_mode);
    // Exactly two calls, in this order: first the holder at +3024, then the base. With all records
    // inactive there is no object or slot to give back.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].fn, k_holder_release);
    EXPECT_EQ(calls[0].a[0], k_mode + 3024);
    EXPECT_EQ(calls[1].fn, k_base_release);
}

TEST_F(ProjectileTest, DestructorFreesOnlyForAPositiveHalfword) {
    // The low halfword is read as signed: 0xFFFF is -1 and frees nothing, while 0x10001 is cut
    // down to 1 and frees.
    const struct { u32 flags; size_t frees; } cases[] = {{1, 1}, {0, 0}, {0xFFFF, 0}, {0x10001, 1}};
    for (auto c : cases) {
        calls.clear();
        call(ctx(), func_0033D180, 0u, k_mode, c.flags);
        EXPECT_EQ(of(k_free).size(), c.frees) << c.flags;
        // The two overlays are released whether or not the memory is freed.
        EXPECT_EQ(of(k_overlay_release).size(), 2u);
        EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), GameMode::vt_base);
    }
}

TEST_F(ProjectileTest, ProjectileLaunchFliesForwardWithASlotAndEndsOnLifetime) {
    call(ctx(), func_0033D9A0, 0u, projectile(0), k_place, k_manager, 392u, 0.0f);
    EXPECT_EQ(PR::active.get(ctx(), projectile(0)), 1);
    EXPECT_EQ(of(k_create).at(0).a[1], 392u);
    EXPECT_EQ(of(k_create).at(0).a[3], 0x66u);
    EXPECT_EQ(of(k_create).at(0).a[4], k_battle + 608);
    // The placement is an identity rotation, so the whole speed of 3 lies along z.
    EXPECT_EQ(f(projectile(0) + PR::velocity + 8), 3.0f);
    EXPECT_EQ(f(projectile(0) + PR::velocity + 12), 0.25f);
    EXPECT_EQ(PR::slot.get(ctx(), projectile(0)), k_slot);
    EXPECT_EQ(ld<u32>(ctx(), k_slot + 640), 0xABCDu);
    EXPECT_EQ(of(k_sphere).at(0).f[0], 4.0f);
    EXPECT_EQ(f(k_slot + 560 + 56), 20.0f);
    // A lifetime of 0 ends in the first step, after one move; object and slot took the old place.
    calls.clear();
    // The move is 3 x 2.0, from z 20 to 26. The slot still shows 20, because object and slot are
    // placed before the position advances.
    call(ctx(), func_0033D5B0, 0u, projectile(0), k_mode, 2.0f);
    EXPECT_EQ(f(k_slot + 560 + 56), 20.0f);
    EXPECT_EQ(f(projectile(0) + PR::position + 8), 26.0f);
    EXPECT_EQ(PR::active.get(ctx(), projectile(0)), 0);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    // The handle is cleared along with the release, so a later launch into this record cannot
    // release the same object again.
    EXPECT_EQ(PR::object.get(ctx(), projectile(0)), 0u);
}

TEST_F(ProjectileTest, ProjectileContactBurstsAtItsPositionBeforeMoving) {
    call(ctx(), func_0033D9A0, 0u, projectile(1), k_place, k_manager, 404u, 50.0f);
    // This step has no contact and only moves the shot from 20 to 23, so that the burst below can
    // be told apart from the launch position.
    call(ctx(), func_0033D5B0, 0u, projectile(1), k_mode, 1.0f);
    EXPECT_EQ(f(projectile(1) + PR::position + 8), 23.0f);
    EXPECT_EQ(f(k_slot + 32 + 16 + 8), 20.0f);  // the shape point trails one step
    calls.clear();
    HitVolume::hit_b.set(ctx(), k_slot, 1);
    call(ctx(), func_0033D5B0, 0u, projectile(1), k_mode, 1.0f);
    ASSERT_EQ(of(k_burst).size(), 1u);
    u32 m = of(k_burst)[0].a[1];
    EXPECT_EQ(of(k_burst)[0].a[0], 0x99u);
    EXPECT_EQ(of(k_burst)[0].a[2], 43u);
    // The burst uses 23, where the record stood when contact was seen; had the shot moved first,
    // it would be 26.
    EXPECT_EQ(ld_f(ctx(), m + 56), 23.0f);
    EXPECT_EQ(of(k_rot_y).size(), 1u);
    EXPECT_EQ(of(k_sound_at).at(0).a[1], 11u);
    EXPECT_EQ(of(k_sound).at(0).a[1], 12u);
    EXPECT_EQ(PR::active.get(ctx(), projectile(1)), 0);
    // Contact ends the step early: the object is not placed once more.
    EXPECT_EQ(of(k_obj_place).size(), 0u);
}

TEST_F(ProjectileTest, ProjectileWithoutObjectOrPoolStillRuns) {
    // Both failures at once: the launch has neither an object nor a slot, yet the record becomes
    // active and keeps moving.
    create_fails = true;
    answers[k_pool_owner] = 0;
    call(ctx(), func_0033D9A0, 0u, projectile(2), k_place, k_manager, 392u, 5.0f);
    EXPECT_EQ(PR::active.get(ctx(), projectile(2)), 1);
    EXPECT_EQ(of(k_obj_place).size(), 0u);
    EXPECT_EQ(of(k_take_slot).size(), 0u);
    calls.clear();
    call(ctx(), func_0033D5B0, 0u, projectile(2), k_mode, 1.0f);
    EXPECT_TRUE(calls.empty());
    // A launch into an active record releases what it held first.
    create_fails = false;
    answers[k_pool_owner] = k_pool;
    // The record is still active from above but holds nothing, so this launch releases nothing.
    // Only the second one finds an object and a slot to give back, which makes the counts 1.
    call(ctx(), func_0033D9A0, 0u, projectile(2), k_place, k_manager, 392u, 5.0f);
    call(ctx(), func_0033D9A0, 0u, projectile(2), k_place, k_manager, 392u, 5.0f);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
}

TEST_F(ProjectileTest, ThrownObjectMovesThenPlacesAndEndsAtSixty) {
    u32 obj = k_objects + 0x800;
    st<u32>(ctx(), obj + 144, k_obj_vt);
    identity(ctx(), obj);
    vec(obj + 48, 1.0f, 2.0f, 3.0f);
    vec(k_dir, 1.0f, 0.0f, 0.0f, 1.0f);
    // Takes over an object that already exists instead of creating one. The start position comes
    // from its matrix and the direction is scaled by 2.
    call(ctx(), func_0033E980, 0u, thrown(0), obj, k_manager, k_dir);
    EXPECT_EQ(f(thrown(0) + ThrownObjectRecord::velocity), 2.0f);
    EXPECT_EQ(f(thrown(0) + ThrownObjectRecord::velocity + 12), 0.5f);
    EXPECT_EQ(of(k_obj_battle).at(0).a[1], k_battle + 608);
    EXPECT_EQ(of(k_radius).at(0).f[0], 4.0f);
    EXPECT_EQ(f(k_slot + 560 + 48), 1.0f);
    call(ctx(), func_0033E5F0, 0u, thrown(0), k_mode, 1.0f);
    EXPECT_EQ(f(thrown(0) + ThrownObjectRecord::position), 3.0f);
    // Unlike a projectile, whose slot trails by one step, a thrown object moves first and is then
    // placed.
    EXPECT_EQ(f(k_slot + 560 + 48), 3.0f);  // placed at the moved position in the same step
    EXPECT_EQ(ThrownObjectRecord::active.get(ctx(), thrown(0)), 1);
    // 1 + 59 = 60, so the limit itself already ends the throw.
    call(ctx(), func_0033E5F0, 0u, thrown(0), k_mode, 59.0f);  // elapsed exactly 60 ends it
    EXPECT_EQ(ThrownObjectRecord::active.get(ctx(), thrown(0)), 0);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    // Contact: the burst at the record's matrix and the thrown sounds.
    call(ctx(), func_0033E980, 0u, thrown(1), obj, k_manager, k_dir);
    HitVolume::hit_b.set(ctx(), k_slot, 1);
    call(ctx(), func_0033E5F0, 0u, thrown(1), k_mode, 1.0f);
    // The burst gets the address of the record's own matrix, so the recorded pointer can be
    // compared directly.
    EXPECT_EQ(of(k_burst).at(0).a[1], thrown(1) + ThrownObjectRecord::matrix);
    EXPECT_EQ(of(k_sound_at).at(0).a[1], 13u);
    EXPECT_EQ(ThrownObjectRecord::active.get(ctx(), thrown(1)), 0);
}

TEST_F(ProjectileTest, SpawnerCreatesPerIntervalInsideItsWindowAndTracks) {
    call(ctx(), func_0033E240, 0u, k_spawner, k_place, k_manager);
    EXPECT_EQ(SpawnerRecord::active.get(ctx(), k_spawner), 1);
    EXPECT_EQ(of(k_slot_init).size(), 1u);
    EXPECT_EQ(f(k_slot + 560 + 48 + 4), 3.0f);  // the offset point through the placement
    EXPECT_EQ(f(k_slot + 560 + 48), 10.0f);
    // Elapsed 0.5: outside the window, nothing grows.
    call(ctx(), func_0033DF80, 0u, k_spawner, k_mode, 0.5f);
    EXPECT_EQ(of(k_create).size(), 0u);
    // Elapsed 3.0 and 2.5 added: two objects in one step, each told the accumulator before its turn.
    call(ctx(), func_0033DF80, 0u, k_spawner, k_mode, 2.5f);
    ASSERT_EQ(of(k_create).size(), 2u);
    EXPECT_EQ(of(k_create)[0].a[1], 399u);
    ASSERT_EQ(of(k_obj_time).size(), 2u);
    // With an interval of 1.0 the accumulator goes 2.5, 1.5, 0.5. The objects are told 2.5 and
    // 1.5, and the remaining 0.5 is carried into the next step.
    EXPECT_EQ(of(k_obj_time)[0].f[0], 2.5f);
    EXPECT_EQ(of(k_obj_time)[1].f[0], 1.5f);
    EXPECT_FLOAT_EQ(SpawnerRecord::accumulator.get(ctx(), k_spawner), 0.5f);
    EXPECT_EQ(SpawnTracker::object.get(ctx(), tracker(0)), k_objects);
    EXPECT_EQ(SpawnTracker::object.get(ctx(), tracker(1)), k_objects + 0x100);
    // The tracker moves along its object's forward axis at the battle step.
    identity(ctx(), k_objects + 0x200);
    call(ctx(), func_0033DE80, 0u, tracker(2), k_objects + 0x200);
    st<u32>(ctx(), k_objects + 0x200 + 144, k_obj_vt);
    EXPECT_EQ(f(tracker(2) + SpawnTracker::velocity + 8), 2.0f);
    // Speed 2 over a step of 2.0 carries the tracker from 0 to 4.
    call(ctx(), func_0033DD20, 0u, tracker(2), 2.0f);
    EXPECT_EQ(f(tracker(2) + SpawnTracker::position + 8), 4.0f);
    // A finished object resets its tracker without a release.
    answers[k_obj_busy] = 0;
    calls.clear();
    call(ctx(), func_0033DD20, 0u, tracker(2), 2.0f);
    EXPECT_EQ(SpawnTracker::active.get(ctx(), tracker(2)), 0);
    // The tracker only follows its object, so it forgets a finished one without releasing it.
    EXPECT_EQ(of(k_obj_release).size(), 0u);
}

TEST_F(ProjectileTest, SpawnerContactReleasesButTheFrameGoesOn) {
    call(ctx(), func_0033E240, 0u, k_spawner, k_place, k_manager);
    // Brings the elapsed time to 1.0 first, so that the two contact steps that follow run at 2.0
    // and 3.0, inside the window.
    call(ctx(), func_0033DF80, 0u, k_spawner, k_mode, 1.0f);
    answers[k_contacts] = 2;  // contacts while the byte is 0: the slot is told, the spawner runs on
    call(ctx(), func_0033DF80, 0u, k_spawner, k_mode, 1.0f);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(SpawnerRecord::active.get(ctx(), k_spawner), 1);
    calls.clear();
    // With the hit byte set, the contact ends the spawner as well: it bursts, drops its slot and
    // goes inactive.
    HitVolume::hit_b.set(ctx(), k_slot, 1);
    call(ctx(), func_0033DF80, 0u, k_spawner, k_mode, 1.0f);
    EXPECT_EQ(of(k_burst).at(0).a[1], k_spawner + SpawnerRecord::matrix);
    EXPECT_EQ(SpawnerRecord::active.get(ctx(), k_spawner), 0);
    EXPECT_EQ(SpawnerRecord::slot.get(ctx(), k_spawner), 0u);
    EXPECT_EQ(of(k_create).size(), 1u);  // this frame's spawn still comes
    calls.clear();
    // The inactive record now returns without creating anything, so the spawn in the contact frame
    // was the last.
    call(ctx(), func_0033DF80, 0u, k_spawner, k_mode, 1.0f);
    EXPECT_EQ(of(k_create).size(), 0u);
}

TEST_F(ProjectileTest, GaugeAuraBoostsSpawnsParticlesAndRestores) {
    // The draws are used in the order z, y, x: 0 gives the low end of a range, 0x80000000 its
    // middle, and only the low two bits of the second one count.
    draws = {0u, 0xFFFFFFFFu, 0x80000000u};
    // The code is compared as a halfword, so 0x10001 starts the aura just as 1 does.
    call(ctx(), func_0033D250, 0u, k_mode, k_fighter, 0x10001u);
    EXPECT_EQ(f(k_fighter + 34796), 3.0f);
    EXPECT_EQ(GaugeAura::manager.get(ctx(), k_aura), k_manager);
    st<u8>(ctx(), k_fighter + 35128, 7);
    // The timer must start at a full interval: 2.5 + 1.0 - 2.5 leaves the 1.0 checked below.
    call(ctx(), func_0033D2F0, 0u, k_aura, 1.0f);  // the first step brings a particle
    ASSERT_EQ(of(k_create).size(), 1u);
    EXPECT_EQ(of(k_create)[0].a[1], 408u);
    EXPECT_EQ(of(k_create)[0].a[2], k_fighter + 416);
    // The 7 stored above proves that the step clears this byte; in fresh memory a 0 would show
    // nothing.
    EXPECT_EQ(ld<u8>(ctx(), k_fighter + 35128), 0);
    u32 m = of(k_obj_place).at(0).a[1];
    EXPECT_EQ(f(m + 48), 0.0f);     // r3 = 2^31: -3 + 6 x 0.5
    EXPECT_EQ(f(m + 52), -11.0f);   // r2 & 3 = 3
    EXPECT_EQ(f(m + 56), -3.0f);    // r1 = 0
    EXPECT_FLOAT_EQ(GaugeAura::timer.get(ctx(), k_aura), 1.0f);
    // Restarting on another fighter restores the first one before boosting the second.
    call(ctx(), func_0033D250, 0u, k_mode, k_fighter2, 1u);
    EXPECT_EQ(f(k_fighter + 34796), 1.0f);
    EXPECT_EQ(f(k_fighter2 + 34796), 3.0f);
    // A missing particle spends the interval without a draw; the duration ends the aura.
    create_fails = true;
    calls.clear();
    // The restarted timer goes 2.5 + 3.0 - 2.5 = 3.0. Creation is tried before the draws, so its
    // failure uses up the interval but no random numbers.
    call(ctx(), func_0033D2F0, 0u, k_aura, 3.0f);
    EXPECT_EQ(of(k_random).size(), 0u);
    EXPECT_FLOAT_EQ(GaugeAura::timer.get(ctx(), k_aura), 3.0f);
    // The elapsed time reaches 3.0 + 3.0 = 6.0, exactly the duration, and that is enough to end
    // the aura.
    call(ctx(), func_0033D2F0, 0u, k_aura, 3.0f);
    EXPECT_EQ(GaugeAura::active.get(ctx(), k_aura), 0);
    EXPECT_EQ(f(k_fighter2 + 34796), 1.0f);
    // Other codes change nothing; the release method restores an active aura's fighter.
    call(ctx(), func_0033D250, 0u, k_mode, k_fighter, 2u);
    EXPECT_EQ(GaugeAura::active.get(ctx(), k_aura), 0);
    call(ctx(), func_0033D250, 0u, k_mode, k_fighter, 1u);
    // Releasing the mode during an active aura must put the rate back and clear the fighter, or
    // the boost would outlive the mode.
    call(ctx(), func_0033EC50, 0u, k_mode);
    EXPECT_EQ(f(k_fighter + 34796), 1.0f);
    EXPECT_EQ(GaugeAura::fighter.get(ctx(), k_aura), 0u);
}

TEST_F(ProjectileTest, EventsSearchRoundRobinAndFallBackToTheBase) {
    // Marking the first two records busy forces the search past its starting index.
    PR::active.set(ctx(), projectile(0), 1);
    PR::active.set(ctx(), projectile(1), 1);
    event(405, k_place);
    EXPECT_EQ(PR::active.get(ctx(), projectile(2)), 1);
    // The index moves on by one from where the search began, not to the record after the one
    // taken. Starting at 0 the search takes record 2 and leaves 1; starting at 1 it takes record 3
    // and leaves 2.
    EXPECT_EQ(ProjectileMode::projectile_index.get(ctx(), k_mode), 1u);
    EXPECT_EQ(of(k_create).at(0).a[1], 392u);
    EXPECT_EQ(PR::lifetime.get(ctx(), projectile(2)), 9.0f);
    event(406, k_place);
    EXPECT_EQ(PR::active.get(ctx(), projectile(3)), 1);
    // Events 405 and 406 differ here in the lifetime word they use, 9 against 12.
    EXPECT_EQ(PR::lifetime.get(ctx(), projectile(3)), 12.0f);
    EXPECT_EQ(ProjectileMode::projectile_index.get(ctx(), k_mode), 2u);
    // With all sixteen busy the event creates nothing, and the index stays at 2.
    for (u32 i = 0; i < 16; ++i) PR::active.set(ctx(), projectile(i), 1);
    calls.clear();
    event(405, k_place);
    EXPECT_EQ(of(k_create).size(), 0u);
    EXPECT_EQ(ProjectileMode::projectile_index.get(ctx(), k_mode), 2u);
    // 399 throws the object along the manager's facing.
    u32 obj = k_objects + 0x800;
    st<u32>(ctx(), obj + 144, k_obj_vt);
    identity(ctx(), obj);
    event(399, obj);
    EXPECT_EQ(ThrownObjectRecord::object.get(ctx(), thrown(0)), obj);
    // The manager's matrix is the identity, so its facing is +z and the throw speed of 2 appears
    // there.
    EXPECT_EQ(f(thrown(0) + ThrownObjectRecord::velocity + 8), 2.0f);
    EXPECT_EQ(ProjectileMode::thrown_index.get(ctx(), k_mode), 1u);
    event(394, obj);
    EXPECT_EQ(of(k_holder_set).at(0).a[0], k_mode + 3024);
    EXPECT_EQ(of(k_holder_set).at(0).a[2], 0u);
    event(398, obj);
    EXPECT_EQ(of(k_obj_battle).back().a[1], k_battle + 608);
    event(407, k_place);
    EXPECT_EQ(SpawnerRecord::active.get(ctx(), k_spawner), 1);
    // A code that the mode does not handle itself is passed on to the base handler, which receives
    // it as the third argument.
    event(47, 5u);
    EXPECT_EQ(of(k_base_event).at(0).a[2], 47u);
}

TEST_F(ProjectileTest, UpdateStepsRecordsOnTheBattleStepAndTheSpawnerOnFrameTime) {
    call(ctx(), func_0033E240, 0u, k_spawner, k_place, k_manager);
    call(ctx(), func_0033D250, 0u, k_mode, k_fighter, 1u);
    call(ctx(), func_0033D9A0, 0u, projectile(5), k_place, k_manager, 392u, 50.0f);
    calls.clear();
    call(ctx(), func_0033F130, 0u, k_mode, 0.5f);
    // The spawner advances by the frame time of 0.5, while the aura and the projectile take the
    // battle's 2.0.
    EXPECT_EQ(SpawnerRecord::elapsed.get(ctx(), k_spawner), 0.5f);
    EXPECT_EQ(GaugeAura::elapsed.get(ctx(), k_aura), 2.0f);
    EXPECT_EQ(PR::elapsed.get(ctx(), projectile(5)), 2.0f);
    EXPECT_EQ(of(k_holder_poll).size(), 1u);
    // Without a battle only the overlays step.
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    call(ctx(), func_0033F130, 0u, k_mode, 0.5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_overlays);
}

TEST_F(ProjectileTest, CompanionDrawsOnlyWhenAskedAndDestroys) {
    constexpr u32 comp = 0x001B0000, other_mode = 0x001C0000;
    call(ctx(), func_0033F530, 0u, comp, k_manager);
    // Written by hand because the faked base constructor stores nothing, and drawing needs the
    // manager to find the current mode.
    st<u32>(ctx(), comp + 4, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), comp + 20), 0x004DF100u);
    EXPECT_EQ(of(k_table_build).at(0).a[2], 0x004B9648u);
    ModeManager::mode.set(ctx(), k_manager, other_mode);
    call(ctx(), func_0033F480, 0u, comp, 1.0f);
    EXPECT_EQ(of(k_points).size(), 0u);
    // Setting this flag on the manager's current mode is what turns drawing on; the same call
    // before it drew nothing.
    GameMode::flags.set(ctx(), other_mode, 2);
    // The counted number is passed straight on as the last argument of the points call.
    answers[k_count] = 8;
    call(ctx(), func_0033F480, 0u, comp, 1.0f);
    ASSERT_EQ(of(k_points).size(), 1u);
    EXPECT_EQ(of(k_points)[0].a[2], 0x004A8ED0u);
    EXPECT_EQ(of(k_points)[0].a[3], 8u);
    call(ctx(), func_0033F590, 0u, comp, 1u);
    EXPECT_EQ(of(k_free).size(), 1u);
    // Destruction leaves a different table pointer behind from the one construction set, and the
    // flag of 1 also frees the memory.
    EXPECT_EQ(ld<u32>(ctx(), comp + 20), 0x004D08F0u);
}

// The Japanese records of the bodies that need no release's data: reached at their addresses.
TEST_F(ModesETest, JapaneseAccessorsAndEmptyMethodsRunAtTheirAddresses) {
    // These bodies call no services, so the Japanese table runs without any fakes.
    install_jp({});
    const struct { u32 address, a0, v0; } cases[] = {
        {0x003447A0, 0x1000, 0x1008},  // the projectile companion's table
        {0x003423A0, 0x1000, 0x77},    // empty methods leave $v0 alone
        {0x003423B0, 0x1000, 0x77},
        {0x00345B10, 0x1000, 0x77},    // the curve-shot mode's empty method
    };
    for (auto c : cases) {
        // The result register is preset so that an empty method can be recognised: 0x77 must
        // survive the call, while the accessor replaces it with its argument plus 8.
        set_reg(ctx(), V0, 0x77);
        call_ptr(ctx(), c.address, 0u, c.a0);
        EXPECT_EQ(reg(ctx(), V0), c.v0) << std::hex << c.address;
    }
}

// The Japanese projectile mode: the fields up to the spawner 256 bytes further on, those after it
// 272 (the spawner has its flag at +864), the Japanese class table, data words and callees.
class JapaneseProjectileTest : public ProjectileTest {
protected:
    // Each Japanese callee and the European address the fixture's side effects know it by, beside
    // the pairs every mapped fixture fakes (jp_shared_callees).
    const std::map<u32, u32> jp_callees = {
        {jp_holder_reset, k_holder_reset}, {jp_holder_release, k_holder_release}, {jp_holder_poll, k_holder_poll},
        {jp_holder_set, k_holder_set}, {0x002AF0D0, k_sixteen},
        {0x00147DD0, k_row_of}, {0x00147DA0, k_unit}, {0x002AFF20, k_scale}, {0x0031EAD0, k_radius},
        {0x001E1430, k_row_copy}, {0x001E1340, k_translation}, {0x001483D0, k_angles}, {0x0031E710, k_contacts}};
    // Two shifted bases: front for offsets up to the spawner, back for those behind it. The extra
    // 16 bytes between them make room for the flag at the spawner's +864.
    static constexpr u32 front = k_mode + 256, back = k_mode + 272, jp_spawner = front + ProjectileMode::spawner,
                         jp_aura = back + ProjectileMode::aura;
    void SetUp() override {
        // The European set-up runs first for its tables, markers and answers, and also builds a
        // European mode at k_mode. The install that follows switches the release, and the mode is
        // built again over the same memory.
        ProjectileTest::SetUp();
        install_jp_mapped(jp_callees, {k_free, k_copy, k_vec_mat_sdk, k_default, k_rot_y, k_create, k_pool_owner, k_obj_release,
                      k_obj_busy, k_obj_time, k_obj_place, k_obj_battle, k_slot_end, k_slot_init});
        // The Japanese tuning words lie at other addresses and must be written separately; the
        // European ones set earlier are not read from these places.
        const std::pair<u32, f32> floats[] = {{0x004BAA20, 2.0f}, {0x004BAA38, 1.0f}, {0x004BAA40, 50.0f},
                                              {0x004BAA48, 100.0f}, {0x004BAA50, 80.0f}, {0x004BAA28, 2.0f},
                                              {0x004BAA30, 4.0f}, {0x004BAA70, 6.0f}, {0x004BAA78, 2.5f},
                                              {0x004BAE30, 1.0f}, {0x004BAE38, 3.0f}, {0x004BFF00, 9.0f},
                                              {0x004BFF08, 12.0f}, {0x00506DB8, 0.25f}, {0x00506DB4, 0.5f}};
        for (auto [at, v] : floats) st_f(ctx(), at, v);  // no poll: test set-up
        // The European word is cleared, so that a body reading it in the Japanese release fails.
        st<u32>(ctx(), battle_state_ptr.eu, 0);
        st<u32>(ctx(), battle_state_ptr.jp, k_battle);
        // Non-zero leftovers in the flag and the index, so that the test can tell whether
        // construction really clears them.
        st<u8>(ctx(), jp_spawner + 864, 0xFF);
        st<u32>(ctx(), back + ProjectileMode::projectile_index.offset, 7);
        // Called by its guest address, as the Japanese bodies are found through the installed
        // table. The constructor returns the mode it was given.
        EXPECT_EQ(call_ptr(ctx(), 0x00344420, 0u, k_mode, k_manager), k_mode);
        GameMode::owner.set(ctx(), k_mode, k_manager);
        calls.clear();
    }
};

TEST_F(JapaneseProjectileTest, ConstructionReleaseAndEventsUseTheJapaneseLayout) {
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004E5AB0u);
    EXPECT_EQ(ld<u8>(ctx(), jp_spawner + 864), 0);
    EXPECT_EQ(ld<u32>(ctx(), back + ProjectileMode::projectile_index.offset), 0u);
    // Checking the last of the sixteen projectiles shows that the shifted array was initialised to
    // its end.
    EXPECT_EQ(f(back + ProjectileMode::projectiles + PR::size * 15 + PR::matrix), 1.0f);

    // Event 405 launches the next projectile for the Japanese lifetime, with the Japanese w.
    call_ptr(ctx(), 0x00344060, 0u, k_mode, k_place, 405u);
    u32 p0 = back + ProjectileMode::projectiles;
    EXPECT_EQ(PR::active.get(ctx(), p0), 1);
    EXPECT_EQ(PR::lifetime.get(ctx(), p0), 9.0f);
    EXPECT_EQ(f(p0 + PR::velocity + 12), 0.25f);
    EXPECT_EQ(of(k_create).at(0).a[1], 392u);
    EXPECT_EQ(ld<u32>(ctx(), back + ProjectileMode::projectile_index.offset), 1u);

    // The spawner starts by ending its slot, and its flag follows the slot's windows.
    calls.clear();
    call_ptr(ctx(), 0x00344060, 0u, k_mode, k_place, 407u);
    EXPECT_EQ(SpawnerRecord::active.get(ctx(), jp_spawner), 1);
    // This differs from the European spawner, which initialises its slot at the start. Here the
    // slot is ended first and initialised later by the step.
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_TRUE(of(k_slot_init).empty());
    // Setting the elapsed time directly puts the next step past both KA and KB at once.
    SpawnerRecord::elapsed.set(ctx(), jp_spawner, 5.0f);
    calls.clear();
    call_ptr(ctx(), 0x003430F0, 0u, jp_spawner, k_mode, 1.0f);
    EXPECT_EQ(of(k_slot_init).size(), 1u);  // past KA with the flag clear
    EXPECT_EQ(of(k_slot_end).size(), 1u);   // past KB
    answers[k_contacts] = 1;
    // A fake looks for an answer under its own address before the European one, so both entries
    // hold the same value.
    answers[0x0031E710] = 1;
    calls.clear();
    call_ptr(ctx(), 0x003430F0, 0u, jp_spawner, k_mode, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), jp_spawner + 864), 1);
    EXPECT_TRUE(of(k_slot_init).empty());  // the flag holds the KA window back
    // One end comes from the contact and the other from the KB window, which the flag does not
    // hold back.
    EXPECT_EQ(of(k_slot_end).size(), 2u);

    // The aura at +3304 boosts with the Japanese factor; the release restores the normal one and
    // clears the spawner's flag with it.
    call_ptr(ctx(), 0x003423C0, 0u, k_mode, k_fighter, 1u);
    EXPECT_EQ(GaugeAura::active.get(ctx(), jp_aura), 1);
    EXPECT_EQ(f(k_fighter + 34796), 3.0f);
    calls.clear();
    // One release call has to undo everything: the fighter's rate, the spawner with its flag, then
    // the holder and the base.
    call_ptr(ctx(), 0x00343E60, 0u, k_mode);
    EXPECT_EQ(f(k_fighter + 34796), 1.0f);
    EXPECT_EQ(SpawnerRecord::active.get(ctx(), jp_spawner), 0);
    EXPECT_EQ(ld<u8>(ctx(), jp_spawner + 864), 0);
    EXPECT_EQ(of(jp_holder_release).at(0).a[0], back + ProjectileMode::holder);
    EXPECT_EQ(of(jp_mode_release).size(), 1u);
}

}  // namespace
}  // namespace modes_e_test
