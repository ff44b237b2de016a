// The select scene object: its construction, the member release's order and ownership rules,
// the deleting destructors' flags, the strip piece's and the side's destructors, the fade panel's
// teardown, the side panel view and the caption sprite handle's set-up.
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00178930);
GUEST_DECLARE_EU(func_00174D00);
GUEST_DECLARE_EU(func_00177B30);
// The second address is the function's place in the Japanese release; the Japanese index list test
// calls 0x0017D160 and 0x0017D200 from these declarations.
GUEST_DECLARE2(func_001754A0, 0x001754A0, 0x001761F0);
GUEST_DECLARE_EU(func_00177DD0);
GUEST_DECLARE_EU(func_001778C0);
GUEST_DECLARE2(func_00178760, 0x00178760, 0x00179630);
GUEST_DECLARE_EU(func_00178090);
GUEST_DECLARE_EU(func_00178130);
GUEST_DECLARE2(func_0017C070, 0x0017C070, 0x0017CF70);
GUEST_DECLARE_EU(func_0017C000);
GUEST_DECLARE2(func_0017BE80, 0x0017BE80, 0x0017CD70);
GUEST_DECLARE2(func_0017C2E0, 0x0017C2E0, 0x0017D200);
GUEST_DECLARE2(func_0017C240, 0x0017C240, 0x0017D160);
GUEST_DECLARE2(func_00178330, 0x00178330, 0x001791E0);
GUEST_DECLARE_EU(func_0017E0C0);
GUEST_DECLARE_EU(func_0017E9B0);
GUEST_DECLARE_EU(func_0017E9E0);
GUEST_DECLARE_EU(func_0017EA10);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// Callees that set-up replaces with recorders, so a test sees the call and its arguments but not
// the callee's effect. Where the code needs an answer or a written value, the test sets g_result
// or installs a fake of its own.
constexpr u32 k_other_areas[] = {0x0013A040, 0x00139F30, 0x0031F610, 0x003138F0, 0x003110C0, 0x00311150,
                                 0x00311050, 0x00310D60, 0x00310B20, 0x00310B90, 0x00310A20, 0x003109B0,
                                 0x003108B0, 0x00310F10, 0x00310850, 0x002C5120, 0x002C5310, 0x0014CEA0,
                                 0x002B13D0, 0x002A2540, 0x0013B6E0, 0x0013B700, 0x00161A80, 0x002B2FE0,
                                 0x002B30A0, 0x002B31D0, 0x003102C0, 0x001575C0, 0x0031F810, 0x0031F2B0,
                                 0x0031F200, 0x0031F320, 0x0031F3E0, 0x0031F380, 0x0031F3F0, 0x0031F3C0,
                                 0x00313AC0, 0x00313930};

// Runs the real select functions against recorded callees. The numbers given to class_slots and
// object are the ones slot_fn takes later, so slot_fn(3, 12) means the method at +12 of the table
// numbered 3.
class Scene : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : k_other_areas) fake(a, recording_fake);
        // The scene's own release slot leads to the real function, so the deleting destructor test
        // runs the true member release, while the base level's slots under number 1 are only
        // recorded.
        st<u32>(ctx(), SelectScene::vt_main + SelectScene::slot_release_members, 0x00177B30);
        class_slots(SelectScene::vt_base_main, 1);
        class_slots(SpriteOwner::vt_owner, 3);
        class_slots(RootObject::vt_root, 10);
        class_slots(StripPiece::vt_piece, 9);
    }
    // Builds the scene with its real constructor. Bytes the constructor leaves alone read back as
    // 0xCD, which later checks use to tell an untouched field from a zeroed one.
    u32 scene() {
        u32 s = heap_take(SelectScene::size);
        run(ctx(), func_00178930, s);
        return s;
    }
    // An array block as the array-new routine leaves it: header {size, count, destructor}.
    u32 array(u32 size, u32 count, u32 dtor) {
        // The elements start after a 16-byte header, so two elements of 80 bytes take 176 in all.
        // The caller gets the element address; a check for the freed block has to subtract 16
        // again.
        u32 b = mem(16 + size * count);
        st<u32>(ctx(), b, size);
        st<u32>(ctx(), b + 4, count);
        st<u32>(ctx(), b + 8, dtor);
        return b + 16;
    }
    // A complete piece: its root and stream are the ones inside its own 600 bytes, not parts of an
    // outer object.
    u32 piece() {
        u32 p = mem(600);
        StripPiece::root.set(ctx(), p, p + StripPiece::own_root);
        StripPiece::stream.set(ctx(), p, p + StripPiece::own_stream);
        StripPiece::vtable.set(ctx(), p, class_table(9));
        return p;
    }
};

