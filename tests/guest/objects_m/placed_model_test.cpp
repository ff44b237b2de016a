// The placed model's life over recording fakes: binding a record (file index, placement, load),
// loading a package or a preset (and keeping it), the two release levels and the colour mode.
#include <cmath>
#include <cstring>

#include "guest/objects_m/placed_model.h"

namespace guest {
GUEST_DECLARE_EU(func_001E1E90);
GUEST_DECLARE_EU(func_001E1CE0);
GUEST_DECLARE_EU(func_001E1690);
GUEST_DECLARE_EU(func_001E2BC0);
GUEST_DECLARE_EU(func_001E2670);
GUEST_DECLARE_EU(func_001E28F0);
}  // namespace guest
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_package_table = 4, k_preset_table = 5;

class PlacedModelTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x0015D060u, 0x00183610u})
            fake(a, [](GuestContext* c, u32 entry) {
                recording_fake(c, entry);
                for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
            });
        for (u32 a : {0x002ABE20u, 0x00164E70u, 0x0013A040u, 0x00240AE0u, 0x00163DF0u,
                      0x001F2090u})
            fake(a, recording_fake);
        class_slots(0x004C9E10, k_preset_table);
        g_result[0x00164E70] = (u32)-1;
        o = mem(240);
        st<u32>(ctx(), o + 188, class_table(k_package_table));
        run(ctx(), func_001E3560, o);
        rec = mem(64);
    }
    void record_of(u32 id, u32 flags = 0) {
        st<u32>(ctx(), rec + 12, id);
        st<u32>(ctx(), rec + 8, flags);
    }
    u32 o = 0, rec = 0;
};

// The placement constructor answers its record as it was entered with, whatever the identity's
// set-up leaves in $a0.
TEST_F(PlacedModelTest, ThePlacementConstructorReturnsItsRecord) {
    fake(0x002AC130, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        set_reg(c, A0, 0x00DEAD00);
    });
    u32 m = mem(64);
    EXPECT_EQ(run(ctx(), func_001E28F0, m), m);
    EXPECT_EQ(calls_to(0x002AC130).back().a[0], m);
}

TEST_F(PlacedModelTest, IdsMapToTheirFileIndexes) {
    struct Case {
        u32 id, file;
    } cases[] = {{1100, 1982}, {1109, 2058}, {1300, 1865}, {1305, 1893}, {1317, 1977}, {1200, 0}, {1110, 0}, {0, 0}};
    for (const Case& c : cases) {
        record_of(c.id);
        EXPECT_EQ(run(ctx(), func_001E2500, rec), c.file) << c.id;
    }
}

TEST_F(PlacedModelTest, BindingLoadsTheFileOnceAndPlacesTheObject) {
    g_result[slot_fn(k_package_table, 32)] = 5000;
    record_of(1305);
    st_f(ctx(), rec + 36, 1.0f);
    st_f(ctx(), rec + 40, 2.0f);
    st_f(ctx(), rec + 44, 3.0f);
    st_f(ctx(), rec + 28, 90.0f);
    run(ctx(), func_001E2470, o, rec);
    EXPECT_EQ(ld<u32>(ctx(), o + 148), rec);
    EXPECT_EQ(ld<u32>(ctx(), o + 168), 1893u);
    EXPECT_EQ(calls_to(slot_fn(k_package_table, 12)).at(0).a[1], 1893u);
    EXPECT_EQ(calls_to(0x00100320).at(0).a[0], 5000u);
    u32 buffer = ld<u32>(ctx(), o + 128);
    auto read = calls_to(slot_fn(k_package_table, 20));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].a[1], buffer);
    EXPECT_EQ(read[0].a[2], 0u);
    // The placement: the angles in radians through the extra z turn (0 here), the position in row 3.
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 64 + 52), 2.0f);
    EXPECT_FLOAT_EQ(calls_to(0x002ACE80).at(0).a[1] != 0 ? ld_f(ctx(), calls_to(0x002ABE20).at(0).a[1] + 4) : 0.0f,
                    3.1415927f / 2);  // 90 degrees about y
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 64 + 48), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), o + 64 + 56), 3.0f);
    EXPECT_EQ(calls_to(0x002ABFE0).size(), 1u);

    // The same index again: nothing is released or read.
    g_calls.clear();
    run(ctx(), func_001E2470, o, rec);
    EXPECT_EQ(count_of(0x001022C0), 0u);
    EXPECT_EQ(count_of(slot_fn(k_package_table, 20)), 0u);
    // Another index releases the loaded parts first; an unknown id loads nothing.
    record_of(1100);
    run(ctx(), func_001E2470, o, rec);
    EXPECT_EQ(count_of(0x001022C0), 3u);
    EXPECT_EQ(ld<u32>(ctx(), o + 168), 1982u);
    g_calls.clear();
    record_of(1200);
    run(ctx(), func_001E2470, o, rec);
    EXPECT_EQ(count_of(0x001022C0), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 168), 1982u);
}

