// Small hooks: the h-sync timer, the video mode, the 30 fps scene request and unlock-all.
#include "port/hooks.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;

constexpr u32 ENGINE_PTR = 0x00500204, ENGINE = 0x00640000;
constexpr u32 SYSTEM_PTR = 0x005000A0, SYSTEM = 0x00660000;
constexpr u32 VIDEO_MODE = 0x0050022C;
constexpr u32 UNLOCK = 0x00539C30;

class SmallHooksTest : public PortTest {
protected:
    u32 hsync() {
        hsync_timer_hook(ctx);
        return guest::reg(ctx, V0);
    }
};

TEST_F(SmallHooksTest, HsyncTimerCountsPeriodsSinceTheFrameCounterChanged) {
    EXPECT_EQ(hsync(), 0u);  // no engine object yet
    put32(ENGINE_PTR, ENGINE);
    put16(ENGINE + 376, 5);
    EXPECT_EQ(hsync(), 0u);
    struct Case {
        s64 after_ns;
        u32 hz60;
        u32 periods;
    } cases[] = {
        {10000000, 1, 157},       // 15734 * 0.01
        {10000000, 0, 156},       // 15625 * 0.01
        {1000000000, 1, 15734},
        {4200000000, 1, 0xFFFF},  // beyond 16 bits
        {4100000000, 0, 64062},
        {60000000000, 0, 0xFFFF},
    };
    s64 start = g_fake.now_ns;
    for (const Case& c : cases) {
        g_fake.now_ns = start + c.after_ns;
        g_fake.hz60 = c.hz60;
        EXPECT_EQ(hsync(), c.periods) << c.after_ns << " ns";
    }
    put16(ENGINE + 376, 6);  // a new frame: the reference moves here
    EXPECT_EQ(hsync(), 0u);
    g_fake.now_ns += 2000000;
    g_fake.hz60 = 1;
    EXPECT_EQ(hsync(), 31u);
}

TEST_F(SmallHooksTest, VideoModeFollowsFiftyHertz) {
    struct Case {
        const char* value;
        u32 mode;
    } cases[] = {{nullptr, 1}, {"0", 1}, {"1", 2}, {" 2", 2}, {"no", 1}};
    for (const Case& c : cases) {
        port_state_reset();
        if (c.value) setenv("KVORAN_50HZ", c.value, 1);
        else unsetenv("KVORAN_50HZ");
        put32(VIDEO_MODE, 0);
        video_mode_hook(ctx);
        EXPECT_EQ(get32(VIDEO_MODE), c.mode) << (c.value ? c.value : "unset");
    }
    setenv("KVORAN_50HZ", "1", 1);  // read once: the first call decided
    video_mode_hook(ctx);
    EXPECT_EQ(get32(VIDEO_MODE), 1u);
}

TEST_F(SmallHooksTest, ThirtyFpsRequestOnlyWhenAsked) {
    put32(SYSTEM_PTR, SYSTEM);
    put8(SYSTEM + 32, 9);
    guest::set_reg(ctx, A0, 1);
    scene_30fps_hook(ctx);
    EXPECT_EQ(get8(SYSTEM + 32), 0);

    port_state_reset();
    setenv("KVORAN_30FPS_SCENES", "1", 1);
    guest::set_reg(ctx, A0, 0x101);
    scene_30fps_hook(ctx);
    EXPECT_EQ(get8(SYSTEM + 32), 1);
    EXPECT_EQ(get8(SYSTEM + 33), 0);
    guest::set_reg(ctx, A0, 0);
    scene_30fps_hook(ctx);
    EXPECT_EQ(get8(SYSTEM + 32), 0);
}

// Unlock-all does to every entry of the release's whole flag table what the game's own unlock
// does: a locked entry gets bits 0 and 2, and the new mark (bit 3) unless it is a level entry;
// bit 1 (listed but locked, which the menus read before bit 0) goes. Beyond the table nothing
// changes.
TEST_F(SmallHooksTest, UnlockAllUnlocksTheWholeTableAsTheGameDoes) {
    struct Release {
        s32 index;
        u32 table, entries, first_level, last_level;
    } releases[] = {{0, 0x00539C30, 214, 118, 122}, {1, 0x00540AB0, 228, 132, 136}};
    for (const Release& r : releases) {
        port_state_reset();
        unsetenv("KVORAN_UNLOCK_ALL");
        g_release_index = r.index;
        g_release_addresses = g_release_address_rows[r.index];
        ASSERT_EQ(g_release_addresses.unlock_flag_table, r.table);
        // Every pattern of bits 0 to 3 with bits 4 to 7 set, then some after the table.
        for (u32 i = 0; i < r.entries + 8; ++i) put8(r.table + i, (u8)(0xF0 | (i & 15)));
        unlock_all_hook(ctx);
        EXPECT_EQ(get8(r.table + 2), 0xF2);  // off by default

        port_state_reset();
        setenv("KVORAN_UNLOCK_ALL", "1", 1);
        unlock_all_hook(ctx);
        for (u32 i = 0; i < r.entries; ++i) {
            u8 before = (u8)(0xF0 | (i & 15));
            bool level = i >= r.first_level && i <= r.last_level;
            u8 want = (u8)((before & 1 ? before : before | (level ? 0x05 : 0x0D)) & ~0x02);
            ASSERT_EQ(get8(r.table + i), want) << "release " << r.index << ", entry " << i;
        }
        for (u32 i = r.entries; i < r.entries + 8; ++i)
            EXPECT_EQ(get8(r.table + i), (u8)(0xF0 | (i & 15))) << "release " << r.index << ", byte " << i;
        unlock_all_hook(ctx);  // every vertical blank: nothing more changes
        EXPECT_EQ(get8(r.table + 2), 0xFD);
    }

    g_release_addresses.unlock_flag_table = 0;  // before the release is known: nothing
    put8(0, 0);
    unlock_all_hook(ctx);
    EXPECT_EQ(get8(0), 0);
}

}  // namespace
