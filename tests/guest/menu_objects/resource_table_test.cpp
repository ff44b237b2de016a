// The resource table over fake archive files: loading by file index (and by variant), the busy
// and present tests, fetching with the CMPS unpack and the script relocation, releasing, the
// destructor, and the slot indexes past the count that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// One call caught by a fake, with its first four integer arguments. Fakes that use fewer of them
// store 0 in the rest.
struct Call {
    u32 address, a0, a1, a2, a3;
};
std::vector<Call> g_calls;
// Answers to be used once each, in order, before the fixed answer from g_default applies. This
// lets one test give two polled slots different results.
std::map<u32, std::deque<u32>> g_answers;
// An address without an entry answers 0, because reading it through the index operator creates a
// zero.
std::map<u32, u32> g_default;
u32 g_heap;

constexpr u32 kTable = 0x00600000, kFileVtable = 0x00610000, kFakes = 0x00620000;

// Takes the next queued answer if there is one. An answer that was not used stays queued for a
// later call, which the busy test relies on.
template <u32 Address>
void logged(GuestContext* ctx, u32) {
    g_calls.push_back({Address, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)});
    auto& q = g_answers[Address];
    if (!q.empty()) {
        ret(ctx, q.front());
        q.pop_front();
        return;
    }
    ret(ctx, g_default[Address]);
}

// A queued 0 plays a heap that refuses the block. Otherwise the heap advances by the size rounded
// up to 32 plus a gap of 32, so 12 bytes use 64. The block is not cleared here: SetUp zeroes the
// whole region and nothing in it is handed out twice.
template <u32 Address>
void alloc(GuestContext* ctx, u32) {
    g_calls.push_back({Address, arg<0>(ctx), 0, 0, 0});
    auto& q = g_answers[Address];
    if (!q.empty()) {
        ret(ctx, q.front());
        q.pop_front();
        return;
    }
    u32 p = g_heap;
    g_heap += (arg<0>(ctx) + 63) & ~31u;
    ret(ctx, p);
}

// Stores the table pointer at +16, through which the delete, read, poll and size calls reach the
// fakes.
void archive_file_constructor(GuestContext* ctx, u32) {
    g_calls.push_back({0x00157630, arg<0>(ctx), 0, 0, 0});
    st<u32>(ctx, arg<0>(ctx) + 16, kFileVtable);
    ret(ctx, arg<0>(ctx));
}

// The file's read puts its bytes into the buffer: "CMPS" blocks for the files of 900 and up.
void file_read(GuestContext* ctx, u32) {
    g_calls.push_back({kFakes + 20, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)});
    u32 file = 0;
    // The read call does not carry the file index, so it is taken from the latest open in the log.
    // This works only while the log is not cleared between a file's open and its read; both happen
    // within one load.
    for (auto it = g_calls.rbegin(); it != g_calls.rend(); ++it)
        if (it->address == 0x00157510) {
            file = it->a1;
            break;
        }
    if (file >= 900) {
        std::memcpy(g_ram + arg<1>(ctx), "CMPS", 4);
        // The unpacked size stands at +8 of the block. The fetch has to allocate this much, not
        // the 100 bytes the file itself reports.
        st<u32>(ctx, arg<1>(ctx) + 8, 4000);
    }
}

class ResourceTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        g_answers.clear();
        g_default.clear();
        g_heap = 0x00700000;
        std::memset(g_ram + 0x00700000, 0, 0x100000);
        h.add(0x00100670, alloc<0x00100670>, "alloc");
        h.add(0x00100530, alloc<0x00100530>, "array alloc");
        h.add(0x001004B0, logged<0x001004B0>, "free");
        h.add(0x00100430, logged<0x00100430>, "array free");
        h.add(0x00157630, archive_file_constructor, "archive file");
        h.add(0x001735D0, logged<0x001735D0>, "unpack");
        h.add(0x0022B8A0, logged<0x0022B8A0>, "relocate");
        // The read at +20 is set apart from the other three entries because it needs a fake that
        // fills the buffer.
        for (u32 s : {8u, 24u, 32u}) st<u32>(ctx(), kFileVtable + s, kFakes + s);
        st<u32>(ctx(), kFileVtable + 20, kFakes + 20);
        h.add(kFakes + 8, logged<kFakes + 8>, "file delete");
        h.add(0x00157510, logged<0x00157510>, "file open by index");
        h.add(kFakes + 20, file_read, "file read");
        h.add(kFakes + 24, logged<kFakes + 24>, "file poll");
        h.add(kFakes + 32, logged<kFakes + 32>, "file size");
        g_default[kFakes + 32] = 100;
        // Constructs the table first and then gives it three slots, so the valid slot indexes are
        // 0 to 2.
        call(ctx(), func_002DCC30, 0u, kTable);
        call(ctx(), func_002DCAB0, 0u, kTable, 3u);
    }
    GuestContext* ctx() { return &h.ctx; }
    // The flags are passed by address, so they go to a fixed scratch byte first.
    void load(u32 file, u8 flags, u32 slot) {
        st<u8>(ctx(), 0x00680000, flags);
        call(ctx(), func_002DC950, 0u, kTable, file, 0x00680000u, slot);
    }
    // Reads the slot directly without checking the index against the count; an empty slot gives 0.
    u32 entry(u32 slot) { return ld<u32>(ctx(), ResourceTable::entries.get(ctx(), kTable) + 4 * slot); }
    std::vector<Call> calls_to(u32 a) {
        std::vector<Call> out;
        for (const auto& c : g_calls)
            if (c.address == a) out.push_back(c);
        return out;
    }
    testing_support::GuestHarness h;
};

TEST_F(ResourceTableTest, ALoadOpensTheFileReadsItWholeAndKeepsTheFlags) {
    EXPECT_EQ(ResourceTable::vptr.get(ctx(), kTable), 0x004DCB00u);
    EXPECT_EQ(ResourceTable::count.get(ctx(), kTable), 3u);
    st<u16>(ctx(), 0x005000E4, 3);
    // The offsets per variant are signed 16-bit values, so variant 3 finds its own at +6.
    st<s16>(ctx(), 0x00411F40 + 6, -5);
    const struct {
        u32 file;
        u8 flags;
        // With the offset of -5, file 40 becomes 35. In 0x12340040 only the low 16 bits count:
        // 0x40 is 64, and 64 - 5 gives 59.
        u32 opened;
    } cases[] = {{40, 0, 40}, {40, ResourceLoadFlags::variant_file, 35}, {0x12340040, ResourceLoadFlags::variant_file, 59}};
    for (const auto& c : cases) {
        g_calls.clear();
        // A load into an occupied slot is ignored, so the slot is emptied before each case. In the
        // first pass it is still empty and the release has nothing to do.
        call(ctx(), func_002DC8B0, 0u, kTable, 1u);
        load(c.file, c.flags, 1);
        ASSERT_EQ(calls_to(0x00157510).size(), 1u);
        EXPECT_EQ(calls_to(0x00157510)[0].a0, ResourceEntry::loader.get(ctx(), entry(1)));
        EXPECT_EQ(calls_to(0x00157510)[0].a1, c.opened) << c.file;
        u32 e = entry(1);
        EXPECT_EQ(ResourceEntry::flags.get(ctx(), e), c.flags);
        EXPECT_EQ(calls_to(0x00100530)[0].a0, 100u);  // the file's size
        const Call read = calls_to(kFakes + 20)[0];
        // The file must be read into the very buffer that the entry keeps, since later fetches
        // hand that buffer out.
        EXPECT_EQ(read.a1, ResourceEntry::data.get(ctx(), e));
        EXPECT_EQ(read.a2, 0u);
        EXPECT_EQ(read.a3, 0u);
    }
    g_calls.clear();
    load(77, 0, 1);  // occupied: ignored
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ResourceTableTest, TheBusyTestPollsEveryMatchingSlot) {
    EXPECT_EQ(call(ctx(), func_002DC7D0, 0u, kTable, 0xFFFFFFFFu), 0u);  // all empty
    EXPECT_TRUE(calls_to(kFakes + 24).empty());
    load(10, 0, 0);
    load(11, 0, 2);
    g_calls.clear();
    g_answers[kFakes + 24] = {0x100, 0};  // only the low byte counts
    EXPECT_EQ(call(ctx(), func_002DC7D0, 0u, kTable, 0xFFFFFFFFu), 0u);
    // The first file is busy and the second is not. The result must be 1 and yet both are polled,
    // so the loop may not stop at the first busy file.
    g_answers[kFakes + 24] = {1, 0};
    EXPECT_EQ(call(ctx(), func_002DC7D0, 0u, kTable, 0xFFFFFFFFu), 1u);
    EXPECT_EQ(calls_to(kFakes + 24).size(), 4u);  // both polled each time
    // The single queued answer has to survive the call for the empty slot 1. If that call polled
    // anything, slot 2 would find 0 instead.
    g_answers[kFakes + 24] = {1};
    EXPECT_EQ(call(ctx(), func_002DC7D0, 0u, kTable, 1u), 0u);  // slot 1 is empty: no poll
    EXPECT_EQ(call(ctx(), func_002DC7D0, 0u, kTable, 2u), 1u);
    ResourceTable::count.set(ctx(), kTable, 0);
    ResourceTable::entries.set(ctx(), kTable, 0x7FFFFFF0);  // not touched with no slots
    EXPECT_EQ(call(ctx(), func_002DC7D0, 0u, kTable, 0xFFFFFFFFu), 0u);
}

