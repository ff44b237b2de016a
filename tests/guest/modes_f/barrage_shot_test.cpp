// The barrage shot: set-up, the spawn with and without a slot pool or its own parameters, and the
// single launch's offset and tilt from its three random draws.
#include "guest/modes_f/modes_f.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

constexpr u32 k_identity = 0x002AC130, k_origin = 0x00147B10, k_take_slot = 0x00318060, k_slot_place = 0x00319D70,
              k_random = 0x00194460, k_default = 0x0013AEA0, k_set_row3 = 0x00164B80, k_copy = 0x0013ADA0,
              k_rot_x = 0x00180B40, k_product = 0x002ABB90;
// These addresses are invented for the test. SetUp stores them in fake vtables, so a virtual call
// made by the code under test ends in a recorder.
constexpr u32 k_create = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_place = 0x00D00020, k_obj_command = 0x00D00030,
              k_obj_time = 0x00D00040, k_obj_release = 0x00D00050, k_slot_end = 0x00D00060;
constexpr u32 k_shot = 0x00100000, k_fighter = 0x00110000, k_object = 0x00120000, k_slot = 0x00130000,
              k_pool = 0x00140000, k_battle = 0x00150000, k_matrix = 0x00160000, k_params = 0x00170000,
              k_world = 0x00180000, k_mode = 0x00190000;
constexpr u32 k_fighter_vt = 0x00D10000, k_mgr_vt = 0x00D10100, k_obj_vt = 0x00D10200, k_slot_vt = 0x00D10300;

class BarrageShotTest : public ModesETest {
protected:
    // Each call of the random routine consumes the next value. `at` throws if a launch draws more
    // often than the test supplied, so a launch test has to fill in three values and rewind
    // `next_draw`.
    std::vector<u32> draws;
    size_t next_draw = 0;
    void effects(GuestContext* c, u32 entry) override {
        if (entry == k_random) answers[k_random] = draws.at(next_draw++);
        // Words 0, 5, 10 and 15 form the diagonal of a 4x4 matrix, so this writes the identity.
        if (entry == k_default || entry == k_identity)
            for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        // Row 3, at byte 48, is the translation row, and all four components are copied, the
        // fourth included.
        if (entry == k_set_row3) st128(c, arg<0>(c) + 48, ld128(c, arg<1>(c)));
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 16) st128(c, arg<0>(c) + k, ld128(c, arg<1>(c) + k));  // no poll: host fake
    }
    void SetUp() override {
        install({k_identity, k_origin, k_take_slot, k_slot_place, k_random, k_default, k_set_row3, k_copy, k_rot_x,
                 k_product, k_create, k_pool_owner, k_obj_place, k_obj_command, k_obj_time, k_obj_release,
                 k_slot_end});
        st<u32>(ctx(), k_fighter + 12, k_fighter_vt);
        st<u32>(ctx(), k_fighter_vt + 384, k_create);
        // The fighter holds its manager part at +128, and the vtable word of that part is at +276
        // within it.
        st<u32>(ctx(), k_fighter + 128 + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 100, k_obj_time);
        st<u32>(ctx(), k_obj_vt + 104, k_obj_command);
        st<u32>(ctx(), k_obj_vt + 116, k_obj_place);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        st<u32>(ctx(), battle_state_ptr, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x66);
        st_f(ctx(), 0x004B42B0, 2.0f);
        st_f(ctx(), 0x004B42B8, 3.0f);
        // 30272 is 30160 + 112, so this 6.0 is also the word at +112 of the pool's own parameter
        // block, which a spawn without parameters copies to the slot.
        st_f(ctx(), k_pool + 30272, 6.0f);
        // The fourth component is 0.5 instead of 1.0, so a row handed on unchanged can be told
        // from one rebuilt as a point.
        vec(k_matrix + 48, 1.0f, 2.0f, 3.0f, 0.5f);
        answers[k_create] = k_object;
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        call(ctx(), func_00347420, 0u, k_shot);
        // Of the values 7 to 13, the third ends up as the shot's kind (9) and the last as its
        // stage sound (13).
        call(ctx(), func_00346270, 0u, k_shot, 7u, 8u, 9u, 10u, 11u, 12u, 13u);
    }
    // A `params` of 0 makes the shot use the pool's parameter block. The 0.25 is expected back as
    // the time given to the created object.
    void spawn(u32 params) { call(ctx(), func_00345F20, 0u, k_shot, k_fighter, k_matrix, params, 0.25f); }
};

// The constructor answers the shot itself, whatever its callees leave in $a0.
TEST_F(BarrageShotTest, TheConstructorReturnsTheShot) {
    // SetUp has already constructed and set up this shot, so the checks below see what a second
    // construction writes over it.
    call(ctx(), func_00347420, 0u, k_shot);
    EXPECT_EQ(reg(ctx(), V0), k_shot);
    EXPECT_EQ(ld_f(ctx(), k_shot + 92), 1.0f);
    EXPECT_EQ(BarrageShot::hit_sound.get(ctx(), k_shot), -1);
}

