// The display circuits: the defaults, the set-up for each video mode, and the per-frame output
// that points both circuits at the shown buffer and writes the seven GS registers.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace sctest {
namespace {

constexpr u32 k_video = 0x002BFA70;
constexpr u32 k_buffers = 0x00C00000, k_pair = 0x00C00100, k_record0 = 0x00C00200, k_record1 = 0x00C00300,
              k_image0 = 0x00C00400, k_image1 = 0x00C00500;

// Lays out two buffer records behind a pair of pointers and a word that says which half is being
// drawn. The tests create the circuits object through its global pointer, let the frame output
// run, and compare the 64-bit register images in the object with the writes logged in gs.
class DisplayCircuitsTest : public ScTest {
protected:
    void use(int release) {
        install(release, {k_video});
        // A null pointer makes the next create() allocate; with an object already there, the
        // set-up would reuse it.
        st<u32>(ctx(), display_circuits_ptr, 0);
        st<u32>(ctx(), display_buffers_ptr, k_buffers);
        st<u32>(ctx(), frame_buffer_set_ptr, k_pair);
        st<u32>(ctx(), k_pair, k_record0);
        st<u32>(ctx(), k_pair + 4, k_record1);
        // The image pointers must be in place before buffer() runs, because it stores the base
        // through them.
        st<u32>(ctx(), k_record0 + 48, k_image0);
        st<u32>(ctx(), k_record1 + 48, k_image1);
        // The two halves differ in base, width and height, so a value taken from the wrong one
        // shows up.
        buffer(k_record0, 0x40000, 0, 640, 448);
        buffer(k_record1, 0x80000, 0, 512, 224);
        half(0);
    }
    void buffer(u32 record, u32 base, u32 psm, s32 width, s32 height) {
        // The base sits in the image that the record points to at +48; format, width and height
        // are in the record itself.
        st<u32>(ctx(), ld<u32>(ctx(), record + 48) + 12, base);
        st<u32>(ctx(), record + 52, psm);
        st<s32>(ctx(), record + 56, width);
        st<s32>(ctx(), record + 60, height);
    }
    void half(u32 h) { st<u32>(ctx(), k_buffers + 40, h); }
    u32 create(u32 ntsc) {
        answers[k_video] = ntsc;
        func_0030C930(ctx(), 0);
        // Returns what the global holds after the set-up, which is 0 when the allocation failed.
        return ld<u32>(ctx(), display_circuits_ptr);
    }
    u64 image(u32 offset) { return ld<u64>(ctx(), ld<u32>(ctx(), display_circuits_ptr) + offset); }
};

TEST_F(DisplayCircuitsTest, SetUpForEachVideoMode) {
    struct Row {
        int release;
        u32 ntsc;
        u64 display1, display2;
    };
    // In the GS layout DX is bits 0 to 11 and DY bits 12 to 22. The first row puts circuit 1 at
    // 634, 51 and circuit 2 at 638, 50; the second uses 654, 73 and 658, 72. Circuit 1 is thus 4
    // units further left and one line lower in both modes.
    const Row rows[] = {
        {0, 1, 0x1FF9FF0203327Aull, 0x1FF9FF0203227Eull},
        {0, 0, 0x1FF9FF0204928Eull, 0x1FF9FF02048292ull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "release " << row.release << " ntsc " << row.ntsc);
        use(row.release);
        next_block = k_heap;
        u32 o = create(row.ntsc);
        ASSERT_EQ(o, k_heap);
        EXPECT_EQ(of(0x00100670).at(0).a[0], 60u);
        EXPECT_EQ(image(0), 0x8067u);
        EXPECT_EQ(image(8), 0x1u);
        // 0x1080 is FBP 128 and FBW 8 with PSM 0, a placeholder until the first frame output
        // replaces it.
        EXPECT_EQ(image(16), 0x1080u);
        EXPECT_EQ(image(24), 0x1080u);
        EXPECT_EQ(image(32), row.display1);
        EXPECT_EQ(image(40), row.display2);
        EXPECT_EQ(image(48), 0u);
        EXPECT_EQ(ld<u8>(ctx(), o + 56), 1u);
        // A second call sets the same object up again.
        st<u64>(ctx(), o, 0);
        EXPECT_EQ(create(row.ntsc), o);
        EXPECT_EQ(of(0x00100670).size(), 1u);
        EXPECT_EQ(image(0), 0x8067u);
    }
    // The defaults alone, on a zeroed object; the Japanese ones take DH from the height of the
    // half being drawn, less one.
    struct Defaults {
        int release;
        u32 drawn;
        u64 display;
    };
    // DH starts at bit 44. The first row has the fixed 0x1FF; the others have 0x1BF, which is 448
    // - 1 for half 0, and 0x0DF, which is 224 - 1 for half 1.
    const Defaults defaults[] = {
        {0, 0, 0x1FF9FF0203227Cull}, {1, 0, 0x1BF9FF0203227Cull}, {1, 1, 0x0DF9FF0203227Cull}};
    for (const Defaults& d : defaults) {
        use(d.release);
        half(d.drawn);
        u32 o = 0x00C01000;
        for (u32 i = 0; i < 60; i += 4) st<u32>(ctx(), o + i, 0);
        call(ctx(), func_0030C460, 0u, o);
        EXPECT_EQ(ld<u64>(ctx(), o), 0x66u);
        EXPECT_EQ(ld<u64>(ctx(), o + 8), 0x1u);
        EXPECT_EQ(ld<u64>(ctx(), o + 16), 0x1080u);
        EXPECT_EQ(ld<u64>(ctx(), o + 32), d.display);
        EXPECT_EQ(ld<u64>(ctx(), o + 40), d.display);
    }
}

TEST_F(DisplayCircuitsTest, NoObjectWhenTheHeapFails) {
    use(0);
    // Matches the 60-byte request of the object, so the pointer stays null and the frame output
    // has to return without a write.
    fail_bytes = 60;
    EXPECT_EQ(create(1), 0u);
    func_0030C7F0(ctx(), 0);
    EXPECT_TRUE(gs.empty());
}

TEST_F(DisplayCircuitsTest, FrameOutputShowsTheOtherHalf) {
    struct Row {
        int release;
        u32 drawn;
        u32 base, psm;
        s32 width;
        u64 dispfb;
    };
    // FBP is the base divided by 2048 words, so 0x1000 gives 2. FBW is the width in units of 64,
    // rounded up: 640 gives 10 and a width of 1 still gives 1. Formats 2 and 0x12 pass through
    // unchanged from half 0.
    const Row rows[] = {
        // 0x80000 words, 512 wide, format 0 shown from half 1: FBP 256, FBW 8, PSM 1.
        {0, 0, 0x80000, 0, 512, 256 | 8 << 9 | 1 << 15},
        {1, 0, 0x80000, 0, 512, 256 | 8 << 9 | 1 << 15},
        {0, 1, 0x1000, 2, 640, 2 | 10 << 9 | 2 << 15},
        {0, 1, 0x1000, 0x12, 1, 2 | 1 << 9 | 0x12 << 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "release " << row.release << " width " << row.width);
        use(row.release);
        // The Japanese set-up asks the video mode of an area without a Japanese address here:
        // its object gets the defaults alone.
        u32 o = 0x00C01000;
        if (row.release == 0) {
            o = create(1);
        } else {
            for (u32 i = 0; i < 60; i += 4) st<u32>(ctx(), o + i, 0);
            call(ctx(), func_0030C460, 0u, o);
            st<u32>(ctx(), display_circuits_ptr, o);
        }
        // The shown buffer is the one not being drawn, so the row's values go into the other
        // record: with half 0 drawn, record 1 is filled.
        buffer(row.drawn ? k_record0 : k_record1, row.base, row.psm, row.width, 224);
        half(row.drawn);
        gs.clear();
        func_0030C7F0(ctx(), 0);
        EXPECT_EQ(image(16), row.dispfb);
        EXPECT_EQ(image(24), row.dispfb);
        // Order matters here: PMODE, SMODE2 and BGCOLOR first, then DISPFB and DISPLAY for circuit
        // 1 and the same pair for circuit 2. Both circuits get the same DISPFB and keep their own
        // DISPLAY.
        const GsWrite want[] = {{0x12000000, image(0)},        {0x12000020, 1},
                                {0x120000E0, 0},               {0x12000070, row.dispfb},
                                {0x12000080, image(32)},       {0x12000090, row.dispfb},
                                {0x120000A0, image(40)}};
        // Stops the test before the loop would index past a short log.
        ASSERT_EQ(gs.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(gs[i].address, want[i].address);
            EXPECT_EQ(gs[i].value, want[i].value) << i;
        }
        EXPECT_EQ(ld<u32>(ctx(), display_circuits_ptr), o);
    }
    // Cleared: the frame writes nothing.
    func_0030CBF0(ctx(), 0);
    gs.clear();
    func_0030C7F0(ctx(), 0);
    EXPECT_TRUE(gs.empty());
}

}  // namespace
}  // namespace sctest
