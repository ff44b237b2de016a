// The resource slot table and the slot-index lists over fake archive files.
#include "tests/guest/base_objects/slot_fixture.h"

namespace {

using namespace guest;
using namespace slot_test;
using Calls = std::vector<std::string>;

// The table is created after the base SetUp, which zeroes the table pointer and restarts the heap.
// acquire returns the slot index, or -1 when no slot is given.
class SlotTable : public SlotTest {
protected:
    void SetUp() override {
        SlotTest::SetUp();
        run(func_00322000);
    }
    s32 acquire(u32 file, u32 option = 0) { return (s32)run(func_00321EA0, file, option); }
};

// The table pointer points past a 16-byte header that holds the element size, 20, and the count,
// 24. Creation has to clear the records itself, since the fake heap hands out memory filled with
// 0xCD.
TEST_F(SlotTable, CreateBuildsTwentyFourFreeRecordsAfterTheArrayHeader) {
    u32 table = ld<u32>(ctx(), resource_slot_table_ptr);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(ld<u32>(ctx(), table - 16), 20u);
    EXPECT_EQ(ld<u32>(ctx(), table - 12), 24u);
    for (s32 i = 0; i < 24; ++i) {
        EXPECT_EQ(loader(i), 0u);
        EXPECT_EQ(refs(i), 0);
        EXPECT_EQ(ResourceSlotTable::user.get(ctx(), record(i)), 0);
    }
    run(func_00322000);  // a second create keeps the table
    EXPECT_EQ(ld<u32>(ctx(), resource_slot_table_ptr), table);
}

// Acquiring a file that a record already holds raises its reference count and starts no second
// read, so the count of slots in use stays at 1. A new file takes the first free record and is
// opened, read into its buffer and polled once.
TEST_F(SlotTable, AcquireSharesAHeldFileAndLoadsTheRestOnce) {
    EXPECT_EQ(acquire(7), 0);
    u32 data = ResourceSlotTable::data.get(ctx(), record(0));
    EXPECT_EQ(g_calls, (Calls{"open 7", "read " + std::to_string(data), "busy 7"}));
    EXPECT_EQ(acquire(7), 0);
    EXPECT_EQ(refs(0), 2);
    EXPECT_EQ(in_use(), 1);
    EXPECT_EQ(acquire(9, 1), 1);
    EXPECT_EQ(in_use(), 2);
    // The walk stops at the first free record: with slot 0 freed, file 9 is read again there.
    run(func_003219B0, 0u);
    run(func_003219B0, 0u);
    EXPECT_EQ(in_use(), 1);
    EXPECT_EQ(acquire(9), 0);
    EXPECT_EQ(refs(0), 1);
    // Record 1 still holds file 9 as well, so the same file now sits in two records, each with its
    // own references.
    EXPECT_EQ(ResourceSlotTable::file.get(ctx(), record(1)), 9);
    // Asks for the file number behind a slot; the slot -1 answers 0.
    EXPECT_EQ(run(func_00321F90, 1u), 9u);
    EXPECT_EQ(run(func_00321F90, (u32)-1), 0u);
}

// File 0 stands for no file. Files 1 to 24 fill slots 0 to 23 in order, and the next one gets -1
// before any loader call is made.
TEST_F(SlotTable, FileZeroAndAFullTableGiveNoSlot) {
    EXPECT_EQ(acquire(0), -1);
    EXPECT_EQ(in_use(), 0);
    for (u32 f = 1; f <= 24; ++f) ASSERT_EQ(acquire(f), (s32)f - 1);
    g_calls.clear();
    EXPECT_EQ(acquire(25), -1);
    EXPECT_EQ(in_use(), 24);
    EXPECT_TRUE(g_calls.empty());
}

// A poll answers 1 while a read runs. For a finished read it closes and deletes the loader and
// clears it in the record, while the data buffer stays and is still returned afterwards.
TEST_F(SlotTable, PollingCompletesFinishedReadsUpToTheFirstRunningOne) {
    acquire(1);
    acquire(2);
    acquire(3);
    u32 data = ResourceSlotTable::data.get(ctx(), record(0));
    EXPECT_EQ(run(func_00321A60, 0u), data);  // the buffer while its read runs
    EXPECT_EQ(run(func_00321BE0, 0u), 1u);
    finish(0);
    // Slots 0 and 2 are finished and slot 1 is left running between them, which is what tells the
    // two ways of walking the table apart.
    finish(2);
    g_calls.clear();
    EXPECT_EQ(run(func_00321BE0, (u32)-1), 1u);  // record 1 still runs; record 2 is not visited
    EXPECT_EQ(g_calls, (Calls{"busy 1", "close 1", "delete 1", "busy 2"}));
    EXPECT_EQ(loader(0), 0u);
    EXPECT_NE(loader(2), 0u);
    g_calls.clear();
    // This walk does not stop at a running read: it passes record 1, still busy, and completes
    // record 2 behind it.
    run(func_00321B20);
    EXPECT_EQ(g_calls, (Calls{"busy 2", "busy 3", "close 3", "delete 1"}));
    EXPECT_EQ(loader(2), 0u);
    EXPECT_NE(loader(1), 0u);
    finish(1);
    EXPECT_EQ(run(func_00321BE0, 1u), 0u);
    EXPECT_EQ(run(func_00321BE0, (u32)-1), 0u);
    EXPECT_EQ(run(func_00321A60, 0u), data);
    EXPECT_EQ(run(func_00321A60, (u32)-1), 0u);
}

// The user word keeps 16 bits, so 0x10001 reads back as 1. Destroying the table is refused while a
// slot is in use.
TEST_F(SlotTable, ReleaseUserWordAndDispose) {
    acquire(4);
    u32 data = ResourceSlotTable::data.get(ctx(), record(0));
    run(func_00321970, 0u, 0x10001u);
    EXPECT_EQ(run(func_00321930, 0u), 1u);
    g_calls.clear();
    run(func_00322000);
    run(func_00321FC0);  // in use: the table stays
    ASSERT_NE(ld<u32>(ctx(), resource_slot_table_ptr), 0u);
    run(func_003219B0, 0u);  // still loading: the loader is deleted with the record
    EXPECT_EQ(g_calls, (Calls{"delete 1"}));
    // The buffer is the one block on the freed list: the loader goes through its own delete
    // function, which the fake notes without freeing.
    EXPECT_EQ(g_freed, (std::vector<u32>{data}));
    EXPECT_EQ(ResourceSlotTable::file.get(ctx(), record(0)), 0);
    EXPECT_EQ(loader(0), 0u);
    EXPECT_EQ(in_use(), 0);
    run(func_003219B0, 0u);  // already free: nothing
    EXPECT_EQ(in_use(), 0);
    // A free record does not accept a user word, so the value reads back as 0.
    run(func_00321970, 0u, 5u);
    EXPECT_EQ(ResourceSlotTable::user.get(ctx(), record(0)), 0);
    EXPECT_EQ(run(func_00321930, 0u), 0u);
    u32 table = ld<u32>(ctx(), resource_slot_table_ptr);
    run(func_00321FC0);
    EXPECT_EQ(ld<u32>(ctx(), resource_slot_table_ptr), 0u);
    // The block is freed by its start, 16 bytes before the address kept in the table pointer.
    EXPECT_EQ(g_freed.back(), table - 16);
    // Without a table every slot operation answers as for no slot.
    EXPECT_EQ(acquire(4), -1);
    EXPECT_EQ(run(func_00321A60, 0u), 0u);
    EXPECT_EQ(run(func_00321BE0, 0u), 0u);
    EXPECT_EQ(run(func_00321930, 0u), 0u);
    EXPECT_EQ(run(func_00321F90, 0u), 0u);
    run(func_00322000);
    EXPECT_EQ(in_use(), 0);
    EXPECT_EQ(acquire(4), 0);
}

TEST_F(SlotTable, SlotsOutsideTheTableAreNoSlot) {
    acquire(4);
    u32 table = ld<u32>(ctx(), resource_slot_table_ptr);
    // What lies after the table looks like a record in use.
    st<s32>(ctx(), record(24) + 4, 1);
    st<s32>(ctx(), record(24) + 8, 9);
    // The snapshot runs from the header over the 480 bytes of records and 160 bytes more, which
    // takes in the imitation record 24. Any write there by the calls below would show.
    std::vector<u8> before(g_ram + table - 16, g_ram + table + 16 * 40);
    for (s32 slot : {24, 100}) {
        run(func_00321970, (u32)slot, 5u);
        run(func_003219B0, (u32)slot);
        EXPECT_EQ(run(func_00321A60, (u32)slot), 0u) << slot;
        EXPECT_EQ(run(func_00321BE0, (u32)slot), 0u) << slot;
        EXPECT_EQ(run(func_00321930, (u32)slot), 0u) << slot;
        EXPECT_EQ(run(func_00321F90, (u32)slot), 0u) << slot;
    }
    EXPECT_EQ(std::vector<u8>(g_ram + table - 16, g_ram + table + 16 * 40), before);
    EXPECT_EQ(refs(0), 1);
}

// Each size picks out one allocation: 496 is the 16-byte header plus 24 x 20, 20 is the loader,
// and 7 x 0x800 is the buffer of file 7.
TEST_F(SlotTable, MembersWithoutMemoryEndThroughTheFatalDump) {
    struct Case {
        u32 bytes;
        const char* message;
    };
    // The table block, a file's loader and its buffer (file 7: 7 sectors).
    for (const Case& k : {Case{496, "func_00322000.*496 bytes"}, Case{20, "func_00321D50.*20 bytes"},
                          Case{7 * 0x800, "func_00321D50.*14336 bytes"}}) {
        g_fail_bytes = k.bytes;
        // The body runs in a child process, which ends at the failed allocation. Zeroing the table
        // pointer first forces creation to allocate again; otherwise it would keep the existing
        // table and the 496 case would never fail.
        EXPECT_DEATH(
            {
                st<u32>(ctx(), resource_slot_table_ptr, 0);
                run(func_00322000);
                acquire(7);
            },
            k.message);
    }
}

class SlotList : public SlotTest {
protected:
    static constexpr u32 k_list = 0x00100000;
    // Entry i of the list's array, a slot index, or -1 where the entry has no slot.
    s32 entry(u32 i) { return ld<s32>(ctx(), SlotIndexList::entries.get(ctx(), k_list) + 4 * i); }
};

TEST_F(SlotList, CreateFillsWithNoSlotAndMakesTheTable) {
    run(func_003217E0, k_list, 3u);
    EXPECT_EQ(SlotIndexList::count.get(ctx(), k_list), 3);
    EXPECT_EQ(entry(0), -1);
    EXPECT_EQ(entry(1), -1);
    EXPECT_EQ(entry(2), -1);
    EXPECT_NE(ld<u32>(ctx(), resource_slot_table_ptr), 0u);
    // Loads file 5 into entry 1 and returns its slot, 0. Position in the list and slot number are
    // independent.
    EXPECT_EQ((s32)run(func_00321630, k_list, 5u, 1u, 0u), 0);
    EXPECT_EQ(entry(0), -1);
    EXPECT_EQ(entry(1), 0);
    EXPECT_EQ((s32)run(func_00321630, k_list, 0u, 2u, 0u), -1);
    // A count of 0 or less allocates nothing and leaves an empty list.
    const u32 other = 0x00100040;
    // A nonzero word is planted first, so the empty list below has to come from the creation and
    // not from memory that was already 0.
    st<u32>(ctx(), other, 0xDEAD);
    run(func_003217E0, other, (u32)-2);
    EXPECT_EQ(SlotIndexList::entries.get(ctx(), other), 0u);
    EXPECT_EQ(SlotIndexList::count.get(ctx(), other), 0);
    EXPECT_EQ(run(func_00321440, other), 0u);
}

// The two functions answer in opposite senses: func_00321440 gives 1 while a read runs,
// func_00321250 gives 1 once all are done. The latter returns 0 here after completing file 5,
// because file 6 is still busy.
TEST_F(SlotList, BusyWalkStopsAtTheFirstRunningEntry) {
    run(func_003217E0, k_list, 2u);
    run(func_00321630, k_list, 5u, 0u, 0u);
    run(func_00321630, k_list, 6u, 1u, 0u);
    g_calls.clear();
    EXPECT_EQ(run(func_00321440, k_list), 1u);
    EXPECT_EQ(g_calls, (Calls{"busy 5"}));
    finish(0);
    g_calls.clear();
    EXPECT_EQ(run(func_00321250, k_list), 0u);
    EXPECT_EQ(g_calls, (Calls{"busy 5", "close 5", "delete 1", "busy 6"}));
    EXPECT_EQ(loader(0), 0u);
    EXPECT_EQ(run(func_00321440, k_list), 1u);
    finish(1);
    EXPECT_EQ(run(func_00321250, k_list), 1u);
    EXPECT_EQ(run(func_00321440, k_list), 0u);
}

// The empty entry holds -1, and polling slot -1 walks the whole table. The list therefore counts
// as busy until a read it doesn't own has finished.
TEST_F(SlotList, AnEntryWithoutASlotPollsTheWholeTable) {
    run(func_003217E0, k_list, 1u);
    run(func_00321EA0, 8u, 0u);  // another holder's read
    EXPECT_EQ(run(func_00321440, k_list), 1u);
    finish(0);
    EXPECT_EQ(run(func_00321440, k_list), 0u);
}

// Both entries share slot 0, so the release must drop a reference per entry to bring the count
// from 2 to 0. The table goes with the last slot in use, which here belongs to the other list.
TEST_F(SlotList, ReleaseDropsEveryReferenceAndTheLastTable) {
    run(func_003217E0, k_list, 2u);
    run(func_00321630, k_list, 5u, 0u, 0u);
    run(func_00321630, k_list, 5u, 1u, 0u);
    EXPECT_EQ(refs(0), 2);
    const u32 other = 0x00100040;
    run(func_003217E0, other, 1u);
    run(func_00321630, other, 6u, 0u, 0u);
    u32 entries = SlotIndexList::entries.get(ctx(), k_list);
    run(func_00321680, k_list);
    EXPECT_EQ(refs(0), 0);
    EXPECT_EQ(ResourceSlotTable::file.get(ctx(), record(0)), 0);
    EXPECT_EQ(g_freed.back(), entries);
    EXPECT_EQ(SlotIndexList::entries.get(ctx(), k_list), 0u);
    EXPECT_EQ(SlotIndexList::count.get(ctx(), k_list), 0);
    u32 table = ld<u32>(ctx(), resource_slot_table_ptr);
    EXPECT_NE(table, 0u);  // the other list still holds record 1
    run(func_00321680, other);
    EXPECT_EQ(ld<u32>(ctx(), resource_slot_table_ptr), 0u);
    // The block is looked for anywhere in the freed list, so the order in which the table and the
    // list's entries are freed is left open.
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), table - 16), g_freed.end());
}

}  // namespace
