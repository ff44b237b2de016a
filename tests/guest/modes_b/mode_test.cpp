// The plain and volley modes and the mode destructors, with the game-mode base's services faked
// at their addresses and the volley and shots real.
#include "guest/modes_b/modes_b.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00328D20);
GUEST_DECLARE_EU(func_0032A2A0);
GUEST_DECLARE_EU(func_0032A3B0);
GUEST_DECLARE_EU(func_0032A370);
GUEST_DECLARE_EU(func_0032A460);
// The second address is the entry of the Japanese copy, which the last test calls by number
// through call_ptr after installing release 1.
GUEST_DECLARE2(func_00328A50, 0x00328A50, 0x0032D960);
GUEST_DECLARE_EU(func_00328930);
GUEST_DECLARE2(func_003286B0, 0x003286B0, 0x0032D5C0);
GUEST_DECLARE_EU(func_00328890);
GUEST_DECLARE2(func_00328550, 0x00328550, 0x0032D460);
GUEST_DECLARE2(func_00328670, 0x00328670, 0x0032D580);
}  // namespace guest

namespace modes_a_test {
namespace {

using namespace guest::modes_b;

constexpr u32 k_mode = 0x00580000, k_object = 0x00600000, k_object_vt = 0x00D20000;
constexpr u32 k_alive = 0x00D10050, k_release_obj = 0x00D10060, k_follow = 0x00D10070;
constexpr u32 k_base_make = 0x001E87D0, k_overlay_step = 0x001E85F0, k_members = 0x001E86F0, k_overlay_release = 0x002CEF60,
              k_free = 0x001004B0, k_event_base = 0x001E8090, k_ring_store = 0x001E72D0, k_hold = 0x001E7530,
              k_poll = 0x001E7430, k_ring_release = 0x001E7240, k_holder_release = 0x001E74C0;

// The fixture runs the modes against recording fakes, so a test checks which address was called,
// in what order and with which arguments. The mode itself is plain guest memory at k_mode, and its
// members are checked by byte offset.
class ModeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_alive, k_release_obj, k_follow, k_base_make, k_overlay_step, k_members, k_overlay_release, k_free,
                    k_event_base, k_ring_store, k_hold, k_poll, k_ring_release, k_holder_release, 0x001E7390u, 0x001E75C0u,
                    0x001E7230u, 0x001E7100u, 0x00183610u, 0x0013ADA0u, 0x00147BD0u, 0x00147BA0u, 0x00147B10u,
                    0x00194460u, 0x0013AEA0u, 0x0013AD00u, 0x00180B40u, 0x00164B80u});
        build_combat(k_combat_a);
        // The created object finds its class table through the word at +144. The slots filled
        // below lead to fakes, so virtual calls on the object are recorded like direct ones.
        st<u32>(ctx(), k_object + 144, k_object_vt);
        st<u32>(ctx(), k_object_vt + 88, k_release_obj);
        st<u32>(ctx(), k_object_vt + 96, k_alive);
        st<u32>(ctx(), k_object_vt + 116, k_follow);
        // The object must report itself alive, since a shot whose object answers 0 here counts as
        // ended.
        answers[k_alive] = 1;
        // Creations share this one object, so tests tell them apart by the key passed to k_create
        // and not by the result.
        answers[k_create] = k_object;
        st<u32>(ctx(), 0x0050023C, k_battle);
        // These two words are where the set-up reads its sound ids; 21 and 22 are planted so that
        // the shots' sound fields can be recognised later.
        st<u32>(ctx(), 0x004B43B0, 21);
        st<u32>(ctx(), 0x004B43B8, 22);
    }
    void make_volley_mode() {
        call(ctx(), func_00328A50, 0u, k_mode, k_combat_a);
        st<u32>(ctx(), k_mode + 4, k_combat_a);  // the base constructor is a fake: its owner word by hand
        call(ctx(), func_00328930, 0u, k_mode);
    }
    // The single shots lie directly behind the volley's twenty: 144 + 160 + 20 * 128 = 2864. Three
    // of them end at 2864 + 384 = 3248, where their key is stored.
    u32 single(u32 i) { return k_mode + 2864 + 128 * i; }
    // The data word comes before the code, so in a recorded call a[1] is the data and a[2] the
    // code.
    void event(u32 data, u32 code) { call(ctx(), func_003286B0, 0u, k_mode, data, code); }
};

