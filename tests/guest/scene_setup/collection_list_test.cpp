// The category list: texts with the locked placeholder, choosability, the item pass and the marks;
// the per-frame marks over the unlock flags; the member release and the backdrop destructor.
#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Runs the list builder func_002CF600, the per-frame mark update func_002CF400 and two release
// routines on a task made by hand, with their callees faked, and checks what they store and whom
// they call. SetUp lays out the slots, text data and frame records that the builder reaches
// through the task. The builder leaves its texts, list widget and marks in the task, and the mark
// update starts from those, so its tests call build first. Results are read from guest memory and
// from the call log, which a test clears when earlier calls would spoil a count.
GUEST_DECLARE2(func_002CF600, 0x002CF600, 0x002D28E0);
GUEST_DECLARE2(func_002CF400, 0x002CF400, 0x002D26E0);
GUEST_DECLARE_EU(func_002D2690);
GUEST_DECLARE_EU(func_002D2830);
GUEST_DECLARE_EU(func_002CF340);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_items_setup = 0x00224050, k_array = 0x00102580, k_position = 0x0014E770, k_alpha = 0x00162CD0;
// A slot's byte offset is added to these bases to name a faked virtual call: slot 112 of a mark's
// table is logged as 0x00071000 + 112 = 0x00071070. The bases lie 0x1000 apart, so the address
// alone tells which kind of object was called.
constexpr u32 k_widget_vt = 0x00070000, k_mark_vt = 0x00071000, k_root_vt = 0x00072000, k_item_vt = 0x00073000;
constexpr u32 k_widget_table = 0x00074000, k_mark_table = 0x00074200, k_root_table = 0x00074400,
              k_item_table = 0x00074600;

class CollectionListTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100320, 0x00100530, 0x00100430, 0x00321A60, 0x002265B0, k_items_setup, 0x0013BA20, k_array,
              0x0014E900, k_position, 0x00162D00, 0x00162CF0, 0x00162CE0, k_alpha, 0x00311B10, 0x003110C0,
              0x003138F0, 0x00139F30});
        table(k_widget_table, k_widget_vt);
        table(k_mark_table, k_mark_vt);
        table(k_root_table, k_root_vt);
        table(k_item_table, k_item_vt);
        on(0x00100320, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // The array construction writes the header and gives each mark its tables and RootObject.
        on(k_array, [this](GuestContext* c) {
            u32 block = arg<0>(c), count = arg<4>(c);
            st<u32>(c, block + 4, count);
            for (u32 r = 0; r < count; ++r) {
                u32 m = block + 16 + 384 * r;
                st<u32>(c, m + 8, k_mark_table);
                u32 root = mem(32);
                st<u32>(c, m + 12, root);
                st<u32>(c, root + 16, k_root_table);
            }
            return block + 16;
        });
        // The widget's item records and choosable bytes, as its set-up would leave them.
        on(k_items_setup, [this](GuestContext* c) {
            u32 w = arg<0>(c), items = mem(528 * 8), choosable = mem(8);
            memset(g_ram + choosable, 1, 8);
            for (u32 k = 0; k < 8; ++k) {
                st<u32>(c, items + 528 * k + 8, k_item_table);
                // Both bytes start at 1, so an item the pass has changed to 0x0102 can be told
                // from one it left alone.
                st<u16>(c, items + 528 * k + 488, 0x0101);
            }
            st_f(c, items + 436, 20.0f);
            st<u32>(c, w + 140, items);
            st<u32>(c, w + 188, choosable);
            return 0u;
        });
        // The texts' data: text k at data + 2 * (100 + k).
        data_ = mem(1024);
        // Each entry holds a text's start as a count of halfwords from data_, after one leading
        // halfword. Text 10 has 110 at data_ + 22 and so starts at data_ + 220, which is what
        // text(10) returns.
        for (u32 k = 0; k < 200; ++k) st<u16>(ctx(), data_ + 2 + 2 * k, 100 + k);
        on(0x00321A60, [this](GuestContext*) { return data_; });
        task_ = mem(192);
        u32 res = mem(60), slots = mem(8), frames = mem(8), frame_table = mem(128);
        st<u32>(ctx(), slots + 4, 77);
        CollectionResources::slots.set(ctx(), res, slots);
        CollectionResources::load_arg.set(ctx(), res, 0x1616);
        CollectionResources::frames.set(ctx(), res, frames);
        st<u32>(ctx(), frames, frame_table);
        st<u16>(ctx(), frame_table + 64 + 52, 24);
        st<u16>(ctx(), frame_table + 64 + 54, 16);
        frame_ = frame_table + 64;
        CollectionTask::resources.set(ctx(), task_, res);
        CollectionTask::screen_a.set(ctx(), task_, 0x00D20000);
    }
    // Returns the number of rows listed. A states of 0 lists every entry; otherwise it points at
    // one 32-bit state per entry, counted from 0 and not from first.
    u32 build(u32 first, u32 count, u32 states, u32 rows, u32 cursor, u32 pass) {
        return run(ctx(), func_002CF600, task_, first, count, states, rows, cursor, pass);
    }
    u32 text(u32 k) { return data_ + 2 * (100 + k); }
    u32 data_ = 0, task_ = 0, frame_ = 0;
};

