// The Japanese records of the beam, animated-effect, held-object and three-slot modes and their
// companions: reached at their Japanese addresses, over the mode's fields 256 bytes further on,
// the Japanese class tables and data words and the Japanese callees; each body that reaches a
// datum or callee the Japanese program does not place stops there.
#include "guest/modes_f/modes_f.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// The Japanese services these bodies call.
constexpr u32 k_identity = 0x002AF080, k_record_of = 0x001520B0, k_by_name = 0x001520D0, k_sdk_product = 0x00106578,
              k_dirty = 0x002A4D70, k_opponent = 0x002EF6F0, k_take_slot = 0x0031CDA0, k_sphere = 0x0031EAB0,
              k_array_delete = 0x001022C0, k_table_stop = 0x0032C750, k_index_map = 0x00159580,
              k_normalise = 0x002B0360, k_scale = 0x002AFF20, k_table_build = 0x0030F240,
              k_pose = 0x001584A0, k_fx_setup = 0x0032C9C0, k_fx_entry_setup = 0x0032D3D0, k_fx_entry_start = 0x0032CE30,
              k_fx_shots = 0x0032C0C0, k_fx_start = 0x0032C810, k_fx_step = 0x0032C180, k_fx_entry_step = 0x0032CAA0,
              k_fx_release = 0x0032C770, k_fx_entry_release = 0x0032CDD0;
constexpr u32 k_fighter_of = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_release = 0x00D00020,
              k_obj_command = 0x00D00040, k_obj_place = 0x00D00050, k_slot_end = 0x00D00070;
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_fighter = 0x00120000, k_other = 0x00121000,
              k_records = 0x00130000, k_object = 0x00150000, k_slot = 0x00160000, k_pool = 0x00170000,
              k_battle = 0x00180000, k_comp = 0x00190000, k_fmat = 0x001C0000, k_omat = 0x001C1000;
constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100, k_slot_vt = 0x00D10200;
constexpr u32 k_jp_battle_state = 0x005070C0;  // gp-29872
constexpr u32 k_element = 2;

class JapaneseModesTest : public ModesETest {
protected:
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c);
        if (entry == k_identity)
            for (u32 i = 0; i < 16; ++i) st_f(c, a0 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        if (entry == k_record_of) answers[k_record_of] = k_records + 288 * (arg<1>(c) & 0xFFFF);
    }
    void SetUp() override {
        install_jp({jp_mode_ctor, jp_mode_members, jp_overlay_release, heap_free, k_identity, k_record_of, k_by_name,
                    k_sdk_product, k_dirty, k_opponent, k_take_slot, k_sphere, jp_companion_ctor, jp_companion_points,
                    jp_point_count, jp_point_count_follow, k_array_delete, jp_holder_set, jp_holder_release,
                    jp_holder_poll, jp_holder_reset, jp_mode_release, jp_mode_event, jp_mode_overlays, k_table_stop, k_index_map, k_normalise, k_scale,
                    k_table_build, k_pose, k_fx_setup, k_fx_entry_setup, k_fx_entry_start, k_fx_shots, k_fx_start, k_fx_step,
                    k_fx_entry_step, k_fx_release, k_fx_entry_release, k_fighter_of, k_pool_owner, k_obj_release, k_obj_command, k_obj_place, k_slot_end});
        GameMode::owner.set(ctx(), k_mode, k_manager);
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 212, k_fighter_of);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        answers[k_fighter_of] = k_fighter;
        answers[k_opponent] = k_other;
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        answers[k_by_name] = k_element;
        answers[jp_point_count] = answers[jp_point_count_follow] = 8;
        st<u32>(ctx(), k_fighter + 44, k_fmat);
        st<u32>(ctx(), k_other + 44, k_omat);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        const std::pair<u32, u32> obj_slots[] = {{88, k_obj_release}, {104, k_obj_command}, {116, k_obj_place}};
        for (auto [at, fn] : obj_slots) st<u32>(ctx(), k_obj_vt + at, fn);  // no poll: test set-up
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        st<u32>(ctx(), k_jp_battle_state, k_battle);
        ModesEBattle::time_step.set(ctx(), k_battle, 1.0f);
        st_f(ctx(), k_pool + 30272, 4.0f);
    }
    // The mode's own fields in the Japanese release.
    static u32 own(u32 offset) { return k_mode + 256 + offset; }
    u32 beam(u32 i) { return own(BeamMode::beams) + BeamRecord::size * i; }
    // The destructor's writes: the class table first, then the GameMode and overlay tables.
    void expect_destroyed(u32 flags, size_t frees) {
        SCOPED_TRACE(flags);
        expect_jp_mode_destroyed(ctx(), k_mode, [&](u32 fn) { return of(fn).size(); }, frees);
    }
};

