// The afterimage: the overlay's create, fade, start, forwarders and release over a ghost whose
// class tables are recording fakes; the ghost's construction, build, pose copy, draw and destructor.
#include "guest/menu_screens/mode_overlay.h"
#include "guest/render_state/render_state.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002CEFA0, 0x002CEFA0, 0x002D2280);
GUEST_DECLARE2(func_002CED40, 0x002CED40, 0x002D2020);
GUEST_DECLARE_EU(func_002CED50);
GUEST_DECLARE_EU(func_002CEE10);
GUEST_DECLARE_EU(func_002CEEA0);
GUEST_DECLARE_EU(func_002CEEE0);
GUEST_DECLARE_EU(func_002CEF10);
GUEST_DECLARE2(func_002CEF60, 0x002CEF60, 0x002D2240);
GUEST_DECLARE_EU(func_002CEA00);
GUEST_DECLARE_EU(func_002CE810);
GUEST_DECLARE_EU(func_002CE680);
GUEST_DECLARE_EU(func_002CF300);
GUEST_DECLARE_EU(func_002CF310);
GUEST_DECLARE_EU(func_002CF320);
GUEST_DECLARE_EU(func_002CF330);
}  // namespace guest

namespace fe_test {
namespace {

// Slots of the ghost's primary table and of its RootObject's table are fakes at these bases.
constexpr u32 k_primary = 0x00030000, k_root = 0x00031000, k_node = 0x00032000, k_packet = 0x00033000;
constexpr u32 k_dirty = 0x002A1E20;

// The callee reads its float argument from f12, so the register has to be loaded before the call;
// the object goes in the first integer argument.
void call_with_f12(GuestContext* c, GuestFunction fn, u32 a0, f32 f12) {
    c->fpr[12] = f12;
    guest::call(c, fn, 0x00100008u, a0);
}

class ModeOverlayTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00141AA0, 0x00152580, 0x002A7760, 0x002B0E70, 0x002B1080, 0x002B1430, k_dirty, 0x002B0E10,
              0x002B1020, 0x002B13D0, 0x002A76F0, 0x001F0210, 0x00100530, 0x00102580, 0x00142C80, 0x00142CD0,
              0x00240980, 0x001EFC10, 0x002B0FA0, 0x002B1350, 0x002B1310, 0x002B12E0, 0x002A2670, 0x002BF970,
              0x002BF9A0, 0x002A7610, 0x002A7670, 0x001EA6C0, 0x002B0DD0, 0x00151AE0});
        // The ghost's main table and the ModelCopy one share a slot base, so a virtual call is
        // recorded at the same address whichever of the two the object holds at that moment. That
        // matters in the destructor, which swaps one for the other.
        table(k_pose_ghost_tables.main, k_primary);
        table(k_pose_ghost_tables.root, k_root);
        table(k_model_copy_tables.main, k_primary);
        // This table gets slots 0x200 past the ghost's root table, so the destructor test can tell
        // a release of the RootObject from calls made through the ghost's own root table.
        table(0x004C8A90, k_root + 0x200);
        table(0x004C9000, k_packet);  // the state packets' tables in the tests' fixtures
    }
    // An overlay made by create over a source model with `joints` joints.
    u32 made(u32 src, f32 duration = 30.0f) {
        u32 ov = mem(ModeOverlay::size);
        // Create takes the duration in f12, so it is set ahead of the call that passes the overlay
        // and the source.
        ctx()->fpr[12] = duration;
        run(ctx(), func_002CEFA0, ov, src);
        st<u16>(ctx(), ModeOverlay::ghost.get(ctx(), ov) + 898, 0);  // the build is a fake: no joints
        return ov;
    }
    // The alphas passed to slot +64 so far (the colour lives in the update's frame).
    std::vector<f32> alphas() { return seen_; }
    // Both logs are emptied together, so the number of alphas can be compared with the number of
    // updates run since.
    void clear() {
        g_calls.clear();
        seen_.clear();
    }
    void watch() {
        on(k_primary + 64, [this](GuestContext* c) {
            // The alpha is the fourth float of the colour passed in the second argument, and it is
            // read while the call is running.
            seen_.push_back(ld_f(c, arg<1>(c) + 12));
            return 0u;
        });
    }
    std::vector<f32> seen_;
};