TEST_F(PlacedModelTest, PresetsAreBuiltKeptAndReused) {
    g_result[0x00164E70] = 4;
    st<u32>(ctx(), o + 132, 0x77);
    record_of(1101, 0x2000000);
    st<u32>(ctx(), o + 148, rec);
    u32 k = mem(4);
    st<u32>(ctx(), k, 1991);
    run(ctx(), func_001E2920, o, k);
    u32 preset = ld<u32>(ctx(), o + 156);
    ASSERT_NE(preset, 0u);
    EXPECT_EQ(ld<u32>(ctx(), preset + 56), 0x004C9E10u);
    EXPECT_EQ(ld<u32>(ctx(), preset + 408), 0x77u);
    EXPECT_EQ(ld<u8>(ctx(), preset + 396), 1);
    EXPECT_EQ(calls_to(slot_fn(k_preset_table, 148)).at(0).a[1], 4u);
    EXPECT_EQ(calls_to(0x0013A040).at(0).a[1], 1536u);
    EXPECT_EQ(ld<u32>(ctx(), o + 164), preset);
    st<u16>(ctx(), preset + 294, 4);  // what the preset's slot +148 records

    // The release keeps the kept object; the next load of the same preset reuses it.
    g_calls.clear();
    run(ctx(), func_001E31C0, o);
    EXPECT_EQ(count_of(slot_fn(k_preset_table, 44)), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 156), 0u);
    run(ctx(), func_001E2920, o, k);
    EXPECT_EQ(ld<u32>(ctx(), o + 156), preset);
    EXPECT_EQ(count_of(0x00100670), 0u);

    // Teardown ends it.
    g_calls.clear();
    u32 cursor = mem(48);
    st<u32>(ctx(), cursor + 44, class_table(6));
    st<u32>(ctx(), o + 152, cursor);
    run(ctx(), func_001E3270, o);
    EXPECT_EQ(calls_to(slot_fn(k_preset_table, 44)).at(0).a[1], 1u);
    EXPECT_EQ(calls_to(slot_fn(6, 8)).at(0).a[1], 1u);
    for (u32 off : {148u, 152u, 156u, 164u, 132u, 168u}) EXPECT_EQ(ld<u32>(ctx(), o + off), 0u) << off;
    EXPECT_EQ(ld_f(ctx(), o + 64), 1.0f);

    g_fail_bytes = 416;
    st<u32>(ctx(), k, 1982);
    EXPECT_DEATH(run(ctx(), func_001E2920, o, k), "no preset object of 416 bytes");
}

