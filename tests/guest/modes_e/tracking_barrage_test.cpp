// The tracking barrage mode over faked barrage-mode methods: its code map and notification hook,
// the set-up with its own type ids, and the triangle trackers' start, following and release.
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// Guest functions replaced by fakes. The k_barrage_ entries are the barrage-mode methods that the
// tracking mode hands work on to, so their logs show what it passes on, in what form, and what it
// keeps to itself.
constexpr u32 k_barrage_ctor = 0x003472A0, k_barrage_release = 0x00346F30, k_barrage_hook = 0x00346F50,
              k_barrage_update = 0x00347030, k_shot_setup = 0x00346270, k_wave_setup = 0x00346900,
              k_timed_setup = 0x00345960, k_spawn_setup = 0x00333AB0, k_hit_setup = 0x00333200,
              k_normal = 0x00149600, k_triangle_slot = 0x00319D30, k_busy_bytes = 0x003199D0,
              k_slot_points = 0x00319D20, k_take_slot = 0x00318060, k_members = 0x001E86F0, k_overlay = 0x002CEF60,
              k_free = 0x001004B0;
// Class-table slots of the test's objects.
constexpr u32 k_obj_release = 0x00D00000, k_obj_busy = 0x00D00010, k_obj_points = 0x00D00020,
              k_obj_notify = 0x00D00030, k_slot_end = 0x00D00040, k_pool_owner = 0x00D00050;

constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_object = 0x00120000, k_object2 = 0x00121000,
              k_slot = 0x00130000, k_pool = 0x00140000, k_battle = 0x00150000;
// Objects point to their class table at +144, the slot at +624 and the manager at +276, so the
// test needs three tables.
constexpr u32 k_obj_vt = 0x00D10000, k_slot_vt = 0x00D10100, k_mgr_vt = 0x00D10200;

// Builds a mode with its manager, two objects, one hit slot and a pool, joined by class tables
// whose entries are fakes. By default the object reports itself busy, which keeps a tracker alive
// unless a test says otherwise.
class TrackingTest : public ModesETest {
protected:
    void effects(GuestContext* c, u32 entry) override {
        if (entry == k_obj_points) {
            // Three points: A, then B, then C.
            u32 a = arg<2>(c);
            // The points go to the buffer in argument 2, 16 bytes apart. Their coordinates all
            // differ, so a changed corner order or a wrong height shows in one value.
            vec(a, 1.0f, 20.0f, 3.0f);
            vec(a + 16, 4.0f, 25.0f, 6.0f);
            vec(a + 32, 7.0f, 30.0f, 9.0f);
        }
        // Answers with an address inside the slot itself, so the corners a tracker writes can be
        // read back at slot + 64.
        if (entry == k_slot_points) answers[k_slot_points] = arg<0>(c) + 64;
    }
    void SetUp() override {
        install({k_barrage_ctor, k_barrage_release, k_barrage_hook, k_barrage_update, k_shot_setup, k_wave_setup,
                 k_timed_setup, k_spawn_setup, k_hit_setup, k_normal, k_triangle_slot, k_busy_bytes, k_slot_points,
                 k_take_slot, k_members, k_overlay, k_free, k_obj_release, k_obj_busy, k_obj_points, k_obj_notify,
                 k_slot_end, k_pool_owner});
        GameMode::owner.set(ctx(), k_mode, k_manager);
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        for (u32 o : {k_object, k_object2}) st<u32>(ctx(), o + 144, k_obj_vt);  // no poll: test set-up
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 96, k_obj_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_obj_points);
        st<u32>(ctx(), k_obj_vt + 120, k_obj_notify);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        answers[k_obj_busy] = 1;
        st<u32>(ctx(), battle_state_ptr, k_battle);
        ModesEBattle::time_step.set(ctx(), k_battle, 1.0f);
    }
    // Trackers lie in the mode from +2928, 16 bytes apart; the tests use indexes 0 to 2.
    u32 tracker(u32 k) const { return k_mode + 2928 + 16 * k; }
};