TEST_F(BarrageShotTest, SpawnCreatesPlacesAndTakesASlot) {
    EXPECT_EQ(BarrageShot::kind.get(ctx(), k_shot), 9);
    EXPECT_EQ(BarrageShot::stage_sound.get(ctx(), k_shot), 13);
    st<u32>(ctx(), k_pool + 30160 + 108, 0x11111111);  // the halfwords +108 and +110
    // The pool's block and the caller's block hold different patterns, so the words found in the
    // slot show which one was copied.
    st<u32>(ctx(), k_params + 108, 0x33333333);
    st<u32>(ctx(), k_params + 112, 0x22222222);
    // The order matters: the first pass leaves the shot active, which is why the second pass must
    // release a slot before it takes a new one.
    for (u32 params : {0u, k_params}) {  // no poll: test loop
        calls.clear();
        spawn(params);
        auto create = of(k_create);
        ASSERT_EQ(create.size(), 1u);
        EXPECT_EQ(create[0].a[1], 9u);
        EXPECT_EQ(create[0].a[3], 0x66u);
        EXPECT_EQ(create[0].a[4], k_battle + 608);
        EXPECT_EQ(BarrageShot::active.get(ctx(), k_shot), 1);
        EXPECT_EQ(BarrageShot::slot.get(ctx(), k_shot), k_slot);
        EXPECT_EQ(BarrageShot::distance.get(ctx(), k_shot), 2.0f);
        EXPECT_EQ(of(k_obj_time).at(0).f[0], 0.25f);
        EXPECT_EQ(of(k_obj_command).at(0).a[1], 3u);
        EXPECT_EQ(ld<u32>(ctx(), k_slot + 640 + 108), params == 0 ? 0x11111111u : 0x33333333u);
        // 0x40C00000 is the bit pattern of 6.0, the value SetUp stored at +112 of the pool's
        // block.
        EXPECT_EQ(ld<u32>(ctx(), k_slot + 640 + 112), params == 0 ? 0x40C00000u : 0x22222222u);
        auto place = of(k_slot_place);
        ASSERT_EQ(place.size(), 1u);
        // The size stays 6.0 in both passes: it comes from the pool even when the caller brings
        // its own parameters.
        EXPECT_EQ(place[0].f[0], 6.0f);
        EXPECT_EQ(ld_f(ctx(), place[0].a[1] + 12), 0.5f);  // the translation row as stored
        EXPECT_EQ(ld_f(ctx(), k_slot + 560 + 56), 3.0f);
        // The second spawn releases the first shot's slot and object.
        EXPECT_EQ(of(k_slot_end).size(), params == 0 ? 0u : 1u);
    }
}

TEST_F(BarrageShotTest, SpawnWithoutObjectOrPool) {
    // With no pool the shot still becomes active; it only goes without a slot, and none is asked
    // for.
    answers[k_pool_owner] = 0;
    spawn(0);
    EXPECT_EQ(BarrageShot::active.get(ctx(), k_shot), 1);
    EXPECT_EQ(BarrageShot::slot.get(ctx(), k_shot), 0u);
    EXPECT_TRUE(of(k_take_slot).empty());
    calls.clear();
    answers[k_create] = 0;
    spawn(0);
    EXPECT_EQ(of(k_obj_release).size(), 1u);  // the active shot was released first
    EXPECT_EQ(BarrageShot::active.get(ctx(), k_shot), 0);
    EXPECT_EQ(BarrageShot::object.get(ctx(), k_shot), 0u);
    EXPECT_TRUE(of(k_obj_place).empty());
}

TEST_F(BarrageShotTest, SingleLaunchOffsetAndAngleFromDraws) {
    st<u32>(ctx(), k_fighter + 1040, k_world);
    const f32 pi = 3.14159274f;
    // The two draws are the ends of the random range. They give x from -5 to 5, z from -30 to -40
    // and a tilt from -45 to -54 degrees.
    const struct {
        u32 draw;
        f32 x, z, angle;
    } cases[] = {{0u, -5.0f, -30.0f, -0.25f * pi}, {0xFFFFFFFFu, 5.0f, -40.0f, -0.3f * pi}};
    for (const auto& c : cases) {
        calls.clear();
        draws = {c.draw, c.draw, c.draw};
        // Without the rewind the index would stand at 3 after the first case, and the next draw
        // would throw.
        next_draw = 0;
        call(ctx(), func_00346B20, 0u, k_mode, k_fighter);
        auto set = of(k_set_row3);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), set[0].a[1]), c.x);
        EXPECT_EQ(ld_f(ctx(), set[0].a[1] + 4), -70.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), set[0].a[1] + 8), c.z);
        auto rot = of(k_rot_x);
        ASSERT_EQ(rot.size(), 1u);
        EXPECT_FLOAT_EQ(ld_f(ctx(), rot[0].a[1]), c.angle);
        auto products = of(k_product);
        ASSERT_EQ(products.size(), 2u);
        // The first product's result is the left operand of the second, and the second's result is
        // the matrix the object is placed with.
        EXPECT_EQ(products[1].a[1], products[0].a[0]);
        EXPECT_EQ(of(k_copy).at(0).a[1], of(k_default).at(0).a[0]);
        auto spawn_create = of(k_create);
        ASSERT_EQ(spawn_create.size(), 1u);
        EXPECT_EQ(of(k_obj_place).at(0).a[1], products[1].a[0]);
        EXPECT_EQ(of(k_obj_time).at(0).f[0], 0.0f);
    }
    // Draws of 0 and 1 apart: x takes the second, z the first.
    calls.clear();
    // Only the first draw is at its top end, so z moves to -40 while x stays at -5.
    draws = {0xFFFFFFFFu, 0u, 0u};
    next_draw = 0;
    call(ctx(), func_00346B20, 0u, k_mode, k_fighter);
    EXPECT_FLOAT_EQ(ld_f(ctx(), of(k_set_row3)[0].a[1]), -5.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), of(k_set_row3)[0].a[1] + 8), -40.0f);
}

}  // namespace
}  // namespace modes_e_test
