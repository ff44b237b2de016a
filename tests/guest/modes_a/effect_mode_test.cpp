// The effect pool mode and the effect member mode: construction, fighter events and the random
// pair, the per-frame ageing of fighter effects, the event tables, the releases and stops and the
// destructors, with the mode base, holders, effect records and effect objects faked at their
// addresses.
#include <array>
#include <deque>

#include "guest/modes_a/effect_modes.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00316230);
GUEST_DECLARE_EU(func_00315890);
GUEST_DECLARE_EU(func_003160E0);
GUEST_DECLARE_EU(func_00315F10);
// The only routine here declared with two addresses, the European one and then the Japanese one.
// It is therefore the only one that the Japanese fixture at the end of the file can call.
GUEST_DECLARE2(func_003159A0, 0x003159A0, 0x0031A7E0);
GUEST_DECLARE_EU(func_00315AC0);
GUEST_DECLARE_EU(func_00315E10);
GUEST_DECLARE_EU(func_00315EA0);
GUEST_DECLARE_EU(func_00315940);
GUEST_DECLARE_EU(func_00316C10);
GUEST_DECLARE_EU(func_00316890);
GUEST_DECLARE_EU(func_00316BB0);
GUEST_DECLARE_EU(func_00316B30);
GUEST_DECLARE_EU(func_00316A70);
GUEST_DECLARE_EU(func_00316950);
GUEST_DECLARE_EU(func_003169E0);
GUEST_DECLARE_EU(func_00316E20);
GUEST_DECLARE_EU(func_0031E480);
}  // namespace guest

namespace modes_a_test {
namespace {

// SetUp writes this address into the create slot of the combat's function table, so a create made
// through the fighter's combat reaches fake_create and takes its answer from the queue.
constexpr u32 k_own_create = 0x00D100F0;
// Guest addresses picked for the test: the mode under test, two effect objects and the function
// table both objects share.
constexpr u32 k_mode = 0x00600000, k_obj = 0x00610000, k_obj2 = 0x00611000, k_obj_vt = 0x00D80000;
// The first four are the targets of slots 96, 104, 116 and 120 of the object table. The rest are
// routines of the program that get a fake of their own, because their answer or their effect on
// memory matters.
constexpr u32 k_busy = 0x00D80100, k_command = 0x00D80110, k_follow = 0x00D80120, k_place = 0x00D80130,
              k_random = 0x00194460, k_matrix_default = 0x0013AEA0, k_translate = 0x00164B80,
              k_matrix_copy = 0x0013ADA0;
// The mode base, holders and ring.
constexpr u32 k_base_ctor = 0x001E87D0, k_base_step = 0x001E85F0, k_base_clean = 0x001E86F0, k_base_event = 0x001E8090,
              k_base_release = 0x001E7100, k_ring_store = 0x001E72D0, k_ring_reset = 0x001E7390,
              k_ring_poll = 0x001E7230, k_ring_release = 0x001E7240, k_holder_busy = 0x001E73E0,
              k_holder_set = 0x001E7530, k_holder_release = 0x001E74C0, k_holder_poll = 0x001E7430,
              k_holder_reset = 0x001E75C0, k_overlay_release = 0x002CEF60, k_free = 0x001004B0,
              k_element = 0x00158A30;
// The effect records of the game-mode classes D and F.
constexpr u32 k_fx_reset = 0x003348B0, k_fx_setup = 0x00334A60, k_placed_step = 0x00334A80,
              k_placed_release = 0x003355F0, k_placed_start = 0x00335660, k_placed_setup = 0x00335FC0,
              k_lead_step = 0x00336050, k_lead_stop = 0x00336E90, k_lead_finish = 0x00336EE0,
              k_lead_release = 0x00337060, k_lead_start = 0x003370E0, k_lead_setup = 0x00337360,
              k_member_step = 0x0034C3E0, k_member_release = 0x0034C6D0, k_member_start = 0x0034C760,
              k_member_setup = 0x0034CAF0, k_key_start = 0x0034CBA0, k_key_setup = 0x0034CDA0;

// Fixture for the European release. Most services are plain recording fakes that append to calls
// and answer from answers; the random, create, follow and matrix services have fakes of their own.
// Tests clear calls between steps, since counts and orders are compared exactly.
class EffectModeTest : public CombatTest {
protected:
    // Each call takes the front value, and an empty queue answers 0. For creates, 0 means no
    // object was made, so a test lists only the creates that should succeed, or puts a 0 before
    // them.
    std::deque<u32> randoms, creates;
    std::vector<std::array<f32, 4>> placed_rows;  // row 3 of every matrix an object is placed at

