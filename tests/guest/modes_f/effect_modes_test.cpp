// The effect-record mode's set-up, events and remap, and the hit-sequence mode's cues, held
// effect and events, over recording fakes of the base classes and the fighter services.
#include <cmath>
#include <cstring>

#include "guest/modes_f/chain_mode.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace guest {
// The name carries the function's address in one release and the second address is its place in
// the other. The Japanese test below calls 0x00352950 directly, which is the second address given
// for func_0034D8D0.
GUEST_DECLARE2(func_0034D440, 0x0034D440, 0x003524C0);
GUEST_DECLARE_EU(func_0034D050);
GUEST_DECLARE2(func_0034D340, 0x0034D340, 0x003523C0);
GUEST_DECLARE2(func_0034D2F0, 0x0034D2F0, 0x00352370);
GUEST_DECLARE2(func_0034D1D0, 0x0034D1D0, 0x00352250);
GUEST_DECLARE_EU(func_0034D110);
GUEST_DECLARE2(func_0034DAE0, 0x0034DAE0, 0x00352B60);
GUEST_DECLARE2(func_0034DA00, 0x0034DA00, 0x00352A80);
GUEST_DECLARE2(func_0034D7B0, 0x0034D7B0, 0x00352830);
GUEST_DECLARE_EU(func_0034D9A0);
GUEST_DECLARE2(func_0034D8D0, 0x0034D8D0, 0x00352950);
GUEST_DECLARE_EU(func_0034CAF0);
GUEST_DECLARE_EU(func_003459C0);
GUEST_DECLARE_EU(func_00346340);
GUEST_DECLARE2(func_0034F4B0, 0x0034F4B0, 0x00354570);
GUEST_DECLARE2(func_0034F2B0, 0x0034F2B0, 0x00354370);
GUEST_DECLARE2(func_0034F3E0, 0x0034F3E0, 0x003544A0);
GUEST_DECLARE2(func_0034F430, 0x0034F430, 0x003544F0);
GUEST_DECLARE2(func_0034F250, 0x0034F250, 0x00354310);
GUEST_DECLARE2(func_0034F120, 0x0034F120, 0x003541E0);
GUEST_DECLARE2(func_00349490, 0x00349490, 0x0034E510);
GUEST_DECLARE_EU(func_00349330);
GUEST_DECLARE_EU(func_00349230);
GUEST_DECLARE_EU(func_00349180);
GUEST_DECLARE_EU(func_00349290);
GUEST_DECLARE_EU(func_00349620);
GUEST_DECLARE2(func_00348E40, 0x00348E40, 0x0034DEC0);
GUEST_DECLARE2(func_00348DD0, 0x00348DD0, 0x0034DE50);
GUEST_DECLARE2(func_00348D20, 0x00348D20, 0x0034DDA0);
GUEST_DECLARE2(func_00348C40, 0x00348C40, 0x0034DCC0);
GUEST_DECLARE2(func_0034CF40, 0x0034CF40, 0x00351FC0);
GUEST_DECLARE2(func_0034C260, 0x0034C260, 0x003512E0);
GUEST_DECLARE2(func_0034CDB0, 0x0034CDB0, 0x00351E30);
GUEST_DECLARE2(func_0034CE70, 0x0034CE70, 0x00351EF0);
GUEST_DECLARE2(func_0034CEF0, 0x0034CEF0, 0x00351F70);
GUEST_DECLARE2(func_0034C320, 0x0034C320, 0x003513A0);
GUEST_DECLARE_EU(func_0034C760);
GUEST_DECLARE_EU(func_0034C3E0);
GUEST_DECLARE_EU(func_0034CDA0);
GUEST_DECLARE_EU(func_0034CBA0);
GUEST_DECLARE2(func_0034F0A0, 0x0034F0A0, 0x00354160);
GUEST_DECLARE2(func_0034EFD0, 0x0034EFD0, 0x00354090);
GUEST_DECLARE2(func_0034F060, 0x0034F060, 0x00354120);
GUEST_DECLARE2(func_0034EE00, 0x0034EE00, 0x00353EC0);
GUEST_DECLARE2(func_0034ED20, 0x0034ED20, 0x00353DE0);
GUEST_DECLARE2(func_0034EDA0, 0x0034EDA0, 0x00353E60);
GUEST_DECLARE2(func_0034ECC0, 0x0034ECC0, 0x00353D80);
}  // namespace guest

namespace modes_e_test {
namespace {

// Guest addresses of routines that SetUp replaces with recording fakes. A call to one of them is
// kept in calls, with its integer arguments in a[] and its float arguments in f[], and of() picks
// out the calls to one address.
constexpr u32 k_records_ctor = 0x003379F0, k_record_reset = 0x00337360, k_base_reset = 0x00335FC0, k_short_reset = 0x00334A60,
              k_record_step = 0x00336050, k_base_step = 0x003377E0, k_base_events = 0x00337610, k_finish_pulse = 0x00336EE0,
              k_start = 0x003370E0, k_identity = 0x002AC130, k_mode_end = 0x001E86F0, k_overlay_end = 0x002CEF60,
              k_free = 0x001004B0;
constexpr u32 k_gauge = 0x0031EA90, k_jolt = 0x00141E70, k_action = 0x002E5AB0,
              k_fighter_sound = 0x002E45D0, k_damage = 0x002E6570;
// What the transition mode (linked, real) calls.
constexpr u32 k_mode_ctor = 0x001E87D0, k_alloc = 0x00100670, k_holder_reset = 0x001E75C0, k_ring_reset = 0x001E7390,
              k_ring_add = 0x001E72D0, k_hold = 0x001E7530, k_hook = 0x001E8090, k_overlays = 0x001E85F0,
              k_manager_step = 0x001593F0, k_holder_release = 0x001E74C0, k_ring_release = 0x001E7240,
              k_nothing = 0x001E7100, k_effect_step = 0x00339420, k_holder_poll = 0x001E7430, k_ring_poll = 0x001E7230,
              k_effect_start = 0x003399E0;
// Guest objects placed 0x10000 apart. The tests reach far into them: offset 35128 is 0x8938, which
// still ends below the next object. A larger offset or a tighter spacing would let one object's
// fields overwrite another's.
constexpr u32 k_mode = 0x00400000, k_owner = 0x00300000, k_battle = 0x00310000, k_own = 0x00320000, k_target = 0x00330000,
              k_other = 0x00340000;

// Fixture for both modes. The hit-sequence mode runs on the real transition mode, so the routines
// that the transition mode calls have to be faked here too, or its steps would run into unfaked
// guest code.
class EffectModesTest : public ModesETest {
protected:
    void SetUp() override {
        install({k_records_ctor, k_record_reset, k_base_reset, k_short_reset, k_record_step, k_base_step, k_base_events,
                 k_finish_pulse, k_start, k_identity, k_mode_end, k_overlay_end, k_free, k_gauge, k_jolt, k_action,
                 k_fighter_sound, k_damage, k_mode_ctor, k_alloc, k_holder_reset, k_ring_reset, k_ring_add, k_hold, k_hook,
                 k_overlays, k_manager_step, k_holder_release, k_ring_release, k_nothing, k_effect_step, k_holder_poll,
                 k_ring_poll, k_effect_start});
        // 0x600 is 1536 bytes, enough for the furthest field used, the word at 1248 + 124 = 1372.
        // Fields that a constructor does not write therefore start at zero.
        std::memset(g_ram + k_mode, 0, 0x600);
        st<u32>(ctx(), k_mode + 4, k_owner);
        st<u32>(ctx(), k_mode + 128, k_own);
        // The global battle pointer starts null, so each test first meets the path without a
        // battle and stores k_battle here when it wants time to advance.
        st<u32>(ctx(), 0x0050023C, 0);
        st_f(ctx(), k_battle + 632, 1.0f);
        st_f(ctx(), 0x004B4080, 1.0f);  // the three cue thresholds
        st_f(ctx(), 0x004B4090, 2.0f);
        st_f(ctx(), 0x004B4098, 3.0f);
        st_f(ctx(), 0x004B40A0, 4.0f);  // the held effect's limit
        // The factor on the held effect's limit: 4.0 × 0.5 gives the 2.0 that the first jolt is
        // expected to carry.
        st_f(ctx(), 0x004B45D8, 0.5f);
        // The sound id that the second cue is expected to hand to the fighter sound routine.
        st<u32>(ctx(), 0x004B4088, 55);
    }
    // Keeps the calls to the four cue routines in the order they were made. of() looks at one
    // routine at a time and would lose the order between different ones, while the full list holds
    // unrelated calls.
    std::vector<u32> order() {
        std::vector<u32> v;
        for (const Call& c : calls)  // no poll: test helper
            if (c.fn == k_action || c.fn == k_jolt || c.fn == k_fighter_sound || c.fn == k_damage) v.push_back(c.fn);
        return v;
    }
};

TEST_F(EffectModesTest, TheEffectRecordModeLoadsItsCodesAndFoldsItsEvents) {
    // The constructor leaves the record at +1248 empty: 0xFFFF as its code and -1 as its word at
    // +124. The reset step called next is what loads the real codes.
    call(ctx(), func_0034D440, 0u, k_mode, k_owner);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), EffectRecordMode::vt_mode);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 1248 + 108), 0xFFFFu);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 1248 + 124), -1);
    call(ctx(), func_0034D340, 0u, k_mode);
    EXPECT_EQ(of(k_record_reset)[0].a[1], 245u);
    // Six records are reset through the base class. The sixth is expected at 272 + 640, which is 5
    // × 128 past the first if they are evenly spaced, so a wrong count or stride shows up in this
    // last address.
    ASSERT_EQ(of(k_base_reset).size(), 6u);
    EXPECT_EQ(of(k_base_reset)[5].a[0], k_mode + 272 + 640u);
    EXPECT_EQ(of(k_short_reset)[5].a[1], 228u);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 1160), 238u);

    // The codes 240, 230 and 227 are each passed on 94 lower. 241 starts the record and goes on as
    // 243, and 242 finishes it and goes on as 244; 243 and 244 do the same work when they arrive
    // directly. 146 and 999 check that other codes pass unchanged.
    const struct {
        u32 code, passed, starts, finishes;
    } cases[] = {{240, 146, 0, 0}, {230, 136, 0, 0}, {227, 133, 0, 0}, {241, 243, 1, 0}, {243, 243, 1, 0},
                 {242, 244, 0, 1}, {244, 244, 0, 1}, {146, 146, 0, 0}, {999, 999, 0, 0}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0034D1D0, 0u, k_mode, 0x00350000u, c.code);
        // The base handler must see each event exactly once, including those that also start or
        // finish the record. Size is asserted before [0] is read, because indexing an empty vector
        // is undefined.
        ASSERT_EQ(of(k_base_events).size(), 1u);
        EXPECT_EQ(of(k_base_events)[0].a[2], c.passed) << c.code;
        EXPECT_EQ(of(k_base_events)[0].a[1], 0x00350000u);
        EXPECT_EQ(of(k_start).size(), c.starts);
        EXPECT_EQ(of(k_finish_pulse).size(), c.finishes);
        if (c.finishes) { EXPECT_EQ(of(k_finish_pulse)[0].a[2], 1u); }
    }
    calls.clear();
    call(ctx(), func_0034D2F0, 0u, k_mode, 0.5f);  // no battle: the record waits
    EXPECT_TRUE(of(k_record_step).empty());
    // The base step runs without a battle too and gets the frame's 0.5 as passed in. Only the
    // added record depends on the battle.
    EXPECT_EQ(of(k_base_step)[0].f[0], 0.5f);
    st<u32>(ctx(), 0x0050023C, k_battle);
    // The argument is again 0.5 but the record is stepped by 1.0, the float at battle + 632. Two
    // different values are needed to tell which clock is used.
    call(ctx(), func_0034D2F0, 0u, k_mode, 0.5f);
    EXPECT_EQ(of(k_record_step)[0].f[0], 1.0f);  // the battle's step

    // The remap table is a run of halfword pairs, code then replacement, closed by a code of 0.
    // Here 5 maps to 50, the zero at the second pair ends the scan, and the 7 in the third pair
    // lies beyond it.
    st<u16>(ctx(), 0x004BD650, 5);
    st<u16>(ctx(), 0x004BD652, 50);
    st<u16>(ctx(), 0x004BD654, 0);
    st<u16>(ctx(), 0x004BD658, 7);  // after the end: never found
    // The lookup compares the low 16 bits, so 0x20005 matches the entry for 5 and gives 50.
    // Without a match the whole input comes back, upper bits included, as 0x20007 shows.
    EXPECT_EQ(call(ctx(), func_0034D110, 0u, k_mode, 0x20005u), 50u);
    EXPECT_EQ(call(ctx(), func_0034D110, 0u, k_mode, 0x20007u), 0x20007u);

    // The destructor returns the object and frees it for flag 1 but not for 0 or 0x8000. The two
    // overlay ends run for each flag, since tearing down the members does not depend on freeing
    // the memory.
    for (u32 flags : {1u, 0u, 0x8000u}) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_0034D050, 0u, k_mode, flags), k_mode);
        EXPECT_EQ(of(k_free).size(), flags == 1 ? 1u : 0u) << flags;
        EXPECT_EQ(of(k_overlay_end).size(), 2u);
    }
}

