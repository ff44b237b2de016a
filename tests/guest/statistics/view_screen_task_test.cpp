// The Japanese view screen: the menu members and backdrop of the Japanese program (with the
// camera value copied into the view), the unlock notices as its child, and the release; and the
// two view methods that stay idle while the default resource variant is selected.
#include "tests/guest/statistics/menu_screen_fixture.h"

namespace guest {
GUEST_DECLARE_JP(func_0036B5B0);
GUEST_DECLARE2(func_00364470, 0x00364470, 0x0036A6F0);
GUEST_DECLARE2(func_003644F0, 0x003644F0, 0x0036A790);
GUEST_DECLARE2(func_003650C0, 0x003650C0, 0x0036B380);
}  // namespace guest

namespace {

using namespace guest;
using namespace menu_fixture;

constexpr u32 LENT_LOADER = 0x00400A80;

class ViewScreenTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        creator(1, 0);
        japanese();
        // A lent loader (the Japanese base object constructor has no address here).
        st<u32>(ctx(), TASK + 80, LENT_LOADER);
        st<u32>(ctx(), LENT_LOADER + 8, 0x004E6FB0);
        st<u32>(ctx(), LENT_LOADER + 16, LOADER_PACKETS);
        st<u32>(ctx(), LENT_LOADER + 20, PACKAGE);
    }
    void frame() { call(ctx(), func_0036B5B0, 0, TASK); }
};

TEST_F(ViewScreenTest, TheMembersTheNoticesAndTheRelease) {
    KV_RUN_OR_STOP(gap, {
        frame();
        EXPECT_EQ(step(), 1u);
        u32 view = ld<u32>(ctx(), TASK + 88), b = backdrop();
        EXPECT_EQ(ld<u32>(ctx(), view + 176), 0x004D1800u);
        EXPECT_EQ(ld<u32>(ctx(), view + 196), 0x004D1810u);
        EXPECT_EQ(ld<u32>(ctx(), view + 1072), 0x004D1838u);
        EXPECT_EQ(ld<u32>(ctx(), HEAP + 3 * HEAP_BLOCK + 144), 0x004CF0B0u);
        EXPECT_TRUE(logged("camera value 1310 506E50"));  // the view's camera member (+784) takes the value
        EXPECT_EQ(ld<u32>(ctx(), b + 56), 0x004E6FD0u);
        EXPECT_EQ(ld<u32>(ctx(), b + 20), 0x004E6FD8u);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 84), 6u);  // the lent loader stays the creator's
        // The backdrop's step 0xFF, then the loader, then the notices on the next frame.
        backdrop_acts();
        frame();
        EXPECT_EQ(ld<u16>(ctx(), b), 0x200u);
        EXPECT_EQ(step(), 0x100u);
        frame();
        EXPECT_EQ(step(), 0x101u);
        u32 n = ld<u32>(ctx(), TASK + 96);
        ASSERT_NE(n, 0u);
        EXPECT_EQ(ld<u32>(ctx(), n + 56), 0x004E6EC0u);
        EXPECT_EQ(ld<u32>(ctx(), n + 20), 0x004E6EC8u);
        EXPECT_EQ(ld<u32>(ctx(), n + 80), LENT_LOADER);
        EXPECT_EQ(g_log.back(), "child 4E6EC0");
        frame();
        EXPECT_EQ(step(), 0x101u);
        st<s32>(ctx(), n + 48, 4);
        frame();
        EXPECT_EQ(step(), 0xFF00u);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 96), 0u);
        EXPECT_EQ(g_log.back(), "delete task 4E6EC0");
        for (int i = 0; i < 4 && ld<s32>(ctx(), TASK + 48) != 4; ++i) {
            backdrop_acts();
            frame();
        }
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 80), LENT_LOADER);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 88), 0u);
        EXPECT_TRUE(logged("delete task 4E6FD0"));
    });
}

