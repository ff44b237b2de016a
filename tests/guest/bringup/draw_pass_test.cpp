// The draw passes over a synthetic display (two 640x448 frame buffers and a depth buffer, the
// half index, the screen size): the DrawPass's capture and projection, the CellDrawPass's
// construction and set-up into a 4x4 grid, its placement of quads and sprites, the texture
// source cells, the spawn and the chain, the outline batch, and the target cells' render-target
// and scissor states. The engine, the element library, the layout view and the common object
// base are recorders or small fakes; the render-state packets and the root object run as they are.
#include <algorithm>
#include <cstring>

#include "guest/bringup/bringup.h"
#include "tests/guest/text_archive/ta_test.h"

namespace {

using namespace guest;
using namespace ta_test;

// Addresses for the class-table slots. Each one gets a logging function in SetUp, so a virtual
// call shows up in the log under the slot it went through, whichever object made it.
constexpr u32 SEND = 0x00084000, DELETE = 0x00084010, SLOT12 = 0x00084020, SLOT36 = 0x00084030, SLOT84 = 0x00084040;
constexpr u32 SLOT44 = 0x00084050, SLOT48 = 0x00084060, SLOT52 = 0x00084070, SLOT56 = 0x00084080, SLOT20 = 0x00084090;
constexpr u32 SLOT24 = 0x000840A0, VIEW44 = 0x000840B0, VIEW60 = 0x000840C0, SLOT64 = 0x000840D0, ROOT12 = 0x000840E0;
// Class tables for objects built by the fakes below. They are kept apart from each other so that
// SetUp can fill different slots for packet members, buffers and the overlay.
constexpr u32 k_member_table = 0x00085000, k_buffer_table = 0x00085100, k_overlay_table = 0x00085200, k_view_table = 0x00085300;

// The element library's vertex arrays: corners, colours and (for the keyframed polygon) texture
// co-ordinates, four vertices.
void element_vertices(GuestContext* ctx, u32 o, bool texcoords) {
    // The arrays are cut straight from the heap pointer and not through the guest allocator, so
    // they add no heap call to the log. One 256-byte block holds corners at 0, colours at +64 and
    // texture co-ordinates at +128; it is cleared so that unwritten vertices read as 0.
    u32 at = ta_test::g_heap_next;
    ta_test::g_heap_next += 256;
    for (u32 i = 0; i < 256; ++i) st<u8>(ctx, at + i, 0);
    TargetCell::corners.set(ctx, o, at);
    TargetCell::colours.set(ctx, o, at + 64);
    TargetCell::vertex_count.set(ctx, o, 4);
    if (texcoords) TargetCell::texcoords.set(ctx, o, at + 128);
}
// Gives the element corners and colours but no texture co-ordinates, and returns the object as a
// constructor does.
void fake_sprite_element(GuestContext* ctx, u32) {
    record(ctx, 0x0014BAD0);
    element_vertices(ctx, arg<0>(ctx), false);
    ret(ctx, arg<0>(ctx));
}
void fake_vertices(GuestContext* ctx, u32) {
    record(ctx, 0x0014C3D0);
    element_vertices(ctx, arg<0>(ctx), true);
}
// The texture gets a cleared register block of its own, so that the clamp value a pass writes
// lands in memory and clamp_of can read it back.
void fake_texture_image(GuestContext* ctx, u32) {
    u32 block = ta_test::g_heap_next;
    ta_test::g_heap_next += 256;
    for (u32 i = 0; i < 256; ++i) st<u8>(ctx, block + i, 0);
    TextureImage::texture_regs.set(ctx, arg<0>(ctx), block);
    ret(ctx, arg<0>(ctx));
}
void fake_return_self(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx)); }
// Passes the packet on to func_002B0E70 with zeros for the other arguments, so the packet is
// really built and a later send finds a filled one.
void fake_frame_packet(GuestContext* ctx, u32) { call(ctx, func_002B0E70, 0, arg<0>(ctx), 0u, 0u, 0u, 0u); }
// Writes the class table at +8. Without it a later virtual send or delete of the member would go
// through a null table.
void fake_packet_member(GuestContext* ctx, u32) {
    record(ctx, 0x002A7760);
    st<u32>(ctx, arg<0>(ctx) + 8, k_member_table);
}
// Hands out a vertex store of 32 bytes per vertex and fills it with 0xEE. A component that the
// outline code forgets to write then fails the comparison, where a cleared store could pass by
// chance as 0.
void fake_packet_buffer(GuestContext* ctx, u32) {
    record(ctx, 0x002A64F0);
    u32 buffer = arg<0>(ctx), count = arg<1>(ctx);
    st<u32>(ctx, buffer + 8, k_buffer_table);
    u32 vertices = ta_test::g_heap_next;
    ta_test::g_heap_next += 32 * count + 64;
    for (u32 i = 0; i < 32 * count; ++i) st<u8>(ctx, vertices + i, 0xEE);
    st<u32>(ctx, buffer + 44, vertices);
}
// The four floats arrive in registers f12 to f15 and are stored in that order.
void fake_vec4_set(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, ctx->fpr[12 + i]);
}
// Logs the call and also writes the fourth float of the colour, so that a test can check the alpha
// either in the log or in the vertex.
void fake_alpha(GuestContext* ctx, u32) {
    record(ctx, 0x00162CD0);
    st_f(ctx, arg<0>(ctx) + 12, arg_f<0>(ctx));
}
void fake_one(GuestContext* ctx, u32) { ctx->fpr[0] = 1.0f; }
// The class-table sends, with the write position of the list they were handed.
std::vector<std::pair<u32, u32>> g_table_sends;
// Remembers how far the chain had been written when the packet was sent. The helper sends() needs
// this position to sort these packets in between those that the code writes into the chain itself.
void fake_send(GuestContext* ctx, u32) {
    record(ctx, SEND);
    g_table_sends.push_back({ChainBuffer::write.get(ctx, arg<1>(ctx)), arg<0>(ctx)});
}
class DrawPassTest : public TaTest {
protected:
    // Later assignments to a slot replace earlier ones, so the order below matters: the tables are
    // first filled in loops and single slots are then pointed at other functions. The send log is
    // a global and is emptied here so that nothing is left over from the test before.
    void SetUp() override {
        TaTest::SetUp();
        g_table_sends.clear();
        fake(SEND, fake_send);
        fake(0x0014BAD0, fake_sprite_element);
        fake(0x0014C3D0, fake_vertices);
        fake(0x0014F940, fake_texture_image);
        fake(0x0014FE60, fake_return_self);
        fake(0x001B8E80, fake_frame_packet);
        fake(0x002A7760, fake_packet_member);
        fake(0x002A64F0, fake_packet_buffer);
        fake(0x0013E630, fake_vec4_set);
        fake(0x00162CD0, fake_alpha);
        fake(0x002BF9B0, fake_one);
        for (u32 a : {DELETE, SLOT12, SLOT36, SLOT84, SLOT44, SLOT48, SLOT52, SLOT56, SLOT20, SLOT24, VIEW44, VIEW60, SLOT64,
                      ROOT12, 0x001626E0u, 0x001623C0u, 0x00162290u, 0x001624B0u, 0x00162490u, 0x00162560u, 0x00161E80u,
                      0x002A7670u, 0x002A7610u, 0x002A76F0u, 0x002AC130u, 0x002AC180u, 0x002ABB90u, 0x002A38D0u, 0x002A0CF0u,
                      0x002A1130u, 0x002AD4B0u, 0x002AEB60u, 0x0014AFB0u, 0x0014AE40u, 0x0014AEC0u, 0x0014C680u, 0x0014C350u,
                      0x0014C530u, 0x0014B980u, 0x0014E870u, 0x0014E840u, 0x0014E7A0u, 0x0014F0A0u, 0x0014F3A0u, 0x0014F8D0u,
                      0x0014FDC0u, 0x001EA380u, 0x001EA670u, 0x001EA5B0u, 0x0014B360u, 0x002BFA70u, 0x002BF950u, 0x002BF940u})
            recorder(a);
        // The class tables the passes call through.
        for (u32 table : {rs_local_copy_table, rs_constant_packet_table, rs_test_table, rs_blend_table, rs_frame_packet_table,
                          rs_zbuffer_packet_table, rs_scissor_packet_table, k_member_table, (u32)TestStatePart::vt_part, (u32)BlendStatePart::vt_part,
                          OutlineBatch::vt_batch_test}) {
            // These three slots are shared by the packet classes: 16 sends, 12 is logged and 8
            // deletes. Sends go to fake_send and not to a plain recorder, because the position in
            // the chain is needed.
            slot(table, 16, SEND);
            slot(table, 12, SLOT12);
            slot(table, 8, DELETE);
        }
        slot(k_buffer_table, 16, SEND);
        slot(k_buffer_table, 8, DELETE);
        slot(k_buffer_table, 48, SLOT48);
        slot(k_buffer_table, 52, SLOT52);
        slot(k_buffer_table, 56, SLOT56);
        // The outline batch gets its real functions for framing, sending and destruction, so a
        // virtual call from a pass runs the code under test. Only slot 44 is just logged.
        slot(OutlineBatch::vt_batch, 48, 0x002399C0);
        slot(OutlineBatch::vt_batch, 16, 0x00238600);
        slot(OutlineBatch::vt_batch, 44, SLOT44);
        slot(OutlineBatch::vt_batch, 8, 0x00238830);
        // The TargetFrameSprite: slot 20 is its screen set-up; the quad's slot 20 is the element's.
        for (u32 table : {0x004D9F70u, 0x004DA030u}) {
            slot(table, 36, SLOT36);
            slot(table, 44, SLOT44);
            slot(table, 48, SLOT48);
            slot(table, 24, SLOT24);
            slot(table, 20, SLOT20);
        }
        // Replaces the recorder that the loop above put into slot 20 of the sprite. The quad's
        // table keeps it, which is how the storage test sees the quads' requests.
        slot(0x004D9F70, 20, 0x0023A1F0);
        slot(0x004D9F70, 84, SLOT84);
        slot(k_overlay_table, 12, SLOT12);
        slot(k_overlay_table, 20, SLOT20);
        slot(k_overlay_table, 28, SLOT64);
        slot(CellDrawPass::vt_pass, 44, VIEW44);
        slot(CellDrawPass::vt_pass, 60, VIEW60);
        slot(CellDrawPass::vt_pass, 72, VIEW60);
        slot(DrawPass::vt_pass, 44, VIEW44);
        slot(DrawPass::vt_pass, 60, VIEW60);
        slot(RootObject::vt_root, 12, ROOT12);
        slot(FrameTexturePair::vt_pair, 16, 0x0015E010);  // the pair's release
        // Half 0 is on show and the frame buffers lie at 0x46000 and 0x40000, so drawing and
        // capturing use the one at 0x40000. Tests that need the other half or another width call
        // this again.
        display(0, 0x46000, 0x40000, 640, 448);
        screen(0, 0, 640, 448);
    }
    // A capture target: a packet record with its ImageBuffer.
    u32 capture_record(s32 width, s32 height, u32 psm, u32 base) {
        // Three blocks are linked: the record points to the image, and the image to the block with
        // its start address. The start is in the same unit as the display addresses, and the
        // transfer tests expect it divided by 64.
        u32 record = mem(RenderPacketRecord::size_of), image = mem(ImageBuffer::size_of), block = mem(GsMemoryBlock::size_of);
        RenderPacketRecord::image_buffer.set(ctx(), record, image);
        ImageBuffer::memory.set(ctx(), image, block);
        ImageBuffer::width.set(ctx(), image, width);
        ImageBuffer::height.set(ctx(), image, height);
        ImageBuffer::psm.set(ctx(), image, psm);
        GsMemoryBlock::start.set(ctx(), block, (s32)base);
        return record;
    }
    // A cell draw pass as the constructor leaves it, with a 160x112 viewport.
    u32 cell_pass() {
        // The constructor must hand back the object it was given. The viewport size is then
        // written by hand, because it decides the grid: 640 / 160 gives 4 columns and 448 / 112
        // gives 4 rows. The overlay element needs a class table before anything is drawn through
        // it.
        u32 o = mem(CellDrawPass::size_of);
        EXPECT_EQ(call(ctx(), func_00239CA0, 0, o, 0u, 0u), o);
        LayoutView::width.set(ctx(), o, 160);
        LayoutView::height.set(ctx(), o, 112);
        LayoutView::active.set(ctx(), o, 1);
        st<u32>(ctx(), o + CellDrawPass::overlay_element + 64, k_overlay_table);
        return o;
    }
    // A pass set up over a 160x112 capture image: a 4x4 grid of cells on the 640x448 frame buffer.
    u32 set_up_pass(u32* rect_out = nullptr) {
        // The rectangle becomes the screen item and the outline, and the capture record has the
        // size of one cell. The rectangle's address is returned only when the caller asks for it.
        u32 o = cell_pass();
        u32 rect = mem(16);
        ta_set_rect(ctx(), rect, 10, 20, 100, 50);
        call(ctx(), func_00239510, 0, o, rect, capture_record(160, 112, 0, 0x30000));
        if (rect_out) *rect_out = rect;
        return o;
    }
    // The cells lie one after another in a single array, so a cell is found by its size. The
    // address has to be taken again after a reset, which clears the array pointer.
    u32 sprite(u32 o, u32 i) { return CellDrawPass::cell_sprites.get(ctx(), o) + k_frame_sprite_cell.size * i; }
    u32 quad(u32 o, u32 i) { return CellDrawPass::cell_quads.get(ctx(), o) + k_quad_cell.size * i; }
    // Four vertices of two floats each, in strip order: top left, bottom left, top right, bottom
    // right. Positions are relative to the cell's centre, so a full cell of 160x112 runs from -80
    // to 80 and from -56 to 56.
    std::vector<f32> corners(u32 cell) {
        std::vector<f32> out;
        for (u32 i = 0; i < 8; ++i) out.push_back(ld_f(ctx(), TargetCell::corners.get(ctx(), cell) + 4 * i));
        return out;
    }
    std::vector<f32> texcoords(u32 cell) {
        std::vector<f32> out;
        for (u32 i = 0; i < 8; ++i) out.push_back(ld_f(ctx(), TargetCell::texcoords.get(ctx(), cell) + 4 * i));
        return out;
    }
    std::vector<f32> centre(u32 cell) { return {Element2D::x.get(ctx(), cell), Element2D::y.get(ctx(), cell)}; }
    // Packs the edges as the code under test does: left, right, top and bottom in 16 bits each.
    // The far edges are start plus size, so cell 5 gives 160, 320, 112 and 224.
    static u64 scissor(u64 x0, u64 x1, u64 y0, u64 y1) { return x0 | x1 << 16 | y0 << 32 | y1 << 48; }
    // Each sprite has two textures, and k picks one of them. The clamp value sits in the packet 32
    // bytes into that texture's register block.
    u64 clamp_of(u32 cell, u32 k) {
        u32 texture = TargetCell::textures.get(ctx(), cell) + TextureImage::size * k;
        return TexturePacket::clamp.get(ctx(), TextureImage::texture_regs.get(ctx(), texture) + 32);
    }
    // Both logs must be emptied together: sends() merges them with a chain, and old entries would
    // be listed in front of the new ones.
    void clear() {
        g_calls.clear();
        g_table_sends.clear();
    }
    // A draw list: its chain of 512 quadwords (and the list's rectangle at +304).
    u32 chain() {
        // The first half, its start and the write position are all the same address, which makes
        // an empty chain. The list object is 320 bytes so that the 16-byte rectangle at +304 still
        // fits.
        u32 c = mem(320), storage = mem(512 * 16);
        ChainBuffer::half0.set(ctx(), c, storage);
        ChainBuffer::half_start.set(ctx(), c, storage);
        ChainBuffer::write.set(ctx(), c, storage);
        ChainBuffer::half_qwords.set(ctx(), c, 512);
        return c;
    }
    // The packets sent to the list, in order: those sent through a class table's slot, and those
    // written into the chain, known by their contents among the packets named.
    std::vector<u32> sends(u32 list, const std::vector<u32>& direct = {}) {
        // Walks the chain from its start to the write position. Before each packet it lists the
        // table sends that were made at or before that point, so the result has both kinds in the
        // order of drawing.
        std::vector<u32> out;
        u32 at = ChainBuffer::half0.get(ctx(), list), end = ChainBuffer::write.get(ctx(), list);
        size_t k = 0;
        while (at < end) {
            for (; k < g_table_sends.size() && g_table_sends[k].first <= at; ++k) out.push_back(g_table_sends[k].second);
            // The low 16 bits of the tag count the quadwords that follow it. Their bytes are
            // compared with the packets named by the caller; a packet that matches none is listed
            // as 0xFFFFFFFF and fails the comparison. If two named packets had the same contents,
            // the later one would win, so a caller must name distinguishable ones.
            u32 qwc = ld<u32>(ctx(), at) & 0xFFFF, found = 0xFFFFFFFF;
            for (u32 p : direct)
                if (memcmp(g_ram + at + 16, g_ram + p + StatePacket::gif, 16 * qwc) == 0) found = p;
            out.push_back(found);
            // One quadword for the tag plus the counted ones leads to the next tag.
            at += 16 + 16 * qwc;
        }
        // Sends made after the last packet in the chain are still open and belong at the end.
        for (; k < g_table_sends.size(); ++k) out.push_back(g_table_sends[k].second);
        return out;
    }
};

