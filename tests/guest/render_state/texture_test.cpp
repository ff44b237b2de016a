// Texture and CLUT upload objects: layout, TEX0_1 from the GS address and the CLUT, uploads
// pending or at every send, copies of the data, release of own and shared memory.
#include <algorithm>

#include "tests/guest/render_state/rs_test.h"

namespace {

using namespace guest;
using namespace rs_test;

// Fixture for textures and CLUTs: every test starts with all GS memory in one free block, the CLUT
// size tables filled in and both global packets constructed, since the code under test reads them
// from fixed addresses.
class Texture : public RenderStateTest {
protected:
    void SetUp() override {
        RenderStateTest::SetUp();
        gs_manager();
        // CLUT sizes, which the tests below find at index 2 * selector + csm: clut(0, 1, 0) takes
        // entry 2 and is 16 x 16, clut(0, 0, 1) takes entry 1 and is 16 x 1.
        const u16 widths[4] = {8, 16, 16, 256}, heights[4] = {2, 1, 16, 1};
        for (u32 i = 0; i < 4; ++i) {
            st<u16>(ctx(), 0x004FFC90 + 2 * i, widths[i]);
            st<u16>(ctx(), 0x004FFC98 + 2 * i, heights[i]);
        }
        // The two global ConstantPackets.
        run(ctx(), func_002B1A50, 0x00539BA0u);
        run(ctx(), func_002B1A50, 0x00539948u);
    }
    // The object lives in test memory, not on the game heap. Construction gives it no GS memory:
    // that needs func_002AF7A0 (allocate) or func_002AF760 (attach) afterwards.
    u32 texture(u32 w, u32 h, u32 psm, u32 mode = 0) {
        u32 t = mem(256);
        run(ctx(), func_002AF8F0, t, w, h, psm, mode);
        return t;
    }
    // As with textures, the CLUT has no buffer until func_002ADA80 allocates one or func_002ADA40
    // attaches one.
    u32 clut(u32 psm, u32 selector, u32 csm) {
        u32 c = mem(160);
        run(ctx(), func_002ADB70, c, psm, selector, csm);
        return c;
    }
    u64 tex0(u32 t) { return TexturePacket::tex0.get(ctx(), t + GsTexture::packet); }
    // The VIF code 1 of each tag in a chain: enough to tell an upload, a REF and the TEX packet apart.
    std::vector<u32> codes(u32 chain) {
        std::vector<u32> out;
        std::vector<u128> q = chain_qwords(chain);
        for (size_t i = 0; i < q.size();) {
            // The low word of a DMA tag holds the quadword count in bits 0-15 and the tag's kind
            // from bit 28. Kind 1 (CNT) has its data right behind it, so the walk skips that many
            // quadwords; a REF's data lies elsewhere and the next tag follows at once.
            u32 tag = (u32)q[i].lo;
            out.push_back((u32)(q[i].hi >> 32));
            i += 1 + ((tag >> 28) == 1 ? (tag & 0xFFFF) : 0);
        }
        return out;
    }
};

// In mode 0 the smaller formats are uploaded as if they were 32-bit pixels, so the upload
// rectangle shrinks while the byte count stays: 256 x 256 at 4 bits is 32,768 bytes, or 64 x 128
// words. Any other mode here keeps the real size. Both buffer widths count units of 64 pixels,
// rounded up: 100 pixels give 2, while the 50-pixel upload of the 16-bit case gives a dbw of 1.
TEST_F(Texture, LayoutOfBothUploadModes) {
    struct Case {
        u32 w, h, psm, mode;
        s16 uw, uh, tbw, dbw;
    };
    const Case cases[] = {
        {256, 256, 20, 0, 64, 128, 4, 1},  {256, 256, 19, 0, 128, 128, 4, 2}, {100, 50, 2, 0, 50, 50, 2, 1},
        {100, 50, 0, 0, 100, 50, 2, 2},    {100, 50, 19, 19, 100, 50, 2, 2},  {100, 50, 0, 1, 100, 50, 2, 2},
        {64, 8, 0x3B, 1, 64, 8, 1, 1},
    };
    for (const Case& c : cases) {
        u32 t = mem(24);
        EXPECT_EQ(run(ctx(), func_002AF9F0, t, c.w, c.h, c.psm, c.mode), t);
        EXPECT_EQ(GsTextureLayout::table.get(ctx(), t), 0x004DAEE8u);
        EXPECT_EQ(GsTextureLayout::upload_width.get(ctx(), t), c.uw);
        EXPECT_EQ(GsTextureLayout::upload_height.get(ctx(), t), c.uh);
        EXPECT_EQ(GsTextureLayout::tbw.get(ctx(), t), c.tbw) << c.w << " " << c.psm;
        EXPECT_EQ(GsTextureLayout::dbw.get(ctx(), t), c.dbw) << c.w << " " << c.psm;
    }
}

// Before an image exists, TEX0_1 holds only bit 34 (TCC, take alpha from the texture). The CLAMP
// value 5 is mode 1 in both directions, which clamps S and T.
TEST_F(Texture, ConstructionSetsTheTexturePacket) {
    u32 t = texture(64, 64, 0);
    EXPECT_EQ(GsTextureLayout::table.get(ctx(), t), 0x004DAEC0u);
    EXPECT_EQ(TexturePacket::tex1.get(ctx(), t + 32), 1u | 1u << 9);  // LCM 1, MTBA 1
    EXPECT_EQ(TexturePacket::clamp.get(ctx(), t + 32), 5u);
    EXPECT_EQ(tex0(t), 0x400000000ull);
    EXPECT_EQ(StatePacket::table.get(ctx(), t + 112), 0x004DAF30u);
    EXPECT_EQ(GsTexture::flags.get(ctx(), t), 0u);
}

// The size fields hold the base-2 logarithm rounded up, so 3 gives 2 and 100 gives 7. They stop at
// 10, the exponent of 1024, which is why 2048 gives 10 as well. The height of 32 gives 5 in each
// case.
TEST_F(Texture, Tex0FollowsTheImageAndTheClut) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    const struct {
        u32 size, log2;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {64, 6}, {100, 7}, {1024, 10}, {2048, 10}};
    for (auto c : cases) {
        // A new manager per case puts each image into one whole free block, whatever the case
        // before it took.
        gs_manager();
        u32 t = texture(c.size, 32, 0);
        ASSERT_EQ(run(ctx(), func_002AF7A0, t, c.size, 32u), 1u);
        run(ctx(), func_002AF560, t);
        EXPECT_EQ(tex0(t) >> 26 & 0xF, c.log2) << c.size;
        EXPECT_EQ(tex0(t) >> 30 & 0xF, 5u);
        EXPECT_EQ(tex0(t) >> 61, 1u);  // no CLUT: CLD 1, the CLUT fields 0
        EXPECT_EQ(tex0(t) >> 37 & 0x3FFF, 0u);
    }
    gs_manager();
    u32 t = texture(256, 256, 19);
    run(ctx(), func_002AF7A0, t, 256u, 256u);
    u32 c = clut(0, 1, 0);
    run(ctx(), func_002AF560, t);
    // A CLUT without its buffer leaves the CLUT fields as they are.
    run(ctx(), func_002AF830, t, c);
    EXPECT_EQ(tex0(t) >> 61, 1u);
    // Once the CLUT has its buffer, the same attaching call fills in the fields it left alone
    // before.
    ASSERT_EQ(run(ctx(), func_002ADA80, c), 1u);
    run(ctx(), func_002AF830, t, c);
    // Block starts are in words and the register counts blocks of 64 words, hence the shift by 6;
    // the CLUT's address is turned the same way.
    u32 tbp = (u32)GsMemoryBlock::start.get(ctx(), ImageBuffer::memory.get(ctx(), GsTexture::image.get(ctx(), t))) >> 6;
    u32 cbp = (u32)GsMemoryBlock::start.get(ctx(), ClutBuffer::memory.get(ctx(), GsClut::buffer.get(ctx(), c))) >> 6;
    // Field by field: base, width 256 / 64 = 4, format 19, both logarithms 8, TCC, CLUT base and
    // CLD 1. The CLUT's own format is 0 and adds no bits.
    EXPECT_EQ(tex0(t), (u64)tbp | 4ull << 14 | 19ull << 20 | 8ull << 26 | 8ull << 30 | 1ull << 34 | (u64)cbp << 37 | 1ull << 61);
}