// The mode and companion destructors that the Japanese program places whole: each class table
// goes in before the base's, the overlays get the Japanese overlay table, and the companions the
// Japanese base tables and entry destructor.
TEST_F(JapaneseModesTest, DestructorsWriteTheJapaneseTables) {
    for (u32 address : {0x00348850u, 0x0034A3A0u}) {
        calls.clear();
        call_ptr(ctx(), address, 0u, k_mode, 1u);
        EXPECT_EQ(reg(ctx(), V0), k_mode) << std::hex << address;
        expect_destroyed(1, 1);
        call_ptr(ctx(), address, 0u, 0u, 1u);
        EXPECT_EQ(reg(ctx(), V0), 0u);
    }
    for (u32 address : {0x0034A300u, 0x0034A940u}) {
        calls.clear();
        st<u32>(ctx(), k_comp + 12, 0x00123450);
        call_ptr(ctx(), address, 0u, k_comp, 0u);
        SCOPED_TRACE(address);
        expect_jp_companion_destroyed(ctx(), k_comp, of(k_array_delete));
        ASSERT_EQ(of(k_array_delete).size(), 1u);
        EXPECT_EQ(of(k_array_delete)[0].a[0], 0x00123450u);
        EXPECT_EQ(of(heap_free).size(), 0u);
    }
}

// The beam mode's constructor clears the records 256 bytes further on and stops at the name of its
// element, whose Japanese word is not known.
TEST_F(JapaneseModesTest, BeamConstructorStopsAtTheElementName) {
    EXPECT_DEATH(call_ptr(ctx(), 0x00349EF0, 0u, k_mode, k_manager), "the beam element's name: .*0x004FFF98");
}

// Hiding and showing the attached element: the index at +620, the flag at +622.
TEST_F(JapaneseModesTest, BeamHidingUsesTheShiftedIndexAndFlag) {
    st<u16>(ctx(), own(364), k_element);
    st<u16>(ctx(), k_mode + 364, 7);  // the European index's place is not read
    st<u32>(ctx(), k_manager + 900, k_records);
    u32 record = k_records + 288 * k_element;
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), record + 4 * i, 3.0f);  // no poll: test set-up
    call_ptr(ctx(), 0x00349990, 0u, k_mode, 0x101u);
    EXPECT_EQ(ld<u8>(ctx(), own(366)), 1u);
    ASSERT_EQ(of(k_record_of).size(), 1u);
    EXPECT_EQ(of(k_record_of)[0].a[1], k_element);
    ASSERT_EQ(of(k_dirty).size(), 1u);
    EXPECT_EQ(of(k_dirty)[0].a[0], record);
    EXPECT_EQ(of(k_sdk_product).size(), 1u);
    call_ptr(ctx(), 0x00349990, 0u, k_mode, 0x100u);
    EXPECT_EQ(ld<u8>(ctx(), own(366)), 0u);
    EXPECT_EQ(of(k_dirty).size(), 1u);
    // The attachment step, shown, stops at the first turn angle.
    st<u32>(ctx(), k_manager + 732, 0x001D0000);
    st<u16>(ctx(), 0x001D0000 + 16, 1);
    st<u32>(ctx(), k_manager + 772, 0x001D1000);
    st<u32>(ctx(), 0x001D1000 + 52, 0x001D2000);
    EXPECT_DEATH(call_ptr(ctx(), 0x00349640, 0u, k_mode), "the beam element's turn: .*0x004B9DB0");
}

