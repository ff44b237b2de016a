// The scene's picture record and its textured quad over recording fakes: construction, texture
// build, element set-up by kind, the texture release rules, the quad's corners by anchor, the
// anchor change and the destructor's flags.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A9C40);
GUEST_DECLARE_EU(func_001A84A0);
GUEST_DECLARE_EU(func_001A97F0);
GUEST_DECLARE_EU(func_001A9A10);
GUEST_DECLARE_EU(func_001A94C0);
GUEST_DECLARE_EU(func_001A9D20);
GUEST_DECLARE_EU(func_001AA070);
GUEST_DECLARE_EU(func_001A9B90);
GUEST_DECLARE_EU(func_001AA4E0);
GUEST_DECLARE_EU(func_001A8570);
GUEST_DECLARE_EU(func_001A9510);
GUEST_DECLARE_EU(func_001A90A0);
GUEST_DECLARE_EU(func_001A92A0);
GUEST_DECLARE_EU(func_001A91A0);
GUEST_DECLARE_EU(func_001A8F80);
GUEST_DECLARE_EU(func_001A8FB0);
GUEST_DECLARE_EU(func_001A9010);
GUEST_DECLARE_EU(func_001A96D0);
GUEST_DECLARE_EU(func_001A96A0);
GUEST_DECLARE_EU(func_001A94B0);
GUEST_DECLARE_EU(func_001A08E0);
GUEST_DECLARE_EU(func_001A0A20);
GUEST_DECLARE_EU(func_001A0B40);
GUEST_DECLARE_EU(func_001A0C70);
GUEST_DECLARE_EU(func_001A0C80);
GUEST_DECLARE_EU(func_001A8260);
GUEST_DECLARE_EU(func_001A8440);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// Numbers of the recording vtables, one per class the code calls through, so slot_fn(table,
// offset) tells a quad's deletion from a record's or a texture's, even though all three use slot
// 8.
constexpr u32 k_quad_table = 3, k_record_table = 4, k_texture_table = 5, k_root_base_table = 6;

// The texture build reports a 256 x 128 texture.
void fake_texture_build(GuestContext* ctx, u32 e) {
    // The size goes into the object passed as first argument, at +52 and +54. The code under test
    // must read it back after the build, which is how the tests see 256 and 128 at sprite +374 and
    // +376.
    recording_fake(ctx, e);
    st<u16>(ctx, arg<0>(ctx) + 52, 256);
    st<u16>(ctx, arg<0>(ctx) + 54, 128);
}