    void SetUp() override {
        CombatTest::SetUp();
        install(0, {k_busy, k_command, k_place, k_base_ctor, k_base_step, k_base_clean, k_base_event, k_base_release,
                    k_ring_store, k_ring_reset, k_ring_poll, k_ring_release, k_holder_busy, k_holder_set,
                    k_holder_release, k_holder_poll, k_holder_reset, k_overlay_release, k_free, k_element, k_fx_reset,
                    k_fx_setup, k_placed_step, k_placed_release, k_placed_start, k_placed_setup, k_lead_step,
                    k_lead_stop, k_lead_finish, k_lead_release, k_lead_start, k_lead_setup, k_member_step,
                    k_member_release, k_member_start, k_member_setup, k_key_start, k_key_setup},
                {{k_random, 4, fake_random, "random"}, {k_own_create, 4, fake_create, "create"},
                 {k_follow, 4, fake_follow, "follow"}, {k_matrix_default, 4, fake_identity, "default matrix"},
                 {k_translate, 4, fake_translate, "translation"}, {k_matrix_copy, 4, fake_copy, "matrix copy"}});
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);  // answers from `creates`
        // The object keeps its table pointer at +144, so the four slots below must be filled
        // before a mode can call into either object.
        for (u32 o : {k_obj, k_obj2}) st<u32>(ctx(), o + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_command);
        st<u32>(ctx(), k_obj_vt + 116, k_follow);
        st<u32>(ctx(), k_obj_vt + 120, k_place);
        GameMode::owner.set(ctx(), k_mode, k_combat_a);
        GameMode::fighter.set(ctx(), k_mode, k_fighter_a);
        FighterCombat::vtable.set(ctx(), k_combat_a, k_combat_vt);
        // The tests for a missing battle store 0 here, and each test starts with the battle
        // present again.
        st<u32>(ctx(), battle_state_ptr.eu, k_battle);
        // The battle's own frame step. It differs from the steps the tests pass in, 0.25 and 0.5,
        // so a check can tell which of the two a routine was given.
        st_f(ctx(), k_battle + 632, 1.5f);
        // An arbitrary marker that must turn up as the fourth argument of a create.
        st<u32>(ctx(), k_battle + 660, 0x77);
    }
    // The fakes are static functions without a this pointer and reach their queues through the
    // running fixture. The cast holds because only this fixture installs them.
    static EffectModeTest* me() { return static_cast<EffectModeTest*>(current()); }
    static void fake_random(GuestContext* ctx, u32 entry) {
        // The call is logged first; the queued value is then set as the answer, so a draw still
        // counts in calls when the queue is empty.
        fake(ctx, entry);
        EffectModeTest* t = me();
        u32 v = 0;
        if (!t->randoms.empty()) {
            v = t->randoms.front();
            t->randoms.pop_front();
        }
        ret(ctx, v);
    }
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        EffectModeTest* t = me();
        u32 v = 0;
        if (!t->creates.empty()) {
            v = t->creates.front();
            t->creates.pop_front();
        }
        ret(ctx, v);
    }
    static void fake_follow(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        // The row is read during the call, because the log keeps only the matrix address and the
        // caller may reuse that memory. Bytes 48 to 63 are the fourth row of four floats.
        u32 m = arg<1>(ctx);
        me()->placed_rows.push_back({ld_f(ctx, m + 48), ld_f(ctx, m + 52), ld_f(ctx, m + 56), ld_f(ctx, m + 60)});
    }
    static void fake_translate(GuestContext* ctx, u32) {
        // Overwrites row 3 instead of multiplying, which gives the right result when the matrix
        // starts as the identity. Like the matrix copy, it does not log itself, so matrix work
        // never disturbs the exact counts and orders checked on calls.
        for (u32 k = 0; k < 16; k += 4) st_f(ctx, arg<0>(ctx) + 48 + k, ld_f(ctx, arg<1>(ctx) + k));  // no poll: host fake
    }
    static void fake_copy(GuestContext* ctx, u32) {
        for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, arg<0>(ctx) + k, ld<u32>(ctx, arg<1>(ctx) + k));  // no poll: host fake
    }
    // Reduces the log to entry addresses, so that a whole sequence can be compared at once,
    // including calls that should not be there.
    std::vector<u32> order() const {
        std::vector<u32> r;
        for (const Call& c : calls) r.push_back(c.fn);
        return r;
    }
    // Address of fighter effect i. The pool has six of these and six placed records, so i runs
    // from 0 to 5 in both helpers.
    static u32 fx(u32 i) { return k_mode + EffectPoolMode::fighter_effects + FighterEffectRecord::size * i; }
    static u32 placed(u32 i) { return k_mode + EffectPoolMode::placed + EffectPoolMode::placed_size * i; }
};