// ---- DrawPass ------------------------------------------------------------------------------------

TEST_F(DrawPassTest, TheDrawCapturesTheViewportOfTheBackBufferReadingAnIndexedTargetAsItsUpperBits) {
    struct Case {
        u32 target_psm, source_psm;
    };
    // In GS terms the 8-bit target 0x13 is read as 0x1B, and the 4-bit targets 0x14 and 0x24 as
    // 0x2C. These formats live in the upper bits of a 32-bit pixel, so the frame buffer's alpha
    // byte supplies the indices. The colour formats 0x00 and 0x02 are copied as they are.
    for (Case c : {Case{0x00, 0x00}, Case{0x13, 0x1B}, Case{0x14, 0x2C}, Case{0x24, 0x2C}, Case{0x02, 0x02}}) {
        SCOPED_TRACE(c.target_psm);
        clear();
        u32 o = cell_pass(), list = chain();
        // Both passes share the layout of their first part, so changing the class table is enough
        // to run the plain draw on an object that the cell pass's constructor built.
        LayoutView::vtable.set(ctx(), o, DrawPass::vt_pass);  // the plain pass's draw on the same object
        ta_set_rect(ctx(), o + LayoutView::viewport, 32, 16, 160, 112);
        u32 record = capture_record(160, 112, c.target_psm, 0x30000);
        DrawPass::capture_image.set(ctx(), o, record);
        call(ctx(), func_0023B440, 0, o, list);
        ASSERT_EQ(count_of(0x002A0CF0), 1u);  // the content first
        EXPECT_EQ(calls_to(0x002A0CF0)[0].a[1], list);
        // Half 0 is shown: the back buffer is frame buffer 1 (0x40000), 640 wide.
        u32 transfer = o + DrawPass::capture_transfer;
        // The source comes first: base 0x40000 / 64 = 0x1000, width 640 / 64 = 10 and format; the
        // target follows in the upper 32 bits in the same order.
        u64 bitblt = TransferPacket::bitbltbuf.get(ctx(), transfer);
        EXPECT_EQ(bitblt & 0x3FFF, 0x40000u / 64);
        EXPECT_EQ(bitblt >> 16 & 0x3F, 10u);
        EXPECT_EQ(bitblt >> 24 & 0x3F, c.source_psm);
        EXPECT_EQ(bitblt >> 32 & 0x3FFF, 0x30000u / 64);
        EXPECT_EQ(bitblt >> 48 & 0x3F, 160u / 64);
        EXPECT_EQ(bitblt >> 56 & 0x3F, c.target_psm);
        // The viewport's corner is used for the source and again for the target, so the picture
        // keeps its place at (32, 16) and is not moved to the target's origin.
        EXPECT_EQ(TransferPacket::trxpos.get(ctx(), transfer), 32ull | 16ull << 16 | 32ull << 32 | 16ull << 48);
        EXPECT_EQ(TransferPacket::trxreg.get(ctx(), transfer), 160ull | 112ull << 32);
        // The transfer and its tail go to the list; then the capture matrix.
        auto sent = calls_to(SEND);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].a[0], transfer);
        EXPECT_EQ(sent[1].a[0], o + DrawPass::capture_tail);
        EXPECT_EQ(sent[0].a[1], list);
        // The result of the first multiplication is an operand of the second, which is checked by
        // address. Swapping the two would build the texture matrix from an old product.
        auto mul = calls_to(0x002ABB90);
        ASSERT_EQ(mul.size(), 2u);
        EXPECT_EQ(mul[0].a[1], o + Node::local);
        EXPECT_EQ(mul[0].a[2], o + DrawPass::capture_view_matrix);
        EXPECT_EQ(mul[1].a[0], o + DrawPass::capture_tex_matrix);
        EXPECT_EQ(mul[1].a[1], mul[0].a[0]);
    }
    // Disabled, nothing is drawn; the switches hold while the pass does not own the state.
    u32 o = cell_pass();
    LayoutView::active.set(ctx(), o, 0);
    clear();
    // The list is null here, which is fine only because an inactive pass returns before it touches
    // the list.
    call(ctx(), func_0023B440, 0, o, 0u);
    EXPECT_EQ(count_of(0x002A0CF0), 0u);
    // The first call finds the view off, turns it on and notes in self_enabled that the pass did
    // so. That note decides later whether the pass may turn the view off again.
    call(ctx(), func_0023B250, 0, o);
    EXPECT_EQ(LayoutView::active.get(ctx(), o), 1);
    EXPECT_EQ(DrawPass::self_enabled.get(ctx(), o), 1);
    LayoutView::active.set(ctx(), o, 0);
    call(ctx(), func_0023B250, 0, o);  // already on: the view byte stays as it is
    EXPECT_EQ(LayoutView::active.get(ctx(), o), 0);
    call(ctx(), func_0023B230, 0, o);
    EXPECT_EQ(DrawPass::self_enabled.get(ctx(), o), 0);
    // The view is on, but self_enabled is 0 by now, so someone else owns the state and the
    // switch-off must leave it on.
    LayoutView::active.set(ctx(), o, 1);
    call(ctx(), func_0023B230, 0, o);
    EXPECT_EQ(LayoutView::active.get(ctx(), o), 1);
}

