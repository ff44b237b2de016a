// Texture images from hand-built TIM2 pictures: formats, transfers, uploads, and the Japanese
// release's block upload and quarter textures.
#include "guest/element2d/slot_texture_image.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// Only the upload is declared for both releases here. The other three exist just in the Japanese
// one and must be called after release(1).
GUEST_DECLARE2(func_0014EE90, 0x0014EE90, 0x0014F790);
GUEST_DECLARE_JP(func_0014F6B0);
GUEST_DECLARE_JP(func_0014F220);
GUEST_DECLARE_JP(func_0014F060);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

// Fixed guest addresses for the objects that area(), tim2() and construct() clear and fill again,
// so the cases of a test can reuse them.
const u32 k_tex = 0x00600000, k_file = 0x00680000, k_area = 0x00690000, k_image = 0x00691000, k_block = 0x00692000,
          k_clut_area = 0x00693000, k_clut_block = 0x00694000;

// One fill of a transfer packet: packet, data, base, buffer width, format and rectangle.
struct Fill {
    // The fields follow the order of the fill function's arguments; rect is x, y, width and
    // height, read through the sixth argument.
    u32 packet, data, base, width, psm, rect[4];
};
std::vector<Fill> g_fills;
void fake_fill(GuestContext* ctx, u32) {
    Fill f{arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), {}};
    // The rectangle is copied during the call because the guest passes only a pointer to it, and
    // the words there may have changed by the time a test looks.
    for (u32 i = 0; i < 4; ++i) f.rect[i] = ld<u32>(ctx, arg<5>(ctx) + 4 * i);  // no poll: four words
    g_fills.push_back(f);
}
// Constructors of the packets and register objects: their vtables are the tests' own.
void fake_transfer(GuestContext* ctx, u32) {
    // Table 9 of the test's own tables, 0x100 bytes apart, filled by vtable(9) in SetUp. Sends
    // through a packet are therefore counted under k_methods + 4 * 9.
    st<u32>(ctx, arg<0>(ctx) + 8, k_vtables + 0x900);
    // The call is noted under the European address even when the Japanese copy at 0x002B3B10 was
    // the one called, since both addresses lead to this fake.
    record(ctx, 0x002B0BC0);
    ret(ctx, arg<0>(ctx));
}
void fake_texture_regs(GuestContext* ctx, u32) {
    // Each kind of object keeps its table pointer elsewhere: +8 in a packet, +20 in the texture
    // registers and +152 in the CLUT registers.
    st<u32>(ctx, arg<0>(ctx) + 20, k_vtables + 0xA00);
    record(ctx, 0x002AF8F0);
    ret(ctx, arg<0>(ctx));
}
void fake_clut_regs(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 152, k_vtables + 0xB00);
    record(ctx, 0x002ADB70);
    ret(ctx, arg<0>(ctx));
}
// The pre-arranged test and the exponent of a power of two (0 for any other value).
void fake_prearranged(GuestContext* ctx, u32) { ret(ctx, ld<u8>(ctx, arg<0>(ctx) + 4) >= 192 ? 1u : 0u); }
void fake_exponent(GuestContext* ctx, u32) {
    u32 v = arg<0>(ctx), e = 0;
    // Zero and values with more than one bit have to leave here, because the loop below ends only
    // when a single shifted bit equals v. The answer 0 is also the exponent of 1, so a caller
    // can't tell the two apart: 96 is treated as if it were 1.
    if (v == 0 || (v & (v - 1)) != 0) {
        ret(ctx, 0u);
        return;
    }
    while ((1u << e) != v) ++e;  // no poll: host arithmetic
    ret(ctx, e);
}