TEST_F(PlacedModelTest, TheColourModeReachesEverySlotsElementSet) {
    u32 models = mem(16 * 3), parts = mem(24 * 2);
    st<u32>(ctx(), o + 140, models);
    st<u32>(ctx(), o + 136, parts);
    st<u16>(ctx(), o + 208, 3);
    st<u16>(ctx(), o + 210, 2);
    st<u32>(ctx(), models + 4, 0xA1);
    st<u32>(ctx(), models + 16 * 2 + 4, 0xA3);
    st<u32>(ctx(), parts + 24 + 8, 0xB2);
    u32 mode = mem(4);
    run(ctx(), func_001E1220, o, mode);
    auto sets = calls_to(0x001F2090);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].a[0], 0xA1u);
    EXPECT_EQ(sets[1].a[0], 0xA3u);
    EXPECT_EQ(sets[2].a[0], 0xB2u);
    EXPECT_EQ(sets[2].a[1], mode);

    // Unbinding clears the slots' bindings and both matrices.
    st<u32>(ctx(), models + 8, 0x55);
    st_f(ctx(), o + 4, 9.0f);
    run(ctx(), func_001E12F0, o);
    EXPECT_EQ(ld<u32>(ctx(), models + 8), 0u);
    EXPECT_EQ(ld_f(ctx(), o + 4), 0.0f);
    EXPECT_EQ(ld<u16>(ctx(), o + 212), 0);
}

// A package of typed entries: pictures, a model, a locator block, an unknown type, and pictures
// with no part entry after them.
TEST_F(PlacedModelTest, TheBuildTurnsTypedEntriesIntoSlots) {
    for (u32 a : {0x0013FED0u, 0x0013FE60u, 0x001F2320u, 0x001F2640u, 0x001F2450u, 0x00170670u, 0x00170490u,
                  0x00170450u})
        fake(a, recording_fake);
    fake(0x001569F0, [](GuestContext* c, u32) {
        u32 p = arg<0>(c), data = arg<1>(c);
        st<u32>(c, p + 24, data);
        st<u16>(c, p + 32, ld<u16>(c, data + 4));
        st<u32>(c, p + 20, data + 8);
        st<u32>(c, p + 28, data + 8 + 4 * ld<u16>(c, data + 4));
    });
    fake(0x00156990, [](GuestContext* c, u32) {
        u32 p = arg<0>(c), n = 0;
        for (u32 i = 0; i < ld<u16>(c, p + 32); ++i) n += ld<u16>(c, ld<u32>(c, p + 28) + 2 * i) == (arg<1>(c) & 0xFFFF);
        ret(c, n);
    });
    // Composite elements: a table at +12 and an element list part whose root is fresh memory.
    fake(0x00150D60, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        u32 e = arg<0>(c), list = 0x00C70000 + (e & 0xFFF0);
        st<u32>(c, e + 12, class_table(7));
        st<u32>(c, e, list);
        st<u32>(c, list + 256, list + 0x400);
    });
    u32 types[] = {1, 0, 1000, 7, 1001};
    u32 pkg = mem(0x400);
    st<u16>(ctx(), pkg + 4, 5);
    for (u32 i = 0; i < 5; ++i) {
        st<u32>(ctx(), pkg + 8 + 4 * i, 0x100 + 0x40 * i);
        st<u16>(ctx(), pkg + 28 + 2 * i, (u16)types[i]);
    }
    st<u32>(ctx(), pkg + 0x100 + 0x80 + 8, 3);  // the locator block: three entries
    st<u16>(ctx(), 0x004FFB04, 1);
    record_of(1101);
    st<u16>(ctx(), rec + 6, 5);
    st<u32>(ctx(), o + 148, rec);
    st<u32>(ctx(), o + 132, 0x42);
    run(ctx(), func_001E1E90, o, pkg);

    EXPECT_EQ(ld<u16>(ctx(), o + 208), 1);
    EXPECT_EQ(ld<u16>(ctx(), o + 210), 1);
    u32 model = ld<u32>(ctx(), o + 140), part = ld<u32>(ctx(), o + 136);
    u32 set = ld<u32>(ctx(), model + 4);
    EXPECT_NE(set, 0u);  // the pictures before the model
    EXPECT_EQ(calls_to(0x001F2450).at(0).a[2], 0x42u);
    EXPECT_EQ(calls_to(0x001F2450).at(0).a[3], 0x004FFAF4u);
    EXPECT_EQ(calls_to(0x0013FE60).at(0).a[1], 4u);  // the record's selector 5
    auto setups = calls_to(slot_fn(7, 12));
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].a[1], pkg + 0x140);
    EXPECT_EQ(calls_to(0x001F2320).at(0).a[0], set);
    u32 element = ld<u32>(ctx(), model);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), ld<u32>(ctx(), element) + 256) + 4), 2u);
    EXPECT_EQ(ld<u32>(ctx(), part), pkg + 0x180);
    EXPECT_EQ(ld<u16>(ctx(), part + 16), 1);
    EXPECT_EQ(ld<u32>(ctx(), part + 8), 0u);  // the last pictures had no part entry after them
    EXPECT_EQ(count_of(0x001F2640), 1u);
}

