// The hold mode over the real effect records: construction, the event codes (four projectiles in
// flight at most, the target effect at the opponent or the object released, the timed effect), the
// timed effect's ageing by the frame's step and the target's by the battle's, the victim link and
// release, the release steps and the destructor.
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace guest {
// Drives the hold mode through its event, frame, link and release routines and checks the guest
// memory they leave behind. An event code starts a projectile, target or timed record, the frame
// routine ages what was started, and a link ties a victim to the sequence block until a release
// clears it. SetUp stores the opponent pointer and the victim's placement that events and links
// read, and custom fakes supply queued objects and usable matrices. The Japanese fixture checks
// the constructor's shifted fields and steps a target record standing on its own.
GUEST_DECLARE2(func_00334010, 0x00334010, 0x00339130);
GUEST_DECLARE2(func_003327E0, 0x003327E0, 0x003377E0);
GUEST_DECLARE2(func_00332890, 0x00332890, 0x00337890);
GUEST_DECLARE2(func_00332950, 0x00332950, 0x00337950);
GUEST_DECLARE2(func_00332960, 0x00332960, 0x00337960);
GUEST_DECLARE2(func_00333AD0, 0x00333AD0, 0x00338CA0);
GUEST_DECLARE2(func_00333CA0, 0x00333CA0, 0x00338E70);
GUEST_DECLARE2(func_00333CF0, 0x00333CF0, 0x00338EC0);
GUEST_DECLARE2(func_00333E20, 0x00333E20, 0x00338FF0);
// Declared with its Japanese address alone, since the test that calls it installs the Japanese
// program.
GUEST_DECLARE_JP(func_003385C0);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_mode = 0x00600000, k_obj = 0x00610000, k_obj2 = 0x00611000, k_obj_vt = 0x00D80000,
              k_opp_vt = 0x00D81000, k_opp_matrix = 0x00D81100, k_victim_vt = 0x00D82000, k_part_value = 0x00D82100,
              k_victim_matrix = 0x00620000;
constexpr u32 k_release = 0x00D80100, k_busy = 0x00D80110, k_param = 0x00D80120, k_place = 0x00D80130,
              k_attach = 0x00D80140;
constexpr u32 k_base_ctor = 0x001E87D0, k_base_step = 0x001E85F0, k_base_clean = 0x001E86F0, k_base_event = 0x001E8090,
              k_base_release = 0x001E7100, k_overlay_release = 0x002CEF60, k_free = 0x001004B0,
              k_rises = 0x002EBA40, k_rise = 0x002E3B00, k_select = 0x001590B0, k_default = 0x0013AEA0,
              k_translate = 0x00164B80, k_copy = 0x0013ADA0, k_floor = 0x0023D350, k_floor2 = 0x0023D570,
              k_sequence_services[] = {0x001E71F0, 0x002E8430, 0x002E6570};
// The timed record has its id at +0, active byte at +2, object at +4 and age at +8. The target
// record has its active byte at +0, object at +4, slot at +8 and age at +12. The sequence block
// has its phase at +0, a position at +16, the holding fighter at +32 and the victim at +36.
constexpr u32 k_timed = k_mode + 144, k_target = k_mode + 156, k_seq = k_mode + 176;

class HoldModeTest : public CombatTest {
protected:
    // Objects the creation fake will return, in order. Queue them before the event that creates
    // them; an event that finds the queue empty gets 0.
    std::deque<u32> creates;

    void SetUp() override {
        CombatTest::SetUp();
        // The first list gets the plain recording fake. The second names fakes that also compute
        // something, because the records use their results.
        install(0, {k_base_ctor, k_base_step, k_base_clean, k_base_event, k_base_release, k_overlay_release, k_free,
                    k_rise, k_select, k_release, k_param, k_place, k_attach, 0x00147BD0u, 0x00147BA0u, k_part_value,
                    k_floor, k_floor2, k_busy, k_sequence_services[0], k_sequence_services[1], k_sequence_services[2]},
                {{k_rises, 4, fake_rises, "rises"}, {k_own_create, 4, fake_create, "create"},
                 {k_opp_matrix, 4, fake_opponent_matrix, "opponent matrix"},
                 {k_default, 4, fake_identity, "default matrix"}, {k_translate, 4, fake_matrix_translate, "translation"},
                 {k_copy, 4, fake_matrix_copy, "matrix copy"}});
        // Objects report themselves busy by default, so a record ends by its age or a release
        // unless a test sets this to 0.
        answers[k_busy] = 1;
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        build_combat(k_combat_a);
        for (u32 o : {k_obj, k_obj2}) st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), k_obj_vt + 120, k_attach);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        // The battle's step is 5.0 while the tests pass frames of 1.0 or 0.5, so an age tells
        // which step was added.
        st_f(ctx(), k_battle + 632, 5.0f);
        // The constructor copies this float to +4 of each projectile record, and the two words
        // after it to +64 and +68.
        st_f(ctx(), 0x004B8D08, 3.0f);
        st<u32>(ctx(), 0x004B4460, 41);
        st<u32>(ctx(), 0x004B4468, 42);
        // Written to the victim's float at 34736 + 20 when it is linked; the release puts that
        // float back to 0.
        st_f(ctx(), 0x004B40B8, 0.75f);
        // Written to the victim's float at 34796 by the release.
        st_f(ctx(), 0x004B45D0, 0.125f);
        // The target effect's slot is expected to start once the age has reached this value.
        st_f(ctx(), 0x004B40B0, 10.0f);
        // The fill covers the whole mode: the projectiles start at 224 and 224 + 4 * 80 = 544. A
        // field the constructor forgets keeps the pattern and fails its check instead of passing
        // as a lucky zero.
        for (u32 k = 0; k < 544; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);  // no poll: test set-up
        call(ctx(), func_00334010, 0u, k_mode, k_combat_a);
        GameMode::owner.set(ctx(), k_mode, k_combat_a);  // the base constructor is a fake
        GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
        // Fighter B is the opponent that the target effect looks up through fighter A; a test that
        // clears this pointer gets the path without an opponent.
        st<u32>(ctx(), k_fighter_a + 34684, k_fighter_b);
        // The opponent's matrix comes from a virtual call: class table at +12, entry +40.
        st<u32>(ctx(), k_fighter_b + 12, k_opp_vt);
        st<u32>(ctx(), k_opp_vt + 40, k_opp_matrix);
        // The victim: its placement, its ModeManager part's class table and a state.
        st<u32>(ctx(), k_fighter_b + 44, k_victim_matrix);
        vec(k_victim_matrix + 48, 7.0f, 8.0f, 9.0f);
        // The part starts at fighter + 128 and its class table pointer sits at 404 - 128 = 276
        // inside it. That is why the recorded calls carry k_fighter_b + 128 as their object.
        st<u32>(ctx(), k_fighter_b + 404, k_victim_vt);
        st<u32>(ctx(), k_victim_vt + 232, k_part_value);
        calls.clear();
    }
    // The fakes are static because guest calls reach them as plain functions, so they find the
    // running fixture, and its queue, through here.
    static HoldModeTest* me() { return static_cast<HoldModeTest*>(current()); }
    // Records the call first, so that the id asked for can be checked, then hands out the oldest
    // queued object.
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 v = 0;
        if (!me()->creates.empty()) {
            v = me()->creates.front();
            me()->creates.pop_front();
        }
        ret(ctx, v);
    }
    // States 42 to 48 and 56 are the ones a let-go victim is made to rise from.
    static void fake_rises(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        // The argument is the address of the state, not the state itself.
        s32 s = ld<s32>(ctx, arg<0>(ctx));
        ret(ctx, (s >= 42 && s <= 48) || s == 56 ? 1 : 0);
    }
    // The matrix is returned through memory: the first argument is where to write it and the
    // second is the fighter. An identity with position 5, 6, 7 is enough for the target effect to
    // be placed.
    static void fake_opponent_matrix(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 48, 5.0f);
        st_f(ctx, arg<0>(ctx) + 52, 6.0f);
        st_f(ctx, arg<0>(ctx) + 56, 7.0f);
    }
    void event(u32 object, u32 code) { call(ctx(), func_00333CF0, 0u, k_mode, object, code); }
    void frame(f32 step) { call(ctx(), func_00333E20, 0u, k_mode, step); }
    // Four records of 80 bytes, so the last one starts at 224 + 240 = 464 and ends with the mode.
    static u32 projectile(u32 i) { return k_mode + 224 + 80 * i; }
    void link(u32 code = 1) { call(ctx(), func_00332960, 0u, k_mode, k_fighter_b, code); }
};