class TextureTest : public ElementTest {
protected:
    void SetUp() override {
        g_fills.clear();
        // Where a function has a copy in each release, both addresses are listed. They lead to one
        // fake where the test looks at the arguments, and to separate counters for the flushes at
        // 0x002B19D0 and 0x002B4920. The list is filled before the base SetUp runs.
        extra = {{0x002B09B0, 4, fake_fill, "func_002B09B0"},         {0x002B3900, 4, fake_fill, "func_002B3900"},
                 {0x002B0BC0, 4, fake_transfer, "func_002B0BC0"},     {0x002B3B10, 4, fake_transfer, "func_002B3B10"},
                 {0x002AF8F0, 4, fake_texture_regs, "func_002AF8F0"}, {0x002ADB70, 4, fake_clut_regs, "func_002ADB70"},
                 {0x003CD640, 4, fake_prearranged, "func_003CD640"},  {0x003CD660, 4, fake_exponent, "func_003CD660"},
                 {0x002AF830, 4, fake<0x002AF830>, "func_002AF830"},  {0x002B19D0, 4, fake<0x002B19D0>, "func_002B19D0"},
                 {0x002B4920, 4, fake<0x002B4920>, "func_002B4920"},  {0x002B1760, 4, fake<0x002B1760>, "func_002B1760"},
                 {0x002B1720, 4, fake<0x002B1720>, "func_002B1720"},  {0x002B16E0, 4, fake<0x002B16E0>, "func_002B16E0"},
                 {0x002B16B0, 4, fake<0x002B16B0>, "func_002B16B0"},  {0x002B1650, 4, fake<0x002B1650>, "func_002B1650"}};
        ElementTest::SetUp();
        // Fills the tables whose addresses the three constructor fakes write into the objects they
        // build.
        for (u32 n : {9u, 10u, 11u}) vtable(n);
        area(19, 64);
    }
    // A texture area: image area of `format` and `width`, a CLUT area, GS addresses 0x4000 and 0x8000.
    void area(u32 format, s32 width) {
        clear(k_area, 32);
        clear(k_image, 28);
        clear(k_block, 20);
        clear(k_clut_area, 24);
        clear(k_clut_block, 20);
        TextureArea::image.set(ctx(), k_area, k_image);
        TextureArea::clut.set(ctx(), k_area, k_clut_area);
        // The five words at +8 to +24 hold the keys of the texture the area contains. -1 stands
        // for none, so the first upload of a texture with a real key is sent.
        for (u32 i = 0; i < 5; ++i) st<s32>(ctx(), k_area + 8 + 4 * i, -1);
        ImageBuffer::memory.set(ctx(), k_image, k_block);
        ImageBuffer::psm.set(ctx(), k_image, format);
        ImageBuffer::width.set(ctx(), k_image, width);
        ImageBuffer::table.set(ctx(), k_image, vtable(12));
        ClutBuffer::memory.set(ctx(), k_clut_area, k_clut_block);
        ClutBuffer::table.set(ctx(), k_clut_area, vtable(12));
        // Transfers take their base in units of 64, so 0x4000 shows up in a fill as 0x100 and the
        // CLUT's 0x8000 as 0x200.
        GsMemoryBlock::start.set(ctx(), k_block, 0x4000);
        GsMemoryBlock::size.set(ctx(), k_block, 0x10000);
        GsMemoryBlock::start.set(ctx(), k_clut_block, 0x8000);
    }
    // A TIM2 file with a 48-byte picture header.
    void tim2(u8 image_type, u8 clut_type, u16 colours, u16 width, u16 height, u8 format_byte = 0) {
        clear(k_file, 64);
        st<u8>(ctx(), k_file + 4, format_byte);
        // The image size is fixed at 0x1000 whatever the dimensions, so the CLUT is expected at
        // one place: 16 bytes of file header, 48 of picture header, then 0x1000 of pixels. The
        // pixels themselves are never written, since the transfers are fakes.
        st<u32>(ctx(), k_file + 24, 0x1000);
        st<u16>(ctx(), k_file + 28, 48);
        st<u16>(ctx(), k_file + 30, colours);
        st<u8>(ctx(), k_file + 34, clut_type);
        st<u8>(ctx(), k_file + 35, image_type);
        st<u16>(ctx(), k_file + 36, width);
        st<u16>(ctx(), k_file + 38, height);
    }
    void construct() {
        // The 80 bytes are cleared first so that nothing from the previous case survives in a
        // field the constructor leaves alone.
        clear(k_tex, 80);
        call(ctx(), func_0014F940, 0, k_tex);
    }
};