TEST_F(Texture, APendingUploadGoesWithTheFirstSendOnly) {
    u32 t = texture(64, 32, 0), pixels = mem(64 * 32 * 4);
    run(ctx(), func_002AF7A0, t, 64u, 32u);
    // The arguments after the texture are the chain, the data, whether to copy it and whether to
    // upload at every send. With chain 0 nothing is sent and the upload is only marked as pending.
    EXPECT_EQ(run(ctx(), func_002AF340, t, 0u, pixels, 0u, 0u), 0u);
    EXPECT_EQ(GsTexture::flags.get(ctx(), t), k_upload_pending);
    u32 upload = t + GsTexture::upload;
    EXPECT_EQ(ImageUploadPacket::data.get(ctx(), upload), pixels);
    u32 dbp = (u32)GsMemoryBlock::start.get(ctx(), ImageBuffer::memory.get(ctx(), GsTexture::image.get(ctx(), t))) >> 6;
    // The destination base sits at bit 32 and its width at bit 48; 64 pixels make a width of 1.
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), upload), (u64)dbp << 32 | 1ull << 48);
    EXPECT_EQ(TransferPacket::trxreg.get(ctx(), upload), 32ull << 32 | 64);
    u32 chain = new_chain(256);
    run(ctx(), func_002AF290, t, chain);
    // In order: the transfer registers, the pixels, the texture flush and the TEX packet. The low
    // half of each code is its quadword count; 64 x 32 x 4 bytes are 512 quadwords, more than the
    // half of 256 holds, so the pixels go by reference.
    EXPECT_EQ(codes(chain), (std::vector<u32>{0x50000006, 0x51000000 | 512, 0x50000002, 0x50000004}));
    // Quadword 8 comes after the first tag, its 6 quadwords and the pixels' tag. It reads as kind
    // 3 (REF), 2 quadwords, at address 0x004B2740.
    EXPECT_EQ(chain_qwords(chain)[8].lo, 0x004B274030000002ull);  // the texture flush packet's REF
    chain = new_chain(256);
    run(ctx(), func_002AF290, t, chain);
    // The first send cleared the pending mark, so only the TEX packet remains.
    EXPECT_EQ(codes(chain), (std::vector<u32>{0x50000004}));
}

