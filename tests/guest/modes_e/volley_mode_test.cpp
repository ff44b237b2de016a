// The zone record and the volley mode over faked slot, matrix and manager services: the zone's
// delay, duration and contacts, the mode's events, stop and cancel, and its companion.
#include <cstdio>

#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

using namespace guest::modes_e;

// Guest addresses of the callees that install() replaces, so that the code under test runs for
// real while each of these calls is recorded and answered by the fixture.
constexpr u32 k_take_slot = 0x00318060, k_vec_mat = 0x002ACE80, k_normal = 0x00149600, k_triangle = 0x00319D30,
              k_busy_bytes = 0x003199D0, k_clear_contact = 0x003199B0, k_identity = 0x002AC130,
              k_default = 0x0013AEA0, k_scale = 0x00180BE0, k_product = 0x002ABB90, k_base_event = 0x001E8090,
              k_base_release = 0x001E7100;
// Made-up code addresses with no guest body behind them. The code under test reaches them through
// the class tables that SetUp fills, so each one stands for a virtual method.
constexpr u32 k_pool_owner = 0x00D00000, k_query = 0x00D00010, k_create = 0x00D00020, k_slot_end = 0x00D00030,
              k_slot_setup = 0x00D00040, k_obj_busy = 0x00D00050, k_obj_command = 0x00D00060,
              k_obj_place = 0x00D00070, k_obj_release = 0x00D00080;
// Separate blocks of guest memory, far enough apart that the large offsets used here, such as
// k_fighter + 34684, stay inside their own block.
constexpr u32 k_zone = 0x00100000, k_manager = 0x00110000, k_object = 0x00120000, k_slot_a = 0x00130000,
              k_slot_b = 0x00131000, k_pool = 0x00140000, k_mode = 0x00150000, k_fighter = 0x00160000,
              k_target = 0x00170000, k_data = 0x00180000, k_battle = 0x00190000, k_mgr_matrix = 0x001A0000;
constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100, k_slot_vt = 0x00D10200;

// Launches and steps a single zone record, without a mode around it. SetUp wires the manager,
// object and slot tables to the faked methods, and a test then changes one answer to pick the path
// it wants.
class ZoneTest : public ModesETest {
protected:
    // Successive slot requests are answered with these in turn, so a launch that takes two slots
    // gets k_slot_a first and k_slot_b second, and a later launch starts again with k_slot_a.
    std::vector<u32> slots{k_slot_a, k_slot_b};
    size_t next_slot = 0;
    // Runs during a faked call and before its answer is handed back, which is why storing into
    // answers here decides the result of the very same call.
    void effects(GuestContext* c, u32 entry) override {
        if (entry == k_take_slot) answers[k_take_slot] = slots[next_slot++ % 2];
        // Both matrix initialisers must really write, because later steps read the result. The
        // indices divisible by 5 (0, 5, 10, 15) are the diagonal of a 4 by 4 matrix.
        if (entry == k_identity || entry == k_default)
            for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
    }
    void SetUp() override {
        install({k_take_slot, k_vec_mat, k_normal, k_triangle, k_busy_bytes, k_clear_contact, k_identity, k_default,
                 k_scale, k_product, k_base_event, k_base_release, k_pool_owner, k_query, k_create, k_slot_end,
                 k_slot_setup, k_obj_busy, k_obj_command, k_obj_place, k_obj_release});
        // The manager keeps its class table pointer at +276, the object at +144 and the slots at
        // +624. The entries have to match the offsets the guest code loads, or a call would go to
        // an address that is not faked.
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        st<u32>(ctx(), k_mgr_vt + 212, k_query);
        st<u32>(ctx(), k_mgr_vt + 216, k_create);
        ModeManager::matrix.set(ctx(), k_manager, k_mgr_matrix);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 96, k_obj_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_obj_command);
        st<u32>(ctx(), k_obj_vt + 116, k_obj_place);
        for (u32 s : {k_slot_a, k_slot_b}) st<u32>(ctx(), s + 624, k_slot_vt);  // no poll: test set-up
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        st<u32>(ctx(), k_slot_vt + 24, k_slot_setup);
        // The translation row of the object's matrix. Launch copies it into the zone, where the
        // geometry test looks for the 1.0.
        vec(k_object + 48, 1.0f, 2.0f, 3.0f);
        // The delay word: a zone builds its geometry once its timer is above this 3.0, and cancel
        // compares against the same value.
        st_f(ctx(), 0x004B4328, 3.0f);
        answers[k_pool_owner] = k_pool;
        answers[k_query] = 1;
        answers[k_obj_busy] = 1;
        answers[k_create] = k_object;
        st<u32>(ctx(), battle_state_ptr, k_battle);
        // One unit of time per frame keeps the arithmetic of the zone timers in whole numbers when
        // the mode steps them.
        ModesEBattle::time_step.set(ctx(), k_battle, 1.0f);
    }
    // Starts the zone for k_object with the given duration. The delay is not an argument; it comes
    // from the data word set in SetUp.
    void launch(u32 zone, f32 duration) {
        call(ctx(), func_00341760, 0u, zone, k_manager, 0u, 0u, k_object, duration);
    }
    // Advances the zone by 1.0, so after n steps from launch its timer stands at n.
    void step(u32 zone) { call(ctx(), func_00340F60, 0u, zone, 1.0f); }
};