// Event 533 fills the first free record at +400 + 20 i through the Japanese launch, which neither
// places the object nor reads the positions; its slot comes from the Japanese pool services.
TEST_F(JapaneseModesTest, BeamLaunchLeavesTheObjectWhereItStands) {
    st<u16>(ctx(), own(364), k_element);
    st<u32>(ctx(), k_fighter + 128 + 900, k_records);
    u32 element = k_records + 288 * k_element;
    vec(element + 64 + 48, 1.0f, 2.0f, 3.0f);
    BeamRecord::object.set(ctx(), beam(0), 0x00151000);
    st<u32>(ctx(), 0x00151000 + 144, k_obj_vt);
    call_ptr(ctx(), 0x00349BE0, 0u, k_mode, k_object, 533u);
    u32 rec = beam(1);
    EXPECT_EQ(BeamRecord::object.get(ctx(), rec), k_object);
    EXPECT_EQ(BeamRecord::slot.get(ctx(), rec), k_slot);
    EXPECT_EQ(BeamRecord::object.get(ctx(), beam(2)), 0u);
    EXPECT_EQ(of(k_opponent).size(), 1u);  // the positions are still taken
    EXPECT_EQ(of(k_obj_place).size(), 0u);
    const auto commands = of(k_obj_command);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].a[1], 5u);
    EXPECT_EQ(commands[0].a[2], rec + 8);
    EXPECT_EQ(commands[1].a[1], 3u);
    ASSERT_EQ(of(k_sphere).size(), 1u);
    EXPECT_EQ(of(k_sphere)[0].f[0], 4.0f);
    EXPECT_EQ(ld_f(ctx(), k_slot + 560 + 52), 2.0f);
    // A second event 541 fills phase slot 0 at +460; the release empties the records at +400.
    call_ptr(ctx(), 0x00349A40, 0u, k_mode, 0x00152000u, 541u);
    EXPECT_EQ(ld<u32>(ctx(), own(204)), 0x00152000u);
    st<u32>(ctx(), own(204), 0);
    call_ptr(ctx(), 0x00349B10, 0u, k_mode);
    EXPECT_EQ(BeamRecord::object.get(ctx(), rec), 0u);
    EXPECT_EQ(BeamRecord::slot.get(ctx(), rec), 0u);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).size(), 2u);
    // The frame update steps a live beam, whose step stops at its fade-in time.
    BeamRecord::object.set(ctx(), beam(2), k_object);
    EXPECT_DEATH(call_ptr(ctx(), 0x00349D70, 0u, k_mode, 1.0f), "the beam's fade-in time: .*0x00413F10");
}