// Follows one sequence through its life: request, steps, cues, a second request for another
// target, then release. Each part relies on the state the one before it left in the mode, so the
// blocks cannot be reordered.
TEST_F(EffectModesTest, AJumpPastEveryThresholdFiresTheThreeCuesInOrderAndAnExactTimeFiresNone) {
    call(ctx(), func_0034DAE0, 0u, k_mode, k_owner);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), HitSequenceMode::vt_mode);
    // A non-zero byte is planted so that the request's clearing of it can be seen. The same is
    // done before the large step below, which clears it again.
    st<u8>(ctx(), k_target + 35128, 9);
    call(ctx(), func_0034D7B0, 0u, k_mode, k_target, 0x10002u);
    EXPECT_EQ(ld<u8>(ctx(), k_target + 35128), 0u);
    // The held effect is tied to the mode's own fighter, the pointer at +128, and not to the
    // target passed in. A non-zero pointer at +468 means that the effect is being held.
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 468), k_own);
    EXPECT_EQ(of(k_jolt)[0].f[0], 2.0f);  // the limit times the factor
    calls.clear();
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);  // no battle: nothing advances
    EXPECT_EQ(ld_f(ctx(), k_mode + 368), 0.0f);
    st<u32>(ctx(), 0x0050023C, k_battle);

    // The sequence time reaches exactly 1.0, equal to the first threshold. No cue fires and the
    // fired bits at +448 stay 0, so the comparison is strictly greater than.
    st_f(ctx(), k_battle + 632, 1.0f);  // exactly on the first threshold
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);
    EXPECT_TRUE(order().empty());
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 448), 0u);
    // The time goes from 1 to 6 in one step, beyond thresholds 1, 2 and 3 and the held limit of 4.
    // The cues must still come out one by one in their fixed order, with the held effect's closing
    // jolt last.
    st_f(ctx(), k_battle + 632, 5.0f);  // past all three, and past the held limit
    st<u8>(ctx(), k_target + 35128, 9);
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);
    EXPECT_EQ(order(), (std::vector<u32>{k_action, k_fighter_sound, k_damage, k_jolt}));
    // One bit is set for each fired cue, 1 + 2 + 4 = 7. These bits keep a cue from firing again
    // while the time stays past its threshold.
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 448), 7u);
    EXPECT_EQ(ld<u8>(ctx(), k_target + 35128), 0u);
    EXPECT_EQ(of(k_fighter_sound)[0].a[1], 55u);
    EXPECT_EQ(of(k_action)[0].a[2], 281u);
    EXPECT_EQ(of(k_action)[0].f[1], -1.1f);
    // The value is compared by its bits because 0x3D75C290 is the next float above 0.06f, which is
    // 0x3D75C28F. EXPECT_FLOAT_EQ would accept either one and would not notice a change in the
    // last bit.
    u32 bits;
    f32 f = of(k_jolt)[0].f[0];
    std::memcpy(&bits, &f, 4);
    EXPECT_EQ(bits, 0x3D75C290u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 468), 0u);  // the held effect ended
    EXPECT_EQ(ld_f(ctx(), k_mode + 464), 0.0f);
    calls.clear();
    call(ctx(), func_0034DA00, 0u, k_mode, 1.0f);  // fired once only
    EXPECT_TRUE(order().empty());

    // A new request clears the old target first.
    calls.clear();
    call(ctx(), func_0034D7B0, 0u, k_mode, k_other, 2u);
    // The first gauge call writes 0 to the old target and the second addresses the new one. In the
    // other order, or without the first call, the old target would keep its gauge when the mode's
    // pointer at +380 moves on.
    auto gauges = of(k_gauge);
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0].a[0], k_target + 34736u);
    EXPECT_EQ(gauges[0].f[0], 0.0f);
    EXPECT_EQ(gauges[1].a[0], k_other + 34736u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 380), k_other);
    calls.clear();
    // The release forgets the target and then still has to reach the transition mode's own
    // release. The ring release count proves that the call is passed on.
    call(ctx(), func_0034D8D0, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 380), 0u);
    EXPECT_EQ(of(k_ring_release).size(), 1u);  // the transition mode's release step ran
}

TEST_F(EffectModesTest, HitSequenceEventsFoldFourCodes) {
    // What the transition mode does with the folded code shows which code it received.
    const struct {
        u32 code, ring, hold, hook;
    } cases[] = {{278, 1, 0, 0}, {277, 1, 0, 0}, {266, 0, 1, 0}, {171, 1, 0, 0}, {300, 0, 0, 1}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0034D9A0, 0u, k_mode, 0x00350000u, c.code);
        EXPECT_EQ(of(k_ring_add).size(), c.ring) << c.code;
        EXPECT_EQ(of(k_hold).size(), c.hold) << c.code;
        EXPECT_EQ(of(k_hook).size(), c.hook) << c.code;
    }
    calls.clear();
    // 269 is tested apart from the table because it ends in a different routine. The hook must
    // stay silent, which shows that the code was taken as an effect start.
    call(ctx(), func_0034D9A0, 0u, k_mode, 0x00350000u, 269u);  // the transition mode's effect start
    EXPECT_EQ(of(k_effect_start).size(), 1u);
    EXPECT_TRUE(of(k_hook).empty());
}


// The Japanese twins of the hit-sequence mode's held-effect end, reset, release and short release:
// the same steps on the mode's fields 256 bytes further on; the release steps then reach the
// transition mode's Japanese twins.
class JapaneseHitSequenceTest : public ModesETest {
protected:
    static constexpr u32 k_jp_identity = 0x002AF080;
    void SetUp() override {
        install_jp({k_jp_identity, jp_holder_release, jp_ring_release, jp_mode_release});
        // 0x800 bytes are cleared here where the European fixture clears 0x600, because the fields
        // lie 256 bytes further on.
        std::memset(g_ram + k_mode, 0, 0x800);
    }
};

