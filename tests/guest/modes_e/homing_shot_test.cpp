// The homing shot over host-computed vector services: directed and spread launches, fade-in,
// the accelerate and home phases at their boundaries, the speed limit, contact and age end.
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

using namespace guest::modes_e;

// Addresses of the services that the shot code calls directly. SetUp installs a recording fake at
// these addresses, and effects() compares against the same constants, so a new service has to be
// added both here and to the install list.
constexpr u32 k_copy = 0x0013ADA0, k_row_of = 0x00147BD0, k_unit = 0x00147BA0, k_vec_mat_sdk = 0x001064F8,
              k_random = 0x00194460, k_default = 0x0013AEA0, k_rot_z = 0x0013AD00, k_rot_x = 0x00180B40,
              k_product = 0x002ABB90, k_vec_mat = 0x002ACE80, k_set_row3 = 0x00164B80, k_take_slot = 0x00318060,
              k_slot_sphere = 0x00319D70, k_sphere_of = 0x00319D60, k_normalise = 0x002AD410, k_look_at = 0x00147BE0,
              k_effect = 0x0023C3F0, k_sound_at = 0x001E8040, k_sound = 0x001E8010, k_scale = 0x002ACFD0,
              k_sum = 0x002AD0F0, k_identity = 0x002AC130;
// Made-up addresses for virtual methods. They are reached through the tables that SetUp writes
// into guest memory, so they need both a table entry and an installed fake.
constexpr u32 k_create = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_place = 0x00D00020, k_obj_command = 0x00D00030,
              k_obj_release = 0x00D00040, k_slot_end = 0x00D00050;
// The synthetic records lie 64 KiB apart, which leaves room for large offsets such as the pool's
// +30272 without one record running into the next.
constexpr u32 k_shot = 0x00100000, k_manager = 0x00110000, k_object = 0x00120000, k_slot = 0x00130000,
              k_pool = 0x00140000, k_battle = 0x00150000, k_place = 0x00160000, k_el = 0x00170000,
              k_target = 0x00180000, k_mode = 0x00190000, k_mgr_matrix = 0x001A0000;
constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100, k_slot_vt = 0x00D10200;
// Tuning values that SetUp writes to guest memory. The tests pin their roles: K0 is a directed
// shot's starting age, homing runs from K1 until K0, the target is followed before K2, K4 is the
// gain in speed per unit of time and K5 the limit.
constexpr f32 k0 = 40.0f, k1 = 10.0f, k2 = 30.0f, k3 = 2.0f, k4 = 0.1f, k5 = 5.0f;

