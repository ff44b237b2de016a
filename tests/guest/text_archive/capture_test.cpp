// The depth probe, the screen effect, the frame texture pair, the frame and keyframed frame
// sprites, the frame copy packets, the sprite holder and the capture classes' entry points, over
// a synthetic display (two frame buffers, a depth buffer, the half index and the screen size).
#include <algorithm>

#include "tests/guest/text_archive/ta_test.h"

namespace {

using namespace guest;
using namespace ta_test;

// Address that the faked system look-up at 0x00139590 returns. Tests write the fields they need
// straight into it: the root node for the attach, and the word at +40 for the sprite's draw check.
constexpr u32 k_system = 0x00670000;
// Code addresses for virtual-table entries. SetUp backs each with a recorder or a fake, so a
// virtual call made by the code under test can be counted and its arguments read back.
constexpr u32 SEND = 0x00083000, DELETE = 0x00083010, SLOT36 = 0x00083020, SLOT144 = 0x00083030, SLOT28 = 0x00083040;
constexpr u32 FADE_END = 0x00083050, SLOT24 = 0x00083060, SLOT148 = 0x00083070, SLOT84 = 0x00083080, SLOT20 = 0x00083090;
constexpr u32 SLOT32 = 0x000830A0, ROOT_RELEASE = 0x000830B0, PAIR_RELEASE = 0x000830C0, SLOT12 = 0x000830D0;

void fake_system(GuestContext* ctx, u32) { ret(ctx, k_system); }
std::vector<f32> g_rect;  // the rectangle a slot was handed
// Serves both SLOT148 and SLOT84, which is why the entry is passed on to the record. The four
// floats are copied during the call, so a test can check them even if the caller's rectangle has
// since been reused.
void fake_rect_slot(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    g_rect.clear();
    for (u32 i = 0; i < 4; ++i) g_rect.push_back(ld_f(ctx, arg<1>(ctx) + 4 * i));
}
// Has to store the value as well as record the call: the fade tests read the alpha back from the
// element's colour after every step, and a plain recorder would leave it unchanged.
void fake_alpha(GuestContext* ctx, u32) {
    record(ctx, 0x00162CD0);
    st_f(ctx, arg<0>(ctx) + 12, arg_f<0>(ctx));
}

// Replaces the drawing and allocation layers below the capture classes with recorders, and fills
// in the virtual-table entries those classes call through. A test that needs a real method behind
// an entry overwrites that entry itself, as the release checks do.
class CaptureTest : public TaTest {
protected:
    void SetUp() override {
        TaTest::SetUp();
        fake(0x00139590, fake_system);
        fake(0x00162CD0, fake_alpha);
        fake(SLOT148, fake_rect_slot);
        fake(SLOT84, fake_rect_slot);
        for (u32 a : {SEND, DELETE, SLOT36, SLOT144, SLOT28, FADE_END, SLOT24, SLOT20, SLOT32, ROOT_RELEASE, PAIR_RELEASE, SLOT12,
                      0x0010FF58u, 0x0014E400u, 0x0014E280u, 0x0014E1C0u, 0x0014E7A0u, 0x0014E7D0u, 0x0014DCC0u, 0x0014F0A0u,
                      0x0014F3A0u, 0x0014F940u, 0x0014F8D0u, 0x0014FE60u, 0x0014FDC0u, 0x0014C3D0u, 0x0014C350u, 0x0014C530u,
                      0x0014BE80u, 0x0014BD90u, 0x0014FEF0u})
            recorder(a);
        // These packet and sprite tables share one send entry (+16) and one delete entry (+8), so
        // the order of calls_to(SEND) is the order in which different kinds of object went out.
        for (u32 table : {rs_local_copy_table, rs_constant_packet_table, rs_image_store_table, rs_test_table, (u32)FrameSprite::vt_sprite,
                          KeyframedFrameSprite::vt_sprite}) {
            slot(table, 16, SEND);
            slot(table, 8, DELETE);
        }
        slot(FrameSprite::vt_sprite, 36, SLOT36);
        slot(FrameSprite::vt_sprite, 144, SLOT144);
        slot(FrameSprite::vt_sprite, 148, SLOT148);
        slot(FrameSprite::vt_sprite, 24, SLOT24);
        slot(KeyframedFrameSprite::vt_sprite, 36, SLOT36);
        slot(KeyframedFrameSprite::vt_sprite, 84, SLOT84);
        slot(ScreenEffect::vt_effect, 28, SLOT28);
        slot(RootObject::vt_root, 12, ROOT_RELEASE);
        slot(FrameTexturePair::vt_pair, 16, PAIR_RELEASE);
        // The sizes differ on purpose: the frame buffers are 640 wide while the screen is 512, so
        // an expected value shows which of the two a method used. The depth probe's copy has 640 /
        // 64 = 10 as its source width; the texture pair is made 512 wide.
        display(0, 0x46000, 0x40000, 640, 448);
        screen(0, 0, 512, 448);
    }
    // Builds the chain the probe follows: record, image buffer, GS memory block. The base is in
    // words, so 0x3000 becomes block 0x3000 / 64 = 0xC0 in a transfer, and a width of 64 becomes a
    // buffer width of 1.
    u32 image_record(s32 width, u32 base) {
        u32 record = mem(32), image = mem(ImageBuffer::size_of), block = mem(GsMemoryBlock::size_of);
        RenderPacketRecord::image_buffer.set(ctx(), record, image);
        ImageBuffer::memory.set(ctx(), image, block);
        ImageBuffer::width.set(ctx(), image, width);
        ImageBuffer::psm.set(ctx(), image, 1);
        GsMemoryBlock::start.set(ctx(), block, (s32)base);
        // The word at +28 is the record's virtual table. Its delete entry leads to the recorder,
        // so deleting the record is noted and the memory stays readable.
        st<u32>(ctx(), record + 28, mem(16));
        slot(ld<u32>(ctx(), record + 28), 8, DELETE);
        return record;
    }
    // A frame sprite built the way the creator builds it, on a screen effect of its own.
    u32 effect = 0;
    // Each call replaces the member effect, so a test that makes a second sprite loses its handle
    // on the first effect. The sprite returned is the one the creator stored in the effect.
    u32 new_sprite() {
        effect = mem(832);
        ScreenEffect::vtable.set(ctx(), effect, ScreenEffect::vt_effect);
        // The test state packet is embedded in the effect and has to be constructed before the
        // creator runs, because the creator's work includes filling in its TEST value.
        call(ctx(), func_002B1430, 0, effect + ScreenEffect::test_state);
        call(ctx(), func_0015E0B0, 0, effect);
        return ScreenEffect::element.get(ctx(), effect);
    }
};

// Follows two probes through creation, one request, the read-back and the release. They share one
// image, which has to outlive the first release and go with the second.
TEST_F(CaptureTest, TheDepthProbeReadsTheBlockOfTheRequestBeforeAndSharesItsImage) {
    u32 shared = image_record(64, 0x3000);
    // Construction of an image record is cut down to handing back its address, in the manner of a
    // constructor.
    fake(0x0014FE60, [](GuestContext* c, u32) { ret(c, arg<0>(c)); });
    fake(0x0014F980, [](GuestContext* c, u32) { st<u32>(c, arg<0>(c), 0); });
    // With an image already in place, the probes adopt it and raise the user count; the final
    // release is what clears this word.
    st<u32>(ctx(), probe_image, shared);
    u32 a = mem(56), b = mem(56), list = mem(16);
    call(ctx(), func_0015D2C0, 0, a);
    // A probe holds two buffers, at +0 and +24, and each counts as one user: 2 after the first
    // probe, 4 after the second.
    EXPECT_EQ(ld<s32>(ctx(), probe_users), 2);
    call(ctx(), func_0015D560, 0, a);  // a buffer created again counts once
    EXPECT_EQ(ld<s32>(ctx(), probe_users), 2);
    call(ctx(), func_0015D2C0, 0, b);
    EXPECT_EQ(ld<s32>(ctx(), probe_users), 4);
    EXPECT_EQ(call(ctx(), func_0015D1F0, 0, a), 0u);  // straight after creation: 0
    call(ctx(), func_0015D230, 0, a, list, 13u, 21u);
    // The request at (13, 21) is split into an 8x8 block and a place inside it. The block starts
    // at (8, 16), and the place is (21 - 16) * 8 + (13 - 8) = 45.
    EXPECT_EQ(DepthProbeBuffer::index.get(ctx(), a), 45);
    u32 copy = DepthProbeBuffer::copy_packet.get(ctx(), a);
    // Depth at 0x80000 words, 640 wide, read as PSMZ24 into the image at 0x3000 as PSMCT24.
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), copy), 0x2000ull | 10ull << 16 | 0x31ull << 24 | 0xC0ull << 32 | 1ull << 48 | 1ull << 56);
    // The copy covers just the 8x8 block holding the point, from (8, 16) to (0, 0) of the shared
    // image.
    EXPECT_EQ(TransferPacket::trxpos.get(ctx(), copy), 8ull | 16ull << 16);
    EXPECT_EQ(TransferPacket::trxreg.get(ctx(), copy), 8ull | 8ull << 32);
    // The order matters: the depth has to be copied into the image before the image is stored to
    // main memory, so the store goes last.
    std::vector<Call> sends = calls_to(SEND);
    ASSERT_EQ(sends.size(), 3u);
    EXPECT_EQ(sends[0].a[0], copy);
    EXPECT_EQ(sends[1].a[0], DepthProbeBuffer::second_packet.get(ctx(), a));
    EXPECT_EQ(sends[2].a[0], DepthProbeBuffer::store_image.get(ctx(), a));
    EXPECT_EQ(sends[2].a[1], list);
    // Plays the part of the GS by writing the result where the store would put it. The depth is 24
    // bits, so the top byte 0xAB must be dropped by the read.
    st<u32>(ctx(), DepthProbeBuffer::block.get(ctx(), a) + 4 * 45, 0xAB123456);  // the frame's GS work
    EXPECT_EQ(call(ctx(), func_0015D1F0, 0, a), 0x123456u);
    // Releasing the first probe keeps the shared image; the second one deletes it.
    slot(DepthProbeBuffer::vt_buffer, 12, 0x0015D490);
    slot(DepthProbe::vt_probe, 12, 0x0015D280);
    // The releases go through the virtual tables of both buffers, at +0 and +24, so both must
    // point at the table whose entry +12 was just set to the real release.
    for (u32 p : {a, b}) {
        DepthProbeBuffer::vtable.set(ctx(), p, DepthProbeBuffer::vt_buffer);
        DepthProbeBuffer::vtable.set(ctx(), p + 24, DepthProbeBuffer::vt_buffer);
    }
    // The first release takes the count from 4 to 2 and leaves the image alone; destroying the
    // second probe takes it to 0, and the image word is cleared.
    call(ctx(), func_0015D280, 0, a);
    EXPECT_EQ(ld<u32>(ctx(), probe_image), shared);
    call(ctx(), func_0015D100, 0, b, 0u);
    EXPECT_EQ(ld<u32>(ctx(), probe_image), 0u);
    EXPECT_EQ(ld<s32>(ctx(), probe_users), 0);
}