TEST_F(HoldModeTest, ConstructionSetsTheRecords) {
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DED90u);
    EXPECT_EQ(ld<u16>(ctx(), k_timed), 319u);
    EXPECT_EQ(ld<u8>(ctx(), k_timed + 2), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_target + 8), 0u);
    EXPECT_EQ(ld_f(ctx(), k_seq + 28), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_seq + 36), 0u);
    for (u32 i = 0; i < 4; ++i) {
        u32 p = projectile(i);
        EXPECT_EQ(ld<u16>(ctx(), p), 324u);
        EXPECT_EQ(ld_f(ctx(), p + 4), 3.0f);
        EXPECT_EQ(ld<u32>(ctx(), p + 16), 0u);
        EXPECT_EQ(ld_f(ctx(), p + 44), 1.0f);
        EXPECT_EQ(ld_f(ctx(), p + 60), 1.0f);
        EXPECT_EQ(ld<s32>(ctx(), p + 64), 41);
        EXPECT_EQ(ld<s32>(ctx(), p + 68), 42);
    }
    // Constructing again over a finished mode is allowed and returns the mode's own address.
    EXPECT_EQ(call(ctx(), func_00334010, 0u, k_mode, k_combat_a), k_mode);
}

TEST_F(HoldModeTest, ProjectilesFillTheFreeRecordsInOrder) {
    // Records one and three are marked in flight, leaving gaps at indexes 1 and 3 so that the
    // search order shows.
    st<u8>(ctx(), projectile(0) + 2, 1);
    st<u8>(ctx(), projectile(2) + 2, 1);
    event(k_obj, 322);  // the first free record is the second
    // The record takes the mode's owner at +12. The later free record must stay empty, which
    // proves that one event fills one record.
    EXPECT_EQ(ld<u32>(ctx(), projectile(1) + 12), k_combat_a);
    EXPECT_EQ(ld<u32>(ctx(), projectile(3) + 12), 0u);
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), projectile(i) + 2, 1);
    calls.clear();
    event(k_obj2, 322);  // all four in flight: the object is neither used nor let go
    EXPECT_TRUE(calls.empty());
}