TEST_F(ResourceTableTest, AFetchUnpacksACmpsBlockOnceAndRelocatesAScriptOnce) {
    load(900, ResourceLoadFlags::script_block, 0);
    // The packed address is noted before the fetch, which replaces it in the entry and frees the
    // block.
    u32 e = entry(0), packed = ResourceEntry::data.get(ctx(), e);
    u32 first = call(ctx(), func_002DC6A0, 0u, kTable, 0u);
    EXPECT_NE(first, packed);
    // The last allocation is the one for the unpacked data, with the size taken from the block's
    // header.
    EXPECT_EQ(calls_to(0x00100530).back().a0, 4000u);
    ASSERT_EQ(calls_to(0x001735D0).size(), 1u);
    EXPECT_EQ(calls_to(0x001735D0)[0].a0, packed);
    EXPECT_EQ(calls_to(0x001735D0)[0].a1, first);
    EXPECT_EQ(calls_to(0x00100430).back().a0, packed);
    ASSERT_EQ(calls_to(0x0022B8A0).size(), 1u);
    EXPECT_EQ(calls_to(0x0022B8A0)[0].a0, first);
    // The script flag is cleared once the relocation is done; were it kept, the second fetch would
    // relocate the same data again.
    EXPECT_EQ(ResourceEntry::flags.get(ctx(), e), 0u);
    // The unpack fake writes nothing, so the new block holds zeros and no CMPS mark. The second
    // fetch therefore takes it as plain data and returns the same address.
    EXPECT_EQ(call(ctx(), func_002DC6A0, 0u, kTable, 0u), first);
    EXPECT_EQ(calls_to(0x001735D0).size(), 1u);
    EXPECT_EQ(calls_to(0x0022B8A0).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 24).size(), 2u);  // one poll per fetch

    load(20, 0, 1);  // plain data comes back as it was read
    EXPECT_EQ(call(ctx(), func_002DC6A0, 0u, kTable, 1u), ResourceEntry::data.get(ctx(), entry(1)));
}