TEST_F(CaptureTest, TheCreatorMakesTheSpriteAndPreparesTheEffect) {
    // The creator loads the element's depth from this guest constant, so it has to be written
    // before the sprite is made.
    st_f(ctx(), 0x004FF834, 16777215.0f);
    u32 s = new_sprite();
    // The sprite is one block with its parts inside: the texture pair at +356 takes 16 bytes and
    // the RootObject follows at +372. Code that is handed a part relies on these distances to get
    // back to the sprite.
    EXPECT_EQ(Element2D::root.get(ctx(), s), s + 372);
    EXPECT_EQ(RootObject::vtable.get(ctx(), s + 372), FrameSprite::vt_root);
    EXPECT_EQ(FrameTexturePair::vtable.get(ctx(), s + 356), FrameSprite::vt_pair);
    EXPECT_EQ(calls_to(SLOT144)[0].a[1], 1u);
    EXPECT_EQ(calls_to(0x0014E7A0)[0].f[0], 16777215.0f);
    u32 colour = calls_to(SLOT28)[0].a[1];
    EXPECT_EQ(calls_to(SLOT28)[0].a[0], effect);
    (void)colour;
    // The mask keeps the 19 bits the GS defines for TEST; whatever lies above them is not
    // compared.
    EXPECT_EQ(TestStatePacket::test.get(ctx(), effect + ScreenEffect::test_state) & 0x7FFFF, 0x53801u);
    EXPECT_EQ(ScreenEffect::draw_count.get(ctx(), effect), 1);
    EXPECT_EQ(ScreenEffect::fade_peak.get(ctx(), effect), 1.0f);
}

