// The VU1 mesh classes: batches of the builders (tags, streams by REF, program calls), program
// selection, palettes, the alternate tag word, the PRMODE class, destruction of lists, and the
// double-buffered blocks with their mesh classes.
#include <algorithm>
#include <cstring>

#include "tests/guest/render_state/rs_test.h"

namespace {

using namespace guest;
using namespace rs_test;

// One batch as a builder appends it.
struct Batch {
    // The low 15 bits are the loop count, the vertices or elements in the batch. Tests shift by 15
    // to compare the rest.
    u64 tag;                     // the GIF tag's low doubleword
    std::vector<u128> refs;      // the stream REF tags
    u128 program;                // the copied program-call quadword
};

class Mesh : public RenderStateTest {
protected:
    // The count goes to the constructor: non-zero gives the class storage for its streams, while 0
    // leaves it without, so a test can bind its own.
    u32 make(GuestFunction ctor, u32 count) {
        u32 m = mem(224);
        run(ctx(), ctor, m, count);
        return m;
    }
    // Splits a chain into batches and checks the framing on the way. Each batch is a DMA tag with
    // its GIF tag quadword, a run of REF tags, and a DMA tag with its program call. A chain
    // holding anything else between batches fails the expectations here.
    std::vector<Batch> batches(u32 chain) {
        std::vector<u128> q = chain_qwords(chain);
        std::vector<Batch> out;
        size_t i = 0;
        while (i < q.size()) {
            EXPECT_TRUE(qword_is(q[i], 0x10000001, 0x6C01800001000101ull)) << i;  // GIF tag to address 0
            Batch b{q[i + 1].lo, {}, {}};
            i += 2;
            while (i < q.size() && (u32)(q[i].lo >> 28 & 7) == 3) b.refs.push_back(q[i++]);
            // The run of streams ends at the first tag whose id is not 3 (REF). That has to be the
            // program call's tag, with id 1 and one quadword following.
            EXPECT_TRUE(qword_is(q[i], 0x10000001, 0));  // the program call
            b.program = q[i + 1];
            i += 2;
            out.push_back(b);
        }
        return out;
    }
    static u32 ref_address(const u128& r) { return (u32)(r.lo >> 32); }
    // The DMA tag's count of quadwords to fetch. It differs from the UNPACK's NUM whenever an
    // element is smaller than 16 bytes.
    static u32 ref_qwc(const u128& r) { return (u32)r.lo & 0xFFFF; }
    // The upper doubleword of a DMA tag carries two VIF codes, STCYCL in its low word and UNPACK
    // in its high word.
    static u32 stcycl(const u128& r) { return (u32)r.hi; }
    static u32 unpack(const u128& r) { return (u32)(r.hi >> 32); }
    static u32 word(u32 address) { return address; }
};

TEST_F(Mesh, StripOf300VerticesInBatchesOf218) {
    u32 m = make(func_002B38F0, 300), chain = new_chain(256);
    ASSERT_EQ(MeshItem::batch_size.get(ctx(), m), 218);
    u32 positions = VertexStream::stream0.get(ctx(), m), flags = VertexStream::stream4.get(ctx(), m);
    ASSERT_NE(flags, 0u);  // the vertex count allocated the flag stream
    run(ctx(), func_002B35B0, m, chain);
    std::vector<Batch> b = batches(chain);
    // A strip batch repeats the last two vertices of the one before, so that no triangle is lost
    // at the seam. 218 advances by 216, which leaves 300 - 216 = 84 for the second batch.
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].tag & 0x7FFF, 218u);
    EXPECT_EQ(b[0].tag >> 15, 0x1002400000008000ull >> 15);  // the rest of the tag kept
    ASSERT_EQ(b[0].refs.size(), 2u);
    EXPECT_EQ(ref_address(b[0].refs[0]), positions);
    // 218 is rounded up to a multiple of 4 for the transfer only; the GIF tag still says 218.
    EXPECT_EQ(ref_qwc(b[0].refs[0]), 220u);
    EXPECT_EQ(stcycl(b[0].refs[0]), 0x01000101u);
    EXPECT_EQ(unpack(b[0].refs[0]), 0x6C008001u + (220u << 16));
    EXPECT_EQ(ref_address(b[0].refs[1]), flags);
    // Flags take 8 bytes per vertex, so 220 of them fill 110 quadwords.
    EXPECT_EQ(ref_qwc(b[0].refs[1]), 110u);
    EXPECT_EQ(unpack(b[0].refs[1]), 0x7D00C001u + (220u << 16));
    EXPECT_EQ(b[1].tag & 0x7FFF, 84u);
    EXPECT_EQ(ref_address(b[1].refs[0]), positions + 216 * 16);
    EXPECT_EQ(ref_qwc(b[1].refs[0]), 84u);
    EXPECT_EQ(ref_address(b[1].refs[1]), flags + 216 * 8);
    EXPECT_EQ(unpack(b[1].refs[1]), 0x7D00C001u + (84u << 16));
    // The program call: MSCAL first, MSCAL common, MSCAL class, NOP.
    u32 first = ld<u32>(ctx(), 0x004B2350), klass = ld<u32>(ctx(), 0x004B2468);
    // VIF codes run from the low word up, so the first program sits in the lowest 32 bits and the
    // common one in the next.
    EXPECT_TRUE(qword_is(b[0].program, (u64)(0x14000000 | 0x0A0) << 32 | (0x14000000 | first), 0x14000000 | klass));
    // The builder writes each loop count into the mesh's own tag, so the field holds 84
    // afterwards. Comparisons of that tag have to leave out the low 15 bits.
    EXPECT_EQ(VertexStream::gif_tag_bits.get(ctx(), m) & 0x7FFF, 84u);  // left at the last batch
}