// Fixture with one owner scene, its empty picture list, and the global tables that the sprite and
// quad code reads from guest memory. Helpers build a bare quad, a constructed sprite, or a sprite
// already joined to a quad and ready for the per-frame update.
class SceneSprites : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x0014FE60u, 0x0014FCE0u, 0x0014F940u, 0x0014C3D0u, 0x00141AA0u, 0x0014C680u, 0x003219B0u,
                      0x0014E7A0u, 0x00162D00u, 0x00162CF0u, 0x00162CE0u, 0x00162CD0u, 0x0014BE80u, 0x0014C530u})
            fake(a, recording_fake);
        fake(0x0014F2D0, fake_texture_build);
        for (u32 a : {0x001419B0u, 0x001CB090u, 0x00139590u, 0x00321EA0u, 0x00321BE0u, 0x00321A60u, 0x00321930u,
                      0x00321970u})
            fake(a, recording_fake);
        // The update moves sprites only while this call answers 1, so that is the default.
        // ChannelsStopAtTheirTargetOrTime sets 2 to show the other side.
        g_result[0x001419B0] = 1;
        // Objects built by the code under test store the real vtable addresses. Filling those
        // addresses with recording slots lets virtual calls on them be counted just like calls on
        // objects the tests make.
        class_slots(SpriteQuad::vt_main, k_quad_table);
        class_slots(RootObject::vt_root, k_root_base_table);
        // The base depth for the kind table: with 10.0 here, kind 0 comes out at 8.0 and kind 1 at
        // 7.0.
        st_f(ctx(), 0x00495038, 10.0f);
        // Four consecutive floats get distinct values, 0.25 to 1.0, so a read from the wrong word
        // shows. Element set-up takes the quad's u0 from the third (0.75) and v0 from the fourth
        // (1.0).
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), 0x004FF95C + 4 * i, 0.25f * (f32)(i + 1));
        // The kind table: kinds 0 and 1 the two depths below the base, 2 to 5 depth 0.
        const u32 kind_bodies[6] = {0x50, 0x70, 0x90, 0x90, 0x90, 0x90};
        // Each word is a jump target inside the function itself, its start plus the body's offset,
        // so the dispatch reads the same form of address as it does in the guest.
        for (u32 k = 0; k < 6; ++k) st<u32>(ctx(), 0x00495960 + 4 * k, 0x001A97F0 + kind_bodies[k]);
        // The anchor tables as their bodies' order: anchor i names body i (the rebuild has none
        // for the bottom and bottom-left anchors; their words name the common tail).
        const u32 rebuild[9] = {0x48, 0x9c, 0xd0, 0x120, 0x158, 0x1ac, 0x200, 0x200, 0x1e8};
        const u32 to_centre[9] = {0x34, 0x40, 0x74, 0x9c, 0xd0, 0xf8, 0x12c, 0x154, 0x188};
        const u32 from_centre[9] = {0x1d4, 0x1e0, 0x214, 0x238, 0x26c, 0x294, 0x2c8, 0x2ec, 0x320};
        for (u32 i = 0; i < 9; ++i) {
            st<u32>(ctx(), 0x00495980 + 4 * i, 0x001A9D20 + rebuild[i]);
            st<u32>(ctx(), 0x004959E0 + 4 * i, 0x001AA070 + to_centre[i]);
            st<u32>(ctx(), 0x004959B0 + 4 * i, 0x001AA070 + from_centre[i]);
        }
        owner = mem(ScriptedScene::size);
        // The packet record that sprites built with a nonzero borrow flag take over from their
        // owner.
        st<u32>(ctx(), owner + 140, 0x00A00000);
        list = mem(PictureList::size);
        ScriptedScene::pictures.set(ctx(), owner, list);
        u32 sentinel = list + PictureList::sentinel;
        // In an empty list both end links name the sentinel, so the first insertion needs no
        // special case.
        st<u32>(ctx(), list + 16, sentinel);
        st<u32>(ctx(), list + 20, sentinel);
    }
    // Runs the real constructor on heap memory. A nonzero `borrow` makes the sprite use the
    // owner's packet record; with 0 it starts with none.
    u32 sprite(u32 borrow = 0) {
        u32 s = heap_take(SceneSprite::size);
        run(ctx(), func_001A9C40, s, owner, borrow);
        return s;
    }
    // A node of the owner's list holding sprite `s` under number `n`.
    void list_node(u32 s, u16 n) {
        u32 node = mem(20), sentinel = list + PictureList::sentinel;
        // The node goes in at the tail, between the old last node and the sentinel. The old last
        // must be read before list + 16 is overwritten, since its forward link is patched to the
        // new node.
        u32 last = ld<u32>(ctx(), list + 16);
        st<u8>(ctx(), node, 1);
        st<u32>(ctx(), node + 4, last);
        st<u32>(ctx(), node + 8, sentinel);
        st<u16>(ctx(), node + 12, n);
        st<u32>(ctx(), node + 16, s);
        st<u32>(ctx(), last + 8, node);
        st<u32>(ctx(), list + 16, node);
        PictureList::count.set(ctx(), list, PictureList::count.get(ctx(), list) + 1);
    }
    // A 64 x 32 quad with its vertex arrays, at (100, 50) under `anchor`.
    u32 quad(u32 anchor) {
        u32 q = mem(SpriteQuad::size);
        // Four vertices each: positions and texture coordinates are two floats (8 bytes, 32 in
        // all), colours four floats (16 bytes, 64 in all).
        SpriteQuad::positions.set(ctx(), q, mem(32));
        SpriteQuad::colours.set(ctx(), q, mem(64));
        SpriteQuad::uvs.set(ctx(), q, mem(32));
        SpriteQuad::w.set(ctx(), q, 64.0f);
        SpriteQuad::h.set(ctx(), q, 32.0f);
        SpriteQuad::x.set(ctx(), q, 100.0f);
        SpriteQuad::y.set(ctx(), q, 50.0f);
        SpriteQuad::anchor.set(ctx(), q, anchor);
        return q;
    }
    // A shown 64 x 32 sprite at (100, 50) with its quad, at scene clock `ms`.
    u32 moving(f32 ms) {
        u32 s = sprite();
        u32 q = quad(0);
        // The quad gets a recording vtable because rebuilds() counts calls through its slot 36.
        // With the real rebuild replaced, these tests check the fields handed to the quad and not
        // its vertices.
        SpriteQuad::vtable.set(ctx(), q, class_table(k_quad_table));
        SpriteQuad::root.set(ctx(), q, q + 288);
        SceneSprite::quad.set(ctx(), s, q);
        SceneSprite::cell_w.set(ctx(), s, 64);
        SceneSprite::cell_h.set(ctx(), s, 32);
        // The sprite keeps its own position and anchor beside the quad's. The update copies the
        // position across, so both must start equal; -1 at +220 means no anchor has been asked
        // for.
        st_f(ctx(), s + 204, 100.0f);
        st_f(ctx(), s + 208, 50.0f);
        st<s32>(ctx(), s + 220, -1);
        g_result_f[0x001CB090] = ms;
        return s;
    }
    // Calls a command with float arguments in $f12 upward.
    void command(GuestFunction fn, u32 s, s32 anchor, std::initializer_list<f32> f) {
        u32 i = 0;
        // Integer and float arguments are passed in separate registers, so the sprite and anchor
        // go through run() while the floats are placed here, just before the call that consumes
        // them.
        for (f32 v : f) ctx()->fpr[12 + i++] = v;
        run(ctx(), fn, s, (u32)anchor);
    }
    // The scene's list with room for `capacity` nodes.
    void list_room(u32 capacity) {
        // The fixture's list starts without storage, so tests that let the code insert pictures
        // itself must call this first. A node takes 20 bytes.
        PictureList::capacity.set(ctx(), list, capacity);
        PictureList::nodes.set(ctx(), list, mem(20 * capacity));
    }
    // Slot 36 is the quad's vertex rebuild. Counting it shows whether an update changed anything
    // that needs new vertices.
    u32 rebuilds() { return (u32)count_of(slot_fn(k_quad_table, 36)); }
    u32 owner = 0, list = 0;
};

