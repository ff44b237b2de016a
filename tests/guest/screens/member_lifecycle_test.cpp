// The scene's members as a group over recording fakes: the readiness test, the stop pass of
// sub-scenes and layouts, a release run twice, and the draw part's detachment from its tree.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A47B0);
GUEST_DECLARE_EU(func_001A4A90);
GUEST_DECLARE2(func_001A4270, 0x001A4270, 0x001A55E0);
GUEST_DECLARE_EU(func_001A4690);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_layout_table = 3, k_object_table = 4, k_root_table = 5, k_icon_table = 6, k_loader_table = 7,
              k_sub_table = 8;

class Members45 : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x001B72D0u, 0x00314390u, 0x00314580u, 0x0030D140u, 0x0016E050u, 0x003141A0u, 0x0030D170u,
                      0x003143E0u, 0x002B30A0u, 0x002B2FE0u, 0x001A9A10u, 0x00312660u, 0x00312760u, 0x003219B0u, 0x001419B0u})
            fake(a, recording_fake);
        s = mem(ScriptedScene::size);
        st<u32>(ctx(), s + 160, object(64, 40, k_layout_table));
        ScriptedScene::scene_object.set(ctx(), s, object(1000, 768, k_object_table));
        u32 icon = object(64, 8, k_icon_table);
        st<u32>(ctx(), icon + 12, object(32, 16, k_root_table));
        st<u32>(ctx(), s + 1044, icon);
        for (u32 at : {852u, 856u, 860u}) st<u32>(ctx(), s + at, object(1552, 176, 9));
        for (u32 a : {0x001B72D0u, slot_fn(k_layout_table, 112), slot_fn(k_object_table, 404), 0x00314390u,
                      slot_fn(k_root_table, 24), 0x0030D140u, 0x00314580u})
            g_result[a] = 1;
    }
    u32 ready(u32 fade) { return run(ctx(), func_001A47B0, s, fade); }
    u32 s = 0;
};

TEST_F(Members45, ReadinessAsksEveryPresentMember) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    EXPECT_EQ(ready(0), 1u);
    EXPECT_EQ(count_of(0x0030D140), 0u);
    g_result[0x0030D140] = 0;
    EXPECT_EQ(ready(1), 0u);  // the fade control's element not done
    g_result[0x0030D140] = 1;
    // A loader still loading, or a sub-scene not ready, makes the scene wait.
    u32 loader = object(120, 16, k_loader_table);
    st<u32>(ctx(), s + 872 + 8, loader);
    g_result[slot_fn(k_loader_table, 24)] = 1;
    EXPECT_EQ(ready(1), 0u);
    g_result[slot_fn(k_loader_table, 24)] = 0;
    EXPECT_EQ(ready(1), 1u);
    st<u32>(ctx(), s + 904 + 4, object(4100, 276, k_sub_table));
    g_result[0x00314580] = 0;
    EXPECT_EQ(ready(1), 0u);
    g_result[0x00314580] = 1;
    g_result[0x001B72D0] = 0;  // no free stream channel
    EXPECT_EQ(ready(0), 0u);
}

TEST_F(Members45, StopPassAndAReleaseRunTwice) {
    u32 busy = object(4100, 276, k_sub_table), idle = object(4100, 276, k_sub_table);
    st<s32>(ctx(), busy + 4032, 1);
    st<s32>(ctx(), idle + 4032, 3);
    st<u32>(ctx(), s + 904, busy);
    st<u32>(ctx(), s + 904 + 20, idle);
    run(ctx(), func_001A4A90, s);
    EXPECT_EQ(ld<u8>(ctx(), busy + 4036), 1u);
    EXPECT_EQ(ld<s32>(ctx(), busy + 4032), 1);
    EXPECT_EQ(ld<s32>(ctx(), idle + 4032), 4);
    EXPECT_EQ(calls_to(slot_fn(k_sub_table, 260)).size(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), ld<u32>(ctx(), s + 856) + 228), 0u);

    g_calls.clear();
    run(ctx(), func_001A4270, s);
    EXPECT_EQ(count_of(slot_fn(k_sub_table, 8)), 2u);
    EXPECT_EQ(count_of(slot_fn(9, 8)), 3u);  // the three layout screens
    for (u32 at : {160u, 252u, 904u, 924u, 1044u, 852u, 856u, 860u}) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u) << at;
    g_calls.clear();
    run(ctx(), func_001A4270, s);  // nothing left: only the two array frees, with 0
    auto frees = calls_to(0x00100430);
    ASSERT_EQ(frees.size(), 2u);
    EXPECT_EQ(frees[0].a[0], 0u);
    EXPECT_EQ(count_of(slot_fn(k_sub_table, 8)), 0u);
}