// Adds to a created effect the links between its parts: the RootObject at +84, the element list at
// +112 and the node at +400. The methods reach one part from another through these links.
class EffectTest : public CaptureTest {
protected:
    u32 s = 0;
    void SetUp() override {
        CaptureTest::SetUp();
        s = new_sprite();
        ScreenEffect::list_part.set(ctx(), effect, effect + 112);
        ScreenEffect::node_part.set(ctx(), effect, effect + 400);
        ElementList::root.set(ctx(), effect + 112, effect + 84);
        RootObject::vtable.set(ctx(), effect + 84, mem(64));
        slot(RootObject::vtable.get(ctx(), effect + 84), 28, FADE_END);
        // Drops the calls made while the effect was created, so the counts in each test start from
        // zero.
        g_calls.clear();
    }
    // Starts a fade and returns the starting alpha followed by the alpha after each step. The loop
    // stops once the end entry has been called, or after the given number of steps. FADE_END must
    // not have been recorded beforehand, so a second fade in the same test needs g_calls cleared
    // first.
    std::vector<f32> fade(f32 step, u32 turns, u32 up, u32 steps) {
        u32 sp = mem(4), tp = mem(4);
        // The step and the number of turns are passed by address, so they need guest memory of
        // their own.
        st_f(ctx(), sp, step);
        st<u32>(ctx(), tp, turns);
        call(ctx(), func_0015D950, 0, effect, sp, tp, up);
        std::vector<f32> alphas{ColourRGBA::alpha.get(ctx(), s + TexturedElement::colour)};
        for (u32 i = 0; i < steps && count_of(FADE_END) == 0; ++i) {
            call(ctx(), func_0015D850, 0, effect);
            alphas.push_back(ColourRGBA::alpha.get(ctx(), s + TexturedElement::colour));
        }
        return alphas;
    }
};