TEST_F(Scene, ConstructionLaysOutBothLevels) {
    u32 s = scene();
    auto task = calls_to(0x0013A040);
    ASSERT_EQ(task.size(), 1u);
    EXPECT_EQ(task[0].a[1], 1536u);
    // The array constructor gets the base, the element constructor and destructor, the size and
    // the count: two 32-byte graphs from s + 160 put the second at s + 192.
    auto cursors = calls_to(0x001023D0).at(0);
    EXPECT_EQ(cursors.a[0], s + 160);
    EXPECT_EQ(cursors.a[1], 0x00178B00u);
    EXPECT_EQ(cursors.a[2], 0x00174E00u);
    EXPECT_EQ(cursors.a[3], 32u);
    EXPECT_EQ(cursors.a[4], 2u);
    EXPECT_EQ(ld<u32>(ctx(), s + 56), 0x004CAE10u);
    EXPECT_EQ(ld<u32>(ctx(), s + 20), 0x004CAE18u);
    EXPECT_EQ(ld<u32>(ctx(), s + 36), 0x004CAE24u);
    for (u32 g : {s + 160, s + 192}) {
        EXPECT_EQ(ld<u32>(ctx(), g + 4), 0u);
        EXPECT_EQ(ld<u32>(ctx(), g + 8), 0u);
    }
    // Both pairs share one layout: a word, a class table, then two 20-byte records at +8 and +28.
    // In the pair at s + 108 the records therefore start at s + 116 and s + 136.
    for (u32 pair : {s + 60, s + 108}) {
        EXPECT_EQ(ld<u32>(ctx(), pair), 0u);
        EXPECT_EQ(ld<u32>(ctx(), pair + 4), 0x004CB070u);
        for (u32 r : {pair + 8, pair + 28}) {
            EXPECT_EQ(ld<u32>(ctx(), r), 0xFFFFFFFFu);
            EXPECT_EQ(ld<s32>(ctx(), r + 4), 1);
            // Read as halves this is 0 at +8 and 1 at +10. For the pair at s + 108 the 1 lies at s
            // + 126, where the confirm test still finds it after a refused confirm.
            EXPECT_EQ(ld<u32>(ctx(), r + 8), 0x00010000u);
            EXPECT_EQ(ld<u16>(ctx(), r + 12), 0u);
            EXPECT_EQ(ld<s32>(ctx(), r + 16), 0);
        }
    }
    EXPECT_EQ(ld<u32>(ctx(), s + 232), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 260), 0u);
    EXPECT_EQ(ld_f(ctx(), s + 268), 0.0f);
    EXPECT_EQ(ld_f(ctx(), s + 272), 0.0f);
    EXPECT_EQ(ld_f(ctx(), s + 276), 15.0f);
    EXPECT_EQ(ld<u32>(ctx(), s + 280), 0x3727C5ACu);
    for (u32 at = 284; at <= 308; at += 4) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u) << at;
    for (u32 at : {328u, 344u, 348u, 352u}) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u) << at;
    EXPECT_EQ(ld<u32>(ctx(), s + 340), 0xCDCDCDCDu);  // not written
}

