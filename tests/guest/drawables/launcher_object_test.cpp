// The launcher object: attach, apply with the named texture, the tick and its relaunch pass with
// a seeded sequence of random words, the ready query, detach and deletion.
#include <cstring>

#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

std::string hx(u32 v) {
    char b[16];
    snprintf(b, sizeof b, "%X", v);
    return b;
}
u32 g_busy[3], g_ready[3], g_done[3], g_elements;
std::vector<u32> g_random;
// Elements are 1056 bytes apart, so the distance from the first gives the number: 2112 is element
// 2. It works only once g_elements is set.
u32 index_of(GuestContext* ctx) { return (arg<0>(ctx) - g_elements) / 1056; }
void e_texture(GuestContext* ctx, u32) { note("texture " + std::to_string(index_of(ctx)) + " " + hx(arg<1>(ctx))); }
void e_ready(GuestContext* ctx, u32) {
    note("ready " + std::to_string(index_of(ctx)));
    ret(ctx, g_ready[index_of(ctx)]);
}
void e_launch(GuestContext* ctx, u32) { note("launch " + std::to_string(index_of(ctx)) + " " + hx(arg<3>(ctx))); }
void e_stop(GuestContext* ctx, u32) { note("stop " + std::to_string(index_of(ctx))); }
void e_busy(GuestContext* ctx, u32) { ret(ctx, g_busy[index_of(ctx)]); }
void e_step(GuestContext* ctx, u32) {
    char b[48];
    snprintf(b, sizeof b, "step %u %g", index_of(ctx), ctx->fpr[12]);
    note(b);
    ret(ctx, g_done[index_of(ctx)]);
}
void e_place(GuestContext* ctx, u32) { note("place " + std::to_string(index_of(ctx))); }
// Hands out the seeded words in order. A relaunch takes two, first for the angle and then for the
// duration, so a test must seed two for each element it expects to relaunch.
void random_word(GuestContext* ctx, u32) {
    ret(ctx, g_random.front());
    g_random.erase(g_random.begin());
}
void turn_y(GuestContext* ctx, u32) {
    char b[48];
    snprintf(b, sizeof b, "turn %.5f", ld_f(ctx, arg<1>(ctx)));
    note(b);
}
// Called on the part at byte 352 of an element, which is taken off before dividing: 1056 + 352
// from the first element is element 1.
void duration(GuestContext* ctx, u32) {
    char b[48];
    snprintf(b, sizeof b, "duration %u %g", (arg<0>(ctx) - 352 - g_elements) / 1056, ctx->fpr[12]);
    note(b);
}
// Skips the head of the block but runs no constructors, so the elements have no table pointers
// until SetUp writes them.
void array(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) + 16); }

class LauncherTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        install({{0x00F00040, 4, e_texture, "texture"}, {0x00F00050, 4, e_ready, "ready"}, {0x00F00054, 4, e_launch, "launch"},
                 {0x00F00058, 4, e_stop, "stop"}, {0x00F00060, 4, e_busy, "busy"}, {0x00F00064, 4, e_step, "step"},
                 {0x00F00074, 4, e_place, "place"}, {0x00194460, 4, random_word, "random"}, {0x0013AE00, 4, turn_y, "turn"},
                 {0x00222B80, 4, duration, "duration"}, {0x00102580, 4, array, "array"}, recorder(0x002BBCB0, "init"),
                 recorder(0x0013AEA0, "m"), recorder(0x00164B80, "m"), recorder(0x0013ADA0, "m"), recorder(0x002ABB90, "m"),
                 recorder(0x001022C0, "array_delete"), recorder(0x00F10010, "release16")});
        // Slot s of the elements' table leads to the fake at 0x00F00000 + s, so slot 64 is
        // 0x00F00040, the texture fake.
        for (u32 s : {64u, 80u, 84u, 88u, 96u, 100u, 116u}) st<u32>(ctx(), 0x00E00000 + s, 0x00F00000 + s);
        st<u32>(ctx(), LauncherObject::vt + 16, 0x00F10010);
        st<u32>(ctx(), PackageObject::vt + 16, 0x00F10010);
        memset(g_busy, 0, sizeof g_busy);
        memset(g_done, 0, sizeof g_done);
        for (u32 i = 0; i < 3; ++i) g_ready[i] = 1;
        o = mem(20);
        run(0x00303A60, o);
        owner = mem(420);
        // The attach allocates the three elements. Their address and table pointers can only be
        // set after it, and the log is cleared last so that tests do not see the setup.
        run(0x003036A0, o, owner);
        g_elements = LauncherObject::elements.get(ctx(), o);
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), g_elements + 1056 * i + 144, 0x00E00000);
        g_calls.clear();
    }
    std::vector<std::string> mine() {
        std::vector<std::string> out;
        for (const std::string& c : g_calls)
            if (c.rfind("m ", 0) != 0) out.push_back(c);
        g_calls.clear();
        return out;
    }
    u32 o = 0, owner = 0;
};