// The companions' draw methods hand the Japanese anchor-point tables on; their constructors stop at
// the data the Japanese program does not place, or build with the Japanese class table.
TEST_F(JapaneseModesTest, CompanionsDrawFromTheJapanesePointTables) {
    constexpr u32 flagged = 0x001E0000;
    ModeManager::mode.set(ctx(), k_manager, flagged);
    GameMode::flags.set(ctx(), flagged, 2);
    st<u32>(ctx(), k_comp + 4, k_manager);
    const struct {
        u32 draw, points;
    } cases[] = {{0x0034A1F0, 0x004AF6F0}, {0x0034C8A0, 0x004AF650}};
    for (const auto& k : cases) {
        calls.clear();
        call_ptr(ctx(), k.draw, 0u, k_comp, 0.5f);
        ASSERT_EQ(of(jp_companion_points).size(), 1u) << std::hex << k.draw;
        EXPECT_EQ(of(jp_companion_points)[0].a[2], k.points);
        EXPECT_EQ(of(jp_companion_points)[0].a[3], 8u);
    }
    // The animated-effect companion's draw goes on to pose its 26 elements through the posing's
    // Japanese copy.
    calls.clear();
    call_ptr(ctx(), 0x0034A7D0, 0u, k_comp, 0.5f);
    ASSERT_EQ(of(k_pose).size(), 1u);
    EXPECT_EQ(of(k_pose)[0].a[0], k_manager);
    EXPECT_EQ(of(k_pose)[0].a[2], 26u);
    EXPECT_EQ(of(k_pose)[0].a[3], k_comp + 24);
    EXPECT_EQ(of(jp_companion_points).size(), 1u);
    // Its constructor builds from the Japanese descriptor block and looks its 26 names up through
    // the Japanese name table.
    calls.clear();
    for (u32 k = 0; k < 26; ++k) st<u32>(ctx(), 0x0041A8C0 + 4 * k, 0x00600000 + 32 * k);  // no poll: test set-up
    call_ptr(ctx(), 0x0034A890, 0u, k_comp, k_manager);
    EXPECT_EQ(reg(ctx(), V0), k_comp);
    EXPECT_EQ(ld<u32>(ctx(), k_comp + 20), 0x004E5E70u);
    ASSERT_EQ(of(k_table_build).size(), 1u);
    EXPECT_EQ(of(k_table_build)[0].a[2], 0x004C0758u);
    ASSERT_EQ(of(k_by_name).size(), 26u);
    EXPECT_EQ(of(k_by_name)[25].a[1], 0x00600000u + 32 * 25);
    EXPECT_EQ(ld<u16>(ctx(), k_comp + 28 + 2 * 25), k_element);
    EXPECT_DEATH(call_ptr(ctx(), 0x0034A2A0, 0u, k_comp, k_manager), "the beam mode's companion: .*0x004B9DA8");
    EXPECT_DEATH(call_ptr(ctx(), 0x0034C950, 0u, k_comp, k_manager), "the held-object classes: .*0x004DF5E0");
}

// The animated-effect mode: the Japanese class table, the table and entry at +400 and +3120 and
// the type ids at +3248..+3252; the Japanese sound words, the battle state and the effect table's
// Japanese twins.
TEST_F(JapaneseModesTest, AnimatedEffectModeOverTheShiftedTableAndEntry) {
    call_ptr(ctx(), 0x0034A690, 0u, k_mode, k_manager);
    EXPECT_EQ(reg(ctx(), V0), k_mode);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004E5DF0u);
    EXPECT_EQ(ld<s32>(ctx(), own(2864) + 112), -1);
    EXPECT_EQ(ld<s32>(ctx(), own(144) + 160 + 128 * 19 + 116), -1);
    EXPECT_EQ(ld_f(ctx(), own(2864) + 28), 1.0f);
    st<u32>(ctx(), 0x004BAE10, 21);
    st<u32>(ctx(), 0x004BAE18, 22);
    call_ptr(ctx(), 0x0034A600, 0u, k_mode);
    EXPECT_EQ(ld<u16>(ctx(), own(2992)), 640u);
    EXPECT_EQ(ld<u16>(ctx(), own(2994)), 638u);
    ASSERT_EQ(of(k_fx_setup).size(), 1u);
    const Call set_up = of(k_fx_setup)[0];
    EXPECT_EQ(set_up.a[0], own(144));
    EXPECT_EQ(set_up.a[1], 640u);
    EXPECT_EQ(set_up.a[3], 638u);
    EXPECT_EQ(set_up.a[4], 21u);
    EXPECT_EQ(set_up.a[5], 22u);
    ASSERT_EQ(of(k_fx_entry_setup).size(), 1u);
    EXPECT_EQ(of(k_fx_entry_setup)[0].a[0], own(2864));
    // Events 642 and 641 at the object's matrix; any other code to the base.
    for (u32 code : {642u, 641u, 46u}) call_ptr(ctx(), 0x0034A4B0, 0u, k_mode, k_object, code);
    ASSERT_EQ(of(k_fx_entry_start).size(), 1u);
    EXPECT_EQ(of(k_fx_entry_start)[0].a[0], own(2864));
    EXPECT_EQ(of(k_fx_entry_start)[0].a[2], 640u);
    ASSERT_EQ(of(k_fx_shots).size(), 1u);
    EXPECT_EQ(of(k_fx_shots)[0].a[2], 638u);
    ASSERT_EQ(of(k_fx_start).size(), 1u);
    EXPECT_EQ(of(k_fx_start)[0].a[0], own(144));
    EXPECT_EQ(of(jp_mode_event).size(), 1u);
    // The frame update steps both on the Japanese battle state, the entry with its +588.
    st_f(ctx(), k_battle + 588, 0.75f);
    call_ptr(ctx(), 0x0034A5A0, 0u, k_mode, 2.0f);
    ASSERT_EQ(of(k_fx_step).size(), 1u);
    EXPECT_EQ(of(k_fx_step)[0].a[0], own(144));
    ASSERT_EQ(of(k_fx_entry_step).size(), 1u);
    EXPECT_EQ(of(k_fx_entry_step)[0].f[0], 0.75f);
    // The release and the stop.
    call_ptr(ctx(), 0x0034A450, 0u, k_mode);
    EXPECT_EQ(of(k_fx_release).at(0).a[0], own(144));
    EXPECT_EQ(of(k_fx_entry_release).at(0).a[0], own(2864));
    EXPECT_EQ(of(jp_mode_release).size(), 1u);
    call_ptr(ctx(), 0x0034A490, 0u, k_mode);
    ASSERT_EQ(of(k_table_stop).size(), 1u);
    EXPECT_EQ(of(k_table_stop)[0].a[0], own(144));
}

