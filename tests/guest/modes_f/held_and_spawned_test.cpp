// The held-object mode and its companion, the three-slot mode's reposition event and the
// spawned-object record's set-up with its inner entries, over faked holder, collision, vector
// and slot services.
#include "guest/modes_f/modes_f.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// These guest addresses are faked by SetUp and serve as the keys of `answers` and of the call log
// read through `of()`. They must match the addresses the tested routines call, or a fake is never
// reached.
constexpr u32 k_base_ctor = 0x001E87D0, k_base_event = 0x001E8090, k_base_release = 0x001E7100,
              k_overlays = 0x001E85F0, k_members = 0x001E86F0, k_overlay_release = 0x002CEF60, k_free = 0x001004B0,
              k_holder_reset = 0x001E75C0, k_holder_release = 0x001E74C0, k_holder_poll = 0x001E7430,
              k_holder_set = 0x001E7530, k_comp_base = 0x001E8730, k_table_build = 0x0030A380, k_points = 0x001E8100,
              k_count = 0x001E8960, k_opponent = 0x002EAF00, k_normalise = 0x002AD410, k_scale = 0x002ACFD0,
              k_sum = 0x002AD0F0, k_collide = 0x0023DCD0, k_ground_near = 0x0023D350, k_ground = 0x0023D570,
              k_look_at = 0x00147BE0, k_triangle = 0x00156670, k_key = 0x00156650, k_through = 0x00156720,
              k_get_x = 0x00156620, k_get_y = 0x00156610, k_get_z = 0x00156630, k_get_w = 0x00156640,
              k_take_slot = 0x00318060, k_radius = 0x00319D90, k_array_delete = 0x001022C0;
// Stand for routines reached only through vtable words. The values are free, as long as SetUp
// stores the same ones in the tables below.
constexpr u32 k_create = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_release = 0x00D00020,
              k_obj_place = 0x00D00030, k_slot_end = 0x00D00040;
// Guest data blocks, spaced so that the largest offset used in one stays below the next: k_pool is
// used up to +30272, and the paired blocks lie 0x1000 apart.
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_fighter = 0x00120000, k_other = 0x00121000,
              k_place = 0x00130000, k_oplace = 0x00131000, k_battle = 0x00140000, k_record = 0x00150000,
              k_matrix = 0x00160000, k_object = 0x00170000, k_object2 = 0x00171000, k_slot = 0x00180000,
              k_pool = 0x00190000;
constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100, k_slot_vt = 0x00D10200;