// Given a chain, the data call writes the upload into it straight away, without flush or TEX
// packet, and leaves no flag behind. With the last argument 1 the mark outlives a send, so both
// passes hold all four packets. A later data call with 0 there ends the repetition.
TEST_F(Texture, UploadNowOrAtEverySend) {
    u32 t = texture(64, 32, 0), pixels = mem(64 * 32 * 4), chain = new_chain(256);
    run(ctx(), func_002AF7A0, t, 64u, 32u);
    run(ctx(), func_002AF340, t, chain, pixels, 0u, 0u);  // sent at once
    EXPECT_EQ(codes(chain), (std::vector<u32>{0x50000006, 0x51000200}));
    EXPECT_EQ(GsTexture::flags.get(ctx(), t), 0u);
    run(ctx(), func_002AF340, t, 0u, pixels, 0u, 1u);
    for (int i = 0; i < 2; ++i) {
        chain = new_chain(256);
        run(ctx(), func_002AF290, t, chain);
        EXPECT_EQ(codes(chain).size(), 4u) << i;
    }
    run(ctx(), func_002AF340, t, 0u, pixels, 0u, 0u);
    EXPECT_EQ(GsTexture::flags.get(ctx(), t) & k_upload_every_send, 0u);
}

// The copy's size follows the format: 16 x 16 pixels take 128 bytes at 4 bits, 256 at 8, 512 at 16
// and 1024 at 32. A format that the size calculation does not know gives 0 bytes, yet a record is
// still made and the copy routine still called once.
TEST_F(Texture, CopiesOfTheData) {
    const struct {
        u32 psm, w, h, bytes;
    } cases[] = {{20, 16, 16, 128}, {19, 16, 16, 256}, {2, 16, 16, 512}, {0, 16, 16, 1024}, {0x3B, 16, 16, 0}};
    for (auto c : cases) {
        // Forgets the calls of the case before, so that exactly one copy can be expected below.
        g_calls.clear();
        u32 t = texture(c.w, c.h, c.psm, 0);
        run(ctx(), func_002AF7A0, t, c.w, c.h);
        u32 pixels = mem(1024);
        run(ctx(), func_002AF340, t, 0u, pixels, 1u, 0u);
        u32 record = GsTexture::copy.get(ctx(), t);
        ASSERT_NE(record, 0u);
        EXPECT_EQ(AlignedBuffer::size.get(ctx(), record), c.bytes);
        std::vector<Call> copy = calls_to(0x00127218);
        ASSERT_EQ(copy.size(), 1u);
        EXPECT_EQ(copy[0].a[1], pixels);
        EXPECT_EQ(copy[0].a[2], c.bytes);
        // The upload must read from the copy, not from the caller's pixels, so that the caller may
        // reuse them.
        EXPECT_EQ(ImageUploadPacket::data.get(ctx(), t + GsTexture::upload), AlignedBuffer::start.get(ctx(), record));
        if (c.bytes) {
            EXPECT_EQ(AlignedBuffer::start.get(ctx(), record) % 128, 0u);
        }
    }
}

