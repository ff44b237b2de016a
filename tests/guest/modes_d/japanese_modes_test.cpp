// The Japanese copies of the volley, hold and transition modes: the same steps over fields 256
// bytes further on, with the Japanese class tables, constants, battle pointer and base routines;
// the Japanese fighter sequence step; and the stops where a callee or datum has no Japanese
// address.
#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE2(func_00332560, 0x00332560, 0x00337560);
GUEST_DECLARE2(func_00332280, 0x00332280, 0x00337280);
GUEST_DECLARE2(func_00332330, 0x00332330, 0x00337330);
GUEST_DECLARE2(func_00332370, 0x00332370, 0x00337370);
GUEST_DECLARE2(func_003323B0, 0x003323B0, 0x003373B0);
GUEST_DECLARE2(func_00332510, 0x00332510, 0x00337510);
GUEST_DECLARE2(func_003327E0, 0x003327E0, 0x003377E0);
GUEST_DECLARE2(func_00332890, 0x00332890, 0x00337890);
GUEST_DECLARE2(func_00332960, 0x00332960, 0x00337960);
GUEST_DECLARE2(func_00333AD0, 0x00333AD0, 0x00338CA0);
GUEST_DECLARE2(func_00333CA0, 0x00333CA0, 0x00338E70);
GUEST_DECLARE2(func_00333CF0, 0x00333CF0, 0x00338EC0);
GUEST_DECLARE2(func_00333E20, 0x00333E20, 0x00338FF0);
GUEST_DECLARE2(func_00333260, 0x00333260, 0x00338260);
GUEST_DECLARE2(func_00337DD0, 0x00337DD0, 0x0033CF40);
GUEST_DECLARE2(func_00336050, 0x00336050, 0x0033B180);
GUEST_DECLARE2(func_003329E0, 0x003329E0, 0x003379E0);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_mode = 0x00600000, k_victim = k_fighter_b, k_victim_vt = 0x00D82000, k_part_value = 0x00D82100,
              k_victim_matrix = 0x00620000;
constexpr u32 k_jp_battle_ptr = 0x005070C0, k_eu_battle_ptr = 0x0050023C;
// The services of other areas beside the Japanese base routines (jp_mode_services.h), faked where
// the Japanese program has them.
constexpr u32 k_rises = 0x002F0230, k_rise = 0x002E81F0, k_scene_object = 0x0023F320, k_length = 0x002B0290,
              k_default_matrix = 0x0013AEA0, k_translate = 0x00165780, k_matrix_copy = 0x0013ADA0;

class ModesDJapaneseTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(1, {jp_mode_ctor, jp_mode_overlays, jp_mode_event, jp_mode_release, jp_mode_members, jp_ring_store,
                    jp_ring_reset, jp_ring_poll, jp_ring_release, jp_holder_set, jp_holder_release, jp_holder_poll,
                    jp_holder_reset, jp_overlay_release, heap_free, k_rises, k_rise, k_scene_object, k_length,
                    k_part_value, k_default_matrix, k_translate, k_matrix_copy});
        ASSERT_TRUE(gap.empty()) << gap;
        for (u32 k = 0; k < 1840; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);  // no poll: test set-up
        GameMode::owner.set(ctx(), k_mode, k_combat_a);
        FighterCombat::vtable.set(ctx(), k_combat_a, k_combat_vt);
        GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
        st<u32>(ctx(), k_victim + 44, k_victim_matrix);
        vec(k_victim_matrix + 48, 7.0f, 8.0f, 9.0f);
        st<u32>(ctx(), k_victim + 404, k_victim_vt);
        st<u32>(ctx(), k_victim_vt + 232, k_part_value);
        st<u32>(ctx(), k_eu_battle_ptr, 0);
        st<u32>(ctx(), k_jp_battle_ptr, k_battle);
        st_f(ctx(), k_battle + 632, 5.0f);
        calls.clear();
    }
    std::vector<u32> firsts(u32 fn) const {
        std::vector<u32> r;
        for (const Call& c : calls_to(fn)) r.push_back(c.a[0]);
        return r;
    }
    // A GameMode part as the Japanese destructor leaves it, each call on its own part.
    void expect_base_destroyed() {
        expect_jp_mode_destroyed(ctx(), k_mode, [&](u32 fn) { return calls_to(fn).size(); }, 1);
        EXPECT_EQ(firsts(jp_mode_members), std::vector<u32>{k_mode});
        EXPECT_EQ(firsts(jp_overlay_release), (std::vector<u32>{k_mode + 80, k_mode + 16}));
        EXPECT_EQ(firsts(heap_free), std::vector<u32>{k_mode});
    }
};