TEST_F(ModeOverlayTest, CreateConstructsTheGhostAndBuildsItFromTheSource) {
    u32 src = mem(1280);
    u32 ov = made(src, 12.5f);
    u32 g = ModeOverlay::ghost.get(ctx(), ov);
    ASSERT_NE(g, 0u);
    ASSERT_EQ(calls_to(0x00100670).size(), 1u);
    // The ghost is one block of 1280 bytes: the RootObject at +1248 fills its last 32 bytes.
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 1280u);
    EXPECT_EQ(ModeOverlay::active.get(ctx(), ov), 0u);
    EXPECT_EQ(ModeOverlay::duration.get(ctx(), ov), 12.5f);
    EXPECT_EQ(ModeOverlay::tint_r.get(ctx(), ov), 0.6f);
    EXPECT_EQ(ModeOverlay::tint_g.get(ctx(), ov), 0.8f);
    EXPECT_EQ(ModeOverlay::tint_b.get(ctx(), ov), 1.0f);
    EXPECT_EQ(ModeOverlay::tint_a.get(ctx(), ov), 1.0f);
    // The ghost's own tables, its RootObject at +1248 with displacement 0, the ModelCopy part
    // constructed without its virtual base and with no source yet.
    EXPECT_EQ(PoseGhost::vtable.get(ctx(), g), k_pose_ghost_tables.main);
    EXPECT_EQ(PoseGhost::vtable_node.get(ctx(), g), k_pose_ghost_tables.stream);
    EXPECT_EQ(PoseGhost::vtable_player.get(ctx(), g), k_pose_ghost_tables.player);
    EXPECT_EQ(PoseGhost::root.get(ctx(), g), g + 1248);
    EXPECT_EQ(ld<u32>(ctx(), g + 1248 + 16), k_pose_ghost_tables.root);
    EXPECT_EQ(ld<s32>(ctx(), g + 1248 + 20), 0);
    EXPECT_EQ(PoseGhost::source.get(ctx(), g), 0u);
    ASSERT_EQ(calls_to(0x00141AA0).size(), 1u);
    EXPECT_EQ(calls_to(0x00141AA0)[0].a[0], g + 1248);
    ASSERT_EQ(calls_to(0x00152580).size(), 1u);
    EXPECT_EQ(calls_to(0x00152580)[0].a[1], 0u);
    Call sprite = calls_to(0x002A7760).at(0);
    EXPECT_EQ(sprite.a[0], g + 928);
    // The sprite's constructor gets pointers to its arguments: four zero words, then a colour with
    // all four bytes 0x80.
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), sprite.a[1] + 4 * i), 0u);
    EXPECT_EQ(ld<u32>(ctx(), sprite.a[2]), 0x80808080u);
    EXPECT_EQ(ld<u32>(ctx(), g + 1008 + 8), TestStatePart::vt_part);
    EXPECT_EQ(ld<u32>(ctx(), g + 1056 + 8), BlendStatePart::vt_part);
    // The two packets 48 bytes apart are the ones the draw later fills with frame settings, before
    // and after the stamp.
    ASSERT_EQ(calls_to(0x002B0E70).size(), 2u);
    EXPECT_EQ(calls_to(0x002B0E70)[0].a[0], g + 1152);
    EXPECT_EQ(calls_to(0x002B0E70)[1].a[0], g + 1200);
    // The build, slot +164, with the source.
    ASSERT_EQ(calls_to(k_primary + 164).size(), 1u);
    EXPECT_EQ(calls_to(k_primary + 164)[0].a[0], g);
    EXPECT_EQ(calls_to(k_primary + 164)[0].a[1], src);
}