TEST_F(JapaneseHitSequenceTest, TheFieldsLie256BytesFurtherOn) {
    // First makes sure that the four addresses exist in program 1, the Japanese one. The calls
    // below go by raw address through call_ptr, so an absent entry is reported here by its
    // address.
    for (u32 jp : {0x003527F0u, 0x00352B10u, 0x00352950u, 0x003529E0u}) EXPECT_TRUE(testing_support::program_has(1, jp)) << std::hex << jp;
    // The held effect at +720 and +724: its fighter's floats +36, +40 and byte +32 cleared.
    st_f(ctx(), k_mode + 720, 3.0f);
    st<u32>(ctx(), k_mode + 724, k_own);
    st_f(ctx(), k_own + 36, 1.0f);
    st_f(ctx(), k_own + 40, 1.0f);
    st<u8>(ctx(), k_own + 32, 1);
    st_f(ctx(), k_mode + 464, 7.0f);  // the European place is not the Japanese mode's
    call_ptr(ctx(), 0x003527F0, 0u, k_mode);
    EXPECT_EQ(ld_f(ctx(), k_mode + 720), 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 724), 0u);
    EXPECT_EQ(ld_f(ctx(), k_own + 40), 0.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_own + 32), 0u);
    EXPECT_EQ(ld_f(ctx(), k_mode + 464), 7.0f);
    // The reset: the sequence at +624, its identity at +640 through the Japanese identity.
    for (u32 k = 624; k < 728; k += 4) st<u32>(ctx(), k_mode + k, 0xDEADBEEF);
    call_ptr(ctx(), 0x00352B10, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 624), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 636), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 704), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 724), 0u);
    ASSERT_EQ(of(k_jp_identity).size(), 1u);
    EXPECT_EQ(of(k_jp_identity)[0].a[0], k_mode + 640);
    // The release steps go on into the transition mode's Japanese twins: its holder at +528 and
    // ring at +536, and for the full release the GameMode's own step on the mode.
    st<u32>(ctx(), k_mode + 724, k_own);
    calls.clear();
    call_ptr(ctx(), 0x00352950, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 724), 0u);
    ASSERT_EQ(of(jp_holder_release).size(), 1u);
    EXPECT_EQ(of(jp_holder_release)[0].a[0], k_mode + 528);
    ASSERT_EQ(of(jp_ring_release).size(), 1u);
    EXPECT_EQ(of(jp_ring_release)[0].a[0], k_mode + 536);
    ASSERT_EQ(of(jp_mode_release).size(), 1u);
    EXPECT_EQ(of(jp_mode_release)[0].a[0], k_mode);
    st<u32>(ctx(), k_mode + 724, k_own);
    calls.clear();
    // The short release ends the held effect and releases holder and ring like the full one, but
    // must not reach the GameMode's own release. That missing call is the difference between the
    // two.
    call_ptr(ctx(), 0x003529E0, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 724), 0u);
    EXPECT_EQ(of(jp_holder_release).size(), 1u);
    EXPECT_EQ(of(jp_ring_release).size(), 1u);
    EXPECT_EQ(of(jp_mode_release).size(), 0u);
}

// Fixture for the emitter's record, a ray that grows from an object with a probe at its tip. The
// record's step uses the results of its vector and matrix calls, so effects() really computes them
// where the other fakes just record.
class EmitterTest : public ModesETest {
protected:
    static constexpr u32 k_vecmat = 0x002ACE80, k_length = 0x002AD340, k_random = 0x00194460, k_segment = 0x0023DCD0,
                         k_impact = 0x0023C3F0, k_sound_a = 0x001E8040, k_sound_b = 0x001E8010, k_scale = 0x00180BE0,
                         k_rot0 = 0x0013AEA0, k_copy = 0x0013ADA0, k_product = 0x002ABB90, k_take = 0x00318060,
                         k_place = 0x00319D70, k_qv = 0x00156720, k_q4 = 0x00156670, k_qkey = 0x00156650, k_qx = 0x00156620,
                         k_qy = 0x00156610, k_qz = 0x00156630, k_qw = 0x00156640, k_identity = 0x002AC130,
                         k_volley_ctor = 0x00328A50, k_volley_step = 0x00328890, k_volley_events = 0x003286B0,
                         k_volley_release = 0x00328550, k_volley_short = 0x00328670;
    // Addresses for virtual methods. SetUp writes them into the tables below, so that indirect
    // calls from the code under test also arrive at recording fakes.
    static constexpr u32 k_obj_release = 0x00D00000, k_obj_busy = 0x00D00010, k_obj_param = 0x00D00020, k_obj_place = 0x00D00030,
                         k_probe_end = 0x00D00040, k_pulse = 0x00D00050, k_pool_of = 0x00D00060, k_create = 0x00D00070;
    // These hide the constants of the same names at namespace level and some differ: k_battle is
    // 0x00340000 here, not 0x00310000.
    static constexpr u32 k_mode = 0x00400000, k_owner = 0x00300000, k_object = 0x00310000, k_probe = 0x00320000,
                         k_pool = 0x00330000, k_battle = 0x00340000;
    // The tables are 0x100 apart. The highest slot used is 216, ending at byte 220, so they do not
    // overlap.
    static constexpr u32 k_obj_vt = 0x00D10000, k_probe_vt = 0x00D10100, k_owner_vt = 0x00D10200;
    // The record lies in the last 128 bytes of the mode's 3472: 3344 + 128 = 3472. Its highest
    // field used here is the word at +124.
    u32 r = k_mode + 3344;
    f32 face_at = 0.0f;  // the segment test's hit distance, 0 for no hit
    u32 face_class = 0;
    // The first component of the vector given to each scale call, in order. The fade test reads
    // the shrinking steps from it.
    std::vector<f32> scales;
    // Gives chosen fakes a result in guest memory or registers. For the segment and busy calls it
    // sets the answer while the call is being made, so a test can change face_at or object_alive
    // and have the very next step see it.
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c);
        // Writes a 4 by 4 identity: i % 5 is 0 for elements 0, 5, 10 and 15, the diagonal.
        if (entry == k_identity || entry == k_rot0)
            for (u32 i = 0; i < 16; ++i) st_f(c, a0 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        // A row vector times the matrix, so the translation sits in the fourth row, at byte 48.
        // The sums are gathered in o first, because the output address may be the same as the
        // input and would otherwise be overwritten halfway.
        if (entry == k_vecmat) {  // out = v by the row-major matrix
            u32 v = arg<1>(c), m = arg<2>(c);
            f32 o[4];
            for (u32 j = 0; j < 4; ++j) {  // no poll: host fake
                o[j] = 0.0f;
                for (u32 i = 0; i < 4; ++i) o[j] += ld_f(c, v + 4 * i) * ld_f(c, m + 16 * i + 4 * j);  // no poll: host fake
            }
            vec(a0, o[0], o[1], o[2], o[3]);
        }
        if (entry == k_length) {
            f32 x = ld_f(c, a0), y = ld_f(c, a0 + 4), z = ld_f(c, a0 + 8);
            ret_f(c, std::sqrt(x * x + y * y + z * z));
        }
        if (entry == k_qx || entry == k_qy || entry == k_qz || entry == k_qw) ret_f(c, ld_f(c, a0));
        if (entry == k_scale) scales.push_back(ld_f(c, arg<1>(c)));
        // The segment test hits when face_at is above 0 and then writes the point (0, 0, face_at).
        // That lies on the ray, which the tests run along z. The class goes to +64 of the result
        // whether there was a hit or not.
        if (entry == k_segment) {
            answers[k_segment] = face_at > 0.0f ? 1 : 0;
            if (face_at > 0.0f) vec(arg<2>(c), 0.0f, 0.0f, face_at);
            st<u32>(c, arg<3>(c) + 64, face_class);
        }
        if (entry == k_obj_busy) answers[k_obj_busy] = object_alive;
    }
    u32 object_alive = 1;
    void SetUp() override {
        install({k_vecmat, k_length, k_random, k_segment, k_impact, k_sound_a, k_sound_b, k_scale, k_rot0, k_copy, k_product,
                 k_take, k_place, k_qv, k_q4, k_qkey, k_qx, k_qy, k_qz, k_qw, k_identity, k_volley_ctor, k_volley_step,
                 k_volley_events, k_volley_release, k_volley_short, k_obj_release, k_obj_busy, k_obj_param, k_obj_place,
                 k_probe_end, k_pulse, k_pool_of, k_create});
        std::memset(g_ram + k_mode, 0, 3472);
        std::memset(g_ram + k_probe, 0, 768);
        st<u32>(ctx(), k_mode + 4, k_owner);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        st<u32>(ctx(), k_probe + 624, k_probe_vt);
        st<u32>(ctx(), k_owner + 276, k_owner_vt);
        // Fills the method slots of the object, the probe and the owner. The table pointers stored
        // above sit at a different offset in each kind: 144, 624 and 276.
        const std::pair<u32, u32> slots[] = {{k_obj_vt + 88, k_obj_release}, {k_obj_vt + 96, k_obj_busy},
                                             {k_obj_vt + 104, k_obj_param},  {k_obj_vt + 116, k_obj_place},
                                             {k_probe_vt + 20, k_probe_end}, {k_probe_vt + 24, k_pulse},
                                             {k_owner_vt + 208, k_pool_of},  {k_owner_vt + 216, k_create}};
        for (auto [at, fn] : slots) st<u32>(ctx(), at, fn);
        st<u32>(ctx(), 0x0050023C, k_battle);
        st<u32>(ctx(), k_battle + 680, 0x00350000);
        st<u32>(ctx(), k_battle + 692, 0x00360000);
        // The constructor has to run before the record is filled in by hand, because the running
        // state below is laid over what it leaves.
        call(ctx(), func_0034F0A0, 0u, k_mode, k_owner);
        // A running record: origin at 0, ray along z, growing 2 a unit, pulse every 4, with its probe.
        st<u8>(ctx(), r, 1);
        // The word at +16 is the phase: 1 while the ray is running and 2 once it is finishing, as
        // the pulse test checks.
        st<u32>(ctx(), r + 16, 1);
        st<u32>(ctx(), r + 20, k_object);
        st<u32>(ctx(), r + 104, k_probe);
        st_f(ctx(), r + 112, 2.0f);
        st_f(ctx(), r + 12, 4.0f);
        st<s32>(ctx(), r + 120, 31);
        st<s32>(ctx(), r + 124, -1);
        st<u8>(ctx(), k_probe + 528, 1);
    }
    // Steps the record directly and not through the mode's frame step, so t is the exact time the
    // record receives and no battle step takes its place.
    void step(f32 t) { call(ctx(), func_0034DC00, 0u, r, k_mode, t); }
    f32 length() { return ld_f(ctx(), r + 96); }
};