// The drawable of the gated view methods, the Japanese records of the fighter reaction's two view
// methods and of the entry from its RootObject part: its RootObject part at +64, its view at +92.
constexpr u32 OBJ = 0x00440000, VIEWOBJ = 0x00441000, VIEW_VT = 0x00442000, SYSTEM = 0x00443000;
u32 g_gate, g_ready, g_switch;
void gate(GuestContext* ctx, u32) { ret(ctx, g_gate); }
void ready(GuestContext* ctx, u32) {
    log("ready " + hex(arg<0>(ctx)));
    ret(ctx, g_ready);
}
void system_object(GuestContext* ctx, u32) { ret(ctx, SYSTEM); }
void options(GuestContext* ctx, u32) { ret(ctx, 0x00443100); }
void view_switch(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<0>(ctx), 0x00443100u);
    ret(ctx, g_switch);
}
void view_release(GuestContext* ctx, u32) { log("view release " + hex(arg<0>(ctx))); }
void view_attach(GuestContext* ctx, u32) { log("view attach " + hex(arg<1>(ctx))); }

class GatedViewTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        g_release_index = 1;
        h.add(0x00242B60, gate, "gate");
        h.add(0x00141B90, ready, "ready");
        h.add(0x00139590, system_object, "system");
        h.add(0x002C81A0, options, "options");
        h.add(0x002C83A0, view_switch, "view switch");
        h.add(0x00031000, view_release, "view release");
        h.add(0x00031010, view_attach, "view attach");
        st<u32>(ctx(), VIEW_VT + 176, 0x00031000);
        st<u32>(ctx(), VIEW_VT + 172, 0x00031010);
        st<u32>(ctx(), VIEWOBJ + 768, VIEW_VT);
        std::memset(g_ram + OBJ, 0, 100);
        st<u32>(ctx(), OBJ + 92, VIEWOBJ);
        st<s32>(ctx(), OBJ + 64, 7);
        st<u8>(ctx(), OBJ + 72, 9);
        st<u32>(ctx(), SYSTEM + 40, 1234);
        g_gate = 0;
        g_ready = 1;
        g_switch = 1;
        st<u16>(ctx(), 0x00506F64, 0);
    }
};

TEST_F(GatedViewTest, TheDefaultVariantLeavesBothMethodsIdle) {
    call(ctx(), func_003650C0, 0, OBJ + 64);
    call(ctx(), func_003644F0, 0, OBJ, 0x00450000u);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(ld<s32>(ctx(), OBJ + 64), 7);
    EXPECT_EQ(ld<u8>(ctx(), OBJ + 72), 9u);
}

TEST_F(GatedViewTest, AnotherVariantOrTheGateRunsTheMethods) {
    for (int open = 0; open < 2; ++open) {
        SetUp();
        if (open == 0) st<u16>(ctx(), 0x00506F64, 2);
        else g_gate = 0x10001;  // only the low half counts
        call(ctx(), func_003650C0, 0, OBJ + 64);
        EXPECT_EQ(ld<s32>(ctx(), OBJ + 64), 2);
        EXPECT_EQ(ld<u32>(ctx(), OBJ + 76), 1234u);
        call(ctx(), func_003644F0, 0, OBJ, 0x00450000u);
        EXPECT_EQ(ld<s32>(ctx(), OBJ + 64), 1);
        EXPECT_EQ(ld<u8>(ctx(), OBJ + 72), 0u);
        const std::vector<std::string> want = {"ready 440040", "view release 441000", "view attach 4502A0"};
        EXPECT_EQ(g_log, want) << open;
    }
    // Entries not free yet keep their state; the options' switch off leaves the view alone.
    SetUp();
    st<u16>(ctx(), 0x00506F64, 1);
    g_ready = 0;
    g_switch = 0;
    call(ctx(), func_00364470, 0, OBJ);
    call(ctx(), func_003644F0, 0, OBJ, 0u);
    EXPECT_EQ(g_log, std::vector<std::string>{"ready 440040"});
    EXPECT_EQ(ld<u32>(ctx(), OBJ + 76), 0u);
}

}  // namespace