TEST_F(EffectModeTest, PoolModeConstruction) {
    // The constructor reads its set-up arguments from these places in the program's data. Every
    // value is different, so swapped or misread arguments show up in the checks below.
    st<u32>(ctx(), 0x004B44F0, 11);
    st<u32>(ctx(), 0x004B44F8, 12);
    st_f(ctx(), 0x004B4228, 0.25f);
    st_f(ctx(), 0x004B4230, 0.75f);
    st<u32>(ctx(), 0x004B44E0, 21);
    st<u32>(ctx(), 0x004B44E8, 22);
    st_f(ctx(), 0x004B4250, 2.5f);
    st_f(ctx(), 0x004B4258, 3.5f);
    // Fills the block with a pattern first, so that a field the constructor leaves alone can be
    // told from one it sets to zero.
    for (u32 k = 0; k < EffectPoolMode::size; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);
    EXPECT_EQ(call(ctx(), func_00316230, 0u, k_mode, k_combat_a), k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), EffectPoolMode::vt_mode);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 252), 0xFFFFu);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 264), -1);
    EXPECT_EQ(ld<s32>(ctx(), k_mode + 268), -1);
    // Checks the last placed record, so a loop that stops one short fails here.
    EXPECT_EQ(ld<s32>(ctx(), placed(5) + 112), -1);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 1244), 0xCDCDCDCDu);  // not written
    EXPECT_EQ(ld<f32>(ctx(), k_mode + 176), 1.0f);  // the lead record's identity
    auto lead = calls_to(k_lead_setup);
    ASSERT_EQ(lead.size(), 1u);
    EXPECT_EQ(lead[0].a[0], k_mode + 144);
    EXPECT_EQ(lead[0].a[1], 466u);
    EXPECT_EQ(lead[0].a[2], 11u);
    EXPECT_EQ(lead[0].a[3], 12u);
    EXPECT_EQ(lead[0].f[0], 0.25f);
    EXPECT_EQ(lead[0].f[1], 0.75f);
    auto placed_setups = calls_to(k_placed_setup);
    auto fx_setups = calls_to(k_fx_setup);
    ASSERT_EQ(placed_setups.size(), 6u);
    ASSERT_EQ(fx_setups.size(), 6u);
    // Both kinds of record are set up in index order, each call receiving the address of its own
    // record. The ids differ: 461 for the placed records and 460 for the fighter effects.
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(placed_setups[i].a[0], placed(i));
        EXPECT_EQ(placed_setups[i].a[1], 461u);
        EXPECT_EQ(placed_setups[i].a[2], 21u);
        EXPECT_EQ(placed_setups[i].f[1], 3.5f);
        EXPECT_EQ(fx_setups[i].a[0], fx(i));
        EXPECT_EQ(fx_setups[i].a[1], 460u);
    }
    // Two ring resets are expected, although the frame test below sees one ring poll and the
    // release test one ring release.
    EXPECT_EQ(calls_to(k_ring_reset).size(), 2u);
    EXPECT_EQ(calls_to(k_holder_reset).size(), 2u);
}