// The held-object mode keeps its holder at +400 and polls it on the Japanese battle state.
TEST_F(JapaneseModesTest, HeldObjectModeOverTheShiftedHolder) {
    const u32 holder = own(HeldObjectMode::holder);
    call_ptr(ctx(), 0x0034C7D0, 0u, k_mode, k_object, 592u);
    ASSERT_EQ(of(jp_holder_set).size(), 1u);
    EXPECT_EQ(of(jp_holder_set)[0].a[0], holder);
    call_ptr(ctx(), 0x0034C7D0, 0u, k_mode, k_object, 46u);
    EXPECT_EQ(of(jp_mode_event).size(), 1u);
    call_ptr(ctx(), 0x0034C810, 0u, k_mode, 1.0f);
    ASSERT_EQ(of(jp_holder_poll).size(), 1u);
    EXPECT_EQ(of(jp_holder_poll)[0].a[0], holder);
    st<u32>(ctx(), k_jp_battle_state, 0);
    call_ptr(ctx(), 0x0034C810, 0u, k_mode, 1.0f);
    EXPECT_EQ(of(jp_holder_poll).size(), 1u);
    EXPECT_EQ(of(jp_mode_overlays).size(), 2u);
    call_ptr(ctx(), 0x0034C780, 0u, k_mode);
    call_ptr(ctx(), 0x0034C7B0, 0u, k_mode);
    ASSERT_EQ(of(jp_holder_release).size(), 2u);
    EXPECT_EQ(of(jp_holder_release)[1].a[0], holder);
    EXPECT_EQ(of(jp_mode_release).size(), 1u);
    // Its class tables, and the three-slot mode's, are not known in the Japanese program.
    EXPECT_DEATH(call_ptr(ctx(), 0x0034C850, 0u, k_mode, k_manager), "the held-object mode's class table");
    EXPECT_DEATH(call_ptr(ctx(), 0x0034C6D0, 0u, k_mode, 1u), "the held-object mode's class table");
    EXPECT_DEATH(call_ptr(ctx(), 0x0034C9B0, 0u, k_comp, 1u), "the held-object classes: .*0x004DF5E0");
    EXPECT_DEATH(call_ptr(ctx(), 0x0034CA50, 0u, k_mode, 1u), "the three-slot mode's class table");
    // The reposition runs to the vector sum, which the Japanese program does not place.
    GameMode::fighter.set(ctx(), k_mode, k_fighter);
    vec(k_omat + 48, 0.0f, 1.0f, 10.0f);
    EXPECT_DEATH(call_ptr(ctx(), 0x0034CB00, 0u, k_mode, 0u, 372u), "func_002AD0F0");
}

}  // namespace
}  // namespace modes_e_test