// The Japanese create is the same code at its own address: it sets the overlay up, allocates the
// ghost and constructs its RootObject, then reaches the ModelCopy part, which the Japanese program
// lacks.
TEST_F(ModeOverlayTest, TheJapaneseCreateRunsUpToTheGhostsModelCopyPart) {
    fake({0x00141C80});  // the RootObject constructor's Japanese copy
    // Selected after the fakes are in place; from here on, calls use the Japanese addresses.
    select(1);
    u32 ov = mem(ModeOverlay::size), src = mem(1280);
    // A death test runs its statement in a child process, so neither the overlay half set up here
    // nor the failing allocation size set in the second block reaches the parent.
    EXPECT_DEATH(
        {
            ctx()->fpr[12] = 12.5f;
            guest::call(ctx(), func_002CEFA0, 0x00100008u, ov, src);
        },
        "func_002CF1F0, which is not built for the Japanese release");
    EXPECT_DEATH(
        {
            g_fail_bytes = 1280;
            guest::call(ctx(), func_002CEFA0, 0x00100008u, ov, src);
        },
        "func_002CEFA0: no memory for 1280 bytes");
}

TEST_F(ModeOverlayTest, CreateWithoutMemoryEndsInTheFatalDump) {
    // The size is the ghost's own, so it is create's allocation that fails.
    g_fail_bytes = 1280;
    EXPECT_DEATH(made(mem(1280)), "func_002CEFA0: no memory for 1280 bytes");
}

TEST_F(ModeOverlayTest, FadeRunsLinearlyAndHidesOnceElapsedExceedsTheDuration) {
    // Alpha is 1 - elapsed / duration, and hiding needs elapsed to be strictly greater than the
    // duration. With 4.0 and steps of 2.0 the alphas are 0.5, 0 and -0.5: the second update still
    // leaves the overlay active, the third ends it. A duration of 0 ends on the first update.
    struct Case {
        f32 duration, step;
        u32 updates_shown;  // updates that leave it active
    } cases[] = {{30.0f, 1.0f, 30}, {4.0f, 2.0f, 2}, {0.0f, 1.0f, 0}};
    watch();
    for (const Case& k : cases) {
        clear();
        u32 src = mem(1280);
        // Start copies a placement matrix through the pointer at +912 of the source, so it must
        // point at real memory first.
        st<u32>(ctx(), src + 912, mem(64));
        u32 ov = made(src, k.duration);
        run(ctx(), func_002CEE10, ov, src);
        ASSERT_EQ(ModeOverlay::active.get(ctx(), ov), 1u);
        u32 n = 0;
        // The cap of 100 keeps a fade that never ends from hanging the test; the count check then
        // fails instead.
        while (ModeOverlay::active.get(ctx(), ov) != 0 && n < 100) {
            call_with_f12(ctx(), func_002CED50, ov, k.step);
            ++n;
        }
        EXPECT_EQ(n, k.updates_shown + 1) << k.duration;
        std::vector<f32> a = alphas();
        // The update that hides the ghost still passes its colour on, so there is one alpha for
        // each update, the negative last one included.
        ASSERT_EQ(a.size(), n);
        for (u32 i = 0; i + 1 < n; ++i) EXPECT_FLOAT_EQ(a[i], 1.0f - k.step * (i + 1) / k.duration);
        // With a duration of 0 the quotient is not a finite number, so only the count of updates
        // is checked for that case.
        if (k.duration > 0) { EXPECT_FLOAT_EQ(a.back(), 1.0f - k.step * n / k.duration); }
        // The argument is a hide flag: start passes 0 to show the ghost, and the update that ends
        // the fade passes 1.
        auto shows = calls_to(k_root + 28);
        ASSERT_EQ(shows.size(), 2u);
        EXPECT_EQ(shows[0].a[1], 0u);
        EXPECT_EQ(shows[1].a[1], 1u);
    }
    // 30 steps of 1.0 reach alpha 0 exactly and stay shown; the 31st passes -1/30 and hides.
    u32 src = mem(1280);
    st<u32>(ctx(), src + 912, mem(64));
    u32 ov = made(src);
    run(ctx(), func_002CEE10, ov, src);
    clear();
    for (int i = 0; i < 30; ++i) call_with_f12(ctx(), func_002CED50, ov, 1.0f);
    EXPECT_EQ(ModeOverlay::active.get(ctx(), ov), 1u);
    EXPECT_EQ(alphas().back(), 0.0f);
}

