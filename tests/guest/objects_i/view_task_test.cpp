// The view task's life (construct, start under a parent or at the top level, refresh running
// and paused, the global time reset, destruction through each entry) and its name table's
// interning, limits and destructor.
#include <cstring>

#include "tests/guest/objects_i/oi_fixture.h"

namespace {

using namespace guest;
using namespace oi_test;

// Runs a view through construction, start, refresh, reset and destruction, then works on the name
// table that the start creates. The start needs a constructed view: it hangs the view's time node
// at +60 under the default node, hands the view to a task start routine and leaves the table's
// address at +120. The clock at +112 is advanced by the refresh and set by the reset. The
// destructor gives back the pool, the table and then the view, and g_freed keeps that order.
constexpr u32 k_root_freeze = 0x005239BC;
// This node starts 88 bytes after the one at 0x005239A0; k_root_freeze is the field at +28 of that
// first node.
constexpr u32 k_default_node = 0x005239F8;

class ViewTaskTest : public ObjectsITest {
protected:
    void SetUp() override {
        ObjectsITest::SetUp();
        st<u32>(ctx(), k_default_node + 12, k_class_table);  // default_time_node takes nodes at slot +12
        recording_slots(0x004C8AE0);                        // the TimeNode table: slot +20 takes it out
        // The view's destructor releases the name table through this slot, so the slot must hold
        // the real destructor for the pool to be freed as well.
        st<u32>(ctx(), NameTable::vt + NameTable::slot_delete, 0x001CB2E0);
    }
    // Constructs first, then starts; the view returned has its name table at +120 and its clock at
    // 0.
    u32 started(u32 parent = 0) {
        u32 view = mem(124);
        run(func_001CB380, view, parent);
        run(func_001CB0F0, view);
        return view;
    }
};

TEST_F(ViewTaskTest, StartHangsTheNodeStartsTheTaskAndMakesTheNameTable) {
    struct Case {
        u32 parent;
        u32 start_fn;
        u32 start_a0;
    } cases[] = {{0, 0x0013A4F0, 0x00DD0000}, {0x00C80000, 0x0013A470, 0x00C80000}};
    // Without a parent the view is started through 0x0013A4F0, with one through 0x0013A470 and the
    // parent as a0; a1 is the view in both.
    for (const Case& c : cases) {
        g_calls.clear();
        u32 view = mem(124);
        // A stale 55 shows that the clock is really zeroed by the end of the start and was not
        // just zero memory.
        st_f(ctx(), view + 112, 55.0f);
        EXPECT_EQ(run(func_001CB380, view, c.parent), view);
        EXPECT_EQ(calls_to(0x0013A040)[0].a1, 1536u);
        EXPECT_EQ(ld<u32>(ctx(), view + 56), ViewTask::vt_main);
        EXPECT_EQ(ld<u32>(ctx(), view + 20), ViewTask::vt_items);
        EXPECT_EQ(ld<u32>(ctx(), view + 36), ViewTask::vt_links);
        EXPECT_EQ(ld<u32>(ctx(), view + 72), ViewTask::vt_node);
        EXPECT_EQ(ld_f(ctx(), view + 80), 1.0f);
        EXPECT_EQ(ld<u8>(ctx(), view + 108), 1);
        EXPECT_EQ(ld<u32>(ctx(), view + 120), 0u);

        st_f(ctx(), view + 84, 3.0f);  // a delta left from before
        run(func_001CB0F0, view);
        EXPECT_EQ(ld_f(ctx(), view + 84), 0.0f);
        EXPECT_EQ(ld_f(ctx(), view + 112), 0.0f);
        auto hung = calls_to(k_slot_fns + 12);
        ASSERT_EQ(hung.size(), 1u);
        EXPECT_EQ(hung[0].a0, k_default_node);
        // The node handed over is the part at view + 60, whose vtable pointer at +12 is the word
        // at view + 72.
        EXPECT_EQ(hung[0].a1, view + 60);
        auto start = calls_to(c.start_fn);
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].a0, c.start_a0);
        EXPECT_EQ(start[0].a1, view);

        u32 table = ld<u32>(ctx(), view + 120);
        ASSERT_NE(table, 0u);
        EXPECT_EQ(NameTable::vtable.get(ctx(), table), NameTable::vt);
        // The 256 slots fill +12 to +1035 of the 1040-byte table. An unused slot is 0, so they
        // must be cleared before the first name is looked up.
        for (u32 i = 0; i < 256; ++i) ASSERT_EQ(ld<u32>(ctx(), table + 12 + 4 * i), 0u) << i;
        EXPECT_EQ(calls_to(0x00100530)[0].a0, 8192u);
        u32 pool = NameTable::pool.get(ctx(), table);
        EXPECT_NE(pool, 0u);
        EXPECT_EQ(NameTable::cursor.get(ctx(), table), pool);
        EXPECT_EQ(NameTable::used.get(ctx(), table), 0u);
    }
}

