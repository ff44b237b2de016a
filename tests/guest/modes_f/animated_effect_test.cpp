// The animated-effect mode and its companion over faked effect-table services: construction,
// set-up, the two events, the frame update with and without a battle, and the companion's
// element lookup and posing.
#include "guest/modes_f/modes_f.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// Guest addresses of the replaced callees. The mode keeps a table of effect entries and one entry
// on its own, and both are driven through these services, so the tests check which service got
// which record and arguments.
constexpr u32 k_mode_ctor = 0x001E87D0, k_identity = 0x002AC130, k_table_setup = 0x00327AB0,
              k_entry_setup = 0x003284C0, k_entry_start = 0x00327F20, k_shots = 0x003271B0,
              k_table_start = 0x00327900, k_table_step = 0x00327270, k_entry_step = 0x00327B90,
              k_table_release = 0x00327860, k_entry_release = 0x00327EC0, k_table_stop = 0x00327840,
              k_base_event = 0x001E8090, k_base_release = 0x001E7100, k_overlays = 0x001E85F0,
              k_comp_base = 0x001E8730, k_table_build = 0x0030A380, k_points = 0x001E8100, k_count = 0x001E8950,
              k_by_name = 0x00151580, k_pose = 0x00157950;
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_object = 0x00120000, k_battle = 0x00130000,
              k_comp = 0x00140000;

// Constructs the mode with the real constructor over faked callees. The effects hook supplies the
// element indices for the companion and keeps what was posed.
class AnimatedEffectTest : public ModesETest {
protected:
    // The answers to the name lookups in call order. A lookup beyond the end of the list is
    // answered with its own call number, so a test that leaves it empty still gets distinct
    // indices.
    std::vector<u16> indices;
    void effects(GuestContext* c, u32 entry) override {
        if (entry == k_identity)
            for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        if (entry == k_by_name) {
            // The current call is already recorded when this runs, so the count minus one is its
            // index from zero.
            u32 n = (u32)(of(k_by_name).size() - 1);
            answers[k_by_name] = n < indices.size() ? indices[n] : n;
        }
        if (entry == k_pose)
            for (u32 k = 0; k < arg<2>(c); ++k) posed.push_back(ld<u16>(c, arg<1>(c) + 2 * k));  // no poll: host fake
    }
    std::vector<u16> posed;
    void SetUp() override {
        install({k_mode_ctor, k_identity, k_table_setup, k_entry_setup, k_entry_start, k_shots, k_table_start,
                 k_table_step, k_entry_step, k_table_release, k_entry_release, k_table_stop, k_base_event,
                 k_base_release, k_overlays, k_comp_base, k_table_build, k_points, k_count, k_by_name, k_pose});
        call(ctx(), func_00345610, 0u, k_mode, k_manager);
        // The base constructor is faked and does not store the manager, so the field is written
        // here.
        GameMode::owner.set(ctx(), k_mode, k_manager);
        // Two data words that the set-up routine reads and hands to the table set-up as its last
        // two arguments, 21 and 22.
        st<u32>(ctx(), 0x004B45B0, 21);
        st<u32>(ctx(), 0x004B45B8, 22);
        st<u32>(ctx(), battle_state_ptr, k_battle);
        // The battle's time step. It differs from the 0.5 passed to the frame update, so the test
        // can tell which of the two each record was stepped with.
        st_f(ctx(), k_battle + 588, 0.75f);
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), k_object + 4 * i, (f32)i);  // no poll: test set-up
    }
};