TEST_F(SceneSprites, AFreshSpriteSitsOffScreenWithItsChannelsIdle) {
    u32 s = sprite(1);
    EXPECT_EQ(SceneSprite::packets.get(ctx(), s), 0x00A00000u);  // borrowed from the owner
    EXPECT_EQ(SceneSprite::shares.get(ctx(), s), -1);
    EXPECT_EQ(SceneSprite::resource_slot.get(ctx(), s), -1);
    EXPECT_EQ(ld_f(ctx(), s + 204), -200.0f);
    EXPECT_EQ(ld_f(ctx(), s + 208), -200.0f);
    // Both scales and the opacity start at 1.0, so a sprite with no commands is drawn at full size
    // and opaque.
    for (u32 at : {276u, 280u, 348u}) EXPECT_EQ(ld_f(ctx(), s + at), 1.0f) << at;
    // These bytes include the running flags of the move (+256) and of the scaling (+320), and the
    // load-pending flag (+392). Any of them left set would make the first update act on unset
    // data.
    for (u32 at : {256u, 320u, 368u, 379u, 380u, 384u, 392u}) EXPECT_EQ(ld<u8>(ctx(), s + at), 0u) << at;
    for (u32 at : {224u, 240u, 288u, 304u}) EXPECT_EQ(ld_f(ctx(), s + at + 12), 1.0f) << at;
    EXPECT_EQ(SceneSprite::packets.get(ctx(), sprite(0)), 0u);
}

TEST_F(SceneSprites, TextureBuildMakesItsOwnRecordOnlyWhenItHasNone) {
    u32 s = sprite(0);
    run(ctx(), func_001A84A0, s, 0x00B00000u);
    u32 r = SceneSprite::packets.get(ctx(), s), t = SceneSprite::texture.get(ctx(), s);
    EXPECT_EQ(calls_to(0x0014FE60).at(0).a[0], r);
    auto page = calls_to(0x0014FCE0).at(0);
    // A sprite without a record creates one and sets it up before the texture build, which takes
    // that record as its third argument.
    EXPECT_EQ((std::vector<u32>{page.a[0], page.a[1], page.a[2], page.a[3], page.a[4]}), (std::vector<u32>{r, 512, 512, 0, 1}));
    auto build = calls_to(0x0014F2D0).at(0);
    EXPECT_EQ((std::vector<u32>{build.a[0], build.a[1], build.a[2], build.a[3]}), (std::vector<u32>{t, 0x00B00000u, r, 0xFFFFFFFFu}));
    EXPECT_EQ(ld<u16>(ctx(), s + 374), 256u);
    EXPECT_EQ(ld<u16>(ctx(), s + 376), 128u);
    // The builder counts as the first user of the texture. Sprites that share the picture later
    // count against this same field, and release relies on it.
    EXPECT_EQ(SceneSprite::texture_refs.get(ctx(), s), 1);
    EXPECT_EQ(SceneSprite::built.get(ctx(), s), 1u);
    g_calls.clear();
    run(ctx(), func_001A84A0, sprite(1), 0x00B00000u);  // borrows the owner's record
    EXPECT_EQ(count_of(0x0014FE60), 0u);
    EXPECT_EQ(calls_to(0x0014F2D0).at(0).a[2], 0x00A00000u);
    // Makes the 64-byte texture allocation fail. The build must then stop the program with a
    // message; the death test runs it in a child process, so the test itself goes on.
    g_fail_bytes = 64;
    EXPECT_DEATH(run(ctx(), func_001A84A0, sprite(1), 0x00B00000u), "64-byte texture");
}

TEST_F(SceneSprites, ElementSetUpTakesItsDepthFromTheKindTable) {
    struct Case {
        u32 kind;
        f32 depth;
    } cases[] = {{0, 8.0f}, {1, 7.0f}, {2, 0.0f}, {5, 0.0f}, {6, 42.0f}, {9, 42.0f}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 s = sprite();
        // A depth set beforehand shows which kinds leave it alone: 6 and 9 lie past the six-entry
        // table and keep 42.0, while kinds 2 to 5 overwrite it with 0.
        SceneSprite::depth.set(ctx(), s, 42.0f);
        EXPECT_EQ(run(ctx(), func_001A97F0, s, 65u, 33u, c.kind), 1u);
        EXPECT_EQ(SceneSprite::depth.get(ctx(), s), c.depth) << c.kind;
        u32 q = SceneSprite::quad.get(ctx(), s);
        ASSERT_NE(q, 0u) << c.kind;
        EXPECT_EQ(SpriteQuad::depth.get(ctx(), q), c.depth) << c.kind;
        EXPECT_EQ(count_of(slot_fn(k_quad_table, 36)), 1u) << c.kind;  // the rebuild
    }
    u32 s = sprite();
    // Odd sizes expose the rounding. Half of 65 x 33 is taken on integers, giving 32 and 16, and
    // the last texel is size minus one, giving u1 = 64 and v1 = 32.
    run(ctx(), func_001A97F0, s, 65u, 33u, 2u);
    u32 q = SceneSprite::quad.get(ctx(), s);
    EXPECT_EQ(SpriteQuad::vtable.get(ctx(), q), SpriteQuad::vt_main);
    EXPECT_EQ(SpriteQuad::root.get(ctx(), q), q + 288);
    EXPECT_EQ(ld<u32>(ctx(), q + 288 + 16), SpriteQuad::vt_root);
    // The root part's adjustment word. The quad's second destructor entry uses it to get from the
    // root part at +288 back to the quad, so construction must set it to 0.
    EXPECT_EQ(ld<u32>(ctx(), q + 288 + 20), 0u);
    EXPECT_EQ(SceneSprite::cell_w.get(ctx(), s), 65u);
    EXPECT_EQ(ld_f(ctx(), s + 340), 32.0f);  // 65 >> 1
    EXPECT_EQ(ld_f(ctx(), s + 344), 16.0f);
    EXPECT_EQ(SpriteQuad::w.get(ctx(), q), 65.0f);
    EXPECT_EQ(SpriteQuad::u1.get(ctx(), q), 64.0f);
    EXPECT_EQ(SpriteQuad::v1.get(ctx(), q), 32.0f);
    EXPECT_EQ(SpriteQuad::u0.get(ctx(), q), 0.75f);
    EXPECT_EQ(SpriteQuad::v0.get(ctx(), q), 1.0f);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), q + SpriteQuad::rgba + 4 * i), 1.0f);
    EXPECT_EQ(calls_to(0x0014C3D0).back().a[1], 4u);
}