// Mended: the guest takes the index modulo 65536 unchecked and fetches whatever the slot holds.
TEST_F(ResourceTableTest, SlotsPastTheCountAndEmptySlotsAreRefused) {
    load(10, 0, 0x10001);  // slot 1
    EXPECT_EQ(call(ctx(), func_002DC7B0, 0u, kTable, 1u), 1u);
    EXPECT_EQ(call(ctx(), func_002DC7B0, 0u, kTable, 0u), 0u);
    g_calls.clear();
    // Three slots of 4 bytes end at +12, so this is the word a fourth slot would use. Its value
    // must survive the load and the release with index 3.
    u32 beyond = ResourceTable::entries.get(ctx(), kTable) + 12;
    st<u32>(ctx(), beyond, 0x00690000);  // what lies past the slot array
    load(10, 0, 3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ld<u32>(ctx(), beyond), 0x00690000u);
    EXPECT_EQ(call(ctx(), func_002DC7B0, 0u, kTable, 3u), 0u);
    EXPECT_EQ(call(ctx(), func_002DC6A0, 0u, kTable, 3u), 0u);
    EXPECT_EQ(call(ctx(), func_002DC6A0, 0u, kTable, 2u), 0u);  // empty
    ResourceEntry::loader.set(ctx(), entry(1), 0);
    EXPECT_EQ(call(ctx(), func_002DC6A0, 0u, kTable, 1u), 0u);  // without its file
    call(ctx(), func_002DC8B0, 0u, kTable, 3u);
    EXPECT_EQ(ld<u32>(ctx(), beyond), 0x00690000u);
}

TEST_F(ResourceTableTest, ReleaseAndTheDestructorFreeEverythingTheTableOwns) {
    load(10, 0, 0);
    load(11, 0, 2);
    // The addresses are saved first, because the release clears the slot that leads to them.
    u32 e0 = entry(0), loader0 = ResourceEntry::loader.get(ctx(), e0), data0 = ResourceEntry::data.get(ctx(), e0);
    g_calls.clear();
    call(ctx(), func_002DC8B0, 0u, kTable, 0u);
    // The order matters: the file and the data are reached through the entry, so the entry itself
    // is freed last.
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].address, kFakes + 8);
    EXPECT_EQ(g_calls[0].a0, loader0);
    EXPECT_EQ(g_calls[0].a1, 1u);
    EXPECT_EQ(g_calls[1].address, 0x00100430u);
    EXPECT_EQ(g_calls[1].a0, data0);
    EXPECT_EQ(g_calls[2].address, 0x001004B0u);
    EXPECT_EQ(g_calls[2].a0, e0);
    EXPECT_EQ(entry(0), 0u);
    u32 entries = ResourceTable::entries.get(ctx(), kTable);
    // The destructor runs twice on the same table. The first run, with flag 0, frees the contents
    // but not the table; the second finds it empty and, with flag 1, frees just the table.
    for (u32 flags : {0u, 1u}) {
        g_calls.clear();
        EXPECT_EQ(call(ctx(), func_002DCB10, 0u, kTable, flags), kTable);
        EXPECT_EQ(ResourceTable::entries.get(ctx(), kTable), 0u);
        EXPECT_EQ(ResourceTable::count.get(ctx(), kTable), 0u);
        bool table_freed = false;
        for (const auto& c : calls_to(0x001004B0)) table_freed |= c.a0 == kTable;
        EXPECT_EQ(table_freed, flags == 1);
        if (flags == 0) {
            EXPECT_EQ(calls_to(kFakes + 8).size(), 1u);  // slot 2's file
            // The slot array is the last array freed, after the data of the slots it lists.
            EXPECT_EQ(calls_to(0x00100430).back().a0, entries);
        } else {
            EXPECT_EQ(calls_to(0x001004B0)[0].a0, kTable);
        }
    }
    // A null table is accepted and returned as it is, even with the flag that asks for the memory
    // to be freed.
    EXPECT_EQ(call(ctx(), func_002DCB10, 0u, 0u, 1u), 0u);
}

TEST_F(ResourceTableTest, AnAllocationTheHeapRefusesEndsThroughTheFatalDump) {
    // The first allocation of a load from this address is the 12 byte entry, so the queued 0
    // refuses it. The death check runs the load in a child process, so the test itself goes on.
    g_answers[0x00100670] = {0};
    EXPECT_DEATH(load(10, 0, 0), "resource table entry: the game heap has no block of 12 bytes");
}

}  // namespace
}  // namespace menu_objects_test
