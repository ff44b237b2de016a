// The battle choice's picture child: its set-up from a package, the placement, the step and
// phase moves, the done query and the release, with and without its allocations.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// In order: the set-up, the placing of one picture, the per-frame step, the done query, the time
// stamp, the attaching to a scene, and the release.
GUEST_DECLARE_EU(func_00364D10);
GUEST_DECLARE_EU(func_003649D0);
GUEST_DECLARE_EU(func_003648A0);
GUEST_DECLARE_EU(func_00364B90);
GUEST_DECLARE_EU(func_00364C10);
GUEST_DECLARE_EU(func_00364C70);
GUEST_DECLARE_EU(func_00364CB0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;

constexpr u32 PIC = 0x00400000, PKG = 0x00410000, SCENE = 0x00420000, SYSTEM = 0x00430000, HEAP = 0x01000000;
constexpr u32 TASK_VT = 0x00401000, SPRITE_VT = 0x00401400, ROOT_VT = 0x00401800;
constexpr u32 TASK_F = 0x00D10000, SPRITE_F = 0x00D20000, ROOT_F = 0x00D30000;
constexpr u32 F_ARRAY_NEW = 0x00100530, F_NEW = 0x00100670, F_ARRAY_BUILD = 0x00102580, F_ARRAY_FREE = 0x001022C0;
constexpr u32 F_PLACE = 0x0014E770, F_BLEND = 0x0014E900, F_TIM2 = 0x0014F0A0, F_ALPHA = 0x00162CD0;
constexpr u32 F_READY = 0x001419B0, F_WIDTH = 0x002BF950, F_ANIM = 0x002DD290, F_ANIM_OBJ = 0x002DD4C0;
constexpr u32 F_BUSY = 0x002DDB00, F_ANIM_FREE = 0x002DDB90, F_SPRITE_NEW = 0x002DDF90, F_SYSTEM = 0x00139590;
constexpr u32 F_ATTACH = 0x001569F0, F_VIEW = 0x00157630, F_VIEW_RESET = 0x00156AD0, F_VIEW_FREE = 0x001575C0;

// Gives the picture task a zeroed object, a small package and fakes for the guest calls. The heap
// is real enough to hand out memory, so the set-up builds a picture array and a sprite whose
// fields can be read back.
class ChoicePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        reset(HEAP);
        std::vector<u32> a = {F_ARRAY_NEW, F_NEW,    F_ARRAY_BUILD, F_ARRAY_FREE, F_PLACE,  F_BLEND,
                              F_TIM2,      F_ALPHA,  F_READY,       F_WIDTH,      F_ANIM,   F_ANIM_OBJ,
                              F_BUSY,      F_ANIM_FREE, F_SPRITE_NEW, F_SYSTEM,   F_ATTACH, F_VIEW,
                              F_VIEW_RESET, F_VIEW_FREE};
        for (u32 base : {TASK_F, SPRITE_F, ROOT_F})
            for (u32 s : slot_addresses(base)) a.push_back(s);
        install(h, a);
        g_behaviour[F_NEW] = heap;
        g_behaviour[F_ARRAY_NEW] = heap;
        // The array starts 16 bytes into its block, after a header. Three pictures of 64 bytes
        // plus the header make the 208 bytes that the allocation test lets fail.
        g_behaviour[F_ARRAY_BUILD] = [](GuestContext* c) { ret(c, arg<0>(c) + 16); };
        // Only what the task follows is filled in: the sprite's table at +8, and at +12 a pointer
        // to an inner object at +436 that has its own table at +16.
        g_behaviour[F_SPRITE_NEW] = [](GuestContext* c) {
            u32 s = arg<0>(c);
            st<u32>(c, s + 8, SPRITE_VT);
            st<u32>(c, s + 12, s + 436);
            st<u32>(c, s + 436 + 16, ROOT_VT);
        };
        // The package begins with its offset table, so both pointers get the same address and an
        // entry resolves to the package start plus its offset.
        g_behaviour[F_ATTACH] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 20, arg<1>(c));  // offsets at the data's start
            st<u32>(c, arg<0>(c) + 24, arg<1>(c));
        };
        g_behaviour[F_WIDTH] = [](GuestContext* c) { ret_f(c, 512.0f); };
        g_behaviour[F_SYSTEM] = [](GuestContext* c) { ret(c, SYSTEM); };
        g_behaviour[TASK_F + 80] = [](GuestContext* c) {
            st<u16>(c, arg<0>(c), (u16)arg<1>(c));
            st<u16>(c, arg<0>(c) + 60, 0);
        };
        g_behaviour[TASK_F + 84] = [](GuestContext* c) { st<u16>(c, arg<0>(c) + 60, (u16)arg<1>(c)); };
        std::memset(g_ram + PIC, 0, 0x100);
        st<u32>(ctx(), PIC + 56, TASK_VT);
        vtable(ctx(), TASK_VT, TASK_F);
        vtable(ctx(), SPRITE_VT, SPRITE_F);
        vtable(ctx(), ROOT_VT, ROOT_F);
        // The three offsets are 0x100, 0x200 and 0x300, counted from the start of the package.
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), PKG + 4 * i, 0x100 * (i + 1));
    }
    GuestContext* ctx() { return &h.ctx; }
    void set_up() {
        call(ctx(), func_00364D10, 0, PIC, PKG, 0x77u, SCENE);
        // Drops the calls made by the set-up, so that a test counts only its own.
        g_log.clear();
    }
    testing_support::GuestHarness h;
};