TEST_F(EffectTest, AFadeRunsToItsEndPointsAndEndsThroughTheRootObject) {
    // The step that would reach the end point finishes the fade without writing it. From 1.0 the
    // first three steps give 0.75, 0.5 and 0.25; the fourth would give 0, so the fade ends and
    // 0.25 stays.
    EXPECT_EQ(fade(0.25f, 1, 0, 10), (std::vector<f32>{1.0f, 0.75f, 0.5f, 0.25f, 0.25f}));
    ASSERT_EQ(count_of(FADE_END), 1u);
    EXPECT_EQ(calls_to(FADE_END)[0].a[1], 1u);
    g_calls.clear();
    // With two turns, the first runs all the way to 0 and reverses. The second climbs to 0.75, and
    // the step that would reach 1.0 ends the fade, which is why 0.75 appears twice.
    EXPECT_EQ(fade(0.25f, 2, 0, 20), (std::vector<f32>{1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 0.75f}));
    EXPECT_EQ(count_of(FADE_END), 1u);
    EXPECT_EQ(ScreenEffect::fade_turns.get(ctx(), effect), 0);
}

TEST_F(EffectTest, InsetsFlashesAndTheFollowedDepth) {
    u32 inset = mem(4);
    st_f(ctx(), inset, 16.0f);
    call(ctx(), func_0015D9C0, 0, effect, inset);
    EXPECT_EQ(TexturedElement::left.get(ctx(), s), 16.0f);
    // The inset is taken off each side of the 512 x 448 screen: 512 - 16 = 496 and 448 - 16 = 432.
    EXPECT_EQ(TexturedElement::right.get(ctx(), s), 496.0f);
    EXPECT_EQ(TexturedElement::bottom.get(ctx(), s), 432.0f);
    EXPECT_EQ(count_of(SLOT36), 2u);
    EXPECT_EQ(RootObject::entry_flag.get(ctx(), effect + 84), 0u);
    // The flash takes its inset from this constant, so the bottom edge becomes 448 - 2 = 446. It
    // also raises the draw count to 4, sets the alpha to 0.9 and flips the texture pair, which the
    // next checks cover.
    st_f(ctx(), 0x004FF83C, 2.0f);
    call(ctx(), func_0015DA60, 0, effect);
    EXPECT_EQ(ScreenEffect::draw_count.get(ctx(), effect), 4);
    EXPECT_EQ(TexturedElement::bottom.get(ctx(), s), 446.0f);
    EXPECT_EQ(ld_f(ctx(), calls_to(SLOT28).back().a[1] + 12), 0.9f);
    EXPECT_EQ(FrameTexturePair::flip.get(ctx(), s + 356), 1);
    EXPECT_EQ(RootObject::entry_flag.get(ctx(), effect + 84), 1u);
    // The step: the followed node behind the view gives the behind-view depth; the test state,
    // then the element four times.
    ScreenEffect::follow.set(ctx(), effect, 1);
    st_f(ctx(), 0x004FF838, 1234.0f);
    // Puts the node's position, at +112 in the node part, at z = -5, behind the view.
    put_vec(effect + 400 + 112, 0, 0, -5.0f, 1.0f);
    u32 view = mem(64), list = mem(16);
    call(ctx(), func_002AC130, 0, view);
    g_calls.clear();
    call(ctx(), func_0015DB30, 0, effect, list, view);
    EXPECT_EQ(calls_to(0x0014E7A0)[0].f[0], 1234.0f);
    std::vector<Call> sends = calls_to(SEND);
    // One send for the test state and four for the element, matching the draw count the flash
    // left. The state has to go first, since it governs the draws after it.
    ASSERT_EQ(sends.size(), 5u);
    EXPECT_EQ(sends[0].a[0], effect + ScreenEffect::test_state);
    for (u32 i = 1; i < 5; ++i) EXPECT_EQ(sends[i].a[0], s);
    RootObject::hidden.set(ctx(), effect + 84, 1);  // a suspended effect only fades
    g_calls.clear();
    call(ctx(), func_0015DB30, 0, effect, list, view);
    EXPECT_EQ(count_of(SEND), 0u);
    // The release deletes the element; the destructor accepts an effect without one.
    recorder(0x001536F0);
    call(ctx(), func_0015DEA0, 0, effect);
    EXPECT_EQ(calls_to(DELETE)[0].a[0], s);
    EXPECT_EQ(ScreenEffect::element.get(ctx(), effect), 0u);
}

