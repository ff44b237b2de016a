// The loaders that open archive files by index, over the real archive file: the plain
// ArchiveFile each builds, with the archive file's class table as the disc holds it (slot +12 its
// open by name), opens the file it is given by index and requests the whole file's read in an
// archive request slot: the resource table's load, the resource slot table's acquire, the
// battle effect set's six files, the battle HUD's loader and the clash event's file tables.
#include <gtest/gtest.h>

#include <cstring>

#include "guest/base_objects/base_objects.h"
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_main/battle_main.h"
#include "guest/menu_objects/menu_objects.h"
#include "guest/modes_a/battle_hud.h"
#include "guest/text_archive/text_archive.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_00157460);
GUEST_DECLARE_EU(func_00157510);
GUEST_DECLARE_EU(func_001572D0);
GUEST_DECLARE_EU(func_001570E0);
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);
GUEST_DECLARE_EU(func_0031D460);
GUEST_DECLARE_EU(func_0031D270);
GUEST_DECLARE_EU(func_001C67B0);
GUEST_DECLARE_EU(func_001C7E60);
GUEST_DECLARE_EU(func_001C6710);
GUEST_DECLARE_EU(func_001C63B0);
GUEST_DECLARE_EU(func_001C6590);
GUEST_DECLARE_EU(func_001C67D0);
}  // namespace guest

namespace archive_loaders_test {
namespace {

using namespace guest;

constexpr u32 kTable = 0x00600000, kFileTable = 0x00610000, kHud = 0x00620000, kBattle = 0x00640000, kFlags = 0x00680000, kHeap = 0x00700000;
constexpr u32 kArchiveFileTable = 0x004C9730, kSectors = 0x00488650, kRequestSlots = 0x00523A50;
u32 g_heap;

void alloc(GuestContext* ctx, u32) {
    const u32 p = g_heap;
    g_heap += (arg<0>(ctx) + 63) & ~63u;
    ret(ctx, p);
}

class LoadersByIndex : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_heap = kHeap;
        std::memset(g_ram + kHeap, 0, 0x10000);
        std::memset(g_ram + kRequestSlots, 0, 20 * 128);
        h.add(0x00100670, alloc, "alloc");
        h.add(0x00100530, alloc, "array alloc");
        h.add(0x00100320, alloc, "flagged alloc");
        // The archive file's class table: the open by name at +12, the read start, the poll and the size.
        h.add(0x00157460, func_00157460, "ArchiveFile: open by name");
        h.add(0x001572D0, func_001572D0, "ArchiveFile: read start");
        h.add(0x001570E0, func_001570E0, "ArchiveFile: size");
        h.add(0x00157250, +[](GuestContext* c, u32) { ret(c, 1); }, "ArchiveFile: poll (the read still runs)");
        st<u32>(ctx(), kArchiveFileTable + 12, 0x00157460);
        st<u32>(ctx(), kArchiveFileTable + 20, 0x001572D0);
        st<u32>(ctx(), kArchiveFileTable + 24, 0x00157250);
        st<u32>(ctx(), kArchiveFileTable + 32, 0x001570E0);
        st<u16>(ctx(), kSectors + 2 * 2204, 3);  // file 2204: three sectors
    }
    GuestContext* ctx() { return &h.ctx; }
    // The file is open under its index and its whole read is requested in request slot n.
    void expect_read_requested(u32 file, u32 buffer, u32 index = 2204, u32 n = 0, u32 sectors = 3) {
        EXPECT_EQ(ld<u8>(ctx(), file), 1u);  // open
        EXPECT_EQ(ld<u32>(ctx(), file + 4), index);
        const u32 slot = ld<u32>(ctx(), file + 12);
        EXPECT_EQ(slot, kRequestSlots + 20 * n);
        EXPECT_EQ(ld<u16>(ctx(), slot), 2u);  // the read requested
        EXPECT_EQ(ld<u32>(ctx(), slot + 4), index);
        EXPECT_EQ(ld<u32>(ctx(), slot + 8), buffer);
        EXPECT_EQ(ld<u32>(ctx(), slot + 12), sectors * 2048);
    }
    testing_support::GuestHarness h;
};

