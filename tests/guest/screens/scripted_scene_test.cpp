// The scripted scene object over recording fakes: construction, the start's colours and members,
// the load with and without the 30 fps request, and the destructor's release of lists, records,
// pictures and banks by its flags.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/screens/screens_fixture.h"

namespace guest {
// Takes a scene through construction, start, load and destruction, with its members' functions
// replaced by recorders. SetUp prepares a block for the scene and the global words that the guest
// code reads; each test then runs entry points on that block and checks its fields, the order of
// the calls and the list of freed blocks. The load and destructor tests skip construction and
// write the fields they need by hand. A last test covers small accessors and the entries that are
// called with a pointer into the middle of an object.
GUEST_DECLARE_EU(func_001A80F0);
GUEST_DECLARE_EU(func_001A6FB0);
GUEST_DECLARE_EU(func_001A6F00);
GUEST_DECLARE_EU(func_001A7360);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_file_table = 4, k_node_table = 3, k_bank_table = 5;

// Answers with the pointer kept at 0x005000A0, which SetUp aims at a small block.
void fake_system(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, ld<u32>(ctx, 0x005000A0));
}
// Hands back its own argument, as the guest's constructors do, so the caller has an object to
// store.
void fake_scene_object(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, arg<0>(ctx));
}

class SceneObject : public screens_test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        for (u32 a : {0x001CB380u, 0x001CB0F0u, 0x001CB1F0u, 0x00157630u, 0x001575C0u, 0x00322000u,
                      0x001A0DE0u, 0x00178800u, 0x00178760u, 0x0030D290u, 0x001A1D80u, 0x00138B20u, 0x002E1CD0u, 0x002E1C90u, 0x003219B0u,
                      0x001A9A10u, 0x00321FC0u, 0x00157510u})
            fake(a, recording_fake);
        fake(0x00139590, fake_system);
        fake(0x00174660, fake_scene_object);
        // This allocator has to return usable memory, since the load stores the block and reads
        // the file into it.
        fake(0x00100320, [](GuestContext* ctx, u32 e) {
            recording_fake(ctx, e);
            ret(ctx, heap_take(arg<0>(ctx)));
        });
        u32 system = mem(32);
        st<u32>(ctx(), 0x005000A0, system);
        // The start copies this word into the scene's streams field.
        st<u32>(ctx(), system + 20, 0x00A40000);
        // Three globals with distinct values, so the constructor's saved copies can be told apart.
        st<u16>(ctx(), 0x004FF94C, 0x1234);
        st<u16>(ctx(), 0x004FF950, 0x5678);
        st_f(ctx(), 0x004FF954, 2.5f);
        s = mem(ScriptedScene::size);
        // The file member's constructor is a recorder and sets no class table, so one is put in by
        // hand for the load's virtual calls.
        st<u32>(ctx(), s + ScriptedScene::file + 16, class_table(k_file_table));
    }
    u32 s = 0;
};

// Start runs on the scene that construction has just left, and the calls are cleared between the
// two so that each order check sees one phase.
TEST_F(SceneObject, ConstructionAndStart) {
    EXPECT_EQ(run(ctx(), func_001A80F0, s, 0x00A50000u), s);
    EXPECT_EQ(calls_to(0x001CB380).at(0).a[1], 0x00A50000u);
    EXPECT_EQ(Task::vtable.get(ctx(), s), ScriptedScene::vt_main);
    EXPECT_EQ(ScriptedScene::vt_draw.get(ctx(), s), ScriptedScene::vt_draw_part);
    EXPECT_EQ(ScriptedScene::saved_a.get(ctx(), s), 0x1234u);
    EXPECT_EQ(ScriptedScene::saved_b.get(ctx(), s), 0x5678u);
    EXPECT_EQ(ScriptedScene::saved_f.get(ctx(), s), 2.5f);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u8>(ctx(), s + 192 + i), 0x80u) << i;
    EXPECT_EQ(calls_to(0x00157630).at(0).a[0], s + 220);
    EXPECT_EQ(order_of({0x001CB380, 0x00157630, 0x0016EE00}), (std::vector<u32>{0, 1, 2}));  // then the members

    g_calls.clear();
    run(ctx(), func_001A6FB0, s);
    EXPECT_EQ(ld_f(ctx(), s + 1624), 0.2f);
    EXPECT_EQ(ld_f(ctx(), s + 1636), 1.0f);
    // The float colour starts at +1624, with its fourth part at +1636. In bytes, 0.2 becomes 51,
    // which is 0.2 times 255, while the fourth part, 1.0, becomes 128.
    const u8 a8[4] = {51, 51, 51, 128}, b8[4] = {0, 0, 0, 0x80};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(ld<u8>(ctx(), s + 244 + i), a8[i]) << i;
        EXPECT_EQ(ld<u8>(ctx(), s + 248 + i), b8[i]) << i;
    }
    EXPECT_NE(ScriptedScene::scene_object.get(ctx(), s), 0u);
    EXPECT_EQ(calls_to(0x00174660).at(0).a[1], 1u);
    EXPECT_EQ(ScriptedScene::streams.get(ctx(), s), 0x00A40000u);
    EXPECT_EQ(calls_to(0x00322000).at(0).a[0], 48u);
    EXPECT_EQ(order_of({0x001CB0F0, 0x00178800, 0x00314420}), (std::vector<u32>{0, 1, 2}));  // the view, the fade, the stage
    // The start ends in phase 3, and the load is what brings the phase back to 0.
    EXPECT_EQ(ScriptedScene::phase.get(ctx(), s), 3u);
    EXPECT_EQ(ScriptedScene::music_repeat1.get(ctx(), s), 1);

    // A failed scene object leaves +252 at 0.
    g_fail_bytes = 1008;
    run(ctx(), func_001A6FB0, s);
    EXPECT_EQ(ScriptedScene::scene_object.get(ctx(), s), 0u);
}