// The expected offset is 2048 minus half the screen plus the viewport's centre. For the third case
// this is 2048 - 320 + 40 + 160 = 1928 across and 2048 - 224 + 8 + 112 = 1944 down. A viewport of
// the full screen therefore lands on 2048 itself.
TEST_F(DrawPassTest, TheProjectionCentresTheViewportAtTheGsOffsetAndKeepsTheMatrix) {
    struct Case {
        s32 x, y, w, h, ox, oy;
    };
    for (Case c : {Case{0, 0, 640, 448, 2048, 2048}, Case{0, 0, 160, 112, 1808, 1880}, Case{40, 8, 320, 224, 1928, 1944}}) {
        SCOPED_TRACE(c.w);
        clear();
        u32 o = cell_pass();
        ta_set_rect(ctx(), o + LayoutView::viewport, c.x, c.y, c.w, c.h);
        LayoutView::half_fov.set(ctx(), o, 0.785398163f);  // tan = 1: the focal length is half the width
        call(ctx(), func_0023B270, 0, o);
        auto view = calls_to(VIEW44);
        ASSERT_EQ(view.size(), 1u);
        // The vertical offset is the first of the two integer arguments and the horizontal one the
        // second. The square second case of 1808 and 1880 would reveal a swap, while the
        // full-screen case could not.
        EXPECT_EQ((s32)view[0].a[1], c.oy);
        EXPECT_EQ((s32)view[0].a[2], c.ox);
        // The focal length is a computed value and gets a tolerance; the values next to it are
        // exact.
        EXPECT_NEAR(view[0].f[0], c.w / 2.0f, 1e-3);
        EXPECT_EQ(view[0].f[1], 1.0f);
        EXPECT_FLOAT_EQ(view[0].f[2], (f32)c.w / (f32)c.h);
        EXPECT_EQ(view[0].f[3], (f32)c.ox);
        EXPECT_EQ(u2f(view[0].stack0), 65536.0f) << "the far plane, in the first stack slot";
        auto projection = calls_to(0x002A38D0);
        ASSERT_EQ(projection.size(), 1u);
        // The projection gets the viewport's own size and not the screen's, which the two smaller
        // cases tell apart.
        EXPECT_EQ(projection[0].f[1], (f32)c.w);
        EXPECT_EQ(projection[0].f[2], (f32)c.h);
    }
}