TEST_F(Mesh, ShortStripsAndSingleSprites) {
    u32 three = make(func_002B38F0, 3), chain = new_chain(64);
    run(ctx(), func_002B35B0, three, chain);
    std::vector<Batch> b = batches(chain);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].tag & 0x7FFF, 3u);
    // Three vertices are still sent as four, while the loop count above stays 3.
    EXPECT_EQ(unpack(b[0].refs[0]) >> 16 & 0xFF, 4u);
    u32 two = make(func_002B38F0, 2);
    chain = new_chain(64);
    run(ctx(), func_002B35B0, two, chain);
    // Two vertices make no triangle, so the chain stays empty, without even a program call.
    EXPECT_EQ(chain_used(chain), 0u);
    // One sprite: one batch of r = 4; its S/T stream carries NUM r but 8 r x 2 bytes.
    u32 sprite = make(func_002B1ED0, 1);
    chain = new_chain(64);
    run(ctx(), func_002B1BF0, sprite, chain);
    b = batches(chain);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(b[0].refs.size(), 4u);
    // One sprite is drawn, although its streams are padded to four elements.
    EXPECT_EQ(b[0].tag & 0x7FFF, 1u);
    EXPECT_EQ(unpack(b[0].refs[0]), 0x6C008001u + (8u << 16));   // 2 positions per sprite
    // Writes two quadwords and skips two. Each sprite thus gets a record of four quadwords, with
    // the later streams filling the gaps.
    EXPECT_EQ(stcycl(b[0].refs[0]), 0x01000204u);
    EXPECT_EQ(unpack(b[0].refs[1]), 0x6C008003u + (4u << 16));
    EXPECT_EQ(ref_qwc(b[0].refs[1]), 4u);                         // 64 bytes
    EXPECT_EQ(unpack(b[0].refs[2]), 0x6E00C004u + (4u << 16));
    EXPECT_EQ(ref_qwc(b[0].refs[2]), 1u);                         // four colours
    EXPECT_EQ(unpack(b[0].refs[3]), 0x7D00C001u + (4u << 16));
    EXPECT_EQ(stcycl(b[0].refs[3]), 0x01000104u);
}

TEST_F(Mesh, QuadMeshOf29InBatchesOf28) {
    u32 quad = make(func_002B2ED0, 29);
    EXPECT_EQ(MeshItem::batch_size.get(ctx(), quad), 48);  // SpriteMesh's record until selected
    // Calls the program selection through the virtual table, at slot offset 32. Until then the
    // quad mesh has the batch size its base constructor chose.
    vcall(ctx(), quad, 0, 32, 0u, 0x8000u);
    EXPECT_EQ(MeshItem::batch_size.get(ctx(), quad), 28);
    EXPECT_EQ(MeshItem::program_b.get(ctx(), quad), ld<u32>(ctx(), 0x004B25E0));
    u32 chain = new_chain(128);
    run(ctx(), func_002B2BF0, quad, chain);
    std::vector<Batch> b = batches(chain);
    // Quads share no vertices between batches, so the second one starts at element 28 and holds
    // the single one left.
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].tag & 0x7FFF, 28u);
    EXPECT_EQ(b[1].tag & 0x7FFF, 1u);
    u32 positions = VertexStream::stream0.get(ctx(), quad);
    // Three positions of 16 bytes per element: the second batch starts 28 x 48 = 1344 bytes into
    // the stream.
    EXPECT_EQ(ref_address(b[1].refs[0]), positions + 28 * 3 * 16);
    // One element is padded to four, at three positions each: NUM is 12.
    EXPECT_EQ(unpack(b[1].refs[0]), 0x6C008001u + (12u << 16));
    EXPECT_EQ(stcycl(b[1].refs[0]), 0x01000305u);
    // Positions fill quadwords 1 to 3 of the five-quadword record, so this stream starts at 4.
    EXPECT_EQ(unpack(b[1].refs[1]), 0x6C008004u + (4u << 16));
    EXPECT_EQ(VertexStream::gif_tag_bits.get(ctx(), quad) >> 15, 0x900A400000008000ull >> 15);
    EXPECT_EQ(VertexStream::gif_regs.get(ctx(), quad), 0x424242412ull);
}