// Attaching has two separate effects: the node is linked to the parent through 0x00152AF0, and it
// is added to one of the parent's lists if its layer has one.
TEST_F(EffectTest, AttachPutsTheNodeOnTheParentsListOfItsLayer) {
    recorder(0x00152AF0);
    u32 parent = mem(256), lists = mem(PointerArray::size), table = mem(16);
    SystemObject::root_node.set(ctx(), k_system, parent);
    // The parent's word at +208 leads to an array of entries, and the first word of each entry
    // points to that layer's own array. The test builds all three levels because the attach walks
    // through them.
    st<u32>(ctx(), parent + 208, lists);
    PointerArray::data.set(ctx(), lists, table);
    PointerArray::capacity.set(ctx(), lists, 4);
    PointerArray::count.set(ctx(), lists, 3);
    u32 arrays[3];
    for (u32 i = 0; i < 3; ++i) {
        u32 entry = mem(16);
        arrays[i] = mem(PointerArray::size);
        PointerArray::data.set(ctx(), arrays[i], mem(32));
        PointerArray::capacity.set(ctx(), arrays[i], 8);
        st<u32>(ctx(), entry, arrays[i]);
        st<u32>(ctx(), table + 4 * i, entry);
    }
    // State 0 means not yet attached. The attach skips an effect whose state is 1, so it is reset
    // here and checked with 1 at the end.
    RootObject::state.set(ctx(), effect + 84, 0);
    RootObject::entry_flag.set(ctx(), effect + 84, 2);
    call(ctx(), func_0015DD30, 0, effect, 0u);
    EXPECT_EQ(PointerArray::count.get(ctx(), arrays[0]), 1);  // layer 2: list 0
    EXPECT_EQ(ld<u32>(ctx(), PointerArray::data.get(ctx(), arrays[0])), effect + 400);
    EXPECT_EQ(calls_to(0x00152AF0)[0].a[1], parent);
    EXPECT_EQ(RootObject::state.get(ctx(), Element2D::root.get(ctx(), s)), 1u);
    RootObject::entry_flag.set(ctx(), effect + 84, 3);  // no list of its own
    call(ctx(), func_0015DD30, 0, effect, 0u);
    // The second attach must not have pushed the node again, so no list may hold more than the one
    // entry from the first.
    for (u32 a : arrays) EXPECT_LE(PointerArray::count.get(ctx(), a), 1);
    RootObject::state.set(ctx(), effect + 84, 1);  // a state of 1 is attached already
    call(ctx(), func_0015DD30, 0, effect, 0u);
    // Two calls for three attaches: layer 3 still links the node to the parent though it has no
    // list, and the attach with state 1 does nothing.
    EXPECT_EQ(count_of(0x00152AF0), 2u);
}

// ---- The frame texture pair and the sprites ------------------------------------------------------

TEST_F(CaptureTest, ThePairAliasesTheFrameBuffersAndShowsTheHalfItsFlipSelects) {
    u32 pair = mem(16);
    call(ctx(), func_0015E980, 0, pair, 1u);
    u32 textures = FrameTexturePair::textures.get(ctx(), pair), records = FrameTexturePair::records.get(ctx(), pair);
    ASSERT_NE(textures, 0u);
    EXPECT_EQ(count_of(0x0014F940), 2u);
    EXPECT_EQ(count_of(0x0014FE60), 2u);
    // Each image takes over the memory block of a frame buffer instead of getting its own, so
    // drawing the texture shows what is in that buffer. Records are 32 bytes apart and textures
    // 64.
    for (u32 i = 0; i < 2; ++i) {
        u32 image = RenderPacketRecord::image_buffer.get(ctx(), records + 32 * i);
        EXPECT_EQ(ImageBuffer::memory.get(ctx(), image), FrameBufferImage::memory.get(ctx(), fb[i]));
        EXPECT_EQ(ImageBuffer::width.get(ctx(), image), 2048);  // 4 x W
        EXPECT_EQ(ImageBuffer::psm.get(ctx(), image), 1u);
        EXPECT_EQ(calls_to(0x0014F3A0)[i].a[1], 512u);
        EXPECT_EQ(calls_to(0x0014F3A0)[i].a[2], 448u);
        EXPECT_EQ(calls_to(0x0014F0A0)[i].a[2], records + 32 * i);
    }
    struct Case {
        u32 half;
        u8 flip;
        u32 shown;
    };
    // The texture shown is the half index, swapped when the flip is set. Any nonzero flip counts
    // as set: half 1 with flip 7 shows texture 0, just as flip 1 would.
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}, Case{1, 7, 0}}) {
        ChainBuffer::half_index.set(ctx(), halves, c.half);
        FrameTexturePair::flip.set(ctx(), pair, c.flip);
        EXPECT_EQ(ta_pair_texture(ctx(), pair), textures + 64 * c.shown);
    }
    slot(FrameTexturePair::vt_pair, 16, 0x0015E010);
    // None of these flags frees the object: the low 16 bits, read as signed, are 0, -1 and 0. Flag
    // 1, tried below, does. The parts are released whatever the flags are.
    for (u32 flags : {0u, 0xFFFFFFFFu, 0x10000u}) {
        call(ctx(), func_0015E230, 0, pair, flags);
        EXPECT_TRUE(std::find(g_freed.begin(), g_freed.end(), pair) == g_freed.end()) << flags;
    }
    EXPECT_EQ(FrameTexturePair::textures.get(ctx(), pair), 0u);
    EXPECT_EQ(count_of(0x0014F8D0), 2u);  // a second release finds nothing
    call(ctx(), func_0015E230, 0, pair, 1u);
    EXPECT_EQ(g_freed.back(), pair);
}