TEST_F(SceneSprites, ReleaseDropsTheTextureByItsOwnerAndBorrowRules) {
    // The order matters: the test below treats everything from shared_last on as sharing another
    // sprite's texture.
    enum Kind { own, borrowed, shared_last, shared_kept, shared_gone };
    struct Case {
        Kind kind;
        bool record_deleted, texture_deleted;
    } cases[] = {{own, true, true}, {borrowed, false, true}, {shared_last, true, true},
                 {shared_kept, false, false}, {shared_gone, false, false}};
    for (const Case& c : cases) {
        // Each case needs a new owner and an empty list; a node left from the case before could be
        // found by its number and change the outcome.
        SetUp();
        u32 s = sprite(c.kind == borrowed);
        SceneSprite::packets.set(ctx(), s, object(32, 28, k_record_table));
        SceneSprite::texture.set(ctx(), s, object(64, 60, k_texture_table));
        SceneSprite::texture_refs.set(ctx(), s, 1);
        SceneSprite::quad.set(ctx(), s, object(320, 8, k_quad_table));
        SceneSprite::resource_slot.set(ctx(), s, 7);
        u32 other = sprite();
        // The count lives on the sprite that owns the picture. From 2 it drops to 1 and the
        // texture stays; from 1 it drops to 0 and the releasing sprite deletes both record and
        // texture.
        SceneSprite::texture_refs.set(ctx(), other, c.kind == shared_kept ? 2 : 1);
        if (c.kind >= shared_last) {
            SceneSprite::shares.set(ctx(), s, 12);
            // The sharing sprite looks for picture 12. Under number 11 the search finds nothing,
            // so there is no count to lower and nothing may be deleted.
            list_node(other, c.kind == shared_gone ? 11 : 12);
        }
        run(ctx(), func_001A9A10, s);
        EXPECT_EQ(count_of(slot_fn(k_record_table, 8)), c.record_deleted ? 1u : 0u) << c.kind;
        EXPECT_EQ(count_of(slot_fn(k_texture_table, 8)), c.texture_deleted ? 1u : 0u) << c.kind;
        // The texture pointer is cleared only together with a deletion; in the two cases that keep
        // the texture it stays set after release.
        EXPECT_EQ(SceneSprite::texture.get(ctx(), s) == 0, c.texture_deleted) << c.kind;
        if (c.kind == shared_last || c.kind == shared_kept) {
            EXPECT_EQ(SceneSprite::texture_refs.get(ctx(), other), c.kind == shared_kept ? 1 : 0);
        }
        // Whatever happens to the texture, the quad belongs to the sprite alone: it is deleted
        // with flag 1, which also frees its memory, and resource slot 7 is given back.
        EXPECT_EQ(calls_to(slot_fn(k_quad_table, 8)).at(0).a[1], 1u) << c.kind;
        EXPECT_EQ(calls_to(0x003219B0).at(0).a[0], 7u) << c.kind;
        EXPECT_EQ(SceneSprite::quad.get(ctx(), s) | SceneSprite::image.get(ctx(), s), 0u);
        EXPECT_EQ(SceneSprite::resource_slot.get(ctx(), s), -1);
    }
    u32 s = sprite();
    // Scheduling a removal only marks the sprite and sets a countdown of 2; the release is not
    // done here.
    run(ctx(), func_001A94C0, s);
    EXPECT_EQ(SceneSprite::removal.get(ctx(), s), 1u);
    EXPECT_EQ(SceneSprite::removal_count.get(ctx(), s), 2);
}

TEST_F(SceneSprites, QuadCornersFollowTheAnchor) {
    // Vertices run top left, top right, bottom left, bottom right, as offsets from the anchor
    // point. Anchor 0 is the centre, so 64 x 32 gives -32..32 by -16..16; anchor 5 is the bottom
    // right corner, so all offsets are zero or negative.
    struct Case {
        u32 anchor;
        f32 x[4], y[4];
    } cases[] = {
        {0, {-32, 32, -32, 32}, {-16, -16, 16, 16}},
        {1, {0, 64, 0, 64}, {0, 0, 32, 32}},
        {3, {-64, 0, -64, 0}, {0, 0, 32, 32}},
        {5, {-64, 0, -64, 0}, {-32, -32, 0, 0}},
        {8, {0, 64, 0, 64}, {-16, -16, 16, 16}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 q = quad(c.anchor);
        SpriteQuad::u0.set(ctx(), q, 1.0f);
        SpriteQuad::u1.set(ctx(), q, 63.0f);
        SpriteQuad::v0.set(ctx(), q, 2.0f);
        SpriteQuad::v1.set(ctx(), q, 31.0f);
        SpriteQuad::angle.set(ctx(), q, 0.5f);
        // Four different components, so the alpha check below proves that the fourth one (0.4) is
        // passed and not a neighbour.
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), q + SpriteQuad::rgba + 4 * i, 0.1f * (f32)(i + 1));
        run(ctx(), func_001A9D20, q);
        u32 pos = SpriteQuad::positions.get(ctx(), q), uv = SpriteQuad::uvs.get(ctx(), q);
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(ld_f(ctx(), pos + 8 * i), c.x[i]) << c.anchor << " vertex " << i;
            EXPECT_EQ(ld_f(ctx(), pos + 8 * i + 4), c.y[i]) << c.anchor << " vertex " << i;
        }
        EXPECT_EQ(ld_f(ctx(), uv + 24), 63.0f);  // vertex 3: the bottom-right texel corner
        EXPECT_EQ(ld_f(ctx(), uv + 28), 31.0f);
        // Vertex 1 mixes the right edge with the top one, u1 = 63 and v0 = 2, which catches
        // swapped coordinates that vertex 3 alone would not.
        EXPECT_EQ(ld_f(ctx(), uv + 8), 63.0f);
        EXPECT_EQ(ld_f(ctx(), uv + 12), 2.0f);
        // The anchor point itself goes to the element's position and is not added to the vertices,
        // so the rotation turns the quad about its anchor.
        EXPECT_EQ(SpriteQuad::pos_x.get(ctx(), q), 100.0f);
        EXPECT_EQ(SpriteQuad::pos_y.get(ctx(), q), 50.0f);
        EXPECT_EQ(SpriteQuad::element_angle.get(ctx(), q), 0.5f);
        auto alpha = calls_to(0x00162CD0);
        ASSERT_EQ(alpha.size(), 4u);
        // The fourth vertex's colour lies at 3 * 16 = 48 bytes; alpha is written once for each of
        // the four vertices.
        EXPECT_EQ(alpha[3].a[0], SpriteQuad::colours.get(ctx(), q) + 48);
        EXPECT_EQ(alpha[3].f[0], 0.4f);
        EXPECT_EQ(count_of(0x0014BE80), 1u);
    }
    // No body for the bottom anchor, none at all from 9 on: the quad stays as it was.
    for (u32 anchor : {6u, 9u}) {
        g_calls.clear();
        u32 q = quad(anchor);
        run(ctx(), func_001A9D20, q);
        EXPECT_EQ(g_calls.size(), 0u) << anchor;
        // The position is copied in the part that follows a successful dispatch, so it still holds
        // the zero of fresh memory, not 100.
        EXPECT_EQ(SpriteQuad::pos_x.get(ctx(), q), 0.0f) << anchor;
    }
}