// Every builder's record: the (STCYCL, UNPACK) of each stream sent, in order, for a batch of 4.
TEST_F(Mesh, EveryBuilderSendsItsStreamsToItsRecordLayout) {
    struct Case {
        GuestFunction builder;
        bool strip;
        std::vector<std::pair<u32, u32>> codes;  // NUM of the batch (4 per element per vertex) added below
    };
    // M has the UNPACK mask bit set and, in many rows, aims at the same quadword as the positions,
    // so it has to follow them: an unmasked position write would cover what it stored. R lacks the
    // address, which the rows add as 217, 225 or 241.
    const u32 M = 0x7D00C001, R = 0x6D00C000;
    const Case cases[] = {
        {func_002B3280, true, {{0x01000202, 0x6C008001}, {0x01000101, R + 217}}},
        {func_002B35B0, true, {{0x01000101, 0x6C008001}, {0x01000101, M}}},
        {func_002B39D0, true, {{0x01000101, 0x6C008001}, {0x01000101, M}}},
        {func_002B3D00, true, {{0x01000102, 0x6C008001}, {0x01000102, 0x6E00C002}, {0x01000102, M}}},
        {func_002B4180, true, {{0x01000102, 0x6C008001}, {0x01000102, 0x6E00C002}, {0x01000102, M}}},
        {func_002B4510, true, {{0x01000203, 0x6C008001}, {0x01000103, 0x6E00C003}, {0x01000101, R + 217}}},
        {func_002B48A0, true, {{0x01000103, 0x6C008001}, {0x01000103, 0x64008002}, {0x01000103, 0x6E00C003}, {0x01000103, M}}},
        {func_002B4D80, true, {{0x01000103, 0x6C008001}, {0x01000103, 0x64008002}, {0x01000103, 0x6E00C003}, {0x01000103, M}}},
        {func_002B5170, true, {{0x01000204, 0x6C008001}, {0x01000104, 0x64008003}, {0x01000104, 0x6E00C004}, {0x01000101, R + 225}}},
        {func_002B5560, true, {{0x01000103, 0x6C008001}, {0x01000103, 0x6D008002}, {0x01000103, 0x64008003}, {0x01000103, M}}},
        {func_002B5A40, true, {{0x01000103, 0x6C008001}, {0x01000103, 0x6D008002}, {0x01000103, 0x64008003}, {0x01000103, M}}},
        {func_002B5E30, true, {{0x01000205, 0x6C008001}, {0x01000205, 0x6D008003}, {0x01000105, 0x64008005}, {0x01000101, R + 241}}},
        {func_002B64D0, true, {{0x01000101, 0x6C008001}, {0x01000101, M}}},
        {func_002B6BA0, true, {{0x01000102, 0x6C008001}, {0x01000102, 0x6D008002}, {0x01000102, M}}},
        {func_002B6F30, true, {{0x01000204, 0x6C008001}, {0x01000204, 0x6D008003}, {0x01000101, R + 241}}},
        {func_002B1BF0, false, {{0x01000204, 0x6C008001}, {0x01000104, 0x6C008003}, {0x01000104, 0x6E00C004}, {0x01000104, M}}},
        {func_002B2BF0, false, {{0x01000305, 0x6C008001}, {0x01000105, 0x6C008004}, {0x01000105, 0x6E00C005}, {0x01000105, M}}},
    };
    for (const Case& c : cases) {
        // A mesh with every stream: 2 elements per vertex in streams 0 and 1, 1 in the others.
        u32 m = mem(224);
        run(ctx(), func_0029FE20, m);
        const GuestFunction alloc[5] = {func_002A2F00, func_002A2E40, func_002A2D80, func_002A2CC0, func_002A2BE0};
        // Storage address 0 with a last argument of 1 makes each function allocate; the order of
        // the array follows the stream numbers 0 to 4. Eight vertices are more than the four
        // drawn.
        for (u32 k = 0; k < 5; ++k) run(ctx(), alloc[k], m, 0u, 8u, k < 2 ? 2u : 1u, 1u);
        st<u16>(ctx(), m + 28, 4);
        // Both sizes hold the four vertices in a single batch; strips get two more because of
        // their overlap.
        MeshItem::batch_size.set(ctx(), m, c.strip ? 6 : 4);
        // Two of the builders take the flag address from this field, which is why their rows
        // expect R + 241.
        PaletteStripMesh::flag_region.set(ctx(), m, 241);
        u32 chain = new_chain(64);
        run(ctx(), c.builder, m, chain);
        std::vector<Batch> b = batches(chain);
        ASSERT_EQ(b.size(), 1u);
        ASSERT_EQ(b[0].refs.size(), c.codes.size());
        for (size_t i = 0; i < c.codes.size(); ++i) {
            u32 num = unpack(b[0].refs[i]) >> 16 & 0xFF;
            EXPECT_EQ(stcycl(b[0].refs[i]), c.codes[i].first) << i;
            // NUM is masked out here because it depends on the elements per vertex set above, not
            // on the record layout. It is checked separately as 4 or 8.
            EXPECT_EQ(unpack(b[0].refs[i]) & 0xFF00FFFF, c.codes[i].second) << i;
            EXPECT_TRUE(num == 4 || num == 8) << num;
        }
    }
}

TEST_F(Mesh, BatchSizesThatNeverAdvanceAndMissingStreamsDrawNothing) {
    u32 strip = make(func_002B38F0, 10), sprite = make(func_002B1ED0, 10);
    // A strip advances by its batch size less two, so 0, 1 and 2 would give a step of zero or
    // less. The builder has to refuse them or it would never finish.
    for (s32 batch : {0, 1, 2}) {
        MeshItem::batch_size.set(ctx(), strip, batch);
        u32 chain = new_chain(16);
        run(ctx(), func_002B35B0, strip, chain);
        EXPECT_EQ(chain_used(chain), 0u) << batch;
    }
    // Sprites have no overlap, so for them 0 is the size that makes no progress.
    MeshItem::batch_size.set(ctx(), sprite, 0);
    u32 chain = new_chain(16);
    run(ctx(), func_002B1BF0, sprite, chain);
    EXPECT_EQ(chain_used(chain), 0u);
    // The null set gives a batch size of 0 too.
    vcall(ctx(), strip, 0, 32, 0u, 0xFFFFu);
    run(ctx(), func_002B35B0, strip, chain);
    EXPECT_EQ(chain_used(chain), 0u);
    // Streams without storage: nothing, until external storage is bound.
    u32 bare = make(func_002B4C60, 0);
    EXPECT_EQ(VertexStream::owned.get(ctx(), bare), 0u);
    // Sets eight vertices through slot 28. The vertex count is now non-zero, so the empty chain
    // below comes from the missing streams.
    vcall(ctx(), bare, 0, 28, 0u, 8u);  // allocates the flag stream only
    chain = new_chain(64);
    run(ctx(), func_002B48A0, bare, chain);
    EXPECT_EQ(chain_used(chain), 0u);
    // One piece of storage serves all three streams, since the test looks at the tags and not at
    // the data. The last argument 0 binds it as external.
    u32 storage = mem(1024);
    run(ctx(), func_002A2F00, bare, storage, 8u, 1u, 0u);
    run(ctx(), func_002A2D80, bare, storage, 8u, 1u, 0u);
    run(ctx(), func_002A2CC0, bare, storage, 8u, 1u, 0u);
    run(ctx(), func_002B48A0, bare, chain);
    EXPECT_EQ(batches(chain).size(), 1u);
}