TEST_F(CaptureTest, TheFrameSpriteCoversTheScreenAndDrawsTheChosenHalf) {
    u32 s = new_sprite();
    u32 r = mem(16);
    ta_set_rect(ctx(), r, 10, 20, 100, 50);
    call(ctx(), func_0015E710, 0, s, r);
    // The size comes out as the far edge, not the extent: 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_EQ(TexturedElement::width.get(ctx(), s), 110.0f);
    EXPECT_EQ(TexturedElement::height.get(ctx(), s), 70.0f);
    put_vec(r, -0.5f, -0.59f, 512.0f, 448.065f);
    call(ctx(), func_0015E790, 0, s, r);
    EXPECT_EQ(TexturedElement::width.get(ctx(), s), 512.0f);
    // The top is subtracted and added back with the guest's float helpers. Shortening this to
    // 448.065f could differ in the last bit, because each step rounds.
    EXPECT_EQ(TexturedElement::height.get(ctx(), s), fadd(fsub(448.065f, -0.59f), -0.59f));
    // The screen set-up in video mode 2 and in the others.
    fake(0x002BF950, [](GuestContext* c, u32) { ret_f(c, 512.0f); });
    fake(0x002BF940, [](GuestContext* c, u32) { ret_f(c, 448.0f); });
    recorder(0x002BFA70, 0);
    // The screen is now 640 x 480 while the two faked size calls answer 512 and 448, so the
    // rectangle tells which source was used. With 0x002BFA70 answering 0 it is the calls, with 1
    // the screen.
    screen(0, 0, 640, 480);
    call(ctx(), func_0015E7F0, 0, s, 0u);
    // Left and top are -0.5 and -0.59, and the bottom is the height plus 0.065, all compared
    // exactly as rounded floats.
    EXPECT_EQ(g_rect, (std::vector<f32>{-0.5f, u2f(0xBF170A3D), 512.0f, 448.06500244140625f}));
    EXPECT_EQ(TexturedElement::texture.get(ctx(), s), FrameTexturePair::textures.get(ctx(), s + 356));
    g_results[0x002BFA70] = 1;
    call(ctx(), func_0015E060, 0, s);
    call(ctx(), func_0015E7F0, 0, s, 0u);
    EXPECT_EQ(g_rect, (std::vector<f32>{-0.5f, u2f(0xBF170A3D), 640.0f, 480.06500244140625f}));
    // The draw: only with the draw entry ready; the half index and the flip choose the texture.
    u32 textures = FrameTexturePair::textures.get(ctx(), s + 356);
    TextureImage::texture_regs.set(ctx(), textures, 0x1000);
    TextureImage::texture_regs.set(ctx(), textures + 64, 0x2000);
    // A marker value: if it is still there after a draw call, the draw was skipped before it chose
    // a texture.
    SpriteElement::packet_texture.set(ctx(), s, 0x7777);
    // State 2, with the stamp equal to the system's word at +40, counts as not ready, so the first
    // draw must change nothing. State 1 lets the second one through.
    RootObject::state.set(ctx(), s + 372, 2);
    st<s32>(ctx(), k_system + 40, 1);
    RootObject::stamp.set(ctx(), s + 372, 1);
    call(ctx(), func_0015E690, 0, s, 5u);
    EXPECT_EQ(SpriteElement::packet_texture.get(ctx(), s), 0x7777u);
    RootObject::state.set(ctx(), s + 372, 1);
    ChainBuffer::half_index.set(ctx(), halves, 1);
    FrameTexturePair::flip.set(ctx(), s + 356, 1);
    call(ctx(), func_0015E690, 0, s, 5u);
    // Half 1 with the flip set gives texture 0, whose registers were set to 0x1000 above.
    EXPECT_EQ(SpriteElement::packet_texture.get(ctx(), s), 0x1000u);
    EXPECT_EQ(calls_to(0x0014DCC0)[0].a[1], 5u);
    // The destructor through the RootObject's entry reaches the sprite.
    slot(FrameTexturePair::vt_pair, 16, PAIR_RELEASE);
    // The call gets the RootObject's address and has to step back 372 bytes to the sprite. With
    // flag 1 it is the sprite's address that must be freed, not the part's.
    call(ctx(), func_0015F0C0, 0, s + 372, 1u);
    EXPECT_EQ(calls_to(SLOT24)[0].a[0], s);
    EXPECT_EQ(calls_to(PAIR_RELEASE)[0].a[0], s + 356);
    EXPECT_EQ(count_of(ROOT_RELEASE), 1u);
    EXPECT_EQ(g_freed.back(), s);
}