TEST_F(CollectionListTest, TheListShowsEntriesAndLockedPlaceholders) {
    // The Japanese build (placeholder 75) needs its callees' Japanese records, not built yet.
    for (int release : {0}) {
        select(release);
        g_calls.clear();
        u32 states = mem(16);
        // Entry 12 has state 0 and takes no row, so entries 10, 11 and 13 become rows 0, 1 and 2
        // and the result is 3. Row 1 shows text 61 in place of its own text 11.
        const s32 s[4] = {2, 1, 0, 2};  // available, locked, left out, available
        for (u32 i = 0; i < 4; ++i) st<s32>(ctx(), states + 4 * i, s[i]);
        EXPECT_EQ(build(10, 4, states, 3, 0x10002, 0), 3u);
        u32 texts = CollectionTask::texts.get(ctx(), task_);
        u32 placeholder = release == 0 ? 61 : 75;
        EXPECT_EQ(ld<u32>(ctx(), texts + 0), text(10));
        EXPECT_EQ(ld<u32>(ctx(), texts + 4), text(placeholder));
        EXPECT_EQ(ld<u32>(ctx(), texts + 8), text(13));
        EXPECT_EQ(ld<u32>(ctx(), texts + 12), 0u);
        EXPECT_EQ(ld<u32>(ctx(), texts + 16), 0u);
        EXPECT_EQ(calls_to(0x00321A60).at(0).a[0], 77u);
        u32 w = CollectionTask::list.get(ctx(), task_);
        EXPECT_EQ(ld<u32>(ctx(), w + 56), 0x004CD450u);
        EXPECT_EQ(ld<u32>(ctx(), w + 72), 0x004CD4A0u);
        Call setup = calls_to(k_items_setup).at(0);
        EXPECT_EQ(setup.a[1], texts);
        EXPECT_EQ(setup.a[2], 0u);  // no package at +20: laid out without it
        EXPECT_EQ(setup.a[5], 3u);
        EXPECT_EQ(setup.a[6], 0x1616u);
        // Of the cursor argument 0x10002 only the low half, 2, arrives here.
        EXPECT_EQ(calls_to(0x0013BA20).at(0).a[1], 2u);
        // These bytes go by row, not by entry: entry 13 is row 2. The set-up fake fills them with
        // 1, so the 0 in row 1 must be written by the builder after the set-up call.
        u32 choosable = ld<u32>(ctx(), w + 188);
        EXPECT_EQ(ld<u8>(ctx(), choosable + 0), 1u);
        EXPECT_EQ(ld<u8>(ctx(), choosable + 1), 0u);
        EXPECT_EQ(ld<u8>(ctx(), choosable + 2), 1u);
        EXPECT_TRUE(calls_to(k_item_vt + 36).empty());
        // Three marks, hidden, white, sized by the second frame.
        Call arr = calls_to(k_array).at(0);
        EXPECT_EQ(arr.a[3], 384u);
        EXPECT_EQ(arr.a[4], 3u);
        EXPECT_EQ(arr.a[1], release == 0 ? 0x0014E400u : 0x0014E610u);
        // Three marks of 384 bytes and a 16-byte header make 1168 bytes.
        EXPECT_EQ(calls_to(0x00100530).back().a[0], 3 * 384 + 16u);
        u32 marks = CollectionTask::marks.get(ctx(), task_);
        for (u32 r = 0; r < 3; ++r) {
            u32 m = marks + 384 * r;
            EXPECT_EQ(ld<u32>(ctx(), m + 160), frame_);
            EXPECT_EQ(ld_f(ctx(), m + 164), 24.0f);
            EXPECT_EQ(ld_f(ctx(), m + 184), 16.0f);
        }
        EXPECT_EQ(calls_to(k_mark_vt + 112).at(0).a[1], 0x00D20000u + 672);
        EXPECT_EQ(calls_to(k_root_vt + 28).size(), 3u);
        EXPECT_EQ(calls_to(k_alpha).size(), 3u);
        EXPECT_EQ(calls_to(k_alpha).at(0).f12, 1.0f);
    }
}