TEST_F(SceneSprites, AnchorChangeKeepsTheRectangleInPlace) {
    // The change goes by way of the centre. From 7 (bottom left) to 3 (top right), (100, 50)
    // becomes the centre (132, 34) and then (164, 18). Anchor 9 has no conversion: it is stored,
    // but the point is left alone, even when the other anchor is valid.
    struct Case {
        u32 from, to;
        f32 x, y;
    } cases[] = {
        {1, 0, 132, 66}, {0, 1, 68, 34}, {1, 5, 164, 82}, {7, 3, 164, 18},
        {2, 6, 100, 82}, {4, 8, 36, 50}, {1, 1, 100, 50}, {1, 9, 100, 50}, {9, 0, 100, 50},
    };
    for (const Case& c : cases) {
        u32 q = quad(c.from);
        run(ctx(), func_001AA070, q, c.to);
        EXPECT_EQ(SpriteQuad::anchor.get(ctx(), q), c.to);
        EXPECT_EQ(SpriteQuad::x.get(ctx(), q), c.x) << c.from << " to " << c.to;
        EXPECT_EQ(SpriteQuad::y.get(ctx(), q), c.y) << c.from << " to " << c.to;
    }
    // Going to the centre and back must return the exact starting point, so repeated anchor
    // changes do not make the quad drift.
    u32 q = quad(1);
    run(ctx(), func_001AA070, q, 0u);
    run(ctx(), func_001AA070, q, 1u);
    EXPECT_EQ(SpriteQuad::x.get(ctx(), q), 100.0f);
    EXPECT_EQ(SpriteQuad::y.get(ctx(), q), 50.0f);
}

