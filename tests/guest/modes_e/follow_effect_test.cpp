// The follow-effect mode over faked effect-table, holder and matrix services: its construction,
// events, the following record's placements, the element reset and the frame update.
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// Entry addresses of the services the mode calls. They double as keys for answers and for of(), so
// each has to be in the install list of SetUp.
constexpr u32 k_mode_ctor = 0x001E87D0, k_identity = 0x002AC130, k_matrix_ctor = 0x00183610,
              k_entry_default = 0x00328CB0, k_ring_reset = 0x001E7390, k_table_init = 0x00327AB0,
              k_entry_empty = 0x003284C0, k_holder_reset = 0x001E75C0, k_ring_release = 0x001E7240,
              k_named = 0x00151580, k_ring_put = 0x001E72D0, k_holder_set = 0x001E7530, k_table_start = 0x00327900,
              k_entry_start = 0x00327F20, k_one_shots = 0x003271B0, k_base_event = 0x001E8090,
              k_row3 = 0x001DFB00, k_translation = 0x001DFA10, k_copy = 0x0013ADA0, k_row_of = 0x00147BD0,
              k_unit = 0x00147BA0, k_product = 0x002ABB90, k_record_of = 0x00151560, k_dirty = 0x002A1E20,
              k_overlays = 0x001E85F0, k_table_step = 0x00327270, k_entry_step = 0x00327B90,
              k_holder_poll = 0x001E7430, k_ring_poll = 0x001E7230;
// The first three are called through the object's class table and the last through the manager's.
constexpr u32 k_obj_release = 0x00D00000, k_obj_busy = 0x00D00010, k_obj_place = 0x00D00020, k_create = 0x00D00030;

// Two objects are needed to tell the released one from its successor when the following effect is
// started twice.
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_source = 0x00120000, k_node = 0x00121000,
              k_object = 0x00130000, k_object2 = 0x00131000, k_battle = 0x00140000, k_records = 0x00150000;
constexpr u32 k_obj_vt = 0x00D10000, k_mgr_vt = 0x00D10100;

class FollowTest : public ModesETest {
protected:
    // The fakes write nothing and merely record and answer. Matrix products are therefore never
    // computed, and the tests follow the addresses of operands and results instead of values.
    void effects(GuestContext*, u32) override {}
    // The mode's constructor is not run here, so most tests work on plain memory in which object
    // and node words are still 0. Only the construction tests call it.
    void SetUp() override {
        install({k_mode_ctor, k_identity, k_matrix_ctor, k_entry_default, k_ring_reset, k_table_init, k_entry_empty,
                 k_holder_reset, k_ring_release, k_named, k_ring_put, k_holder_set, k_table_start, k_entry_start,
                 k_one_shots, k_base_event, k_row3, k_translation, k_copy, k_row_of, k_unit, k_product, k_record_of,
                 k_dirty, k_overlays, k_table_step, k_entry_step, k_holder_poll, k_ring_poll, k_obj_release,
                 k_obj_busy, k_obj_place, k_create, 0x00327860, 0x00327EC0, 0x001E74C0, 0x001E7100});
        GameMode::owner.set(ctx(), k_mode, k_manager);
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 216, k_create);
        for (u32 o : {k_object, k_object2}) st<u32>(ctx(), o + 144, k_obj_vt);  // no poll: test set-up
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 96, k_obj_busy);
        st<u32>(ctx(), k_obj_vt + 116, k_obj_place);
        // The following record takes its node from this word of the event's source.
        st<u32>(ctx(), k_source + 128, k_node);
        st<u32>(ctx(), battle_state_ptr, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x66);
        answers[k_create] = k_object;
        // Objects count as busy by default; a test sets 0 to make one look finished.
        answers[k_obj_busy] = 1;
        answers[k_record_of] = k_records;
    }
    // Address of a spare entry. There are three, 128 bytes each, at +2944, +3072 and +3200.
    u32 spare(u32 k) const { return k_mode + 2944 + 128 * k; }
};