// The volley mode: its record, holder and ring at +400, +1760 and +1768, the Japanese class table,
// per-shot words and battle pointer.
TEST_F(ModesDJapaneseTest, VolleyModeWorksOnItsFieldsPastTheLongerBase) {
    st<u32>(ctx(), 0x004BADF0, 0x11);
    st<u32>(ctx(), 0x004BADF8, 0x22);
    EXPECT_EQ(call(ctx(), func_00332560, 0u, k_mode, k_combat_a), k_mode);
    EXPECT_EQ(calls_to(jp_mode_ctor).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004E5740u);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 400), 8);            // the volley record's count
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 400 + 1344), 377u);  // its object id, from the reset
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 144), 0xCDCDCDCDu);  // inside the longer base: untouched
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1760), 0u);
    EXPECT_EQ(firsts(jp_holder_reset), std::vector<u32>{k_mode + 1760});
    EXPECT_EQ(firsts(jp_ring_reset), (std::vector<u32>{k_mode + 1768, k_mode + 1768}));

    calls.clear();
    call(ctx(), func_00332510, 0u, k_mode, 1.0f);
    EXPECT_EQ(firsts(jp_mode_overlays), std::vector<u32>{k_mode});
    EXPECT_EQ(firsts(jp_holder_poll), std::vector<u32>{k_mode + 1760});  // the Japanese battle pointer is set
    EXPECT_EQ(firsts(jp_ring_poll), std::vector<u32>{k_mode + 1768});

    calls.clear();
    call(ctx(), func_003323B0, 0u, k_mode, 0x00610000u, 375u);
    ASSERT_EQ(calls_to(jp_holder_set).size(), 1u);
    EXPECT_EQ(calls_to(jp_holder_set)[0].a[0], k_mode + 1760);
    call(ctx(), func_003323B0, 0u, k_mode, 0x00610000u, 47u);
    ASSERT_EQ(calls_to(jp_mode_event).size(), 1u);
    EXPECT_EQ(calls_to(jp_mode_event)[0].a[2], 47u);

    calls.clear();
    call(ctx(), func_00332330, 0u, k_mode);
    EXPECT_EQ(firsts(jp_holder_release), std::vector<u32>{k_mode + 1760});
    EXPECT_EQ(firsts(jp_ring_release), std::vector<u32>{k_mode + 1768});
    EXPECT_EQ(firsts(jp_mode_release), std::vector<u32>{k_mode});

    calls.clear();
    EXPECT_EQ(call(ctx(), func_00332280, 0u, k_mode, 1u), k_mode);
    expect_base_destroyed();
}

// The hold mode: its class table restored by the destructor, the victim released with the
// Japanese rate and state 62, the update over the Japanese battle pointer and target step; the
// link and the event codes stop where their datum or callee has no Japanese address.
TEST_F(ModesDJapaneseTest, HoldModeCopiesAndTheirStops) {
    constexpr u32 seq = k_mode + 432;
    st<u32>(ctx(), seq + 36, k_victim);
    st_f(ctx(), 0x004BAE30, 0.125f);
    st<s32>(ctx(), k_victim + 34704, 45);
    answers[k_rises] = 1;
    call(ctx(), func_00332890, 0u, k_mode, k_victim);
    EXPECT_EQ(ld<u32>(ctx(), seq + 36), 0u);
    EXPECT_EQ(ld_f(ctx(), k_victim + 34796), 0.125f);
    EXPECT_EQ(firsts(k_rises), std::vector<u32>{k_victim + 34704});
    EXPECT_EQ(firsts(k_rise), std::vector<u32>{k_victim});
    EXPECT_EQ(firsts(k_part_value), std::vector<u32>{k_victim + 128});

    // The update: the timed effect (+400) ages by the frame's step, the rest runs to its end.
    st<u8>(ctx(), k_mode + 400 + 2, 1);
    st<u32>(ctx(), k_mode + 400 + 4, 0x00610000);
    st_f(ctx(), k_mode + 400 + 8, 2.0f);
    st<u8>(ctx(), k_mode + 412, 0);  // no target effect
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), k_mode + 480 + 80 * i + 2, 0);  // no projectile in flight
    calls.clear();
    call(ctx(), func_00333E20, 0u, k_mode, 3.0f);
    EXPECT_EQ(firsts(jp_mode_overlays), std::vector<u32>{k_mode});
    EXPECT_EQ(ld_f(ctx(), k_mode + 400 + 8), 5.0f);

    calls.clear();
    call(ctx(), func_00333CF0, 0u, k_mode, 0x00610000u, 47u);
    EXPECT_EQ(calls_to(jp_mode_event).size(), 1u);
    EXPECT_DEATH(call(ctx(), func_00333CF0, 0u, k_mode, 0x00610000u, 318u), "func_003339B0, which is not built for the Japanese release");
    EXPECT_DEATH(call(ctx(), func_00332960, 0u, k_mode, k_victim, 1u),
                 testing_support::unknown_japanese_datum("the held victim's gauge value", 0x004B40B8));

    calls.clear();
    st<u32>(ctx(), k_mode + 132, 0x004E57C0);
    EXPECT_EQ(call(ctx(), func_003327E0, 0u, k_mode, 1u), k_mode);
    expect_base_destroyed();
}