TEST_F(EmitterTest, TheRayGrowsUntilTheProbeOrAFaceStopsIt) {
    step(1.0f);
    // Growth of 2 a unit over 1 unit takes the length from 0 to 2. The probe's matrix starts at
    // +560 and its z translation is at +56 in it, so the next check finds the probe at the same
    // distance.
    EXPECT_EQ(length(), 2.0f);
    EXPECT_EQ(ld_f(ctx(), k_probe + 560 + 56), 2.0f);  // the probe at the tip
    EXPECT_EQ(of(k_segment).size(), 1u);
    EXPECT_EQ(of(k_obj_param)[0].a[1], 5u);
    calls.clear();
    step(0.004f);  // the tip moves 0.008: no face test
    EXPECT_TRUE(of(k_segment).empty());

    // The probe reports a hit at 10: the ray stops 0.1 short (a random 0), the impact goes there.
    calls.clear();
    // Growth alone would bring 6 to 8. The expected 9.9 is the hit distance of 10 less 0.1, so the
    // length is taken from the reported point even when that is further out than the tip had
    // reached.
    st_f(ctx(), r + 96, 6.0f);
    st<u8>(ctx(), k_probe + 501, 1);
    vec(k_probe + 512, 0.0f, 0.0f, 10.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(length(), 9.9f);
    // The probe's hit flag is consumed by the step. If it stayed set, the same hit would be
    // handled again on the next frame.
    EXPECT_EQ(ld<u8>(ctx(), k_probe + 501), 0u);
    ASSERT_EQ(of(k_impact).size(), 1u);
    EXPECT_EQ(of(k_impact)[0].a[0], 0x00360000u);
    EXPECT_EQ(of(k_impact)[0].a[2], 43u);
    EXPECT_EQ(of(k_sound_a)[0].a[1], 31u);
    EXPECT_EQ(ld_f(ctx(), r + 100), 19.0f);  // 20 added, then lowered the same frame

    // A face of class 3 or 4 never cuts; another face cuts and its point wins; the cooldown
    // keeps the impact back.
    for (u32 cls : {3u, 4u, 1u}) {
        calls.clear();
        // The length is put back to 6 in each round, so an uncut ray ends at 8 and a cut one at 7
        // - 0.1 = 6.9. The class is or-ed with 0x30 to show that the upper bits are ignored in the
        // comparison with 3 and 4.
        st_f(ctx(), r + 96, 6.0f);
        face_at = 7.0f;
        face_class = 0x30 | cls;
        step(1.0f);
        EXPECT_FLOAT_EQ(length(), cls == 1 ? 6.9f : 8.0f) << cls;
        EXPECT_TRUE(of(k_impact).empty());
    }
    // Clears the cooldown so that an impact may happen again. face_class still holds 0x31 from the
    // loop's last round, so this face can cut.
    st_f(ctx(), r + 100, 0.0f);
    calls.clear();
    st_f(ctx(), r + 96, 6.0f);
    st<u8>(ctx(), k_probe + 501, 1);
    vec(k_probe + 512, 0.0f, 0.0f, 10.0f);
    // Both hits are present: the probe's would give 9.9 and the face's gives 7.5 - 0.1 = 7.4. The
    // face wins, the probe is moved to that point and a single impact is made for the two.
    face_at = 7.5f;
    step(1.0f);
    EXPECT_FLOAT_EQ(length(), 7.4f);  // the segment's cut is the one kept
    ASSERT_EQ(of(k_impact).size(), 1u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_probe + 560 + 56), 7.4f);
}

TEST_F(EmitterTest, PulsesFinishAndAnEndedObject) {
    // 3 already in the timer plus a step of 9 makes 12, which holds three periods of 4 and leaves
    // 0. A long frame must make up each pulse it covers.
    st_f(ctx(), r + 8, 3.0f);
    step(9.0f);  // 12 in the timer: three pulses
    EXPECT_EQ(of(k_pulse).size(), 3u);
    EXPECT_EQ(ld_f(ctx(), r + 8), 0.0f);
    calls.clear();
    st_f(ctx(), r + 12, 0.0f);  // a period of 0 pulses never instead of for ever
    step(1.0f);
    EXPECT_TRUE(of(k_pulse).empty());

    // The period is restored so that the silence expected during the finish comes from the
    // finishing phase and not from a period of 0.
    st_f(ctx(), r + 12, 4.0f);
    call(ctx(), func_0034EDA0, 0u, k_mode);  // the short release step: finish
    // Finishing moves the record to phase 2 with a countdown of 30 and ends the probe at once. The
    // object stays until the countdown is over.
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 2u);
    EXPECT_EQ(ld_f(ctx(), r + 4), 30.0f);
    EXPECT_EQ(of(k_probe_end).size(), 1u);
    EXPECT_EQ(of(k_volley_short).size(), 1u);
    calls.clear();
    scales.clear();
    for (int i = 0; i < 30; ++i) step(1.0f);
    // Thirty steps give 29 scales, from 29/30 down to 1/30. The thirtieth brings the countdown to
    // 0, which releases the object and clears the probe pointer without scaling once more.
    ASSERT_EQ(scales.size(), 29u);
    EXPECT_FLOAT_EQ(scales[0], 29.0f / 30.0f);
    EXPECT_FLOAT_EQ(scales[28], 1.0f / 30.0f);
    EXPECT_TRUE(of(k_pulse).empty());
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), r + 104), 0u);

    // An object that ends by itself leaves the record idle with the rest untouched.
    st<u8>(ctx(), r, 1);
    st<u32>(ctx(), r + 20, k_object);
    st<u32>(ctx(), r + 104, k_probe);
    st<u32>(ctx(), r + 16, 1);
    st_f(ctx(), r + 96, 5.0f);
    object_alive = 0;
    calls.clear();
    step(1.0f);
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
    // The probe pointer and the length stay as they were and the object is not released again.
    // Only the active byte is cleared, unlike after a finish, which sets the probe pointer to 0.
    EXPECT_EQ(ld<u32>(ctx(), r + 104), k_probe);
    EXPECT_EQ(length(), 5.0f);
    EXPECT_TRUE(of(k_obj_release).empty());

    // An active record without a probe skips the probe's work.
    object_alive = 1;
    st<u8>(ctx(), r, 1);
    st<u32>(ctx(), r + 20, k_object);
    st<u32>(ctx(), r + 104, 0);
    step(1.0f);
    EXPECT_EQ(length(), 5.0f);
}