TEST_F(CollectionListTest, WithoutStatesEveryEntryIsListedAndTheItemPassRuns) {
    u32 pkg = mem(32), offsets = mem(128);
    st<u32>(ctx(), pkg + 24, 0x00D30000);
    st<u32>(ctx(), pkg + 20, offsets);
    // The package keeps a base at +24 and an offset table at +20. Entry 21 is 0x440, so the set-up
    // must be handed 0x00D30000 + 0x440 = 0x00D30440.
    st<u32>(ctx(), offsets + 4 * 21, 0x440);
    CollectionResources::package.set(ctx(), CollectionTask::resources.get(ctx(), task_), pkg);
    EXPECT_EQ(build(5, 2, 0, 2, 0, 1), 2u);
    u32 texts = CollectionTask::texts.get(ctx(), task_);
    EXPECT_EQ(ld<u32>(ctx(), texts + 0), text(5));
    EXPECT_EQ(ld<u32>(ctx(), texts + 4), text(6));
    EXPECT_EQ(calls_to(k_items_setup).at(0).a[2], 0x00D30440u);
    u32 items = ld<u32>(ctx(), CollectionTask::list.get(ctx(), task_) + 140);
    EXPECT_EQ(ld<u16>(ctx(), items + 488), 0x0102u);
    EXPECT_EQ(ld<u16>(ctx(), items + 528 + 488), 0x0102u);
    // The pass stops at the two rows listed, not at the eight items the fake makes, so item 2
    // keeps its first value.
    EXPECT_EQ(ld<u16>(ctx(), items + 2 * 528 + 488), 0x0101u);
    EXPECT_EQ(calls_to(k_item_vt + 36).size(), 2u);
}

TEST_F(CollectionListTest, MarksFollowTheUnviewedFlagsOfTheRowsShown) {
    struct Case {
        // The offset of the category's first flag byte is base, picked by the high byte of state:
        // 0x0A03 reads from 123 on, and its 03 adds nothing.
        u32 state, base;
        int release;
    } cases[] = {{0x0A03, 123, 0}, {0x0C00, 175, 0}, {0x0D00, 0, 0}, {0x0800, 62, 0}};
    for (const Case& k : cases) {
        select(k.release);
        build(0, 6, 0, 3, 0, 0);
        u32 w = CollectionTask::list.get(ctx(), task_);
        // The list is scrolled by two, so row r shows entry r + 2. For state 0x0C00, row 0 reads
        // flag byte 175 + 2 = 177.
        st<u16>(ctx(), w + 150, 2);
        st<u16>(ctx(), w + 170, 3);
        on(0x00311B10, [](GuestContext* c) { return (u32)ld<u16>(c, arg<0>(c) + 170); });  // as the widget query reads it
        // The builder puts 0x004CD450 here. The test's table replaces it so that slots 132 and 156
        // reach the fakes below, and this has to come after build, which would overwrite it.
        st<u32>(ctx(), w + 56, k_widget_table);
        u32 pos = mem(16);
        st_f(ctx(), pos + 0, 100.0f);
        st_f(ctx(), pos + 4, 50.0f);
        st_f(ctx(), pos + 8, 1.0f);
        on(k_widget_vt + 132, [pos](GuestContext*) { return pos; });
        on(k_widget_vt + 156, [](GuestContext* c) { return c->fpr[0] = 0.5f, 0u; });
        u32 flags = is_jp() ? 0x00540AB0u : 0x00539C30u;
        memset(g_ram + flags, 0, 256);
        // The bit of value 4 decides: 0x05 and 0x04 both give the root's slot 28 a 0, while 0x01
        // gives it a 1, which hides the mark.
        st<u8>(ctx(), flags + k.base + 2 + 0, 0x05);  // row 0: not viewed yet
        st<u8>(ctx(), flags + k.base + 2 + 2, 0x04);  // row 2 too
        st<u8>(ctx(), flags + k.base + 2 + 1, 0x01);  // row 1: viewed
        std::vector<f32> ys;
        // The log keeps the pointer but not the vector behind it, so y is copied out while the
        // call runs.
        on(k_position, [&ys](GuestContext* c) { return ys.push_back(ld_f(c, arg<1>(c) + 4)), 0u; });
        g_calls.clear();
        run(ctx(), func_002CF400, task_, k.state);
        auto vis = calls_to(k_root_vt + 28);
        ASSERT_EQ(vis.size(), 3u);
        EXPECT_EQ(vis[0].a[1], 0u) << k.state;
        EXPECT_EQ(vis[1].a[1], 1u) << k.state;
        EXPECT_EQ(vis[2].a[1], 0u) << k.state;
        // With 50 from the widget and 20 from item 0, y is 50 + 20 * (row + 1): 70 for row 0 and
        // 110 for row 2. Row 1 would be at 90, but a hidden mark is not positioned, though it
        // still gets its alpha and its slot 36 call.
        EXPECT_EQ(ys, (std::vector<f32>{70.0f, 110.0f}));
        auto alphas = calls_to(k_alpha);
        ASSERT_EQ(alphas.size(), 3u);
        EXPECT_EQ(alphas[0].f12, 0.5f);
        EXPECT_EQ(calls_to(k_mark_vt + 36).size(), 3u);
    }
}