// The Japanese sequence step over its own thresholds and floats: the second phase holds the victim
// at the Japanese offset; the third requests state 62 and stops at the damage routine, which has no
// Japanese address.
TEST_F(ModesDJapaneseTest, FighterSequenceStepUsesTheJapaneseFloats) {
    constexpr u32 r = 0x00640000;
    const std::pair<u32, f32> floats[] = {{0x004BA910, 1.0f}, {0x004BA918, 2.0f}, {0x004BA920, 30.0f}, {0x004BA928, 0.5f},
                                          {0x004BA930, 12.0f}, {0x004BAE38, 0.25f}, {0x004BAE30, 0.125f}};
    for (const auto& [at, v] : floats) st_f(ctx(), at, v);
    st<u32>(ctx(), r, 1);
    st_f(ctx(), r + 4, 0.0f);
    st<u32>(ctx(), r + 36, k_victim);
    call(ctx(), func_00333260, 0u, r);
    EXPECT_EQ(ld<u32>(ctx(), r), 3u);
    EXPECT_EQ(ld_f(ctx(), r + 4), 5.0f);
    EXPECT_EQ(ld_f(ctx(), k_victim + 34796), 0.25f);
    EXPECT_EQ(ld_f(ctx(), k_victim_matrix + 52), 8.5f);  // held at y 8.0 moved by the Japanese offset
    st_f(ctx(), 0x004BA920, 6.0f);
    EXPECT_DEATH(call(ctx(), func_00333260, 0u, r), "func_002E6570, which is not built for the Japanese release");
}

// The transition mode's destructor deletes the chain set held at +400.
TEST_F(ModesDJapaneseTest, TransitionDestructorDeletesTheChainSetAtItsJapaneseOffset) {
    constexpr u32 set = 0x00700000, set_vt = 0x00D83000, set_delete = 0x00D83100;
    install(1, {{jp_mode_members, 4, fake, "clean"}, {jp_overlay_release, 4, fake, "overlay"}, {heap_free, 4, fake, "free"},
                {set_delete, 4, fake, "set delete"}});
    st<u32>(ctx(), k_mode + 400, set);
    st<u32>(ctx(), k_mode + 144, 0x1234);
    st<u32>(ctx(), set + 43136, set_vt);
    st<u32>(ctx(), set_vt + 8, set_delete);
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00337DD0, 0u, k_mode, 1u), k_mode);
    ASSERT_EQ(calls_to(set_delete).size(), 1u);
    EXPECT_EQ(calls_to(set_delete)[0].a[0], set);
    EXPECT_EQ(calls_to(set_delete)[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 400), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 144), 0x1234u);
    expect_base_destroyed();
}

// The Japanese placed record step and projectile flight run over the Japanese vector routines and
// stop at the stage query's record set-up and the floor probe's height, which have no Japanese
// address.
TEST_F(ModesDJapaneseTest, PlacedStepAndFlightStopAtTheStageQuery) {
    constexpr u32 r = 0x00640000, obj = 0x00641000, obj_vt = 0x00D84000, busy = 0x00D84100, param = 0x00D84110,
                  place = 0x00D84120;
    install(1, {{k_length, 4, fake, "length"}, {busy, 4, fake, "busy"}, {param, 4, fake, "parameter"},
                {place, 4, fake, "place"}, {k_default_matrix, 4, fake, "default matrix"}, {k_translate, 4, fake, "translation"},
                {k_matrix_copy, 4, fake, "matrix copy"}});
    answers[busy] = 1;
    float_answers[k_length] = 1.0f;
    st<u32>(ctx(), obj + 144, obj_vt);
    st<u32>(ctx(), obj_vt + 96, busy);
    st<u32>(ctx(), obj_vt + 104, param);
    st<u32>(ctx(), obj_vt + 116, place);
    for (u32 k = 0; k < 128; k += 4) st<u32>(ctx(), r + k, 0);  // no poll: test set-up
    st<u8>(ctx(), r, 1);
    st<u32>(ctx(), r + 16, 1);  // travelling
    st<u32>(ctx(), r + 20, obj);
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), r + 32 + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
    EXPECT_DEATH(call(ctx(), func_00336050, 0u, r, k_mode, 1.0f), "func_00156670, which is not built for the Japanese release");

    constexpr u32 p = 0x00650000;
    for (u32 k = 0; k < 80; k += 4) st<u32>(ctx(), p + k, 0);  // no poll: test set-up
    st<u8>(ctx(), p + 2, 1);
    st<u32>(ctx(), p + 8, obj);
    vec(p + 32, 1.0f, 2.0f, 3.0f);
    vec(p + 48, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_DEATH(call(ctx(), func_003329E0, 0u, p, k_mode, 1.0f),
                 testing_support::unknown_japanese_datum("the projectile's floor probe height", 0x004FFF48));
}

}  // namespace
}  // namespace modes_d_test