TEST_F(ModeOverlayTest, UpdateWhileInactiveChangesNothing) {
    u32 ov = made(mem(1280));
    // Create's own calls are dropped here, so the empty log below speaks for the update and the
    // visibility call alone.
    g_calls.clear();
    call_with_f12(ctx(), func_002CED50, ov, 1.0f);
    EXPECT_EQ(ModeOverlay::elapsed.get(ctx(), ov), 0.0f);
    EXPECT_TRUE(g_calls.empty());
    run(ctx(), func_002CEEA0, ov, 1u);  // inactive: no visibility change
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ModeOverlayTest, StartSnapshotsPlacementAndPoseAndRestartsTheFade) {
    u32 src = mem(1280), placement = mem(64);
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), placement + 4 * i, (f32)i + 0.5f);
    st<u32>(ctx(), src + 912, placement);
    // Two joints in each skeleton; the ghost's count governs the pose copy.
    u32 sj = mem(2 * 288), gj = mem(2 * 288);
    // Words 0 to 15 fill the first joint's matrix. From word 16 on, 224 bytes are added, so word
    // 16 lands at 64 + 224 = 288, the start of the second joint. The values are integers, which
    // shows that the pose is copied bit for bit.
    for (u32 i = 0; i < 32; ++i) st<u32>(ctx(), sj + 4 * i + (i >= 16 ? 288 - 64 : 0), 0x100 + i);
    st<u32>(ctx(), src + 900, sj);
    u32 ov = made(src);
    u32 g = ModeOverlay::ghost.get(ctx(), ov);
    // made() has set the count to 0, so the two joints are given to the ghost afterwards. The
    // source's own count is not set in this test.
    st<u16>(ctx(), g + 898, 2);
    st<u32>(ctx(), g + 900, gj);
    // The overlay is made to look 7.0 into a running fade, so a start during playback has to reset
    // the time and not just leave a fresh 0.
    ModeOverlay::elapsed.set(ctx(), ov, 7.0f);
    ModeOverlay::active.set(ctx(), ov, 1);
    g_calls.clear();
    run(ctx(), func_002CEE10, ov, src);
    EXPECT_EQ(ModeOverlay::elapsed.get(ctx(), ov), 0.0f);
    EXPECT_EQ(ModeOverlay::active.get(ctx(), ov), 1u);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld_f(ctx(), g + 288 + 4 * i), (f32)i + 0.5f);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld<u32>(ctx(), gj + 4 * i), 0x100 + i);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld<u32>(ctx(), gj + 288 + 4 * i), 0x110 + i);
    auto dirty = calls_to(k_dirty);
    // Each matrix that was written is marked once, in copying order: the ghost's placement at
    // +288, then its joints.
    ASSERT_EQ(dirty.size(), 3u);
    EXPECT_EQ(dirty[0].a[0], g + 288);
    EXPECT_EQ(dirty[1].a[0], gj);
    EXPECT_EQ(dirty[2].a[0], gj + 288);
    ASSERT_EQ(calls_to(k_root + 28).size(), 1u);
    EXPECT_EQ(calls_to(k_root + 28)[0].a[1], 0u);
}

TEST_F(ModeOverlayTest, ForwardersAndReleaseTwice) {
    u32 ov = made(mem(1280));
    u32 g = ModeOverlay::ghost.get(ctx(), ov);
    g_calls.clear();
    run(ctx(), func_002CEEE0, ov, 9u);
    run(ctx(), func_002CEF10, ov, 5u);
    // The visibility call does nothing on an inactive overlay, so the flag is set by hand. Hiding
    // this way leaves active at 1: the fade is not ended by it.
    ModeOverlay::active.set(ctx(), ov, 1);
    run(ctx(), func_002CEEA0, ov, 1u);
    ASSERT_EQ(calls_to(k_primary + 24).size(), 1u);
    EXPECT_EQ(calls_to(k_primary + 24)[0].a[1], 9u);
    ASSERT_EQ(calls_to(k_primary + 20).size(), 1u);
    EXPECT_EQ(calls_to(k_primary + 20)[0].a[1], 5u);
    EXPECT_EQ(calls_to(k_primary + 20)[0].a[2], 0u);
    EXPECT_EQ(calls_to(k_root + 28).size(), 2u);
    EXPECT_EQ(ModeOverlay::active.get(ctx(), ov), 1u);
    run(ctx(), func_002CEF60, ov);
    // The first release calls the ghost's destructor through slot +8 with flag 1 and clears the
    // pointer; the second finds 0 there and must not destroy the ghost again.
    run(ctx(), func_002CEF60, ov);
    ASSERT_EQ(calls_to(k_primary + 8).size(), 1u);
    EXPECT_EQ(calls_to(k_primary + 8)[0].a[0], g);
    EXPECT_EQ(calls_to(k_primary + 8)[0].a[1], 1u);
    EXPECT_EQ(ModeOverlay::ghost.get(ctx(), ov), 0u);
    // The tint copy.
    u32 tint = mem(16);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), tint + 4 * i, 0.25f * i);
    // The tint belongs to the overlay, so it can still be set once the ghost is gone.
    run(ctx(), func_002CED40, ov, tint);
    EXPECT_EQ(ModeOverlay::tint_a.get(ctx(), ov), 0.75f);
    EXPECT_EQ(ModeOverlay::tint_g.get(ctx(), ov), 0.25f);
}

