// The hit effect mode: construction and set-up, the event table, the per-frame update with the
// battle's step, the two release steps and the destructor, over the real effect records with the
// mode base, holders and scene objects faked.
#include <deque>

#include "guest/modes_d/modes_d.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
// Exercises one guest effect mode by calling its routines at their European addresses on a block
// of guest memory at k_mode, then reading the record fields back. SetUp wires the object, slot and
// battle tables to recording fakes, runs the constructor and empties the call log, so a test sees
// just the calls it causes. Event codes fill the records or hand objects to the holders and the
// ring, the frame routine ages the records by the battle's step, and the release routines empty
// them again. The order of the recorded calls is part of what is checked.
GUEST_DECLARE_EU(func_003379F0);
GUEST_DECLARE_EU(func_003341C0);
GUEST_DECLARE_EU(func_003378A0);
GUEST_DECLARE_EU(func_003373F0);
GUEST_DECLARE_EU(func_00337570);
GUEST_DECLARE_EU(func_00337610);
GUEST_DECLARE_EU(func_003377E0);
GUEST_DECLARE_EU(func_00334270);
}  // namespace guest

namespace modes_d_test {
namespace {

using namespace modes_a_test;

constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_mode = 0x00600000, k_payload = 0x00604000, k_obj = 0x00610000, k_obj_vt = 0x00D80000,
              k_anchor = 0x00620000;
constexpr u32 k_release = 0x00D80100, k_busy = 0x00D80110, k_param = 0x00D80120, k_place = 0x00D80130,
              k_battle_place = 0x00D80140, k_slot_vt = 0x00D90000, k_slot_stop = 0x00D90100;
constexpr u32 k_base_ctor = 0x001E87D0, k_base_step = 0x001E85F0, k_base_clean = 0x001E86F0, k_base_event = 0x001E8090,
              k_base_release = 0x001E7100, k_ring_store = 0x001E72D0, k_ring_reset = 0x001E7390,
              k_ring_poll = 0x001E7230, k_ring_release = 0x001E7240, k_holder_busy = 0x001E73E0,
              k_holder_set = 0x001E7530, k_holder_release = 0x001E74C0, k_holder_poll = 0x001E7430,
              k_holder_reset = 0x001E75C0, k_overlay_release = 0x002CEF60, k_free = 0x001004B0,
              k_anchored_start_query = 0x0023DCD0, k_four = 0x00156670, k_heading = 0x001479C0;

// Keeps one constructed mode per test. The mode block lives at a fixed guest address, so the tests
// reach its fields by plain offsets: the placed record at +144, two holders at +1164 and +1172 and
// the ring at +1180.
class HitModeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_release, k_busy, k_param, k_place, k_battle_place, k_slot_stop, k_base_ctor, k_base_step,
                    k_base_clean, k_base_event, k_base_release, k_ring_store, k_ring_reset, k_ring_poll, k_ring_release,
                    k_holder_busy, k_holder_set, k_holder_release, k_holder_poll, k_holder_reset, k_overlay_release,
                    k_free, k_anchored_start_query, k_four, k_heading, k_own_create});
        // The combat class table must point at the fake before a record starts an effect, since
        // object creation goes through this slot.
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        build_combat(k_combat_a);
        // The scene object keeps its class table pointer at +144, not at its start. A virtual call
        // therefore reads k_obj + 144 first and then the slot, such as +88 for the release.
        st<u32>(ctx(), k_obj + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), k_obj_vt + 120, k_battle_place);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_stop);
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        // 1.5 differs from the 0.25 handed to the frame routine, so an age shows which of the two
        // steps advanced it.
        st_f(ctx(), k_battle + 632, 1.5f);
        call(ctx(), func_003379F0, 0u, k_mode, k_combat_a);
        GameMode::owner.set(ctx(), k_mode, k_combat_a);  // the base constructor is a fake
        GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
        calls.clear();
    }
    std::vector<u32> order() const {
        std::vector<u32> r;
        for (const Call& c : calls) r.push_back(c.fn);
        return r;
    }
    // Six anchored records of 128 bytes follow the placed one: 272 + 6 * 128 = 1040, which is
    // where the 20-byte fighter records begin.
    static u32 anchored(u32 i) { return k_mode + 272 + 128 * i; }
    static u32 fx(u32 i) { return k_mode + 1040 + 20 * i; }
};