TEST_F(Scene, MemberReleaseTearsDownInOrderAndKeepsBorrowedViews) {
    // Bit 0 of owned covers the render record and bit 1 both views. A clear bit means borrowed:
    // with owned = 2 the views are destroyed, while the render record and the scene's pointer to
    // it stay as they were.
    struct Case {
        u32 owned;
        bool render_destroyed, views_destroyed;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 s = scene();
        u32 player = mem(16), companion = object(64, 56, 2), loader = object(64, 56, 4), holder = object(28, 8, 5);
        u32 render = object(32, 28, 7), view0 = object(1552, 176, 8), view1 = object(1552, 176, 8);
        u32 sides = array(80, 2, 0x00177990);
        // The owner's class table is not set here. Its destructor has to store vt_owner itself
        // before the call at +12 can show up under number 3.
        u32 owners = array(16, 1, 0x00177920);
        u32 panel = mem(FadePanel::size);
        // The element reaches its root through the pointer at +12, so it must be set before the
        // release runs; here it leads to the root inside the same panel.
        st<u32>(ctx(), panel + FadePanel::element + 12, panel + FadePanel::root);
        st<u32>(ctx(), panel + FadePanel::fade + 72, class_table(6));
        // The voices block carries a 16-byte header as the arrays do, hence the scene holds the
        // address past it.
        u32 caption = mem(128), voices = mem(64) + 16;
        SelectScene::sound_player.set(ctx(), s, player);
        SelectScene::companion.set(ctx(), s, companion);
        SelectScene::sides.set(ctx(), s, sides);
        SelectScene::sprite_owners.set(ctx(), s, owners);
        SelectScene::loader.set(ctx(), s, loader);
        SelectScene::resources.set(ctx(), s, holder);
        SelectScene::fade_panel.set(ctx(), s, panel);
        SelectScene::caption.set(ctx(), s, caption);
        SelectScene::voices.set(ctx(), s, voices);
        SelectScene::render_record.set(ctx(), s, render);
        SelectScene::view0.set(ctx(), s, view0);
        SelectScene::view1.set(ctx(), s, view1);
        SelectScene::owned.set(ctx(), s, c.owned);
        // Construction made recorded calls too; they are dropped so that the order below holds
        // only the release's.
        g_calls.clear();
        run(ctx(), func_00177B30, s);

        // Each number is a call's place in the list given to order_of. 0x0014CEA0 comes twice
        // between the resource holder and the caption, which gives 5, 5. With owned = 2 the tail
        // is 6, 8, 8: the caption, then both views and no render record.
        EXPECT_EQ(order_of({0x003138F0, slot_fn(2, 44), slot_fn(3, 12), slot_fn(4, 44), slot_fn(5, 8), 0x0014CEA0,
                            0x003110C0, slot_fn(7, 8), slot_fn(8, 8)}),
                  ([&] {
                      std::vector<u32> v{0, 1, 2, 3, 4, 5, 5, 6};
                      if (c.render_destroyed) v.push_back(7);
                      if (c.views_destroyed) v.insert(v.end(), {8, 8});
                      return v;
                  })());
        // The two sides went last first, with flags -1, then the block; the voices block from its header.
        std::vector<u32> side_frees;
        // Other blocks may be freed in between, so just these four are picked out to compare their
        // order.
        for (u32 f : g_freed)
            if (f == sides - 16 || f == voices - 16 || f == panel || f == player) side_frees.push_back(f);
        EXPECT_EQ(side_frees, (std::vector<u32>{player, sides - 16, panel, voices - 16}));
        // Flag 1 asks a deleting destructor to free the object as well as destroy it; the caption
        // and the companion are the scene's own, so both get it.
        EXPECT_EQ(calls_to(0x003110C0).at(0).a[1], 1u);
        EXPECT_EQ(calls_to(slot_fn(2, 44)).at(0).a[1], 1u);
        // The panel's element before its fade: the element's root released, the fade's element detached.
        EXPECT_EQ(count_of(slot_fn(6, 24)), 1u);
        // Offset 736 is the element at +432, its root at +288 within that, and the root's class
        // table at +16.
        EXPECT_EQ(ld<u32>(ctx(), panel + 736), 0x004C8A90u);
        EXPECT_EQ(ld<u32>(ctx(), panel + 16 + 388), 0x004CA9B0u);
        for (u32 at : {260u, 284u, 288u, 292u, 296u, 300u, 304u, 308u, 328u}) EXPECT_EQ(ld<u32>(ctx(), s + at), 0u) << at;
        EXPECT_EQ(SelectScene::render_record.get(ctx(), s), c.render_destroyed ? 0u : render);
        EXPECT_EQ(SelectScene::view0.get(ctx(), s), c.views_destroyed ? 0u : view0);
        EXPECT_EQ(SelectScene::view1.get(ctx(), s), c.views_destroyed ? 0u : view1);
        // Borrowed pointers are still set at this point, so owned must be zero, or a second
        // release would destroy objects that belong to someone else.
        EXPECT_EQ(SelectScene::owned.get(ctx(), s), 0u);

        // A second release finds every member gone.
        g_calls.clear();
        run(ctx(), func_00177B30, s);
        // What remains are clean-ups that run whether or not a member exists, such as 0x00100430,
        // the free routine, which is also called for zero pointers. A slot call here would mean a
        // member was destroyed twice.
        for (const Call& call : g_calls)
            EXPECT_TRUE(call.address == 0x0031F610 || call.address == 0x00100430 || call.address == 0x001022C0 ||
                        call.address == 0x003110C0)
                << std::hex << call.address;
    }
}

TEST_F(Scene, DeletingDestructorsFreeOnlyForPositiveFlags) {
    // The low 16 bits decide, read as a signed number: 0x10001 gives 1 and frees, 0x8000 gives
    // -32768 and does not, and 0xFFFFFFFF gives -1, which destroys without freeing.
    const std::pair<u32, bool> cases[] = {{1, true}, {0, false}, {0xFFFFFFFF, false}, {0x10001, true}, {0x8000, false}};
    for (const auto& [flags, frees] : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 s = scene();
        g_calls.clear();
        // The object's address comes back even when its memory has just been freed, so the result
        // must not be taken as a sign that it is still alive.
        EXPECT_EQ(run(ctx(), func_00174D00, s, flags), s);
        // The scene's release, then the base's through its own slot +84, the cursors and the Task.
        EXPECT_EQ(count_of(slot_fn(1, 84)), 1u);
        EXPECT_EQ(count_of(0x0031F610), 4u);  // the release's clean-ups, then the cursor graphs' destructors
        // The destructor passed here is the one the constructor gave for the same two graphs, so
        // both sides of their lifetime match.
        auto cursors = calls_to(0x00102360).at(0);
        EXPECT_EQ(cursors.a[1], 0x00174E00u);
        // The Task destructor gets flag 0 because the outermost destructor does the freeing; a
        // positive flag here would free the scene twice.
        EXPECT_EQ(calls_to(0x00139F30).at(0).a[1], 0u);
        EXPECT_EQ(std::find(g_freed.begin(), g_freed.end(), s) != g_freed.end(), frees) << std::hex << flags;
        EXPECT_EQ(ld<u32>(ctx(), s + 56), 0x004CB080u);
    }
    // A null scene is passed over and returned as 0, even with a flag that asks for freeing.
    EXPECT_EQ(run(ctx(), func_00174D00, 0u, 1u), 0u);
}