// With a delay of 3 and a duration of 6, steps 1 to 3 only wait, steps 4 and 5 build triangles,
// and step 6 reaches the duration and ends the zone. Both limits are exclusive for building.
TEST_F(ZoneTest, GeometryAfterTheDelayUntilTheDuration) {
    launch(k_zone, 6.0f);
    EXPECT_EQ(ZoneRecord::slot0.get(ctx(), k_zone), k_slot_a);
    EXPECT_EQ(ZoneRecord::slot1.get(ctx(), k_zone), k_slot_b);
    // A slot is handed over disabled, so it cannot register contacts while the zone is still
    // waiting out its delay.
    EXPECT_EQ(HitVolume::disabled.get(ctx(), k_slot_a), 1);
    // The zone's matrix starts at +32, so +80 is the x of its translation row, copied from
    // k_object + 48.
    EXPECT_EQ(ld_f(ctx(), k_zone + 80), 1.0f);
    std::vector<u32> built;
    // The seventh step goes one past the end, to show that a finished zone builds nothing more.
    for (u32 n = 1; n <= 7; ++n) {  // no poll: test loop
        calls.clear();
        step(k_zone);
        if (!of(k_triangle).empty()) built.push_back(n);
    }
    EXPECT_EQ(built, (std::vector<u32>{4, 5}));
    EXPECT_EQ(ZoneRecord::active.get(ctx(), k_zone), 0);
    EXPECT_EQ(ZoneRecord::object.get(ctx(), k_zone), 0u);
    EXPECT_EQ(ZoneRecord::slot0.get(ctx(), k_zone), k_slot_a);  // the words are kept
    // A duration not above the delay finishes without triangles.
    calls.clear();
    // Here the duration equals the delay. On the third step the timer is 3, which is not above the
    // delay but does reach the duration, so the zone ends before its first triangle.
    launch(k_zone, 3.0f);
    for (int n = 0; n < 4; ++n) step(k_zone);  // no poll: test loop
    EXPECT_TRUE(of(k_triangle).empty());
    EXPECT_EQ(ZoneRecord::active.get(ctx(), k_zone), 0);
    EXPECT_EQ(of(k_obj_command).at(0).a[1], 1u);
}