// The build: joints linked by their parent indexes, elements set up, the sprite sized by the mode.
TEST_F(ModeOverlayTest, BuildCopiesTheSkeletonAndSetsUpElementsAndStamp) {
    // Parent 0xFFFF marks a root. The first skeleton has roots 0 and 3 and the links 1 to 0 and 2
    // to 1, so two of each. The second is empty. In the third, parent 7 lies outside its two
    // joints, so one root and no link are expected.
    struct Case {
        f32 height;
        std::vector<u16> parents;
    } cases[] = {{448.0f, {0xFFFF, 0, 1, 0xFFFF}}, {512.0f, {}}, {448.0f, {0xFFFF, 7}}};
    for (const Case& k : cases) {
        g_calls.clear();
        u32 n = (u32)k.parents.size();
        // Room for one joint more than needed keeps the block non-empty when the skeleton has no
        // joints.
        u32 src = mem(1280), sj = mem(288 * (n + 1)), g = mem(1280);
        st<u16>(ctx(), src + 898, (u16)n);
        st<u32>(ctx(), src + 900, sj);
        for (u32 i = 0; i < n; ++i) {
            st<u16>(ctx(), sj + 288 * i + 164, k.parents[i]);
            st<u32>(ctx(), sj + 288 * i + 208, 0xA000 + i);
        }
        u32 arr = mem(288 * (n + 1));
        // The joint array is allocated with 16 bytes in front of it: the allocator returns the
        // start of the block, and the array construction returns the first joint behind that
        // prefix. Four joints ask for 4 * 288 + 16 = 1168 bytes, none for 16.
        on(0x00100530, [arr](GuestContext*) { return arr - 16; });
        on(0x00102580, [arr](GuestContext*) { return arr; });
        // Both screen sizes come back as floats in f0, so the fakes write that register; the
        // integer they return plays no part.
        on(0x002BF970, [h = k.height](GuestContext* c) { c->fpr[0] = h; return 0u; });
        on(0x002BF9A0, [](GuestContext* c) { c->fpr[0] = 512.0f; return 0u; });
        u32 list = mem(8), e0 = mem(288), e1 = mem(288);
        st<u32>(ctx(), list, e0);
        st<u32>(ctx(), list + 4, e1);
        st<u16>(ctx(), g + 264, 2);
        st<u32>(ctx(), g + 272, list);
        // The ghost's constructor is not run here, so the tables that the build calls through are
        // put in by hand.
        st<u32>(ctx(), g + 276, k_pose_ghost_tables.main);
        st<u32>(ctx(), g + 1016, 0x004C9000);
        // The sprite's colour is read from the four bytes at $a1.
        std::vector<u8> colour;
        // The bytes are copied out during the call, in memory order, so the check does not depend
        // on what the pointer leads to afterwards.
        on(0x002A7670, [&colour](GuestContext* c) {
            for (u32 i = 0; i < 4; ++i) colour.push_back(ld<u8>(c, arg<1>(c) + i));
            return 0u;
        });
        run(ctx(), func_002CEA00, g, src);
        EXPECT_EQ(calls_to(0x00100530).at(0).a[0], n * 288 + 16);
        EXPECT_EQ(PoseGhost::joints.get(ctx(), g), arr);
        EXPECT_EQ(PoseGhost::source.get(ctx(), g), src);
        EXPECT_EQ(PoseGhost::joint_count.get(ctx(), g), n);
        u32 roots = 0, linked = 0;
        for (u32 i = 0; i < n; ++i) {
            EXPECT_EQ(ld<u32>(ctx(), arr + 288 * i + 208), 0xA000 + i);
            EXPECT_EQ(ld<u16>(ctx(), arr + 288 * i + 164), k.parents[i]);
        }
        // Roots are attached to the ghost's own placement at +288, so the whole skeleton moves
        // with it.
        for (const Call& c : calls_to(0x00240980)) {
            EXPECT_EQ(c.a[0], g + 288);
            ++roots;
        }
        for (const Call& c : calls_to(0x00142CD0)) {
            // The child's index is recovered from its address, which lets each link be compared
            // with that joint's own parent index.
            u32 i = (c.a[0] - arr) / 288;
            EXPECT_EQ(c.a[1], arr + 288 * k.parents[i]);
            ++linked;
        }
        u32 want_roots = 0, want_linked = 0;
        // A root adds 1 to its count, an index inside the skeleton adds 1 to the links, and one
        // outside adds 0 to the links.
        for (u16 p : k.parents) (p == 0xFFFF ? want_roots : want_linked) += (p == 0xFFFF || p < n) ? 1 : 0;
        EXPECT_EQ(roots, want_roots);
        EXPECT_EQ(linked, want_linked);  // a parent index past the skeleton is left unlinked
        EXPECT_EQ(calls_to(0x001EFC10).at(0).a[2], arr);
        EXPECT_EQ(calls_to(k_primary + 44).at(0).a[1], 64u);
        auto alpha = calls_to(0x002B0FA0);
        ASSERT_EQ(alpha.size(), 2u);
        EXPECT_EQ(alpha[1].a[0], e1 + 144);
        EXPECT_EQ(alpha[1].a[2], 2u);
        // The calls come in order: one for each of the two elements, then the third for the
        // stamp's own part at +1008.
        EXPECT_EQ(calls_to(0x002B12E0).at(1).a[2], 2u);  // the elements test GEQUAL
        EXPECT_EQ(calls_to(0x002B12E0).at(2).a[0], g + 1008);
        EXPECT_EQ(calls_to(0x002B12E0).at(2).a[2], 1u);  // the stamp ALWAYS
        // The float sizes are stored as integers, so 448.0 is expected as 448.
        EXPECT_EQ(ld<u32>(ctx(), g + 928 + 72), 512u);
        EXPECT_EQ(ld<u32>(ctx(), g + 928 + 76), (u32)k.height);
        ASSERT_EQ(calls_to(0x002A7670).size(), 1u);
        EXPECT_EQ(colour, (std::vector<u8>{0, 0, 0, 0x80}));  // r, g, b 0, alpha 0x80
        EXPECT_EQ(calls_to(k_packet + 12).size(), 1u);
    }
}