TEST_F(Scene, StripPieceAndSideDestructors) {
    // Flag 0 destroys a piece that is part of a larger object, so its root and 0x002A2540 are left
    // to the outer destructor. Any nonzero flag tried here handles those too, and the positive one
    // also frees.
    const std::pair<u32, int> cases[] = {{0, 0}, {0xFFFFFFFF, 1}, {1, 2}};  // 1: complete, 2: complete and freed
    for (const auto& [flags, level] : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 p = piece();
        run(ctx(), func_00177A40, p, flags);
        EXPECT_EQ(StripPiece::vtable.get(ctx(), p), 0x004DD9B0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 112 + 144), 0x004DD9F4u);
        EXPECT_EQ(ld<u32>(ctx(), p + 84 + 20), 0u);
        EXPECT_EQ(order_of({slot_fn(9, 16), 0x002B13D0}), (std::vector<u32>{0, 1}));
        EXPECT_EQ(calls_to(0x002B13D0)[0].a[0], p + 32);
        EXPECT_EQ(count_of(0x002A2540), level >= 1 ? 1u : 0u);
        // The root's table is not set by piece(), so this call under number 10 shows that the
        // destructor stored vt_root before releasing the root.
        EXPECT_EQ(count_of(slot_fn(10, 12)), level >= 1 ? 1u : 0u);
        EXPECT_EQ(g_freed.size(), level == 2 ? 1u : 0u);
    }
    // A side frees its byte and record arrays, then destroys its pieces and owners, last first.
    g_calls.clear();
    g_freed.clear();
    u32 d = mem(64);
    u32 pieces = array(600, 2, 0x00177A40);
    // The pieces have to lie side by side in one array block, so piece(), which takes memory of
    // its own, cannot make them.
    for (u32 i = 0; i < 2; ++i) {
        u32 p = pieces + 600 * i;
        StripPiece::root.set(ctx(), p, p + StripPiece::own_root);
        StripPiece::stream.set(ctx(), p, p + StripPiece::own_stream);
    }
    st<u32>(ctx(), d + 12, array(16, 4, 0x00177920));
    st<u32>(ctx(), d + 16, pieces);
    // These three addresses are only handed to the free routine, which makes plain distinct
    // numbers enough to follow the order.
    st<u32>(ctx(), d + 28, 0x00D00000);
    st<u32>(ctx(), d + 32, 0x00D00100);
    st<u32>(ctx(), d + 40, 0x00D00200);
    run(ctx(), func_00177990, d, -1);
    // The block at +40 goes before those at +28 and +32. Only the first three frees are compared,
    // because the array blocks follow them.
    EXPECT_EQ(std::vector<u32>(g_freed.begin(), g_freed.begin() + 3), (std::vector<u32>{0x00D00200, 0x00D00000, 0x00D00100}));
    auto packets = calls_to(0x002B13D0);
    ASSERT_EQ(packets.size(), 2u);
    // The packet clean-up gets the piece plus 32, so pieces + 632 stands for the second piece,
    // destroyed ahead of the first.
    EXPECT_EQ(packets[0].a[0], pieces + 600 + 32);
    EXPECT_EQ(count_of(slot_fn(3, 12)), 4u);
    for (u32 at : {12u, 16u, 28u, 32u, 40u}) EXPECT_EQ(ld<u32>(ctx(), d + at), 0u);
}

// The Japanese strip piece destructor (0x1788F0) leaves a null piece alone; the piece's class
// tables have no Japanese address, so a piece's destruction ends at their first store.
TEST_F(Scene, TheJapaneseStripPieceDestructorStopsAtItsClassTable) {
    // The piece is laid out before the switch of release, so only the destructor runs as Japanese.
    u32 p = piece();
    use_japanese();
    EXPECT_EQ(call_ptr(ctx(), 0x001788F0, 0x00100008u, 0u, 1u), 0u);
    // The death check runs the call in a child process, so the stop at the missing table address
    // does not end the test program. The expected message names both the datum and its European
    // address.
    EXPECT_DEATH(call_ptr(ctx(), 0x001788F0, 0x00100008u, p, 0u),
                 testing_support::unknown_japanese_datum("the strip piece's class table", 0x004DD9B0));
}

// A complete element builds the root inside itself at +288. An incomplete one must find the outer
// object's root already stored at +12 and must not construct it again.
TEST_F(Scene, FadeElementBuildsItsRootOnlyWhenComplete) {
    for (u32 complete : {0u, 1u}) {
        g_calls.clear();
        u32 e = mem(320);
        u32 outer = mem(64);
        if (!complete) st<u32>(ctx(), e + 12, outer);
        run(ctx(), func_00178760, e, complete);
        u32 root = complete ? e + 288 : outer;
        EXPECT_EQ(ld<u32>(ctx(), e + 12), root);
        EXPECT_EQ(count_of(0x00141AA0), complete);
        EXPECT_EQ(ld<u32>(ctx(), e + 8), 0x004CAF40u);
        EXPECT_EQ(ld<u32>(ctx(), root + 16), 0x004CAFB4u);
        // The root keeps the distance from itself to the element's own root place: 0 when
        // complete. If outer lay at e + 320, it would be -32, stored as 0xFFFFFFE0.
        EXPECT_EQ(ld<u32>(ctx(), root + 20), e + 288 - root);
    }
}