TEST_F(LauncherTest, ApplyHandsTheNamedTextureAndTicksRelaunchAfterSixty) {
    ASSERT_NE(g_elements, 0u);
    memcpy(g_ram + LauncherObject::name, "beam", 5);
    const char* names[] = {"base", "beam_top", "beam_2"};
    u32 recs = mem(112 * 3), textures = mem(16);
    for (u32 i = 0; i < 3; ++i) {
        memcpy(g_ram + recs + 112 * i + 64, names[i], strlen(names[i]) + 1);
        // Record i stores i + 1 here, so its stored number differs from its position.
        st<u16>(ctx(), recs + 112 * i + 96, (u16)(i + 1));
        st<u32>(ctx(), textures + 4 * i, 0x7000 + i);
    }
    LayoutOwner::third_count.set(ctx(), owner, 3);
    LayoutOwner::third_records.set(ctx(), owner, recs);
    LayoutOwner::textures.set(ctx(), owner, textures);
    run(0x00303250, o, 0u, 0x6000u);
    EXPECT_EQ(mine(), (std::vector<std::string>{"texture 0 7002", "texture 1 7002", "texture 2 7002"}));
    run(0x00303250, o, 0u, 0x9000u);  // attached: ignored
    EXPECT_EQ(LauncherObject::group.get(ctx(), o), 0x6000u);
    ctx()->fpr[12] = 30.0f;
    run(0x00303650, o);
    // 30 and 29.5 make 59.5, just short of the 60 at which the relaunch pass starts. The next 0.5
    // reaches it exactly.
    ctx()->fpr[12] = 29.5f;
    run(0x00303650, o);
    EXPECT_TRUE(mine().empty());
    // Element 0 is busy, so it is stepped but not relaunched. Element 2 reports done from its step
    // and is stopped right after.
    g_busy[0] = 1;
    g_done[2] = 1;
    // Element 1: angle 0 x 235 - 100 and duration 50; element 2: the largest words give 135 and 65.
    g_random = {0, 0, 0xFFFFFFFF, 0xFFFFFFFF};
    ctx()->fpr[12] = 0.5f;
    run(0x00303650, o);
    // The angles are in degrees and turned into radians: -100 gives -1.74533 and 135 gives
    // 2.35619.
    EXPECT_EQ(mine(), (std::vector<std::string>{"step 0 0.5", "launch 1 6000", "turn -1.74533", "place 1", "duration 1 50",
                                                "step 1 0.5", "launch 2 6000", "turn 2.35619", "place 2", "duration 2 65",
                                                "step 2 0.5", "stop 2"}));
    EXPECT_EQ(LauncherObject::timer.get(ctx(), o), 60.0f);
    ctx()->fpr[12] = -1.0f;  // a step of 0 or less: the timer moves, the pass does nothing
    run(0x00303650, o);
    EXPECT_EQ(LauncherObject::timer.get(ctx(), o), 59.0f);
    EXPECT_TRUE(mine().empty());
    // The query ends at the first element that is not ready, so element 2 is not asked.
    g_ready[1] = 0;
    EXPECT_EQ(run(0x00303160, o), 0u);
    EXPECT_EQ(mine(), (std::vector<std::string>{"ready 0", "ready 1"}));
    run(0x003031D0, o);
    // Already detached, so the elements are stopped once, not twice.
    run(0x003031D0, o);
    EXPECT_EQ(mine(), (std::vector<std::string>{"stop 0", "stop 1", "stop 2"}));
    EXPECT_EQ(LauncherObject::timer.get(ctx(), o), 0.0f);
    ctx()->fpr[12] = 100.0f;
    run(0x00303650, o);  // detached: nothing
    EXPECT_EQ(LauncherObject::timer.get(ctx(), o), 0.0f);
}