TEST_F(SceneSprites, QuadDestructorFlags) {
    // Any nonzero flag here destroys the root part, but only bit 0 frees the memory; 0x10000
    // destroys it and leaves the storage to the caller.
    struct Case {
        u32 flags;
        bool root_destroyed, freed;
    } cases[] = {{0, false, false}, {1, true, true}, {0x10000, true, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 q = mem(SpriteQuad::size);
        EXPECT_EQ(run(ctx(), func_001A9B90, q, c.flags), q);
        EXPECT_EQ(calls_to(0x0014C530).at(0).a[1], 0u);
        EXPECT_EQ(count_of(slot_fn(k_root_base_table, 12)), c.root_destroyed ? 1u : 0u) << c.flags;
        EXPECT_EQ(g_freed == std::vector<u32>{q}, c.freed) << c.flags;
    }
    g_calls.clear();
    // A null quad is accepted even with the free flag set: it returns 0 before making any call.
    EXPECT_EQ(run(ctx(), func_001A9B90, 0u, 1u), 0u);
    EXPECT_EQ(g_calls.size(), 0u);
    // The root part's entry finds the quad through its adjustment word.
    u32 q = mem(SpriteQuad::size);
    g_freed.clear();
    // The entry receives the address 288 bytes into the quad. It must free the start of the block,
    // q, and not the address it was given.
    run(ctx(), func_001AA4E0, q + 288, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{q});
}

TEST_F(SceneSprites, EasedMovesFollowTheirCurve) {
    struct Case {
        f32 accel, speed_override, at_ms, x;
        bool running;
    } cases[] = {
        {0.0f, -1, 2000.0f, 50.0f, true},    // a straight line, half way at half time
        {0.0f, -1, 500.0f, -25.0f, true},    // before the start: beyond the start value
        {1.0f, -1, 2000.0f, 37.5f, true},    // T = 5: (12.5 + 25) / 100
        {1.0f, -1, 3000.0f, 100.0f, false},  // the end time
        {1.0f, 20.0f, 2000.0f, 100.0f, false},  // a larger speed reaches 1.0 early
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 s = moving(1000.0f);
        // The move takes the sprite's current position as its start value when the command runs,
        // so the position must be zeroed before the command and not after it.
        st_f(ctx(), s + 204, 0.0f);
        st_f(ctx(), s + 208, 0.0f);
        // Target x and y, start and end time, acceleration. Times are in seconds while the scene
        // clock is in milliseconds, so this move runs from 1000 to 3000.
        command(func_001A90A0, s, -1, {100.0f, 0.0f, 1.0f, 3.0f, c.accel});
        // Time is scaled so that T runs from 0 to 10, and progress is (accel * T * T / 2 + speed *
        // T) / 100. A speed of 10 - 5 * accel makes that exactly 1 at T = 10: for accel 1, (50 +
        // 50) / 100.
        EXPECT_EQ(ld_f(ctx(), s + 272), 10.0f - 5.0f * c.accel);
        // With speed 20 at T = 5 the progress is (12.5 + 100) / 100, above 1, so the move lands on
        // its target and stops before its end time.
        if (c.speed_override >= 0) st_f(ctx(), s + 272, c.speed_override);
        g_result_f[0x001CB090] = c.at_ms;
        run(ctx(), func_001A8570, s, owner);
        EXPECT_FLOAT_EQ(ld_f(ctx(), s + 204), c.x) << c.accel << " at " << c.at_ms;
        EXPECT_EQ(SpriteQuad::x.get(ctx(), SceneSprite::quad.get(ctx(), s)), ld_f(ctx(), s + 204));
        EXPECT_EQ(ld<u8>(ctx(), s + 256) != 0, c.running) << c.accel << " at " << c.at_ms;
        // A single update rebuilds the vertices once for the move, also on the step that finishes
        // it.
        EXPECT_EQ(rebuilds(), 1u);
        EXPECT_EQ(SpriteQuad::w.get(ctx(), SceneSprite::quad.get(ctx(), s)), 64.0f);  // the size update
    }
}

TEST_F(SceneSprites, ChannelsStopAtTheirTargetOrTime) {
    // A target equal to the value stops without a rebuild; a zero duration finishes at once.
    u32 s = moving(1000.0f);
    command(func_001A90A0, s, -1, {100.0f, 50.0f, 1.0f, 3.0f, 0.0f});
    command(func_001A92A0, s, -1, {2.0f, 2.0f, 1.0f, 1.0f, 0.0f});
    // The last two floats are the start and end time. From 0 to 2 seconds the clock's 1000 ms is
    // half way, so the angle is 0.75 of 1.5.
    command(func_001A9010, s, -1, {1.5f, 0.0f, 0.0f, 0.0f, 2.0f});
    command(func_001A8F80, s, -1, {0.0f, 0.0f, 2.0f});
    g_calls.clear();
    run(ctx(), func_001A8570, s, owner);
    EXPECT_EQ(ld<u8>(ctx(), s + 256), 0u);
    EXPECT_EQ(ld<u8>(ctx(), s + 320), 0u);
    EXPECT_EQ(ld_f(ctx(), s + 276), 2.0f);
    EXPECT_EQ(ld_f(ctx(), s + 172), 0.75f);  // half way through the angle move
    EXPECT_EQ(ld_f(ctx(), s + 348), 0.5f);   // half way through the fade
    EXPECT_EQ(ld_f(ctx(), SceneSprite::quad.get(ctx(), s) + SpriteQuad::rgba + 12), 0.5f);
    // Scale, angle and fade rebuild once each; the move, already at its target, adds none.
    EXPECT_EQ(rebuilds(), 3u);
    // An angle move that interrupts a running one starts from its target.
    command(func_001A9010, s, -1, {3.0f, 0.0f, 0.0f, 1.0f, 3.0f});
    // The start is 1.5, the interrupted move's target, although the angle shown at that moment is
    // 0.75.
    EXPECT_EQ(ld_f(ctx(), s + 184), 1.5f);
    // Removal scheduled, or the quad not in draw state 1: nothing moves.
    for (int i = 0; i < 2; ++i) {
        g_calls.clear();
        // Each pass sets one blocking condition and clears the other, so each is shown to be
        // enough alone. An update that ran would write 1.5, the new move's start value, over the
        // 0.75 checked below.
        SceneSprite::removal.set(ctx(), s, i == 0);
        g_result[0x001419B0] = i == 0 ? 1 : 2;
        run(ctx(), func_001A8570, s, owner);
        EXPECT_EQ(rebuilds(), 0u) << i;
        EXPECT_EQ(ld_f(ctx(), s + 172), 0.75f) << i;
    }
}

TEST_F(SceneSprites, FrameAnimationStepsOneCellAtATime) {
    u32 s = moving(1000.0f);
    st<u16>(ctx(), s + 374, 256);  // four 64-wide cells to a row
    // The first cell of the animation; frame numbers are added to it, so frame 3 shows cell 5.
    st<u16>(ctx(), s + 32, 2);
    u32 d = mem(16);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), d + 4 * i, 0.1f * (f32)(i + 1));
    EXPECT_EQ(run(ctx(), func_001A96D0, s, d, 4u), 1u);
    // Durations are given in seconds and stored in milliseconds, the unit of the scene clock they
    // are later added to.
    EXPECT_FLOAT_EQ(ld_f(ctx(), s + 40 + 12), 400.0f);
    EXPECT_EQ(run(ctx(), func_001A96A0, s, 3u), 1u);
    run(ctx(), func_001A9510, s, 0x00A80000u);
    EXPECT_EQ(calls_to(slot_fn(k_quad_table, 48)).at(0).a[1], 0x00A80000u);
    u32 q = SceneSprite::quad.get(ctx(), s);
    EXPECT_EQ(SpriteQuad::u0.get(ctx(), q), 64.0f);  // cell 5: column 1, row 1
    EXPECT_EQ(SpriteQuad::v0.get(ctx(), q), 32.0f);
    EXPECT_EQ(SpriteQuad::u1.get(ctx(), q), 127.0f);
    EXPECT_EQ(SpriteQuad::v1.get(ctx(), q), 63.0f);
    // The next step is due at 1000 + 400, the present clock plus frame 3's own duration.
    EXPECT_FLOAT_EQ(ld_f(ctx(), s + 168), 1400.0f);
    // Several durations late: one frame, wrapping from the last to the first.
    g_result_f[0x001CB090] = 5000.0f;
    run(ctx(), func_001A8570, s, owner);
    EXPECT_EQ(ld<u16>(ctx(), s + 34), 0u);
    // The next due time counts from the present clock, 5000 + 100, not from the missed 1400. A
    // late animation therefore loses time and does not race through frames to catch up.
    EXPECT_FLOAT_EQ(ld_f(ctx(), s + 168), 5100.0f);
    EXPECT_EQ(SpriteQuad::u0.get(ctx(), q), 128.0f);  // cell 2
    // A stop frame holds the animation there.
    run(ctx(), func_001A94B0, s, 0u);
    // The clock is well past the due time of 5100, so only the stop frame can be holding frame 0.
    g_result_f[0x001CB090] = 9000.0f;
    run(ctx(), func_001A8570, s, owner);
    EXPECT_EQ(ld<u16>(ctx(), s + 34), 0u);
    // The count limit, and an index above the count.
    EXPECT_EQ(run(ctx(), func_001A96D0, s, d, 33u), 0u);
    EXPECT_EQ(ld<u16>(ctx(), s + 36), 4u);
    // Accepting 32 raises the count, so the index 33 on the next line is refused against 32 and
    // not against the earlier 4.
    EXPECT_EQ(run(ctx(), func_001A96D0, s, mem(128), 32u), 1u);
    EXPECT_EQ(run(ctx(), func_001A96A0, s, 33u), 0u);
}