TEST_F(ZoneTest, ContactRules) {
    // A duration of 100 keeps time from ending the zone during this test, so whatever ends it must
    // come from the contacts. The four steps carry the timer past the delay of 3, where contacts
    // are looked at.
    launch(k_zone, 100.0f);
    for (int n = 0; n < 4; ++n) step(k_zone);  // no poll: test loop
    // A contact with byte +501 set is cleared; one with it clear ends the zone, from either slot.
    answers[k_busy_bytes] = 1;
    // hit_b is the byte at +501 that separates a contact to be ignored from one that counts.
    // Setting it on both slots makes both contacts ignorable, hence two clears and a zone that
    // stays active.
    HitVolume::hit_b.set(ctx(), k_slot_a, 1);
    HitVolume::hit_b.set(ctx(), k_slot_b, 1);
    calls.clear();
    step(k_zone);
    EXPECT_EQ(of(k_clear_contact).size(), 2u);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), k_zone), 1);
    // Only the second slot's contact counts now. The first is still cleared, which gives the
    // single clear below, and the second ends the zone.
    HitVolume::hit_b.set(ctx(), k_slot_b, 0);
    calls.clear();
    step(k_zone);
    EXPECT_EQ(of(k_clear_contact).size(), 1u);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), k_zone), 0);
    // Ending the zone gives back both slots, whichever of them had the contact.
    EXPECT_EQ(of(k_slot_end).size(), 2u);
}

TEST_F(ZoneTest, LaunchWithoutPoolKeepsNoStaleSlots) {
    // Leftovers from an earlier use of the record. Launch has to overwrite them even when it gets
    // no slots, or a later step would work on slots that the zone does not own.
    ZoneRecord::slot0.set(ctx(), k_zone, k_slot_a);
    ZoneRecord::slot1.set(ctx(), k_zone, k_slot_b);
    answers[k_pool_owner] = 0;
    launch(k_zone, 100.0f);
    EXPECT_EQ(ZoneRecord::slot0.get(ctx(), k_zone), 0u);
    EXPECT_EQ(ZoneRecord::slot1.get(ctx(), k_zone), 0u);
    // Five steps take the timer past the delay, so the missing triangles below are due to the
    // missing slots and not to the waiting time.
    for (int n = 0; n < 5; ++n) step(k_zone);  // no poll: test loop
    // With the duration far off and no contact possible, the object reporting that it is no longer
    // busy is what ends the zone.
    answers[k_obj_busy] = 0;
    step(k_zone);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), k_zone), 0);
    // Each use of a slot is guarded by a check for zero: nothing is ended, built or queried for a
    // zone that has none.
    EXPECT_TRUE(of(k_slot_end).empty());
    EXPECT_TRUE(of(k_triangle).empty());
    EXPECT_TRUE(of(k_busy_bytes).empty());
}

// Adds a mode around the zone services. The mode's memory is prepared by hand and by its set-up
// routine, without running its constructor, so the owner and fighter fields have to be stored
// here.
class VolleyModeTest : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        GameMode::owner.set(ctx(), k_mode, k_manager);
        GameMode::fighter.set(ctx(), k_mode, k_fighter);
        // The fighter holds a pointer to its target at this offset, and the target's class table
        // pointer is at +12. A zone event asks the target for its matrix through entry +40 of that
        // table.
        st<u32>(ctx(), k_fighter + 34684, k_target);
        st<u32>(ctx(), k_target + 12, 0x00D10300);
        st<u32>(ctx(), 0x00D10300 + 40, k_obj_busy);  // the target's matrix query: leaves the buffer
        // The durations that the two zone events read: 20 for code 303 and 40 for code 304. They
        // must be in place before an event is sent.
        st_f(ctx(), 0x004B4330, 20.0f);
        st_f(ctx(), 0x004B4350, 40.0f);
        st_f(ctx(), 0x004B4358, 1.0f);
        // The set-up routine fills in the kinds of the volley and zone objects, which the event
        // test later sees as 0x127 and 0x125.
        call(ctx(), func_00343240, 0u, k_mode);
        // Each element holds its own index, so a copied value tells where it came from: the
        // translation row is 12, 13, 14, 15.
        for (u32 k = 0; k < 16; ++k) st_f(ctx(), k_data + 4 * k, (f32)k);  // no poll: test set-up
        answers[k_create] = k_object;
    }
    // Six zone records of 112 bytes each lie in a row from +1920, so zone(1) is at +2032 and
    // zone(5) at +2480.
    u32 zone(u32 i) const { return k_mode + 1920 + 112 * i; }
};