TEST_F(DrawPassTest, TheScreenItemTakesTheRectangleAndTwoTestStatesAndNamesTheCaptureTarget) {
    // The item is a bare rectangle in guest memory. Its four words must appear at +64 to +76 of
    // the pass's member, and the target is only remembered here; nothing is captured until the
    // draw.
    u32 o = cell_pass(), item = mem(16), target = capture_record(160, 112, 0, 0x30000);
    ta_set_rect(ctx(), item, 10, 20, 100, 50);
    clear();
    call(ctx(), func_0023B660, 0, o, item, target);
    u32 member = o + DrawPass::screen_item;
    EXPECT_EQ(calls_to(0x00162290)[0].a[1], item);
    EXPECT_EQ(ld<s32>(ctx(), member + 64), 10);
    EXPECT_EQ(ld<s32>(ctx(), member + 76), 50);
    // TEST_1: ATST ALWAYS with the alpha test off, ZTST ALWAYS; then the alpha test on with
    // NOTEQUAL and ZTST GEQUAL.
    EXPECT_EQ(TestStatePacket::test.get(ctx(), member + 80) & 0x7FFFF, 0x30002u);
    // The mask keeps the 19 bits of the test fields. 0x5000F is 1 for the alpha test, 7 << 1 for
    // its comparison, 0x10000 for the depth test and 2 << 17 for its comparison.
    EXPECT_EQ(TestStatePacket::test.get(ctx(), member + 128) & 0x7FFFF, 0x5000Fu);
    EXPECT_EQ(count_of(SLOT12), 3u);
    EXPECT_EQ(DrawPass::capture_image.get(ctx(), o), target);
    // The counterpart of the call above: the pass forgets the target, so the pointer must be null
    // afterwards.
    call(ctx(), func_0023B630, 0, o);
    EXPECT_EQ(DrawPass::capture_image.get(ctx(), o), 0u);
}

// ---- CellDrawPass ----------------------------------------------------------------------------------

TEST_F(DrawPassTest, TheSetUpDividesTheFrameIntoCaptureCellsAndPlacesEverySpriteAndQuad) {
    u32 rect = 0;
    // The set-up ran with a cell-sized capture image, and the grid follows from that: 4 x 4 = 16
    // cells, with twice as many sprites and quads so that a second set exists while the first is
    // still on screen.
    u32 o = set_up_pass(&rect);
    EXPECT_EQ(CellDrawPass::cell_columns.get(ctx(), o), 4);
    EXPECT_EQ(CellDrawPass::cell_rows.get(ctx(), o), 4);
    EXPECT_EQ(CellDrawPass::cell_count.get(ctx(), o), 16);
    EXPECT_EQ(CellDrawPass::cell_cursor.get(ctx(), o), 0);
    // Both general scissors cover the whole frame. They are sent around the overlay in the frame
    // draw, where a cell's narrow scissor would cut it off.
    for (u32 k = 0; k < 2; ++k)
        EXPECT_EQ(RegisterPacket::value.get(ctx(), o + CellDrawPass::cell_scissors + 48 * k), scissor(0, 640, 0, 448));
    ASSERT_EQ(CellDrawPass::cell_sprite_count.get(ctx(), o), 32);
    ASSERT_EQ(CellDrawPass::cell_quad_count.get(ctx(), o), 32);
    // Sprite i shows cell i in cell i + 1 (the grid wraps); quad i covers cell i.
    struct Case {
        u32 i;
        f32 tx, ty, cx, cy;
    };
    // Sprite 3 reads cell 3 at (480, 0) and stands in cell 4, the first of row 1, with centre (80,
    // 168) less half a pixel. Sprite 15 wraps to cell 0, and sprite 17 counts as 1 after the wrap
    // at 16, so it reads cell 1 and stands in cell 2.
    for (Case c : {Case{0, 0, 0, 239.5f, 55.5f}, Case{3, 480, 0, 79.5f, 167.5f}, Case{15, 480, 336, 79.5f, 55.5f},
                   Case{17, 160, 0, 399.5f, 55.5f}}) {
        SCOPED_TRACE(c.i);
        u32 s = sprite(o, c.i);
        EXPECT_EQ(texcoords(s), (std::vector<f32>{c.tx, c.ty, c.tx, c.ty + 112, c.tx + 160, c.ty, c.tx + 160, c.ty + 112}));
        EXPECT_EQ(centre(s), (std::vector<f32>{c.cx, c.cy}));
        EXPECT_EQ(corners(s), (std::vector<f32>{-80, -56, -80, 56, 80, -56, 80, 56}));
        u64 x = (u64)c.tx, y = (u64)c.ty;
        // The value holds mode 2 for both directions, then the lowest and highest texel across and
        // down. The last texel is start + 159 and start + 111, so filtering at the edge does not
        // pick up the neighbouring cell.
        for (u32 k = 0; k < 2; ++k) EXPECT_EQ(clamp_of(s, k), 2ull | 2ull << 2 | x << 4 | (x + 159) << 14 | y << 24 | (y + 111) << 34);
        EXPECT_EQ(ScissorState::enabled.get(ctx(), s + k_frame_sprite_cell.scissor), 1);
    }
    // Index 5 is column 1 and row 1, so the centre is 160 + 80 and 112 + 56. Index 21 is 5 again
    // after the wrap. Quads have no half-pixel shift, unlike the sprites.
    EXPECT_EQ(centre(quad(o, 5)), (std::vector<f32>{240, 168}));
    EXPECT_EQ(centre(quad(o, 21)), (std::vector<f32>{240, 168}));
    EXPECT_EQ(RegisterPacket::value.get(ctx(), quad(o, 5) + k_quad_cell.scissor), scissor(160, 320, 112, 224));
    // The cells were built: their own roots, both states, the sprite's frame texture pair.
    u32 s = sprite(o, 0), q = quad(o, 0);
    // Each cell brings its own root object inside its memory. A root shared between cells would
    // make them all count as live as soon as one was queued.
    EXPECT_EQ(Element2D::root.get(ctx(), s), s + k_frame_sprite_cell.root);
    EXPECT_EQ(Element2D::vtable.get(ctx(), s), 0x004D9F70u);
    EXPECT_EQ(Element2D::root.get(ctx(), q), q + k_quad_cell.root);
    EXPECT_EQ(RenderTargetState::vtable.get(ctx(), s + k_frame_sprite_cell.target_state), 0x004D9FCCu);  // the cell's own table
    EXPECT_NE(TargetCell::textures.get(ctx(), s), 0u);
    EXPECT_EQ(FrameTexturePair::flip.get(ctx(), s + KeyframedFrameSprite::pair), 1);
    // The outline: a closed line round the screen item's rectangle, its colours cleared.
    u32 batch = CellDrawPass::outline_batch.get(ctx(), o);
    ASSERT_NE(batch, 0u);
    EXPECT_EQ(OutlineBatch::vertex_count.get(ctx(), batch), 5);
    u32 vertices = call(ctx(), func_00238690, 0, batch);
    // The line runs on the last pixels inside the rectangle: 10 + 100 - 1 = 109 and 20 + 50 - 1 =
    // 69. The fifth point repeats the first to close the line.
    const f32 xy[10] = {10, 20, 10, 69, 109, 69, 109, 20, 10, 20};
    for (u32 j = 0; j < 5; ++j) {
        EXPECT_EQ(vec(vertices + 32 * j), (std::vector<f32>{xy[2 * j], xy[2 * j + 1], 0, 1})) << j;
        // All four colour components must have been written as 0, since the store was filled with
        // 0xEE before.
        EXPECT_EQ(vec(vertices + 32 * j + 16), (std::vector<f32>{0, 0, 0, 0})) << j;
    }
    EXPECT_EQ(calls_to(SLOT56)[0].a[1], 2u);
    EXPECT_EQ(calls_to(SLOT48)[0].a[1], 64u);
    EXPECT_EQ(calls_to(SLOT52)[0].a[1], 8u);
    EXPECT_EQ(calls_to(0x00161E80).size(), 1u);
}