// Fighter events: code 1 takes the first free record (or does nothing, not even a draw); code 2
// sets the colour and timed flag 2 only for a positive value, and both spawn the pair.
TEST_F(EffectModeTest, FighterEvents) {
    // The gauge record lies inside the fighter. Code 1 writes its +60, and the timed flag is
    // queried through this address.
    const u32 gauge = k_fighter_a + 34736;
    // The data the events read: the value for code 2, the value for code 3, the float that code 1
    // stores in the gauge, and four colour words 0x40, 0x44, 0x48 and 0x4C.
    st_f(ctx(), 0x004B4268, 0.0f);
    st_f(ctx(), 0x004B4270, 4.0f);
    st_f(ctx(), 0x004B45D8, 0.3f);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx(), 0x004B4240 + k, 0x40 + k);

    // With all six records busy the event must end before any create. The code 0x10001 also shows
    // that only the low 16 bits select the event.
    for (u32 i = 0; i < 6; ++i) FighterEffectRecord::active.set(ctx(), fx(i), 1);
    call(ctx(), func_003159A0, 0u, k_mode, k_fighter_a, 0x10001u);  // code 1 in the low half
    EXPECT_TRUE(calls.empty());

    // Record 2 becomes the only free one, so the search has to pass two busy records. Its kind,
    // 460, is what the create must receive as the effect id.
    FighterEffectRecord::active.set(ctx(), fx(2), 0);
    FighterEffectRecord::kind.set(ctx(), fx(2), 460);
    creates = {k_obj};
    call(ctx(), func_003159A0, 0u, k_mode, k_fighter_a, 1u);
    auto cr = calls_to(k_own_create);
    ASSERT_EQ(cr.size(), 1u);
    // The create receives the record's kind, an address inside the fighter, the battle's marker
    // word and the battle block at +608.
    EXPECT_EQ(cr[0].a[1], 460u);
    EXPECT_EQ(cr[0].a[2], k_fighter_a + 416);
    EXPECT_EQ(cr[0].a[3], 0x77u);
    EXPECT_EQ(cr[0].a[4], k_battle + 608);
    EXPECT_EQ(FighterEffectRecord::object.get(ctx(), fx(2)), k_obj);
    EXPECT_EQ(FighterEffectRecord::fighter.get(ctx(), fx(2)), k_fighter_a);
    EXPECT_EQ(FighterEffectRecord::active.get(ctx(), fx(2)), 1u);
    // Starting the record also stores the float from the program's data in the gauge, here 0.3.
    EXPECT_EQ(ld_f(ctx(), gauge + 60), 0.3f);
    ASSERT_EQ(placed_rows.size(), 1u);
    // The new object is placed 8.0 below the origin on y, with no shift on x or z.
    EXPECT_EQ(placed_rows[0], (std::array<f32, 4>{0.0f, -8.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(calls_to(k_random).empty());

    // Code 2 with a value of 0.0: no colour, no flag, the pair still spawns with 0.0.
    calls.clear();
    // The value at 0x004B4268 is still 0.0, which does not count as positive, so the colour words
    // at +34656 stay zero.
    call(ctx(), func_003159A0, 0u, k_mode, k_fighter_a, 2u);
    EXPECT_EQ(ld<u32>(ctx(), k_fighter_a + 34656), 0u);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, gauge, 2u), 0u);
    EXPECT_EQ(calls_to(k_random).size(), 2u);  // two passes whose create gave nothing
    st_f(ctx(), 0x004B4268, 5.0f);
    call(ctx(), func_003159A0, 0u, k_mode, k_fighter_a, 2u);
    // The fourth colour word, 0x40 + 12 = 0x4C, shows that all 16 bytes were copied and not just
    // the first word.
    EXPECT_EQ(ld<u32>(ctx(), k_fighter_a + 34656 + 12), 0x4Cu);
    EXPECT_EQ(call(ctx(), func_0031E480, 0u, gauge, 2u), 1u);
    auto pairs = calls_to(k_random);
    // The log was not cleared before the second event, so this is 2 draws from the 0.0 case plus 2
    // from the 5.0 case.
    EXPECT_EQ(pairs.size(), 4u);

    // Code 3: the pair with the code-3 value.
    calls.clear();
    // One object for two passes: the first pass makes four draws and the second, whose create
    // answers 0, makes one. That is why five random values are queued.
    creates = {k_obj};
    randoms = {0, 0, 0, 0, 0};
    call(ctx(), func_003159A0, 0u, k_mode, k_fighter_a, 3u);
    auto cmd = calls_to(k_command);
    ASSERT_EQ(cmd.size(), 2u);
    // The command's argument is a guest address, so the float is read back through it after the
    // call has returned. 4.0 is the value stored for code 3.
    EXPECT_EQ(ld_f(ctx(), cmd[1].a[2]), 4.0f);
    calls.clear();
    call(ctx(), func_003159A0, 0u, k_mode, 0u, 3u);  // no fighter: nothing
    EXPECT_TRUE(calls.empty());
}

// The pair: a pass whose create gives nothing consumes one draw, a pass with an object four;
// the id comes from the table by the draw mod 12 and the offset is -3.0 + 6.0 u, u3 first.
TEST_F(EffectModeTest, RandomPairDrawsAndOffsets) {
    // Twelve 16-bit ids, 100 to 111, so an id minus 100 gives the table index that was used.
    for (u32 k = 0; k < 12; ++k) st<u16>(ctx(), 0x004B7F50 + 2 * k, 100 + k);
    answers[k_element] = 0x00620000;
    creates = {0, k_obj};
    // Pass one draws 5 and gets id 105; its create fails, so it draws no more. Pass two draws 19,
    // and 19 mod 12 = 7 gives id 107. The last three draws are the fractions 0.25, 0.5 and 0.75 of
    // the 32-bit range.
    randoms = {5, 12 + 7, 0x40000000u, 0x80000000u, 0xC0000000u};
    call(ctx(), func_00315AC0, 0u, k_mode, k_combat_a, k_fighter_a, 9.0f);
    auto el = calls_to(k_element);
    ASSERT_EQ(el.size(), 2u);
    EXPECT_EQ(el[0].a[0], k_fighter_a + 128);
    EXPECT_EQ(el[0].a[1], 105u);
    EXPECT_EQ(el[1].a[1], 107u);
    EXPECT_EQ(calls_to(k_random).size(), 5u);
    auto cr = calls_to(k_own_create);
    ASSERT_EQ(cr.size(), 2u);
    EXPECT_EQ(cr[1].a[1], 469u);
    // The element looked up from the id is the parent handed to the create, so the lookup has to
    // come first.
    EXPECT_EQ(cr[1].a[2], 0x00620000u);
    auto cmd = calls_to(k_command);
    ASSERT_EQ(cmd.size(), 2u);
    // The created object gets command 12 with 2.0 and then command 13 with the value passed to the
    // call, here 9.0. The failed pass sends no command.
    EXPECT_EQ(cmd[0].a[1], 12u);
    EXPECT_EQ(ld_f(ctx(), cmd[0].a[2]), 2.0f);
    EXPECT_EQ(cmd[1].a[1], 13u);
    EXPECT_EQ(ld_f(ctx(), cmd[1].a[2]), 9.0f);
    ASSERT_EQ(placed_rows.size(), 1u);
    // The first fraction goes to z and the last to x: z = -3.0 + 6.0 * 0.25 = -1.5, y = -3.0 + 6.0
    // * 0.5 = 0.0 and x = -3.0 + 6.0 * 0.75 = 1.5.
    EXPECT_EQ(placed_rows[0], (std::array<f32, 4>{1.5f, 0.0f, -1.5f, 1.0f}));
}