TEST_F(HoldModeTest, TargetEffectAtTheOpponentOrTheObjectReleased) {
    creates.push_back(k_obj2);
    event(k_obj, 330);
    EXPECT_EQ(ld<u8>(ctx(), k_target), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_target + 4), k_obj2);
    ASSERT_EQ(calls_to(k_own_create).size(), 1u);
    // The effect is created under id 321, not under the event code 330 that asked for it.
    EXPECT_EQ(calls_to(k_own_create)[0].a[1], 321u);
    EXPECT_EQ(calls_to(k_opp_matrix)[0].a[1], k_fighter_b);
    EXPECT_TRUE(calls_to(k_release).empty());  // the handed object is not kept nor let go

    // With no opponent there is nowhere to put the effect, so the handed object is released and
    // nothing is created.
    st<u32>(ctx(), k_fighter_a + 34684, 0);
    calls.clear();
    event(k_obj, 330);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_release);
    EXPECT_EQ(calls[0].a[0], k_obj);
}

TEST_F(HoldModeTest, OtherCodesReachTheBaseHook) {
    // The code is cut to 16 bits before it is compared and passed on: 0x10000 + 317 is 65853 and
    // reaches the hook as 317.
    for (u32 code : {46u, 331u, 0x10000u + 317u}) {
        calls.clear();
        event(k_obj, code);
        ASSERT_EQ(calls.size(), 1u) << code;
        EXPECT_EQ(calls[0].fn, k_base_event);
        EXPECT_EQ(calls[0].a[2], code & 0xFFFF);
    }
}