TEST_F(ModeOverlayTest, DrawStampsAlphaOnTheBackBufferThenDrawsTheModel) {
    // The display's word at +40 tells which of two records is in use. Each record holds its frame
    // buffer at +48, a value at +52 that differs between the two, and the width at +56.
    u32 g = mem(1280), disp = mem(64), recs = mem(8), rec0 = mem(64), rec1 = mem(64), fb = mem(16);
    st<u32>(ctx(), 0x00500218, disp);
    st<u32>(ctx(), 0x00500228, recs);
    st<u32>(ctx(), recs, rec0);
    st<u32>(ctx(), recs + 4, rec1);
    st<u32>(ctx(), fb + 12, 0x00118000);
    for (u32 r : {rec0, rec1}) {
        st<u32>(ctx(), r + 48, fb);
        st<u32>(ctx(), r + 52, r == rec0 ? 2u : 1u);
        st<s32>(ctx(), r + 56, 640);
    }
    // All five parts get the faked packet table at their +8, since no constructor has run on this
    // ghost.
    for (u32 part : {1152u, 1056u, 1008u, 928u, 1200u}) st<u32>(ctx(), g + part + 8, 0x004C9000);
    for (u32 half : {0u, 1u}) {
        g_calls.clear();
        st<u32>(ctx(), disp + 40, half);
        // This entry takes the address of the part at +288 and steps back to the ghost, as the
        // model draw's first argument shows below.
        run(ctx(), func_002CF310, g + 288, 0x7000u, 3u);
        auto frames = calls_to(0x002B0DD0);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].a[0], g + 1152);
        // The base goes in as 0x118000 >> 11 = 560, and the width in units of 64 pixels, 640 / 64
        // = 10.
        EXPECT_EQ(frames[0].a[1], 0x118000u >> 11);
        EXPECT_EQ(frames[0].a[2], 10u);
        EXPECT_EQ(frames[0].a[3], half == 0 ? 1u : 2u);  // the half not shown
        // The value comes from the other record: half 0 gives record 1's value 1, and half 1 gives
        // record 0's value 2.
        EXPECT_EQ(frames[0].a[4], 0xFFFFFFu);
        // Mask bits that are set protect a pixel's bits from writing. 0xFFFFFF covers the 24
        // colour bits, so the stamp changes alpha alone; the second frame packet's mask of 0 lets
        // colour through again.
        EXPECT_EQ(frames[1].a[0], g + 1200);
        EXPECT_EQ(frames[1].a[4], 0u);
        auto sends = calls_to(k_packet + 16);
        ASSERT_EQ(sends.size(), 5u);
        // Order matters: the masked frame, blend and test settings must be sent before the sprite
        // they govern, and the unmasked frame only after it, or the stamp would write colour.
        const u32 order[] = {1152, 1056, 1008, 928, 1200};
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(sends[i].a[0], g + order[i]);
        ASSERT_EQ(calls_to(0x00151AE0).size(), 1u);
        EXPECT_EQ(calls_to(0x00151AE0)[0].a[0], g);
        EXPECT_EQ(calls_to(0x00151AE0)[0].a[2], 3u);
    }
}