TEST_F(TextureTest, PicturesGiveTheirFormatsAndClutLayout) {
    struct Case {
        u8 image_type, clut_type;
        u16 colours;
        u32 area_format;
        u32 psm, clut_psm, storage, layout;
    };
    // The area's format matters for indexed pictures: an 8-bit one becomes 27 in an area of format
    // 27 and 19 in one of format 19, and a 4-bit one becomes 44 or 20. In the CLUT type the low
    // bits choose the format, 1 and 2 giving 2 and 3 giving 0, and the bit 0x80 gives storage 1.
    // Rows without colours leave the CLUT columns at 0, and the test doesn't read them.
    const Case cases[] = {
        {5, 0x02, 256, 27, 27, 2, 0, 1}, {5, 0x02, 256, 19, 19, 2, 0, 1}, {4, 0x82, 16, 19, 20, 2, 1, 0},
        {4, 0x03, 16, 27, 44, 0, 0, 0},  {1, 0x00, 0, 19, 2, 0, 0, 0},    {3, 0x00, 0, 19, 0, 0, 0, 0},
        {2, 0x00, 0, 19, 1, 0, 0, 0},    {9, 0x01, 16, 19, 20, 2, 0, 1},
    };
    for (const Case& c : cases) {
        area(c.area_format, 64);
        tim2(c.image_type, c.clut_type, c.colours, 64, 32);
        construct();
        // Cleared after construction, so that at(0) and the sizes below count only what the load
        // itself calls.
        g_calls.clear();
        call(ctx(), func_0014F0A0, 0, k_tex, k_file, k_area, 0x1234u, 0u);
        SCOPED_TRACE(testing::Message() << "type " << (int)c.image_type << " clut " << (int)c.clut_type);
        EXPECT_EQ(TextureImage::psm.get(ctx(), k_tex), c.psm);
        EXPECT_EQ(TextureImage::pixels.get(ctx(), k_tex), k_file + 64);
        EXPECT_EQ(TextureImage::width.get(ctx(), k_tex), 64u);
        EXPECT_EQ(TextureImage::loaded.get(ctx(), k_tex), 1);
        EXPECT_EQ(TextureImage::key.get(ctx(), k_tex), 0x1234);
        bool has_clut = c.colours != 0;
        EXPECT_EQ(TextureImage::clut.get(ctx(), k_tex), has_clut ? k_file + 64 + 0x1000 : 0u);
        EXPECT_EQ(calls_to(0x002ADB70).size(), has_clut ? 1u : 0u);
        EXPECT_EQ(TextureImage::clut_transfer.get(ctx(), k_tex) != 0, has_clut);
        if (has_clut) {
            EXPECT_EQ(TextureImage::clut_psm.get(ctx(), k_tex), c.clut_psm);
            EXPECT_EQ(TextureImage::clut_storage.get(ctx(), k_tex), c.storage);
            EXPECT_EQ(TextureImage::clut_layout.get(ctx(), k_tex), c.layout);
        }
        // The texture register object is linked to the CLUT object, or to none.
        const Call link = calls_to(0x002AF830).at(0);
        EXPECT_EQ(link.a[0], TextureImage::texture_regs.get(ctx(), k_tex));
        // A picture without a CLUT still makes the link call, with a null object.
        EXPECT_EQ(link.a[1], has_clut ? TextureImage::clut_regs.get(ctx(), k_tex) : 0u);
    }
    // A null picture forgets the data but keeps the arguments.
    construct();
    // Set by hand, because the constructed texture would otherwise show 0 whether or not the null
    // picture resets it.
    TextureImage::loaded.set(ctx(), k_tex, 1);
    call(ctx(), func_0014F0A0, 0, k_tex, 0u, k_area, 77u, 0x101u);
    EXPECT_EQ(TextureImage::loaded.get(ctx(), k_tex), 0);
    EXPECT_EQ(TextureImage::pixels.get(ctx(), k_tex), 0u);
    EXPECT_EQ(TextureImage::key.get(ctx(), k_tex), 77);
    EXPECT_EQ(TextureImage::area.get(ctx(), k_tex), k_area);
    // Only the low byte of the argument is kept, so 0x101 is stored as 1.
    EXPECT_EQ(TextureImage::area_stride.get(ctx(), k_tex), 1);
}

