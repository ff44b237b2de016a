// The sprite sheet loader over the slot table and its fake archive files.
#include "tests/guest/base_objects/slot_fixture.h"

namespace {

using namespace guest;
using namespace slot_test;

std::string hx(u32 v) {
    char b[16];
    snprintf(b, sizeof b, "%X", v);
    return b;
}
// Stores the record's class table address at offset 28. The delete is later found through that
// table, which is how rec_delete gets called.
void rec_ctor(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 28, 0x00E10000);
    g_calls.push_back("rec_ctor");
}
void rec_setup(GuestContext* ctx, u32) { g_calls.push_back("rec_setup " + std::to_string(arg<1>(ctx)) + " " + std::to_string(arg<2>(ctx))); }
void rec_delete(GuestContext* ctx, u32) { g_calls.push_back("rec_delete " + hx(arg<0>(ctx))); }
// Logs the view's class table address, from offset 16, and the data it is given. The address
// matters because SetUp plants view_delete in that same table.
void attach(GuestContext* ctx, u32) { g_calls.push_back("attach " + hx(ld<u32>(ctx, arg<0>(ctx) + 16)) + " " + hx(arg<1>(ctx))); }
void sprites_setup(GuestContext* ctx, u32) { g_calls.push_back("sprites " + hx(arg<0>(ctx))); }
void sprites_destroy(GuestContext* ctx, u32) { g_calls.push_back("sprites_destroy " + hx(arg<0>(ctx))); }
void view_delete(GuestContext* ctx, u32) { g_calls.push_back("view_delete " + std::to_string(arg<1>(ctx))); }

class SpriteSheetTest : public SlotTest {
protected:
    // The base SetUp comes first because it resets the heap and the log. The loader begins with a
    // slot list, so the list functions take its address directly; files 5 and 6 end up in slots 0
    // and 1 with their reads running.
    void SetUp() override {
        SlotTest::SetUp();
        h.add(0x0014FE60, rec_ctor, "rec_ctor");
        h.add(0x0014FCE0, rec_setup, "rec_setup");
        h.add(0x00E10008, rec_delete, "rec_delete");
        h.add(0x001569F0, attach, "attach");
        h.add(0x0030FF60, sprites_setup, "sprites");
        h.add(0x003102C0, sprites_destroy, "sprites_destroy");
        h.add(0x00E20008, view_delete, "view_delete");
        // One number serves twice here: the table entry at 0x00E10008 holds 0x00E10008, the
        // address under which rec_delete is registered.
        st<u32>(ctx(), 0x00E10008, 0x00E10008);
        st<u32>(ctx(), 0x004C96B0 + 8, 0x00E20008);
        memset(g_ram + k_loader, 0, 28);
        SpriteSheetLoader::sprites.set(ctx(), k_loader, k_sprites);
        run(func_003217E0, k_loader, 2u);
        run(func_00321630, k_loader, 5u, 0u, 0u);
        run(func_00321630, k_loader, 6u, 1u, 0u);
    }
    static constexpr u32 k_loader = 0x00100000, k_sprites = 0x00100100;
    // Returns the sheet's own calls and empties the log, so a second call shows just what came
    // since. Entries are dropped by prefix, which is why rec_delete and view_delete stay in while
    // the file loader's delete does not.
    std::vector<std::string> sheet() {
        std::vector<std::string> out;
        for (const std::string& c : g_calls)
            if (c.rfind("busy", 0) != 0 && c.rfind("close", 0) != 0 && c.rfind("delete", 0) != 0) out.push_back(c);
        g_calls.clear();
        return out;
    }
};

// Both reads are finished first, since the build and its two allocations are not reached while an
// entry still runs.
TEST_F(SpriteSheetTest, LoaderBlocksWithoutMemoryEndThroughTheFatalDump) {
    finish(0);
    finish(1);
    for (u32 bytes : {32u, 36u}) {
        g_fail_bytes = bytes;
        EXPECT_DEATH(run(func_00320CF0, k_loader), "func_00320CF0.*" + std::to_string(bytes) + " bytes");
    }
}

// The function answers 1 while a file is being read and 0 once the sheet is built. The build uses
// the data of the first entry, and later calls answer 0 without building again.
TEST_F(SpriteSheetTest, BuildsOnceEveryFileIsRead) {
    finish(0);
    g_calls.clear();
    EXPECT_EQ(run(func_00320CF0, k_loader), 1u);  // entry 1 still runs
    EXPECT_EQ(loader(0), 0u);
    EXPECT_TRUE(sheet().empty());
    finish(1);
    EXPECT_EQ(run(func_00320CF0, k_loader), 0u);
    u32 view = SpriteSheetLoader::package.get(ctx(), k_loader);
    u32 data = ResourceSlotTable::data.get(ctx(), record(0));
    EXPECT_EQ(sheet(), (std::vector<std::string>{"rec_ctor", "rec_setup 512 512", "attach 4C96B0 " + hx(data),
                                                 "sprites " + hx(k_sprites)}));
    EXPECT_NE(view, 0u);
    EXPECT_EQ(SpriteSheetLoader::flags.get(ctx(), k_loader), 1u);
    EXPECT_EQ(run(func_00320CF0, k_loader), 0u);  // once only
    EXPECT_TRUE(sheet().empty());
    u32 rec = SpriteSheetLoader::packets.get(ctx(), k_loader);
    // The release takes down the view, then the sprites, then the record. It also gives back both
    // slots, and with them the table, and zeroes all 28 bytes of the loader.
    run(func_00321030, k_loader);
    EXPECT_EQ(sheet(), (std::vector<std::string>{"view_delete 1", "sprites_destroy " + hx(k_sprites), "rec_delete " + hx(rec)}));
    EXPECT_EQ(ld<u32>(ctx(), resource_slot_table_ptr), 0u);
    for (u32 at = 0; at < 28; at += 4) EXPECT_EQ(ld<u32>(ctx(), k_loader + at), 0u) << at;
}

// The packets word is set from outside and nothing has been built, so flags is still 0 where a
// build leaves 1. The release then notes no rec_delete and keeps the word. Both slots are given
// back although their reads are still running.
TEST_F(SpriteSheetTest, AnOwnersRecordSurvivesAndAnEarlyReleaseGivesTheSlotsBack) {
    SpriteSheetLoader::packets.set(ctx(), k_loader, 0x00100200);
    g_calls.clear();
    run(func_00321030, k_loader);
    EXPECT_EQ(sheet(), (std::vector<std::string>{"sprites_destroy " + hx(k_sprites)}));
    EXPECT_EQ(SpriteSheetLoader::packets.get(ctx(), k_loader), 0x00100200u);
    EXPECT_EQ(SpriteSheetLoader::package.get(ctx(), k_loader), 0u);
    EXPECT_EQ(in_use(), 0);
}

}  // namespace