TEST_F(VolleyModeTest, EventsStartVolleysAndZones) {
    call(ctx(), func_00342DE0, 0u, k_mode, k_data, 301u);
    EXPECT_EQ(ShotVolley::count.get(ctx(), k_mode + 144), 16);
    // The 13.0 is element 13 of k_data, the y of its translation row, which shows that the volley
    // took its start from the event's matrix.
    EXPECT_EQ(ld_f(ctx(), k_mode + 144 + 32 + 4), 13.0f);
    // A second event reuses the one volley record, so its 3 shots replace the 16 of the first
    // event.
    call(ctx(), func_00342DE0, 0u, k_mode, k_data, 302u);
    EXPECT_EQ(ShotVolley::count.get(ctx(), k_mode + 144), 3);
    EXPECT_EQ(ShotVolley::kind.get(ctx(), k_mode + 144), 0x127);

    const struct {
        u32 code;
        f32 duration;
    } cases[] = {{303, 20.0f}, {304, 40.0f}};
    // The first zone is still active when the second event arrives, so code 304 has to take the
    // next free record. That is why the loop index also names the expected zone.
    for (u32 i = 0; i < 2; ++i) {  // no poll: test loop
        calls.clear();
        call(ctx(), func_00342DE0, 0u, k_mode, k_data, cases[i].code);
        EXPECT_EQ(of(k_create).at(0).a[1], 0x125u);
        ASSERT_EQ(of(k_obj_place).size(), 1u);
        EXPECT_EQ(ZoneRecord::active.get(ctx(), zone(i)), 1);
        EXPECT_EQ(ZoneRecord::duration.get(ctx(), zone(i)), cases[i].duration);
        // Only code 304 scales the matrix before placing the object.
        EXPECT_EQ(of(k_scale).size(), cases[i].code == 304 ? 1u : 0u);
    }
    // A seventh zone event places an object the mode never finishes.
    for (u32 i = 2; i < 6; ++i) ZoneRecord::active.set(ctx(), zone(i), 1);  // no poll: test set-up
    calls.clear();
    call(ctx(), func_00342DE0, 0u, k_mode, k_data, 303u);
    EXPECT_EQ(of(k_obj_place).size(), 1u);
    // The search for a free record comes after the object is created and placed. With all six
    // records active the launch is skipped, so no slots are requested.
    EXPECT_TRUE(of(k_take_slot).empty());

    // Other codes go to the base; a mode without its fighter, or a zone without a battle, does nothing.
    calls.clear();
    call(ctx(), func_00342DE0, 0u, k_mode, k_data, 46u);
    EXPECT_EQ(of(k_base_event).size(), 1u);
    // The full zone list would not stop an object from being created, as the 303 event above
    // showed, so the empty k_create list further down comes from the missing battle.
    st<u32>(ctx(), battle_state_ptr, 0);
    call(ctx(), func_00342DE0, 0u, k_mode, k_data, 304u);
    GameMode::fighter.set(ctx(), k_mode, 0);
    call(ctx(), func_00342DE0, 0u, k_mode, k_data, 301u);
    EXPECT_TRUE(of(k_create).empty());
    // The base event of code 46 is the one recorded call; the two events after it left no trace.
    EXPECT_EQ(calls.size(), 1u);
}

