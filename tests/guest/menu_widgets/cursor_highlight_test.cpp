// The cursor highlight: its set-up (also without memory for the band), the pool set-up, the
// pulse and band rectangle of the update, the forwarders and the destructors, over fake
// elements and class tables.
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_widgets/mw_functions.h"

namespace guest {
// Runs the guest routines of the cursor highlight over an object built by hand in guest memory,
// then checks the calls they made and the fields they left. A highlight is one block with a pool
// of 160 sprites inside it and a pointer to a band allocated apart. Its class tables point at fake
// slots, so a virtual call is found in g_calls under the slot base plus the table offset. Counts
// are exact, so the tests clear g_calls before a step whose calls would mix with earlier ones.
// Band and sprite elements share k_band_slots, and a count there covers both.
GUEST_DECLARE_EU(func_00226C70);
GUEST_DECLARE_EU(func_00226FC0);
GUEST_DECLARE2(func_00226840, 0x00226840, 0x00228720);
GUEST_DECLARE_EU(func_00226D40);
GUEST_DECLARE_EU(func_002264A0);
GUEST_DECLARE_EU(func_00226B30);
GUEST_DECLARE_EU(func_00226AC0);
GUEST_DECLARE_EU(func_00226E50);
GUEST_DECLARE_EU(func_00226F40);
GUEST_DECLARE_EU(func_00225DF0);
GUEST_DECLARE_EU(func_00225EC0);
GUEST_DECLARE_EU(func_00225F30);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_band_ctor = 0x0014BAD0, k_band_storage = 0x0014B840, k_depth = 0x0014E7A0, k_alpha = 0x00162CD0,
              k_position = 0x0014E770, k_array_destroy = 0x00102360, k_sprite_ctor = 0x0014CFE0,
              k_sprite_dtor = 0x0014CEA0;
constexpr u32 k_band_vt = 0x00006000, k_band_slots = 0x00030000;   // band and sprite elements
constexpr u32 k_root_vt = 0x00006400, k_root_slots = 0x00031000;   // the band's root
constexpr u32 k_pool_slots = 0x00032000, k_sprite_slots = 0x00033000, k_hl_slots = 0x00034000,
              k_base_slots = 0x00035000;
// The pool starts 64 bytes into the highlight. Its table pointer comes after the sprites, which
// end at 160 * 336 = 53760, and after some fields of the pool itself.
constexpr u32 k_pool = 64, k_pool_vptr = 64 + 53812;

class CursorHighlightTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_band_ctor, k_band_storage, k_depth, k_alpha, k_position, k_array_destroy, k_sprite_ctor,
              k_sprite_dtor});
        table(k_band_vt, k_band_slots);
        table(k_root_vt, k_root_slots);
        // The three class tables lie close together: laid out in address order, each keeps the
        // slots the code reaches (the highlight's +12, the pool's up to +24).
        table(0x004D8D20, k_hl_slots);
        table(0x004D8D50, k_pool_slots);
        table(0x004D8D70, k_sprite_slots);
        table(0x004C8A90, k_base_slots);
        // Stores the float argument as the fourth word of the colour it is given, so the update
        // test can read a corner's alpha back from memory: corner 3 starts at 48, its alpha is at
        // 60.
        on(k_alpha, [](GuestContext* c) {
            st_f(c, arg<0>(c) + 12, c->fpr[12]);
            return 0u;
        });
        // Each of the four colours gets its own value in its first three words, from 0.125 to 0.5,
        // so a colour taken from the wrong entry shows.
        for (u32 i = 0; i < 4; ++i)
            for (u32 j = 0; j < 3; ++j) st_f(ctx(), 0x004A90A0 + 16 * i + 4 * j, (f32)(i + 1) * 0.125f);
    }
    // A highlight as the item-list set-up leaves it, with a band whose root and tables are fakes.
    u32 highlight(bool band = true) {
        // The last field used, the pool's table pointer, ends at 64 + 53812 + 4 = 53880, inside
        // the block.
        u32 h = mem(53888);
        st<u32>(ctx(), h + 16, 0x004D8D20);
        st<u32>(ctx(), h + k_pool_vptr, 0x004D8D50);
        for (u32 i = 0; i < 160; ++i) {
            u32 s = h + k_pool + 336 * i;
            st<u32>(ctx(), s + 324, 0x004D8D70);
            // A sprite's element sits 16 bytes into the sprite and keeps its table pointer at +8,
            // hence +24 here.
            st<u32>(ctx(), s + 24, k_band_vt);
            // A non-zero start value, so that the set-up tests can see the word being cleared.
            st<u16>(ctx(), s, 7);
        }
        if (band) {
            u32 b = mem(224), r = mem(32);
            st<u32>(ctx(), b + 8, k_band_vt);
            st<u32>(ctx(), b + 12, r);
            st<u32>(ctx(), r + 16, k_root_vt);
            // Room for four corners of two floats each; the next block holds four colours of 16
            // bytes.
            st<u32>(ctx(), b + 160, mem(32));
            st<u32>(ctx(), b + 164, mem(64));
            st<u32>(ctx(), h + 56, b);
        }
        return h;
    }
};