TEST_F(HitModeTest, ConstructionAndSetUp) {
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), 0x004DEE10u);
    // This half-word lies inside the placed record, at 252 - 144 = 108 bytes from its start.
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 252), 0xFFFFu);
    EXPECT_EQ(ld<s32>(ctx(), anchored(5) + 112), -1);
    st_f(ctx(), 0x004B3FB8, 6.0f);
    st_f(ctx(), 0x004B3FC0, 2.0f);
    st<u32>(ctx(), 0x004B4420, 11);
    st<u32>(ctx(), 0x004B4418, 22);
    st_f(ctx(), 0x004B3FE0, 10.0f);
    st_f(ctx(), 0x004B3FE8, 0.1f);
    // A slot value planted before the set-up must survive it: the set-up loads ids and constants
    // but leaves the running state of the record alone.
    PlacedEffectRecord::slot.set(ctx(), k_mode + 144, 0x1234);
    call(ctx(), func_003378A0, 0u, k_mode);
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), k_mode + 144), 0x1234u);
    EXPECT_EQ(PlacedEffectRecord::object_id.get(ctx(), k_mode + 144), 141u);
    EXPECT_EQ(PlacedEffectRecord::pulse_period.get(ctx(), k_mode + 144), 6.0f);
    EXPECT_EQ(PlacedEffectRecord::speed.get(ctx(), k_mode + 144), 2.0f);
    EXPECT_EQ(PlacedEffectRecord::first_sound.get(ctx(), k_mode + 144), 11);
    EXPECT_EQ(AnchoredEffectRecord::object_id.get(ctx(), anchored(4)), 135u);
    EXPECT_EQ(AnchoredEffectRecord::second_sound.get(ctx(), anchored(4)), 22);
    EXPECT_EQ(AnchoredEffectRecord::lifetime.get(ctx(), anchored(4)), 10.0f);
    EXPECT_EQ(FighterEffectRecord::kind.get(ctx(), fx(5)), 134u);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 1160), 144u);
}

TEST_F(HitModeTest, Events) {
    struct Case {
        // The expected first and third arguments. The second is k_obj in each row, so it is
        // checked directly in the loop.
        u32 code, fn, a0, a2;
    } cases[] = {{144, k_ring_store, k_mode + 1180, 1}, {146, k_ring_store, k_mode + 1180, 1},
                 {136, k_holder_set, k_mode + 1172, 0}, {142, k_holder_set, k_mode + 1164, 0},
                 {143, k_holder_set, k_mode + 1164, 0}, {99, k_base_event, k_mode, 99}};
    for (const Case& c : cases) {
        calls.clear();
        call(ctx(), func_00337610, 0u, k_mode, k_obj, c.code);
        ASSERT_EQ(calls.size(), 1u) << c.code;
        EXPECT_EQ(calls[0].fn, c.fn);
        EXPECT_EQ(calls[0].a[0], c.a0);
        EXPECT_EQ(calls[0].a[1], k_obj);
        EXPECT_EQ(calls[0].a[2], c.a2);
    }
    // 133: the first idle anchored record (index 3), not without an anchor or an idle record.
    for (u32 i = 0; i < 6; ++i) AnchoredEffectRecord::state.set(ctx(), anchored(i), i != 3);
    // Elements 0, 5, 10 and 15 are the diagonal, which gives an identity matrix; the next line
    // puts the position in its last row at +48.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), k_payload + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: test set-up
    vec(k_payload + 48, 4.0f, 5.0f, 6.0f);
    calls.clear();
    call(ctx(), func_00337610, 0u, k_mode, k_payload, 133u);
    EXPECT_TRUE(calls.empty());  // no anchor
    st<u32>(ctx(), k_fighter_a + 34684, k_anchor);
    // The creation fake now hands back k_obj, so the record that starts has an object to hold.
    answers[k_own_create] = k_obj;
    call(ctx(), func_00337610, 0u, k_mode, k_payload, 133u);
    EXPECT_EQ(AnchoredEffectRecord::state.get(ctx(), anchored(3)), 1u);
    EXPECT_EQ(AnchoredEffectRecord::anchor.get(ctx(), anchored(3)), k_anchor);
    // The record keeps its matrix at +32, so the x of the position lands at 32 + 48 = 80.
    EXPECT_EQ(ld_f(ctx(), anchored(3) + 80), 4.0f);
    calls.clear();
    call(ctx(), func_00337610, 0u, k_mode, k_payload, 133u);
    EXPECT_TRUE(calls.empty());  // all six busy
    // 147 starts the placed record at a copy of the matrix; 148 refreshes and fades it.
    call(ctx(), func_00337610, 0u, k_mode, k_payload, 147u);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), k_mode + 144), 1u);
    // The z of the position: 32 for the matrix, 48 for its last row and 8 for the third float make
    // 88.
    EXPECT_EQ(ld_f(ctx(), k_mode + 144 + 88), 6.0f);
    // The object must be placed from the mode's own copy, not from the caller's payload address.
    EXPECT_NE(calls_to(k_place).back().a[1], k_payload);
    call(ctx(), func_00337610, 0u, k_mode, k_payload, 148u);
    EXPECT_EQ(PlacedEffectRecord::phase.get(ctx(), k_mode + 144), 2u);
}