// Tests call the guest routines directly and then check two things: the logged calls with their
// arguments, and the guest memory left behind. A fake without a branch in effects() writes
// nothing, so a value it would normally produce has to be planted by the test.
class HeldAndSpawnedTest : public ModesETest {
protected:
    std::vector<f32> hit_z;  // one per collision query: the hit's z, or NaN for none
    f32 ground_y = 0.0f;
    u32 ground_hits = 0;  // 1 the near query finds ground, 2 the plain one, 0 none
    // Handed out front first, one per create call. Once the list is empty, create answers 0, which
    // is how a failed creation is tested.
    std::vector<u32> objects{k_object, k_object2};
    // Runs after the call has been logged and before its answer is read, so a branch can both
    // write guest memory and choose the return value of the very call it serves.
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c), a1 = arg<1>(c), a2 = arg<2>(c);
        // Destination in a0, source in a1, factor in fpr 12. Each word is read before it is
        // written, so scaling in place works; the fourth word is scaled too.
        if (entry == k_scale)
            for (u32 k = 0; k < 4; ++k) st_f(c, a0 + 4 * k, ld_f(c, a1 + 4 * k) * c->fpr[12]);  // no poll: host fake
        if (entry == k_sum)
            for (u32 k = 0; k < 4; ++k) st_f(c, a0 + 4 * k, ld_f(c, a1 + 4 * k) + ld_f(c, a2 + 4 * k));  // no poll: host fake
        // Works in place on three words and leaves the fourth alone. A zero vector would divide by
        // zero, so the two fighters must not stand on the same point.
        if (entry == k_normalise) {
            f32 n = 0;
            for (u32 k = 0; k < 3; ++k) n += ld_f(c, a0 + 4 * k) * ld_f(c, a0 + 4 * k);  // no poll: host fake
            n = __builtin_sqrtf(n);
            for (u32 k = 0; k < 3; ++k) st_f(c, a0 + 4 * k, ld_f(c, a0 + 4 * k) / n);  // no poll: host fake
        }
        // Hands its argument back, so the caller goes on with the same pointer.
        if (entry == k_through) answers[k_through] = a0;
        if (entry == k_collide) {
            // The current query is already in the log, so size minus one is its index: the first
            // query after calls.clear() reads hit_z[0]. Queries beyond the list count as misses.
            size_t n = of(k_collide).size() - 1;
            f32 z = n < hit_z.size() ? hit_z[n] : __builtin_nanf("");
            // Only NaN differs from itself, so z == z means a hit. The hit point always gets
            // height 0, which tells it apart from the fighters' height of 1.
            answers[k_collide] = z == z ? 1u : 0u;
            if (z == z) vec(a2, 0.0f, 0.0f, z);
        }
        if (entry == k_ground_near || entry == k_ground) {
            // At most one of the two ground queries succeeds, so a test can force the fallback
            // from the near one to the plain one. Only the height word is written, and a miss
            // leaves the point untouched.
            bool found = ground_hits == (entry == k_ground_near ? 1u : 2u);
            answers[entry] = found ? 1u : 0u;
            if (found) st_f(c, a2 + 4, ground_y);
        }
        if (entry == k_create) {
            u32 o = objects.empty() ? 0u : objects.front();
            if (!objects.empty()) objects.erase(objects.begin());
            // The object needs its vtable word as soon as it exists, because the set-up places it,
            // and later releases it, through that table.
            if (o != 0) st<u32>(c, o + 144, k_obj_vt);
            answers[k_create] = o;
        }
    }
    void SetUp() override {
        install({k_base_ctor, k_base_event, k_base_release, k_overlays, k_members, k_overlay_release, k_free,
                 k_holder_reset, k_holder_release, k_holder_poll, k_holder_set, k_comp_base, k_table_build, k_points,
                 k_count, k_opponent, k_normalise, k_scale, k_sum, k_collide, k_ground_near, k_ground, k_look_at,
                 k_triangle, k_key, k_through, k_get_x, k_get_y, k_get_z, k_get_w, k_take_slot, k_radius, k_array_delete, k_create,
                 k_pool_owner, k_obj_release, k_obj_place, k_slot_end});
        st<u32>(ctx(), battle_state_ptr, k_battle);
        // Marker values: 0x66 should come back as the fourth argument of create, and 0x77 as the
        // first argument of the collision query.
        st<u32>(ctx(), k_battle + 660, 0x66);
        st<u32>(ctx(), k_battle + 680, 0x77);
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 216, k_create);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 116, k_obj_place);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        st_f(ctx(), k_pool + 30272, 6.0f);
        st<u32>(ctx(), k_pool + 30160 + 80, 0x1234);
        // Each word holds its index plus one, so a value read back names the word it came from:
        // byte offset 60 is word 15 and holds 16.0.
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), k_matrix + 4 * i, (f32)(i + 1));  // no poll: test set-up
        GameMode::fighter.set(ctx(), k_mode, k_fighter);
        st<u32>(ctx(), k_fighter + 44, k_place);
        st<u32>(ctx(), k_other + 44, k_oplace);
        // The fighter stands at z 0 and the opponent at z 10, both at height 1, so the direction
        // between them is exactly +z and the expected results are round numbers.
        vec(k_place + 48, 0.0f, 1.0f, 0.0f);
        vec(k_oplace + 48, 0.0f, 1.0f, 10.0f);
        answers[k_opponent] = k_other;
        st_f(ctx(), 0x004FFFC4, 1.0f);
        st_f(ctx(), 0x004FFFC8, 1.0f);
    }
    // Sends event 372 with a zero second argument.
    void reposition() { call(ctx(), func_00347A80, 0u, k_mode, 0u, 372u); }
    f32 at(u32 a) { return ld_f(ctx(), a); }
    void set_up(u32 type) { call(ctx(), func_00350000, 0u, k_record, k_manager, type, k_matrix); }
};