TEST_F(CursorHighlightTest, SetUpBuildsTheBandAndClearsThePool) {
    for (bool memory : {true, false}) {
        g_calls.clear();
        // Makes the guest's allocation of 224 bytes, the size of the band, fail in the second
        // pass; 0 lets every size through. The highlight must come out usable either way, with a
        // null band pointer after the failure.
        g_fail_bytes = memory ? 0 : 224;
        u32 h = highlight(false);
        // A phase other than 0, so the check below proves that the set-up resets it.
        st_f(ctx(), h + 20, 55.0f);
        run(ctx(), func_00226C70, h);
        u32 b = ld<u32>(ctx(), h + 56);
        // The pool set-up ran over every sprite: slot +20 of each element.
        EXPECT_EQ(calls_to(k_band_slots + 20).size(), 160u);
        // The call gets the element inside the sprite, not the sprite: the last one lies at pool +
        // 336 * 159 + 16.
        EXPECT_EQ(calls_to(k_band_slots + 20)[159].a[0], h + k_pool + 336 * 159 + 16);
        EXPECT_EQ(calls_to(k_band_ctor).size(), memory ? 1u : 0u);
        EXPECT_EQ(calls_to(k_band_storage).size(), memory ? 1u : 0u);
        if (memory) {
            EXPECT_NE(b, 0u);
            EXPECT_EQ(calls_to(k_band_ctor)[0].a[1], 1u);
            EXPECT_EQ(calls_to(k_band_storage)[0].a[0], b);
            EXPECT_EQ(calls_to(k_band_storage)[0].a[1], 4u);
        } else {
            EXPECT_EQ(b, 0u);
            g_calls.clear();
            run(ctx(), func_00226840, h, 1.0f, 1.0f);  // a highlight without band is not updated
            EXPECT_TRUE(g_calls.empty());
        }
        EXPECT_EQ(ld_f(ctx(), h + 20), 0.0f);
        EXPECT_EQ(ld<u16>(ctx(), h + k_pool + 336 * 159), 0u);
    }
}