TEST_F(FollowTest, ConstructorSetsTypesSoundsAndTheElement) {
    // The two sound numbers are read from data words during construction and handed on as the
    // table's last two arguments.
    st<u32>(ctx(), 0x004B4580, 40);
    st<u32>(ctx(), 0x004B4588, 41);
    answers[k_named] = 7;
    EXPECT_EQ(call(ctx(), func_0033CCD0, 0u, k_mode, k_manager), k_mode);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004DEFB0u);
    auto init = of(k_table_init);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].a[0], k_mode + 224);
    EXPECT_EQ(init[0].a[1], 581u);
    EXPECT_EQ(init[0].a[2], 583u);
    EXPECT_EQ(init[0].a[3], 582u);
    EXPECT_EQ(init[0].a[4], 40u);
    EXPECT_EQ(init[0].a[5], 41u);
    EXPECT_EQ(of(k_entry_default).size(), 20u);
    // The last of the 20 entries begins at +2816 and, at 128 bytes, ends at +2944, exactly where
    // the spare entries begin.
    EXPECT_EQ(of(k_entry_default)[19].a[0], k_mode + 2816);
    EXPECT_EQ(of(k_entry_empty).size(), 3u);
    EXPECT_EQ(of(k_entry_empty)[2].a[0], k_mode + 3200);
    EXPECT_EQ(of(k_named)[0].a[1], 0x004B90C0u);
    // The looked-up element number is kept for the later reset, which does nothing when it is
    // 0xFFFF.
    EXPECT_EQ(FollowEffectMode::element.get(ctx(), k_mode), 7);
    // The entry calls are fakes without effect, so this word of the middle spare entry must have
    // been written by the constructor itself.
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 3072 + 116), 0xFFFFFFFFu);
}

TEST_F(FollowTest, EventsReachHoldersTableEntriesAndBase) {
    const struct {
        u32 code, fn, a0, a2;
    } cases[] = {{586, k_ring_put, k_mode + 3336, 1}, {585, k_ring_put, k_mode + 3336, 1},
                 {574, k_holder_set, k_mode + 3328, 0}, {46, k_base_event, k_mode, 46}};
    for (const auto& c : cases) {
        // Each case starts with an empty record, since two of them go to the same ring and would
        // otherwise be counted together.
        calls.clear();
        call(ctx(), func_0033C980, 0u, k_mode, k_source, c.code);
        auto v = of(c.fn);
        ASSERT_EQ(v.size(), 1u) << c.code;
        EXPECT_EQ(v[0].a[0], c.a0);
        EXPECT_EQ(v[0].a[2], c.a2);
    }
    // A value in the source's translation row, used to recognise the matrix again at another
    // address.
    st_f(ctx(), k_source + 52, 9.0f);
    calls.clear();
    call(ctx(), func_0033C980, 0u, k_mode, k_source, 587u);
    auto start = of(k_table_start);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].a[1], k_manager);
    // The table gets a copy and not the source itself. As the fakes write nothing, the 9.0 found
    // there was copied by the mode's own code.
    EXPECT_NE(start[0].a[2], k_source);
    EXPECT_EQ(ld_f(ctx(), start[0].a[2] + 52), 9.0f);

    // 589 fills the first spare entry whose object word is 0; with all three busy, nothing.
    st<u32>(ctx(), spare(0), 1);
    for (u32 expected : {spare(1), spare(2), 0u}) {  // no poll: test loop
        calls.clear();
        call(ctx(), func_0033C980, 0u, k_mode, k_source, 589u);
        auto spawn = of(k_entry_start);
        // In the third round all entries are taken, and then even the one-shot effects must not
        // start.
        if (expected == 0) {
            EXPECT_TRUE(spawn.empty());
            EXPECT_TRUE(of(k_one_shots).empty());
            continue;
        }
        ASSERT_EQ(spawn.size(), 1u);
        EXPECT_EQ(spawn[0].a[0], expected);
        EXPECT_EQ(spawn[0].a[2], 581u);
        // The one-shots get 582 before 583, the reverse of the order in which the table received
        // them.
        EXPECT_EQ(of(k_one_shots)[0].a[2], 582u);
        EXPECT_EQ(of(k_one_shots)[0].a[3], 583u);
        // The faked start does not fill the entry, so the test marks it as taken; otherwise the
        // next round would find the same entry again.
        st<u32>(ctx(), expected, 1);
    }
}