// Enters the event handler part of the way through, at 0x00343074, instead of at its start.
// Everything that the skipped part would have left in registers and on the stack is therefore
// built by hand first.
TEST_F(VolleyModeTest, InnerEntryFinishesTheZoneHandOverOnTheFrame) {
    // A zone event's frame as the hand-over copy left it: two rows stored, two in $t0 and $t1.
    u32 sp0 = reg(ctx(), SP), frame = sp0 - 0x180;
    // Each float holds its own byte offset in the matrix, so the last element, at +60, is 60.0.
    for (u32 k = 0; k < 64; k += 4) st_f(ctx(), frame + 0xC0 + k, (f32)k);  // no poll: test set-up
    // Only the first two rows are copied to +0x100. The entry point must store the other two from
    // $t0 and $t1 itself to complete the copy.
    for (u32 k = 0; k < 32; k += 16) st128(ctx(), frame + 0x100 + k, ld128(ctx(), frame + 0xC0 + k));  // no poll: test set-up
    st_f(ctx(), frame + 0x140, 40.0f);
    // The saved registers of the caller, with marked values: 0x900 goes back to $s0 and 0x904, the
    // fifth, to $ra.
    for (u32 i = 0; i < 5; ++i) st<u64>(ctx(), frame + 0x150 + 8 * i, 0x900 + i);  // no poll: test set-up
    set_reg(ctx(), SP, frame);
    set_reg(ctx(), S0, k_mode);
    set_reg(ctx(), S1, k_manager);
    set_reg(ctx(), S2, k_target);
    set_reg(ctx(), S3, k_object);
    h.ctx.gpr[T0] = ld128(ctx(), frame + 0xC0 + 32);
    h.ctx.gpr[T1] = ld128(ctx(), frame + 0xC0 + 48);
    calls.clear();
    call_at(ctx(), func_00342DE0, 0x00343074, 0u);
    ASSERT_EQ(of(k_obj_place).size(), 1u);
    // The last element came in through $t1, so finding 60.0 in the matrix passed to the object
    // shows that the register rows were stored before the call.
    EXPECT_EQ(ld_f(ctx(), of(k_obj_place)[0].a[1] + 60), 60.0f);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), zone(0)), 1);
    EXPECT_EQ(ZoneRecord::duration.get(ctx(), zone(0)), 40.0f);
    EXPECT_EQ(ZoneRecord::object.get(ctx(), zone(0)), k_object);
    // The epilogue has released the whole 0x180 byte frame, although the matching prologue never
    // ran in this call.
    EXPECT_EQ(reg(ctx(), SP), sp0);
    EXPECT_EQ(reg(ctx(), S0), 0x900u);
    EXPECT_EQ(reg(ctx(), RA), 0x904u);
}

TEST_F(VolleyModeTest, CancelEndsOnlyZonesBelowTheDelay) {
    // One timer below the delay of 3.0, one exactly on it and one above. The middle value shows
    // that the comparison is strict: 3.0 is no longer in the delay.
    const f32 timers[] = {2.5f, 3.0f, 4.0f};
    for (u32 i = 0; i < 3; ++i) {  // no poll: test set-up
        ZoneRecord::active.set(ctx(), zone(i), 1);
        ZoneRecord::timer.set(ctx(), zone(i), timers[i]);
        ZoneRecord::object.set(ctx(), zone(i), k_object);
    }
    call(ctx(), func_00342CA0, 0u, k_mode);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), zone(0)), 0);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), zone(1)), 1);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), zone(2)), 1);
    // A cancelled zone releases its object outright and sends it no command, unlike the stop
    // below.
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_TRUE(of(k_obj_command).empty());
    // Stop takes no account of the timer. It ends the two zones that cancel left, commanding each
    // one's object, and then calls the base release.
    call(ctx(), func_00342B30, 0u, k_mode);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), zone(2)), 0);
    EXPECT_EQ(of(k_obj_command).size(), 2u);
    EXPECT_EQ(of(k_base_release).size(), 1u);
}