TEST_F(TrackingTest, CodeMapTranslatesListedIds) {
    const u32 table = 0x004BD720;
    // An entry is a listed id followed by its replacement, 4 bytes in all. The second entry for
    // 499 is there to show that the first match wins: the result must be 517, not 600.
    const u16 entries[][2] = {{495, 513}, {499, 517}, {499, 600}, {511, 529}};
    for (u32 i = 0; i < 4; ++i) {  // no poll: test set-up
        st<u16>(ctx(), table + 4 * i, entries[i][0]);
        st<u16>(ctx(), table + 4 * i + 2, entries[i][1]);
    }
    const struct {
        u32 id, mapped;
    } cases[] = {{495, 513}, {499, 517}, {0x10000 + 511, 529}, {512, 512}, {0x10000 + 512, 0x10000 + 512}};
    // The lookup compares the low 16 bits, so 0x10000 + 511 becomes 529. An id without an entry
    // comes back whole, high bits included, as 0x10000 + 512 shows.
    for (const auto& c : cases) EXPECT_EQ(call(ctx(), func_0033BE90, 0u, k_mode, c.id), c.mapped) << c.id;
}

TEST_F(TrackingTest, HookTranslatesCodesForTheBarrageMode) {
    // The hook translates the opposite way to the code map: 529, 517 and 513 each drop by 18
    // before the barrage mode sees them, while codes such as 510 and 46 pass unchanged.
    const struct {
        u32 code, passed;
    } cases[] = {{529, 511}, {517, 499}, {513, 495}, {510, 510}, {46, 46}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_0033BFA0, 0u, k_mode, k_object, c.code);
        auto v = of(k_barrage_hook);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].a[1], k_object);
        EXPECT_EQ(v[0].a[2], c.passed) << c.code;
    }
}

TEST_F(TrackingTest, Code530StartsTheFirstFreeTracker) {
    // A tracker counts as taken when its object is not zero, so filling tracker 0 sends the new
    // object to tracker 1.
    TriangleTracker::object.set(ctx(), tracker(0), k_object2);
    // 0x40400000 is the bit pattern of the float 3.0. The block at pool + 30160 is expected to
    // turn up at slot + 640 with the same inner offsets, +112 and +82.
    st<u32>(ctx(), k_pool + 30160 + 112, 0x40400000);
    st<u8>(ctx(), k_pool + 30160 + 82, 9);
    call(ctx(), func_0033BFA0, 0u, k_mode, k_object, 530u);
    EXPECT_EQ(TriangleTracker::object.get(ctx(), tracker(1)), k_object);
    EXPECT_EQ(TriangleTracker::slot.get(ctx(), tracker(1)), k_slot);
    EXPECT_EQ(HitVolume::disabled.get(ctx(), k_slot), 1);
    EXPECT_EQ(of(k_barrage_hook).at(0).a[2], 530u);
    // The slot takes the pool owner's parameters and the corners A, C, B lowered by 10.0.
    EXPECT_EQ(ld_f(ctx(), k_slot + 640 + 112), 3.0f);
    EXPECT_EQ(ld<u8>(ctx(), k_slot + 640 + 82), 9);
    auto tri = of(k_triangle_slot);
    ASSERT_EQ(tri.size(), 1u);
    u32 record = tri[0].a[1];
    // Corner A has y = 20.0, stored as 20.0 - 10.0 = 10.0. The second corner, at +16, is C with x
    // = 7.0 and y = 30.0 - 10.0 = 20.0; B comes last with x = 4.0.
    EXPECT_EQ(ld_f(ctx(), record + 4), 10.0f);
    EXPECT_EQ(ld_f(ctx(), record + 16), 7.0f);
    EXPECT_EQ(ld_f(ctx(), record + 20), 20.0f);
    EXPECT_EQ(ld_f(ctx(), record + 32), 4.0f);
    EXPECT_EQ(of(k_normal).at(0).a[0], record);

    // All three busy: no tracker starts, the barrage mode still hears of it.
    TriangleTracker::object.set(ctx(), tracker(2), k_object2);
    calls.clear();
    // This object has no class table, which does no harm because the start is refused before the
    // object is used.
    call(ctx(), func_0033BFA0, 0u, k_mode, 0x00122000u, 530u);
    EXPECT_TRUE(of(k_take_slot).empty());
    EXPECT_EQ(of(k_barrage_hook).size(), 1u);
}