TEST_F(FollowTest, FollowingRecordPlacesTwiceTheOffsetFirst) {
    u32 r = k_mode + 144;
    call(ctx(), func_0033C980, 0u, k_mode, k_source, 588u);
    EXPECT_EQ(FollowEffectRecord::node.get(ctx(), r), k_node);
    EXPECT_EQ(FollowEffectRecord::object.get(ctx(), r), k_object);
    EXPECT_EQ(of(k_create)[0].a[1], 578u);
    // The fourth argument of the creation is the word at +660 of the battle record.
    EXPECT_EQ(of(k_create)[0].a[3], 0x66u);
    auto products = of(k_product);
    // The first placement takes three products and applies the offset matrix, kept at +16 of the
    // record, twice. Each product writes to its first argument, so comparing that with a later
    // operand shows how the results are chained.
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].a[1], r + 16);  // O x R
    EXPECT_EQ(products[2].a[1], r + 16);  // O x (O x R x T)
    EXPECT_EQ(products[2].a[2], products[1].a[0]);
    EXPECT_EQ(of(k_obj_place)[0].a[1], products[2].a[0]);

    calls.clear();
    call(ctx(), func_0033C500, 0u, r);
    products = of(k_product);
    // A normal frame takes one product fewer: the offset is applied once, and the second product's
    // result goes straight to the object.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(of(k_obj_place)[0].a[1], products[1].a[0]);

    // A second 588 releases the first object before creating the next.
    calls.clear();
    // A different object for the second start, so that the release can be matched to the old one.
    answers[k_create] = k_object2;
    call(ctx(), func_0033C980, 0u, k_mode, k_source, 588u);
    ASSERT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(of(k_obj_release)[0].a[0], k_object);
    EXPECT_EQ(FollowEffectRecord::object.get(ctx(), r), k_object2);

    // A finished object is released and the node forgotten in the same frame.
    calls.clear();
    // The busy test comes before the placement, so a finished object is not placed once more.
    answers[k_obj_busy] = 0;
    call(ctx(), func_0033C500, 0u, r);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(FollowEffectRecord::object.get(ctx(), r), 0u);
    EXPECT_EQ(FollowEffectRecord::node.get(ctx(), r), 0u);
    EXPECT_TRUE(of(k_obj_place).empty());
}

TEST_F(FollowTest, ElementResetNeedsTheFlagAndANamedElement) {
    u32 current = 0x00160000;
    // The flag is looked up in the mode that the manager currently holds, here a separate record,
    // and not in k_mode itself.
    ModeManager::mode.set(ctx(), k_manager, current);
    st_f(ctx(), k_records + 208 + 48, 3.0f);
    // Each of the first two cases lacks one condition: the flag value 8 or a valid element. In
    // neither is the element's record even looked up.
    const struct {
        u16 flags, element;
        bool reset;
    } cases[] = {{0, 2, false}, {8, 0xFFFF, false}, {8, 2, true}};
    for (const auto& c : cases) {
        calls.clear();
        GameMode::flags.set(ctx(), current, c.flags);
        FollowEffectMode::element.set(ctx(), k_mode, c.element);
        call(ctx(), func_0033CB40, 0u, k_mode);
        EXPECT_EQ(of(k_dirty).size(), c.reset ? 1u : 0u);
        EXPECT_EQ(of(k_record_of).size(), c.reset ? 1u : 0u);
    }
    // The reset copies the matrix at +208 of the element's record over the one at its start, so
    // the 3.0 placed at +208 + 48 turns up at +48.
    EXPECT_EQ(ld_f(ctx(), k_records + 48), 3.0f);
}

TEST_F(FollowTest, FrameUpdateAndReleases) {
    // The spare entries advance by the battle's own step at +588, here 0.5, while the effect table
    // gets the step passed to the update, 2.0. Different values keep the two apart.
    st_f(ctx(), k_battle + 588, 0.5f);
    call(ctx(), func_0033CC20, 0u, k_mode, 2.0f);
    auto entries = of(k_entry_step);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].a[0], spare(2));
    EXPECT_EQ(entries[2].f[0], 0.5f);
    EXPECT_EQ(of(k_table_step)[0].f[0], 2.0f);
    EXPECT_EQ(of(k_holder_poll).size(), 1u);

    calls.clear();
    // Without a battle only the overlay call is left, and no entry, table or holder is touched.
    st<u32>(ctx(), battle_state_ptr, 0);
    call(ctx(), func_0033CC20, 0u, k_mode, 2.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_overlays);

    // The second release ends the record's object but leaves the spare entries.
    calls.clear();
    FollowEffectRecord::object.set(ctx(), k_mode + 144, k_object);
    call(ctx(), func_0033C920, 0u, k_mode);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(FollowEffectRecord::object.get(ctx(), k_mode + 144), 0u);
    calls.clear();
    FollowEffectRecord::object.set(ctx(), k_mode + 144, k_object);
    // This other release must leave the following record's object alone, so the pointer is still
    // there afterwards.
    call(ctx(), func_0033C8A0, 0u, k_mode);
    EXPECT_TRUE(of(k_obj_release).empty());
    EXPECT_EQ(FollowEffectRecord::object.get(ctx(), k_mode + 144), k_object);
}