TEST_F(VolleyModeTest, CompanionDrawsAndIsDestroyed) {
    install({0x001E8730, 0x0030A380, 0x001E8950, 0x001E8100, 0x001022C0, 0x001004B0});
    u32 c = 0x001B0000;
    call(ctx(), func_00343530, 0u, c, k_manager);
    // The base constructor is faked and stores nothing, so the manager pointer that drawing
    // follows is written by hand.
    st<u32>(ctx(), c + 4, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), c + 20), 0x004DF2A0u);
    EXPECT_EQ(of(0x0030A380).at(0).a[2], 0x004B9A68u);
    ModeManager::mode.set(ctx(), k_manager, 0);
    ModeManager::companion.set(ctx(), k_manager, c);
    // With no current mode and no flag on the companion itself, there is nothing to draw. The
    // point count is not asked for either, since the total further down is still one after the
    // second call.
    call(ctx(), func_00343480, 0u, c, 1.0f);
    EXPECT_TRUE(of(0x001E8100).empty());
    // Value 2 in the companion's first halfword is the draw flag, and it is enough without a
    // current mode.
    st<u16>(ctx(), c, 2);
    call(ctx(), func_00343480, 0u, c, 1.0f);
    EXPECT_EQ(of(0x001E8100).at(0).a[2], 0x004A8ED0u);
    EXPECT_EQ(of(0x001E8950).size(), 1u);
    EXPECT_EQ(call(ctx(), func_00343580, 0u, c), c + 8);
    // The low halfword of 0x10000 is zero, so this delete flag does not free the memory. The next
    // call, with 1, does.
    call(ctx(), func_00343590, 0u, c, 0x10000u);
    EXPECT_TRUE(of(0x001004B0).empty());
    call(ctx(), func_00343590, 0u, c, 1u);
    EXPECT_EQ(of(0x001004B0).size(), 1u);
}

// The Japanese companions of the follow-effect, projectile and volley modes: the same steps over
// that program's class tables, descriptor blocks, anchor points, base tables and callees.
TEST_F(VolleyModeTest, JapaneseCompanionsUseTheJapaneseTablesAndCallees) {
    constexpr u32 jp_table_build = 0x0030F240, k_array_delete = 0x001022C0;
    install_jp({jp_companion_ctor, jp_table_build, jp_point_count, jp_point_count_follow, jp_companion_points,
                k_array_delete, heap_free});
    // One row per companion: four entry points, then the class table, descriptor block and anchor
    // points it must use, and the callee that counts its points. The follow-effect companion has a
    // counting callee of its own.
    const struct {
        u32 ctor, draw, table, dtor, vtable, block, points, count;
    } cases[] = {
        {0x003421F0, 0x00342140, 0x00342240, 0x00342250, 0x004E5A60, 0x004BF968, 0x004AF650, jp_point_count_follow},
        {0x00344750, 0x003446A0, 0x003447A0, 0x003447B0, 0x004E5B30, 0x004BFEF8, 0x004AF6F0, jp_point_count},
        {0x00348750, 0x003486A0, 0x003487A0, 0x003487B0, 0x004E5CD0, 0x004C0318, 0x004AF6F0, jp_point_count},
    };
    u32 c = 0x001B0000;
    for (const auto& k : cases) {  // no poll: test loop
        SCOPED_TRACE(k.ctor);
        calls.clear();
        EXPECT_EQ(call_ptr(ctx(), k.ctor, 0u, c, k_manager), c);
        EXPECT_EQ(of(jp_companion_ctor).at(0).a[1], k_manager);
        st<u32>(ctx(), c + 4, k_manager);
        EXPECT_EQ(ld<u32>(ctx(), c + 20), k.vtable);
        EXPECT_EQ(of(jp_table_build).at(0).a[0], c + 8);
        EXPECT_EQ(of(jp_table_build).at(0).a[2], k.block);
        ModeManager::mode.set(ctx(), k_manager, 0);
        ModeManager::companion.set(ctx(), k_manager, c);
        st<u16>(ctx(), c, 2);
        call_ptr(ctx(), k.draw, 0u, c, 1.0f);
        EXPECT_EQ(of(jp_companion_points).at(0).a[2], k.points);
        EXPECT_EQ(of(k.count).size(), 1u);
        EXPECT_EQ(call_ptr(ctx(), k.table, 0u, c), c + 8);
        // Gives the destructor a non-zero array pointer to release, so that the array delete
        // callee has a call to be checked.
        st<u32>(ctx(), c + 12, 0x001B1000);
        call_ptr(ctx(), k.dtor, 0u, c, 1u);
        expect_jp_companion_destroyed(ctx(), c, of(k_array_delete));
        EXPECT_EQ(of(heap_free).size(), 1u);
    }
}