TEST_F(Mesh, ProgramSetsByMode) {
    const u32 common = 0x0A0;
    u32 m = make(func_002B38F0, 0);
    struct Case {
        u32 mode;
        s32 batch;
        u32 klass_word;
    };
    // Modes 0 and 0x8001 give the first set, with 218 vertices per batch; 1, 0x8002 and 0x8003
    // give the secondary set with 198. Having both kinds in turn shows that a selection replaces
    // the earlier one.
    const Case cases[] = {{0x8002, 198, 0x004B24A8}, {1, 198, 0x004B24A8}, {0x8001, 218, 0x004B2468},
                          {0x8003, 198, 0x004B24A8}, {0, 218, 0x004B2468}};
    for (Case c : cases) {
        vcall(ctx(), m, 0, 32, 0u, c.mode);
        EXPECT_EQ(MeshItem::batch_size.get(ctx(), m), c.batch) << c.mode;
        EXPECT_EQ(MeshItem::program_b.get(ctx(), m), ld<u32>(ctx(), c.klass_word));
    }
    // Class programs from the resident limit on carry their image.
    st<u32>(ctx(), 0x004B2320, 0x100);
    // Selects again after the limit was changed, since the image address and size are stored
    // during selection.
    vcall(ctx(), m, 0, 32, 0u, 0u);
    EXPECT_EQ(MeshItem::image_address.get(ctx(), m), ld<u32>(ctx(), 0x0050012C));
    EXPECT_EQ(MeshItem::image_size.get(ctx(), m), ld<u32>(ctx(), 0x004B21A0));
    // A mode the class does not know must leave the last selection standing, unlike 0xFFFF below,
    // which clears the batch size to 0 and points both programs at the common one.
    vcall(ctx(), m, 0, 32, 0u, 0x8004u);  // outside the sets: unchanged
    EXPECT_EQ(MeshItem::batch_size.get(ctx(), m), 218);
    vcall(ctx(), m, 0, 32, 0u, 0xFFFFu);
    EXPECT_EQ(MeshItem::batch_size.get(ctx(), m), 0);
    EXPECT_EQ(MeshItem::program_a.get(ctx(), m), common);
    EXPECT_EQ(MeshItem::program_b.get(ctx(), m), common);
    // SpriteMesh has no secondary set.
    u32 sprite = make(func_002B1ED0, 4);
    vcall(ctx(), sprite, 0, 32, 0u, 0x8002u);
    // Mode 0x8002 would change a strip to 198, but the sprite keeps its only set and its 48 per
    // batch.
    EXPECT_EQ(MeshItem::batch_size.get(ctx(), sprite), 48);
    EXPECT_EQ(MeshItem::program_a.get(ctx(), sprite), ld<u32>(ctx(), 0x004B23E0));
}

TEST_F(Mesh, FlagRegionsOfThePaletteClasses) {
    u32 a = make(func_002B6130, 0);
    EXPECT_EQ(PaletteStripMesh::flag_region.get(ctx(), a), 241u);
    EXPECT_EQ(MeshItem::batch_size.get(ctx(), a), 46);
    // A value that no selection stores, so the checks after it can tell whether the field was
    // written.
    PaletteStripMesh::flag_region.set(ctx(), a, 7);
    vcall(ctx(), a, 0, 32, 0u, 0xFFFFu);
    // The null set clears the batch size but does not touch the flag region.
    EXPECT_EQ(PaletteStripMesh::flag_region.get(ctx(), a), 7u);
    u32 prmode = make(func_002B7730, 0);
    EXPECT_EQ(PaletteStripMesh::flag_region.get(ctx(), prmode), 221u);
    EXPECT_EQ(MeshItem::batch_size.get(ctx(), prmode), 42);
    EXPECT_EQ(VertexStream::gif_tag_bits.get(ctx(), prmode) >> 15, 0x400E400000008000ull >> 15);
    EXPECT_EQ(VertexStream::gif_regs.get(ctx(), prmode), 0x412Eu);
    PaletteStripMesh::flag_region.set(ctx(), prmode, 7);
    vcall(ctx(), prmode, 0, 32, 0u, 0x1234u);  // any mode: 221
    EXPECT_EQ(PaletteStripMesh::flag_region.get(ctx(), prmode), 221u);
    u32 b = make(func_002B6B50, 0);  // derived: the base's set until its own selection runs
    EXPECT_EQ(MeshItem::program_b.get(ctx(), b), ld<u32>(ctx(), 0x004B25A8));
    EXPECT_EQ(VertexStream::vtable.get(ctx(), b), 0x004DB5D0u);
    vcall(ctx(), b, 0, 32, 0u, 0x8000u);
    EXPECT_EQ(MeshItem::program_b.get(ctx(), b), ld<u32>(ctx(), 0x004B25B0));
    // Its own selection also moves the flags, to 225 from the 241 used by the base class.
    EXPECT_EQ(PaletteStripMesh::flag_region.get(ctx(), b), 225u);
}