TEST_F(AnimatedEffectTest, ConstructionSetUpAndEvents) {
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), AnimatedEffectMode::vt_mode.eu);
    // Entries are 128 bytes apart, so 19 strides from +144 + 160 lead to +2736, the last entry
    // before the separate record at +2864. Checking it shows that the constructor's loop ran to
    // its end.
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 144 + 160 + 128 * 19 + 116), -1);
    EXPECT_EQ(ld_f(ctx(), k_mode + 144 + 160 + 128 * 19 + 44), 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 2864 + 112), -1);
    EXPECT_EQ(ld_f(ctx(), k_mode + 2864 + 48), 1.0f);
    // Drops the calls made during construction, so that at(0) below means the first call of the
    // set-up routine.
    calls.clear();
    call(ctx(), func_00345580, 0u, k_mode);
    const Call t = of(k_table_setup).at(0);
    EXPECT_EQ(t.a[1], 640u);
    EXPECT_EQ(t.a[2], 0u);
    EXPECT_EQ(t.a[3], 638u);
    EXPECT_EQ(t.a[4], 21u);
    EXPECT_EQ(t.a[5], 22u);
    EXPECT_EQ(of(k_entry_setup).at(0).a[0], k_mode + 2864);
    // 642 fills the entry and places both one-shot objects (the second of type 0) at a copy.
    call(ctx(), func_00345430, 0u, k_mode, k_object, 642u);
    const Call e = of(k_entry_start).at(0);
    EXPECT_EQ(e.a[1], k_manager);
    EXPECT_EQ(e.a[2], 640u);
    // Element 13 of k_object's matrix, at 4 * 13 = 52 bytes, has reached the matrix passed to the
    // entry.
    EXPECT_EQ(ld_f(ctx(), e.a[3] + 52), 13.0f);
    EXPECT_EQ(of(k_shots).at(0).a[2], 638u);
    EXPECT_EQ(of(k_shots).at(0).a[3], 0u);
    // Code 641 starts the table at +144, while 642 above went to the separate entry.
    call(ctx(), func_00345430, 0u, k_mode, k_object, 641u);
    EXPECT_EQ(of(k_table_start).at(0).a[0], k_mode + 144);
    call(ctx(), func_00345430, 0u, k_mode, k_object, 46u);
    EXPECT_EQ(of(k_base_event).at(0).a[2], 46u);
    call(ctx(), func_00345410, 0u, k_mode);
    EXPECT_EQ(of(k_table_stop).at(0).a[0], k_mode + 144);
    call(ctx(), func_003453D0, 0u, k_mode);
    EXPECT_EQ(of(k_entry_release).at(0).a[0], k_mode + 2864);
    EXPECT_EQ(of(k_base_release).size(), 1u);
}

TEST_F(AnimatedEffectTest, FrameUpdateStepsOnlyDuringABattle) {
    call(ctx(), func_00345520, 0u, k_mode, 0.5f);
    // The table advances by the time passed to the update, the separate entry by the time step
    // read from the battle.
    EXPECT_EQ(of(k_table_step).at(0).f[0], 0.5f);
    EXPECT_EQ(of(k_entry_step).at(0).f[0], 0.75f);
    EXPECT_EQ(of(k_entry_step).at(0).a[1], k_mode);
    calls.clear();
    st<u32>(ctx(), battle_state_ptr, 0);
    call(ctx(), func_00345520, 0u, k_mode, 0.5f);
    // Without a battle the records stand still, but the overlays are still handled.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_overlays);
}

TEST_F(AnimatedEffectTest, CompanionPosesItsElementsEveryFrameAndSkipsMissingNames) {
    // Twenty-six lookups, of which the fifth reports a missing name as 0xFFFF. The others give 100
    // plus their position.
    for (u16 i = 0; i < 26; ++i) indices.push_back(i == 4 ? 0xFFFF : (u16)(100 + i));
    call(ctx(), func_00345810, 0u, k_comp, k_manager);
    st<u32>(ctx(), k_comp + 4, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), 0x004DF440u);
    EXPECT_EQ(of(k_table_build).at(0).a[2], 0x004B9EA8u);
    EXPECT_EQ(of(k_by_name).size(), 26u);
    // The missing index is stored like any other, so positions in the list at +28 still match the
    // names. It is left out later, when posing.
    EXPECT_EQ(ld<u16>(ctx(), k_comp + 28 + 2 * 4), 0xFFFF);
    EXPECT_EQ(ld<u16>(ctx(), k_comp + 28 + 2 * 25), 125);
    // No flag bit 1 anywhere: no anchor points, but the posing runs, without the missing name.
    call(ctx(), func_00345750, 0u, k_comp, 0.5f);
    EXPECT_EQ(of(k_points).size(), 0u);
    ASSERT_EQ(of(k_pose).size(), 1u);
    EXPECT_EQ(of(k_pose)[0].a[3], k_comp + 24);
    EXPECT_EQ(of(k_pose)[0].a[4], 0u);
    EXPECT_EQ(of(k_pose)[0].f[0], 0.5f);
    // One of 26 is dropped and the rest close up: position 3 still holds 103, and position 4 now
    // holds 105.
    ASSERT_EQ(posed.size(), 25u);
    EXPECT_EQ(posed[3], 103);
    EXPECT_EQ(posed[4], 105);
    // With every name present the companion's own list goes on unchanged.
    st<u16>(ctx(), k_comp + 28 + 2 * 4, 104);
    ModeManager::mode.set(ctx(), k_manager, k_mode);
    // The flag is now on the current mode and not on the companion, and it brings in the anchor
    // points as well as the posing.
    GameMode::flags.set(ctx(), k_mode, 2);
    answers[k_count] = 8;
    call(ctx(), func_00345750, 0u, k_comp, 0.5f);
    EXPECT_EQ(of(k_points).size(), 1u);
    EXPECT_EQ(of(k_pose).at(1).a[1], k_comp + 28);
    EXPECT_EQ(of(k_pose).at(1).a[2], 26u);
}

}  // namespace
}  // namespace modes_e_test