TEST_F(TextureTest, TransferBufferWidthsAndClutRectangles) {
    struct Case {
        u8 image_type;
        u16 width;
        u32 stride;
        s32 area_width;
        u32 buffer_width;
    };
    // Widths are counted in units of 64. With stride 0 the picture's own width is rounded up, for
    // indexed formats to a multiple of 128: 300 becomes 384, and so 6 rather than 5. With a stride
    // the area's width is used instead, divided by how many 8-bit pixels fit one of the picture's:
    // 256 / 4 = 64 gives 1 for 32-bit, 256 / 2 = 128 gives 2 for 16-bit.
    const Case cases[] = {
        {3, 100, 0, 64, 2},   // 32-bit: 128 rounded
        {3, 100, 1, 256, 1},  // from the area: 256 / 4
        {1, 100, 1, 256, 2},  // 16-bit from the area: 256 / 2
        {5, 100, 0, 64, 2},   // 8-bit: 128 rounded
        {4, 300, 0, 64, 6},   // 4-bit: 384 rounded
    };
    for (const Case& c : cases) {
        area(19, c.area_width);
        tim2(c.image_type, 0, c.image_type >= 4 ? 16 : 0, c.width, 10);
        construct();
        g_fills.clear();
        call(ctx(), func_0014F0A0, 0, k_tex, k_file, k_area, 1u, c.stride);
        // The image's fill is the last one. When there is a CLUT its fill comes before it, which
        // is why the CLUT checks below read the first.
        const Fill& image = g_fills.back();
        EXPECT_EQ(image.packet, TextureImage::image_transfer.get(ctx(), k_tex));
        EXPECT_EQ(image.base, 0x4000u >> 6);
        EXPECT_EQ(image.width, c.buffer_width) << (int)c.image_type << " " << c.width << " " << c.stride;
        // The rectangle keeps the true width of the picture; only the buffer width is rounded.
        EXPECT_EQ((std::vector<u32>(image.rect, image.rect + 4)), (std::vector<u32>{0, 0, c.width, 10}));
    }
    // CLUT rectangles by layout and storage: 8 x 2, 16 x 1, 16 x 16, buffer width one more.
    struct Clut {
        u8 image_type, clut_type;
        u32 w, h;
    };
    // All three pictures declare 16 colours, yet the 8-bit one gets a 16 x 16 rectangle. The size
    // follows from the image type and the storage bit, not from the colour count.
    for (Clut c : {Clut{4, 0x00, 8, 2}, Clut{4, 0x80, 16, 1}, Clut{5, 0x00, 16, 16}}) {
        area(19, 64);
        tim2(c.image_type, c.clut_type, 16, 16, 16);
        construct();
        g_fills.clear();
        call(ctx(), func_0014F0A0, 0, k_tex, k_file, k_area, 1u, 0u);
        const Fill& clut = g_fills.at(0);
        EXPECT_EQ(clut.base, 0x8000u >> 6);
        EXPECT_EQ(clut.width, c.w + 1);
        EXPECT_EQ(clut.rect[2], c.w);
        EXPECT_EQ(clut.rect[3], c.h);
    }
}