TEST_F(PlacedModelTest, ThePollWaitsForThePresetAndTheReadAndMakesThePresetCopiesOnce) {
    fake(0x0019EFE0, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        st<u32>(c, arg<0>(c) + 56, class_table(k_preset_table));
    });
    u32 leader = mem(416), bindings = mem(12), set = mem(64);
    st<u32>(ctx(), leader + 56, class_table(k_preset_table));
    st<u32>(ctx(), o + 156, leader);
    st<u32>(ctx(), o + 144, bindings);
    st<u32>(ctx(), bindings + 4, set);
    st<u8>(ctx(), set + 42, 1);
    st<u16>(ctx(), set + 56, 3);
    st<u32>(ctx(), o + 132, 0x61);
    g_result[slot_fn(k_preset_table, 156)] = 1;
    EXPECT_EQ(run(ctx(), func_001E1CE0, o), 1u);  // the preset is busy
    g_result[slot_fn(k_preset_table, 156)] = 0;
    EXPECT_EQ(run(ctx(), func_001E1CE0, o), 0u);  // nothing open
    EXPECT_EQ(ld<u16>(ctx(), o + 214), 2);
    u32 copies = ld<u32>(ctx(), o + 160);
    ASSERT_NE(copies, 0u);
    auto follow = calls_to(slot_fn(k_preset_table, 152));
    ASSERT_EQ(follow.size(), 2u);
    EXPECT_EQ(follow[1].a[0], copies + 416);
    EXPECT_EQ(follow[1].a[1], leader);
    EXPECT_EQ(ld<u32>(ctx(), copies + 408), 0x61u);
    g_calls.clear();
    st<u8>(ctx(), o + 172, 1);
    g_result[slot_fn(k_package_table, 24)] = 1;
    EXPECT_EQ(run(ctx(), func_001E1CE0, o), 1u);  // still reading
    EXPECT_EQ(count_of(0x00100530), 0u);          // the copies are made once
    EXPECT_EQ(count_of(slot_fn(k_package_table, 28)), 0u);
}