// Both modes open the file by number, take its size from slot +32, allocate 0x300 bytes and read
// once into them. Mode 0 alone adds the three calls checked at the end of the loop.
TEST_F(SceneObject, LoadReadsTheWholeFileAndAsksFor30FpsOnlyInModeZero) {
    g_result[slot_fn(k_file_table, 32)] = 0x300;
    for (u32 mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        g_calls.clear();
        st<u32>(ctx(), s + 140, 0x00A60000);
        ScriptedScene::phase.set(ctx(), s, 3);
        run(ctx(), func_001A6F00, s, 3380u, mode);
        EXPECT_TRUE(calls_to(slot_fn(k_file_table, 12)).empty());  // +12 opens by name
        EXPECT_EQ(calls_to(0x00157510).at(0).a[0], s + ScriptedScene::file);
        EXPECT_EQ(calls_to(0x00157510).at(0).a[1], 3380u);
        EXPECT_EQ(calls_to(0x00100320).at(0).a[0], 0x300u);
        auto read = calls_to(slot_fn(k_file_table, 20));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].a[1], ScriptedScene::buffer.get(ctx(), s));
        EXPECT_EQ(ScriptedScene::phase.get(ctx(), s), 0u);
        EXPECT_EQ(ScriptedScene::mode.get(ctx(), s), mode);
        EXPECT_EQ(count_of(0x00138B20), mode == 0 ? 1u : 0u);
        if (mode == 0) {
            EXPECT_EQ(calls_to(0x00138B20)[0].a[0], 1u);
            EXPECT_EQ(calls_to(0x002E1CD0).at(0).a[0], 255u);
            EXPECT_EQ(calls_to(0x002E1C90).at(0).a[0], 0x00A60000u);
        }
    }
    // 0x300 is 768, the size in the expected message. A failed script buffer must stop the load at
    // once.
    g_fail_bytes = 0x300;
    EXPECT_DEATH(run(ctx(), func_001A6F00, s, 3380u, 0u), "func_001A6F00.*768-byte script of file 3380");
}