TEST_F(CollectionListTest, MarksWalkNoMoreRowsThanTheBuilderMade) {
    build(0, 6, 0, 2, 0, 0);
    u32 w = CollectionTask::list.get(ctx(), task_);
    st<u32>(ctx(), w + 56, k_widget_table);
    // The widget reports 5 rows while the builder made 2 marks. The smaller count must win, since
    // going on to row 2 would read past the array.
    on(0x00311B10, [](GuestContext*) { return 5u; });
    u32 pos = mem(16);
    on(k_widget_vt + 132, [pos](GuestContext*) { return pos; });
    g_calls.clear();
    run(ctx(), func_002CF400, task_, 0x0800u);
    EXPECT_EQ(calls_to(k_root_vt + 28).size(), 2u);
    // No list open: nothing.
    CollectionTask::list.set(ctx(), task_, 0);
    g_calls.clear();
    run(ctx(), func_002CF400, task_, 0x0800u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CollectionListTest, MemberReleaseInOrderAndTwice) {
    u32 t = mem(192);
    g_calls.clear();
    run(ctx(), func_002D2690, t);
    // With no member set the release still makes this one call, so the handle at +128 is passed on
    // without a null check.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].address, 0x003110C0u);
    EXPECT_EQ(g_calls[0].a[1], 1u);
    // Every member, each through its own slot; the picture's handle by its release.
    struct Member {
        // The task holds the object at offset, the object holds its table at vt, and slot is the
        // entry that deletes it. The rows stand in the order the release must follow, as the
        // deleted list is compared with them whole.
        u32 offset, vt, slot;
    } members[] = {{104, 28, 8}, {124, 0, 152}, {132, 8, 8}, {120, 176, 8}, {116, 176, 8}, {112, 176, 8},
                   {108, 176, 8}, {60, 8, 8}, {136, 56, 44}, {184, 56, 44}};
    std::vector<u32> objects;
    for (const Member& m : members) {
        u32 o = mem(256);
        st<u32>(ctx(), o + m.vt, k_widget_table);
        st<u32>(ctx(), t + m.offset, o);
        objects.push_back(o);
    }
    st<u32>(ctx(), t + 128, 0x00D40000);
    u32 sounds = mem(12);
    st<u32>(ctx(), t + 188, sounds);
    g_calls.clear();
    g_freed.clear();
    run(ctx(), func_002D2690, t);
    std::vector<u32> deleted;
    // The objects share one table, so the first argument tells them apart. The address range
    // leaves out the direct calls for +128 and +188, whose place in the order is not checked.
    for (const Call& c : g_calls)
        if (c.address >= k_widget_vt && c.address < k_widget_vt + 0x100) {
            EXPECT_EQ(c.a[1], 1u);
            deleted.push_back(c.a[0]);
        }
    EXPECT_EQ(deleted, objects);
    EXPECT_EQ(calls_to(0x003110C0).at(0).a[0], 0x00D40000u);
    EXPECT_EQ(calls_to(0x003138F0).at(0).a[0], sounds);
    EXPECT_EQ(g_freed, std::vector<u32>{sounds});
    // Fields from +64 to +100 are passed over. The others must end up null, or a second release
    // would delete the same objects again.
    for (u32 at = 60; at < 192; at += 4)
        if (at == 60 || at >= 104) { EXPECT_EQ(ld<u32>(ctx(), t + at), 0u) << at; }
    EXPECT_EQ(run(ctx(), func_002CF340), 0x004B28F8u);
}

TEST_F(CollectionListTest, BackdropDestructorFlags) {
    for (u32 flags : {0u, 1u, 3u}) {
        g_calls.clear();
        g_freed.clear();
        u32 o = mem(84);
        EXPECT_EQ(run(ctx(), func_002D2830, o, flags), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 56), 0x004E0550u);
        EXPECT_EQ(ld<u32>(ctx(), o + 20), 0x004E0558u);
        EXPECT_EQ(ld<u32>(ctx(), o + 36), 0x004E0564u);
        // The inner destructor gets 0 whatever the flags are, so the block is freed once, by the
        // outer one. Both 1 and 3 free it.
        EXPECT_EQ(calls_to(0x00139F30).at(0).a[1], 0u);
        EXPECT_EQ(g_freed.size(), flags != 0 ? 1u : 0u);
    }
}

}  // namespace
}  // namespace fe_test