// The two inner entries through the table: the ready query past its prologue, and the relaunch
// of an idle element with the pass's frame, the object, the element, its number and the step in
// $s0, $s1, $s2 and $f20; the later elements are stepped and the frame is closed.
TEST_F(LauncherTest, InnerEntriesRunTheQueryAndTheRelaunchFromTheirPoint) {
    g_ready[1] = 0;
    set_reg(ctx(), A0, o);
    call_ptr(ctx(), 0x00303174, 0x00100008u);
    EXPECT_EQ(reg(ctx(), V0), 0u);
    EXPECT_EQ(mine(), (std::vector<std::string>{"ready 0", "ready 1"}));

    LauncherObject::group.set(ctx(), o, 0x6000);
    for (u32 i = 0; i < 3; ++i) g_busy[i] = 1;  // busy elements are only stepped
    // Enough for one relaunch. Elements 0 and 2 must not draw from it.
    g_random = {0, 0};
    u32 sp = reg(ctx(), SP);
    set_reg(ctx(), SP, sp - 0x1D0);
    set_reg(ctx(), S0, o);
    // The pass is entered at element 1, so element 0 does not appear in the log at all.
    set_reg(ctx(), S1, g_elements + 1056);
    set_reg(ctx(), S2, 1);
    ctx()->fpr[20] = 0.5f;
    call_ptr(ctx(), 0x00303400, 0x00100008u);
    EXPECT_EQ(mine(), (std::vector<std::string>{"launch 1 6000", "turn -1.74533", "place 1", "duration 1 50", "step 1 0.5",
                                                "step 2 0.5"}));
    EXPECT_EQ(reg(ctx(), SP), sp);
}

TEST_F(LauncherTest, AttachWithoutAnElementArrayRunsNoInits) {
    u32 other = mem(20);
    run(0x00303A60, other);
    // The size of three elements and the 16-byte array head. It is armed after the constructor, so
    // only the attach's allocation fails; the owner is stored even so.
    g_fail_bytes = 3 * 1056 + 16;
    g_calls.clear();
    run(0x003036A0, other, owner);
    EXPECT_EQ(LauncherObject::elements.get(ctx(), other), 0u);
    EXPECT_EQ(PackageObject::owner.get(ctx(), other), owner);
    for (const std::string& c : g_calls) EXPECT_NE(c.rfind("init", 0), 0u) << c;
    EXPECT_EQ(run(0x00303160, other), 1u);  // nothing to wait for
}

TEST_F(LauncherTest, DeletionReleasesTheElements) {
    EXPECT_EQ(run(0x003030D0, o, 1u), o);
    // One release for the launcher level and one for the base. Slot 16 is a fake, so the elements
    // outlive the deletion.
    EXPECT_EQ(mine(), (std::vector<std::string>{"release16 " + hx(o), "release16 " + hx(o)}));
    EXPECT_EQ(g_freed.back(), o);
    // Run directly on the freed object, whose memory the free fake left intact. The array is
    // deleted and the pointer cleared, which the ready query then takes as nothing to wait for.
    run(0x00303340, o);
    EXPECT_EQ(mine(), (std::vector<std::string>{"array_delete " + hx(g_elements)}));
    EXPECT_EQ(LauncherObject::elements.get(ctx(), o), 0u);
    EXPECT_EQ(run(0x00303160, o), 1u);  // no elements: nothing to wait for
    EXPECT_EQ(run(0x003030D0, 0u, 1u), 0u);
}

}  // namespace