TEST_F(Mesh, ConstructorsOfTheFamily) {
    struct Case {
        GuestFunction ctor;
        u32 table, link;
        // Elements per vertex for streams 0 to 3. The stream must be allocated exactly where this
        // is not 0.
        u8 units[4];  // 0: no stream
        u64 tag;
    };
    const Case cases[] = {
        {func_002B38F0, 0x004DB210, 0x004DB238, {1, 0, 0, 0}, 0x1002400000008000ull},
        {func_002B4080, 0x004DB290, 0x004DB2B8, {1, 0, 0, 1}, 0x2006400000008000ull},
        {func_002B4C60, 0x004DB350, 0x004DB378, {1, 0, 1, 1}, 0x300E400000008000ull},
        {func_002B5920, 0x004DB410, 0x004DB438, {1, 1, 1, 0}, 0x300E400000008000ull},
        {func_002B6810, 0x004DB550, 0x004DB578, {1, 0, 0, 0}, 0x300E400000008000ull},
        {func_002B34F0, 0x004DB1D0, 0x004DB1F8, {2, 0, 0, 0}, 0x1002400000008000ull},
        {func_002B47C0, 0x004DB310, 0x004DB338, {2, 0, 0, 1}, 0x2006400000008000ull},
        {func_002B5460, 0x004DB3D0, 0x004DB3F8, {2, 0, 1, 1}, 0x300E400000008000ull},
        {func_002B6130, 0x004DB490, 0x004DB4B8, {2, 2, 1, 0}, 0x300E400000008000ull},
        {func_002B71F0, 0x004DB650, 0x004DB678, {2, 2, 0, 0}, 0x300E400000008000ull},
        {func_002B73D0, 0x004DB690, 0x004DB6B8, {1, 1, 0, 0}, 0x300E400000008000ull},
    };
    const u32 family[] = {0x004DB210, 0x004DB290, 0x004DB350, 0x004DB410, 0x004DB550, 0x004DB250, 0x004DB1D0,
                          0x004DB2D0, 0x004DB310, 0x004DB390, 0x004DB3D0, 0x004DB450, 0x004DB490, 0x004DB610,
                          0x004DB650, 0x004DB710, 0x004DB590, 0x004DB690, 0x004DB5D0, 0x004DB6D0};
    for (u32 table : family) {
        slot(table, 28, FN_VERTEX_COUNT);
        // Filled in before the first mesh is made. Slot 32 is written only where it is still 0, so
        // selection functions already in place stay.
        if (ld<u32>(ctx(), table + 32) == 0) slot(table, 32, FN_RECORDER);
    }
    for (const Case& c : cases) {
        // 0x10005 must act as 5, which the stored vertex count confirms at the end of the loop.
        u32 m = make(c.ctor, 0x10005);  // the low 16 bits count
        EXPECT_EQ(VertexStream::vtable.get(ctx(), m), c.table);
        EXPECT_EQ(MeshItem::link_table.get(ctx(), m), c.link);
        for (u32 k = 0; k < 4; ++k) {
            u32 storage = ld<u32>(ctx(), m + 8 + 4 * k);
            EXPECT_EQ(storage != 0, c.units[k] != 0) << k;
            if (c.units[k]) {
                EXPECT_EQ(ld<u8>(ctx(), m + 40 + k), c.units[k]);
                // Five vertices with one element each round up to 8, and with two each 10 rounds
                // up to 12.
                EXPECT_EQ(ld<u16>(ctx(), m + 30 + 2 * k), c.units[k] == 2 ? 12 : 8);  // 5 or 10, rounded to 4
            }
        }
        EXPECT_EQ(VertexStream::gif_tag_bits.get(ctx(), m) >> 15, c.tag >> 15);
        EXPECT_EQ(VertexStream::vertex_count.get(ctx(), m), 5);
    }
}

TEST_F(Mesh, AlternateTagWordOfTheStripClasses) {
    u32 m = make(func_002B38F0, 0);
    // Together 0x3002C000. Shifted down by 15, the primitive field holds type 5, where the main
    // tag of the class has type 4.
    EXPECT_EQ(StripMesh::alternate_tag.get(ctx(), m), 0x30024000u | 0x00028000u);  // set by the constructor
    run(ctx(), func_002B3840, m, 0x40u);
    EXPECT_EQ(VertexStream::gif_tag_bits.get(ctx(), m) >> 47 & 0x7FF, 0x044u);
    // The attribute 0x40 lands at bit 15 of the upper word: 0x10024000 + 0x200000 = 0x10224000.
    EXPECT_EQ(VertexStream::gif_tag_high.get(ctx(), m), 0x10224000u);
    // The alternate tag takes the same attribute, 0x3002C000 + 0x200000, and keeps its own type.
    EXPECT_EQ(StripMesh::alternate_tag.get(ctx(), m), 0x3022C000u);
    run(ctx(), func_002B3800, m, 0x7FFu);
    // Clearing all eleven bits still leaves type 4, so callers can pass a full mask without
    // changing what is drawn.
    EXPECT_EQ(VertexStream::gif_tag_bits.get(ctx(), m) >> 47 & 0x7FF, 0x004u);  // the type stays
    u32 t = make(func_002B4C60, 0);
    run(ctx(), func_002B4BB0, t, 0x40u);
    // The top four bits are the register count, 4 here against 3 in the main tag of this class.
    EXPECT_EQ(StripMesh::alternate_tag.get(ctx(), t) >> 28, 4u);
}