TEST_F(SceneSprites, ImmediateSettersMoveTheQuadInItsAnchorsTerms) {
    u32 s = moving(0.0f);
    u32 q = SceneSprite::quad.get(ctx(), s);
    command(func_001A91A0, s, -1, {10.0f, 20.0f});
    EXPECT_EQ(SpriteQuad::anchor.get(ctx(), q), 0u);
    EXPECT_EQ(ld<s32>(ctx(), s + 220), -1);
    EXPECT_EQ(SpriteQuad::x.get(ctx(), q), 10.0f);
    // With an anchor given, the point is taken in that anchor's terms. A bare change from centre
    // to anchor 1 would turn (10, 20) into (-22, 4); the quad must end on exactly (30, 40).
    command(func_001A91A0, s, 1, {30.0f, 40.0f});
    EXPECT_EQ(SpriteQuad::anchor.get(ctx(), q), 1u);
    EXPECT_EQ(ld<s32>(ctx(), s + 220), 1);
    EXPECT_EQ(SpriteQuad::x.get(ctx(), q), 30.0f);
    EXPECT_EQ(SpriteQuad::y.get(ctx(), q), 40.0f);
    // The colour components take their level from this global, while the fourth takes the alpha
    // argument. Different values, 0.5 and 0.25, keep the two apart.
    st_f(ctx(), 0x004FF96C, 0.5f);
    command(func_001A8FB0, s, -1, {0.25f});
    EXPECT_EQ(ld_f(ctx(), s + 348), 0.25f);
    EXPECT_EQ(ld_f(ctx(), q + SpriteQuad::rgba), 0.5f);
    EXPECT_EQ(ld_f(ctx(), q + SpriteQuad::rgba + 12), 0.25f);
}

