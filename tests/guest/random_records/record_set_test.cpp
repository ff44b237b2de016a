// The record object set: construction, its resets and package file read, and the package load
// (array build and record walk) on synthetic packages, plain and "CMPS"-packed.
#include <cstring>

#include "tests/guest/random_records/rr_fixture.h"

namespace rr_test {
namespace {

TEST_F(SceneTest, ConstructorClearsTheSetAndTheResetsKeepTheirFields) {
    u32 set = new_set();
    EXPECT_EQ(RecordSet::vtable.get(ctx(), set), RecordSet::vt_set);
    EXPECT_EQ(ResourcePackage::vtable.get(ctx(), set), ResourcePackage::vt_package);
    EXPECT_EQ(calls_to(0x00157630).at(0).a[0], set);
    EXPECT_EQ(RecordSet::first_step.get(ctx(), set), 1);
    for (u32 off : {20u, 24u, 28u, 36u, 56u, 68u, 72u, 100u, 108u, 112u, 120u, 124u, 128u, 156u, 180u, 184u, 188u})
        EXPECT_EQ(ld<u32>(ctx(), set + off), 0u) << "+" << off;
    for (u32 off = 132; off <= 152; off += 2) EXPECT_EQ(ld<u16>(ctx(), set + off), 0u) << "+" << off;
    for (u32 off : {192u, 193u, 194u, 195u, 197u, 198u}) EXPECT_EQ(ld<u8>(ctx(), set + off), 0u) << "+" << off;
    EXPECT_EQ(ld<u32>(ctx(), set + 40), 0xEEEEEEEEu);  // the window lists are only written by a load

    // The clock reset: slot +32, then +28; the counts stay.
    RecordSet::count_model.set(ctx(), set, 3);
    RecordSet::clock.set(ctx(), set, 5.0f);
    RecordSet::start_offset.set(ctx(), set, 2.0f);
    g_calls.clear();
    run(ctx(), func_0019A360, set);
    EXPECT_EQ(order_of({slot_fn(t_set, 32), slot_fn(t_set, 28)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(RecordSet::clock.get(ctx(), set), 0.0f);
    EXPECT_EQ(RecordSet::start_offset.get(ctx(), set), 0.0f);
    EXPECT_EQ(RecordSet::count_model.get(ctx(), set), 3);
}

// The lent-parts reset deletes the first registry list only when the set made it, and always the
// bound object.
TEST_F(SceneTest, LentPartsReset) {
    for (bool owned : {false, true}) {
        SetUp();
        u32 set = new_set();
        u32 list = object(72, 12, t_list), bound = object(240, 224, 11);
        RecordSet::list0.set(ctx(), set, list);
        st<u32>(ctx(), set + 116, 0x1111);
        RecordSet::owns_list.set(ctx(), set, owned);
        RecordSet::bound.set(ctx(), set, bound);
        for (u32 off : {60u, 80u, 84u, 128u}) st<u32>(ctx(), set + off, 0x2222);
        g_calls.clear();
        run(ctx(), func_0019A1F0, set);
        EXPECT_EQ(g_calls.at(0).address, slot_fn(t_set, 36));
        EXPECT_EQ(count_of(slot_fn(t_list, 8)), owned ? 1u : 0u);
        ASSERT_EQ(count_of(slot_fn(11, 8)), 1u);
        EXPECT_EQ(calls_to(slot_fn(11, 8))[0].a[1], 1u);
        for (u32 off : {60u, 80u, 84u, 100u, 112u, 116u, 120u, 128u}) EXPECT_EQ(ld<u32>(ctx(), set + off), 0u) << "+" << off;
        EXPECT_EQ(RecordSet::owns_list.get(ctx(), set), 0);
    }
}

TEST_F(SceneTest, PackageFileRead) {
    struct Case {
        u32 file;
        bool heap_fails;
        bool read;
    } cases[] = {{0, false, false}, {5, false, true}, {6, true, false}};
    for (const Case& c : cases) {
        SetUp();
        u32 set = new_set();
        u32 word = mem(4);
        st<u32>(ctx(), word, c.file);
        g_result[slot_fn(t_view, 32)] = 100;
        if (c.heap_fails) g_fail_bytes = 100;
        RecordSet::read_buffer.set(ctx(), set, 0x3333);
        g_calls.clear();
        run(ctx(), func_0019A0F0, set, word);
        if (c.file == 0) {
            EXPECT_TRUE(g_calls.empty());
            EXPECT_EQ(RecordSet::read_buffer.get(ctx(), set), 0x3333u);
            continue;
        }
        EXPECT_EQ(calls_to(slot_fn(t_view, 12)).at(0).a[1], c.file);
        EXPECT_EQ(calls_to(0x00100320).at(0).a[0], 100u);
        auto reads = calls_to(slot_fn(t_view, 20));
        EXPECT_EQ(reads.size(), c.read ? 1u : 0u) << c.file;
        EXPECT_EQ(RecordSet::owns_read.get(ctx(), set), c.read ? 1 : 0);
        if (c.read) {
            EXPECT_EQ(reads[0].a[1], RecordSet::read_buffer.get(ctx(), set));
            EXPECT_NE(RecordSet::read_buffer.get(ctx(), set), 0u);
        } else {
            EXPECT_EQ(RecordSet::read_buffer.get(ctx(), set), 0u);
            EXPECT_EQ(count_of(0x00156AD0), 1u);  // the file is closed again
        }
    }
}

std::vector<Record> scene_records() {
    return {
        {230, fields(16, {})},
        {1, fields(64, {{4, 2}, {6, 0}, {8, 1}, {10, 0}})},
        {300, fields(16, {})},
        {300, fields(16, {})},
        {499, fields(16, {{4, 7}, {8, 3}, {12, 4}, {14, 0x8}})},
        {400, fields(32, {{0, 0x4D4D}})},
        {400, {}},
        {410, fields(16, {})},
        {2000, fields(16, {})},  // before any cue: ignored
        {2001, fields(16, {})},
        {2000, fields(16, {})},
        {101, fields(48, {})},
        {10000, fields(16, {})},
        {10002, fields(16, {})},
        {10003, fields(16, {})},
        {777, fields(16, {})},  // not a record type of scenes
    };
}

std::vector<std::pair<u16, u32>> g_bound_indexes;  // (running index, type-10003 flag)
void fake_bound_records(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_bound_indexes.push_back({ld<u16>(ctx, arg<1>(ctx)), arg<4>(ctx)});
}

// The same scene, plain and packed, loads to the same elements; only the packed one keeps its
// decoded copy.
TEST_F(SceneTest, PackageLoadBuildsTheScene) {
    for (bool is_packed : {false, true}) {
        SetUp();
        g_bound_indexes.clear();
        fake(0x001E1400, fake_bound_records);
        st<u16>(ctx(), 0x004FF8F0, 0x1234);  // kind 0's effect id
        u32 set = new_set();
        RecordSet::context.set(ctx(), set, 0x5151);
        u32 data = is_packed ? packed(scene_records()) : package(scene_records());
        run(ctx(), func_00197410, set, data);
        u32 base = ResourcePackage::base.get(ctx(), set);
        auto rec = [&](u32 i) { return base + ld<u32>(ctx(), base + 16 + 4 * i); };
        EXPECT_EQ(RecordSet::decoded.get(ctx(), set) != 0, is_packed);
        EXPECT_EQ(count_of(0x001735D0), is_packed ? 1u : 0u);
        if (is_packed) { EXPECT_EQ(base, RecordSet::decoded.get(ctx(), set)); }

        // Counts are the fill cursors again; 10002/10003 and 101 kept their package counts.
        EXPECT_EQ(RecordSet::count300.get(ctx(), set), 2);
        EXPECT_EQ(RecordSet::count_animated.get(ctx(), set), 2);
        EXPECT_EQ(RecordSet::count_sets.get(ctx(), set), 1);
        EXPECT_EQ(RecordSet::count_cues.get(ctx(), set), 1);
        EXPECT_EQ(RecordSet::count_keys.get(ctx(), set), 1);
        EXPECT_EQ(RecordSet::count_10002.get(ctx(), set), 2);
        EXPECT_EQ(RecordSet::count_model.get(ctx(), set), 0);
        EXPECT_EQ(RecordSet::models.get(ctx(), set), 0u);

        // The first registry list and the actor cue table were made and the table filled.
        u32 list = RecordSet::list0.get(ctx(), set);
        ASSERT_NE(list, 0u);
        EXPECT_EQ(PoolOwner::vtable.get(ctx(), list), 0x004CA730u);
        EXPECT_EQ(RecordSet::owns_list.get(ctx(), set), 1);
        EXPECT_EQ(calls_to(0x0016F6B0).at(0).a[1], 18u);
        u32 table = RecordSet::table.get(ctx(), set);
        ASSERT_NE(table, 0u);
        EXPECT_EQ(ActorCueTable::vtable.get(ctx(), table), ActorCueTable::vt_table);
        // The cue build attached its own view to the package (the decoded copy when packed).
        auto attaches = calls_to(0x001569F0);
        ASSERT_EQ(attaches.size(), 2u);
        EXPECT_EQ(attaches[1].a[1], base);
        EXPECT_EQ(count_of(0x001575C0), 1u);
        EXPECT_EQ(calls_to(0x0022ABE0).size(), 1u);
        EXPECT_EQ(RecordSet::owns_table.get(ctx(), set) + RecordSet::table_filled.get(ctx(), set), 2);

        // Timing windows: lists 0 and 2.
        EXPECT_EQ(RecordSet::timing.get(ctx(), set), rec(1));
        EXPECT_EQ(ld<u32>(ctx(), set + 40), rec(1) + 32);
        EXPECT_EQ(ld<u32>(ctx(), set + 44), 0u);
        EXPECT_EQ(ld<u32>(ctx(), set + 48), rec(1) + 32 + 16);
        EXPECT_EQ(ld<u32>(ctx(), set + 52), 0u);

        // Lights bound in order.
        auto lights = calls_to(0x001CA720);
        ASSERT_EQ(lights.size(), 2u);
        EXPECT_EQ(lights[0].a[0], RecordSet::lights300.get(ctx(), set));
        EXPECT_EQ(lights[1].a[0], RecordSet::lights300.get(ctx(), set) + 28);
        EXPECT_EQ(lights[1].a[1], rec(3));

        // The animated elements: the attribute record, the model with data, the shared one.
        u32 a = RecordSet::animated.get(ctx(), set);
        u32 e0 = a, e1 = a + RecordElement::size_animated;
        u32 v0 = RecordElement::animated_visual.get(ctx(), e0), v1 = RecordElement::animated_visual.get(ctx(), e1);
        EXPECT_EQ(count_of(slot_fn(t_element, 20)), 2u);  // each visual made before the walk
        EXPECT_EQ(RecordElement::attributes.get(ctx(), e0), 0x91);
        EXPECT_EQ(RecordElement::link.get(ctx(), e0), 7);
        EXPECT_EQ(RecordElement::part.get(ctx(), e0), 1);
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), v0 + 256) + 4), 2u);  // display code 3
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), v1 + 256) + 4), 0u);
        EXPECT_EQ(calls_to(0x0013FED0).at(0).a[0], rec(5));
        EXPECT_EQ(calls_to(0x0013FE60).at(0).a[1], 1u);
        auto given = calls_to(slot_fn(t_animated, 124));
        ASSERT_EQ(given.size(), 1u);
        EXPECT_EQ(given[0].a[0], v0);
        EXPECT_EQ(given[0].a[1], rec(5));
        auto shared = calls_to(slot_fn(t_animated, 136));
        ASSERT_EQ(shared.size(), 1u);
        EXPECT_EQ(shared[0].a[0], v1);
        EXPECT_EQ(shared[0].a[1], v0);
        u32 es = RecordSet::sets.get(ctx(), set);
        EXPECT_EQ(count_of(0x001F2320), 2u);
        EXPECT_EQ(calls_to(0x001F2320).at(1).a[0], es);
        EXPECT_EQ(calls_to(0x001F22E0).size(), 1u);

        // Track records: the last animated element and the cue element get bound cursors.
        auto binds = calls_to(0x001B8C20);
        ASSERT_EQ(binds.size(), 2u);
        EXPECT_EQ(binds[0].a[0], RecordElement::cursor.get(ctx(), e1));
        EXPECT_EQ(binds[0].a[1], rec(7));
        u32 cue = RecordSet::cues.get(ctx(), set);
        EXPECT_EQ(binds[1].a[0], RecordElement::cursor.get(ctx(), cue));
        EXPECT_EQ(binds[1].a[1], rec(10));
        EXPECT_EQ(count_of(slot_fn(t_cursor, 12)), 2u);

        // The cue: its kind, its record and its effect id prepared with the lists.
        EXPECT_EQ(RecordElement::kind.get(ctx(), cue), 0);
        EXPECT_EQ(calls_to(slot_fn(t_element, 16)).at(0).a[1], rec(9));
        EXPECT_EQ(calls_to(0x0016F600).at(0).a[1], 0x1234u);

        // The key track: prepared once and its cursor reset.
        u32 key = RecordSet::keys.get(ctx(), set);
        EXPECT_EQ(KeyTrackCursor::track.get(ctx(), key), rec(11));
        EXPECT_EQ(ld<u16>(ctx(), rec(11) + 14), 1);
        EXPECT_EQ(ld<u32>(ctx(), rec(11) + 28), rec(11) + 32);
        EXPECT_EQ(calls_to(0x002BD950).at(0).a[0], key);

        // The bound object: made once, given the context and its records with running indexes.
        u32 bound = RecordSet::bound.get(ctx(), set);
        ASSERT_NE(bound, 0u);
        EXPECT_EQ(ld<u32>(ctx(), bound + 132), 0x5151u);
        EXPECT_EQ(calls_to(0x001E2470).at(0).a[1], rec(12));
        EXPECT_EQ(RecordSet::bound_flag.get(ctx(), set), 1);
        EXPECT_EQ(g_bound_indexes, (std::vector<std::pair<u16, u32>>{{0, 0}, {1, 1}}));
        EXPECT_EQ(RecordSet::first_step.get(ctx(), set), 1);
    }
}