TEST_F(ModeOverlayTest, DestructorEntriesAndFlags) {
    // Only the low 16 bits count, taken as signed. Any non-zero value releases the RootObject, but
    // only a positive one frees the memory: 0xFFFF is -1, so it releases without freeing, and
    // 0x10000 acts like 0.
    struct Case {
        u32 flags;
        bool released, freed;
    } cases[] = {{1, true, true}, {0, false, false}, {0xFFFF, true, false}, {0x10000, false, false}};
    for (const Case& k : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 g = mem(1280);
        st<u32>(ctx(), g + 256, g + 1248);
        st<u32>(ctx(), g + 1248 + 20, 0);
        // The same destructor is reached by the ghost's address or by that of its parts at +1248,
        // +288 and +704. Each entry has to step back to the start, so all four return g.
        for (u32 entry : {0u, 1u, 2u, 3u}) {
            g_calls.clear();
            g_freed.clear();
            u32 r = entry == 0   ? run(ctx(), func_002CE680, g, k.flags)
                    : entry == 1 ? run(ctx(), func_002CF300, g + 1248, k.flags)
                    : entry == 2 ? run(ctx(), func_002CF320, g + 288, k.flags)
                                 : run(ctx(), func_002CF330, g + 704, k.flags);
            EXPECT_EQ(r, g);
            EXPECT_EQ(calls_to(k_root + 0x200 + 12).size(), k.released ? 1u : 0u) << k.flags;
            EXPECT_EQ(g_freed.size(), k.freed ? 1u : 0u) << k.flags;
            EXPECT_EQ(calls_to(k_primary + 12).size(), 1u);
            EXPECT_EQ(calls_to(0x001F0210).at(0).a[1], 0u);
            // The ModelCopy part is torn down after the ghost's own, so its table is the one left
            // in the object.
            EXPECT_EQ(PoseGhost::vtable.get(ctx(), g), k_model_copy_tables.main);
            // The destructor leaves -332 here, which is 916 - 1248.
            EXPECT_EQ(ld<s32>(ctx(), g + 1248 + 20), -(1248 - 916));
            // The next entry reuses this ghost, so the displacement goes back to 0; otherwise it
            // would start from the -332 left by the previous run.
            st<s32>(ctx(), g + 1248 + 20, 0);
        }
    }
    g_calls.clear();
    // A null object is returned as 0 with no calls made, even with the freeing flag set.
    EXPECT_EQ(run(ctx(), func_002CE680, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace fe_test