// The quad's slot +20 is its storage (the strip element's allocation of a number of corners):
// the set-up asks every quad for the four corners that the placement then writes.
TEST_F(DrawPassTest, TheSetUpGivesEveryQuadStorageForItsFourCorners) {
    u32 o = set_up_pass();
    std::vector<u32> quads;
    // Slot 20 is logged for other objects as well, so the calls are filtered by the quad's class
    // table before they are counted and compared.
    for (const auto& c : calls_to(SLOT20))
        if (Element2D::vtable.get(ctx(), c.a[0]) == 0x004DA030u) {
            EXPECT_EQ(c.a[1], 4u);
            quads.push_back(c.a[0]);
        }
    ASSERT_EQ(quads.size(), 32u);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(quads[i], quad(o, i));
}

TEST_F(DrawPassTest, PlacementPutsACellIntoItsRectangleAndItsScissor) {
    // The grid fields are written by hand and the cells are plain memory without a constructor.
    // The placement must therefore need no more than the grid, the viewport size, the vertex
    // arrays and, for a sprite, the textures.
    u32 o = cell_pass();
    CellDrawPass::cell_columns.set(ctx(), o, 4);
    CellDrawPass::cell_rows.set(ctx(), o, 4);
    CellDrawPass::cell_count.set(ctx(), o, 16);
    u32 q = mem(k_quad_cell.size), s = mem(k_frame_sprite_cell.size);
    element_vertices(ctx(), q, false);
    element_vertices(ctx(), s, true);
    Element2D::vtable.set(ctx(), q, 0x004DA030);
    Element2D::vtable.set(ctx(), s, 0x004D9F70);
    u32 textures = mem(2 * TextureImage::size);
    for (u32 k = 0; k < 2; ++k) TextureImage::texture_regs.set(ctx(), textures + TextureImage::size * k, mem(256));
    TargetCell::textures.set(ctx(), s, textures);
    struct Case {
        s32 n;
        f32 cx, cy;
        u64 scissor;
    };
    // The index is taken modulo the cell count and then split by the number of columns. For 15
    // that is column 3 and row 3, so the centre is 480 + 80 and 336 + 56.
    for (Case c : {Case{5, 240, 168, scissor(160, 320, 112, 224)}, Case{0, 80, 56, scissor(0, 160, 0, 112)},
                   Case{15, 560, 392, scissor(480, 640, 336, 448)}, Case{21, 240, 168, scissor(160, 320, 112, 224)}}) {
        SCOPED_TRACE(c.n);
        call(ctx(), func_00238980, 0, o, q, (u32)c.n);
        EXPECT_EQ(centre(q), (std::vector<f32>{c.cx, c.cy}));
        EXPECT_EQ(corners(q), (std::vector<f32>{-80, -56, -80, 56, 80, -56, 80, 56}));
        u32 state = q + k_quad_cell.scissor;
        // The packed register value and the separate fields must agree, because the placement
        // writes both and also switches the state on.
        EXPECT_EQ(RegisterPacket::value.get(ctx(), state), c.scissor);
        EXPECT_EQ(ScissorState::x.get(ctx(), state), (s32)(c.scissor & 0xFFFF));
        EXPECT_EQ(ScissorState::y.get(ctx(), state), (s32)(c.scissor >> 32 & 0xFFFF));
        EXPECT_EQ(ScissorState::width.get(ctx(), state), 160);
        EXPECT_EQ(ScissorState::height.get(ctx(), state), 112);
        EXPECT_EQ(ScissorState::enabled.get(ctx(), state), 1);
        // A sprite sits half a pixel up and left, its corners at the scale asked.
        call(ctx(), func_00238B20, 0, o, s, (u32)c.n, 0.5f);
        EXPECT_EQ(centre(s), (std::vector<f32>{c.cx - 0.5f, c.cy - 0.5f}));
        EXPECT_EQ(corners(s), (std::vector<f32>{-40, -28, -40, 28, 40, -28, 40, 28}));
        EXPECT_EQ(RegisterPacket::value.get(ctx(), s + k_frame_sprite_cell.scissor), c.scissor);
    }
    // These bits are the float 16777087, the depth that every placement leaves behind. A caller
    // that wants another depth has to set it after placing the cell.
    EXPECT_EQ(calls_to(0x0014E7A0).back().f[0], u2f(0x4B7FFF7F));
    // The texture source at scale 0.5: the middle of the cell, both textures clamped to the cell.
    call(ctx(), func_00238CB0, 0, o, s, 0u, 0.5f);
    // The scale shrinks the area that is read about the cell's centre (80, 56): 40 to 120 across
    // and 28 to 84 down. The clamp is not scaled and keeps the edges of the whole cell.
    EXPECT_EQ(texcoords(s), (std::vector<f32>{40, 28, 40, 84, 120, 28, 120, 84}));
    for (u32 k = 0; k < 2; ++k) EXPECT_EQ(clamp_of(s, k), 2ull | 2ull << 2 | 0ull << 4 | 159ull << 14 | 0ull << 24 | 111ull << 34);
    call(ctx(), func_00238CB0, 0, o, s, 6u, 1.0f);
    // Cell 6 is column 2 and row 1, so it starts at (320, 112).
    EXPECT_EQ(texcoords(s), (std::vector<f32>{320, 112, 320, 224, 480, 112, 480, 224}));
    for (u32 k = 0; k < 2; ++k) EXPECT_EQ(clamp_of(s, k), 2ull | 2ull << 2 | 320ull << 4 | 479ull << 14 | 112ull << 24 | 223ull << 34);
    // Without cells nothing is placed.
    for (auto [columns, count] : {std::pair<s32, s32>{0, 16}, std::pair<s32, s32>{4, 0}}) {
        // Columns and count take turns at being 0. Neither can be used to split an index then, so
        // all three functions must return before doing anything.
        CellDrawPass::cell_columns.set(ctx(), o, columns);
        CellDrawPass::cell_count.set(ctx(), o, count);
        // The -1 is a mark that no placement could produce in this grid; finding it unchanged
        // shows that the position was not written.
        Element2D::x.set(ctx(), q, -1.0f);
        Element2D::x.set(ctx(), s, -1.0f);
        u32 before = count_of(SLOT36);
        call(ctx(), func_00238980, 0, o, q, 3u);
        call(ctx(), func_00238B20, 0, o, s, 3u, 1.0f);
        call(ctx(), func_00238CB0, 0, o, s, 3u, 1.0f);
        EXPECT_EQ(Element2D::x.get(ctx(), q), -1.0f);
        EXPECT_EQ(Element2D::x.get(ctx(), s), -1.0f);
        EXPECT_EQ(count_of(SLOT36), before);
    }
}