TEST_F(HoldModeTest, TimedEffectEndsOnTheThirtiethFrameOfItsOwnStep) {
    creates.push_back(k_obj2);
    event(k_obj, 318);
    ASSERT_EQ(ld<u8>(ctx(), k_timed + 2), 1u);
    EXPECT_EQ(calls_to(k_own_create)[0].a[1], 319u);
    // Twenty-nine frames of 1.0 bring the age to 29, one short of the end. With the battle's 5.0
    // the record would already have ended on the sixth frame.
    for (int n = 1; n < 30; ++n) frame(1.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_timed + 2), 1u);
    EXPECT_EQ(ld_f(ctx(), k_timed + 8), 29.0f);  // the frame's step, not the battle's 5.0
    frame(1.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_timed + 2), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_timed + 4), 0u);
    ASSERT_EQ(calls_to(k_param).size(), 1u);
    // The object is let go with the arguments (1, 0), not by a release call.
    EXPECT_EQ(calls_to(k_param)[0].a[1], 1u);
    EXPECT_EQ(calls_to(k_param)[0].a[2], 0u);

    st<u8>(ctx(), k_timed + 2, 1);  // active without an object just drops
    frame(1.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_timed + 2), 0u);
}

TEST_F(HoldModeTest, TargetSlotStaysStoppedBelowItsAgeAndTheBattleStepAgesIt) {
    creates.push_back(k_obj2);
    event(k_obj, 330);
    u32 slot = ld<u32>(ctx(), k_target + 8);
    // Without a slot the active flags read below would mean nothing, so the test stops here.
    ASSERT_NE(slot, 0u);
    std::vector<u8> active;
    for (int n = 0; n < 4; ++n) {
        // The slot is switched by the age before the step is added. The four frames see 0, 5, 10
        // and 15 against the limit of 10, then add 5.0, which leaves 20. The 0.5 passed here plays
        // no part in this record.
        frame(0.5f);
        active.push_back(HitVolume::active.get(ctx(), slot));
    }
    EXPECT_EQ(active, (std::vector<u8>{0, 0, 1, 1}));  // ages 0, 5 stop; 10, 15 start
    EXPECT_EQ(ld_f(ctx(), k_target + 12), 20.0f);
    answers[k_busy] = 0;  // the object is gone: the slot stops and the record ends
    frame(0.5f);
    EXPECT_EQ(ld<u8>(ctx(), k_target), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_target + 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_target + 8), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), slot), 0u);
}

TEST_F(HoldModeTest, NoBattleStepsNothing) {
    creates.push_back(k_obj2);
    event(k_obj, 318);
    // A missing battle also stops the timed effect, although that effect ages by the frame's own
    // step: the routine returns right after the base step.
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    calls.clear();
    frame(1.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_base_step);
    EXPECT_EQ(ld_f(ctx(), k_timed + 8), 0.0f);
}