TEST_F(CursorHighlightTest, PoolSetUpFillsEachSprite) {
    u32 h = highlight();
    u32 pool = h + k_pool;
    // Four different words, so that 0x44444444 at +284 of a sprite can only have come from the
    // last of them.
    for (u32 j = 0; j < 4; ++j) st<u32>(ctx(), 0x004A9090 + 4 * j, 0x11111111u * (j + 1));
    // Both pool fields start non-zero because the set-up is expected to bring them to 0.
    st<u32>(ctx(), pool + 53780, 9);
    st<u8>(ctx(), pool + 53808, 1);
    run(ctx(), func_00226FC0, pool);
    for (u32 i : {0u, 159u}) {
        u32 s = pool + 336 * i;
        EXPECT_EQ(ld<u16>(ctx(), s), 0u);
        EXPECT_EQ(ld_f(ctx(), s + 256), 1.0f);
        EXPECT_EQ(ld_f(ctx(), s + 260), 1.0f);
        EXPECT_EQ(ld_f(ctx(), s + 320), 1.0f);
        EXPECT_EQ(ld<u32>(ctx(), s + 284), 0x44444444u);
    }
    auto pos = calls_to(k_position);
    ASSERT_EQ(pos.size(), 160u);
    EXPECT_EQ(pos[3].a[0], pool + 336 * 3 + 16);
    // The call record holds only the pointer to the position, so its fourth component is read from
    // guest memory after the run.
    EXPECT_EQ(ld_f(ctx(), pos[3].a[1] + 12), 1.0f);
    EXPECT_EQ(ld_f(ctx(), pool + 53772), 1.0f);
    EXPECT_EQ(ld_f(ctx(), pool + 53776), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), pool + 53780), 0u);
    EXPECT_EQ(ld_f(ctx(), pool + 53804), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), pool + 53808), 0u);
}

TEST_F(CursorHighlightTest, UpdatePulsesAndShapesTheBand) {
    // The alpha belongs to the phase before the step: 0.76 at phase 0, falling by 0.00375 a unit
    // to 0.385 at 100, then rising again, all times the opacity. Phase 150 at opacity 0.5 gives
    // (0.76 - 0.00375 * 50) * 0.5 = 0.28625. The new phase stays within 0 to 200: 5 - 10 becomes
    // 0, 200 is kept, and 190 + 420 = 610 comes back to 10 by taking off 200 three times.
    struct Case {
        f32 phase, step, opacity;
        f32 alpha, next;
    } cases[] = {
        {0.0f, 10.0f, 1.0f, 0.76f, 10.0f},     {100.0f, 0.0f, 1.0f, 0.385f, 100.0f},
        {99.0f, 0.0f, 1.0f, 0.38875f, 99.0f},  {150.0f, 5.0f, 0.5f, 0.28625f, 155.0f},
        {5.0f, -10.0f, 1.0f, 0.74125f, 0.0f},  {190.0f, 10.0f, 1.0f, 0.0f, 200.0f},
        {190.0f, 420.0f, 1.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // A new object for each case, since the update writes the phase back into the highlight
        // and the rectangle into the band.
        u32 h = highlight();
        u32 b = ld<u32>(ctx(), h + 56);
        st_f(ctx(), h + 20, c.phase);
        st_f(ctx(), h + 32, 30.0f);
        st_f(ctx(), h + 36, 40.0f);
        st_f(ctx(), h + 40, 3.0f);
        st_f(ctx(), h + 48, 100.0f);
        st_f(ctx(), h + 52, 20.0f);
        run(ctx(), func_00226840, h, c.step, c.opacity);
        SCOPED_TRACE(c.phase);
        EXPECT_NEAR(ld_f(ctx(), h + 20), c.next, 1e-4);
        // An alpha of 0 in the table means that the case checks only the phase.
        if (c.alpha != 0.0f) { EXPECT_NEAR(calls_to(k_alpha)[0].f12, c.alpha, 1e-5); }
        EXPECT_EQ(ld_f(ctx(), b + 32), 30.0f);
        EXPECT_EQ(ld_f(ctx(), b + 36), 40.0f);
        // The band is given a depth one above the highlight's own 3.
        EXPECT_EQ(calls_to(k_depth)[0].f12, 4.0f);
        u32 corners = ld<u32>(ctx(), b + 160);
        // Four x, y pairs relative to the position set above: the band spans the full width of
        // 100, and of the height of 20 it covers 12.5 to 19.5.
        const f32 want[8] = {0.0f, 12.5f, 100.0f, 12.5f, 0.0f, 19.5f, 100.0f, 19.5f};
        for (u32 i = 0; i < 8; ++i) EXPECT_NEAR(ld_f(ctx(), corners + 4 * i), want[i], 1e-5) << i;
        u32 colours = ld<u32>(ctx(), b + 164);
        EXPECT_EQ(ld_f(ctx(), colours + 48), 0.5f);  // corner 3's red from the table
        EXPECT_EQ(ld_f(ctx(), colours + 60), calls_to(k_alpha)[3].f12);
        EXPECT_EQ(calls_to(k_band_slots + 36).size(), 1u);
    }
}

// The Japanese update (0x228720) takes the band's corner colours from the Japanese table of the
// widget colours: entries 1 to 4 from 0x4AF8C0.
TEST_F(CursorHighlightTest, TheJapaneseUpdateReadsTheJapaneseColours) {
    fake({0x0014E9B0, 0x001638D0});
    // The Japanese update sets alpha through another address, so the handler from SetUp does not
    // serve it.
    on(0x001638D0, [](GuestContext* c) {
        st_f(c, arg<0>(c) + 12, c->fpr[12]);
        return 0u;
    });
    select(1);
    for (u32 i = 0; i < 4; ++i) {
        for (u32 j = 0; j < 3; ++j) st_f(ctx(), 0x004AF8C0 + 16 * i + 4 * j, (f32)(i + 1) * 0.25f);
        // 9 is none of the expected values, so a read from this table would fail the red check.
        st_f(ctx(), 0x004A90A0 + 16 * i, 9.0f);  // the European table's words: never read here
    }
    u32 h = highlight();
    u32 b = ld<u32>(ctx(), h + 56);
    run(ctx(), func_00226840, h, 0.0f, 1.0f);
    u32 colours = ld<u32>(ctx(), b + 164);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(ld_f(ctx(), colours + 16 * i), (f32)(i + 1) * 0.25f) << i;
        EXPECT_EQ(ld_f(ctx(), colours + 16 * i + 8), (f32)(i + 1) * 0.25f) << i;
    }
    EXPECT_EQ(calls_to(0x001638D0).size(), 4u);
}

