// The volley mode over the real volley record: construction, the event codes, a volley of one or
// eight shots paced by the battle's step (one launch per 4.0, the surplus dropped), the restart,
// the frame without a battle, the release steps and the destructor; holders, base and matrix
// services faked.
#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
// The macro takes the function's address in release 0 and then in release 1. The same name reaches
// whichever release the test has installed, so both addresses must belong to the same routine.
GUEST_DECLARE2(func_00332560, 0x00332560, 0x00337560);
GUEST_DECLARE2(func_00332720, 0x00332720, 0x00337720);
GUEST_DECLARE2(func_00332280, 0x00332280, 0x00337280);
GUEST_DECLARE2(func_00332330, 0x00332330, 0x00337330);
GUEST_DECLARE2(func_00332370, 0x00332370, 0x00337370);
GUEST_DECLARE2(func_003323B0, 0x003323B0, 0x003373B0);
GUEST_DECLARE2(func_00332510, 0x00332510, 0x00337510);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_mode = 0x00600000, k_obj = 0x00610000, k_obj2 = 0x00611000, k_opp_vt = 0x00D80000,
              k_opp_matrix = 0x00D80100, k_element = 0x00620000;
constexpr u32 k_base_ctor = 0x001E87D0, k_base_step = 0x001E85F0, k_base_clean = 0x001E86F0, k_base_event = 0x001E8090,
              k_base_release = 0x001E7100, k_ring_store = 0x001E72D0, k_ring_reset = 0x001E7390,
              k_ring_poll = 0x001E7230, k_ring_release = 0x001E7240, k_holder_set = 0x001E7530,
              k_holder_release = 0x001E74C0, k_holder_poll = 0x001E7430, k_holder_reset = 0x001E75C0,
              k_overlay_release = 0x002CEF60, k_free = 0x001004B0, k_element_of = 0x00158A30;
// The record is embedded in the mode: its 1360 bytes run from +144 to +1504, where the first
// holder starts. Inside it, sixteen 80-byte shot entries fill +64 to +1344, and the 16-bit shot id
// follows them.
constexpr u32 k_volley = k_mode + 144;

// Each test gets a constructed mode owned by combat A, whose fighter A has fighter B as opponent,
// with a battle step of 1.0 and two placed objects to start volleys from. The accessors read the
// record straight from guest memory, so the assertions see what the guest code stored.
class VolleyModeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_base_ctor, k_base_step, k_base_clean, k_base_event, k_base_release, k_ring_store, k_ring_reset,
                    k_ring_poll, k_ring_release, k_holder_set, k_holder_release, k_holder_poll, k_holder_reset,
                    k_overlay_release, k_free, k_element_of, 0x0013AEA0u, 0x00164B80u, 0x0013ADA0u, 0x00147BD0u,
                    0x00147BA0u},
                {{k_opp_matrix, 4, fake_opponent_matrix, "opponent matrix"}});
        answers[k_element_of] = k_element;
        FighterCombat::vtable.set(ctx(), k_combat_a, k_combat_vt);
        // The mode's constructor copies these two words into +68 and +72 of the shot entries, so
        // they must be in memory before it runs. Distinct values show a swap.
        st<u32>(ctx(), 0x004B4590, 0x11);
        st<u32>(ctx(), 0x004B4598, 0x22);
        // Filling the mode first makes any field the constructor skips stand out, since the
        // pattern matches none of the expected values. It has to come before the constructor call
        // or it would wipe the result.
        for (u32 k = 0; k < 1584; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);  // no poll: test set-up
        call(ctx(), func_00332560, 0u, k_mode, k_combat_a);
        GameMode::owner.set(ctx(), k_mode, k_combat_a);  // the base constructor is a fake
        GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
        st<u32>(ctx(), k_fighter_a + 34684, k_fighter_b);
        st<u32>(ctx(), k_fighter_b + 12, k_opp_vt);
        st<u32>(ctx(), k_opp_vt + 40, k_opp_matrix);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        st_f(ctx(), k_battle + 632, 1.0f);
        place(k_obj, 1.0f, 2.0f, 3.0f);
        place(k_obj2, -4.0f, 0.5f, 9.0f);
        // Construction has already logged calls to the fakes. Dropping them lets the tests count
        // calls from zero and use index 0 for their own first call.
        calls.clear();
    }
    // The opponent's slot +40 returns its matrix by value, with row 3 at (5, 6, 7).
    static void fake_opponent_matrix(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        // Indices 0, 5, 10 and 15 are the diagonal, giving an identity matrix. The lines below
        // replace only x, y and z of row 3, so its w stays 1.0. Argument 0 is the result buffer,
        // which moves the fighter to argument 1.
        for (u32 k = 0; k < 16; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 48, 5.0f);
        st_f(ctx, arg<0>(ctx) + 52, 6.0f);
        st_f(ctx, arg<0>(ctx) + 56, 7.0f);
    }
    void place(u32 object, f32 x, f32 y, f32 z) {
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), object + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
        vec(object + 48, x, y, z);
    }
    void event(u32 object, u32 code) { call(ctx(), func_003323B0, 0u, k_mode, object, code); }
    // Runs `frames` frame updates and gives the frames (counted from 1) on which a shot was created.
    std::vector<u32> run(u32 frames) {
        std::vector<u32> launched;
        for (u32 n = 1; n <= frames; ++n) {
            // A launch is seen as a growth of the creation log, so earlier launches need no
            // clearing. Two creations in one frame would still list that frame once.
            size_t before = calls_to(k_create).size();
            // The frame time of 0.25 differs on purpose from the battle's step: a volley paced by
            // the wrong one would launch on other frames.
            call(ctx(), func_00332510, 0u, k_mode, 0.25f);
            if (calls_to(k_create).size() != before) launched.push_back(n);
        }
        return launched;
    }
    u8 armed() { return ld<u8>(ctx(), k_volley + 4); }
    s32 count() { return ld<s32>(ctx(), k_volley); }
    s32 shots() { return ld<s32>(ctx(), k_volley + 12); }
};