// The update over one model slot of two elements driven by a set of three keys: the keys are
// chained per element from the last, the time moves at half the step up to its limit, and the
// part slots see the time as a fraction of the limit.
TEST_F(PlacedModelTest, TheUpdateChainsTheKeysOfEachSlotIntoItsElements) {
    static std::vector<u32> keys;
    keys.clear();
    fake(0x002A18A0, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        keys.push_back((arg<1>(c) - 0x00C60000) / 16);
        for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    });
    for (u32 a : {0x00106578u, 0x002A1E20u, 0x001B8B40u, 0x001B8750u}) fake(a, recording_fake);
    u32 player = mem(160), track = mem(32), curve = mem(32), set = mem(64), binding = mem(12);
    st<u32>(ctx(), player + 56, class_table(6));
    st<u32>(ctx(), player + 28, track);
    st<u16>(ctx(), track + 16, 1);
    st<u32>(ctx(), player + 68, curve);
    st_f(ctx(), curve + 28, 12.5f);
    st<u32>(ctx(), set + 52, 0x00C60000);
    st<u32>(ctx(), binding, player);
    st<u32>(ctx(), binding + 4, set);
    st<u32>(ctx(), o + 144, binding);
    st<u16>(ctx(), o + 212, 1);
    u32 slots = mem(16), elements = mem(768 * 2), nodes = mem(128);
    st<u32>(ctx(), slots, elements);
    st<u32>(ctx(), slots + 8, set);
    st<u16>(ctx(), slots + 12, 2);
    st<u32>(ctx(), elements + 4, nodes);
    st<u32>(ctx(), elements + 768 + 4, nodes + 64);
    st<u32>(ctx(), o + 140, slots);
    st<u16>(ctx(), o + 208, 1);
    st_f(ctx(), o + 216, 1.0f);
    st_f(ctx(), o + 220, 2.0f);
    u32 dt = mem(4);
    st_f(ctx(), dt, 4.0f);
    run(ctx(), func_001E1690, o, dt, 0u);
    EXPECT_EQ(ld_f(ctx(), o + 216), 2.0f);  // 1 + 4 / 2, held at the limit
    EXPECT_EQ(calls_to(slot_fn(6, 16)).at(0).f[0], 4.0f);
    EXPECT_EQ(keys, (std::vector<u32>{0, 2, 1, 1}));  // A0, then element 1: A2, A1; element 0: A1
    EXPECT_EQ(calls_to(0x002A18A0).at(0).f[0], 12.5f);
    auto dirty = calls_to(0x002A1E20);
    ASSERT_EQ(dirty.size(), 2u);
    EXPECT_EQ(dirty[0].a[0], nodes + 64);
    EXPECT_EQ(dirty[1].a[0], nodes);
}

TEST_F(PlacedModelTest, TheReadyQueryAndTheMapColour) {
    EXPECT_EQ(run(ctx(), func_001E2BC0, o), 1u);  // nothing to wait for
    u32 parts = mem(48);
    st<u32>(ctx(), o + 136, parts);
    st<u16>(ctx(), o + 210, 2);
    st<u32>(ctx(), parts + 24 + 4, 0x00C90000);  // the second slot's stub
    fake(0x00170410, recording_fake);
    EXPECT_EQ(run(ctx(), func_001E2BC0, o), 0u);
    g_result[0x00170410] = 1;
    EXPECT_EQ(run(ctx(), func_001E2BC0, o), 1u);
    EXPECT_EQ(calls_to(0x00170410).at(0).a[0], 0x00C90000u);

    fake(0x00161EA0, recording_fake);
    u32 view = mem(16);
    struct Case {
        const char* tag;
        u32 flags;
        bool applied;
    } cases[] = {{"map", 1, true}, {"map", 2, false}, {"mop", 1, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        memcpy(g_ram + rec, c.tag, 3);
        st<u32>(ctx(), rec + 8, c.flags);
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), rec + 48 + 4 * i, 0x100 + 10 * i);
        st_f(ctx(), rec + 16, 0.25f);
        run(ctx(), func_001E2670, rec, view);
        auto set = calls_to(0x00161EA0);
        ASSERT_EQ(set.size(), c.applied ? 1u : 0u);
        if (!c.applied) continue;
        EXPECT_EQ(ld<u32>(ctx(), set[0].a[1]), 0x1E140A00u);
        EXPECT_EQ(set[0].a[3], 0x11Eu);
        EXPECT_EQ(set[0].f[0], 0.25f);
        EXPECT_EQ(set[0].f[2], 286.0f);
        EXPECT_EQ(set[0].f[3], 255.0f);
    }
}

}  // namespace