// Ageing: a record whose age reaches the lifetime exactly stays; one past it, or whose object is
// idle, is reset; while it runs its fighter's byte is cleared. Without a battle only the overlays.
TEST_F(EffectModeTest, PerFrameAgeing) {
    // The lifetime. With the battle step of 1.5, an age of 1.5 becomes exactly 3.0 and stays,
    // while 2.0 becomes 3.5 and is reset. The third case has age left but an idle object.
    st_f(ctx(), 0x004B4260, 3.0f);
    struct Case {
        f32 age;
        u32 busy;
        bool reset;
    } cases[] = {{1.5f, 1, false}, {2.0f, 1, true}, {0.0f, 0, true}};
    for (const Case& c : cases) {
        calls.clear();
        FighterEffectRecord::active.set(ctx(), fx(4), 1);
        FighterEffectRecord::object.set(ctx(), fx(4), k_obj);
        FighterEffectRecord::fighter.set(ctx(), fx(4), k_fighter_a);
        FighterEffectRecord::age.set(ctx(), fx(4), c.age);
        // Set to 1 before each case, so that a cleared byte proves the record was handled as
        // running.
        st<u8>(ctx(), k_fighter_a + 35128, 1);
        answers[k_busy] = c.busy;
        call(ctx(), func_003160E0, 0u, k_mode, 0.25f);
        // The base is stepped with the caller's 0.25, while the lead record gets the battle's 1.5.
        // Mixing up the two steps would change how fast the effects age.
        EXPECT_EQ(calls_to(k_base_step)[0].f[0], 0.25f);
        EXPECT_EQ(calls_to(k_lead_step)[0].f[0], 1.5f);
        EXPECT_EQ(calls_to(k_placed_step).size(), 6u);
        auto r = calls_to(k_fx_reset);
        // Only record 4 was made active, so no more than one reset can occur per frame.
        ASSERT_EQ(r.size(), c.reset ? 1u : 0u) << c.age;
        if (c.reset) { EXPECT_EQ(r[0].a[0], fx(4)); }
        EXPECT_EQ(ld<u8>(ctx(), k_fighter_a + 35128), c.busy ? 0u : 1u);
        // The reset is a fake that leaves the record as it was, so the new age can be read even in
        // the case that was reset: 2.0 + 1.5 = 3.5.
        if (c.busy) { EXPECT_EQ(FighterEffectRecord::age.get(ctx(), fx(4)), c.age + 1.5f); }
        EXPECT_EQ(calls_to(k_holder_poll).size(), 2u);
        EXPECT_EQ(calls_to(k_ring_poll).size(), 1u);
    }
    calls.clear();
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    call(ctx(), func_003160E0, 0u, k_mode, 0.25f);
    EXPECT_EQ(order(), std::vector<u32>{k_base_step});
}

TEST_F(EffectModeTest, PoolModeEvents) {
    const u32 payload = 0x00630000;
    for (u32 k = 0; k < 64; k += 4) st_f(ctx(), payload + k, (f32)k);
    // a2 is the expected third argument: 1 for the ring and for the lead's finish, 0 for the
    // holders. Code 500 belongs to none of the mode's own cases, so it goes to the base with the
    // code unchanged.
    struct Case {
        u32 code;
        u32 fn;
        u32 a0;
        u32 a2;
    } cases[] = {{469, k_ring_store, k_mode + 1176, 1}, {471, k_ring_store, k_mode + 1176, 1},
                 {463, k_holder_set, k_mode + 1168, 0}, {467, k_holder_set, k_mode + 1160, 0},
                 {468, k_holder_set, k_mode + 1160, 0}, {473, k_lead_finish, k_mode + 144, 1},
                 {472, k_lead_start, k_mode + 144, 0}, {500, k_base_event, k_mode, 500}};
    for (const Case& c : cases) {
        calls.clear();
        call(ctx(), func_00315F10, 0u, k_mode, payload, c.code);
        ASSERT_EQ(calls.size(), 1u) << c.code;
        EXPECT_EQ(calls[0].fn, c.fn) << c.code;
        EXPECT_EQ(calls[0].a[0], c.a0) << c.code;
        // The start's third argument is an address of the mode's own choosing, so only its
        // difference from the payload is checked; the table's a2 is not used for this row.
        if (c.fn == k_lead_start) {
            EXPECT_EQ(calls[0].a[1], k_combat_a);
            EXPECT_NE(calls[0].a[2], payload);  // a copy of the matrix
            continue;
        }
        if (c.fn == k_lead_finish) {
            EXPECT_EQ(calls[0].a[1], k_combat_a);
        } else {
            EXPECT_EQ(calls[0].a[1], payload);
        }
        EXPECT_EQ(calls[0].a[2], c.a2) << c.code;
    }
    // 459: the first free placed record with the fighter's word; nothing without either.
    for (u32 i = 0; i < 6; ++i) st<u8>(ctx(), placed(i), 1);
    st<u32>(ctx(), k_fighter_a + 34684, 0x00640000);
    calls.clear();
    call(ctx(), func_00315F10, 0u, k_mode, payload, 459u);
    EXPECT_TRUE(calls.empty());
    st<u8>(ctx(), placed(3), 0);
    st<u32>(ctx(), k_fighter_a + 34684, 0);
    call(ctx(), func_00315F10, 0u, k_mode, payload, 459u);
    EXPECT_TRUE(calls.empty());
    st<u32>(ctx(), k_fighter_a + 34684, 0x00640000);
    call(ctx(), func_00315F10, 0u, k_mode, payload, 459u);
    auto s = calls_to(k_placed_start);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].a[0], placed(3));
    EXPECT_EQ(s[0].a[1], k_combat_a);
    EXPECT_EQ(s[0].a[2], 0x00640000u);
    // The start gets the address of a copy of the matrix, so the payload itself is not handed on.
    EXPECT_NE(s[0].a[3], payload);
}