TEST_F(Scene, SidePanelViewDestructorAndParts) {
    // The two conditions change together: an idle view with its own light set, then a running view
    // with a borrowed one.
    struct Case {
        bool running, borrowed;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 v = mem(1552), effects = mem(400), parts = mem(16);
        for (u32 at = 0; at < 24; at += 4) st<u32>(ctx(), effects + at, 0x00E00000 + at);  // slots in use
        st<u32>(ctx(), v + 1424, effects);
        st<u8>(ctx(), v + 1428, c.borrowed);
        // Bit 0x100 marks the running state. The destructor must call 0x0013B6E0 for it and leave
        // 1 behind; a view that starts at 1 gets no such call.
        st<u32>(ctx(), v + 1432, c.running ? 0x101u : 1u);
        // The null in the middle checks that the teardown skips an empty entry and still reaches
        // the last one, hence two destructor calls for a count of three.
        u32 nodes[3] = {object(496, 144, 11), 0, object(496, 144, 11)};
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), parts + 4 * i, nodes[i]);
        st<u32>(ctx(), v + 1540, parts);
        st<s32>(ctx(), v + 1544, 3);
        // Positive part numbers count from 1, so 3 gives the array's third entry, while 0 and -2
        // give the view's own node at +928. These lookups must come before the destructor, which
        // clears the array pointer.
        EXPECT_EQ(run(ctx(), func_001778C0, v, 0u), v + 928);
        EXPECT_EQ(run(ctx(), func_001778C0, v, -2), v + 928);
        EXPECT_EQ(run(ctx(), func_001778C0, v, 3u), nodes[2]);
        EXPECT_EQ(run(ctx(), func_001778C0, 0u, 0u), 0u);
        run(ctx(), func_00177DD0, v, 1u);
        EXPECT_EQ(count_of(0x0013B6E0), c.running ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), v + 1432), 1u);
        EXPECT_EQ(count_of(0x002B30A0), c.borrowed ? 0u : 1u);
        // A borrowed light set keeps both its contents and the view's pointer to it; an owned one
        // is torn down and the pointer zeroed.
        EXPECT_EQ(ld<u32>(ctx(), v + 1424), c.borrowed ? effects : 0u);
        if (!c.borrowed) {  // the light set's teardown: slots emptied, each entry's own class last
            for (u32 at = 0; at < 24; at += 4) EXPECT_EQ(ld<u32>(ctx(), effects + at), 0u) << at;
            // The two entries start at +304 and +224 and keep their class table at +32, which
            // gives the offsets 336 and 256.
            EXPECT_EQ(ld<u32>(ctx(), effects + 336), 0x004CAEB0u);
            EXPECT_EQ(ld<u32>(ctx(), effects + 256), 0x004CAE90u);
            EXPECT_EQ(calls_to(0x002B30A0).at(0).a[0], effects + 304);
            EXPECT_EQ(calls_to(0x002B31D0).at(0).a[0], effects + 224);
            EXPECT_EQ(count_of(0x002B2FE0), 3u);
        }
        EXPECT_EQ(count_of(slot_fn(11, 8)), 2u);
        EXPECT_EQ(ld<u32>(ctx(), v + 1540), 0u);
        // The base destructor gets flag 0, so the view's memory is freed once, by the view's own
        // destructor and after everything else.
        EXPECT_EQ(calls_to(0x00161A80).at(0).a[1], 0u);
        EXPECT_EQ(g_freed.back(), v);
    }
}

TEST_F(Scene, CaptionHandleSetUp) {
    u32 s = scene();
    u32 holder = mem(28), record = mem(32), pictures = mem(600);
    // The picture address is reached in steps: the holder's record at +20, its pictures at +20,
    // their base at +580, then the record's offset at +24. Base 0x00D00000 plus 0x40 gives the
    // 0x00D00040 checked below.
    st<u32>(ctx(), holder + 20, record);
    st<u32>(ctx(), record + 20, pictures);
    st<u32>(ctx(), record + 24, 0x40);
    st<u32>(ctx(), pictures + 580, 0x00D00000);
    SelectScene::resources.set(ctx(), s, holder);
    u32 system = mem(64);
    st<u32>(ctx(), 0x005000A0, system);
    st<u32>(ctx(), system + 8, 0x00ABC000);
    g_result[0x002C5120] = 0x00D10000;
    g_result[0x002C5310] = 1;
    // The callee returns its object through the pointer in its first argument. A plain recorder
    // would write nothing there, and the set-up would go on with whatever the slot held.
    fake(0x00311150, [](GuestContext* c, u32) { st<u32>(c, arg<0>(c), 0x00D20000); });
    // Starts nonzero, so the later 0 proves that the set-up cleared the byte.
    st<u8>(ctx(), 0x00D20000 + 956, 0xFF);
    run(ctx(), func_001754A0, s);
    EXPECT_EQ(ld<u8>(ctx(), 0x00D20000 + 956), 0u);
    u32 h = SelectScene::caption.get(ctx(), s);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(calls_to(0x00100670).at(0).a[0], 128u);
    EXPECT_EQ(calls_to(0x00310D60).at(0).a[1], 0x00D00040u);
    EXPECT_EQ(calls_to(0x00310B20).at(0).f[0], 512.0f);
    EXPECT_EQ(calls_to(0x00310B20).at(0).f[1], 48.0f);
    EXPECT_EQ(calls_to(0x00310B90).at(0).f[1], 384.0f);
    EXPECT_EQ(calls_to(0x003109B0).at(0).f[0], 150000.0f);
    EXPECT_EQ(calls_to(0x00310F10).at(0).a[1], 0x00ABC000u);
    EXPECT_EQ(calls_to(0x00310F10).at(0).a[2], 0x00139590u);
    EXPECT_EQ(calls_to(0x00310850).at(0).a[1], 1u);
    for (u32 at : {312u, 316u, 320u}) EXPECT_EQ(ld<s32>(ctx(), s + at), -1);

    // Makes the 128-byte request for the caption fail. The set-up has no way on without it and
    // stops with a message that names the function and the size.
    g_fail_bytes = 128;
    EXPECT_DEATH(run(ctx(), func_001754A0, s), "func_001754A0.*128-byte");
}