TEST_F(HoldModeTest, VictimLinkOnlyForHoldCodeOne) {
    // Any hold code other than 1 must leave the link empty; 2 is tried here.
    link(2);
    EXPECT_EQ(ld<u32>(ctx(), k_seq + 36), 0u);
    // Leftover values that linking has to clear: this byte on the victim, and a sequence phase of
    // 7.
    st<u8>(ctx(), k_fighter_b + 35128, 1);
    st<u32>(ctx(), k_seq, 7);
    // Just the low 16 bits count, so 0x10001 is hold code 1 and links the victim.
    link(0x10001);
    EXPECT_EQ(ld<u32>(ctx(), k_seq), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_seq + 32), k_fighter_a);
    EXPECT_EQ(ld<u32>(ctx(), k_seq + 36), k_fighter_b);
    // The position is copied out of the victim's placement at the moment of linking, so the block
    // holds 7, 8, 9 from then on.
    EXPECT_EQ(ld_f(ctx(), k_seq + 16), 7.0f);
    EXPECT_EQ(ld_f(ctx(), k_seq + 24), 9.0f);
    EXPECT_EQ(ld_f(ctx(), k_fighter_b + 34736 + 20), 0.75f);
    EXPECT_EQ(ld<u8>(ctx(), k_fighter_b + 35128), 0u);
    // Another victim replaces the first without letting it go.
    st<u32>(ctx(), k_fighter_a + 44, k_victim_matrix);
    calls.clear();
    call(ctx(), func_00332960, 0u, k_mode, k_fighter_a, 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_seq + 36), k_fighter_a);
    EXPECT_TRUE(calls_to(k_part_value).empty());
    EXPECT_TRUE(calls_to(k_rise).empty());
}

TEST_F(HoldModeTest, ReleaseLetsTheVictimGoAndRisesOnlyFromItsStates) {
    struct Case {
        s32 state;
        bool rises;
    };
    // 45 lies within 42 to 48 and 56 is the single extra state, so both rise. 50 falls between
    // them and must not.
    for (const Case& c : {Case{45, true}, Case{50, false}, Case{56, true}}) {
        // The release clears the link, so the victim has to be linked again for each case.
        link();
        st<s32>(ctx(), k_fighter_b + 34704, c.state);
        calls.clear();
        call(ctx(), func_00333AD0, 0u, k_mode);
        // The full release makes a selection on the victim's part with 0.0 before the base
        // release; the victim release on its own, tested below, makes none.
        ASSERT_EQ(calls_to(k_select).size(), 1u);
        EXPECT_EQ(calls_to(k_select)[0].a[0], k_fighter_b + 128);
        EXPECT_EQ(calls_to(k_select)[0].f[0], 0.0f);
        EXPECT_EQ(ld_f(ctx(), k_fighter_b + 34736 + 20), 0.0f);
        EXPECT_EQ(ld_f(ctx(), k_fighter_b + 34796), 0.125f);
        ASSERT_EQ(calls_to(k_part_value).size(), 1u);
        EXPECT_EQ(calls_to(k_part_value)[0].a[0], k_fighter_b + 128);
        EXPECT_EQ(calls_to(k_part_value)[0].f[0], 1.0f);
        EXPECT_EQ(calls_to(k_rise).size(), c.rises ? 1u : 0u) << c.state;
        EXPECT_EQ(ld<u32>(ctx(), k_seq + 36), 0u);
        EXPECT_EQ(ld<u32>(ctx(), k_seq + 32), 0u);
        // The base release comes last, after the victim is free and the link is cleared.
        EXPECT_EQ(calls.back().fn, k_base_release);
    }
    // The victim release alone: no selection, and nothing more without a victim.
    link();
    calls.clear();
    // The fighter passed is A although B is linked, and the victim is still let go: the routine
    // works from the link. The second call finds the link empty and does nothing.
    call(ctx(), func_00332890, 0u, k_mode, k_fighter_a);
    EXPECT_TRUE(calls_to(k_select).empty());
    EXPECT_EQ(calls_to(k_part_value).size(), 1u);
    calls.clear();
    call(ctx(), func_00332890, 0u, k_mode, k_fighter_a);
    EXPECT_TRUE(calls.empty());
    call(ctx(), func_00332950, 0u, k_mode, k_fighter_b);
    EXPECT_TRUE(calls.empty());
}