// The Japanese volley mode and its zones: the fields 256 bytes further on, the Japanese class
// table, data words, battle state and callees; the zone step stops at the triangle normal, which
// the Japanese program does not place, after placing its corners at z = 2.0.
class JapaneseVolleyModeTest : public VolleyModeTest {
protected:
    // Callees whose addresses differ in the Japanese program. Those reached through the class
    // tables keep the made-up addresses of the base fixtures.
    static constexpr u32 jp_take_slot = 0x0031CDA0, jp_vec_mat = 0x002AFDD0, jp_busy_bytes = 0x0031E710,
                         jp_identity = 0x002AF080, jp_product = 0x002AEAE0, jp_unit = 0x00149680;
    // Adding the 256 bytes once here lets the European field accessors be used unchanged on the
    // shifted fields.
    static constexpr u32 own = k_mode + 256;
    void effects(GuestContext* c, u32 entry) override {
        if (entry == jp_take_slot) answers[jp_take_slot] = slots[next_slot++ % 2];
        // The step that places these corners ends in a death test, whose child process takes its
        // recorded calls with it. Printing to stderr is how the parent can still learn that the
        // corners were placed.
        if (entry == jp_vec_mat && ld_f(c, arg<1>(c) + 8) == 2.0f) fprintf(stderr, "corner at z 2.0\n");
    }
    void SetUp() override {
        // The base set-up runs the European set-up routine, so it has to come before install_jp
        // and before the European battle word is cleared.
        VolleyModeTest::SetUp();
        install_jp({jp_take_slot, jp_vec_mat, jp_busy_bytes, jp_identity, k_default, jp_product, jp_mode_event,
                    jp_mode_release, jp_mode_ctor, jp_unit, jp_mode_overlays, jp_mode_members, jp_overlay_release, k_pool_owner,
                    k_query, k_create, k_slot_end, k_slot_setup, k_obj_busy, k_obj_command, k_obj_place, k_obj_release,
                    0x00D10300 + 40});
        // The European word is cleared, so that a body reading it in the Japanese release fails.
        st<u32>(ctx(), battle_state_ptr.eu, 0);
        st<u32>(ctx(), battle_state_ptr.jp, k_battle);
        st_f(ctx(), 0x004BAB88, 3.0f);
        st_f(ctx(), 0x004BAB90, 20.0f);
        st_f(ctx(), 0x004BABB0, 40.0f);
        // The word behind the sound expected at own + 1504 once the set-up routine has run.
        st<u32>(ctx(), 0x004BADD0, 70);
        st<u32>(ctx(), 0x004BADD8, 71);
    }
    u32 jp_zone(u32 i) const { return own + 1920 + 112 * i; }
};