// The records step with the battle's float +632; the mode's own step reaches only the overlays.
TEST_F(HitModeTest, PerFrameUsesTheBattleStep) {
    st_f(ctx(), 0x004B3FF0, 100.0f);
    FighterEffectRecord::active.set(ctx(), fx(2), 1);
    FighterEffectRecord::object.set(ctx(), fx(2), k_obj);
    // A busy object keeps its record alive through the step; otherwise there would be no age left
    // to read.
    answers[k_busy] = 1;
    call(ctx(), func_003377E0, 0u, k_mode, 0.25f);
    EXPECT_EQ(calls_to(k_base_step)[0].f[0], 0.25f);
    // Started from 0, the age is 0 + 1.5 after one frame. The frame's own 0.25 would show up here
    // if the wrong step were used.
    EXPECT_EQ(FighterEffectRecord::age.get(ctx(), fx(2)), 1.5f);
    EXPECT_EQ(calls_to(k_holder_poll).size(), 2u);
    EXPECT_EQ(calls_to(k_ring_poll).size(), 1u);
    calls.clear();
    // Without a battle there is no step to age the records by, so the routine ends after the base
    // step and polls neither holder nor ring.
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    call(ctx(), func_003377E0, 0u, k_mode, 0.25f);
    EXPECT_EQ(order(), std::vector<u32>{k_base_step});
}

TEST_F(HitModeTest, ReleaseStepsAndDestructor) {
    call(ctx(), func_003373F0, 0u, k_mode);  // all idle: no record object is called
    // The order matters: both holders and the ring let go before the base release runs.
    EXPECT_EQ(order(), (std::vector<u32>{k_holder_release, k_holder_release, k_ring_release, k_base_release}));

    // The second release: the placed record fades and stops its slot, holder A's busy object
    // gets the battle block, the other holder and the ring go.
    u32 p = k_mode + 144;
    PlacedEffectRecord::state.set(ctx(), p, 1);
    PlacedEffectRecord::object.set(ctx(), p, k_obj);
    u32 s = slot(k_combat_a, 10);
    // The hit slot keeps its class table at +624, and the stop is reached through entry +20 of
    // that table.
    st<u32>(ctx(), s + 624, k_slot_vt);
    PlacedEffectRecord::slot.set(ctx(), p, s);
    // A nonzero answer stands for the object the holder still has, which makes the routine call
    // that object's entry +120 with the battle block at +608.
    answers[k_holder_busy] = k_obj;
    calls.clear();
    call(ctx(), func_00337570, 0u, k_mode);
    EXPECT_EQ(order(), (std::vector<u32>{k_slot_stop, k_holder_busy, k_battle_place, k_holder_release, k_ring_release}));
    EXPECT_EQ(calls_to(k_battle_place)[0].a[1], k_battle + 608);
    EXPECT_EQ(PlacedEffectRecord::phase.get(ctx(), p), 2u);
    // Fading takes time, so this step sets a timer and leaves the object with the record; the
    // release step below is the one that lets it go.
    EXPECT_EQ(PlacedEffectRecord::fade_timer.get(ctx(), p), 30.0f);

    // The release step: the slot stopped, the object released, every record idle.
    FighterEffectRecord::active.set(ctx(), fx(1), 1);
    FighterEffectRecord::object.set(ctx(), fx(1), k_obj);
    calls.clear();
    call(ctx(), func_003373F0, 0u, k_mode);
    EXPECT_EQ(PlacedEffectRecord::state.get(ctx(), p), 0u);
    EXPECT_EQ(PlacedEffectRecord::slot.get(ctx(), p), 0u);
    // One release belongs to the placed record's object. The fighter effect's object is let go
    // through the parameter call instead.
    EXPECT_EQ(calls_to(k_release).size(), 1u);
    EXPECT_EQ(calls_to(k_param).size(), 1u);  // the fighter effect let go with (1, 0)
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(1)), 0u);

    FighterEffectRecord::active.set(ctx(), fx(4), 1);
    FighterEffectRecord::object.set(ctx(), fx(4), k_obj);
    // This routine lets the fighter effects go by itself, without the rest of the release step.
    call(ctx(), func_00334270, 0u, k_mode, 0u);
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(4)), 0u);

    // The flag is read as a signed 16-bit value: 0x8001 is negative and frees nothing, while 1
    // frees the block. Both passes can use the same mode because the free is a fake and the memory
    // stays.
    for (u32 flag : {0x8001u, 1u}) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_003341C0, 0u, k_mode, flag), k_mode);
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), GameMode::vt_base);
        EXPECT_EQ(calls_to(k_free).size(), flag == 1 ? 1u : 0u);
        EXPECT_EQ(calls_to(k_overlay_release).size(), 2u);
    }
}

}  // namespace
}  // namespace modes_d_test