TEST_F(ChoicePictureTest, TheSetUpDecodesThreePicturesAndArmsTheSprite) {
    call(ctx(), func_00364D10, 0, PIC, PKG, 0x77u, SCENE);
    u32 pics = ChoicePictureTask::pictures.get(ctx(), PIC), sprite = ChoicePictureTask::sprite.get(ctx(), PIC);
    ASSERT_NE(pics, 0u);
    ASSERT_NE(sprite, 0u);
    auto tims = calls(F_TIM2);
    ASSERT_EQ(tims.size(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        // Picture i is decoded into its own 64-byte element from PKG + 0x100 * (i + 1). The value
        // 0x77 is handed on unchanged, and the index goes along as the fourth argument.
        EXPECT_EQ(tims[i].a[0], pics + 64 * i);
        EXPECT_EQ(tims[i].a[1], PKG + 0x100 * (i + 1));
        EXPECT_EQ(tims[i].a[2], 0x77u);
        EXPECT_EQ(tims[i].a[3], i);
        EXPECT_EQ(tims[i].a[4], 0u);
    }
    ASSERT_EQ(count(SPRITE_F + 196), 1u);
    EXPECT_EQ(calls(SPRITE_F + 196)[0].a[1], 4u);
    EXPECT_EQ(calls(SPRITE_F + 200)[0].a[1], SCENE);
    EXPECT_EQ(calls(ROOT_F + 28)[0].a[1], 1u);
    // The sprite starts out showing the first picture of the array.
    EXPECT_EQ(ld<u32>(ctx(), sprite + 160), pics);
    EXPECT_EQ(ChoicePictureTask::draw_state.get(ctx(), PIC), 1);
    EXPECT_EQ(count(F_VIEW_FREE), 1u);
}

TEST_F(ChoicePictureTest, APictureIsCentredOnTheScreenWidth) {
    set_up();
    u32 sprite = ChoicePictureTask::sprite.get(ctx(), PIC), tex = 0x00440000;
    f32 pos[4];
    // The position is copied during the call, because the vector behind the pointer need not
    // outlive it.
    g_behaviour[F_PLACE] = [&](GuestContext* c) {
        for (int i = 0; i < 4; ++i) pos[i] = ld_f(c, arg<1>(c) + 4 * i);
    };
    // A busy sprite makes each placement drop the running animation first, which gives two frees
    // for the two placements.
    g_behaviour[F_BUSY] = [](GuestContext* c) { ret(c, 1); };
    // x is half of what the width leaves of the 512 screen: (512 - 512) / 2 = 0 and (512 - 300) /
    // 2 = 106. The y and z arguments pass through unchanged.
    for (auto [w, x] : {std::pair{512, 0.0f}, std::pair{300, 106.0f}}) {
        st<u16>(ctx(), tex + 52, (u16)w);
        st<u16>(ctx(), tex + 54, 100);
        call(ctx(), func_003649D0, 0, PIC, sprite, tex, 19.0f, 1500.0f);
        EXPECT_EQ(pos[0], x);
        EXPECT_EQ(pos[1], 19.0f);
        EXPECT_EQ(pos[2], 1500.0f);
        EXPECT_EQ(pos[3], 1.0f);
        // The picture's u16 width at +52 and height at +54 reach the sprite as floats, the width
        // in two places.
        EXPECT_EQ(ld_f(ctx(), sprite + 164), (f32)w);
        EXPECT_EQ(ld_f(ctx(), sprite + 180), (f32)w);
        EXPECT_EQ(ld_f(ctx(), sprite + 184), 100.0f);
        EXPECT_EQ(ld<u32>(ctx(), sprite + 160), tex);
    }
    EXPECT_EQ(count(F_ANIM_FREE), 2u);  // running animations go first
}

TEST_F(ChoicePictureTest, StepsAndPhasesMoveThePicture) {
    set_up();
    u32 sprite = ChoicePictureTask::sprite.get(ctx(), PIC);
    // Step 1 phase 0 waits while the sprite animates.
    st<u16>(ctx(), PIC, 1);
    g_behaviour[F_BUSY] = [](GuestContext* c) { ret(c, 1); };
    call(ctx(), func_003648A0, 0, PIC);
    EXPECT_EQ(ChoicePictureTask::phase.get(ctx(), PIC), 0);
    // While the sprite is busy the phase stays 0 and no new animation starts, so the step can be
    // called each frame without stacking them.
    EXPECT_EQ(count(F_ANIM_OBJ), 0u);
    g_behaviour[F_BUSY] = [](GuestContext* c) { ret(c, 0); };
    call(ctx(), func_003648A0, 0, PIC);
    EXPECT_EQ(ChoicePictureTask::phase.get(ctx(), PIC), 1);
    ASSERT_EQ(count(F_ANIM_OBJ), 1u);
    EXPECT_EQ(calls(F_ANIM_OBJ)[0].a[1], 3u);
    EXPECT_EQ(calls(F_ANIM_OBJ)[0].f[2], 60.0f);
    // Step 2 phase 1: picture 0 lower on the screen, then the sprite's step, every frame.
    st<u16>(ctx(), PIC, 2);
    // The step was written straight to +0, so the phase of 1 reached above survives. Going through
    // slot 80 would have reset it to 0.
    g_log.clear();
    call(ctx(), func_003648A0, 0, PIC);
    EXPECT_EQ(ChoicePictureTask::phase.get(ctx(), PIC), 2);
    ASSERT_EQ(count(F_ANIM), 1u);
    EXPECT_EQ(calls(F_ANIM)[0].a[2], 35u);
    EXPECT_EQ(calls(F_ANIM)[0].f[1], 120.0f);
    EXPECT_EQ(ld<u32>(ctx(), sprite + 160), ChoicePictureTask::pictures.get(ctx(), PIC));
    EXPECT_EQ(count(SPRITE_F + 208), 1u);
    // The second call finds phase 2: it starts no further animation but still steps the sprite, so
    // the slot's count goes to 2.
    call(ctx(), func_003648A0, 0, PIC);
    EXPECT_EQ(count(F_ANIM), 1u);
    EXPECT_EQ(count(SPRITE_F + 208), 2u);
}

TEST_F(ChoicePictureTest, TheDoneQueryNeedsTheSpriteAndAnIdleDrawEntry) {
    set_up();
    // A sprite that is ready counts as done only with the draw entry in state 0 or 3. States 1 and
    // 2 hold it back, and so does a sprite that is not ready, whatever the entry says.
    struct Case {
        u32 sprite_ready;
        s32 state;
        u32 done;
    } cases[] = {{1, 3, 1}, {1, 0, 1}, {1, 1, 0}, {1, 2, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        u32 ready = c.sprite_ready;
        s32 state = c.state;
        // Bit 8 is set in both answers, so the query has to look at the low byte alone: 0x101
        // means ready and 0x100 does not, although it is not zero.
        g_behaviour[SPRITE_F + 204] = [ready](GuestContext* x) { ret(x, ready ? 0x100 | ready : 0x100); };
        g_behaviour[F_READY] = [state](GuestContext* x) { ret(x, (u32)state); };
        EXPECT_EQ(call(ctx(), func_00364B90, 0, PIC), c.done) << c.sprite_ready << " " << c.state;
    }
}

TEST_F(ChoicePictureTest, TheStampAndTheAttachReArmTheDrawEntry) {
    set_up();
    // The stamp is read from +40 of the object that F_SYSTEM returns, and must arrive in the task
    // as 1234.
    st<s32>(ctx(), SYSTEM + 40, 1234);
    g_behaviour[F_READY] = [](GuestContext* x) { ret(x, 1); };
    call(ctx(), func_00364C10, 0, PIC);
    EXPECT_EQ(ChoicePictureTask::draw_state.get(ctx(), PIC), 2);
    EXPECT_EQ(ChoicePictureTask::draw_stamp.get(ctx(), PIC), 1234);
    EXPECT_EQ(count(SPRITE_F + 44), 1u);
    // The byte at +72 is set by hand to show that attaching clears it, besides putting the draw
    // state back to 1 and passing the scene to the sprite.
    st<u8>(ctx(), PIC + 72, 1);
    call(ctx(), func_00364C70, 0, PIC, SCENE);
    EXPECT_EQ(ChoicePictureTask::draw_state.get(ctx(), PIC), 1);
    EXPECT_EQ(ld<u8>(ctx(), PIC + 72), 0);
    EXPECT_EQ(calls(SPRITE_F + 200).back().a[1], SCENE);
}

TEST_F(ChoicePictureTest, WithoutItsAllocationsTheTaskGoesOnShowingNothing) {
    // 208 is the size of the picture array and 464 that of the sprite, so each round lacks exactly
    // one of the two.
    for (u32 failing : {208u, 464u}) {
        g_log.clear();
        // Clears the 32 bytes from the phase at +60 on, so the second round does not start with
        // what the first one left there.
        std::memset(g_ram + PIC + 60, 0, 32);
        g_heap_fail_size = failing;
        call(ctx(), func_00364D10, 0, PIC, PKG, 0x77u, SCENE);
        if (failing == 208) {
            EXPECT_EQ(ChoicePictureTask::pictures.get(ctx(), PIC), 0u);
            // Without the array nothing may be decoded, since there is no element to decode into.
            EXPECT_EQ(count(F_TIM2), 0u);
        } else {
            EXPECT_EQ(ChoicePictureTask::sprite.get(ctx(), PIC), 0u);
            EXPECT_EQ(count(SPRITE_F + 196), 0u);
        }
        st<u16>(ctx(), PIC, 2);
        st<u16>(ctx(), PIC + 60, 1);
        call(ctx(), func_003648A0, 0, PIC);
        EXPECT_EQ(ChoicePictureTask::phase.get(ctx(), PIC), 2);  // the close goes on
        g_behaviour[F_READY] = [](GuestContext* x) { ret(x, 3); };
        // With no sprite to wait for, the query must answer done, or whoever polls it would wait
        // for ever. In the other round the sprite exists and its own answer counts, so that round
        // is left out.
        if (failing == 464) {
            EXPECT_EQ(call(ctx(), func_00364B90, 0, PIC), 1u);
        }
        // Released twice on purpose: the first call clears both pointers, so the second must find
        // nothing to delete.
        call(ctx(), func_00364CB0, 0, PIC);
        call(ctx(), func_00364CB0, 0, PIC);
        EXPECT_EQ(ChoicePictureTask::pictures.get(ctx(), PIC), 0u);
        EXPECT_EQ(ChoicePictureTask::sprite.get(ctx(), PIC), 0u);
        // The log was cleared at the top of the round, so this counts one round's deletes: at most
        // one with a sprite, and none is required when its allocation failed.
        EXPECT_LE(count(SPRITE_F + 8), 1u);  // the sprite, when there was one, deleted once
    }
}

}  // namespace