TEST_F(JapaneseVolleyModeTest, ConstructionSetUpEventsAndZones) {
    EXPECT_EQ(call_ptr(ctx(), 0x00348520, 0u, k_mode, k_manager), k_mode);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004E5C50u);
    EXPECT_EQ(ShotVolley::count.get(ctx(), own + 144), 16);
    // Construction leaves the kind at 0xFFFF; the set-up routine called below replaces it with
    // 0x127.
    EXPECT_EQ(ShotVolley::kind.get(ctx(), own + 144), 0xFFFF);
    // The records are initialised in rising order, so the last identity call is for the matrix at
    // +32 of the sixth zone.
    EXPECT_EQ(of(jp_identity).back().a[0], jp_zone(5) + 32);
    GameMode::fighter.set(ctx(), k_mode, k_fighter);
    call_ptr(ctx(), 0x00348460, 0u, k_mode);
    EXPECT_EQ(ShotVolley::kind.get(ctx(), own + 144), 0x127);
    EXPECT_EQ(VolleyMode::zone_kind.get(ctx(), own), 0x125);
    EXPECT_EQ(HomingShot::sound_at.get(ctx(), own + 1504), 70);

    calls.clear();
    call_ptr(ctx(), 0x00348000, 0u, k_mode, k_data, 303u);
    EXPECT_EQ(of(k_create).at(0).a[1], 0x125u);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), jp_zone(0)), 1);
    EXPECT_EQ(ZoneRecord::duration.get(ctx(), jp_zone(0)), 20.0f);
    EXPECT_EQ(ZoneRecord::slot0.get(ctx(), jp_zone(0)), k_slot_a);
    call_ptr(ctx(), 0x00348000, 0u, k_mode, k_data, 46u);
    EXPECT_EQ(of(jp_mode_event).size(), 1u);

    // A frame in the delay: the zones step with the battle's time, nothing built yet.
    calls.clear();
    call_ptr(ctx(), 0x00348390, 0u, k_mode, 1.0f);
    EXPECT_EQ(ZoneRecord::timer.get(ctx(), jp_zone(0)), 1.0f);
    EXPECT_EQ(of(jp_mode_overlays).size(), 1u);
    // One more step makes the timer 4.5, above the delay of 3 and below the duration of 20, which
    // is the range where the zone builds its triangles.
    ZoneRecord::timer.set(ctx(), jp_zone(0), 3.5f);
    // The pattern wants the corner line first and the stop at the normal after it, with any lines
    // between. The step runs in the child process, so this process still has the zone active with
    // its timer at 3.5.
    EXPECT_DEATH(call_ptr(ctx(), 0x00346180, 0u, jp_zone(0), 1.0f), "corner at z 2.0(.|\n)*func_00149600");

    // Cancel ends the zone still in its delay; stop ends the rest and calls the base.
    ZoneRecord::timer.set(ctx(), jp_zone(0), 2.5f);
    ZoneRecord::active.set(ctx(), jp_zone(1), 1);
    ZoneRecord::timer.set(ctx(), jp_zone(1), 3.0f);
    ZoneRecord::object.set(ctx(), jp_zone(1), k_object);
    calls.clear();
    call_ptr(ctx(), 0x00347EC0, 0u, k_mode);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), jp_zone(0)), 0);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), jp_zone(1)), 1);
    call_ptr(ctx(), 0x00347D50, 0u, k_mode);
    EXPECT_EQ(ZoneRecord::active.get(ctx(), jp_zone(1)), 0);
    EXPECT_EQ(of(jp_mode_release).size(), 1u);
    call_ptr(ctx(), 0x00346BA0, 0u, jp_zone(0));
    EXPECT_EQ(ZoneRecord::object.get(ctx(), jp_zone(5)), 0u);

    // Emptied so that the counts passed to the helper below cover the destructor alone.
    calls.clear();
    EXPECT_EQ(call_ptr(ctx(), 0x003460D0, 0u, k_mode, 0u), k_mode);
    expect_jp_mode_destroyed(ctx(), k_mode, [&](u32 fn) { return of(fn).size(); }, 0);
}

}  // namespace
}  // namespace modes_e_test