TEST_F(ViewTaskTest, RefreshAdvancesTheClockOrHoldsTheTreeFrozen) {
    u32 view = started();
    struct Step {
        u8 paused;
        f32 delta;
        f32 clock;
        f32 freeze;
    } steps[] = {
        {0, 1.0f, 16.666666f, 0.0f},
        {1, 1.0f, 16.666666f, 300.0f},
        {1, 2.0f, 16.666666f, 300.0f},
        {0, 2.0f, 16.666666f + 33.333332f, 0.0f},
        {0, 8.0f, 16.666666f + 33.333332f + 133.33333f, 0.0f},
    };
    // A delta of 1 adds 16.666666 (1000 / 60) to the clock, so 2 adds 33.33 and 8 adds 133.33.
    // While paused the delta is ignored and the root freeze is held at 300; the first running
    // refresh takes it back to 0.
    for (const Step& s : steps) {
        st<u8>(ctx(), view + 116, s.paused);
        st_f(ctx(), view + 84, s.delta);
        // Neither 0 nor 300, so the value found afterwards must have been written by the refresh.
        st_f(ctx(), k_root_freeze, 5.0f);
        run(func_001CB0A0, view);
        EXPECT_FLOAT_EQ(ld_f(ctx(), view + 112), s.clock);
        EXPECT_EQ(ld_f(ctx(), k_root_freeze), s.freeze);
        run(func_001CB090, view);
        EXPECT_FLOAT_EQ(ctx()->fpr[0], s.clock);
    }
}

TEST_F(ViewTaskTest, TheGlobalResetEndsWindowsAndFreezesAndSetsTheClock) {
    u32 view = started();
    st<u8>(ctx(), view + 116, 1);
    for (u32 node : {0x005239A0u, k_default_node}) {
        st<u32>(ctx(), node, 0x11111111);  // links and vptr stay
        for (u32 off = 16; off <= 40; off += 4) st_f(ctx(), node + off, 7.0f);
        // The loop above has also written a float over +32, so this byte has to be set after it.
        st<u8>(ctx(), node + 32, 1);
    }
    st<u32>(ctx(), k_default_node + 12, k_class_table);
    // The first float argument travels in register 12; the reset stores it as the new clock.
    ctx()->fpr[12] = 250.0f;
    run(func_001CB020, view);
    for (u32 node : {0x005239A0u, k_default_node}) {
        EXPECT_EQ(ld<u32>(ctx(), node), 0x11111111u);
        EXPECT_EQ(ld_f(ctx(), node + 20), 1.0f);
        for (u32 off : {16u, 24u, 28u, 36u, 40u}) EXPECT_EQ(ld_f(ctx(), node + off), 0.0f) << off;
        EXPECT_EQ(ld<u8>(ctx(), node + 32), 0);
    }
    EXPECT_EQ(ld<u32>(ctx(), k_default_node + 12), k_class_table);
    EXPECT_EQ(ld_f(ctx(), view + 112), 250.0f);
    EXPECT_EQ(ld<u8>(ctx(), view + 116), 1);  // the pause byte is left alone
}

TEST_F(ViewTaskTest, DestructionReleasesTheTableTakesTheNodeOutAndFreesWhenAsked) {
    // The field adjust is the offset of the part an entry belongs to: the entry gets that inner
    // address and returns the whole view. Of the flags 0, 1, 0x8001 and 0x10000 just 1 frees, as
    // the low 16 bits must be above zero when read as signed.
    struct Case {
        bool start;
        GuestFunction entry;
        u32 adjust;
        u32 flags;
        bool freed;
    } cases[] = {
        {true, func_001CB1F0, 0, 1, true},     {true, func_001CB610, 4, 0, false},
        {false, func_001CB620, 24, 1, true},   {true, func_001CB630, 60, 0x8001, false},
        {false, func_001CB1F0, 0, 0x10000, false},
    };
    for (const Case& c : cases) {
        u32 view = mem(124);
        run(func_001CB380, view, 0u);
        if (c.start) run(func_001CB0F0, view);
        // Both addresses are read now, because the destructor clears +120 and frees the table that
        // holds the pool's address.
        u32 table = ld<u32>(ctx(), view + 120);
        u32 pool = table ? NameTable::pool.get(ctx(), table) : 0;
        // Cleared so that the main vtable found later has to come from the destructor.
        st<u32>(ctx(), view + 56, 0);
        g_calls.clear();
        g_freed.clear();
        EXPECT_EQ(run(c.entry, view + c.adjust, c.flags), view);
        EXPECT_EQ(ld<u32>(ctx(), view + 56), ViewTask::vt_main);
        EXPECT_EQ(ld<u32>(ctx(), view + 120), 0u);
        EXPECT_EQ(ld<u32>(ctx(), view + 72), 0x004C8AC0u);
        auto out = calls_to(k_slot_fns + 20);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].a0, view + 60);
        auto base = calls_to(0x00139F30);
        ASSERT_EQ(base.size(), 1u);
        // The base destructor gets flags 0 and so leaves the block alone; the view is freed once,
        // after the pool and the table.
        EXPECT_EQ(base[0].a1, 0u);
        std::vector<u32> freed;
        if (c.start) freed = {pool, table};  // the pool, then the table through its slot +8
        if (c.freed) freed.push_back(view);
        EXPECT_EQ(g_freed, freed);
    }
    EXPECT_EQ(run(func_001CB1F0, 0u, 1u), 0u);
}