TEST_F(VolleyModeTest, ConstructionFillsTheVolleyAndEmptiesTheHolders) {
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DED10u);
    EXPECT_EQ(count(), 8);
    EXPECT_EQ(armed(), 0u);
    EXPECT_EQ(ld<u16>(ctx(), k_volley + 1344), 377u);
    EXPECT_EQ(ld_f(ctx(), k_volley + 44), 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_volley + 60), 1.0f);
    // The first and last of the sixteen entries stand for the whole array, which catches a loop
    // that stops short.
    for (u32 i : {0u, 15u}) {
        u32 e = k_volley + 64 + 80 * i;
        EXPECT_EQ(ld<u32>(ctx(), e + 68), 0x11u);
        EXPECT_EQ(ld<u32>(ctx(), e + 72), 0x22u);
        EXPECT_EQ(ld<u8>(ctx(), e), 0u);
        EXPECT_EQ(ld<u32>(ctx(), e + 8), 0u);
        EXPECT_EQ(ld<u32>(ctx(), e + 64), 0u);
    }
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1504), 0u);
    for (u32 k = 0; k < 8; ++k) EXPECT_EQ(ld<u32>(ctx(), k_mode + 1516 + 8 * k), 0u);
    EXPECT_EQ(call(ctx(), func_00332560, 0u, k_mode, k_combat_a), k_mode);
}

// Called directly, the record's constructor leaves -1 in the id and in the two entry words, where
// the mode's constructor ends with 377, 0x11 and 0x22. The count is simply the argument.
TEST_F(VolleyModeTest, RecordConstructorAloneWritesItsFields) {
    u32 r = 0x00640000;
    for (u32 k = 0; k < 1360; k += 4) st<u32>(ctx(), r + k, 0xCDCDCDCD);  // no poll: test set-up
    EXPECT_EQ(call(ctx(), func_00332720, 0u, r, 3u), r);
    EXPECT_EQ(ld<s32>(ctx(), r), 3);
    EXPECT_EQ(ld<u16>(ctx(), r + 1344), 0xFFFFu);
    u32 e = r + 64 + 80 * 7;
    EXPECT_EQ(ld<u8>(ctx(), e + 1), 0u);
    EXPECT_EQ(ld<u32>(ctx(), e + 24), 0u);
    EXPECT_EQ(ld_f(ctx(), e + 28), 1.0f);
    EXPECT_EQ(ld_f(ctx(), e + 44), 1.0f);
    EXPECT_EQ(ld_f(ctx(), e + 60), 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), e + 68), -1);
    EXPECT_EQ(ld<s32>(ctx(), e + 72), -1);
    EXPECT_EQ(ld<u32>(ctx(), e + 76), 0xCDCDCDCDu);  // not written
}