TEST_F(LoadersByIndex, TheResourceTablesLoadOpensTheFileByIndex) {
    call(ctx(), func_002DCC30, 0u, kTable);
    call(ctx(), func_002DCAB0, 0u, kTable, 3u);
    st<u8>(ctx(), kFlags, 0);
    call(ctx(), func_002DC950, 0u, kTable, 2204u, kFlags, 0u);
    const u32 entry = ld<u32>(ctx(), ResourceTable::entries.get(ctx(), kTable));
    expect_read_requested(ResourceEntry::loader.get(ctx(), entry), ResourceEntry::data.get(ctx(), entry));
}

TEST_F(LoadersByIndex, TheResourceSlotTablesAcquireOpensTheFileByIndex) {
    h.add(0x00102580, +[](GuestContext* c, u32) { ret(c, arg<0>(c) + 16); }, "array construction");
    st<u32>(ctx(), resource_slot_table_ptr, 0);
    call(ctx(), func_00322000, 0u);
    ASSERT_EQ((s32)call(ctx(), func_00321EA0, 0u, 2204u, 0u), 0);
    const u32 record = ld<u32>(ctx(), resource_slot_table_ptr);
    expect_read_requested(ResourceSlotTable::loader.get(ctx(), record), ResourceSlotTable::data.get(ctx(), record));
}

TEST_F(LoadersByIndex, TheBattleEffectSetOpensItsSixFilesByIndex) {
    std::memset(g_ram + kBattle, 0, 0x800);
    for (u32 k = 0; k < 6; ++k) {
        call(ctx(), func_00157630, 0u, kBattle + BattleState::effect_files + 20 * k);
        st<u16>(ctx(), kSectors + 2 * (7 + k), (u16)(1 + k));
    }
    call(ctx(), func_002F6CB0, 0u, kBattle, 1.0f);
    EXPECT_EQ(BattleState::effect_state.get(ctx(), kBattle), 10u);  // waiting for the reads
    for (u32 k = 0; k < 6; ++k)
        expect_read_requested(kBattle + BattleState::effect_files + 20 * k,
                              ld<u32>(ctx(), BattleState::effect_buffer.addr(kBattle) + 4 * k), 7 + k, k, 1 + k);
}

TEST_F(LoadersByIndex, TheBattleHudsLoaderOpensItsCommonPackageByIndex) {
    h.add(0x00102580, +[](GuestContext* c, u32) { ret(c, arg<0>(c) + 16); }, "array construction");
    h.add(0x00100300, +[](GuestContext*, u32) {}, "heap option");
    std::memset(g_ram + kHud, 0, 0x200);
    st<u16>(ctx(), kSectors + 2 * 1808, 2);
    call(ctx(), func_0031D460, 0u, kHud);
    call(ctx(), func_0031D270, 0u, kHud, 0x00630000u);  // an element object of the caller's
    EXPECT_EQ(call(ctx(), func_0031CF50, 0u, kHud), 1u);  // slot 0 read, still running
    expect_read_requested(BattleHud::archive.get(ctx(), kHud), ld<u32>(ctx(), kHud + 144), 1808, 0, 2);
}

// The clash event's shared file table: a requested entry's read starts with the file its pair
// names, opened by index (kind 3, a keep-flag request, through the disc's start-read case).
TEST_F(LoadersByIndex, TheClashFileTablesStepOpensARequestedEntrysFileByIndex) {
    h.add(0x00102580, +[](GuestContext* c, u32) { ret(c, arg<0>(c) + 16); }, "array construction");
    std::memset(g_ram + kFileTable, 0, 48);
    call(ctx(), func_00157630, 0u, kFileTable + 20);
    call(ctx(), func_001C67B0, 0u, kFileTable);
    call(ctx(), func_001C7E60, 0u, kFileTable, 4u, 4u);
    call(ctx(), func_001C6710, 0u, kFileTable, 1u, 2204u);
    call(ctx(), func_001C63B0, 0u, kFileTable, 1u, 1u);
    st<u32>(ctx(), 0x004A87B0 + 4 * 3, 0x001C67D0 + 0xC8);  // kind 3's case: the kept block
    h.add(0x001C67D0 + 0xC8, func_001C67D0, "the start-read case of the kept block");
    EXPECT_EQ(call(ctx(), func_001C6590, 0u, kFileTable), 0u);  // a read is in flight
    const u32 entry = ld<u32>(ctx(), kFileTable) + 32;     // entry 1
    expect_read_requested(kFileTable + 20, ld<u32>(ctx(), entry + 20));
}

}  // namespace
}  // namespace archive_loaders_test