TEST_F(Scene, MemberClassDestructors) {
    // The resource holder reaches slot +12 of each table as it stores it, not of its final class.
    class_slots(0x004DE5E0, 4);
    class_slots(0x004DE600, 5);
    u32 holder = object(28, 8, 6);
    run(ctx(), func_00178090, holder, 1u);
    // The object starts with table number 6, whose +12 would show as a 2. The result holds only 0
    // and 1, so the calls went through the two tables stored during destruction.
    EXPECT_EQ(order_of({slot_fn(4, 12), slot_fn(5, 12), slot_fn(6, 12)}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(g_freed.back(), holder);

    // The loader frees each of its 45 blocks, zeros included, only when the block array exists.
    for (bool blocks : {true, false}) {
        g_calls.clear();
        g_freed.clear();
        u32 t = mem(140);
        u32 table = blocks ? mem(4 * 45) : 0;
        // Every second entry is filled, indices 0 to 44, so 23 of the 45 blocks are real and 22
        // are zero.
        if (blocks)
            for (u32 i = 0; i < 45; i += 2) st<u32>(ctx(), table + 4 * i, 0x00D00000 + 16 * i);
        st<u32>(ctx(), t + 120, table);
        st<u32>(ctx(), t + 116, 0x00D10000);
        run(ctx(), func_00178130, t, 0u);
        // With the array there are 45 calls for its entries, one for the array and one for the
        // block at +116: 47 in all. Without it only the block at +116 remains. The freed list
        // leaves out the zeros, giving 25 and 1.
        EXPECT_EQ(count_of(0x00100430), blocks ? 45u + 2u : 1u);
        EXPECT_EQ(g_freed.size(), blocks ? 23u + 2u : 1u);
        EXPECT_EQ(ld<u32>(ctx(), t + 120), 0u);
        EXPECT_EQ(calls_to(0x00102360).at(0).a[1], 0x001575C0u);
        EXPECT_EQ(ld<u32>(ctx(), t + 56), 0x004CB000u);
    }
}

// The index list's taken entries in order (four at most).
std::vector<s32> taken_order(GuestContext* ctx, u32 list) {
    std::vector<s32> out;
    // The list's +8 holds the first index and each 8-byte entry starts with the next one, with -1
    // as the end. The limit of four keeps a list that loops back on itself from hanging the test.
    for (s32 i = ld<s32>(ctx, list + 8); i != -1 && out.size() < 4; i = ld<s32>(ctx, ld<u32>(ctx, list) + 8 * (u32)i))
        out.push_back(i);
    return out;
}

TEST_F(Scene, IndexListKeepsTheOrderOfTaking) {
    u32 s = scene();
    // Values from 44 up are the alternative forms of the value less 44, so 47 places the first
    // cursor on 3 and 87 the second on 43. The first and last arguments are stored as given.
    run(ctx(), func_0017C070, s, 7u, 44u + 3, 87u, 9u);
    EXPECT_EQ(calls_to(0x0031F2B0).at(0).a[1], 3u);
    EXPECT_EQ(calls_to(0x0031F2B0).at(1).a[1], 43u);
    EXPECT_EQ(calls_to(0x0031F810).at(1).a[0], s + 192);
    EXPECT_EQ(ld<u32>(ctx(), s + 120), 7u);
    EXPECT_EQ(ld<u32>(ctx(), s + 132), 9u);
    EXPECT_NE(SelectScene::sound_player.get(ctx(), s), 0u);
    u32 list = s + 232;
    auto taken = [&] { return taken_order(ctx(), list); };
    struct Step {
        GuestFunction fn;
        s32 index;
        std::vector<s32> want;
    } steps[] = {
        {func_0017C240, 0, {}},       // releasing a free index changes nothing
        {func_0017C2E0, 1, {1}},
        {func_0017C2E0, 1, {1}},      // nor does taking one twice
        {func_0017C2E0, 0, {1, 0}},
        {func_0017C2E0, 5, {1, 0}},   // an index the list does not hold
        {func_0017C240, 1, {0}},
        {func_0017C2E0, 1, {0, 1}},
    };
    // The steps build on one list, so their order matters. Releasing 1 from {1, 0} leaves {0}, and
    // taking it again puts it at the end: {0, 1}, not back in its former place.
    for (const Step& st : steps) {
        run(ctx(), st.fn, list, (u32)st.index);
        EXPECT_EQ(taken(), st.want) << st.index;
    }
    // Undoes what func_0017C070 set up: the list's storage and the sound player both go and their
    // pointers return to zero.
    run(ctx(), func_0017C000, s);
    EXPECT_EQ(ld<u32>(ctx(), s + 232), 0u);
    EXPECT_EQ(SelectScene::sound_player.get(ctx(), s), 0u);
}

// The same list worked in the Japanese release through the Japanese addresses of its release
// and take functions.
TEST_F(Scene, TheJapaneseIndexListReleaseAndTake) {
    u32 s = scene();
    run(ctx(), func_0017C070, s, 7u, 44u + 3, 87u, 9u);
    // The switch comes after the scene and its list are set up, so only the release and take calls
    // depend on the Japanese addresses.
    use_japanese();
    u32 list = s + 232;
    auto taken = [&] { return taken_order(ctx(), list); };
    const u32 release = 0x0017D160, take = 0x0017D200;
    const struct {
        u32 fn;
        s32 index;
        std::vector<s32> want;
    } steps[] = {{release, 0, {}}, {take, 1, {1}}, {take, 0, {1, 0}}, {release, 1, {0}}, {release, 7, {0}}, {take, 1, {0, 1}}};
    for (const auto& st : steps) {
        // The functions are called by guest address rather than by name, so a wrong second address
        // in the declarations would show up here.
        call_ptr(ctx(), st.fn, 0x00100008u, list, (u32)st.index);
        EXPECT_EQ(taken(), st.want) << std::hex << st.fn << " " << st.index;
    }
}

TEST_F(Scene, ConfirmTakesOnlyAChoosableUnconfirmedCell) {
    // The first three columns are what the cell lookup and the caller allow, then the cell's id
    // and its unlock flag, then the results. An accepted confirm returns the stored value; a
    // refused one returns 0.
    struct Case {
        u32 choosable;
        s32 chosen;
        u32 allow_alt;
        s32 id;
        u8 unlock;
        u32 want;
        u16 value;
        u8 alt;
    } cases[] = {
        {0, -1, 0, 3, 0, 0, 1, 0xCD},  // locked cell: the settings pair's value stays
        {1, 2, 0, 3, 0, 0, 1, 0xCD},   // already confirmed
        {1, -1, 0, 3, 1, 1, 3, 0},
        {1, -1, 1, 3, 1, 1, 47, 1},
        {1, -1, 1, 5, 1, 1, 5, 0},   // no alternative form past id 4
        {1, -1, 1, -1, 1, 1, 0xFFFF, 0},  // the random cell
    };
    for (const Case& c : cases) {
        u32 s = scene();
        run(ctx(), func_0017C070, s, 0u, 0u, 0u, 0u);
        // Flags are indexed by id plus 44. With id 3, its flag set and the alternative allowed,
        // the result is 3 + 44 = 47; with the alternative not allowed the same flag gives 3. They
        // are written for each case because the flags lie outside the scene.
        st<u8>(ctx(), unlock_flags + 44 + 3, c.unlock);
        st<u8>(ctx(), unlock_flags + 44 + 5, c.unlock);
        // These answers stand for the cell under the cursor: whether it may be chosen, the choice
        // already made (-1 for none) and the id.
        g_result[0x0031F320] = c.choosable;
        g_result[0x0031F3E0] = (u32)c.chosen;
        g_result[0x0031F3F0] = (u32)c.id;
        g_result[0x0031F3C0] = (u32)c.id;
        EXPECT_EQ(run(ctx(), func_0017BE80, s, 1u, 0x42u, c.allow_alt), c.want);
        // The value is 16 bits wide, so the random cell's -1 is stored, and returned, as 0xFFFF.
        EXPECT_EQ(ld<u16>(ctx(), s + 126), c.value);
        // One byte per side from s + 156. A refused confirm leaves the 0xCD fill, so nothing may
        // be written before the checks have passed.
        EXPECT_EQ(ld<u8>(ctx(), s + 157), c.alt);
        // The confirm also takes side 1 in the index list, so its first index becomes 1; after a
        // refusal the list is still empty.
        EXPECT_EQ(ld<s32>(ctx(), s + 232 + 8), c.want ? 1 : -1);
        if (c.want) { EXPECT_EQ(ld<u8>(ctx(), s + 129), 0x42u); }
    }
}

TEST_F(Scene, BuilderMakesOnlyWhatTheModeDidNotGive) {
    for (u32 a : {0x0014FE60u, 0x0014FCE0u, 0x00149480u, 0x00178910u, 0x001624B0u, 0x00162490u, 0x002A36E0u,
                  0x002AB2A0u, 0x002A59A0u, 0x002A35D0u, 0x002AB090u, 0x00178800u, 0x0030D290u})
        fake(a, recording_fake);
    // The layout screen's constructor leaves the view's node array in place.
    fake(0x00161C20, [](GuestContext* c, u32 e) {
        // The call is recorded first, then the node array pointer is stored, because the builder
        // reads through it and a recorder alone would leave it unset.
        recording_fake(c, e);
        st<u32>(c, arg<0>(c) + 560, 0x00D30000);
    });
    u32 system = mem(16);
    st<u32>(ctx(), 0x005000A0, system);
    struct Case {
        // The middle case gives only the first view, so the builder still has to make the second
        // one and its render record.
        bool given_view0, given_render;
        u32 owned, views;
    } cases[] = {{false, false, 3, 2}, {true, false, 3, 1}, {true, true, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 s = scene();
        u32 given = mem(16);
        if (c.given_view0) {
            SelectScene::view0.set(ctx(), s, given);
            if (c.views == 0) SelectScene::view1.set(ctx(), s, given);
        }
        if (c.given_render) SelectScene::render_record.set(ctx(), s, given);
        // This word of the node array is passed on as the third argument of 0x002AB090, where the
        // 5 is checked.
        st<s32>(ctx(), 0x00D30000 + 16, 5);
        run(ctx(), func_00178330, s, 0u, 0u, 0u, 0u);
        EXPECT_EQ(SelectScene::owned.get(ctx(), s), c.owned & (c.given_render ? 2u : 3u));
        EXPECT_EQ(count_of(0x00161C20), c.views);
        // Three parts are made for each new view, matching the count of 3 at +1544 that the view's
        // destructor goes by.
        EXPECT_EQ(count_of(0x002A36E0), 3 * c.views);
        EXPECT_EQ(count_of(0x0014FE60), c.given_render ? 0u : 1u);
        EXPECT_NE(SelectScene::fade_panel.get(ctx(), s), 0u);
        EXPECT_EQ(calls_to(0x00178760).size(), 0u);  // the folder's own constructor, not a fake
        EXPECT_EQ(ld<u32>(ctx(), SelectScene::fade_panel.get(ctx(), s) + 432 + 8), 0x004CAF40u);
        if (!c.given_view0) {
            u32 v = SelectScene::view0.get(ctx(), s);
            EXPECT_EQ(ld<s32>(ctx(), v + 1544), 3);
            EXPECT_EQ(ld<u8>(ctx(), v + 228), 1u);
            EXPECT_EQ(calls_to(0x002AB090).at(0).a[2], 5u);
        }
        EXPECT_EQ(ld_f(ctx(), s + 276), 15.0f);
    }
    u32 s = scene();
    // Fails the request of a view's size, 1552 bytes. The scene is new and has no views given, so
    // the builder must ask for one and stops.
    g_fail_bytes = 1552;
    EXPECT_DEATH(run(ctx(), func_00178330, s, 0u, 0u, 0u, 0u), "func_00178330.*1552-byte");
}

TEST_F(Scene, ScreenVtableMethods) {
    for (u32 a : {0x003217E0u, 0x0035C810u, 0x00321630u, 0x00310300u}) fake(a, recording_fake);
    g_result[0x0035C810] = 1100;
    // The second pass makes an 8-byte allocation fail. Unlike the builder, this method carries on:
    // it skips 0x00310300 and leaves a null at +24.
    for (u32 fail : {0u, 8u}) {
        g_calls.clear();
        g_fail_bytes = fail;
        u32 h = mem(28);
        run(ctx(), func_0017E0C0, h, 0x00D40000u);
        EXPECT_EQ(ld<u32>(ctx(), h + 16), 0x00D40000u);
        EXPECT_EQ(calls_to(0x0035C810).at(0).a[0], 1096u);
        EXPECT_EQ(calls_to(0x00321630).at(0).a[1], 1100u);
        EXPECT_EQ(count_of(0x00310300), fail ? 0u : 1u);
        EXPECT_EQ(ld<u32>(ctx(), h + 24) != 0, fail == 0);
    }
    // Both functions copy three floats and set the fourth to zero. The target starts at 9 and the
    // source's fourth is 4, so a 0 can be neither an untouched nor a copied value.
    for (GuestFunction fn : {func_0017E9B0, func_0017E9E0}) {
        u32 to = mem(16), from = mem(16);
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), to + 4 * i, 9.0f);
        st_f(ctx(), from, 1.0f);
        st_f(ctx(), from + 4, 2.0f);
        st_f(ctx(), from + 8, 3.0f);
        st_f(ctx(), from + 12, 4.0f);
        run(ctx(), fn, to, from);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), to + 4 * i), i < 3 ? 1.0f + (f32)i : 0.0f);
    }
    g_freed.clear();
    u32 o = mem(64);
    EXPECT_EQ(run(ctx(), func_0017EA10, o, 1u), o);
    // The same class table that the view's teardown leaves in the light set entry at +224, since
    // both end in 0x002B31D0.
    EXPECT_EQ(ld<u32>(ctx(), o + 32), 0x004CAE90u);
    EXPECT_EQ(count_of(0x002B31D0), 1u);
    EXPECT_EQ(g_freed, (std::vector<u32>{o}));
}

}  // namespace