TEST_F(HeldAndSpawnedTest, HeldObjectModeHoldsPollsAndReleases) {
    call(ctx(), func_003477D0, 0u, k_mode, k_manager);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), HeldObjectMode::vt_mode);
    EXPECT_EQ(of(k_holder_reset).at(0).a[0], k_mode + 144);
    // Event 592 hands the object to the holder, while 47 below goes on to the base handler with
    // its number unchanged.
    call(ctx(), func_00347750, 0u, k_mode, k_object, 592u);
    EXPECT_EQ(of(k_holder_set).at(0).a[1], k_object);
    EXPECT_EQ(of(k_holder_set).at(0).a[2], 0u);
    call(ctx(), func_00347750, 0u, k_mode, k_object, 47u);
    EXPECT_EQ(of(k_base_event).at(0).a[2], 47u);
    call(ctx(), func_00347790, 0u, k_mode, 1.0f);
    EXPECT_EQ(of(k_holder_poll).size(), 1u);
    // Without a battle state the update skips the holder poll but still runs the overlays, hence
    // one poll and two overlay calls after two updates.
    st<u32>(ctx(), battle_state_ptr, 0);
    call(ctx(), func_00347790, 0u, k_mode, 1.0f);
    EXPECT_EQ(of(k_holder_poll).size(), 1u);
    EXPECT_EQ(of(k_overlays).size(), 2u);
    // Both routines release the holder, but only one base release results from the pair.
    call(ctx(), func_00347700, 0u, k_mode);
    call(ctx(), func_00347730, 0u, k_mode);
    EXPECT_EQ(of(k_holder_release).size(), 2u);
    EXPECT_EQ(of(k_base_release).size(), 1u);
    // The companion draws only on a flag bit 1 of the mode or companion.
    constexpr u32 comp = 0x001A0000, other_mode = 0x001B0000;
    call(ctx(), func_003478D0, 0u, comp, k_manager);
    // The faked base constructor stores nothing, so the manager pointer that leads the draw to the
    // current mode is written by hand.
    st<u32>(ctx(), comp + 4, k_manager);
    EXPECT_EQ(of(k_table_build).at(0).a[2], 0x004BA708u);
    call(ctx(), func_00347820, 0u, comp, 1.0f);
    EXPECT_EQ(of(k_points).size(), 0u);
    ModeManager::mode.set(ctx(), k_manager, other_mode);
    // The value 2 is bit 1 alone.
    GameMode::flags.set(ctx(), other_mode, 2);
    call(ctx(), func_00347820, 0u, comp, 1.0f);
    EXPECT_EQ(of(k_points).at(0).a[2], 0x004A8E30u);
    // With a second argument of 0 the companion is torn down but its memory is not freed.
    call(ctx(), func_00347930, 0u, comp, 0u);
    EXPECT_EQ(of(k_free).size(), 0u);
}