// The fake heap refuses requests of exactly this size, so the copy's data block fails and nothing
// before it does. EXPECT_DEATH runs the call in a child process, which keeps this one's state.
TEST_F(Texture, CopyWithoutHeapEndsInTheFatalDump) {
    u32 t = texture(16, 16, 0);
    run(ctx(), func_002AF7A0, t, 16u, 16u);
    u32 pixels = mem(1024);
    g_fail_bytes = 1024 + 128;  // the copy's block, rounded and aligned
    EXPECT_DEATH(run(ctx(), func_002AF340, t, 0u, pixels, 1u, 0u), "no block for a 1024-byte copy");
}

TEST_F(Texture, ClutUploadRidesWithTheTexture) {
    u32 t = texture(256, 256, 19), c = clut(0, 1, 0), colours = mem(1024);
    run(ctx(), func_002AF7A0, t, 256u, 256u);
    run(ctx(), func_002ADA80, c);
    run(ctx(), func_002AF830, t, c);
    run(ctx(), func_002AD770, c, 0u, colours, 0u, 0u);
    EXPECT_EQ(GsClut::flags.get(ctx(), c), k_upload_pending);
    EXPECT_EQ(TransferPacket::trxreg.get(ctx(), c), 16ull << 32 | 16);  // 256 colours in CSM1
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), c) >> 48 & 0x3F, 1u);
    u32 chain = new_chain(512);
    // The only upload in the chain is therefore the CLUT's: 256 colours of 4 bytes are 64
    // quadwords. The flush and the TEX packet follow as they do for an image.
    run(ctx(), func_002AF290, t, chain);  // the texture's own data was never set
    EXPECT_EQ(codes(chain), (std::vector<u32>{0x50000006, 0x51000000 | 64, 0x50000002, 0x50000004}));
    EXPECT_EQ(chain_qwords(chain)[8].lo, 0x004B274030000002ull);
    // CLUT copies by format: 16 x 16 entries of 4 or 2 bytes, nothing for another format.
    for (u32 psm : {0u, 2u, 10u, 19u}) {
        g_calls.clear();
        u32 other = clut(psm, 1, 0);
        run(ctx(), func_002ADA80, other);
        run(ctx(), func_002AD770, other, 0u, colours, 1u, 0u);
        // 256 entries of 4 bytes are 1024 bytes and of 2 bytes 512; format 19 is no colour format
        // here and copies nothing.
        EXPECT_EQ(calls_to(0x00127218)[0].a[2], psm == 0 ? 1024u : psm == 19 ? 0u : 512u);
    }
}