TEST_F(Mesh, PaletteOfTwelveMatrices) {
    u32 m = make(func_002B3C40, 0);
    u32 matrices = mem(13 * 64);
    // Every word gets a value of its own, so a matrix sent twice or out of order would show below.
    for (u32 i = 0; i < 13 * 16; ++i) st<u32>(ctx(), matrices + 4 * i, 0x100 + i);
    // One matrix more than the palette holds. The thirteenth is ignored: the count stays 12 and
    // the last entry still points at matrix 11.
    for (u32 i = 0; i < 13; ++i) run(ctx(), func_002B62F0, m, matrices + 64 * i);
    EXPECT_EQ(PaletteStripMesh::count.get(ctx(), m), 12);
    EXPECT_EQ(ld<u32>(ctx(), m + 160 + 44), matrices + 64 * 11);
    u32 chain = new_chain(64);
    run(ctx(), func_002B6230, m, chain);
    std::vector<u128> q = chain_qwords(chain);
    // Two tag quadwords and 12 matrices of 4 quadwords each.
    ASSERT_EQ(q.size(), 50u);
    EXPECT_TRUE(qword_is(q[0], 0x10000000, 0x1000000000000000ull));  // NOP, FLUSHE
    EXPECT_TRUE(qword_is(q[1], 0x10000030, 0x6C30002301000101ull));
    // Quadword i starts with word 4 x i of the source, so the matrices follow one another without
    // gaps.
    for (u32 i = 0; i < 48; ++i) EXPECT_EQ((u32)q[2 + i].lo, 0x100 + 4 * i);
    u32 empty = make(func_002B3C40, 0), chain2 = new_chain(8);
    run(ctx(), func_002B6230, empty, chain2);
    // An empty palette writes nothing at all, not even the FLUSHE.
    EXPECT_EQ(chain_used(chain2), 0u);
}

TEST_F(Mesh, DestroyingTheFirstOfAListDeletesTheRest) {
    slot(0x004DB098, 8, 0x002B1FC0);  // SpriteMesh's list-link view
    u32 a = make(func_002B1ED0, 4), b = make(func_002B1ED0, 4), c = make(func_002B1ED0, 4);
    // List links point 64 bytes into the next mesh, at its list-link view, not at its start.
    MeshItem::next.set(ctx(), a, b + 64);
    MeshItem::next.set(ctx(), b, c + 64);
    g_freed.clear();
    // The flag is -1 when read as signed and does not free a itself, whereas 1 further down frees
    // the object. The rest of the list is deleted either way.
    EXPECT_EQ(run(ctx(), func_002B1E60, a, 0xFFFFFFFFu), a);
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), b), g_freed.end());
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), c), g_freed.end());
    EXPECT_EQ(std::find(g_freed.begin(), g_freed.end(), a), g_freed.end());
    EXPECT_EQ(VertexStream::vtable.get(ctx(), a), 0x004DB070u);
    u32 alone = make(func_002B38F0, 4);
    g_freed.clear();
    run(ctx(), func_002B3880, alone, 1u);
    // The object's own storage goes last, after whatever the destructor released for it.
    EXPECT_EQ(g_freed.back(), alone);
    EXPECT_EQ(VertexStream::vtable.get(ctx(), alone), 0x004DB510u);  // StripMesh's destructor ran
    EXPECT_EQ(run(ctx(), func_002B6330, 0u, 1u), 0u);
    // The thunk of a family class reaches its destructor from the list-link view.
    u32 thunked = make(func_002B4C60, 4);
    g_freed.clear();
    // The thunk is given the address of the view and has to step back 64 bytes, or the freed
    // address would not be the mesh.
    run(ctx(), func_002B4D70, thunked + 64, 1u);
    EXPECT_EQ(g_freed.back(), thunked);
}

TEST_F(Mesh, PrmodeClassDrawsBetweenItsPrmodeContPackets) {
    // Builds the two PRMODECONT packets, with value 0 and then 1, at the fixed addresses the mesh
    // draws from; this has to come before the builder runs.
    run(ctx(), func_002B2050, 0x005395F0u, 0u);
    run(ctx(), func_002B2050, 0x00539630u, 1u);
    u32 m = make(func_002B7730, 4), chain = new_chain(128);
    run(ctx(), func_002B7580, m, chain);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_GE(q.size(), 8u);
    EXPECT_TRUE(qword_is(q[2], 0, 0x1A));  // PRMODECONT 0
    EXPECT_TRUE(qword_is(q[3], 0x10000001, 0x6C01005901000101ull));
    // With PRMODECONT at 0 the GS takes its drawing attributes from PRMODE instead of PRIM, so the
    // switch and this packet must precede the batches.
    EXPECT_TRUE(qword_is(q[4], 0x01C, 27));  // the PRMODE pair: the PRIM attributes
    EXPECT_TRUE(qword_is(q[5], 0x10000001, 0x6C01800001000101ull));  // the batches
    // Setting it back to 1 at the very end lets later primitives use their PRIM attributes again.
    EXPECT_TRUE(qword_is(q[q.size() - 1], 1, 0x1A));  // PRMODECONT 1
}