TEST_F(DrawPassTest, TheFrameDrawOutlinesTheCurrentCellAndCapturesItAndTheSecondCell) {
    u32 o = set_up_pass();
    // Both targets have the same 4-bit format. This brings out the difference between the two
    // captures: the first reads the upper bits of the frame buffer and the second does not.
    u32 list = chain(), first = capture_record(160, 112, 0x14, 0x30000), second = capture_record(160, 112, 0x14, 0x34000);
    DrawPass::capture_image.set(ctx(), o, first);
    CellDrawPass::second_capture.set(ctx(), o, second);
    // The cursor selects the cell for the outline and the first capture, and second_capture_cell
    // selects the one for the second. Cell 6 starts at (320, 112) and cell 9, in column 1 and row
    // 2, at (160, 224).
    CellDrawPass::cell_cursor.set(ctx(), o, 6);
    CellDrawPass::second_capture_cell.set(ctx(), o, 9);
    clear();
    call(ctx(), func_002380C0, 0, o, list);
    u32 vertices = call(ctx(), func_00238690, 0, CellDrawPass::outline_batch.get(ctx(), o));
    // The outline was built round the screen item at set-up, so these points also show that the
    // draw moves it to the current cell: 320 + 159 = 479 and 112 + 111 = 223.
    const f32 xy[10] = {320, 112, 320, 223, 479, 223, 479, 112, 320, 112};
    for (u32 j = 0; j < 5; ++j) EXPECT_EQ(vec(vertices + 32 * j), (std::vector<f32>{xy[2 * j], xy[2 * j + 1], 0, 1})) << j;
    // Cell 6 of the back buffer into the first target (its upper bits), cell 9 into the second as it is.
    u32 t0 = o + CellDrawPass::cell_transfers, t2 = t0 + 96 * 2;
    // The lower half of the position register is the source corner; the mask leaves the target's
    // corner out of the comparison. Transfers are 96 bytes apart, and the second capture uses the
    // one at index 2.
    EXPECT_EQ(TransferPacket::trxpos.get(ctx(), t0) & 0xFFFFFFFF, 320ull | 112ull << 16);
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), t0) >> 24 & 0x3F, 0x2Cu);
    EXPECT_EQ(TransferPacket::trxpos.get(ctx(), t2) & 0xFFFFFFFF, 160ull | 224ull << 16);
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), t2) >> 24 & 0x3F, 0x14u);
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), t2) >> 32 & 0x3FFF, 0x34000u / 64);
    // The order: content, scissor, overlay, scissor, outline (its states first), then the captures.
    EXPECT_EQ(calls_to(0x002A0CF0)[0].a[1], list);
    EXPECT_EQ(count_of(SLOT64), 1u);
    u32 batch = CellDrawPass::outline_batch.get(ctx(), o);
    // The captures have to come last, since they copy what has been drawn up to then. Each
    // transfer is followed by its tail, and the two outline states go before the vertex buffer
    // they apply to.
    std::vector<u32> want = {o + CellDrawPass::cell_scissors,
                             o + CellDrawPass::cell_scissors + 48,
                             batch + OutlineBatch::test,
                             batch + OutlineBatch::blend,
                             OutlineBatch::buffer.get(ctx(), batch),
                             t0,
                             o + CellDrawPass::cell_tails,
                             t2,
                             o + CellDrawPass::cell_tails + 24};
    // The two outline states are written into the chain directly and are known by their contents,
    // so they are named here. The rest went through the class table.
    std::vector<u32> order = sends(list, {batch + OutlineBatch::test, batch + OutlineBatch::blend});
    EXPECT_EQ(order, want);
}

TEST_F(DrawPassTest, TheSpawnDrawsTheCurrentCellIntoTheNextWithItsAlphaRamp) {
    u32 o = set_up_pass();
    // Sprites 0 and 1 and quad 0 are queued (live): sprite 2 and quad 1 are the first free ones.
    auto live = [&](u32 cell) { RootObject::state.set(ctx(), Element2D::root.get(ctx(), cell), 1); };
    live(sprite(o, 0));
    live(sprite(o, 1));
    live(quad(o, 0));
    // The last cell of the grid, so that this one spawn also has to wrap: it reads cell 15 and
    // writes into cell 0, and the cursor follows.
    CellDrawPass::cell_cursor.set(ctx(), o, 15);
    clear();
    call(ctx(), func_00238E70, 0, o, 0.25f, 0.5f);
    u32 s = sprite(o, 2);
    EXPECT_EQ(CellDrawPass::cell_cursor.get(ctx(), o), 0);
    EXPECT_EQ(TargetCell::flags.get(ctx(), s) & 0x8, 0x8u);
    auto alpha = calls_to(0x00162CD0);
    ASSERT_EQ(alpha.size(), 4u);
    EXPECT_EQ(alpha[0].f[0], 0.5f);
    EXPECT_EQ(alpha[1].f[0], 1.0f);
    EXPECT_EQ(texcoords(s), (std::vector<f32>{480, 336, 480, 448, 640, 336, 640, 448}));  // cell 15
    EXPECT_EQ(centre(s), (std::vector<f32>{79.5f, 55.5f}));                          // into cell 0
    // These bits are 16777214, much nearer than the depth left by placement. The last depth call
    // is the one that counts, so it must come after the placement.
    EXPECT_EQ(calls_to(0x0014E7A0).back().f[0], u2f(0x4B7FFFFE));
    ASSERT_EQ(calls_to(SLOT48).size(), 1u);
    EXPECT_EQ(calls_to(SLOT48)[0].a[0], s);
    // The new sprite is queued on the pass's overlay element, which draws it later; the spawn
    // itself sends nothing.
    EXPECT_EQ(calls_to(SLOT48)[0].a[1], o + CellDrawPass::overlay_element);
    // With every quad live, nothing spawns.
    for (u32 i = 0; i < 32; ++i) live(quad(o, i));
    clear();
    call(ctx(), func_00238E70, 0, o, 0.25f, 0.5f);
    EXPECT_EQ(CellDrawPass::cell_cursor.get(ctx(), o), 0);
    EXPECT_EQ(count_of(SLOT48), 0u);
}