// Runs the shot code on a single record, k_shot. A test launches it with spawn(), advances it with
// step(), then reads the outcome from the record or from the recorded calls. The matrix and vector
// fakes compute real results, because positions and velocities in guest memory depend on them.
class HomingTest : public ModesETest {
protected:
    static void identity(GuestContext* c, u32 m) {
        for (u32 i = 0; i < 16; ++i) st_f(c, m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
    }
    // Runs before the fake looks up its return value, so an answer stored here is returned by the
    // same call. That is how a result can depend on the arguments.
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c), a1 = arg<1>(c), a2 = arg<2>(c);
        if (entry == k_default || entry == k_identity) identity(c, a0);
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 16) st128(c, a0 + k, ld128(c, a1 + k));  // no poll: host fake
        if (entry == k_row_of) answers[k_row_of] = a0 + 48;
        if (entry == k_unit) vec(a0, 0.0f, 0.0f, 0.0f, 1.0f);
        if (entry == k_set_row3) st128(c, a0 + 48, ld128(c, a1));
        if (entry == k_sphere_of) answers[k_sphere_of] = a0 + 32;
        // The two transforms differ in argument order: k_vec_mat takes output, vector, matrix,
        // while k_vec_mat_sdk takes output, matrix, vector.
        if (entry == k_vec_mat_sdk || entry == k_vec_mat) {
            u32 m = entry == k_vec_mat ? a2 : a1, v = entry == k_vec_mat ? a1 : a2;
            // The sums gather in a local array, so the output may be the same memory as the input
            // vector.
            f32 r[4] = {};
            // Row vector times matrix: row 3, the translation, is weighted by the vector's w. A w
            // of 0 gives a pure direction.
            for (u32 j = 0; j < 4; ++j)  // no poll: host fake
                for (u32 k = 0; k < 4; ++k) r[j] += ld_f(c, v + 4 * k) * ld_f(c, m + 16 * k + 4 * j);  // no poll: host fake
            for (u32 j = 0; j < 4; ++j) st_f(c, a0 + 4 * j, r[j]);  // no poll: host fake
        }
        // Normalises x, y and z in place and leaves w alone. The length is the divisor, so the
        // vector must not be zero.
        if (entry == k_normalise) {
            f32 n = 0;
            for (u32 k = 0; k < 3; ++k) n += ld_f(c, a0 + 4 * k) * ld_f(c, a0 + 4 * k);  // no poll: host fake
            n = __builtin_sqrtf(n);
            for (u32 k = 0; k < 3; ++k) st_f(c, a0 + 4 * k, ld_f(c, a0 + 4 * k) / n);  // no poll: host fake
        }
        // The factor arrives in fpr[12], the first float argument, which a recorded call shows as
        // f[0]. All four components are scaled, w included.
        if (entry == k_scale)
            for (u32 k = 0; k < 4; ++k) st_f(c, a0 + 4 * k, ld_f(c, a1 + 4 * k) * c->fpr[12]);  // no poll: host fake
        if (entry == k_sum)
            for (u32 k = 0; k < 4; ++k) st_f(c, a0 + 4 * k, ld_f(c, a1 + 4 * k) + ld_f(c, a2 + 4 * k));  // no poll: host fake
    }
    void SetUp() override {
        install({k_copy, k_row_of, k_unit, k_vec_mat_sdk, k_random, k_default, k_rot_z, k_rot_x, k_product, k_vec_mat,
                 k_set_row3, k_take_slot, k_slot_sphere, k_sphere_of, k_normalise, k_look_at, k_effect, k_sound_at,
                 k_sound, k_scale, k_sum, k_identity, k_create, k_pool_owner, k_obj_place, k_obj_command,
                 k_obj_release, k_slot_end});
        // The manager keeps its table pointer at +276, the object at +144 and the slot at +624.
        // The offsets written into each table select the virtual method.
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 216, k_create);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        ModeManager::matrix.set(ctx(), k_manager, k_mgr_matrix);
        identity(ctx(), k_mgr_matrix);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 104, k_obj_command);
        st<u32>(ctx(), k_obj_vt + 116, k_obj_place);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        st<u32>(ctx(), battle_state_ptr, k_battle);
        // A recognisable marker: the contact test expects this word as the effect's first
        // argument.
        st<u32>(ctx(), k_battle + 692, 0x99);
        const f32 ks[] = {k0, k1, k2, k3, k4, k5};
        // Parallel to ks, so K0 goes to 0x004B4300 and K1 to the lower 0x004B42F8. The addresses
        // are not in ascending order.
        const u32 at[] = {0x004B4300, 0x004B42F8, 0x004B4308, 0x004B4318, 0x004B4310, 0x004B4320};
        for (u32 i = 0; i < 6; ++i) st_f(ctx(), at[i], ks[i]);  // no poll: test set-up
        st_f(ctx(), 0x004FFF88, 1.0f);
        st_f(ctx(), k_pool + 30272, 4.0f);
        identity(ctx(), k_place);
        vec(k_place + 48, 1.0f, 2.0f, 3.0f);
        // The element's point and the target differ only in x, 100 against 50, so the x of the
        // stored target shows which of them it came from.
        vec(k_el + 112, 100.0f, 2.0f, 3.0f);
        vec(k_target, 50.0f, 2.0f, 3.0f);
        answers[k_create] = k_object;
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        call(ctx(), func_00343420, 0u, k_shot);
        // Set after the initialising call, so that nothing it writes to the record can replace the
        // two sound numbers.
        HomingShot::sound_at.set(ctx(), k_shot, 5);
        HomingShot::sound.set(ctx(), k_shot, 6);
    }
    // The kind is passed as 0x10000 + 77 to show that creation receives only the low halfword, 77.
    void spawn(u32 directed) {
        call(ctx(), func_003421B0, 0u, k_shot, k_manager, k_el, k_target, k_place, 0x10000u + 77, directed);
    }
    void step(f32 dt) { call(ctx(), func_00341B20, 0u, k_shot, k_mode, dt); }
    // Alpha is the w of the vector that the last object command pointed to. It is read from guest
    // memory after the call, and at least one command must have been recorded.
    f32 alpha_of_last() { return ld_f(ctx(), of(k_obj_command).back().a[2] + 12); }
};