TEST_F(HoldModeTest, ReleaseStepsEndTheRecords) {
    // The order decides who gets what: the timed effect takes k_obj and the target effect takes
    // k_obj2.
    creates = {k_obj, k_obj2};
    event(k_obj, 318);
    event(k_obj, 330);
    u32 slot = ld<u32>(ctx(), k_target + 8);
    HitVolume::active.set(ctx(), slot, 1);
    // This projectile is put in flight by writing its fields, so the release has one to end
    // without going through an event.
    ProjectileEffectRecord::active.set(ctx(), projectile(2), 1);
    ProjectileEffectRecord::object.set(ctx(), projectile(2), k_obj);
    calls.clear();
    call(ctx(), func_00333CA0, 0u, k_mode);  // the second release step ends the timed effect only
    EXPECT_EQ(ld<u8>(ctx(), k_timed + 2), 0u);
    EXPECT_EQ(ld<u8>(ctx(), k_target), 1u);
    EXPECT_EQ(calls_to(k_param).size(), 1u);
    calls.clear();
    call(ctx(), func_00333AD0, 0u, k_mode);
    // Ending the target record switches its slot off and clears its object pointer, without a
    // parameter call to that object.
    EXPECT_EQ(ld<u8>(ctx(), k_target), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_target + 4), 0u);
    EXPECT_EQ(HitVolume::active.get(ctx(), slot), 0u);
    EXPECT_EQ(ProjectileEffectRecord::active.get(ctx(), projectile(2)), 0u);
    ASSERT_EQ(calls_to(k_param).size(), 1u);  // only the projectile's object: the target's is forgotten
    EXPECT_EQ(calls_to(k_param)[0].a[0], k_obj);
    // No victim was linked, so the selection is skipped as well.
    EXPECT_TRUE(calls_to(k_select).empty());
}

TEST_F(HoldModeTest, DestructorFreesOnlyForPositiveFlags) {
    // The flags are read as a signed 16-bit value: 1 is positive and frees, 0 does not, 0x8001 is
    // negative, and 0x10000 has a low half of 0.
    for (u32 flags : {1u, 0u, 0x8001u, 0x10000u}) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_003327E0, 0u, k_mode, flags), k_mode);
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), GameMode::vt_base);
        EXPECT_EQ(calls_to(k_free).size(), flags == 1 ? 1u : 0u) << flags;
    }
    // A null mode is accepted and returned as 0.
    EXPECT_EQ(call(ctx(), func_003327E0, 0u, 0u, 1u), 0u);
}

}  // namespace
}  // namespace modes_d_test

namespace modes_d_test {
namespace {

// The Japanese constructor: the Japanese base constructor, class table and constants, every
// field 256 bytes further on, the records' own layouts unchanged.
class HoldModeJpTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Installs the Japanese program with the base constructor as its one fake; a test that
        // needs more fakes installs them itself.
        install(1, {{jp_mode_ctor, 4, fake, "base constructor"}});
    }
};

TEST_F(HoldModeJpTest, ConstructorWritesTheFieldsPastTheLongerBase) {
    // The Japanese GameMode constructor is another area's: until it has its record the
    // constructor ends at its call.
    KV_RUN_OR_STOP(gap, {
        st_f(ctx(), 0x004BF5B8, 6.5f);
        st<u32>(ctx(), 0x004BACC0, 51);
        st<u32>(ctx(), 0x004BACC8, 52);
        for (u32 k = 0; k < 800; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);  // no poll: test set-up
        EXPECT_EQ(call(ctx(), func_00334010, 0u, k_mode, k_combat_a), k_mode);
        ASSERT_EQ(calls_to(jp_mode_ctor).size(), 1u);
        EXPECT_EQ(calls_to(jp_mode_ctor)[0].a[1], k_combat_a);
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004E57C0u);
        EXPECT_EQ(ld<u16>(ctx(), k_mode + 400), 319u);  // the timed effect
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 144), 0xCDCDCDCDu);  // inside the longer base: untouched
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 468), 0u);  // the victim
        EXPECT_EQ(ld_f(ctx(), k_mode + 432 + 28), 1.0f);
        for (u32 i = 0; i < 4; ++i) {
            // The European offset 224 plus the 256 bytes of the longer base gives 480. The stride
            // of 80 and the offsets inside a record stay as they are.
            u32 p = k_mode + 480 + 80 * i;
            EXPECT_EQ(ld<u16>(ctx(), p), 324u);
            EXPECT_EQ(ld_f(ctx(), p + 4), 6.5f);
            EXPECT_EQ(ld<s32>(ctx(), p + 64), 51);
            EXPECT_EQ(ld<s32>(ctx(), p + 68), 52);
        }
    });
}

}  // namespace
}  // namespace modes_d_test