TEST_F(DrawPassTest, TheChainShrinksAndEnlargesCellsInDepthOrderBoundedByTheCellsThereAre) {
    u32 o = set_up_pass();
    clear();
    // Each level uses one quad and two sprites, so two levels queue six cells.
    call(ctx(), func_00239120, 0, o, 2u);
    EXPECT_EQ(count_of(VIEW60), 1u);  // the forward to slot +72 first
    // Each placement sets the placement depth; the chain's own depths then rise one by one.
    std::vector<f32> depths;
    for (const Call& c : calls_to(0x0014E7A0)) depths.push_back(c.f[0]);
    std::vector<f32> want;
    // Every cell produces two depth calls: the fixed one from its placement and then its own,
    // which grows by 1. All these values are below 2 to the power of 24, where a float still holds
    // each whole number exactly, so neighbours remain apart.
    for (u32 i = 0; i < 6; ++i) {
        want.push_back(16777087.0f);
        want.push_back(16777087.0f + (f32)i);
    }
    EXPECT_EQ(depths, want);
    EXPECT_EQ(count_of(SLOT48), 6u);
    u32 q = quad(o, 0), s0 = sprite(o, 0), s1 = sprite(o, 1);
    // The quad is put over cell 1 with zero colour in front of nothing else, as the first of the
    // three cells of its level.
    EXPECT_EQ(vec(TargetCell::colours.get(ctx(), q)), (std::vector<f32>{0, 0, 0, 0}));
    EXPECT_EQ(centre(q), (std::vector<f32>{240, 56}));
    EXPECT_EQ(corners(s0), (std::vector<f32>{-40, -28, -40, 28, 40, -28, 40, 28}));  // cell 0 shrunk into cell 1
    EXPECT_EQ(centre(s0), (std::vector<f32>{239.5f, 55.5f}));
    // The second sprite reverses the first: it reads the middle half of cell 1, from 160 + 40 to
    // 160 + 120, and shows it at full size in cell 0.
    EXPECT_EQ(texcoords(s1), (std::vector<f32>{200, 28, 200, 84, 280, 28, 280, 84}));  // the middle of cell 1
    EXPECT_EQ(centre(s1), (std::vector<f32>{79.5f, 55.5f}));
    EXPECT_EQ(corners(s1), (std::vector<f32>{-80, -56, -80, 56, 80, -56, 80, 56}));
    // More levels than the sprites allow: 16 are built.
    clear();
    call(ctx(), func_00239120, 0, o, 40u);
    // With 32 sprites and two per level there are at most 16 levels, and 16 x 3 = 48 cells are
    // queued. Without this bound the loop would run past both arrays.
    EXPECT_EQ(count_of(SLOT48), 48u);
}

TEST_F(DrawPassTest, ResetStopAndTheDefaultLayout) {
    u32 o = set_up_pass();
    // Any value but 0 will do; it shows that the default layout puts the cursor back.
    CellDrawPass::cell_cursor.set(ctx(), o, 7);
    clear();
    call(ctx(), func_00239330, 0, o);  // every sprite shows cell 0 in cell 1, every quad covers cell 1
    EXPECT_EQ(CellDrawPass::cell_cursor.get(ctx(), o), 0);
    EXPECT_EQ(centre(sprite(o, 9)), (std::vector<f32>{239.5f, 55.5f}));
    EXPECT_EQ(centre(quad(o, 30)), (std::vector<f32>{240, 56}));
    // Offset 48 is the fourth vertex, at 16 bytes per colour. Checking the last one shows that the
    // colour was written to all the corners up to the end.
    EXPECT_EQ(vec(TargetCell::colours.get(ctx(), quad(o, 30)) + 48), (std::vector<f32>{1, 1, 1, 1}));
    EXPECT_EQ(count_of(SLOT44), 64u);
    // Stop: every cell's slot 44, the pass's own enable given back, the overlay's slot 20.
    DrawPass::self_enabled.set(ctx(), o, 1);
    clear();
    call(ctx(), func_00239BC0, 0, o);
    EXPECT_EQ(count_of(SLOT44), 64u);
    EXPECT_EQ(LayoutView::active.get(ctx(), o), 0);
    EXPECT_EQ(count_of(SLOT20), 1u);
    // Reset: the captures cleared, both arrays released and deleted, the outline batch dropped.
    u32 sprites = CellDrawPass::cell_sprites.get(ctx(), o), quads = CellDrawPass::cell_quads.get(ctx(), o);
    u32 batch = CellDrawPass::outline_batch.get(ctx(), o);
    clear();
    g_freed.clear();
    // With 32 sprites and 32 quads, slot 24 is called for 64 cells in each of the two rounds.
    call(ctx(), func_002386A0, 0, o);
    // Slot 24 of every cell before the delete, and again from each cell's destructor.
    EXPECT_EQ(count_of(SLOT24), 128u);
    std::vector<std::pair<u32, u32>> deleted;  // the array deletes with a cell destructor
    // The array delete is used for other arrays as well. The destructor passed as the second
    // argument picks out the cells', and the sprites must go first.
    for (const Call& c : calls_to(0x001022C0))
        if (c.a[1] == 0x0023A240 || c.a[1] == 0x0023AAA0) deleted.push_back({c.a[0], c.a[1]});
    EXPECT_EQ(deleted, (std::vector<std::pair<u32, u32>>{{sprites, 0x0023A240}, {quads, 0x0023AAA0}}));
    EXPECT_EQ(CellDrawPass::cell_sprites.get(ctx(), o), 0u);
    EXPECT_EQ(CellDrawPass::cell_quad_count.get(ctx(), o), 0);
    EXPECT_EQ(CellDrawPass::outline_batch.get(ctx(), o), 0u);
    // The batch is deleted through slot 8, which SetUp points at its real destructor, so its
    // address appears among the freed blocks.
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), batch), g_freed.end());
    EXPECT_EQ(DrawPass::capture_image.get(ctx(), o), 0u);
    // A second reset finds nothing to release.
    clear();
    call(ctx(), func_002386A0, 0, o);
    EXPECT_EQ(count_of(0x001022C0), 0u);
}

// ---- The target cells' states -----------------------------------------------------------------------

TEST_F(DrawPassTest, TheRenderTargetStateSetsTheBackBufferAndRestoresItAroundATestState) {
    struct Case {
        s32 width;
        u32 fbw;
    };
    // The buffer width is counted in units of 64 pixels and rounded up: 640 gives 10, one more
    // pixel gives 11, and 64 gives exactly 1.
    for (Case c : {Case{640, 10}, Case{641, 11}, Case{64, 1}}) {
        SCOPED_TRACE(c.width);
        display(0, 0x46000, 0x40000, c.width, 448);
        u32 q = mem(k_quad_cell.size);
        call(ctx(), func_0023AC60, 0, q, 1u);
        u32 p = q + k_quad_cell.target_state, list = chain();
        // Both masks are set to something other than 0 so that the difference shows: the opening
        // packets carry them, while the restoring ones must be without them.
        RenderTargetState::fbmsk.set(ctx(), p, 0xFF000000u);
        RenderTargetState::zmsk.set(ctx(), p, 1);
        clear();
        call(ctx(), func_0023AF20, 0, p, list);
        // The frame base is in units of 2048, so 0x40000 becomes 0x80. The width follows at bit 16
        // and the mask at bit 32.
        EXPECT_EQ(RegisterPacket::value.get(ctx(), p + RenderTargetState::frame1), 0x80ull | (u64)c.fbw << 16 | 0xFF000000ull << 32);
        EXPECT_EQ(RegisterPacket::value.get(ctx(), p + RenderTargetState::zbuf1), 0x100ull | 0x31ull << 24 | 1ull << 32);
        EXPECT_EQ(sends(list, {p + RenderTargetState::test1}),
                  (std::vector<u32>{p + RenderTargetState::frame1, p + RenderTargetState::zbuf1, p + RenderTargetState::test1}));
        clear();
        list = chain();
        call(ctx(), func_0023AE50, 0, p, list);
        EXPECT_EQ(RegisterPacket::value.get(ctx(), p + RenderTargetState::frame2), 0x80ull | (u64)c.fbw << 16);
        EXPECT_EQ(RegisterPacket::value.get(ctx(), p + RenderTargetState::zbuf2), 0x100ull | 0x31ull << 24);
        // On the way out the test state is restored first and the buffers after it, the opposite
        // of the way in. All three go through the class table here, so no packet has to be named.
        EXPECT_EQ(sends(list), (std::vector<u32>{p + RenderTargetState::test2, p + RenderTargetState::frame2, p + RenderTargetState::zbuf2}));
    }
    // Half 1 shown: frame buffer 0 at 0x46000 is drawn, FBP 0x8C.
    display(1, 0x46000, 0x40000, 640, 448);
    u32 q = mem(k_quad_cell.size);
    call(ctx(), func_0023AC60, 0, q, 1u);
    u32 p = q + k_quad_cell.target_state;
    call(ctx(), func_0023AF20, 0, p, chain());
    EXPECT_EQ(RegisterPacket::value.get(ctx(), p + RenderTargetState::frame1), 0x8Cull | 10ull << 16);
}