TEST_F(EmitterTest, EventsGoThroughTheJumpTableAndTheStartTakesAFreshProbe) {
    // The event handler jumps through nine words in guest memory, so the table has to be written
    // before the first event. Each entry is an offset from the handler's start at 0x0034EE00. The
    // last two share one body.
    const u32 bodies[9] = {0x48, 0x88, 0xC0, 0xC8, 0xD0, 0xD8, 0xE0, 0xE4, 0xE4};
    for (u32 i = 0; i < 9; ++i) st<u32>(ctx(), 0x004BB2D0 + 4 * i, 0x0034EE00 + bodies[i]);
    // The folded codes have no common difference: 185 drops by 73, 186 by 71 and 187 by 78, so
    // each needs its own row. 182 and 192 check the range test in front of the table.
    const struct {
        u32 code, passed;
    } cases[] = {{185, 112}, {186, 115}, {187, 109}, {188, 113}, {189, 114}, {190, 190}, {182, 182}, {192, 192}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0034EE00, 0u, k_mode, 0x00370000u, c.code);
        ASSERT_EQ(of(k_volley_events).size(), 1u);
        EXPECT_EQ(of(k_volley_events)[0].a[2], c.passed) << c.code;
    }
    // 183 starts: the old object goes, a new one and a further probe come.
    u32 m = 0x00370000;
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    st_f(ctx(), m + 56, 3.0f);
    st<u16>(ctx(), r + 108, 194);
    // What a start needs in order to succeed: an object from the create call, the owner's pool and
    // a free probe from that pool. The new probe gets a table pointer too, because the later
    // finish calls its end method.
    answers[k_create] = k_object;
    answers[k_pool_of] = k_pool;
    answers[k_take] = 0x00380000;
    st<u32>(ctx(), 0x00380000 + 624, k_probe_vt);
    // A float kept in the pool that the start has to hand on when it places the probe, checked
    // below as 6.0.
    st_f(ctx(), k_pool + 30272, 6.0f);
    calls.clear();
    call(ctx(), func_0034EE00, 0u, k_mode, m, 183u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(of(k_probe_end).size(), 0u);  // the old probe is not returned
    EXPECT_EQ(of(k_create)[0].a[1], 194u);
    EXPECT_EQ(ld<u32>(ctx(), r + 104), 0x00380000u);
    EXPECT_EQ(of(k_place)[0].f[0], 6.0f);
    // The start puts the probe at the z translation of the event's matrix, which was set to 3
    // above.
    EXPECT_EQ(ld_f(ctx(), 0x00380000 + 560 + 56), 3.0f);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 1u);
    EXPECT_EQ(of(k_volley_events)[0].a[2], 183u);
    // 184 finishes, 184 again sets the countdown back; the release step stops at once.
    call(ctx(), func_0034EE00, 0u, k_mode, m, 184u);
    // The countdown is lowered by hand so that the second 184 can be seen to set it back to 30 and
    // not to leave it running.
    st_f(ctx(), r + 4, 3.0f);
    call(ctx(), func_0034EE00, 0u, k_mode, m, 184u);
    EXPECT_EQ(ld_f(ctx(), r + 4), 30.0f);
    // In contrast to 184, the release step does not wait for the countdown: the record is idle as
    // soon as the call returns.
    call(ctx(), func_0034ED20, 0u, k_mode);
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
    EXPECT_EQ(of(k_volley_release).size(), 1u);
    calls.clear();
    call(ctx(), func_0034EE00, 0u, k_mode, m, 184u);  // idle: nothing but the base
    EXPECT_TRUE(of(k_probe_end).empty());
    // A create call that returns 0 must leave the record idle, or later steps would work on a null
    // object.
    answers[k_create] = 0;
    call(ctx(), func_0034EE00, 0u, k_mode, m, 183u);
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);

    // The Japanese release's remap reads that release's table.
    st<u16>(ctx(), 0x004C3E70, 12);
    st<u16>(ctx(), 0x004C3E72, 34);
    st<u16>(ctx(), 0x004C3E74, 0);
    // The release index is a global shared by the tests, so it is set back right after the lookup.
    // The check between uses EXPECT, which does not leave the test on failure, and the reset is
    // therefore reached.
    g_release_index = 1;
    EXPECT_EQ(call(ctx(), func_0034ECC0, 0u, k_mode, 12u), 34u);
    g_release_index = 0;

    // The set-up loads code 194 and keeps the probe and the smoothed length.
    st<u32>(ctx(), k_mode + 132, 0x00D10300);
    st<u32>(ctx(), 0x00D10300 + 116, k_obj_param);
    st_f(ctx(), r + 116, 4.5f);
    st<u32>(ctx(), r + 104, 0x00380000);
    call(ctx(), func_0034EFD0, 0u, k_mode);
    EXPECT_EQ(ld<u16>(ctx(), r + 108), 194u);
    EXPECT_EQ(ld_f(ctx(), r + 116), 4.5f);
    EXPECT_EQ(ld<u32>(ctx(), r + 104), 0x00380000u);
}


// Fixture shared by the flying projectile, the row of objects, the pulse emitter, the attached
// effect and the accelerating shot with its wave. They use the same object, slot and pool
// services, so one set of fakes serves them all.
class ProjectileTest : public ModesETest {
protected:
    static constexpr u32 k_identity = 0x002AC130, k_rot0 = 0x0013AEA0, k_row3 = 0x00164B80, k_copy = 0x0013ADA0,
                         k_row_of = 0x00147BD0, k_row_reset = 0x00147BA0, k_vecmat = 0x002ACE80, k_product = 0x002ABB90,
                         k_take = 0x00318060, k_place = 0x00319D70, k_point = 0x00319D60, k_impact = 0x0023C3F0,
                         k_sound_a = 0x001E8040, k_sound_b = 0x001E8010;
    static constexpr u32 k_named = 0x00151580, k_record = 0x00151560, k_dirty = 0x002A1E20, k_floor_a = 0x0023D350,
                         k_floor_b = 0x0023D570, k_busy_count = 0x003199D0, k_placement = 0x00347A80,
                         k_target_matrix = 0x00D00070, k_slot_pulse = 0x00D00080, k_companion_ctor = 0x001E8730,
                         k_table_fill = 0x0030A380, k_row_count = 0x001E8950, k_state_record = 0x001E8100,
                         k_array_delete = 0x001022C0, k_base384_ctor = 0x00316C10, k_base384_release = 0x00316950,
                         k_base384_short = 0x003169E0, k_base384_step = 0x00316B30, k_base384_events = 0x00316A70,
                         k_vector_clear = 0x00149480, k_scale_vec = 0x002ACFD0, k_registry = 0x0016F410,
                         k_two_floats = 0x0035C7F0, k_random = 0x00194460, k_rot_x = 0x00180B40,
                         k_forward_axis = 0x00147B10, k_obj_time = 0x00D00090;
    static constexpr u32 k_create = 0x00D00000, k_pool_of = 0x00D00010, k_obj_release = 0x00D00020, k_obj_busy = 0x00D00030,
                         k_obj_code = 0x00D00040, k_obj_place = 0x00D00050, k_slot_end = 0x00D00060;
    static constexpr u32 k_rec = 0x00400000, k_owner = 0x00300000, k_matrix = 0x00301000, k_object = 0x00310000,
                         k_slot = 0x00320000, k_pool = 0x00330000, k_battle = 0x00340000, k_obj_vt = 0x00D10000,
                         k_slot_vt = 0x00D10100, k_owner_vt = 0x00D10200;
    std::vector<std::pair<f32, f32>> placed;  // row 3 x and z of each placement
    // The first component of the vector passed with each object code call. The row test reads the
    // objects' indices from it.
    std::vector<f32> row_index;
    // The fourth component of the vector, kept for code 3 alone. The shot's fade is read from
    // here.
    std::vector<f32> alphas;
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c);
        if (entry == k_identity || entry == k_rot0)
            for (u32 i = 0; i < 16; ++i) st_f(c, a0 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        if (entry == k_row3)
            for (u32 k = 0; k < 16; k += 4) st<u32>(c, a0 + 48 + k, ld<u32>(c, arg<1>(c) + k));  // no poll: host fake
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 4) st<u32>(c, a0 + k, ld<u32>(c, arg<1>(c) + k));  // no poll: host fake
        if (entry == k_row_of) answers[k_row_of] = a0 + 48;
        if (entry == k_row_reset) vec(a0, 0.0f, 0.0f, 0.0f);
        if (entry == k_point) answers[k_point] = a0 + 32;
        // One routine multiplies a single row and the other four, so rows picks 1 or 4 and the
        // same loops do both. The results are complete in o before they are written, which keeps a
        // multiplication in place correct.
        if (entry == k_vecmat || entry == k_product) {  // row-major products
            u32 x = arg<1>(c), m = arg<2>(c);
            u32 rows = entry == k_vecmat ? 1 : 4;
            f32 o[16];
            for (u32 r = 0; r < rows; ++r)  // no poll: host fake
                for (u32 j = 0; j < 4; ++j) {  // no poll: host fake
                    o[4 * r + j] = 0.0f;
                    for (u32 i = 0; i < 4; ++i) o[4 * r + j] += ld_f(c, x + 16 * r + 4 * i) * ld_f(c, m + 16 * i + 4 * j);  // no poll: host fake
                }
            for (u32 k = 0; k < 4 * rows; ++k) st_f(c, a0 + 4 * k, o[k]);  // no poll: host fake
        }
        if (entry == k_obj_place) placed.push_back({ld_f(c, arg<1>(c) + 48), ld_f(c, arg<1>(c) + 56)});
        if (entry == k_obj_code) row_index.push_back(ld_f(c, arg<2>(c)));
        if (entry == k_target_matrix) {  // the target's matrix: at (4, 5, 6)
            for (u32 i = 0; i < 16; ++i) st_f(c, a0 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
            vec(a0 + 48, 4.0f, 5.0f, 6.0f);
        }
        // The first floor test finds a floor at height 1.5 when a test sets its answer to
        // non-zero. On a miss the point is left alone, so the caller has to use its own fallback.
        if (entry == k_floor_a && answers[k_floor_a]) st_f(c, arg<2>(c) + 4, 1.5f);
        if (entry == k_scale_vec)
            for (u32 k = 0; k < 16; k += 4) st_f(c, a0 + k, ld_f(c, arg<1>(c) + k) * arg_f<0>(c));  // no poll: host fake
        if (entry == k_obj_code && arg<1>(c) == 3) alphas.push_back(ld_f(c, arg<2>(c) + 12));
    }
    void SetUp() override {
        install({k_identity, k_rot0, k_row3, k_copy, k_row_of, k_row_reset, k_vecmat, k_product, k_take, k_place, k_point,
                 k_impact, k_sound_a, k_sound_b, k_create, k_pool_of, k_obj_release, k_obj_busy, k_obj_code, k_obj_place,
                 k_slot_end, k_mode_ctor, k_holder_reset, k_hold, k_holder_release, k_holder_poll, k_nothing, k_hook,
                 k_overlays, k_named, k_record, k_dirty, k_mode_end, k_overlay_end, k_free, k_floor_a, k_floor_b,
                 k_busy_count, k_placement, k_target_matrix, k_slot_pulse, k_companion_ctor, k_table_fill, k_row_count,
                 k_state_record, k_array_delete, k_base384_ctor, k_base384_release, k_base384_short, k_base384_step,
                 k_base384_events, k_vector_clear, k_scale_vec, k_registry, k_two_floats, k_random, k_rot_x, k_forward_axis, k_obj_time});
        // The tests set up a single projectile record here, which is 144 bytes long. The wave test
        // steps over its shots with the same stride.
        std::memset(g_ram + k_rec, 0, 144);
        std::memset(g_ram + k_slot, 0, 768);
        st<u32>(ctx(), k_owner + 912, k_matrix);
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), k_matrix + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        // The owner stands at (1, 2, 3) with no rotation, so it faces along z. The expected places
        // below are built from these numbers.
        vec(k_matrix + 48, 1.0f, 2.0f, 3.0f);
        st<u32>(ctx(), k_owner + 276, k_owner_vt);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        const std::pair<u32, u32> slots[] = {{k_owner_vt + 216, k_create}, {k_owner_vt + 208, k_pool_of},
                                             {k_obj_vt + 88, k_obj_release}, {k_obj_vt + 96, k_obj_busy},
                                             {k_obj_vt + 104, k_obj_code},  {k_obj_vt + 116, k_obj_place},
                                             {k_slot_vt + 20, k_slot_end}};
        for (auto [at, fn] : slots) st<u32>(ctx(), at, fn);
        st<u32>(ctx(), 0x0050023C, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x66);
        st<u32>(ctx(), k_battle + 692, 0x69);
        answers[k_create] = k_object;
        answers[k_pool_of] = k_pool;
        answers[k_take] = k_slot;
        // Objects report busy by default. Code that polls them would otherwise end its record on
        // the first step.
        answers[k_obj_busy] = 1;
        call(ctx(), func_0034CAF0, 0u, k_rec, 450u, 11u, 12u, 0.5f);
    }
};