TEST_F(VolleyModeTest, EventCodesFileTheirObjects) {
    // `at` is the expected first argument, the holder or the mode itself, and `mode` the expected
    // third. For the base handler the third is the code instead, so `mode` is not compared there.
    struct Case {
        u32 code, fn, at, mode;
    };
    // Only the low 16 bits of a code count: 0x10000 + 375 is filed exactly like 375. Codes the
    // mode does not handle itself, here 46 and 389, go on to the base handler.
    for (const Case& c : {Case{385, k_ring_store, k_mode + 1512, 1}, Case{386, k_ring_store, k_mode + 1512, 1},
                          Case{375, k_holder_set, k_mode + 1504, 0}, Case{0x10000 + 375, k_holder_set, k_mode + 1504, 0},
                          Case{46, k_base_event, k_mode, 0}, Case{389, k_base_event, k_mode, 0}}) {
        calls.clear();
        event(k_obj, c.code);
        ASSERT_EQ(calls.size(), 1u) << c.code;
        EXPECT_EQ(calls[0].fn, c.fn) << c.code;
        EXPECT_EQ(calls[0].a[0], c.at) << c.code;
        EXPECT_EQ(calls[0].a[1], k_obj) << c.code;
        EXPECT_EQ(calls[0].a[2], c.fn == k_base_event ? (c.code & 0xFFFF) : c.mode) << c.code;
    }
    EXPECT_EQ(armed(), 0u);
}

TEST_F(VolleyModeTest, VolleyOfEightLaunchesEveryFourthFrameAndEnds) {
    event(k_obj, 387);
    EXPECT_EQ(armed(), 1u);
    EXPECT_EQ(count(), 8);
    EXPECT_EQ(ld<u32>(ctx(), k_volley + 16), k_combat_a);
    EXPECT_EQ(ld<u32>(ctx(), k_volley + 20), k_fighter_b);
    // The start point at +32 is row 3 of the event's object, (1, 2, 3), and the target at +48 is
    // row 3 of the opponent's matrix, (5, 6, 7).
    EXPECT_EQ(ld_f(ctx(), k_volley + 32), 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_volley + 40), 3.0f);
    EXPECT_EQ(ld_f(ctx(), k_volley + 52), 6.0f);
    EXPECT_EQ(calls_to(k_opp_matrix)[0].a[1], k_fighter_b);
    // With a step of 1.0 the clock reaches 4.0 on every fourth frame, so eight shots take 8 * 4 =
    // 32 frames.
    EXPECT_EQ(run(32), (std::vector<u32>{4, 8, 12, 16, 20, 24, 28, 32}));
    EXPECT_EQ(armed(), 1u);  // the flag drops on the frame after the last launch
    EXPECT_EQ(shots(), 8);
    EXPECT_EQ(run(1), std::vector<u32>{});
    EXPECT_EQ(armed(), 0u);
    for (const Call& c : calls_to(k_create)) EXPECT_EQ(c.a[1], 377u);
}

TEST_F(VolleyModeTest, TheSurplusOverFourIsDropped) {
    st_f(ctx(), k_battle + 632, 3.0f);  // a carried surplus would launch on the 2nd, 3rd and 4th frame
    event(k_obj, 387);
    // The clock goes 3.0, then 6.0, which launches and sets it back to 0.0, so a shot leaves every
    // second frame.
    EXPECT_EQ(run(6), (std::vector<u32>{2, 4, 6}));
    EXPECT_EQ(ld_f(ctx(), k_volley + 8), 0.0f);
}

TEST_F(VolleyModeTest, SingleShotAndRestart) {
    event(k_obj, 388);
    EXPECT_EQ(count(), 1);
    // Three frames bring the clock to 3.0, one short of a launch. Without a reset on the restart
    // below, the next volley would fire on its first frame instead of its fourth.
    EXPECT_EQ(run(3), std::vector<u32>{});
    event(k_obj2, 387);  // restarts with the new count and the new object's position
    EXPECT_EQ(count(), 8);
    EXPECT_EQ(shots(), 0);
    EXPECT_EQ(ld_f(ctx(), k_volley + 8), 0.0f);
    EXPECT_EQ(ld_f(ctx(), k_volley + 32), -4.0f);
    EXPECT_EQ(ld_f(ctx(), k_volley + 40), 9.0f);
    EXPECT_EQ(run(4), std::vector<u32>{4});

    // This replaces a volley of eight that has launched only one shot. The count of 1 takes over,
    // so frame 4 launches and frame 5 drops the flag.
    event(k_obj, 388);
    EXPECT_EQ(run(5), std::vector<u32>{4});
    EXPECT_EQ(armed(), 0u);
}