TEST_F(Members45, DetachedNodesChildrenGoToTheParentOrBecomeRoots) {
    // parent P with children A, N, B; N has children C1, C2.
    u32 p = mem(12), a = mem(12), n = mem(12), b = mem(12), c1 = mem(12), c2 = mem(12);
    auto link = [&](u32 node, u32 parent, u32 next, u32 first) {
        st<u32>(ctx(), node, parent);
        st<u32>(ctx(), node + 4, next);
        st<u32>(ctx(), node + 8, first);
    };
    link(p, 0, 0, a);
    link(a, p, n, 0);
    link(n, p, b, c1);
    link(b, p, 0, 0);
    link(c1, n, c2, 0);
    link(c2, n, 0, 0);
    run(ctx(), func_001A4690, n, n);
    std::vector<u32> kids;
    for (u32 c = ld<u32>(ctx(), p + 8); c != 0 && kids.size() < 8; c = ld<u32>(ctx(), c + 4)) kids.push_back(c);
    EXPECT_EQ(kids, (std::vector<u32>{a, b, c1, c2}));
    EXPECT_EQ(ld<u32>(ctx(), c2), p);
    for (u32 off : {0u, 4u, 8u}) EXPECT_EQ(ld<u32>(ctx(), n + off), 0u);
    // Without a parent each child becomes a root with no siblings.
    link(n, 0, 0, c1);
    link(c1, n, c2, 0);
    link(c2, n, 0, 0);
    run(ctx(), func_001A4690, n, n);
    EXPECT_EQ(ld<u32>(ctx(), c1), 0u);
    EXPECT_EQ(ld<u32>(ctx(), c1 + 4), 0u);
    // A node its parent does not list: the walk ends at the last child instead of running on.
    link(p, 0, 0, a);
    link(a, p, 0, 0);
    link(n, p, 0, 0);
    run(ctx(), func_001A4690, n, n);
    EXPECT_EQ(ld<u32>(ctx(), a + 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), n), 0u);
}

}  // namespace

namespace guest {
GUEST_DECLARE_EU(func_001A4C80);
GUEST_DECLARE_EU(func_001A40A0);
}  // namespace guest