TEST_F(TrackingTest, Code528ReleasesTheObjectAndFreesItsTrackers) {
    TriangleTracker::object.set(ctx(), tracker(0), k_object);
    TriangleTracker::slot.set(ctx(), tracker(0), k_slot);
    // Tracker 1 follows another object and must come through the release untouched.
    TriangleTracker::object.set(ctx(), tracker(1), k_object2);
    call(ctx(), func_0033BFA0, 0u, k_mode, k_object, 528u);
    ASSERT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(of(k_obj_release)[0].a[0], k_object);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(TriangleTracker::object.get(ctx(), tracker(0)), 0u);
    EXPECT_EQ(TriangleTracker::slot.get(ctx(), tracker(0)), 0u);
    EXPECT_EQ(TriangleTracker::object.get(ctx(), tracker(1)), k_object2);
    // Code 528 is dealt with here and not passed on, unlike 530.
    EXPECT_TRUE(of(k_barrage_hook).empty());
}

TEST_F(TrackingTest, TrackerFiresOnceAfterSixty) {
    call(ctx(), func_0033BB80, 0u, tracker(0), k_object, k_manager);
    calls.clear();
    // Starts just below the limit so that the next step of 1.0 lands on 60.0 exactly; the
    // comparison is strict, so nothing fires yet and the slot stays disabled.
    TriangleTracker::age.set(ctx(), tracker(0), 59.0f);
    call(ctx(), func_0033B9C0, 0u, tracker(0), 1.0f);  // exactly 60.0: not yet
    EXPECT_TRUE(of(k_obj_notify).empty());
    EXPECT_EQ(HitVolume::disabled.get(ctx(), k_slot), 1);
    EXPECT_EQ(ld_f(ctx(), k_slot + 64 + 16), 7.0f);  // the corners follow the object
    // The first half step brings the age to 60.5 and fires; the second, at 61.0, must not notify
    // again, which is what the fired flag is for.
    for (int i = 0; i < 2; ++i) call(ctx(), func_0033B9C0, 0u, tracker(0), 0.5f);  // no poll: test loop
    ASSERT_EQ(of(k_obj_notify).size(), 1u);
    EXPECT_EQ(of(k_obj_notify)[0].a[1], k_battle + 608);
    EXPECT_EQ(HitVolume::disabled.get(ctx(), k_slot), 0);
    EXPECT_EQ(TriangleTracker::fired.get(ctx(), tracker(0)), 1);
}

TEST_F(TrackingTest, TrackerReleaseRules) {
    // A tracker lets go when its object is no longer busy, or when the slot reports busy bytes but
    // no contact. Contact keeps it, and so does a busy-byte answer of zero while the object is
    // busy.
    const struct {
        u32 busy, busy_bytes;
        u8 contact;
        bool released;
    } cases[] = {{0, 0, 0, true}, {1, 2, 0, true}, {1, 2, 1, false}, {1, 0, 0, false}};
    for (const auto& c : cases) {
        calls.clear();
        // Filled in again for each case, because a released tracker has had its object and slot
        // cleared.
        TriangleTracker::object.set(ctx(), tracker(0), k_object);
        TriangleTracker::slot.set(ctx(), tracker(0), k_slot);
        answers[k_obj_busy] = c.busy;
        answers[k_busy_bytes] = c.busy_bytes;
        HitVolume::hit_b.set(ctx(), k_slot, c.contact);
        call(ctx(), func_0033B9C0, 0u, tracker(0), 1.0f);
        EXPECT_EQ(TriangleTracker::object.get(ctx(), tracker(0)) == 0, c.released);
        EXPECT_EQ(of(k_slot_end).size(), c.released ? 1u : 0u);
    }
    // Without a pool owner the tracker follows no slot and ages.
    answers[k_pool_owner] = 0;
    answers[k_obj_busy] = 1;
    // 0x77 is a marker, not a usable address: finding it unchanged after the start proves that the
    // slot field was not written.
    TriangleTracker::slot.set(ctx(), tracker(1), 0x77);
    call(ctx(), func_0033BB80, 0u, tracker(1), k_object, k_manager);
    EXPECT_EQ(TriangleTracker::slot.get(ctx(), tracker(1)), 0x77u);
    // The marker has to go before the step, which would otherwise take 0x77 for a real slot.
    TriangleTracker::slot.set(ctx(), tracker(1), 0);
    call(ctx(), func_0033B9C0, 0u, tracker(1), 2.0f);
    EXPECT_EQ(TriangleTracker::age.get(ctx(), tracker(1)), 2.0f);
}