// Destroying frees only for a positive flag, overlays torn down in reverse order of construction.
TEST_F(ModeTest, DestructorsTearDownTheBaseAndFreeOnAPositiveFlag) {
    const GuestFunction destructors[] = {func_00328D20, func_0032A2A0, func_0032A3B0};
    // Besides zero and one, the flags cover a negative value and 0x10000, which is positive as a
    // whole word but has a zero low half. It must not free, so the upper half does not count.
    const u32 flags[] = {0, 0xFFFFFFFF, 0x10000, 1};
    for (GuestFunction d : destructors) {
        for (u32 flag : flags) {
            calls.clear();
            EXPECT_EQ(call(ctx(), d, 0u, k_mode, flag), k_mode);
            // Destruction leaves the base's class table in the word at +132, in place of the
            // 0x004DE970 that the constructor checked below writes there.
            EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004D0940u);
            EXPECT_EQ(ld<u32>(ctx(), k_mode + 16 + 32), 0x004D08A8u);
            auto released = calls_to(k_overlay_release);
            ASSERT_EQ(released.size(), 2u);
            EXPECT_EQ(released[0].a[0], k_mode + 80);
            EXPECT_EQ(released[1].a[0], k_mode + 16);
            EXPECT_EQ(calls_to(k_members).size(), 1u);
            EXPECT_EQ(calls_to(k_free).size(), flag == 1 ? 1u : 0u) << flag;
        }
        calls.clear();
        // A null mode is returned as null with no call made, even though the flag of 1 asks for a
        // free.
        EXPECT_EQ(call(ctx(), d, 0u, 0u, 1u), 0u);
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(call(ctx(), func_0032A370, 0u, k_mode, k_combat_a), k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DE970u);
    // The list was last cleared before the null destructor call, which recorded nothing, so this
    // count belongs to the constructor alone.
    ASSERT_EQ(calls_to(k_base_make).size(), 1u);
    EXPECT_EQ(calls_to(k_base_make)[0].a[1], k_combat_a);
}

TEST_F(ModeTest, BeamSlowMotionEndClearsTheFighterOnlyWhenHeld) {
    u32 f = 0x00700000;
    // No fighter is planted at +1916 for this first call, so only the word at +1912 has to be
    // cleared.
    st<u32>(ctx(), k_mode + 1912, 5);
    call(ctx(), func_0032A460, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1912), 0u);
    // With a fighter held, the call must zero its two floats and its flag byte, and then drop the
    // pointer to it as well.
    st<u32>(ctx(), k_mode + 1916, f);
    st_f(ctx(), f + 36, 2.0f);
    st_f(ctx(), f + 40, 3.0f);
    st<u8>(ctx(), f + 32, 1);
    call(ctx(), func_0032A460, 0u, k_mode);
    EXPECT_EQ(ld_f(ctx(), f + 36), 0.0f);
    EXPECT_EQ(ld_f(ctx(), f + 40), 0.0f);
    EXPECT_EQ(ld<u8>(ctx(), f + 32), 0);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1916), 0u);
}

// Set-up: keys 100, 101, 102 and the executable's sound ids on every shot.
TEST_F(ModeTest, VolleyModeSetUpAndSingleShots) {
    make_volley_mode();
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DE8A0u);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 3248), 100);
    EXPECT_EQ(ShotVolley::shot_key.get(ctx(), k_mode + 144), 100);
    EXPECT_EQ(ShotVolley::secondary_key.get(ctx(), k_mode + 144), 102);
    // Index 19 is the last of the volley's twenty shots, so finding the sound there shows that the
    // set-up reached the end of the array.
    EXPECT_EQ(ModeShot::first_sound.get(ctx(), k_mode + 144 + 160 + 128 * 19), 21);
    EXPECT_EQ(ModeShot::second_sound.get(ctx(), single(2)), 22);

    // Shots 0 and 2 in flight: the single shot takes shot 1, then the two placed objects.
    ModeShot::object.set(ctx(), single(0), 0x1234);
    // Any nonzero object word marks a shot as in flight; 0x1234 is never used as an object,
    // because the search only has to pass over it.
    ModeShot::object.set(ctx(), single(2), 0x1234);
    u32 m = 0x00510000;
    // Indices 0, 5, 10 and 15 are the diagonal, which makes this the 4 by 4 identity matrix.
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
    calls.clear();
    event(m, 115);
    EXPECT_EQ(ModeShot::object.get(ctx(), single(1)), k_object);
    // The keys are collected in call order, so the comparison also fixes the sequence: the shot's
    // 100 first, then the placed objects' 101 and 102.
    std::vector<u32> keys;
    for (const Call& c : calls_to(k_create)) keys.push_back(c.a[1]);
    EXPECT_EQ(keys, (std::vector<u32>{100, 101, 102}));
    calls.clear();
    // With no free shot the event creates nothing at all, so the two placed objects depend on a
    // shot being available.
    event(m, 115);  // all three in flight
    EXPECT_TRUE(calls_to(k_create).empty());
}