TEST_F(CursorHighlightTest, ReadyTestAsksThePoolOnlyAfterTheBand) {
    // Answers count by their low byte, so 0x100 means not ready while 2 means ready and is
    // returned as 1. Without a band the root's answer plays no part and the pool decides alone.
    struct Case {
        bool band;
        u32 root, pool;
        u32 result;
        bool pool_asked;
    } cases[] = {{true, 0x100, 1, 0, false}, {true, 1, 0x100, 0, true}, {true, 1, 2, 1, true},
                 {false, 0, 1, 1, true},     {false, 0, 0, 0, true}};
    for (const Case& c : cases) {
        g_calls.clear();
        on(k_root_slots + 24, [&](GuestContext*) { return c.root; });
        on(k_pool_slots + 20, [&](GuestContext*) { return c.pool; });
        u32 h = highlight(c.band);
        EXPECT_EQ(run(ctx(), func_00226B30, h), c.result);
        EXPECT_EQ(calls_to(k_pool_slots + 20).size(), c.pool_asked ? 1u : 0u);
    }
    // The forwarder with an argument passes it to the band's root and the pool.
    g_calls.clear();
    u32 h = highlight();
    run(ctx(), func_00226AC0, h, 0x55u);
    EXPECT_EQ(calls_to(k_root_slots + 28)[0].a[1], 0x55u);
    EXPECT_EQ(calls_to(k_pool_slots + 24)[0].a[0], h + k_pool);
    EXPECT_EQ(calls_to(k_pool_slots + 24)[0].a[1], 0x55u);

    // The pool's ready test stops at the first sprite answering 0 in its low byte.
    g_calls.clear();
    int n = 0;
    // The fifth sprite answers 0x100, which is non-zero as a word but 0 in its low byte, so
    // exactly five sprites are asked.
    on(k_sprite_slots + 16, [&](GuestContext*) { return ++n == 5 ? 0x100u : 1u; });
    EXPECT_EQ(run(ctx(), func_00226E50, h + k_pool), 0u);
    EXPECT_EQ(calls_to(k_sprite_slots + 16).size(), 5u);
    run(ctx(), func_00226F40, h + k_pool, 9u);
    EXPECT_EQ(calls_to(k_sprite_slots + 8).size(), 160u);
    // Here the receiver is the sprite itself, at pool + 336 for the second, not its element 16
    // bytes further on.
    EXPECT_EQ(calls_to(k_sprite_slots + 8)[1].a[0], h + k_pool + 336);
}