// Every kind of thing the scene can hold is set up once, and the set-up is repeated for each flags
// value because the destructor empties it all.
TEST_F(SceneObject, DestructorReleasesEveryHeldRecordAndFreesByItsFlags) {
    for (u32 flags : {1u, 0u, 0xFFFFFFFFu, 0x10000u}) {
        SCOPED_TRACE(flags);
        SetUp();
        // Two events in list A, one in B; a resource record, a pending picture, the picture list, bank 1.
        u32 e[3], nodes[3];
        for (u32 i = 0; i < 3; ++i) {
            e[i] = mem(SceneEvent::size);
            nodes[i] = object(24, 8, k_node_table);
            SceneEvent::node.set(ctx(), e[i], nodes[i]);
        }
        SceneEvent::next.set(ctx(), e[0], e[1]);
        ScriptedScene::list_a.set(ctx(), s, e[0]);
        ScriptedScene::list_b.set(ctx(), s, e[2]);
        u32 record = mem(24);
        // The record's two slot numbers, 11 and 12, must each be released before the pending
        // picture's 13.
        st<u32>(ctx(), record + 8, 11);
        st<u32>(ctx(), record + 16, 12);
        st<u32>(ctx(), s + 1672 + 4 * 5, record);
        u32 sprite = mem(400);
        st<s32>(ctx(), sprite + 12, -1);   // its own texture, none built
        st<s32>(ctx(), sprite + 396, 13);  // the resource slot of its image
        st<u32>(ctx(), s + 1096 + 4 * 65, sprite);
        u32 list = mem(32), nodes_block = mem(64);
        // The list points 16 bytes into its block, so the release has to step back and free the
        // start of the block, not this pointer.
        st<u32>(ctx(), list + 8, nodes_block + 16);
        ScriptedScene::pictures.set(ctx(), s, list);
        u32 bank = object(80, 72, k_bank_table);
        st<u32>(ctx(), s + 328, bank);
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_001A7360, s, flags), s);
        EXPECT_EQ(Task::vtable.get(ctx(), s), ScriptedScene::vt_main);
        EXPECT_EQ(count_of(slot_fn(k_node_table, 8)), 3u);
        // Every pointer must be 0 afterwards, so that nothing released can be reached through the
        // scene.
        for (u32 a : {124u, 128u, 1672u + 20, 1096u + 260, 840u, 328u}) EXPECT_EQ(ld<u32>(ctx(), s + a), 0u) << a;
        auto slots = calls_to(0x003219B0);
        ASSERT_EQ(slots.size(), 3u);
        EXPECT_EQ(slots[0].a[0], 11u);
        EXPECT_EQ(slots[1].a[0], 12u);
        EXPECT_EQ(slots[2].a[0], 13u);  // the pending picture's release
        // The slot number is set to -1 on release, which marks the sprite as holding none.
        EXPECT_EQ(ld<s32>(ctx(), sprite + 396), -1);
        EXPECT_EQ(calls_to(0x00100430).back().a[0], nodes_block);
        EXPECT_EQ(calls_to(slot_fn(k_bank_table, 8)).at(0).a[1], 1u);
        // The file member lies inside the scene, so its destructor is given -1 and must not free
        // it.
        EXPECT_EQ(calls_to(0x001575C0).at(0).a[1], 0xFFFFFFFFu);
        EXPECT_EQ(order_of({0x00321FC0, 0x001575C0, 0x001CB1F0}), (std::vector<u32>{0, 1, 2}));
        // Events go from the head on here, e[0] before e[1], because the scene walks its lists
        // itself. The bank is absent since its deletion is just recorded. The scene comes last,
        // and for flags 1 alone.
        std::vector<u32> freed{e[0], e[1], e[2], record, sprite, nodes_block, list};
        if (flags == 1) freed.push_back(s);
        EXPECT_EQ(g_freed, freed);
    }
    EXPECT_EQ(run(ctx(), func_001A7360, 0u, 1u), 0u);
}

}  // namespace

namespace guest {
GUEST_DECLARE_EU(func_001AA420);
GUEST_DECLARE_EU(func_001AA440);
GUEST_DECLARE_EU(func_001AA460);
GUEST_DECLARE_EU(func_001AA480);
GUEST_DECLARE_EU(func_001AA3E0);
GUEST_DECLARE_EU(func_001AA510);
GUEST_DECLARE_EU(func_001AA540);
}  // namespace guest

namespace {

// The accessors copy the two floats at +132 and +136 out to a pair and back again.
TEST_F(SceneObject, VirtualTableEntries) {
    // The pair accessors: out and back leaves the pair as it was.
    u32 o = mem(160), r = mem(8);
    st_f(ctx(), o + 132, 3.5f);
    st_f(ctx(), o + 136, -1.25f);
    run(ctx(), func_001AA420, r, o);
    run(ctx(), func_001AA440, o, r);
    EXPECT_EQ(ld_f(ctx(), r + 4), -1.25f);
    EXPECT_EQ(ld_f(ctx(), o + 132), 3.5f);
    EXPECT_EQ(ld_f(ctx(), o + 136), -1.25f);
    EXPECT_EQ(run(ctx(), func_001AA460, 0u), 0x00495A20u);
    u32 t = object(ChoiceWidget::size, 56, 6);
    run(ctx(), func_001AA480, t);
    EXPECT_EQ(calls_to(slot_fn(6, 104)).at(0).a[0], t);
    // Added here because the shared set-up has no fake for this address.
    fake(0x00228710, recording_fake);
    run(ctx(), func_001AA3E0, t, 9u);
    EXPECT_EQ(calls_to(0x00228710).at(0).a[1], 9u);
    // The adjusting entries hand the full object on with the flags untouched: the choice window's
    // destructor cleans the whole object up and frees it.
    g_freed.clear();
    // The entry receives the address 60 bytes into the object and must take those 60 off before it
    // calls the destructor; otherwise the wrong address would be cleaned up and freed.
    run(ctx(), func_001AA510, t + 60, 1u);
    EXPECT_EQ(calls_to(0x00226380).at(0).a[0], t);
    EXPECT_EQ(g_freed.back(), t);
    g_freed.clear();
    // The scene was not constructed in this test, so its main table can only come from the
    // destructor, reached through the same step back of 60.
    run(ctx(), func_001AA540, s + 60, 1u);
    EXPECT_EQ(Task::vtable.get(ctx(), s), ScriptedScene::vt_main);
    EXPECT_EQ(g_freed.back(), s);
}

}  // namespace