TEST_F(TrackingTest, SetUpAndUpdateUseTheClassIds) {
    call(ctx(), func_0033C0F0, 0u, k_mode);
    EXPECT_EQ(of(k_shot_setup).at(0).a[1], 521u);
    EXPECT_EQ(of(k_wave_setup).at(0).a[0], k_mode + 288);
    EXPECT_EQ(of(k_spawn_setup).at(0).a[1], 514u);
    auto hits = of(k_hit_setup);
    ASSERT_EQ(hits.size(), 16u);
    // Sixteen hit records of 80 bytes start at +1536; the last begins at 1536 + 1200 = +2736 and
    // ends at +2816, short of the trackers at +2928.
    EXPECT_EQ(hits[15].a[0], k_mode + 1536 + 80 * 15);
    EXPECT_EQ(hits[0].f[0], 0.75f);
    EXPECT_EQ(of(k_timed_setup).at(0).a[1], 527u);

    // The barrage update runs either way, but without a battle state the trackers are skipped,
    // seen here from the object never being asked whether it is busy.
    for (bool battle : {true, false}) {
        calls.clear();
        st<u32>(ctx(), battle_state_ptr, battle ? k_battle : 0);
        TriangleTracker::object.set(ctx(), tracker(2), k_object);
        call(ctx(), func_0033C090, 0u, k_mode, 0.25f);
        EXPECT_EQ(of(k_barrage_update).size(), 1u);
        EXPECT_EQ(of(k_obj_busy).size(), battle ? 1u : 0u);
    }
}

TEST_F(TrackingTest, ReleaseAndDestructor) {
    // One tracker has just an object and another just a slot, so the release must handle the two
    // fields separately; a check on the object alone would leave the slot unended.
    TriangleTracker::object.set(ctx(), tracker(1), k_object);
    TriangleTracker::slot.set(ctx(), tracker(2), k_slot);
    call(ctx(), func_0033BEF0, 0u, k_mode);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_barrage_release).size(), 1u);
    EXPECT_EQ(TriangleTracker::slot.get(ctx(), tracker(2)), 0u);

    // A null mode is returned as it came, and nothing is freed: the single free counted below
    // belongs to the real mode.
    EXPECT_EQ(call(ctx(), func_0033B900, 0u, 0u, 1u), 0u);
    EXPECT_EQ(call(ctx(), func_0033B900, 0u, k_mode, 1u), k_mode);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), GameMode::vt_base);
    EXPECT_EQ(of(k_overlay).size(), 2u);
    EXPECT_EQ(of(k_free).size(), 1u);
    // The flag decides whether memory is freed: 1 frees, while 0xFFFF, which is -1 as a signed
    // 16-bit number, destroys the mode but leaves the count of frees at 1.
    call(ctx(), func_0033B900, 0u, k_mode, 0xFFFFu);
    EXPECT_EQ(of(k_free).size(), 1u);
}

}  // namespace
}  // namespace modes_e_test