// The numbers follow from the +z line: 10 + 20 gives 30 when it is open, and 20 - 5 gives 15 for a
// hit at 20. The three possible heights differ (-3 ground, 0 hit point, 1 fighters), so y shows
// which source was used.
TEST_F(HeldAndSpawnedTest, RepositionGoesPastTheOpponentOrStopsShortOfAnObstacle) {
    const struct {
        std::vector<f32> hits;
        u32 ground;
        f32 x, y, z;
    } cases[] = {
        {{}, 1, 0.0f, -3.0f, 30.0f},                    // open line: 20 past the opponent, on the ground
        {{}, 0, 0.0f, 1.0f, 30.0f},                     // no ground found: the opponent's height
        {{20.0f}, 2, 0.0f, -3.0f, 15.0f},               // an obstacle at 20: 5 short of it
        {{20.0f}, 0, 0.0f, 0.0f, 15.0f},                // ... at the hit point's height
        {{20.0f, 12.0f}, 0, 0.0f, 1.0f, 0.0f},          // blocked both ways: stays, its own height
    };
    for (const auto& c : cases) {
        // The previous case moved the fighter, so its start is restored. The log is cleared as
        // well, because hit_z is indexed by the number of logged queries.
        vec(k_place + 48, 0.0f, 1.0f, 0.0f);
        calls.clear();
        hit_z = c.hits;
        ground_hits = c.ground;
        ground_y = -3.0f;
        reposition();
        EXPECT_EQ(at(k_place + 48), c.x);
        EXPECT_EQ(at(k_place + 52), c.y) << c.hits.size() << " " << c.ground;
        EXPECT_EQ(at(k_place + 56), c.z) << c.hits.size();
        const Call q = of(k_collide).at(0);
        EXPECT_EQ(q.a[0], 0x77u);
        EXPECT_EQ(at(q.a[1] + 4), -1.0f);   // both points lowered by 2.0
        // Memory is read after the whole run, and the second query reuses the buffer of the first.
        // After a hit the end point therefore has the hit's height 0 less 2.0.
        EXPECT_EQ(at(q.a[1] + 20), c.hits.empty() ? -1.0f : -2.0f);  // the second query's end: E lowered
        // Checked in every case: the fighter is turned towards the opponent's z of 10 even when it
        // stays where it was.
        const Call look = of(k_look_at).at(0);
        EXPECT_EQ(look.a[0], k_place);
        EXPECT_EQ(at(look.a[2] + 8), 10.0f);
        EXPECT_EQ(at(look.a[3] + 4), -1.0f);
    }
    // The log was cleared at each case, so this counts the last case alone.
    EXPECT_EQ(of(k_through).size(), 3u);
    // No opponent: nothing changes.
    answers[k_opponent] = 0;
    calls.clear();
    reposition();
    // The single call is the opponent lookup itself.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(HeldAndSpawnedTest, SpawnedRecordCreatesPlacesAndAttachesASlot) {
    // Bit 16 is set on purpose: create must receive 42, without the upper part of the word.
    set_up(0x10000u + 42);
    const Call c = of(k_create).at(0);
    EXPECT_EQ(c.a[1], 42u);
    EXPECT_EQ(c.a[3], 0x66u);
    EXPECT_EQ(c.a[4], k_battle + 564);
    EXPECT_EQ(SpawnedObjectRecord::object.get(ctx(), k_record), k_object);
    EXPECT_EQ(at(k_record + 16 + 60), 16.0f);
    // The object is placed from the record's own copy of the matrix at +16, not from the caller's.
    EXPECT_EQ(of(k_obj_place).at(0).a[1], k_record + 16);
    EXPECT_EQ(SpawnedObjectRecord::slot.get(ctx(), k_record), k_slot);
    EXPECT_EQ(ld<u16>(ctx(), k_slot + 640 + 80), 0x1234);
    EXPECT_EQ(of(k_radius).at(0).f[0], 6.0f);
    EXPECT_EQ(at(k_slot + 560 + 4), 2.0f);
    // A second set-up releases the first object and slot before creating anew.
    set_up(42u);
    // The log still covers both set-ups, so a count of one also shows that the first, on an empty
    // record, released nothing.
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).at(0).a[0], k_object);
    EXPECT_EQ(SpawnedObjectRecord::object.get(ctx(), k_record), k_object2);
    // Nothing created: +0 is 0 and a slot word left by a record without object stays.
    SpawnedObjectRecord::object.set(ctx(), k_record, 0);
    // A slot without an object: the release of old contents depends on the object word, so this
    // slot must be neither ended nor cleared.
    SpawnedObjectRecord::slot.set(ctx(), k_record, k_slot);
    at(k_record + 16);
    // A marker that differs from the matrix's first word, 1.0, and so shows that nothing is copied
    // when create answers 0.
    st_f(ctx(), k_record + 16, -1.0f);
    calls.clear();
    set_up(42u);
    EXPECT_EQ(of(k_slot_end).size(), 0u);
    EXPECT_EQ(SpawnedObjectRecord::slot.get(ctx(), k_record), k_slot);
    EXPECT_EQ(at(k_record + 16), -1.0f);
}

TEST_F(HeldAndSpawnedTest, SpawnedRecordInnerEntriesResumeOnTheFrame) {
    set_up(42u);
    // Builds by hand the frame that the skipped prologue would have made: 112 bytes, with S0 to S5
    // saved at 16-byte steps from +0 and RA at +96. The return must reload these and raise SP by
    // 112.
    u32 sp0 = reg(ctx(), SP), frame = sp0 - 112;
    for (u32 i = 0; i < 6; ++i) st<u64>(ctx(), frame + 16 * i, 0x500 + i);  // no poll: test set-up
    st<u64>(ctx(), frame + 96, 0x777);
    // +0x44: the slot release with $a0 the slot and the body's registers in place.
    set_reg(ctx(), SP, frame);
    // Entering mid-body also skips the moves from argument registers to saved ones, so record,
    // manager, type and matrix are put there directly.
    set_reg(ctx(), S2, k_record);
    set_reg(ctx(), S1, k_manager);
    set_reg(ctx(), S3, 42);
    set_reg(ctx(), S0, k_matrix);
    calls.clear();
    call_at(ctx(), func_00350000, 0x00350044, 0u, k_slot);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).at(0).a[0], k_object);
    EXPECT_EQ(of(k_create).at(0).a[1], 42u);
    EXPECT_EQ(reg(ctx(), SP), sp0);
    EXPECT_EQ(reg(ctx(), S0), 0x500u);
    EXPECT_EQ(reg(ctx(), S5), 0x505u);
    EXPECT_EQ(reg(ctx(), RA), 0x777u);
    // +0x34: as if the record held an object, with $s0 taken from $a3.
    objects = {k_object};
    // A call from the top would skip the slot release for this record. This entry lies behind that
    // check, so the slot is ended, yet the object release is still skipped because its word is 0.
    SpawnedObjectRecord::object.set(ctx(), k_record, 0);
    SpawnedObjectRecord::slot.set(ctx(), k_record, k_slot);
    set_reg(ctx(), SP, frame);
    set_reg(ctx(), S2, k_record);
    set_reg(ctx(), S1, k_manager);
    set_reg(ctx(), S3, 43);
    calls.clear();
    call_at(ctx(), func_00350000, 0x00350034, 0u, k_record, k_manager, 43u, k_matrix);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).size(), 0u);
    EXPECT_EQ(of(k_create).at(0).a[1], 43u);
    EXPECT_EQ(reg(ctx(), SP), sp0);
}

}  // namespace
}  // namespace modes_e_test