TEST_F(EffectModeTest, PoolModeReleaseStopAndDestructor) {
    call(ctx(), func_00315E10, 0u, k_mode);
    std::vector<u32> want{k_lead_release};
    // The two kinds are released in pairs, placed record i and then fighter effect i, not in two
    // separate runs. The base release comes last, after everything the mode holds.
    for (u32 i = 0; i < 6; ++i) {
        want.push_back(k_placed_release);
        want.push_back(k_fx_reset);
    }
    for (u32 fn : {k_holder_release, k_holder_release, k_ring_release, k_base_release}) want.push_back(fn);
    EXPECT_EQ(order(), want);
    // Call 0 is the lead and call 1 is placed record 0, so call 2 is the first fighter effect.
    EXPECT_EQ(calls[2].a[0], fx(0));

    // The stop: holder A's busy object gets the battle block; without a battle holder B and the
    // ring are still released.
    calls.clear();
    // The holder's query answers with the busy object itself, or 0, so one call both tests for it
    // and fetches it.
    answers[k_holder_busy] = k_obj;
    call(ctx(), func_00315EA0, 0u, k_mode);
    EXPECT_EQ(order(), (std::vector<u32>{k_lead_stop, k_holder_busy, k_place, k_holder_release, k_ring_release}));
    EXPECT_EQ(calls_to(k_place)[0].a[1], k_battle + 608);
    // The stop releases only the holder at +1168, the one that code 463 fills, whereas the full
    // release above lets both holders go.
    EXPECT_EQ(calls_to(k_holder_release)[0].a[0], k_mode + 1168);
    calls.clear();
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    call(ctx(), func_00315EA0, 0u, k_mode);
    // Without a battle there is no block to hand over, so the first holder is not even asked for
    // its object.
    EXPECT_EQ(order(), (std::vector<u32>{k_lead_stop, k_holder_release, k_ring_release}));

    calls.clear();
    call(ctx(), func_00315940, 0u, k_mode);
    // This routine resets all six fighter effects; the count and the last address together show
    // that the loop reaches the end.
    ASSERT_EQ(calls_to(k_fx_reset).size(), 6u);
    EXPECT_EQ(calls_to(k_fx_reset)[5].a[0], fx(5));
}

// Both modes' destructors: the base's tables and clean-up; the heap only for positive flags.
TEST_F(EffectModeTest, Destructors) {
    for (GuestFunction fn : {func_00315890, func_00316890}) {
        // 0 and 0xFFFF must not free the block. The flag counts as a signed 16-bit number, so
        // 0xFFFF is -1.
        for (u32 flag : {0u, 0xFFFFu, 1u}) {
            calls.clear();
            EXPECT_EQ(call(ctx(), fn, 0u, k_mode, flag), k_mode);
            // The object ends up with the base class's table, and both overlays with the overlay
            // table. The base clean-up runs before the overlays are released.
            EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), GameMode::vt_base);
            EXPECT_EQ(ld<u32>(ctx(), k_mode + 112), ModeOverlay::vt_overlay);
            EXPECT_EQ(ld<u32>(ctx(), k_mode + 48), ModeOverlay::vt_overlay);
            EXPECT_EQ(order(), flag == 1 ? (std::vector<u32>{k_base_clean, k_overlay_release, k_overlay_release, k_free})
                                         : (std::vector<u32>{k_base_clean, k_overlay_release, k_overlay_release}));
            // The overlay at +80 is released before the other one.
            EXPECT_EQ(calls[1].a[0], k_mode + 80);
        }
        // A null object is accepted and comes back as 0.
        EXPECT_EQ(call(ctx(), fn, 0u, 0u, 1u), 0u);
    }
    // The projectile record lies at +224 in the member mode and keeps its table pointer at +132,
    // which gives +356.
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 356), ModeProjectile::vt_record);
    // 0x8000 is positive as a 32-bit number but negative as a 16-bit one. That it does not free
    // proves only the low half is tested; 2 shows that any positive value will do, not just 1.
    for (u32 flag : {0x8000u, 2u}) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00316E20, 0u, k_mode + 224, flag), k_mode + 224);
        EXPECT_EQ(calls_to(k_free).size(), flag == 2 ? 1u : 0u);
    }
    EXPECT_EQ(call(ctx(), func_00316E20, 0u, 0u, 1u), 0u);
}