TEST_F(DrawPassTest, TheScissorStateNarrowsTheScissorOnlyWhileEnabledAndRestoresTheListsRectangle) {
    u32 q = mem(k_quad_cell.size);
    call(ctx(), func_0023AC60, 0, q, 1u);
    u32 p = q + k_quad_cell.scissor, list = chain();
    ta_set_rect(ctx(), list + k_target_list_rect, 8, 16, 512, 448);
    clear();
    // A cell that has been built but not yet placed has its scissor switched off. Opening and
    // closing must then both be silent, or the list would get a rectangle that was never set.
    call(ctx(), func_0023B030, 0, p, list);
    call(ctx(), func_0023B000, 0, p, list);
    EXPECT_TRUE(sends(list).empty());  // disabled: nothing is sent
    u32 o = cell_pass();
    CellDrawPass::cell_columns.set(ctx(), o, 4);
    CellDrawPass::cell_count.set(ctx(), o, 16);
    // The placement switches the state on. The pass serves only as the source of the grid and the
    // viewport size.
    call(ctx(), func_00238980, 0, o, q, 2u);
    clear();
    call(ctx(), func_0023B030, 0, p, list);
    // The restoring value is worked out when the scissor is opened, from the list's rectangle: 8 +
    // 512 = 520 and 16 + 448 = 464. Closing just sends it, so the two calls must stay paired on
    // the same list.
    EXPECT_EQ(RegisterPacket::value.get(ctx(), p + ScissorState::restore), scissor(8, 520, 16, 464));
    call(ctx(), func_0023B000, 0, p, list);
    EXPECT_EQ(sends(list), (std::vector<u32>{p + ScissorState::own, p + ScissorState::restore}));
    // The quad's draw: target state, scissor, the element's draw, then the ends in reverse.
    clear();
    list = chain();
    // A new chain is a new list object, so its rectangle has to be written again before the draw
    // reads it.
    ta_set_rect(ctx(), list + k_target_list_rect, 8, 16, 512, 448);
    call(ctx(), func_0023A870, 0, q, list);
    // The states nest: the scissor is opened last and closed first. Leaving out one of the closing
    // packets would let the cell's settings leak into whatever the list draws next.
    std::vector<u32> want = {q + k_quad_cell.target_state + RenderTargetState::frame1, q + k_quad_cell.target_state + RenderTargetState::zbuf1,
                             q + k_quad_cell.target_state + RenderTargetState::test1, p + ScissorState::own,
                             p + ScissorState::restore, q + k_quad_cell.target_state + RenderTargetState::test2,
                             q + k_quad_cell.target_state + RenderTargetState::frame2,
                             q + k_quad_cell.target_state + RenderTargetState::zbuf2};
    EXPECT_EQ(sends(list, {q + k_quad_cell.target_state + RenderTargetState::test1}), want);
    EXPECT_EQ(count_of(0x0014B360), 1u);
}

TEST_F(DrawPassTest, TheOutlineBatchFramesARectangleAndSendsItsStatesFirst) {
    u32 batch = mem(OutlineBatch::size_of), rect = mem(16), list = chain();
    StatePacket::table.set(ctx(), batch + OutlineBatch::blend, OutlineBatch::vt_batch);
    // The two state packets are built by hand because the batch is plain memory here and its
    // constructor does not run.
    call(ctx(), func_002B1080, 0, batch + OutlineBatch::blend);
    call(ctx(), func_002B1430, 0, batch + OutlineBatch::test);
    ta_set_rect(ctx(), rect, 10, 20, 100, 50);
    call(ctx(), func_002399C0, 0, batch, rect);
    // Five vertices are requested for a rectangle, because the first corner is stored again at the
    // end to close the line.
    EXPECT_EQ(calls_to(0x002A64F0)[0].a[1], 5u);
    u32 vertices = call(ctx(), func_00238690, 0, batch);
    const f32 xy[10] = {10, 20, 10, 69, 109, 69, 109, 20, 10, 20};
    for (u32 j = 0; j < 5; ++j) EXPECT_EQ(vec(vertices + 32 * j), (std::vector<f32>{xy[2 * j], xy[2 * j + 1], 0, 1})) << j;
    EXPECT_EQ(calls_to(0x001EA670)[0].a[0], batch + OutlineBatch::blend);
    EXPECT_EQ(calls_to(0x001EA380)[0].a[0], batch + OutlineBatch::test);
    clear();
    call(ctx(), func_00238600, 0, batch, list);
    EXPECT_EQ(sends(list, {batch + OutlineBatch::test, batch + OutlineBatch::blend}),
              (std::vector<u32>{batch + OutlineBatch::test, batch + OutlineBatch::blend, OutlineBatch::buffer.get(ctx(), batch)}));
    // Release drops the buffer once; the destructor frees by flags.
    u32 buffer = OutlineBatch::buffer.get(ctx(), batch);
    clear();
    // The second release must find the pointer already cleared. One logged delete for two calls
    // shows that the buffer cannot be deleted twice, which matters because the destructor runs on
    // the batch afterwards as well.
    call(ctx(), func_00238930, 0, batch);
    call(ctx(), func_00238930, 0, batch);
    ASSERT_EQ(count_of(DELETE), 1u);
    EXPECT_EQ(calls_to(DELETE)[0].a[0], buffer);
    g_freed.clear();
    EXPECT_EQ(call(ctx(), func_00238830, 0, batch, 1u), batch);
    EXPECT_EQ(g_freed, (std::vector<u32>{batch}));
    EXPECT_EQ(count_of(SLOT44), 1u);
}

// The texture area's empty base constructor has its record in the Japanese table: a call there
// returns at once with the registers as they were.
TEST(OutlineBatchJapanese, TheEmptyBaseConstructorIsListedAtItsJapaneseAddress) {
    testing_support::GuestHarness h;
    use_release(h, 1);
    // The mark in V0 would be overwritten by anything that returned a value, so it proves that the
    // call left the registers alone. The argument in A0 is checked for the same reason.
    set_reg(&h.ctx, V0, 0x5555u);
    call_ptr(&h.ctx, 0x0023E9B0, 0x00100008u, 0x00600000u);
    EXPECT_EQ(reg(&h.ctx, V0), 0x5555u);
    EXPECT_EQ(reg(&h.ctx, A0), 0x00600000u);
}

}  // namespace