// The set-up keeps the type, height and sound ids it was entered with, whatever its identity call
// leaves in the argument registers.
TEST_F(ProjectileTest, TheSetUpKeepsItsArgumentsFromEntry) {
    h.clobber_arguments_after_calls();
    call(ctx(), func_0034CAF0, 0u, k_rec, 450u, 11u, 12u, 0.5f);
    EXPECT_EQ(guest::ModeProjectile::type.get(ctx(), k_rec), 450u);
    EXPECT_EQ(guest::ModeProjectile::height.get(ctx(), k_rec), 0.5f);
    EXPECT_EQ(guest::ModeProjectile::sound_a.get(ctx(), k_rec), 11u);
    EXPECT_EQ(guest::ModeProjectile::sound_b.get(ctx(), k_rec), 12u);
}

TEST_F(ProjectileTest, AProjectileFliesLevelUntilItsTimeRunsOutOrItsSlotHits) {
    call(ctx(), func_0034C760, 0u, k_rec, k_owner);
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 1u);
    EXPECT_EQ(of(k_create)[0].a[1], 450u);
    EXPECT_EQ(of(k_create)[0].a[4], k_battle + 608);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], std::make_pair(1.0f, 3.0f));
    EXPECT_EQ(ld_f(ctx(), k_slot + 608 + 4), 2.5f);  // the slot raised by its height
    EXPECT_EQ(ld_f(ctx(), k_slot + 48 + 4), 2.5f);
    // The slot's current place is at +608 and its previous one at +48. A different z is planted in
    // the current place so that the next step can be seen to copy it to the previous place before
    // it moves the slot.
    st_f(ctx(), k_slot + 608 + 8, 3.5f);  // where the slot stood last
    call(ctx(), func_0034C3E0, 0u, k_rec, 0x00350000u, 1.0f);
    // The z goes from 3 to 7 in a step of 1, a speed of 4 a unit, and x is unchanged.
    EXPECT_EQ(placed.back(), std::make_pair(1.0f, 7.0f));
    EXPECT_EQ(ld_f(ctx(), k_slot + 48 + 8), 3.5f);
    call(ctx(), func_0034C3E0, 0u, k_rec, 0x00350000u, 59.0f);  // exactly 60: still flying
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 1u);
    // The time passes 60 to 60.5 and the flight ends, with object and slot each let go once. At
    // exactly 60 it was still active, so the limit is a strict comparison.
    call(ctx(), func_0034C3E0, 0u, k_rec, 0x00350000u, 0.5f);
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 0u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(of(k_slot_end).size(), 1u);

    calls.clear();
    // A fresh launch from the idle record, this time ended by the slot's hit flag. The impact and
    // the two sounds belong to this ending.
    call(ctx(), func_0034C760, 0u, k_rec, k_owner);
    st<u8>(ctx(), k_slot + 501, 1);
    call(ctx(), func_0034C3E0, 0u, k_rec, 0x00350000u, 1.0f);
    ASSERT_EQ(of(k_impact).size(), 1u);
    EXPECT_EQ(of(k_impact)[0].a[0], 0x69u);
    EXPECT_EQ(of(k_sound_a)[0].a[1], 11u);
    EXPECT_EQ(of(k_sound_b)[0].a[1], 12u);
    EXPECT_EQ(ld<u8>(ctx(), k_rec), 0u);
}

TEST_F(ProjectileTest, ARowPlacesTenObjectsAlongTheFacing) {
    u32 row = 0x00410000;
    call(ctx(), func_0034CDA0, 0u, row, 451u, 449u, 16u);
    call(ctx(), func_0034CBA0, 0u, row, k_owner);
    auto made = of(k_create);
    // The first object has type 451 and the last 449. The last stands 198 from the first, which is
    // nine gaps of 22 if the spacing is even.
    ASSERT_EQ(made.size(), 10u);
    EXPECT_EQ(made[0].a[1], 451u);
    EXPECT_EQ(made[9].a[1], 449u);
    ASSERT_EQ(placed.size(), 10u);
    EXPECT_EQ(placed[0], std::make_pair(1.0f, 3.0f));
    EXPECT_EQ(placed[9], std::make_pair(1.0f, 3.0f + 198.0f));
    EXPECT_EQ(row_index[9], 9.0f);
    EXPECT_EQ(of(k_obj_code)[0].a[1], 16u);
}


TEST_F(ProjectileTest, TheShotModeRunsItsRecordsByEventAndFrame) {
    u32 mode = 0x00420000;
    std::memset(g_ram + mode, 0, 320);
    st<u32>(ctx(), mode + 4, k_owner);
    // The node lookup answers with more than 16 bits, but the mode keeps a halfword: 0x12345 is
    // stored as 0x2345.
    answers[k_named] = 0x12345;
    st_f(ctx(), 0x004B4220, 0.5f);
    EXPECT_EQ(call(ctx(), func_0034CF40, 0u, mode, k_owner), mode);
    EXPECT_EQ(ld<u32>(ctx(), mode + 132), 0x004DF8D0u);
    EXPECT_EQ(ld<u32>(ctx(), mode + 276), 0x004DE308u);
    EXPECT_EQ(ld<u16>(ctx(), mode + 260), 450u);
    EXPECT_EQ(ld<u16>(ctx(), mode + 288), 451u);
    EXPECT_EQ(ld<u32>(ctx(), mode + 292), 16u);
    EXPECT_EQ(ld<u16>(ctx(), mode + 304), 0x2345u);

    // Each code drives one part of the mode: 446 the hold, 457 the single projectile with one
    // object, 458 the row with its ten. 459 matches none of them and goes on to the hook.
    const struct {
        u32 code, holds, creates, hooks;
    } cases[] = {{446, 1, 0, 0}, {457, 0, 1, 0}, {458, 0, 10, 0}, {459, 0, 0, 1}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0034CE70, 0u, mode, 0u, c.code);
        EXPECT_EQ(of(k_hold).size(), c.holds) << c.code;
        EXPECT_EQ(of(k_create).size(), c.creates) << c.code;
        EXPECT_EQ(of(k_hook).size(), c.hooks) << c.code;
    }
    calls.clear();
    // Takes away the battle that the fixture supplies. The flight time at +148 and the holder poll
    // must then stand still.
    st<u32>(ctx(), 0x0050023C, 0);
    call(ctx(), func_0034CEF0, 0u, mode, 1.0f);  // no battle: only the overlays
    EXPECT_EQ(ld_f(ctx(), mode + 148), 0.0f);
    EXPECT_TRUE(of(k_holder_poll).empty());
    st<u32>(ctx(), 0x0050023C, k_battle);
    st_f(ctx(), k_battle + 632, 2.0f);
    call(ctx(), func_0034CEF0, 0u, mode, 1.0f);
    EXPECT_EQ(ld_f(ctx(), mode + 148), 2.0f);  // the battle's step, not the frame's
    EXPECT_EQ(of(k_holder_poll).size(), 1u);
    calls.clear();
    call(ctx(), func_0034CDB0, 0u, mode);  // the end step stops the flight
    EXPECT_EQ(ld<u8>(ctx(), mode + 144), 0u);
    EXPECT_EQ(of(k_holder_release).size(), 1u);
    EXPECT_EQ(of(k_nothing).size(), 1u);

    // The node rest pose, only for mode id 27 with the owner's flag and a node.
    u32 x = 0x00302000;
    st<u32>(ctx(), k_owner + 732, x);
    // The first row meets the three conditions and each later row breaks one of them: the owner's
    // flag, the mode id, then the node, where 0xFFFF means none.
    const struct {
        u16 flag, id, node;
        bool reset;
    } poses[] = {{1, 27, 3, true}, {0, 27, 3, false}, {1, 26, 3, false}, {1, 27, 0xFFFF, false}};
    for (const auto& c : poses) {
        calls.clear();
        st<u16>(ctx(), x + 16, c.flag);
        st<u16>(ctx(), k_owner + 918, c.id);
        st<u16>(ctx(), mode + 304, c.node);
        answers[k_record] = 0x00303000;
        // The rest pose is kept 208 bytes into the node's record and the reset copies it to the
        // start. 7 and 0 are planted so that a copy shows as 7, and a copy must also mark the node
        // dirty.
        st_f(ctx(), 0x00303000 + 208, 7.0f);
        st_f(ctx(), 0x00303000, 0.0f);
        call(ctx(), func_0034C320, 0u, mode);
        EXPECT_EQ(ld_f(ctx(), 0x00303000), c.reset ? 7.0f : 0.0f);
        EXPECT_EQ(of(k_dirty).size(), c.reset ? 1u : 0u);
    }
    for (u32 flags : {0u, 1u}) {
        calls.clear();
        call(ctx(), func_0034C260, 0u, mode, flags);
        EXPECT_EQ(of(k_free).size(), flags);
        EXPECT_EQ(of(k_overlay_end).size(), 2u);
    }
}