TEST_F(EffectModeTest, MemberModeConstructionAndSetUp) {
    // As in the pool mode's test, the pattern exposes fields the constructor leaves alone, such as
    // the word at +376 checked below.
    for (u32 k = 0; k < EffectMemberMode::size; k += 4) st<u32>(ctx(), k_mode + k, 0xCDCDCDCD);
    EXPECT_EQ(call(ctx(), func_00316C10, 0u, k_mode, k_combat_a), k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), EffectMemberMode::vt_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 356), ModeProjectile::vt_record);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 144), 0u);
    EXPECT_EQ(ld_f(ctx(), k_mode + 316), 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_mode + 332), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 372), 1000u);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 376), 0xCDCDCDCDu);
    EXPECT_EQ(calls_to(k_ring_reset).size(), 2u);
    st<u32>(ctx(), 0x004B43E0, 31);
    st<u32>(ctx(), 0x004B43E8, 32);
    st_f(ctx(), 0x004B3F98, 6.5f);
    // Drops the constructor's calls, so the count of 2 below covers the set-up alone.
    calls.clear();
    call(ctx(), func_00316BB0, 0u, k_mode);
    ASSERT_EQ(calls.size(), 2u);
    // The projectile record takes its last two words and its float from the program's data, while
    // the key record that follows gets fixed numbers.
    EXPECT_EQ(calls[0].fn, k_member_setup);
    EXPECT_EQ(calls[0].a[0], k_mode + 224);
    EXPECT_EQ(calls[0].a[1], 129u);
    EXPECT_EQ(calls[0].a[2], 31u);
    EXPECT_EQ(calls[0].a[3], 32u);
    EXPECT_EQ(calls[0].f[0], 6.5f);
    EXPECT_EQ(calls[1].fn, k_key_setup);
    EXPECT_EQ((std::vector<u32>{calls[1].a[0], calls[1].a[1], calls[1].a[2], calls[1].a[3]}),
              (std::vector<u32>{k_mode + 368, 131, 130, 16}));
}