// The double-buffered block: channels switch and copy once per published frame.
class Buffered : public RenderStateTest {
protected:
    u32 block = 0;
    // n is the number of elements and q the number of quadwords per element in channel 0. The
    // object takes 32 bytes and its constructor allocates the buffers apart from it.
    void init(u32 n, u32 q) {
        block = mem(32);
        run(ctx(), func_002B8D70, block, n, q);
    }
    u32 base(u32 c) { return ld<u32>(ctx(), block + 12 + 4 * c); }
};

TEST_F(Buffered, LayoutOfTheFourChannels) {
    init(5, 3);
    EXPECT_EQ(DoubleBufferedBlock::capacity2.get(ctx(), block), 8);
    EXPECT_EQ(DoubleBufferedBlock::capacity3.get(ctx(), block), 6);
    // Each channel has two buffers: 2 x 5 x 48 = 480 bytes, 2 x 5 x 16 = 160, 2 x 8 x 4 = 64 and 2
    // x 6 x 8 = 96, together 800. The base addresses below are the running sums.
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 800u);
    u32 all = DoubleBufferedBlock::allocation.get(ctx(), block);
    EXPECT_EQ(base(0), all);
    EXPECT_EQ(base(1), all + 480);
    EXPECT_EQ(base(2), all + 640);
    EXPECT_EQ(base(3), all + 704);
    for (u32 b = 0; b < 2; ++b)
        for (u32 e = 0; e < 5; ++e) EXPECT_EQ(ld<u16>(ctx(), base(3) + 48 * b + 8 * e + 6) & 0x8000, 0x8000) << b << e;
    g_fail_bytes = 800;
    EXPECT_DEATH(init(5, 3), "func_002B8D70: the game heap has no block of 800 bytes");
}

TEST_F(Buffered, FirstWriteAfterADrawSwitchesAndCopiesOnce) {
    init(5, 3);
    u32 v = mem(16);
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), v + 4 * k, 1.0f + (f32)k);
    run(ctx(), func_002B8BB0, block, 2u, v);
    // producer has one bit per channel, naming the buffer being written. Bit 0 set means channel 0
    // now writes its second buffer.
    EXPECT_EQ(DoubleBufferedBlock::producer.get(ctx(), block), 1);
    EXPECT_EQ(calls_to(0x00127218).size(), 1u);
    // The call gets destination, source and length. All 240 bytes are carried over before the
    // write, so the elements not written keep their values in the new buffer.
    EXPECT_EQ(calls_to(0x00127218)[0].a[0], base(0) + 240);
    EXPECT_EQ(calls_to(0x00127218)[0].a[1], base(0));
    EXPECT_EQ(calls_to(0x00127218)[0].a[2], 240u);
    run(ctx(), func_002B8BB0, block, 2u, v);
    EXPECT_EQ(calls_to(0x00127218).size(), 1u);  // the same buffer again
    u32 element = base(0) + 240 + 2 * 48;
    EXPECT_EQ(ld_f(ctx(), element + 8), 3.0f);
    // Readers read the producer buffer and never switch.
    u32 out = mem(16);
    run(ctx(), func_002B8CA0, out, block, 2u);
    EXPECT_EQ(ld_f(ctx(), out + 4), 2.0f);
    // After a publish (the meshes' refresh does it) the next write to channel 1 copies n x 16 bytes.
    DoubleBufferedBlock::published.set(ctx(), block, DoubleBufferedBlock::producer.get(ctx(), block));
    run(ctx(), func_002B8820, block, 0u, v);
    std::vector<Call> copies = calls_to(0x00127218);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1].a[1], base(1));
    EXPECT_EQ(copies[1].a[0], base(1) + 80);
    EXPECT_EQ(copies[1].a[2], 80u);
    // Bit 0 remains from the first write and bit 1 is new: 1 | 2 = 3.
    EXPECT_EQ(DoubleBufferedBlock::producer.get(ctx(), block), 3);
}

TEST_F(Buffered, ElementWritersAndReaders) {
    init(5, 3);
    u32 in = mem(16), out = mem(16);
    st_f(ctx(), in, 4.0f);
    st_f(ctx(), in + 4, 2.0f);
    run(ctx(), func_002B88F0, block, 1u, in);
    // Second buffer at 240, element 1 at 48, and the second quadword of the element at 16.
    u32 corners = base(0) + 240 + 48 + 16;
    // A size of 4 x 2 is stored as corners around the centre, so the reader below gives back the
    // half sizes 2 and 1, not what was written.
    const f32 want[4] = {-2.0f, -1.0f, 2.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), corners + 4 * k), want[k]);
    run(ctx(), func_002B8A10, out, block, 1u);
    EXPECT_EQ(ld_f(ctx(), out), 2.0f);
    EXPECT_EQ(ld_f(ctx(), out + 4), 1.0f);
    st_f(ctx(), in, 0.0f);
    run(ctx(), func_002B8620, block, 1u, in);
    u32 rotation = corners + 16;
    EXPECT_EQ(ld<u32>(ctx(), rotation), f2u(1.0f));
    EXPECT_EQ(ld<u32>(ctx(), rotation + 4), f2u(0.0f));
    // Compared as bits because -0.0 equals 0.0 as a float; the negated sine of angle 0 must keep
    // its sign.
    EXPECT_EQ(ld<u32>(ctx(), rotation + 8), f2u(-0.0f));
    EXPECT_EQ(ld<u32>(ctx(), rotation + 12), f2u(1.0f));
    st<u32>(ctx(), in, 0xABCD);
    run(ctx(), func_002B8A90, block, 4u, in);
    run(ctx(), func_002B8B70, out, block, 4u);
    EXPECT_EQ(ld<u32>(ctx(), out), 0xABCDu);
    // Visible flag: bit 15 of the halfword +6, the other bits kept.
    u32 halfword = base(3) + 48 + 3 * 8 + 6;  // channel 3 switched to its second buffer
    u16 before = ld<u16>(ctx(), base(3) + 3 * 8 + 6);  // copied over by the switch
    EXPECT_EQ(before & 0x8000, 0x8000);  // every element starts off
    st<u8>(ctx(), in, 1);
    run(ctx(), func_002B8730, block, 3u, in);
    // Writing 1 clears bit 15, so a set bit means the element is hidden.
    EXPECT_EQ(ld<u16>(ctx(), halfword), before & 0x7FFF);
    st<u16>(ctx(), halfword, 0x1234);
    st<u8>(ctx(), in, 0);
    run(ctx(), func_002B8730, block, 3u, in);
    // Writing 0 sets the bit again: 0x1234 | 0x8000 = 0x9234.
    EXPECT_EQ(ld<u16>(ctx(), halfword), 0x9234);
}