TEST_F(HomingTest, DirectedShotFliesAlongTheFacingAndFadesFromK0) {
    spawn(1);
    EXPECT_EQ(HomingShot::active.get(ctx(), k_shot), 1);
    EXPECT_EQ(of(k_create).at(0).a[1], 77u);
    EXPECT_EQ(HomingShot::age.get(ctx(), k_shot), k0);
    EXPECT_EQ(ld_f(ctx(), k_shot + 48 + 8), k5);  // (0, 0, 1) through the identity facing
    EXPECT_EQ(ld_f(ctx(), k_shot + 48 + 12), 1.0f);
    EXPECT_EQ(HomingShot::slot.get(ctx(), k_shot), k_slot);
    EXPECT_EQ(of(k_slot_sphere).at(0).f[0], 4.0f);
    EXPECT_EQ(alpha_of_last(), 0.0f);
    calls.clear();
    // The age goes from 40 to 43, three units past K0, which gives an alpha of 0.1.
    step(3.0f);
    EXPECT_FLOAT_EQ(alpha_of_last(), 0.1f);
    // At the speed limit it stays there: K5 + K4 x 3 is clamped back to K5.
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_shot + 48 + 8), k5);
    // The launch z of 3 plus three time units at speed 5 gives 18.
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_shot + 32 + 8), 3.0f + 3.0f * k5);
    // The slot's matrix starts at +560, so +56 within it is the z of its translation row. The slot
    // follows the shot in the same step.
    EXPECT_EQ(ld_f(ctx(), k_slot + 560 + 56), ld_f(ctx(), k_shot + 32 + 8));
}

// The directed flag is tested on the whole register; the record keeps only its low byte.
TEST_F(HomingTest, TheDirectedFlagIsTheWholeRegister) {
    // 0x100 separates the two readings: the register is non-zero, so the shot is directed, yet the
    // stored low byte is 0.
    const struct {
        u32 flag;
        bool directed;
        u8 stored;
    } cases[] = {{0x100, true, 0}, {0x101, true, 1}, {0x80000000u, true, 0}, {0, false, 0}};
    for (const auto& c : cases) {
        calls.clear();
        spawn(c.flag);
        // Only the spread launch draws random numbers, so an empty list means that the directed
        // path was taken.
        EXPECT_EQ(of(k_random).empty(), c.directed) << c.flag;
        EXPECT_EQ(HomingShot::age.get(ctx(), k_shot), c.directed ? k0 : 0.0f) << c.flag;
        EXPECT_EQ(HomingShot::directed.get(ctx(), k_shot), c.stored) << c.flag;
    }
}