TEST_F(CursorHighlightTest, ReleaseAndDestructors) {
    u32 h = highlight();
    u32 b = ld<u32>(ctx(), h + 56);
    run(ctx(), func_00226D40, h);
    EXPECT_EQ(calls_to(k_band_slots + 8)[0].a[0], b);
    // The 1 asks the band's destructor to free the block as well; the pointer is then cleared, so
    // the highlight no longer refers to it.
    EXPECT_EQ(calls_to(k_band_slots + 8)[0].a[1], 1u);
    EXPECT_EQ(ld<u32>(ctx(), h + 56), 0u);
    EXPECT_EQ(calls_to(k_band_slots + 24).size(), 160u);  // each sprite element detached

    // 0xFFFFFFFF has its lowest bit set and still frees nothing, so the flag cannot be treated as
    // a plain test of that bit.
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 x = highlight();
        // Cleared first, so the check below proves that the destructor puts the pool's table back
        // before the sprites go.
        st<u32>(ctx(), x + k_pool_vptr, 0);
        EXPECT_EQ(run(ctx(), func_002264A0, x, c.flags), x);
        EXPECT_EQ(calls_to(k_hl_slots + 12)[0].a[0], x);    // own release hook first
        EXPECT_EQ(calls_to(k_base_slots + 12)[0].a[0], x);  // then the RootObject's
        EXPECT_EQ(ld<u32>(ctx(), x + 16), 0x004C8A90u);
        EXPECT_EQ(ld<u32>(ctx(), x + k_pool_vptr), 0x004D8D50u);
        auto d = calls_to(k_array_destroy);
        ASSERT_EQ(d.size(), 1u);
        // The array helper gets the first sprite, the sprite destructor, the size of one sprite
        // and their number.
        const u32 want[] = {x + k_pool, 0x00225EC0, 336, 160};
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(d[0].a[i], want[i]);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u);
    }
    g_calls.clear();
    // A null object is returned at once, with no hook called.
    EXPECT_EQ(run(ctx(), func_002264A0, 0u, 0u), 0u);
    EXPECT_TRUE(g_calls.empty());

    // Pool and sprite: the pool detaches and destroys its sprites; a sprite builds and ends its element.
    g_calls.clear();
    u32 y = highlight();
    EXPECT_EQ(run(ctx(), func_00225DF0, y + k_pool, 0u), y + k_pool);
    EXPECT_EQ(calls_to(k_band_slots + 24).size(), 160u);
    EXPECT_EQ(calls_to(k_array_destroy)[0].a[1], 0x00225EC0u);
    u32 s = mem(336);
    EXPECT_EQ(run(ctx(), func_00225F30, s), s);
    EXPECT_EQ(ld<u32>(ctx(), s + 324), 0x004D8D70u);
    EXPECT_EQ(calls_to(k_sprite_ctor)[0].a[0], s + 16);
    EXPECT_EQ(calls_to(k_sprite_ctor)[0].a[1], 1u);
    g_freed.clear();
    EXPECT_EQ(run(ctx(), func_00225EC0, s, 1u), s);
    // The element is part of the sprite's block, so its destructor gets a flag that frees nothing;
    // the sprite's own flag of 1 then accounts for the single free.
    EXPECT_EQ(calls_to(k_sprite_dtor)[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(g_freed.size(), 1u);
}

}  // namespace
}  // namespace fe_test