TEST_F(ProjectileTest, PulseEmitterEntriesWaitPulseAndEnd) {
    u32 mode = 0x00430000, fighter = 0x00440000, target = 0x00450000, target_vt = 0x00D10300;
    // The three entries are 64 bytes each from +144, so they end at 144 + 3 × 64 = 336, the size
    // cleared here. Entry 1 is at +208 and entry 2 at +272.
    std::memset(g_ram + mode, 0, 336);
    st<u32>(ctx(), mode + 4, k_owner);
    call(ctx(), func_00348E40, 0u, mode, k_owner);
    EXPECT_EQ(ld<u32>(ctx(), mode + 132), 0x004DF630u);
    EXPECT_EQ(ld_f(ctx(), mode + 144 + 28), 1.0f);
    st<u32>(ctx(), mode + 128, fighter);
    st<u32>(ctx(), fighter + 34684, 0);
    st<u32>(ctx(), k_slot_vt + 24, k_slot_pulse);
    st<u32>(ctx(), target + 12, target_vt);
    st<u32>(ctx(), target_vt + 40, k_target_matrix);
    // The height used when neither floor test finds anything. With the offset of 1 taken off, the
    // slot then goes to -7 - 1 = -8.
    st_f(ctx(), 0x004FFFC0, -7.0f);
    st_f(ctx(), 0x004B41B0, 1.0f);  // height offset
    st_f(ctx(), 0x004B41B8, 2.0f);  // wait
    st_f(ctx(), 0x004B41C0, 1.0f);  // period
    st<s32>(ctx(), 0x004B41C8, 2);  // pulse limit
    // The codes of the three objects that an entry creates once its wait is over. The last, 502,
    // is checked below.
    for (u16 i = 0; i < 3; ++i) st<u16>(ctx(), 0x004BAC20 + 2 * i, (u16)(500 + i));
    call(ctx(), func_00348D20, 0u, mode, 0u, 371u);  // no target: nothing starts
    EXPECT_EQ(ld<u8>(ctx(), mode + 144), 0u);
    st<u32>(ctx(), fighter + 34684, target);
    st<u8>(ctx(), mode + 144, 1);  // entry 0 busy: entry 1 starts
    call(ctx(), func_00348D20, 0u, mode, 0u, 371u);
    u32 e = mode + 208;
    EXPECT_EQ(ld<u8>(ctx(), e), 1u);
    EXPECT_EQ(ld_f(ctx(), e + 20), -7.0f);  // both floor tests missed
    EXPECT_EQ(of(k_create)[0].a[1], 361u);
    EXPECT_EQ(ld<u32>(ctx(), e + 48), k_slot);
    EXPECT_EQ(ld_f(ctx(), k_slot + 560 + 52), -8.0f);
    calls.clear();
    // Entry 1 is freed by hand while entry 0 is still marked busy, so the next start lands in
    // entry 1 again, this time with a floor to find.
    st<u8>(ctx(), e, 0);
    answers[k_floor_a] = 1;
    call(ctx(), func_00348D20, 0u, mode, 0u, 371u);
    EXPECT_EQ(ld_f(ctx(), e + 20), 1.0f);  // the floor's 1.5 less 0.5
    st<u8>(ctx(), mode + 272, 1);
    calls.clear();
    call(ctx(), func_00348D20, 0u, mode, 0u, 371u);  // all three busy: nothing
    EXPECT_TRUE(of(k_create).empty());
    // Frees the two entries that were marked by hand. Entry 1 is the one left to run, so the
    // counts below belong to it alone.
    st<u8>(ctx(), mode + 144, 0);
    st<u8>(ctx(), mode + 272, 0);

    // Waiting 2, then three objects and the first pulse; one more pulse; then only slot +20.
    st<u32>(ctx(), 0x0050023C, k_battle);
    st_f(ctx(), k_battle + 632, 1.0f);
    calls.clear();
    call(ctx(), func_00348DD0, 0u, mode, 1.0f);
    EXPECT_TRUE(of(k_create).empty());
    // The second step brings the wait to exactly 2, and reaching the limit is enough here. The
    // objects and the first pulse come in the same step, and the count at +1 of the entry becomes
    // 1.
    call(ctx(), func_00348DD0, 0u, mode, 1.0f);
    ASSERT_EQ(of(k_create).size(), 3u);
    EXPECT_EQ(of(k_create)[2].a[1], 502u);
    EXPECT_EQ(of(k_slot_pulse).size(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), e + 1), 1u);
    call(ctx(), func_00348DD0, 0u, mode, 1.0f);
    EXPECT_EQ(of(k_slot_pulse).size(), 2u);
    calls.clear();
    // The limit of 2 pulses is used up, so this step gives no third one and ends the slot. The
    // entry itself lives on while its objects report busy.
    call(ctx(), func_00348DD0, 0u, mode, 1.0f);
    EXPECT_TRUE(of(k_slot_pulse).empty());
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    answers[k_obj_busy] = 0;  // the objects are done: the entry stops
    call(ctx(), func_00348DD0, 0u, mode, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), e), 0u);
    EXPECT_EQ(of(k_obj_release).size(), 3u);

    // A slot that reports done: an impact 10 below the spot and two sounds, then the stop.
    answers[k_obj_busy] = 1;
    call(ctx(), func_00348D20, 0u, mode, 0u, 371u);
    calls.clear();
    // The hit is reported on the first step, when 1 of the wait of 2 has passed. A hit therefore
    // ends an entry that is still waiting, and that entry is number 0, the first free one.
    st<u8>(ctx(), k_slot + 501, 1);
    st<u32>(ctx(), 0x004B44A0, 61);
    call(ctx(), func_00348DD0, 0u, mode, 1.0f);
    ASSERT_EQ(of(k_impact).size(), 1u);
    EXPECT_EQ(of(k_sound_a)[0].a[1], 61u);
    EXPECT_EQ(ld<u8>(ctx(), mode + 144), 0u);
    st<u8>(ctx(), k_slot + 501, 0);
    calls.clear();
    call(ctx(), func_00348C40, 0u, mode);
    EXPECT_EQ(of(k_nothing).size(), 1u);
}


TEST_F(ProjectileTest, TheRemappedRecordModeResetsWithItsOwnCodesAndTheCompanionsTheirOwnTables) {
    u32 mode = 0x00460000;
    std::memset(g_ram + mode, 0, 2608);
    call(ctx(), func_00349490, 0u, mode);
    EXPECT_EQ(ld<u16>(ctx(), mode + 2592), 603u);
    EXPECT_EQ(ld<u16>(ctx(), mode + 1504 + 400), 605u);
    // 0xFFFF has its lowest bit set and yet the memory is not freed, so the flag is not a test of
    // that bit alone. Read as a signed halfword it is negative, like the 0x8000 used earlier.
    for (u32 flags : {1u, 0xFFFFu}) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00349330, 0u, mode, flags), mode);
        EXPECT_EQ(of(k_free).size(), flags == 1 ? 1u : 0u);
    }

    u32 c = 0x00470000;
    std::memset(g_ram + c, 0, 24);
    st<u32>(ctx(), c + 4, k_owner);
    // The two constructors differ in the method table they store at +20 and in the data table they
    // pass to the fill routine. Both are checked, because mixing up either one would leave a
    // companion with the other's behaviour or data.
    for (u32 ctor : {0u, 1u}) {
        calls.clear();
        call(ctx(), ctor == 0 ? func_00349230 : func_00349620, 0u, c, k_owner);
        EXPECT_EQ(ld<u32>(ctx(), c + 20), ctor == 0 ? 0x004DF6B0u : 0x004DF780u);
        EXPECT_EQ(of(k_table_fill)[0].a[2], ctor == 0 ? 0x004BAC18u : 0x004BB1F8u);
    }
    st<u32>(ctx(), k_owner + 4016, 0);
    st<u32>(ctx(), k_owner + 4020, c);
    calls.clear();
    call(ctx(), func_00349180, 0u, c, 0.5f);  // no flag bit 2 anywhere: nothing
    EXPECT_TRUE(of(k_state_record).empty());
    // Sets bit 2 in the companion's flags, which lets the step record the state. The row count
    // that the fake answers, 8, has to be passed on as the number of rows.
    st<u16>(ctx(), c, 2);
    answers[k_row_count] = 8;
    call(ctx(), func_00349180, 0u, c, 0.5f);
    ASSERT_EQ(of(k_state_record).size(), 1u);
    EXPECT_EQ(of(k_state_record)[0].a[2], 0x004A8ED0u);
    EXPECT_EQ(of(k_state_record)[0].a[3], 8u);
    calls.clear();
    // With flag 0 the destructor deletes the companion's array but keeps the companion's own
    // memory, so the two decisions are separate.
    call(ctx(), func_00349290, 0u, c, 0u);
    EXPECT_EQ(of(k_array_delete).size(), 1u);
    EXPECT_TRUE(of(k_free).empty());
}