TEST_F(CaptureTest, TheKeyframedSpriteIsACentreWithFourCornerOffsets) {
    u32 s = mem(720);
    Element2D::vtable.set(ctx(), s, KeyframedFrameSprite::vt_sprite);
    Element2D::root.set(ctx(), s, s + 672);
    st<s32>(ctx(), s + 672 + 20, -460);  // its RootObject inside the draw pass
    KeyframedFrameSprite::corners.set(ctx(), s, mem(32));
    u32 r = mem(16);
    put_vec(r, 0, 0, 100.0f, 50.0f);
    call(ctx(), func_0015E4A0, 0, s, r);
    // The rectangle (0, 0) to (100, 50) has its centre at (50, 25). The corners are stored
    // relative to it, in the order top left, bottom left, top right, bottom right.
    EXPECT_EQ(Element2D::x.get(ctx(), s), 50.0f);
    EXPECT_EQ(Element2D::y.get(ctx(), s), 25.0f);
    u32 c = KeyframedFrameSprite::corners.get(ctx(), s);
    EXPECT_EQ(vec(c), (std::vector<f32>{-50, -25, -50, 25}));
    EXPECT_EQ(vec(c + 16), (std::vector<f32>{50, -25, 50, 25}));
    put_vec(r, -0.5f, -0.59f, 512.0f, 448.065f);
    call(ctx(), func_0015E4A0, 0, s, r);
    // -0.5 + (512 + 0.5) / 2 = 255.75. The centre is found from the left edge plus half the width,
    // and y follows the same steps with the guest's rounding.
    EXPECT_EQ(Element2D::x.get(ctx(), s), 255.75f);
    EXPECT_EQ(Element2D::y.get(ctx(), s), fadd(-0.59f, fdiv(fsub(448.065f, -0.59f), 2.0f)));
    ta_set_rect(ctx(), r, 10, 20, 30, 40);
    call(ctx(), func_0015E450, 0, s, r);
    EXPECT_EQ(g_rect, (std::vector<f32>{10, 20, 40, 60}));
    // The draw: texture 1 with half 0 and the flip set.
    call(ctx(), func_0015E980, 0, s + 196, 0u);
    FrameTexturePair::flip.set(ctx(), s + 196, 1);
    RootObject::state.set(ctx(), s + 672, 1);
    call(ctx(), func_0015E3D0, 0, s, 9u);
    EXPECT_EQ(KeyframedFrameSprite::texture.get(ctx(), s), FrameTexturePair::textures.get(ctx(), s + 196) + 64);
    EXPECT_EQ(calls_to(0x0014BE80)[0].a[0], s);
    EXPECT_EQ(calls_to(0x0014BD90)[0].a[1], 9u);
    // With state 0 the draw returns early, so the count below stays at the one call from the draw
    // before.
    RootObject::state.set(ctx(), s + 672, 0);
    call(ctx(), func_0015E3D0, 0, s, 9u);
    EXPECT_EQ(count_of(0x0014BE80), 1u);
    // The destructor from the draw pass's RootObject: (A + 672) - 460 - 212 = A.
    call(ctx(), func_0015F170, 0, s + 672, 0u);
    EXPECT_EQ(calls_to(0x0014C530)[0].a[0], s);
}

TEST_F(CaptureTest, FrameCopyPacketsCarryEachHalfIntoTheOther) {
    display(0, 0, 0x40000, 512, 448);
    u32 element = mem(464 + 24);
    Element2D::root.set(ctx(), element, element + 464);
    // Two transfer packets sit 96 bytes apart in the element, one for each direction of the copy.
    // They are constructed here because the set-up under test only fills them in.
    call(ctx(), func_002B1240, 0, element + 272);
    call(ctx(), func_002B1240, 0, element + 368);
    slot(rs_local_copy_table, 36, SLOT36);
    Element2D::vtable.set(ctx(), element, mem(64));
    slot(Element2D::vtable.get(ctx(), element), 36, SLOT36);
    call(ctx(), func_0015E2A0, 0, element, 2u);
    // Bases are in units of 64 words, so 0x40000 becomes 0x1000, and the width 512 becomes 8. The
    // second packet has source and destination exchanged.
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), element + 272), 0ull | 8ull << 16 | 1ull << 24 | 0x1000ull << 32 | 8ull << 48 | 1ull << 56);
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), element + 368), 0x1000ull | 8ull << 16 | 1ull << 24 | 0ull << 32 | 8ull << 48 | 1ull << 56);
    EXPECT_EQ(TransferPacket::trxreg.get(ctx(), element + 272), 512ull | 448ull << 32);
    EXPECT_EQ(TransferPacket::trxdir.get(ctx(), element + 272), 2u);
    EXPECT_EQ(RootObject::entry_flag.get(ctx(), element + 464), 1u);
    EXPECT_EQ(calls_to(0x0014E7A0)[0].f[0], 16777216.0f);
    // A base that is not a multiple of 2048 words loses its low bits.
    display(0, 0x7FF, 0x40000, 512, 448);
    call(ctx(), func_0015E2A0, 0, element, 0u);
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), element + 272) & 0x3FFF, 0u);
}