namespace {

// The sprite list with one node per sprite, in a ring through the sentinel at +12.
class SpritePasses : public Members45 {
protected:
    void SetUp() override {
        Members45::SetUp();
        fake(0x001A8570, recording_fake);
        list = mem(PictureList::size);
        ScriptedScene::pictures.set(ctx(), s, list);
        u32 sentinel = list + 12;
        st<u32>(ctx(), list + 16, sentinel);
        st<u32>(ctx(), list + 20, sentinel);
    }
    u32 add(bool held) {
        u32 sprite = mem(400), element = object(32, 8, 11), root = object(32, 16, 12);
        st<u32>(ctx(), element + 12, root);
        st<u32>(ctx(), sprite + 28, element);
        st<u8>(ctx(), sprite + 392, held ? 1 : 0);
        st<s32>(ctx(), sprite + 12, -1);  // its own texture
        u32 n = mem(20), sentinel = list + 12, last = ld<u32>(ctx(), list + 16);
        st<u8>(ctx(), n, 1);
        st<u32>(ctx(), n + 16, sprite);
        st<u32>(ctx(), n + 4, last);
        st<u32>(ctx(), n + 8, sentinel);
        st<u32>(ctx(), (last == sentinel ? list + 12 : last) + 8, n);
        if (last == sentinel) st<u32>(ctx(), list + 20, n);
        st<u32>(ctx(), list + 16, n);
        PictureList::count.set(ctx(), list, PictureList::count.get(ctx(), list) + 1);
        return sprite;
    }
    u32 list = 0;
};

TEST_F(SpritePasses, RemovalStartsCountsDownAndDestroysOnceReleased) {
    run(ctx(), func_001A4C80, s);  // empty: nothing
    run(ctx(), func_001A40A0, s, 0u);
    EXPECT_EQ(count_of(0x001419B0), 0u);  // the sprite update's first call

    u32 a = add(false), held = add(true);
    st<u32>(ctx(), s + 1360 + 4 * 7, a);
    st<u32>(ctx(), s + 1360 + 4 * 9, a);
    run(ctx(), func_001A40A0, s, 0u);
    EXPECT_EQ(ld<u8>(ctx(), a + 384), 1u);
    EXPECT_EQ(ld<s32>(ctx(), a + 388), 2);
    EXPECT_EQ(ld<u8>(ctx(), held + 384), 0u);  // held and not scheduled: left alone
    EXPECT_EQ(count_of(slot_fn(11, 44)), 1u);
    // The per-frame pass: countdown 1, then 0 with the element's slot +44, then the root asked.
    run(ctx(), func_001A4C80, s);
    EXPECT_EQ(ld<s32>(ctx(), a + 388), 1);
    run(ctx(), func_001A4C80, s);
    EXPECT_EQ(count_of(slot_fn(11, 44)), 2u);
    run(ctx(), func_001A4C80, s);
    EXPECT_EQ(ld<s32>(ctx(), a + 388), 0);
    EXPECT_EQ(PictureList::count.get(ctx(), list), 2u);
    g_result[slot_fn(12, 24)] = 0x100;  // only the low byte counts
    run(ctx(), func_001A4C80, s);
    EXPECT_EQ(PictureList::count.get(ctx(), list), 2u);
    g_result[slot_fn(12, 24)] = 1;
    g_freed.clear();
    run(ctx(), func_001A4C80, s);
    EXPECT_EQ(g_freed, std::vector<u32>{a});
    EXPECT_EQ(PictureList::count.get(ctx(), list), 1u);
    EXPECT_EQ(ld<u32>(ctx(), list + 20), ld<u32>(ctx(), list + 16));  // only the held sprite's node
    EXPECT_EQ(ld<u32>(ctx(), s + 1360 + 28), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 1360 + 36), 0u);
    // Forced, the held sprite's removal starts too.
    run(ctx(), func_001A40A0, s, 1u);
    EXPECT_EQ(ld<u8>(ctx(), held + 384), 1u);

    // A node whose sprite word is 0 is skipped by every walk of the list.
    u32 empty = add(false);
    u32 n = ld<u32>(ctx(), list + 16);
    ASSERT_EQ(ld<u32>(ctx(), n + 16), empty);
    st<u32>(ctx(), n + 16, 0);
    g_calls.clear();
    run(ctx(), func_001A4C80, s);
    run(ctx(), func_001A40A0, s, 1u);
    run(ctx(), func_001A4A90, s);
    EXPECT_EQ(ready(0), 1u);  // the empty node does not hold the scene
    EXPECT_EQ(count_of(0x001419B0), 1u);  // only the held sprite updated
}

// The Japanese release (0x1A55E0) first takes the pad device's vertical-blank callback out of the
// interrupt list: it asks the pad device getter, which has no Japanese address.
TEST_F(Members45, TheJapaneseReleaseStopsAtThePadDeviceOfItsGuard) {
    use_japanese();
    EXPECT_DEATH(run(ctx(), func_001A4270, s), "call to func_002A44B0, which is not built for the Japanese release");
}

}  // namespace