namespace modes_e_test {
namespace {

// The Japanese routine, func_00355120: the same set-up over the Japanese battle state and the
// Japanese slot-pool twins, and the record's word +80 cleared whenever an object was made.
class JapaneseSpawnedRecordTest : public ModesETest {
protected:
    static constexpr u32 k_jp_take_slot = 0x0031CDA0, k_jp_radius = 0x0031EAD0;
    // These members hide the constants of the same names above and carry the same values.
    static constexpr u32 k_create = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_release = 0x00D00020,
                         k_obj_place = 0x00D00030;
    static constexpr u32 k_manager = 0x00110000, k_battle = 0x00140000, k_record = 0x00150000, k_matrix = 0x00160000,
                         k_object = 0x00170000, k_slot = 0x00180000, k_pool = 0x00190000;
    static constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100;
    void SetUp() override {
        install_jp({k_jp_take_slot, k_jp_radius, k_create, k_pool_owner, k_obj_release, k_obj_place});
        // The Japanese program keeps its battle state pointer at a different address, so
        // battle_state_ptr is not used here.
        st<u32>(ctx(), 0x005070C0, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x66);
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 216, k_create);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        st<u32>(ctx(), k_obj_vt + 88, k_obj_release);
        st<u32>(ctx(), k_obj_vt + 116, k_obj_place);
        // Create gives the same object each time, so its vtable word is written once here instead
        // of on creation.
        answers[k_create] = k_object;
        answers[k_jp_take_slot] = k_slot;
        st_f(ctx(), k_pool + 30272, 6.0f);
    }
    void set_up(u32 type) { call_ptr(ctx(), 0x00355120, 0u, k_record, k_manager, type, k_matrix); }
};

TEST_F(JapaneseSpawnedRecordTest, TheSetUpClearsWord80WhenItMakesAnObject) {
    EXPECT_TRUE(testing_support::program_has(1, 0x00355120));
    // Runs with and without a slot pool to show that clearing word +80 depends on the object
    // alone, while taking a slot and setting the radius need the pool.
    for (const bool pool : {true, false}) {
        answers[k_pool_owner] = pool ? k_pool : 0u;
        // Emptying the record keeps the second round from releasing what the first one made.
        SpawnedObjectRecord::object.set(ctx(), k_record, 0);
        SpawnedObjectRecord::slot.set(ctx(), k_record, 0);
        // Word +80 directly follows the 64-byte matrix at +16. A nonzero marker makes sure that a
        // 0 read back was really written.
        st<u32>(ctx(), k_record + 80, 0xDEADBEEF);
        calls.clear();
        set_up(42u);
        const Call c = of(k_create).at(0);
        EXPECT_EQ(c.a[3], 0x66u);
        EXPECT_EQ(c.a[4], k_battle + 564);
        EXPECT_EQ(ld<u32>(ctx(), k_record + 80), 0u) << pool;
        EXPECT_EQ(of(k_jp_take_slot).size(), pool ? 1u : 0u);
        EXPECT_EQ(of(k_jp_radius).size(), pool ? 1u : 0u);
        EXPECT_EQ(SpawnedObjectRecord::slot.get(ctx(), k_record), pool ? k_slot : 0u);
    }
    // No object made: the word stays.
    answers[k_create] = 0;
    st<u32>(ctx(), k_record + 80, 0xDEADBEEF);
    // The record still holds the last round's object but no slot, as that round had no pool, so
    // the release entry in the object's vtable is needed here although create then fails.
    set_up(42u);
    EXPECT_EQ(ld<u32>(ctx(), k_record + 80), 0xDEADBEEFu);
}

}  // namespace
}  // namespace modes_e_test