TEST_F(ProjectileTest, TheAttachedEffectStartsOnTheFightersAnchorAndFoldsItsCodes) {
    u32 mode = 0x00480000, fighter = 0x00490000, anchor = 0x004A0000, anchor_vt = 0x00D10400;
    std::memset(g_ram + mode, 0, 1744);
    st<u32>(ctx(), mode + 4, k_owner);
    call(ctx(), func_0034F4B0, 0u, mode, k_owner);
    EXPECT_EQ(ld<u32>(ctx(), mode + 132), AttachedEffectMode::vt_mode);
    EXPECT_EQ(ld<u32>(ctx(), mode + 384), 8u);
    EXPECT_EQ(ld<u16>(ctx(), mode + 384 + 1344), 0xFFFFu);
    call(ctx(), func_0034F430, 0u, mode);
    EXPECT_EQ(ld<u16>(ctx(), mode + 224 + 116), 223u);
    EXPECT_EQ(ld<u16>(ctx(), mode + 368), 225u);

    st<u32>(ctx(), mode + 128, fighter);
    st<u32>(ctx(), fighter + 34684, 0);
    // Two groups are folded by different amounts: 204, 207, 211 and 212 go down by 87, while 221
    // and 222 go down by 94. 214 and 125 pass unchanged.
    const struct {
        u32 code, passed;
    } cases[] = {{212, 125}, {211, 124}, {204, 117}, {207, 120}, {221, 127}, {222, 128}, {214, 214}, {125, 125}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0034F2B0, 0u, mode, 0x004B0000u, c.code);
        EXPECT_EQ(of(k_base384_events)[0].a[2], c.passed) << c.code;
    }
    EXPECT_EQ(ld<u8>(ctx(), mode + 384 + 4), 0u);  // no anchor: nothing started
    st<u32>(ctx(), fighter + 34684, anchor);
    st<u32>(ctx(), anchor + 12, anchor_vt);
    st<u32>(ctx(), anchor_vt + 40, k_target_matrix);
    // 214 and 215 both start the effect on the fighter's anchor and differ in the value stored at
    // +384, 8 or 1. The second start arrives while the first is still active and must replace its
    // value.
    for (u32 code : {214u, 215u}) {
        call(ctx(), func_0034F2B0, 0u, mode, 0x004B0000u, code);
        EXPECT_EQ(ld<u8>(ctx(), mode + 384 + 4), 1u);
        EXPECT_EQ(ld<u32>(ctx(), mode + 384), code == 214 ? 8u : 1u);
        EXPECT_EQ(ld<u32>(ctx(), mode + 384 + 20), anchor);
    }
    calls.clear();
    call(ctx(), func_0034F250, 0u, mode);
    EXPECT_EQ(ld<u8>(ctx(), mode + 384 + 4), 0u);
    EXPECT_EQ(of(k_base384_release).size(), 1u);
    calls.clear();
    // Without a battle the base step still runs, and it gets the frame's own 0.25.
    st<u32>(ctx(), 0x0050023C, 0);
    call(ctx(), func_0034F3E0, 0u, mode, 0.25f);
    EXPECT_EQ(of(k_base384_step)[0].f[0], 0.25f);
    calls.clear();
    call(ctx(), func_0034F120, 0u, mode, 1u);
    // The method table left at +356 is the one the shot mode's member at +276 also carries, so the
    // destructor has put the member back to that class before the memory is freed.
    EXPECT_EQ(ld<u32>(ctx(), mode + 356), 0x004DE308u);
    EXPECT_EQ(of(k_free).size(), 1u);
}


TEST_F(ProjectileTest, AnAcceleratingShotLandsPastTheGroundOrOneAndFadesOut) {
    u32 shot = 0x004C0000, fighter = 0x004C1000, fighter_vt = 0x00D10500, mode = 0x004C2000;
    std::memset(g_ram + shot, 0, 144);
    st<u32>(ctx(), fighter + 12, fighter_vt);
    // The fighter creates the landing object through its own method table, at slot 384. It is
    // pointed at the same fake as the owner's create call, so both show up under k_create.
    st<u32>(ctx(), fighter_vt + 384, k_create);
    st<u8>(ctx(), shot, 1);
    st<u32>(ctx(), shot + 4, fighter);
    st<u32>(ctx(), shot + 8, k_object);
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), shot + 16 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    vec(shot + 80, 0.0f, 1.0f, 0.0f);  // straight up
    st<u32>(ctx(), shot + 96, k_slot);
    st_f(ctx(), shot + 100, 0.5f);
    const s32 sounds[4] = {21, 22, 23, 24};
    for (u32 i = 0; i < 4; ++i) st<s32>(ctx(), shot + 116 + 4 * i, sounds[i]);
    st<u16>(ctx(), shot + 132, 77);
    answers[k_registry] = 0x004C3000;
    // The step raises the value at +104 to 0.05, and with the 0.5 at +100 the shot climbs 0.55.
    // That is below the height of 1 at which it lands, and the slot has reported nothing.
    EXPECT_EQ(call(ctx(), func_003459C0, 0u, shot, mode, 1.0f), 1u);  // y 0.55: both tests miss, still flying
    EXPECT_EQ(ld<u8>(ctx(), shot + 108), 0u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), shot + 104), 0.05f);
    calls.clear();
    // Both reasons to land are made true in one step. The landing must still be done once, so each
    // of the four sounds is expected a single time.
    st<u8>(ctx(), k_slot + 501, 1);  // the slot reports done and y passes 1.0 in the same step
    st_f(ctx(), shot + 100, 1.0f);
    EXPECT_EQ(call(ctx(), func_003459C0, 0u, shot, mode, 1.0f), 1u);
    // The sounds go through two different routines. Collecting both into one list keeps their
    // order, which of() on each routine alone could not show.
    std::vector<u32> played;
    for (const Call& c : calls)
        if (c.fn == k_sound_a || c.fn == k_sound_b) played.push_back(c.a[1]);
    EXPECT_EQ(played, (std::vector<u32>{21, 22, 23, 24}));
    EXPECT_EQ(of(k_create)[0].a[1], 77u);
    EXPECT_EQ(of(k_registry)[0].a[1], 14u);
    EXPECT_EQ(of(k_two_floats)[0].a[0], k_battle + 708);
    EXPECT_EQ(ld<u8>(ctx(), k_slot + 529), 1u);
    EXPECT_EQ(of(k_obj_code).back().a[1], 15u);
    EXPECT_EQ(ld_f(ctx(), shot + 112), 60.0f);

    alphas.clear();
    call(ctx(), func_003459C0, 0u, shot, mode, 3.0f);
    call(ctx(), func_003459C0, 0u, shot, mode, 4.0f);
    // After 3 units the opacity is 0.5 and after 7 it is 0, not negative. This fits a fade over 6
    // units, which is done long before the landed time of 60 has run out.
    EXPECT_EQ(alphas, (std::vector<f32>{0.5f, 0.0f}));
    calls.clear();
    // 3 + 4 + 53 uses up the 60 exactly, and reaching 0 already ends the shot and lets go of
    // object and slot. A further step on the idle shot returns 0.
    call(ctx(), func_003459C0, 0u, shot, mode, 53.0f);
    EXPECT_EQ(ld<u8>(ctx(), shot), 0u);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(call(ctx(), func_003459C0, 0u, shot, mode, 1.0f), 0u);

    // A wave whose launches are over stops once none of its shots is active.
    u32 wave = 0x004D0000;
    std::memset(g_ram + wave, 0, 1220);
    // The wave has two flags: +1136 for being active and +1137 for still launching. Here the
    // second is 0 and no shot is active, so the wave has nothing left to wait for.
    st<u8>(ctx(), wave + 1136, 1);
    st_f(ctx(), wave + 1144, 0.5f);
    st<u32>(ctx(), wave + 1216, fighter);
    call(ctx(), func_00346340, 0u, wave, mode, 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), wave + 1136), 0u);

    // A step of two and a half periods launches two shots and keeps the half; the seventh launch
    // ends the launching.
    st<u32>(ctx(), fighter + 128 + 276, k_owner_vt);
    st<u32>(ctx(), k_obj_vt + 100, k_obj_time);
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), wave + 1152 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    st_f(ctx(), 0x004B42A8, 1.0f);
    st<u8>(ctx(), wave + 1136, 1);
    st<u8>(ctx(), wave + 1137, 1);
    st_f(ctx(), wave + 1144, 0.0f);
    calls.clear();
    // With a period of 1, a step of 2.5 gives two launches and leaves 0.5 in the timer. The shots
    // lie 144 bytes apart from +128; seven of them end at 128 + 7 × 144 = 1136, just where the
    // wave's own flags begin.
    call(ctx(), func_00346340, 0u, wave, mode, 2.5f);
    EXPECT_EQ(ld<s32>(ctx(), wave + 1140), 2);
    EXPECT_EQ(ld_f(ctx(), wave + 1144), 0.5f);
    EXPECT_EQ(ld<u8>(ctx(), wave + 128), 1u);
    EXPECT_EQ(ld<u8>(ctx(), wave + 128 + 144), 1u);
    EXPECT_EQ(ld<u8>(ctx(), wave + 128 + 288), 0u);
    EXPECT_EQ(of(k_random).size(), 6u);  // three draws a shot
    EXPECT_EQ(ld_f(ctx(), wave + 128 + 16 + 52), -70.0f);  // the launch row sits 70 below the wave
    // Jumps to the last launch. The 0.5 left over plus 1.0 makes 1.5, which gives one more launch.
    // That is the seventh, so launching is switched off while the wave stays active for the shots
    // in flight.
    st<s32>(ctx(), wave + 1140, 6);
    call(ctx(), func_00346340, 0u, wave, mode, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), wave + 1140), 7);
    EXPECT_EQ(ld<u8>(ctx(), wave + 1137), 0u);
    EXPECT_EQ(ld<u8>(ctx(), wave + 1136), 1u);  // shots are still flying
}

}  // namespace
}  // namespace modes_e_test