namespace modes_d_test {
namespace {

// The Japanese target record's own step: the European step's rules, over the Japanese battle
// pointer and threshold, and a slot contact drops the slot without advancing the age.
TEST_F(HoldModeJpTest, TargetStepDropsItsSlotOnAContact) {
    // The record stands alone in guest memory with no mode around it, since its step takes just
    // the record's address.
    constexpr u32 r = 0x00640000, obj = 0x00641000, slot = 0x00642000, obj_vt = 0x00D83000, slot_vt = 0x00D84000;
    constexpr u32 busy = 0x00D83100, slot_stop = 0x00D84100, slot_start = 0x00D84110;
    install(1, {{busy, 4, fake, "busy"}, {slot_stop, 4, fake, "slot stop"}, {slot_start, 4, fake, "slot start"}});
    st<u32>(ctx(), obj + 144, obj_vt);
    st<u32>(ctx(), obj_vt + 96, busy);
    // Stop and start are told apart through entries +20 and +24 of the slot's class table, so the
    // log shows each switch and not just the final state.
    st<u32>(ctx(), slot + 624, slot_vt);
    st<u32>(ctx(), slot_vt + 20, slot_stop);
    st<u32>(ctx(), slot_vt + 24, slot_start);
    // The Japanese program's own battle pointer; its battle block supplies the step of 2.0.
    st<u32>(ctx(), 0x005070C0, k_battle);
    st_f(ctx(), k_battle + 632, 2.0f);
    st_f(ctx(), 0x004BA900, 3.0f);
    answers[busy] = 1;
    st<u8>(ctx(), r, 1);
    st<u32>(ctx(), r + 4, obj);
    st<u32>(ctx(), r + 8, slot);
    st_f(ctx(), r + 12, 0.0f);
    std::vector<u32> switched;
    std::vector<f32> ages;
    // The ages seen are 0, 2, 4, 6 and 6. The first two are below 3.0 and stop the slot, and 4
    // starts it. On the fourth step 6 starts it, then the contact stops and drops it and the age
    // stays at 6. The fifth step has no slot to switch and adds 2.0, giving 8.
    for (int n = 0; n < 5; ++n) {
        if (n == 3) st<u8>(ctx(), slot + HitVolume::records, 1);  // a contact on the fourth step: a used flag of its block
        // The log is emptied for each step, and the switches are gathered in one list across all
        // five.
        calls.clear();
        call(ctx(), func_003385C0, 0u, r);
        for (const Call& c : calls)
            if (c.fn == slot_stop || c.fn == slot_start) switched.push_back(c.fn);
        ages.push_back(ld_f(ctx(), r + 12));
    }
    // Off below the threshold 3.0, on from it; the contact switches the slot off and drops it.
    EXPECT_EQ(switched, (std::vector<u32>{slot_stop, slot_stop, slot_start, slot_start, slot_stop}));
    EXPECT_EQ(ages, (std::vector<f32>{2.0f, 4.0f, 6.0f, 6.0f, 8.0f}));
    EXPECT_EQ(ld<u32>(ctx(), r + 8), 0u);
    EXPECT_EQ(ld<u8>(ctx(), r), 1u);  // active until its object finishes
    // Once the object is no longer busy, the next step ends the record and clears its object, even
    // though the slot is already gone.
    answers[busy] = 0;
    call(ctx(), func_003385C0, 0u, r);
    EXPECT_EQ(ld<u8>(ctx(), r), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4), 0u);
}

}  // namespace
}  // namespace modes_d_test