TEST_F(ModeTest, VolleyModeEventsReachTheirTargets) {
    make_volley_mode();
    u32 m = 0x00510000;
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);
    calls.clear();
    // Codes 113 and 114 both go to the ring store, where 114 passes 1 as its last argument, and
    // 109 goes to the holder. Code 47 is not handled here and falls through to the base.
    event(0x777, 113);
    event(0x778, 114);
    event(0x779, 109);
    event(0x77A, 47);
    auto ring = calls_to(k_ring_store);
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_EQ(ring[1].a[0], k_mode + 3264);
    EXPECT_EQ(ring[1].a[1], 0x778u);
    EXPECT_EQ(ring[1].a[2], 1u);
    auto hold = calls_to(k_hold);
    ASSERT_EQ(hold.size(), 1u);
    EXPECT_EQ(hold[0].a[0], k_mode + 3256);
    EXPECT_EQ(hold[0].a[2], 0u);
    auto base = calls_to(k_event_base);
    // A count of one shows that the three handled codes were not passed on to the base as well.
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].a[2], 47u);

    // The volley starts; a second start releases its shots in flight.
    event(m, 112);
    EXPECT_EQ(ShotVolley::active.get(ctx(), k_mode + 144), 1);
    // The count is set to 2 by hand but only shot 0 gets an object, so the restart has a single
    // object to release before the count returns to 0.
    ShotVolley::fired.set(ctx(), k_mode + 144, 2);
    ModeShot::object.set(ctx(), k_mode + 144 + 160, k_object);
    calls.clear();
    event(m, 112);
    EXPECT_EQ(calls_to(k_release_obj).size(), 1u);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_mode + 144), 0);

    // Without a battle the update only steps the overlays.
    st<u32>(ctx(), 0x0050023C, 0);
    calls.clear();
    call(ctx(), func_00328890, 0u, k_mode, 0.5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_overlay_step);

    // The short release sets the fired count to its limit of 20, so no further shot can start. The
    // full release after it switches the volley off.
    call(ctx(), func_00328670, 0u, k_mode);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_mode + 144), 20);
    call(ctx(), func_00328550, 0u, k_mode);
    EXPECT_EQ(ShotVolley::active.get(ctx(), k_mode + 144), 0);
    // The calls were not cleared between the two releases, so the two ring releases are counted
    // over both.
    EXPECT_EQ(calls_to(k_ring_release).size(), 2u);
}

// The Japanese twins of the constructor, the events and the release steps reach the members 256
// bytes further on, behind the Japanese program's longer game mode, and stop where the Japanese
// program's vtable or a callee is not known.
TEST_F(ModeTest, JapaneseTwinsReachTheMembers256BytesFurtherOn) {
    // In this style the death test child runs the test again from its start in a fresh process, so
    // the set-up and the calls before the EXPECT_DEATH are repeated there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    install(1, {jp_mode_ctor, jp_mode_event, jp_ring_store, jp_holder_set, jp_holder_release, jp_ring_release,
                jp_mode_release});
    calls.clear();
    call_ptr(ctx(), 0x0032D5C0, 0u, k_mode, 0x777u, 113u);
    call_ptr(ctx(), 0x0032D5C0, 0u, k_mode, 0x779u, 109u);
    call_ptr(ctx(), 0x0032D5C0, 0u, k_mode, 0x77Au, 47u);
    ASSERT_EQ(calls_to(jp_ring_store).size(), 1u);
    // The ring moves from 3264 to 3520 and the holder from 3256 to 3512, both by 256.
    EXPECT_EQ(calls_to(jp_ring_store)[0].a[0], k_mode + 3520);
    ASSERT_EQ(calls_to(jp_holder_set).size(), 1u);
    EXPECT_EQ(calls_to(jp_holder_set)[0].a[0], k_mode + 3512);
    ASSERT_EQ(calls_to(jp_mode_event).size(), 1u);
    EXPECT_EQ(calls_to(jp_mode_event)[0].a[2], 47u);

    // The short release: the volley at +400 fires out, the holder and the ring let go.
    ShotVolley::active.set(ctx(), k_mode + 400, 1);
    // This count sits at the European offset as a marker. It must still be 3 after the call, while
    // the count behind +400, which is 144 + 256, goes to 20.
    ShotVolley::fired.set(ctx(), k_mode + 144, 3);
    call_ptr(ctx(), 0x0032D580, 0u, k_mode);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_mode + 400), 20);
    EXPECT_EQ(ShotVolley::fired.get(ctx(), k_mode + 144), 3);
    ASSERT_EQ(calls_to(jp_holder_release).size(), 1u);
    EXPECT_EQ(calls_to(jp_holder_release)[0].a[0], k_mode + 3512);
    ASSERT_EQ(calls_to(jp_ring_release).size(), 1u);
    EXPECT_EQ(calls_to(jp_ring_release)[0].a[0], k_mode + 3520);

    // The constructor is expected to stop at the class table address, so no Japanese mode is built
    // here; the release below runs on the members as the earlier steps left them.
    EXPECT_DEATH(call_ptr(ctx(), 0x0032D960, 0u, k_mode, k_combat_a),
                 testing_support::unknown_japanese_datum("volley mode: its vtable", 0x004DE8A0));

    // The release: the volley stops, then the holder, the ring and the GameMode's own step.
    calls.clear();
    call_ptr(ctx(), 0x0032D460, 0u, k_mode);
    EXPECT_EQ(ShotVolley::active.get(ctx(), k_mode + 400), 0);
    ASSERT_EQ(calls_to(jp_holder_release).size(), 1u);
    EXPECT_EQ(calls_to(jp_holder_release)[0].a[0], k_mode + 3512);
    ASSERT_EQ(calls_to(jp_mode_release).size(), 1u);
    // The last step receives the mode itself and not one of its members, unlike the holder's
    // release above.
    EXPECT_EQ(calls_to(jp_mode_release)[0].a[0], k_mode);
}

}  // namespace
}  // namespace modes_a_test