TEST_F(FollowTest, CompanionDrawsWhenModeOrCompanionAsks) {
    // The companion uses services that SetUp does not fake, so they are added here.
    install({0x001E8730, 0x0030A380, 0x001E8960, 0x001E8100, 0x001022C0, 0x001004B0});
    u32 c = 0x00170000, current = 0x00171000, other = 0x00172000;
    EXPECT_EQ(call(ctx(), func_0033D080, 0u, c, k_manager), c);
    st<u32>(ctx(), c + 4, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), c + 20), 0x004DF030u);
    EXPECT_EQ(of(0x0030A380).at(0).a[2], 0x004B90B8u);
    answers[0x001E8960] = 8;
    // Only the flag value 2 leads to a draw, and it may be set in the manager's mode or in its
    // companion; 1 and 8 do not count. Either pointer may be 0, in which case the other alone
    // decides.
    const struct {
        u32 mode, companion;
        u16 mode_flags, companion_flags;
        bool drawn;
    } cases[] = {{0, 0, 0, 0, false}, {current, other, 1, 8, false}, {current, other, 0, 2, true},
                 {current, 0, 2, 0, true}, {0, other, 0, 2, true}};
    for (const auto& k : cases) {
        calls.clear();
        ModeManager::mode.set(ctx(), k_manager, k.mode);
        ModeManager::companion.set(ctx(), k_manager, k.companion);
        // The flags are the first 16 bits of each record, hence no offset.
        st<u16>(ctx(), current, k.mode_flags);
        st<u16>(ctx(), other, k.companion_flags);
        call(ctx(), func_0033CFD0, 0u, c, 0.5f);
        auto pass = of(0x001E8100);
        ASSERT_EQ(pass.size(), k.drawn ? 1u : 0u);
        EXPECT_EQ(of(0x001E8960).size(), k.drawn ? 1u : 0u);
        if (k.drawn) {
            EXPECT_EQ(pass[0].a[1], c + 8);
            EXPECT_EQ(pass[0].a[2], 0x004A8E30u);
            // The count or code answered by the faked 0x001E8960 is passed on unchanged, which the
            // 8 set above makes visible.
            EXPECT_EQ(pass[0].a[3], 8u);
            EXPECT_EQ(pass[0].f[0], 0.5f);
        }
    }
    EXPECT_EQ(call(ctx(), func_0033D0D0, 0u, c), c + 8);
    calls.clear();
    // Gives the companion an array to delete. The destructor must hand exactly this address to the
    // array delete and then clear the word, so that a second run finds nothing to delete.
    st<u32>(ctx(), c + 12, 0x00173010);
    EXPECT_EQ(call(ctx(), func_0033D0E0, 0u, c, 0u), c);
    EXPECT_EQ(ld<u32>(ctx(), c + 20), 0x004D08F0u);
    EXPECT_EQ(ld<u32>(ctx(), c + 12), 0u);
    EXPECT_EQ(of(0x001022C0).at(0).a[0], 0x00173010u);
    EXPECT_EQ(of(0x001022C0).at(0).a[1], 0x001E7E20u);
    EXPECT_TRUE(of(0x001004B0).empty());
    // The argument 1 adds the release of the companion's own memory to the same work.
    call(ctx(), func_0033D0E0, 0u, c, 1u);
    EXPECT_EQ(of(0x001004B0).size(), 1u);
    // A null object is accepted: the destructor returns 0.
    EXPECT_EQ(call(ctx(), func_0033D0E0, 0u, 0u, 1u), 0u);
}