TEST_F(SceneSprites, PicturesPassFromPendingToActiveAndIntoTheList) {
    // Room for two: pictures 3 and 5 fill the list, so picture 9 at the end meets a full one.
    list_room(2);
    EXPECT_EQ(run(ctx(), func_001A08E0, owner, 3u, 0x00B00000u, 2u), 1u);
    u32 direct = run(ctx(), func_001A0C70, owner, 3u);
    ASSERT_NE(direct, 0u);
    EXPECT_EQ(SceneSprite::borrows.get(ctx(), direct), 1u);
    EXPECT_EQ(SceneSprite::cell_w.get(ctx(), direct), 256u);  // the texture's size as its cell
    EXPECT_EQ(run(ctx(), func_001A08E0, owner, 3u, 0x00B00000u, 2u), 0u);  // in use
    // A pending picture: no file, no slot, then loading.
    struct Case {
        u32 file;
        s32 slot;
        u32 result;
    } cases[] = {{0, 4, 0}, {77, -1, 0}, {77, 4, 1}};
    for (const Case& c : cases) {
        g_freed.clear();
        // The slot the resource request answers with; -1 means none was available. Both failures
        // must free the new sprite and leave number 5 open, or the third case could not succeed.
        g_result[0x00321EA0] = (u32)c.slot;
        EXPECT_EQ(run(ctx(), func_001A0A20, owner, 5u, c.file, 0xFFFFu, 0xFFFFu, 1u), c.result) << c.file;
        EXPECT_EQ(g_freed.size(), c.result ? 0u : 1u) << c.file;
    }
    // The pending table starts at owner + 1096 with four bytes to a number. A picture sits here
    // until its file has arrived, and lookups of active pictures do not find it.
    u32 pending = ld<u32>(ctx(), owner + 1096 + 20);
    EXPECT_EQ(SceneSprite::resource_slot.get(ctx(), pending), 4);
    EXPECT_EQ(ld<u8>(ctx(), pending + 392), 1u);
    EXPECT_EQ(run(ctx(), func_001A0C80, owner, 5u), 0u);  // only pending
    g_result[0x00321BE0] = 1;  // still loading
    EXPECT_EQ(run(ctx(), func_001A0B40, owner, 5u), 0u);
    // A picture that is still loading stays pending, so the caller can simply ask again on a later
    // frame.
    EXPECT_EQ(ld<u32>(ctx(), owner + 1096 + 20), pending);
    g_result[0x00321BE0] = 0;
    // Because the file counts as converted, its colour table is not touched, and a blank 64-byte
    // block is enough as a file.
    g_result[0x00321930] = 1;  // converted already
    g_result[0x00321A60] = mem(64);
    EXPECT_EQ(run(ctx(), func_001A0B40, owner, 5u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), owner + 1096 + 20), 0u);
    // The same sprite object moves from the pending table to the active one; nothing is built
    // anew, so pointers to it stay good.
    EXPECT_EQ(run(ctx(), func_001A0C70, owner, 5u), pending);
    EXPECT_EQ(run(ctx(), func_001A0C80, owner, 5u), 1u);
    EXPECT_EQ(SceneSprite::cell_w.get(ctx(), pending), 256u);  // 0xFFFF: the whole texture
    EXPECT_EQ(SceneSprite::cell_h.get(ctx(), pending), 128u);
    u32 last = ld<u32>(ctx(), list + 16);
    EXPECT_EQ(ld<u32>(ctx(), last + 16), pending);
    EXPECT_EQ(ld<u16>(ctx(), last + 12), 5u);
    EXPECT_EQ(ld<u32>(ctx(), last + 8), list + PictureList::sentinel);
    EXPECT_EQ(PictureList::count.get(ctx(), list), 2u);
    // An empty pending entry (its first phase failed), a number beyond the tables, a full list.
    EXPECT_EQ(run(ctx(), func_001A0B40, owner, 6u), 0u);
    EXPECT_EQ(run(ctx(), func_001A08E0, owner, 66u, 0x00B00000u, 2u), 0u);
    EXPECT_EQ(run(ctx(), func_001A0C70, owner, 66u), 0u);
    EXPECT_EQ(run(ctx(), func_001A08E0, owner, 9u, 0x00B00000u, 2u), 1u);
    // The full list does not make the creation fail: picture 9 is active and can be looked up, it
    // just has no node in the list.
    EXPECT_EQ(PictureList::count.get(ctx(), list), 2u);
    EXPECT_NE(run(ctx(), func_001A0C70, owner, 9u), 0u);
}

TEST_F(SceneSprites, LoadedImageHasItsAlphaHalvedOncePerFile) {
    // A TIM2 file: a 48-byte picture header, 16 bytes of image, four colours.
    u32 file = mem(128);
    // The picture header follows the 16-byte file header: image size at 16 + 8, header size at 16
    // + 12, colour count at 16 + 14.
    st<u32>(ctx(), file + 24, 16);
    st<u16>(ctx(), file + 28, 48);
    st<u16>(ctx(), file + 30, 4);
    // The colour table lies behind both headers and the image data, at 16 + 48 + 16 = 80. The code
    // has to add up the same three sizes to find it.
    u32 clut = file + 16 + 48 + 16;
    // Halving rounds down: 255 gives 127 and 1 gives 0. The colour bytes below the alpha must come
    // through unchanged.
    const u8 alpha[4] = {0, 1, 255, 128}, halved[4] = {0, 0, 127, 64};
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), clut + 4 * i, 0x00112233u | (u32)alpha[i] << 24);
    g_result[0x00321A60] = file;
    u32 s = sprite();
    // Without a pending load the finishing step reports success and makes no call, so it can be
    // run on any sprite at any time.
    EXPECT_EQ(run(ctx(), func_001A8260, s), 1u);  // no load pending
    EXPECT_EQ(g_calls.size(), 0u);
    EXPECT_EQ(run(ctx(), func_001A8440, s, 0u), 0u);
    EXPECT_EQ(SceneSprite::resource_slot.get(ctx(), s), -1);
    g_result[0x00321EA0] = 6;
    EXPECT_EQ(run(ctx(), func_001A8440, s, 40u), 1u);
    // Only the width is preset. The finishing step fills in a size that was left open and must not
    // replace one already chosen.
    SceneSprite::cell_w.set(ctx(), s, 32);
    EXPECT_EQ(run(ctx(), func_001A8260, s), 1u);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), clut + 4 * i), 0x00112233u | (u32)halved[i] << 24) << i;
    // Reports slot 6 as converted. The table is changed in place in the shared file, so this mark
    // is what keeps the next user from halving it again.
    EXPECT_EQ(calls_to(0x00321970).at(0).a[0], 6u);
    EXPECT_EQ(SceneSprite::image.get(ctx(), s), file);
    EXPECT_EQ(SceneSprite::cell_w.get(ctx(), s), 32u);   // preset
    EXPECT_EQ(SceneSprite::cell_h.get(ctx(), s), 128u);  // the texture's
    EXPECT_EQ(SceneSprite::texture_refs.get(ctx(), s), 1);
    EXPECT_EQ(ld<u8>(ctx(), s + 392), 0u);
    // A second sprite of the converted file leaves the table as it is.
    g_result[0x00321930] = 1;
    u32 t = sprite();
    run(ctx(), func_001A8440, t, 40u);
    EXPECT_EQ(run(ctx(), func_001A8260, t), 1u);
    // The third colour still has alpha 127 (0x7F); a second halving would have made it 63.
    EXPECT_EQ(ld<u32>(ctx(), clut + 8), 0x7F112233u);
    EXPECT_EQ(count_of(0x00321970), 1u);
}

}  // namespace