// Records out of the author's order and failed allocations are skipped; an empty package runs the
// array build alone.
TEST_F(SceneTest, PackageLoadSkipsWhatItCannotBuild) {
    struct Case {
        const char* name;
        std::vector<Record> records;
        u32 fail_bytes;
        u32 animated_fills;  // calls of slot +124
        u32 shares;          // calls of slot +136
        u32 element_set_calls;
    } cases[] = {
        {"empty package", {}, 0, 0, 0, 0},
        {"attribute record with no element left", {{499, fields(16, {{12, 4}})}}, 0, 0, 0, 0},
        {"empty model with nothing to share", {{230, fields(16, {})}, {400, {}}}, 0, 0, 0, 1},
        {"model with no element set before it", {{400, fields(16, {})}}, 0, 1, 0, 0},
        {"element array refused", {{230, fields(16, {})}, {400, fields(16, {})}, {400, fields(16, {})}, {400, fields(16, {})}}, 3 * 28 + 16, 0, 0, 0},
        {"track and method before any element", {{410, fields(16, {})}, {402, fields(16, {})}, {2000, fields(16, {})}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        g_fail_bytes = c.fail_bytes;
        u32 set = new_set();
        RecordSet::first_step.set(ctx(), set, 0);
        run(ctx(), func_00197410, set, package(c.records));
        EXPECT_EQ(count_of(slot_fn(t_animated, 124)), c.animated_fills) << c.name;
        EXPECT_EQ(count_of(slot_fn(t_animated, 136)), c.shares) << c.name;
        EXPECT_EQ(count_of(0x001F2320), c.element_set_calls) << c.name;
        EXPECT_EQ(count_of(0x001B8C20) + count_of(slot_fn(t_element, 16)), 0u) << c.name;
        EXPECT_EQ(RecordSet::first_step.get(ctx(), set), 1) << c.name;
        EXPECT_EQ(RecordSet::bound_flag.get(ctx(), set), 0) << c.name;
    }
}

// A packed package whose decode buffer the heap refuses builds nothing.
TEST_F(SceneTest, PackedPackageWithoutItsBufferIsNotLoaded) {
    auto records = scene_records();
    u32 set = new_set();
    u32 data = packed(records);
    g_fail_bytes = ld<u32>(ctx(), data + 8);
    RecordSet::first_step.set(ctx(), set, 0);
    run(ctx(), func_00197410, set, data);
    EXPECT_EQ(RecordSet::decoded.get(ctx(), set), 0u);
    EXPECT_EQ(count_of(0x001735D0) + count_of(0x001569F0), 0u);
    EXPECT_EQ(RecordSet::first_step.get(ctx(), set), 0);
}

// A second package into the same set makes no second list or table and does not refill it.
TEST_F(SceneTest, SecondLoadKeepsTheListAndTable) {
    u32 set = new_set();
    run(ctx(), func_00197410, set, package({{300, fields(16, {})}}));
    u32 list = RecordSet::list0.get(ctx(), set), table = RecordSet::table.get(ctx(), set);
    ActorCueTable::count.set(ctx(), table, 2);  // filled
    g_calls.clear();
    run(ctx(), func_00197410, set, package({{301, fields(16, {})}}));
    EXPECT_EQ(RecordSet::list0.get(ctx(), set), list);
    EXPECT_EQ(RecordSet::table.get(ctx(), set), table);
    EXPECT_EQ(count_of(0x001575C0), 0u);  // no cue build ran
    EXPECT_EQ(RecordSet::count301.get(ctx(), set), 1);
}

}  // namespace
}  // namespace rr_test