TEST_F(HomingTest, SpreadShotPhasesAtTheirBoundaries) {
    spawn(0);
    EXPECT_EQ(of(k_random).size(), 3u);
    EXPECT_EQ(HomingShot::age.get(ctx(), k_shot), 0.0f);
    // The phase is chosen by the age after the step: 9 + 1 = 10 already homes and 38 + 1 = 39
    // still does, but 39 + 1 = 40 does not. Homing therefore covers K1 up to, but not including,
    // K0.
    const struct {
        f32 age_before, dt;
        bool homes;
    } cases[] = {{9.0f, 1.0f, true}, {8.0f, 1.0f, false}, {39.0f, 1.0f, false}, {38.0f, 1.0f, true}};
    for (const auto& c : cases) {
        calls.clear();
        // Velocity and position are reset for each case, so that an earlier homing step cannot
        // affect a later one.
        vec(k_shot + 48, 0.0f, 0.0f, 1.0f, 1.0f);
        vec(k_shot + 32, 0.0f, 2.0f, 3.0f);
        HomingShot::age.set(ctx(), k_shot, c.age_before);
        step(c.dt);
        // The vector sum serves as the sign of homing, since these steps call it in that phase
        // alone.
        EXPECT_EQ(!of(k_sum).empty(), c.homes) << c.age_before;
    }
    // Before K2 the target follows the element record; after it the stored one is kept.
    vec(k_shot + 16, 50.0f, 2.0f, 3.0f);
    // The late age comes first because the step from 20 overwrites the stored target; in the other
    // order the 50 would already be gone.
    HomingShot::age.set(ctx(), k_shot, 30.0f);
    step(1.0f);
    EXPECT_EQ(ld_f(ctx(), k_shot + 16), 50.0f);
    HomingShot::age.set(ctx(), k_shot, 20.0f);
    step(1.0f);
    EXPECT_EQ(ld_f(ctx(), k_shot + 16), 100.0f);
}

TEST_F(HomingTest, ContactBeatsTheAgeEnd) {
    spawn(0);
    // The step to 120.5 passes the age end while the contact flag is also set. The effect and
    // sounds below show that contact is handled first.
    HomingShot::age.set(ctx(), k_shot, 119.5f);
    HitVolume::hit_b.set(ctx(), k_slot, 1);
    calls.clear();
    step(1.0f);
    auto effect = of(k_effect);
    ASSERT_EQ(effect.size(), 1u);
    EXPECT_EQ(effect[0].a[0], 0x99u);
    EXPECT_EQ(effect[0].a[2], 43u);
    EXPECT_EQ(ld_f(ctx(), effect[0].a[1] + 48), 1.0f);
    EXPECT_EQ(of(k_sound_at).at(0).a[1], 5u);
    EXPECT_EQ(of(k_sound).at(0).a[1], 6u);
    EXPECT_EQ(HomingShot::active.get(ctx(), k_shot), 0);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);

    // Without contact the age ends it quietly; a new spawn cuts an active shot off quietly too.
    spawn(0);
    // Both launches receive the same slot from the fake, so the earlier contact flag has to be
    // cleared by hand.
    HitVolume::hit_b.set(ctx(), k_slot, 0);
    HomingShot::age.set(ctx(), k_shot, 119.5f);
    calls.clear();
    step(1.0f);
    EXPECT_TRUE(of(k_effect).empty());
    EXPECT_EQ(HomingShot::active.get(ctx(), k_shot), 0);
    spawn(0);
    calls.clear();
    spawn(1);
    // The launch over an active shot releases the old object once, without the effect or sounds
    // that a contact brings.
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_TRUE(of(k_effect).empty());
    EXPECT_TRUE(of(k_sound).empty());
}

TEST_F(HomingTest, FailedCreationOrNoPool) {
    // With no object the launch gives up before its random draws and leaves the record inactive.
    answers[k_create] = 0;
    spawn(0);
    EXPECT_EQ(HomingShot::active.get(ctx(), k_shot), 0);
    EXPECT_TRUE(of(k_random).empty());
    answers[k_create] = k_object;
    // A missing pool is not fatal: the shot is active with slot 0, and its step skips the sphere
    // lookup but still places the object.
    answers[k_pool_owner] = 0;
    spawn(1);
    EXPECT_EQ(HomingShot::active.get(ctx(), k_shot), 1);
    EXPECT_EQ(HomingShot::slot.get(ctx(), k_shot), 0u);
    calls.clear();
    step(1.0f);
    EXPECT_TRUE(of(k_sphere_of).empty());
    EXPECT_EQ(of(k_obj_place).size(), 1u);
}

}  // namespace
}  // namespace modes_e_test