// A texture or CLUT holds one buffer at a time, and both ways of getting one answer 0 while a
// buffer is there. An attached buffer is marked as shared, which later decides whether release may
// free it.
TEST_F(Texture, AttachAndAllocateRefuseASecondBuffer) {
    u32 t = texture(64, 64, 0), c = clut(0, 0, 0);
    u32 image = mem(28), empty = mem(28);
    run(ctx(), func_002AFE30, image, 64u, 64u, 0u, 0u);
    EXPECT_EQ(run(ctx(), func_002AF760, t, empty), 0u);  // no GS memory in it
    EXPECT_EQ(run(ctx(), func_002AF760, t, image), 1u);
    EXPECT_EQ(GsTexture::flags.get(ctx(), t), k_upload_shared);
    EXPECT_EQ(run(ctx(), func_002AF760, t, image), 0u);
    EXPECT_EQ(run(ctx(), func_002AF7A0, t, 64u, 64u), 0u);
    u32 clut_buffer = mem(24);
    run(ctx(), func_002AFC80, clut_buffer, 0u, 0u, 0u, 0u);
    EXPECT_EQ(run(ctx(), func_002ADA40, c, clut_buffer), 1u);
    EXPECT_EQ(run(ctx(), func_002ADA80, c), 0u);
    // Allocation with no room: the buffer stays, without memory.
    u32 big = texture(64, 64, 0);
    // 4096 x 4096 words are 16 times all of GS memory. The call answers 0 but leaves the buffer
    // object in place, so a set image pointer does not prove that there is memory behind it.
    EXPECT_EQ(run(ctx(), func_002AF7A0, big, 4096u, 4096u), 0u);
    EXPECT_NE(GsTexture::image.get(ctx(), big), 0u);
}

TEST_F(Texture, ReleaseKeepsSharedMemoryAndDropsItsOwn) {
    u32 shared_image = mem(28);
    run(ctx(), func_002AFE30, shared_image, 64u, 64u, 0u, 0u);
    u32 t = texture(64, 64, 0), own = texture(64, 64, 0);
    run(ctx(), func_002AF760, t, shared_image);
    run(ctx(), func_002AF7A0, own, 64u, 64u);
    u32 own_image = GsTexture::image.get(ctx(), own);
    u32 pixels = mem(64 * 64 * 4);
    run(ctx(), func_002AF340, own, 0u, pixels, 1u, 0u);
    u32 copy = GsTexture::copy.get(ctx(), own);
    // From here on the list shows only what the releases give back.
    g_freed.clear();
    EXPECT_EQ(run(ctx(), func_002AF6D0, t), 1u);
    EXPECT_TRUE(g_freed.empty());
    EXPECT_EQ(GsTexture::image.get(ctx(), t), 0u);
    // The shared mark goes together with the image, so the texture can take another one.
    EXPECT_EQ(GsTexture::flags.get(ctx(), t), 0u);
    EXPECT_NE(ImageBuffer::memory.get(ctx(), shared_image), 0u);
    // The destructor releases first: its own image and the copy go.
    set_reg(ctx(), A0, own);
    set_reg(ctx(), A1, 1);
    // The host function that attaches a CLUT through run() also holds the destructor, reached here
    // with 0x002AF850, so the argument registers are set by hand. The 1 in A1 asks for the object
    // itself to be freed too, which must come last, after its image and its copy.
    func_002AF830(ctx(), 0x002AF850);
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), own_image), g_freed.end());
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), copy), g_freed.end());
    EXPECT_EQ(g_freed.back(), own);
    // The object ends with the table of its base, the one that func_002AF9F0 writes: the derived
    // part is destroyed first.
    EXPECT_EQ(GsTextureLayout::table.get(ctx(), own), 0x004DAEE8u);
}

TEST_F(Texture, ClutReleaseAndDestructor) {
    u32 c = clut(0, 0, 1);
    run(ctx(), func_002ADA80, c);
    u32 buffer = GsClut::buffer.get(ctx(), c);
    EXPECT_EQ(ClutBuffer::width.get(ctx(), buffer), 16);
    EXPECT_EQ(ClutBuffer::height.get(ctx(), buffer), 1);
    g_freed.clear();
    // The destructor returns its object, and frees the buffer before the object because the flag
    // is 1.
    EXPECT_EQ(run(ctx(), func_002ADAF0, c, 1u), c);
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), buffer), g_freed.end());
    EXPECT_EQ(g_freed.back(), c);
    run(ctx(), func_002AD9A0, c);  // the empty slot
    // A null object is accepted: nothing is done and the answer is 0.
    EXPECT_EQ(run(ctx(), func_002ADAF0, 0u, 1u), 0u);
}

}  // namespace