TEST_F(Buffered, IndexesOfNOrMoreAreIgnored) {
    init(5, 3);
    u32 in = mem(16), out = mem(16);
    // Filled with ones, so the 0 expected below shows that a refused read still stores a result.
    st<u32>(ctx(), out, 0xFFFFFFFF);
    ::testing::internal::CaptureStderr();
    run(ctx(), func_002B8BB0, block, 5u, in);
    run(ctx(), func_002B8A90, block, 0xFFFFFFFFu, in);
    run(ctx(), func_002B8B70, out, block, 5u);
    ::testing::internal::GetCapturedStderr();
    // The index is checked before the buffer switch. Otherwise a refused write would still flip
    // the channel and copy it.
    EXPECT_EQ(DoubleBufferedBlock::producer.get(ctx(), block), 0);  // no switch
    EXPECT_TRUE(calls_to(0x00127218).empty());
    EXPECT_EQ(ld<u32>(ctx(), out), 0u);
    g_freed.clear();
    u32 all = DoubleBufferedBlock::allocation.get(ctx(), block);
    // Each destructor gets a fresh block, since it leaves the count and the first base at 0. Flag
    // 0 makes the buffers the last thing freed.
    for (GuestFunction destroy : {func_002B82A0, func_002B8CF0}) {
        init(4, 2);
        all = DoubleBufferedBlock::allocation.get(ctx(), block);
        run(ctx(), destroy, block, 0u);
        EXPECT_EQ(g_freed.back(), all);
        EXPECT_EQ(DoubleBufferedBlock::count.get(ctx(), block), 0);
        EXPECT_EQ(base(0), 0u);
    }
}

TEST_F(Buffered, MeshesPublishAndBuildFromTheProducerBuffers) {
    struct Case {
        GuestFunction ctor, refresh, destroy;
        u32 q, table;
    };
    const Case cases[] = {{func_002B8160, func_002B7FA0, func_002B80B0, 3, 0x004DB7F0},
                          {func_002B84E0, func_002B8320, func_002B8430, 2, 0x004DB830}};
    for (const Case& c : cases) {
        u32 m = mem(144);
        run(ctx(), c.ctor, m, 6u);
        // The double-buffered block is embedded in the mesh at offset 112 and is not allocated
        // separately.
        u32 b = m + 112;
        EXPECT_EQ(VertexStream::vtable.get(ctx(), m), c.table);
        EXPECT_EQ(DoubleBufferedBlock::qwords.get(ctx(), b), c.q);
        // Before any write the mesh draws from the first buffer.
        EXPECT_EQ(VertexStream::stream0.get(ctx(), m), DoubleBufferedBlock::base0.get(ctx(), b));
        EXPECT_EQ(VertexStream::vertex_count.get(ctx(), m), 6);
        // Write into channel 0: it switches to buffer 1; the refresh points the stream there.
        u32 v = mem(16);
        run(ctx(), func_002B8BB0, b, 0u, v);
        vcall(ctx(), m, 0, 32, 0u, 0x8000u);
        u32 chain = new_chain(128);
        run(ctx(), c.refresh, m, chain);
        // Six elements of q quadwords: the second buffer starts 288 bytes on for the first class
        // and 192 for the other.
        u32 buffer1 = DoubleBufferedBlock::base0.get(ctx(), b) + 6 * c.q * 16;
        EXPECT_EQ(VertexStream::stream0.get(ctx(), m), buffer1);
        // The refresh marks the buffer as published, so the next write moves to the other one and
        // leaves the data that the chain refers to.
        EXPECT_EQ(DoubleBufferedBlock::published.get(ctx(), b), DoubleBufferedBlock::producer.get(ctx(), b));
        std::vector<u128> q = chain_qwords(chain);
        ASSERT_GE(q.size(), 3u);
        // The first two quadwords are the GIF tag's DMA tag and the tag itself, so the first REF
        // is the third.
        EXPECT_EQ((u32)(q[2].lo >> 32), buffer1);  // the position stream's REF
        // The destructor releases the block's allocation and runs the base.
        g_freed.clear();
        u32 all = DoubleBufferedBlock::allocation.get(ctx(), b);
        EXPECT_EQ(run(ctx(), c.destroy, m, 1u), m);
        EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), all), g_freed.end());
        // The buffers are freed along the way and the mesh itself last, as flag 1 asks.
        EXPECT_EQ(g_freed.back(), m);
    }
}

}  // namespace