TEST_F(CaptureTest, TheSpriteHolderMakesItsElementOnceAndSizesItToEachTexture) {
    // The faked constructor must still set the virtual table, as the holder calls the new element
    // through entries 20, 32, 36 and 8.
    fake(0x0014E400, [](GuestContext* c, u32) {
        Element2D::vtable.set(c, arg<0>(c), 0x004C90D0);
        ret(c, arg<0>(c));
    });
    slot(0x004C90D0, 20, SLOT20);
    slot(0x004C90D0, 32, SLOT32);
    slot(0x004C90D0, 36, SLOT36);
    slot(0x004C90D0, 8, DELETE);
    u32 holder = mem(20), tex = mem(64), other = mem(64);
    TextureImage::width.set(ctx(), tex, 256);
    TextureImage::height.set(ctx(), tex, 128);
    TextureImage::width.set(ctx(), other, 64);
    TextureImage::height.set(ctx(), other, 32);
    u32 r = mem(16);
    ta_set_rect(ctx(), r, 1, 2, 3, 4);
    call(ctx(), func_0015EB20, 0, holder, r);  // no element yet: nothing is written
    EXPECT_EQ(count_of(SLOT36), 0u);
    // The first texture creates the element: 384 bytes, entry +20 called once, depth 99, and a
    // size taken from the texture.
    call(ctx(), func_0015EC20, 0, holder, tex);
    u32 e = SpriteHolder::held_element.get(ctx(), holder);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 384u);
    EXPECT_EQ(count_of(SLOT20), 1u);
    EXPECT_EQ(calls_to(0x0014E7A0)[0].f[0], 99.0f);
    EXPECT_EQ(TexturedElement::width.get(ctx(), e), 256.0f);
    EXPECT_EQ(TexturedElement::bottom.get(ctx(), e), 128.0f);
    EXPECT_EQ(TexturedElement::texture.get(ctx(), e), tex);
    // A changed position shows that the second texture reuses the element: x stays 5 while the
    // size becomes that of the new texture.
    Element2D::x.set(ctx(), e, 5.0f);
    call(ctx(), func_0015EC40, 0, holder, other);
    EXPECT_EQ(SpriteHolder::held_element.get(ctx(), holder), e);
    EXPECT_EQ(count_of(SLOT32), 1u);
    EXPECT_EQ(Element2D::x.get(ctx(), e), 5.0f);
    EXPECT_EQ(TexturedElement::right.get(ctx(), e), 64.0f);
    call(ctx(), func_0015EB20, 0, holder, r);
    EXPECT_EQ(TexturedElement::width.get(ctx(), e), 3.0f);
    EXPECT_EQ(TexturedElement::height.get(ctx(), e), 4.0f);
    // Releases: a record the holder does not own stays alive, its word is still cleared.
    SpriteHolder::held_record.set(ctx(), holder, 0x00798000);
    SpriteHolder::vtable.set(ctx(), holder, SpriteHolder::vt_holder);
    // The real releases of the holder and of its base go into the tables, so destroying the holder
    // runs both and clears the record and element words.
    slot(SpriteHolder::vt_holder, 12, 0x0015EB90);
    slot(SpriteHolder::vt_base, 12, 0x0015EDF0);
    call(ctx(), func_0015EF80, 0, holder, 0u);
    EXPECT_EQ(SpriteHolder::held_record.get(ctx(), holder), 0u);
    EXPECT_EQ(SpriteHolder::held_element.get(ctx(), holder), 0u);
    EXPECT_EQ(calls_to(DELETE)[0].a[0], e);
    // A single delete, the element's: a second one would mean the record had been deleted as well.
    EXPECT_EQ(count_of(DELETE), 1u);
    EXPECT_TRUE(std::find(g_freed.begin(), g_freed.end(), holder) == g_freed.end());
    EXPECT_EQ(call(ctx(), func_0015F010, 0, r), 2u);
}

TEST_F(CaptureTest, TheEffectsEntriesFindTheEffectFromEachPart) {
    u32 a = mem(832);
    // Given the RootObject part at +84, the entry has to pass on the element-list part at +112, 28
    // bytes further on.
    call(ctx(), func_0015F1D0, 0, a + 84);
    EXPECT_EQ(calls_to(0x0014FEF0)[0].a[0], a + 112);
    u32 element = mem(400), out = mem(16);
    ScreenEffect::element.set(ctx(), a, element);
    put_vec(element + TexturedElement::colour, 0.1f, 0.2f, 0.3f, 0.4f);
    // The out address comes first and is also the result. The list part's delta word is not set
    // here, so stepping back 112 bytes is enough to find the effect.
    EXPECT_EQ(call(ctx(), func_0015F200, 0, out, a + 112), out);
    EXPECT_EQ(vec(out), (std::vector<f32>{0.1f, 0.2f, 0.3f, 0.4f}));
    // A derived object: the element-list part's delta word leads back to the effect.
    u32 derived = mem(900);
    // The delta is 112 - 200 = -88. From the part at +200, adding -88 and stepping back 112 gives
    // the start of the object; without the delta the result would be 88 bytes too far.
    st<s32>(ctx(), derived + 200 + ScreenEffect::list_delta, (s32)(derived + 112 - (derived + 200)));
    ScreenEffect::element.set(ctx(), derived, element);
    call(ctx(), func_0015F200, 0, out, derived + 200);
    EXPECT_EQ(vec(out), (std::vector<f32>{0.1f, 0.2f, 0.3f, 0.4f}));
}

}  // namespace