TEST_F(ViewTaskTest, AMissingNameTableOrPoolEndsTheStart) {
    // 1040 bytes is the table and 8192 its pool; the size in the message tells which of the two
    // requests failed.
    for (u32 bytes : {1040u, 8192u}) {
        g_fail_bytes = bytes;
        u32 view = mem(124);
        run(func_001CB380, view, 0u);
        EXPECT_DEATH(run(func_001CB0F0, view), "view task start: no .* of " + std::to_string(bytes) + " bytes");
    }
}

class NameTableTest : public ViewTaskTest {
protected:
    // Each call starts a new view, so two calls in one test give two separate tables.
    u32 table() { return ld<u32>(ctx(), started() + 120); }
};

TEST_F(NameTableTest, EqualTextsShareOneCopy) {
    u32 t = table(), pool = NameTable::pool.get(ctx(), t);
    struct Case {
        const char* name;
        u32 stored;  // offset in the pool
        u32 cursor;  // the cursor's offset afterwards
    } cases[] = {
        {"abc", 0, 4}, {"abc", 0, 4}, {"", 4, 5}, {"ABC", 5, 9}, {"", 4, 9}, {"abcd", 9, 14}, {"ABC", 5, 14},
    };
    // The first "abc" takes 4 bytes with its terminator, so the empty name is stored at 4 and
    // "ABC" at 5. A repeat returns the old offset and moves nothing. Case counts, so "ABC" gets
    // its own copy.
    for (const Case& c : cases) {
        u32 copy = run(func_001CAF10, t, text(c.name));
        EXPECT_EQ(copy, pool + c.stored) << c.name;
        EXPECT_STREQ((const char*)g_ram + copy, c.name);
        EXPECT_EQ(NameTable::cursor.get(ctx(), t), pool + c.cursor) << c.name;
        EXPECT_EQ(NameTable::used.get(ctx(), t), c.cursor) << c.name;
    }
    u32 want_slots[] = {pool, pool + 4, pool + 5, pool + 9, 0};  // in the order first met
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), t + 12 + 4 * i), want_slots[i]) << i;

    // The destructor with flags 0 empties the table and keeps the block.
    g_freed.clear();
    EXPECT_EQ(run(func_001CB2E0, t, 0u), t);
    EXPECT_EQ(g_freed, std::vector<u32>{pool});
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(ld<u32>(ctx(), t + 12 + 4 * i), 0u);
    EXPECT_EQ(NameTable::pool.get(ctx(), t), 0u);
    EXPECT_EQ(NameTable::cursor.get(ctx(), t), 0u);
    EXPECT_EQ(NameTable::vtable.get(ctx(), t), NameTable::vt);
    EXPECT_EQ(run(func_001CB2E0, 0u, 1u), 0u);
}

// The game guards neither limit: a name past 256 or past the pool is refused with 0.
TEST_F(NameTableTest, ANewNameIsRefusedAtEitherLimit) {
    u32 t = table(), pool = NameTable::pool.get(ctx(), t);
    char name[8];
    for (u32 i = 0; i < 256; ++i) {
        snprintf(name, sizeof name, "n%u", i);
        ASSERT_NE(run(func_001CAF10, t, text(name)), 0u) << i;
    }
    u32 used = NameTable::used.get(ctx(), t);
    // The 256 names use 30 + 360 + 780 = 1170 bytes, far below the pool's 8192, so it is the lack
    // of a slot that refuses this one.
    EXPECT_EQ(run(func_001CAF10, t, text("one more")), 0u);
    EXPECT_EQ(NameTable::used.get(ctx(), t), used);
    EXPECT_EQ(run(func_001CAF10, t, text("n7")), pool + 21);  // "n0" to "n6" take 3 bytes each

    u32 t2 = table(), pool2 = NameTable::pool.get(ctx(), t2);
    static char big[4096];
    for (char c : {'a', 'b'}) {
        memset(big, c, 4095);
        big[4095] = 0;
        ASSERT_NE(run(func_001CAF10, t2, text(big)), 0u);
    }
    // Two texts of 4095 characters and a terminator fill 2 x 4096 = 8192 bytes; an exact fit is
    // accepted.
    EXPECT_EQ(NameTable::used.get(ctx(), t2), 8192u);
    EXPECT_EQ(run(func_001CAF10, t2, text("")), 0u);  // not even a terminator is left
    // The buffer still holds the b's, stored second at 4096. The search has to come before the
    // check of the room left, or this name would be refused too.
    EXPECT_EQ(run(func_001CAF10, t2, text(big)), pool2 + 4096);  // a known name still costs nothing
    EXPECT_EQ(NameTable::cursor.get(ctx(), t2), pool2 + 8192);
}

}  // namespace