TEST_F(VolleyModeTest, NoOpponentOrNoBattle) {
    st<u32>(ctx(), k_fighter_a + 34684, 0);
    // A volley code without an opponent is swallowed whole: it does not arm the record and does
    // not reach the base handler either.
    event(k_obj, 387);
    EXPECT_EQ(armed(), 0u);
    EXPECT_TRUE(calls.empty());  // neither filed nor released

    st<u32>(ctx(), k_fighter_a + 34684, k_fighter_b);
    event(k_obj, 387);
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    calls.clear();
    // Without a battle the frame still runs the base step with the frame time, but skips the
    // volley and the holder polls. The clock holds at 0.0 and the armed volley waits.
    EXPECT_EQ(run(8), std::vector<u32>{});
    EXPECT_EQ(ld_f(ctx(), k_volley + 8), 0.0f);
    EXPECT_EQ(calls_to(k_base_step).size(), 8u);
    EXPECT_EQ(calls_to(k_base_step)[0].f[0], 0.25f);
    EXPECT_TRUE(calls_to(k_holder_poll).empty());

    st<u32>(ctx(), battle_state_ptr.eu, k_battle);
    calls.clear();
    // No new event is sent, so the clock's advance belongs to the volley armed before the battle
    // went away.
    run(1);
    EXPECT_EQ(ld_f(ctx(), k_volley + 8), 1.0f);  // the battle's step, not the frame's
    ASSERT_EQ(calls_to(k_holder_poll).size(), 1u);
    EXPECT_EQ(calls_to(k_holder_poll)[0].a[0], k_mode + 1504);
    ASSERT_EQ(calls_to(k_ring_poll).size(), 1u);
    EXPECT_EQ(calls_to(k_ring_poll)[0].a[0], k_mode + 1512);
}

TEST_F(VolleyModeTest, ReleaseStepsStopTheVolleyAndEmptyTheHolders) {
    // Both steps stop the volley and clear its owner and opponent pointers, then release the
    // holder and the ring in that order. Only the first goes on to the base release, which must
    // come last.
    for (auto step : {func_00332330, func_00332370}) {
        event(k_obj, 387);
        calls.clear();
        call(ctx(), step, 0u, k_mode);
        EXPECT_EQ(armed(), 0u);
        EXPECT_EQ(ld<u32>(ctx(), k_volley + 16), 0u);
        EXPECT_EQ(ld<u32>(ctx(), k_volley + 20), 0u);
        std::vector<u32> order;
        for (const Call& c : calls) order.push_back(c.fn);
        std::vector<u32> want{k_holder_release, k_ring_release};
        if (step == func_00332330) want.push_back(k_base_release);
        EXPECT_EQ(order, want);
        EXPECT_EQ(calls[0].a[0], k_mode + 1504);
        EXPECT_EQ(calls[1].a[0], k_mode + 1512);
    }
}

TEST_F(VolleyModeTest, DestructorFreesOnlyForPositiveFlags) {
    // The low half is read as a signed 16-bit number: 0x8001 is -32767 and 0xFFFF is -1, so
    // neither frees although bit 0 is set. The free is a fake, which lets one mode be destroyed
    // four times.
    for (u32 flags : {1u, 0u, 0x8001u, 0xFFFFFFFFu}) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00332280, 0u, k_mode, flags), k_mode);
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), GameMode::vt_base);
        EXPECT_EQ(calls_to(k_base_clean).size(), 1u);
        EXPECT_EQ(calls_to(k_free).size(), flags == 1 ? 1u : 0u) << flags;
    }
    calls.clear();
    // A null mode returns 0 before any cleanup, even with a flag that would free.
    EXPECT_EQ(call(ctx(), func_00332280, 0u, 0u, 1u), 0u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace modes_d_test

namespace modes_d_test {
namespace {

// The volley record is the same in the Japanese release, at its own address.
TEST_F(VolleyModeTest, RecordConstructorRunsInTheJapaneseReleaseToo) {
    // The fixture has already built its mode under release 0. From here the same function name
    // resolves to the Japanese address, so the test uses a separate record.
    install(1, {});
    u32 r = 0x00640000;
    for (u32 k = 0; k < 1360; k += 4) st<u32>(ctx(), r + k, 0xCDCDCDCD);  // no poll: test set-up
    EXPECT_EQ(call(ctx(), func_00332720, 0u, r, 8u), r);
    EXPECT_EQ(ld<s32>(ctx(), r), 8);
    EXPECT_EQ(ld<u16>(ctx(), r + 1344), 0xFFFFu);
    EXPECT_EQ(ld<s32>(ctx(), r + 64 + 80 * 15 + 72), -1);
    bool listed = false;
    const GuestTableSet& t = MODES_GUEST_TABLES;
    // Besides running, the constructor has to be registered: its Japanese address must appear in
    // the table for release 1, the one at index 1.
    for (s32 i = 0; i < t.count[1]; ++i) listed = listed || t.table[1][i].address == 0x00337720;  // no poll: host test
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace modes_d_test