TEST_F(TextureTest, UploadSendsUnlessTheAreaHoldsTheTexture) {
    tim2(4, 0, 16, 16, 16);
    construct();
    call(ctx(), func_0014F0A0, 0, k_tex, k_file, k_area, 0x55u, 0u);
    struct Case {
        s32 key;
        u8 forced;
        bool sent;
    };
    // The first send stores the key; then the area holds it; forced sends once; -1 always sends.
    for (Case c : {Case{0x55, 0, true}, Case{0x55, 0, false}, Case{0x55, 1, true}, Case{0x55, 0, false}, Case{-1, 0, true},
                   Case{-1, 0, true}}) {
        // The loop runs on one texture and one area without resetting them, so each case depends
        // on the keys the case before it left and the order of the list matters.
        TextureImage::key.set(ctx(), k_tex, c.key);
        if (c.forced) TextureImage::forced.set(ctx(), k_tex, 1);
        g_calls.clear();
        call(ctx(), func_0014EE90, 0, k_tex, 0x00770000u);
        // both transfers through the packets' slot +16, then the flush
        EXPECT_EQ(calls_to(k_methods + 4 * 9).size(), c.sent ? 2u : 0u) << c.key << " " << (int)c.forced;
        EXPECT_EQ(calls_to(0x002B19D0).size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(calls_to(0x002B19D0)[0].a[0], 0x00523A38u);
            EXPECT_EQ(calls_to(0x002B19D0)[0].a[1], 0x00770000u);
        }
        // The mark is used up by the upload, so the case after the forced one, with the same key,
        // sends nothing.
        EXPECT_EQ(TextureImage::forced.get(ctx(), k_tex), 0);
        // All five words take the key, -1 included. Since the area then equals the texture's key
        // in that case as well, the repeated send for -1 shows that it is not settled by
        // comparing.
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<s32>(ctx(), k_area + 8 + 4 * i), c.key);
    }
    // A partly held area (one key word differs) sends.
    TextureImage::key.set(ctx(), k_tex, 0x55);
    for (u32 i = 0; i < 5; ++i) st<s32>(ctx(), k_area + 8 + 4 * i, 0x55);
    // This is the last of the five words, at 8 + 4 * 4. Changing it alone shows that the check
    // doesn't stop at an earlier match.
    st<s32>(ctx(), k_area + 24, 0);
    g_calls.clear();
    call(ctx(), func_0014EE90, 0, k_tex, 0u);
    EXPECT_EQ(calls_to(0x002B19D0).size(), 1u);
    // Not loaded: nothing.
    TextureImage::loaded.set(ctx(), k_tex, 0);
    g_calls.clear();
    call(ctx(), func_0014EE90, 0, k_tex, 0u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(TextureTest, JapaneseConstructorAndBlockUpload) {
    release(1);
    clear(k_tex, 80);
    // Fills +36 to +59 with a pattern, so that the zeros expected in this range come from the
    // constructor and not from the clear.
    for (u32 i = 36; i < 60; i += 4) st<u32>(ctx(), k_tex + i, 0xAAAAAAAA);
    call(ctx(), func_0014F940, 0, k_tex);
    EXPECT_EQ(TextureImage::vtable.get(ctx(), k_tex), 0x004CFB70u);
    EXPECT_EQ(TextureImage::clut_layout.get(ctx(), k_tex), 1u);
    EXPECT_EQ(TextureImage::clut_storage.get(ctx(), k_tex), 0u);
    EXPECT_EQ(TextureImage::clut_psm.get(ctx(), k_tex), 0u);
    EXPECT_EQ(TextureImage::block_upload.get(ctx(), k_tex), 0);
    EXPECT_EQ(TextureImage::key.get(ctx(), k_tex), -1);

    struct Case {
        u32 psm;
        u16 width, height;
        u8 stride;
        s32 area_width;
        u32 buffer_width, w, h;
    };
    // The upload treats the data as 32-bit pixels, so the rectangle shrinks until the byte count
    // matches. A 4-bit 128 x 128 texture has 8192 bytes, the same as 64 x 32 pixels of four bytes,
    // and a 16-bit 64 x 32 one has 4096, the same as 32 x 32. The sizes are rebuilt from
    // exponents, so a width that is no power of two, such as 96, ends as 1.
    const Case cases[] = {
        {20, 128, 128, 0, 0, 1, 64, 32},  // exponents 7, 7 become 6, 5; (191 >> 6) >> 1
        {20, 256, 128, 0, 0, 2, 64, 64},  // unequal: 8 - 2, 7 - 1
        {19, 128, 64, 0, 0, 1, 64, 32},   // both less one; 2 >> 1
        {19, 128, 64, 1, 512, 4, 64, 32}, // from the area: 512 / 64 >> 1
        {2, 64, 64, 0, 0, 1, 64, 32},     // equal: the height less one
        {2, 64, 32, 1, 256, 4, 32, 32},   // unequal: the width less one; 256 / 64
        {0, 96, 64, 0, 0, 2, 1, 64},      // 96 is no power of two: exponent 0
    };
    for (const Case& c : cases) {
        area(19, c.area_width);
        TextureImage::psm.set(ctx(), k_tex, c.psm);
        TextureImage::width.set(ctx(), k_tex, c.width);
        TextureImage::height.set(ctx(), k_tex, c.height);
        TextureImage::area_stride.set(ctx(), k_tex, c.stride);
        // The texture is filled in by hand, with no load, so the transfer function is tested alone
        // and makes exactly one fill.
        TextureImage::block_upload.set(ctx(), k_tex, 1);
        TextureImage::pixels.set(ctx(), k_tex, 0x00123450);
        TextureImage::image_transfer.set(ctx(), k_tex, 0x00780000);
        g_fills.clear();
        call(ctx(), func_0014F550, 0, k_tex, k_image, 0x00780000u);
        ASSERT_EQ(g_fills.size(), 1u);
        const Fill& f = g_fills[0];
        SCOPED_TRACE(testing::Message() << "psm " << c.psm << " " << c.width << "x" << c.height);
        EXPECT_EQ(f.packet, 0x00780000u);
        EXPECT_EQ(f.data, 0x00123450u);
        EXPECT_EQ(f.base, 0x4000u >> 6);
        EXPECT_EQ(f.psm, 0u);  // always PSMCT32 blocks
        EXPECT_EQ(f.width, c.buffer_width);
        EXPECT_EQ(f.rect[2], c.w);
        EXPECT_EQ(f.rect[3], c.h);
    }
    // Without the block flag: the European transfer, base from the image area given.
    TextureImage::block_upload.set(ctx(), k_tex, 0);
    TextureImage::psm.set(ctx(), k_tex, 0);
    TextureImage::width.set(ctx(), k_tex, 100);
    TextureImage::area_stride.set(ctx(), k_tex, 0);
    // The loop above never sets this field; there the base and the area's width came from the
    // k_image argument.
    TextureImage::area.set(ctx(), k_tex, k_area);
    g_fills.clear();
    call(ctx(), func_0014F550, 0, k_tex, k_image, 0x00780000u);
    ASSERT_EQ(g_fills.size(), 1u);
    // 100 rounds up to 128, two units of 64, while the rectangle below keeps the true 100.
    EXPECT_EQ(g_fills[0].width, 2u);
    EXPECT_EQ(g_fills[0].psm, 0u);
    EXPECT_EQ(g_fills[0].rect[2], 100u);
}

TEST_F(TextureTest, JapaneseQuarterTextureUploadsByQuarterAndArea) {
    release(1);
    const u32 shared = 0x006A0000, own = 0x006A1000, transfer = 0x00780000;
    clear(k_tex, 80);
    call(ctx(), func_0014F6B0, 0, k_tex);
    EXPECT_EQ(TextureImage::vtable.get(ctx(), k_tex), 0x004CFB30u);
    // A new object starts at 5, so selecting quarter 2 would count as a change. The next step
    // therefore stores 2 by hand first.
    EXPECT_EQ(SlotTextureImage::quarter.get(ctx(), k_tex), 5);
    EXPECT_EQ(TextureImage::clut_layout.get(ctx(), k_tex), 1u);

    // Selecting the quarter already selected changes nothing.
    SlotTextureImage::quarter.set(ctx(), k_tex, 2);
    g_calls.clear();
    call(ctx(), func_0014F220, 0, k_tex, 2u);
    EXPECT_TRUE(g_calls.empty());

    clear(shared, 32);
    clear(own, 32);
    SlotTextureImage::shared_area.set(ctx(), k_tex, shared);
    SlotTextureImage::own_area.set(ctx(), k_tex, own);
    // The current area is the texture's own one, whose keys the area step compares; the quarter
    // step looks in the shared area.
    TextureImage::area.set(ctx(), k_tex, own);
    TextureImage::loaded.set(ctx(), k_tex, 1);
    TextureImage::key.set(ctx(), k_tex, 9);
    TextureImage::image_transfer.set(ctx(), k_tex, transfer);
    // The packet was not built by the faked constructor, so it needs its table here for sends to
    // be counted under fake 9.
    st<u32>(ctx(), transfer + 8, vtable(9));
    struct Case {
        s32 quarter_key, own_key;
        u32 sends, flushes;
    };
    // Quarter step (image only) and area step (image and no CLUT), each when its key differs; each
    // send appends the texture flush at its Japanese copy (0x2B4920) with the Japanese holder.
    for (Case c : {Case{0, 0, 2, 2}, Case{9, 0, 1, 1}, Case{0, 9, 1, 1}, Case{9, 9, 0, 0}}) {
        // The shared area has one key word for each quarter, starting at +12, so quarter 2 has the
        // word at +20.
        st<s32>(ctx(), shared + 12 + 4 * 2, c.quarter_key);
        for (u32 i = 0; i < 5; ++i) st<s32>(ctx(), own + 8 + 4 * i, c.own_key);
        g_calls.clear();
        call(ctx(), func_0014F060, 0, k_tex, 0x00770000u);
        EXPECT_EQ(calls_to(k_methods + 4 * 9).size(), c.sends) << c.quarter_key << " " << c.own_key;
        EXPECT_EQ(calls_to(0x002B4920).size(), c.flushes);
        for (const Call& k : calls_to(0x002B4920)) EXPECT_EQ(k.a[0], 0x0052A8B8u);
        // Whether or not a step sent, both areas must hold the key afterwards, so a repeated
        // upload would find nothing to do.
        EXPECT_EQ(ld<s32>(ctx(), shared + 12 + 8), 9);
        EXPECT_EQ(TextureArea::key.get(ctx(), own), 9);
        EXPECT_EQ(TextureImage::forced.get(ctx(), k_tex), 0);
    }
}

}  // namespace