TEST_F(EffectModeTest, MemberModeEventsAndFrames) {
    struct Case {
        u32 code;
        u32 fn;
        u32 a0;
    } cases[] = {{127, k_member_start, k_mode + 224}, {128, k_key_start, k_mode + 368},
                 {124, k_ring_store, k_mode + 156},   {125, k_ring_store, k_mode + 156},
                 {117, k_holder_set, k_mode + 148},   {99, k_base_event, k_mode}};
    for (const Case& c : cases) {
        calls.clear();
        call(ctx(), func_00316A70, 0u, k_mode, k_obj2, c.code);
        ASSERT_EQ(calls.size(), 1u) << c.code;
        EXPECT_EQ(calls[0].fn, c.fn);
        EXPECT_EQ(calls[0].a[0], c.a0);
        // The two record starts are given the mode's owner and not the event's payload; the ring,
        // the holder and the base get the payload.
        EXPECT_EQ(calls[0].a[1], c.fn == k_member_start || c.fn == k_key_start ? k_combat_a : k_obj2);
    }
    calls.clear();
    // Code 120 only remembers the payload as the watched object and calls nothing. A null payload
    // is stored the same way, so it clears the field.
    call(ctx(), func_00316A70, 0u, k_mode, k_obj, 120u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(EffectMemberMode::watched.get(ctx(), k_mode), k_obj);
    call(ctx(), func_00316A70, 0u, k_mode, 0u, 120u);
    EXPECT_EQ(EffectMemberMode::watched.get(ctx(), k_mode), 0u);

    // Frames: an idle watched object is forgotten, a busy one kept; no battle, the overlays only.
    for (u32 busy : {1u, 0u}) {
        calls.clear();
        EffectMemberMode::watched.set(ctx(), k_mode, k_obj);
        answers[k_busy] = busy;
        call(ctx(), func_00316B30, 0u, k_mode, 0.5f);
        EXPECT_EQ(EffectMemberMode::watched.get(ctx(), k_mode), busy ? k_obj : 0u);
        // The calls are the same for a busy and an idle object; only the watched field differs
        // afterwards.
        EXPECT_EQ(order(), (std::vector<u32>{k_base_step, k_busy, k_holder_poll, k_ring_poll, k_member_step}));
        // The member record is stepped with the battle's 1.5 and not the 0.5 passed in.
        EXPECT_EQ(calls_to(k_member_step)[0].f[0], 1.5f);
        EXPECT_EQ(calls_to(k_member_step)[0].a[1], k_mode);
    }
    calls.clear();
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    call(ctx(), func_00316B30, 0u, k_mode, 0.5f);
    // Without a battle the watched object is not asked whether it is busy, so it is kept as it
    // was.
    EXPECT_EQ(order(), std::vector<u32>{k_base_step});
}

// The releases: a busy watched object gets the battle block and is forgotten while a battle
// exists; an idle one, or any without a battle, stays. Only the first release ends in the base.
TEST_F(EffectModeTest, MemberModeReleases) {
    struct Case {
        GuestFunction fn;
        u32 busy;
        bool battle;
        bool forgotten;
    } cases[] = {{func_00316950, 1, true, true}, {func_003169E0, 1, true, true}, {func_00316950, 1, false, false},
                 {func_003169E0, 0, true, false}};
    for (const Case& c : cases) {
        calls.clear();
        EffectMemberMode::watched.set(ctx(), k_mode, k_obj);
        answers[k_busy] = c.busy;
        st<u32>(ctx(), battle_state_ptr.eu, c.battle ? k_battle : 0);
        call(ctx(), c.fn, 0u, k_mode);
        EXPECT_EQ(EffectMemberMode::watched.get(ctx(), k_mode), c.forgotten ? 0u : k_obj);
        // The busy query comes first in every case, even without a battle. The battle decides only
        // whether the object is then placed and forgotten.
        std::vector<u32> want{k_busy};
        if (c.forgotten) want.push_back(k_place);
        for (u32 fn : {k_holder_release, k_ring_release, k_member_release}) want.push_back(fn);
        // func_003169E0 makes the same calls but leaves the base alone, so the two releases cannot
        // stand in for each other.
        if (c.fn == func_00316950) want.push_back(k_base_release);
        EXPECT_EQ(order(), want);
        if (c.forgotten) { EXPECT_EQ(calls_to(k_place)[0].a[1], k_battle + 608); }
        EXPECT_EQ(calls_to(k_member_release)[0].a[0], k_mode + 224);
    }
}

}  // namespace
}  // namespace modes_a_test

namespace modes_a_test {
namespace {

// The Japanese fighter event: its six records 256 bytes further on, its own floats, and code 1
// going on as code 2 once it has started a record. Each path ends at the first routine with no
// Japanese address; with every record busy, code 1 does nothing.
class EffectPoolJapaneseTest : public CombatTest {
protected:
    // Installs the Japanese function table. A call to a routine without a Japanese address ends
    // the process with a message naming it, which the death checks below match.
    void SetUp() override { install(1); }
};

TEST_F(EffectPoolJapaneseTest, FighterEventTakesTheJapaneseRecordsAndFloats) {
    constexpr u32 mode = 0x00600000;
    GameMode::owner.set(ctx(), mode, k_combat_a);
    for (u32 i = 0; i < 6; ++i) {
        // The European positions are marked free and the Japanese ones busy, so code that used the
        // wrong offset would find a record and go on instead of returning quietly.
        st<u8>(ctx(), mode + 1040 + 20 * i, 0);  // where the European records lie: not read
        st<u8>(ctx(), mode + 1296 + 20 * i, 1);
    }
    call(ctx(), func_003159A0, 0u, mode, k_fighter_a, 1u);
    EXPECT_TRUE(calls.empty());
    st<u8>(ctx(), mode + 1296 + 20 * 4, 0);
    // A death check runs its statement in a child process, so whatever the event wrote before it
    // ended is lost here and record 4 is still free afterwards.
    EXPECT_DEATH(call(ctx(), func_003159A0, 0u, mode, k_fighter_a, 1u), "func_00315D20, which is not built for the Japanese release");
    // With 0.0 code 2 skips the colour and flag and ends at the random pair. With 2.0 it ends
    // earlier, at the routine for the timed flag, which shows that this float is the one being
    // read.
    st_f(ctx(), 0x004BAAC8, 0.0f);
    EXPECT_DEATH(call(ctx(), func_003159A0, 0u, mode, k_fighter_a, 2u), "func_00315AC0, which is not built for the Japanese release");
    st_f(ctx(), 0x004BAAC8, 2.0f);
    EXPECT_DEATH(call(ctx(), func_003159A0, 0u, mode, k_fighter_a, 2u), "func_0031E4A0, which is not built for the Japanese release");
    // Code 3 goes straight to the random pair, even though code 2's value is still positive.
    EXPECT_DEATH(call(ctx(), func_003159A0, 0u, mode, k_fighter_a, 3u), "func_00315AC0, which is not built for the Japanese release");
}

}  // namespace
}  // namespace modes_a_test