// The Japanese mode: its fields 256 bytes further on, its class table, data words and callees.
TEST_F(FollowTest, JapaneseTwinsUseTheFieldsBehindTheLongerGameMode) {
    constexpr u32 jp_identity = 0x002AF080, jp_matrix_ctor = 0x00184550, jp_entry_default = 0x0032DBC0,
                  jp_table_init = 0x0032C9C0, jp_entry_empty = 0x0032D3D0, jp_named = 0x001520D0,
                  jp_table_start = 0x0032C810, jp_entry_start = 0x0032CE30, jp_one_shots = 0x0032C0C0,
                  jp_table_step = 0x0032C180, jp_entry_step = 0x0032CAA0, jp_table_release = 0x0032C770,
                  jp_entry_release = 0x0032CDD0, jp_row3 = 0x001E1430, jp_translation = 0x001E1340,
                  jp_row_of = 0x00147DD0, jp_unit = 0x00147DA0, jp_product = 0x002AEAE0;
    install_jp({jp_mode_ctor, jp_identity, jp_matrix_ctor, jp_entry_default, jp_ring_reset, jp_table_init,
                jp_entry_empty, jp_holder_reset, jp_ring_release, jp_named, jp_ring_store, jp_holder_set, jp_table_start,
                jp_entry_start, jp_one_shots, jp_mode_event, jp_mode_overlays, jp_table_step, jp_entry_step, jp_holder_poll,
                jp_ring_poll, jp_table_release, jp_entry_release, jp_holder_release, jp_mode_release, jp_row3,
                jp_translation, k_copy, jp_row_of, jp_unit, jp_product, k_obj_release, k_obj_busy, k_obj_place,
                k_create});
    // Confirms that each Japanese entry is present in the program before the test calls it by
    // address.
    for (u32 jp : {0x003415C0u, 0x00341670u, 0x003417E0u, 0x00341A10u, 0x00341A90u, 0x00341AF0u, 0x00341C80u,
                   0x00341CB0u, 0x00341D90u, 0x00341E40u})
        EXPECT_TRUE(testing_support::program_has(1, jp)) << std::hex << jp;
    // The mode's own fields lie 256 bytes further on, but the class table and the base-class calls
    // keep using k_mode.
    constexpr u32 own = k_mode + 256;
    st<u32>(ctx(), 0x004BADE0, 40);
    st<u32>(ctx(), 0x004BADE8, 41);
    answers[jp_named] = 7;
    EXPECT_EQ(call_ptr(ctx(), 0x00341E40, 0u, k_mode, k_manager), k_mode);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004E59E0u);
    ASSERT_EQ(of(jp_table_init).size(), 1u);
    EXPECT_EQ(of(jp_table_init)[0].a[0], own + 224);
    EXPECT_EQ(of(jp_table_init)[0].a[4], 40u);
    EXPECT_EQ(of(jp_table_init)[0].a[5], 41u);
    EXPECT_EQ(of(jp_entry_default).size(), 20u);
    EXPECT_EQ(of(jp_entry_default)[19].a[0], own + 2816);
    // The third spare entry, at +3200 from the shifted base.
    EXPECT_EQ(of(jp_entry_empty)[2].a[0], own + 3200);
    EXPECT_EQ(of(jp_named)[0].a[1], 0x004BF970u);
    EXPECT_EQ(FollowEffectMode::element.get(ctx(), own), 7);
    EXPECT_EQ(of(jp_ring_reset).at(0).a[0], own + 3336);

    // Code 46 is the one case that passes k_mode, as the base class takes the whole mode; the
    // others pass a member behind the shifted base.
    const struct {
        u32 code, fn, a0;
    } cases[] = {{586, jp_ring_store, own + 3336}, {574, jp_holder_set, own + 3328}, {46, jp_mode_event, k_mode},
                 {587, jp_table_start, own + 224}, {589, jp_entry_start, own + 2944}};
    for (const auto& c : cases) {  // no poll: test loop
        calls.clear();
        call_ptr(ctx(), 0x00341AF0, 0u, k_mode, k_source, c.code);
        ASSERT_EQ(of(c.fn).size(), 1u) << c.code;
        EXPECT_EQ(of(c.fn)[0].a[0], c.a0) << c.code;
    }
    calls.clear();
    call_ptr(ctx(), 0x00341AF0, 0u, k_mode, k_source, 588u);
    EXPECT_EQ(FollowEffectRecord::object.get(ctx(), own + 144), k_object);
    // One translation for the placement at the start and one more within the same event; the
    // object ends up in the record behind the shifted base.
    EXPECT_EQ(of(jp_translation).size(), 2u);

    calls.clear();
    // The European word is cleared, so that a body reading it in the Japanese release fails.
    st<u32>(ctx(), battle_state_ptr.eu, 0);
    st<u32>(ctx(), battle_state_ptr.jp, k_battle);
    st_f(ctx(), k_battle + 588, 0.5f);
    call_ptr(ctx(), 0x00341D90, 0u, k_mode, 2.0f);
    ASSERT_EQ(of(jp_entry_step).size(), 3u);
    // Two entries of 128 bytes past the first, so the 256 here is the entry offset and not the
    // shift already contained in own.
    EXPECT_EQ(of(jp_entry_step)[2].a[0], own + 2944 + 256);
    EXPECT_EQ(of(jp_table_step).at(0).a[0], own + 224);
    EXPECT_EQ(of(jp_holder_poll).at(0).a[0], own + 3328);

    calls.clear();
    // This release goes through the effect table, all three spare entries and then the base
    // class's part, each counted here.
    call_ptr(ctx(), 0x00341A10, 0u, k_mode);
    EXPECT_EQ(of(jp_table_release).at(0).a[0], own + 224);
    EXPECT_EQ(of(jp_entry_release).size(), 3u);
    EXPECT_EQ(of(jp_mode_release).size(), 1u);
}

}  // namespace
}  // namespace modes_e_test
