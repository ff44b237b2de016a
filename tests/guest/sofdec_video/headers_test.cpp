// The video decoder's header layer: the header driver over a Sj buffer, the sequence, GOP,
// sequence end and user data parsers with their checks, the extensions and the picture header.
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
// The first three entries run in this order: func_00271748, then func_002719B0 to lay decoder
// records out in a work area, then func_00271BE0 to take one of them. func_0026C880 reads headers
// from a Sj buffer, while the single parsers take the record and an address and return the address
// where they stopped.
GUEST_DECLARE2(func_00271748, 0x00271748, 0x00274698);
GUEST_DECLARE2(func_002719B0, 0x002719B0, 0x00274900);
GUEST_DECLARE2(func_00271BE0, 0x00271BE0, 0x00274B30);
GUEST_DECLARE2(func_0026C880, 0x0026C880, 0x0026F7D0);
GUEST_DECLARE2(func_0026CE00, 0x0026CE00, 0x0026FD50);
GUEST_DECLARE2(func_0026D748, 0x0026D748, 0x00270698);
GUEST_DECLARE2(func_0026DB18, 0x0026DB18, 0x00270A68);
GUEST_DECLARE2(func_00271050, 0x00271050, 0x00273FA0);
GUEST_DECLARE2(func_0026CC88, 0x0026CC88, 0x0026FBD8);
}  // namespace guest

namespace {

using namespace guest;
using namespace sofdec_test;

// The defaults describe a header that passes without an error or a warning. The members stand in
// bitstream order, so a test row lists just the leading values up to the one it spoils: {720, 480,
// 5} changes the aspect code and leaves the rest valid.
struct Sequence {
    u32 width = 720, height = 480, aspect = 2, rate = 4, bit_rate = 12500, marker = 1, vbv = 112, constrained = 0;
    bool intra_matrix = false;
};
// Without a matrix this is 32 bits of start code and 64 bits of fields, 12 bytes in all. The 64
// matrix bytes must sit between their own flag and the last bit, which is the flag of the
// non-intra matrix.
static void sequence_header(Bits& b, const Sequence& s) {
    b.code(0x1B3).put(s.width, 12).put(s.height, 12).put(s.aspect, 4).put(s.rate, 4).put(s.bit_rate, 18).put(s.marker, 1);
    b.put(s.vbv, 10).put(s.constrained, 1).put(s.intra_matrix, 1);
    if (s.intra_matrix)
        for (int i = 0; i < 64; ++i) b.put(16, 8);
    b.put(0, 1);
}
// The 4-bit value 1 after the start code is the identifier of a sequence extension. The fields
// come to 80 bits, so a parser should end 10 bytes on. chroma 1 is 4:2:0 and 2 is 4:2:2.
static void sequence_extension(Bits& b, u32 progressive = 1, u32 chroma = 1) {
    b.code(0x1B5).put(1, 4).put(0x48, 8).put(progressive, 1).put(chroma, 2).put(0, 2).put(0, 2).put(0, 12).put(1, 1);
    b.put(0, 8).put(0, 1).put(0, 2).put(0, 5);
}
// The common part is 62 bits, 8 bytes once rounded up. Type 2 adds one full_pel and f_code pair
// (66 bits) and type 3 adds two (70 bits), so both take 9 bytes. MPEG-2 wants f_code 7 and
// full_pel 0 here, hence the defaults.
static void picture_header(Bits& b, u32 tref, u32 type, u32 f_code = 7, u32 full_pel = 0) {
    b.code(0x100).put(tref, 10).put(type, 3).put(0xFFFF, 16);
    if (type == 2 || type == 3) b.put(full_pel, 1).put(f_code, 3);
    if (type == 3) b.put(full_pel, 1).put(f_code, 3);
    b.put(0, 1);
}
// Identifier 8 marks a picture coding extension. structure is 1 for a top field, 2 for a bottom
// field and 3 for a frame; top_field_first and progressive_frame are sent as 1.
static void coding_extension(Bits& b, u32 structure = 3, u32 repeat = 0) {
    b.code(0x1B5).put(8, 4).put(0xFFFF, 16).put(0, 2).put(structure, 2).put(1, 1).put(1, 1).put(0, 1).put(0, 1);
    b.put(0, 1).put(0, 1).put(repeat, 1).put(1, 1).put(1, 1).put(0, 1);
}

// Each test gets a newly created decoder record. Tests of a single parser often write the level or
// the expected next header straight into the header state, which spares them the headers that
// would normally lead there.
class HeadersTest : public SofdecTest {
protected:
    void SetUp() override {
        SofdecTest::SetUp();
        st<u8>(ctx(), 0x004AEF54, 4);
        call(ctx(), func_00271748, 0);
        call(ctx(), func_002719B0, 0, 8u, 0x00527CE0u, 14400u);
        dec = call(ctx(), func_00271BE0, 0);
        // Two bases are in use: word() and errors() count from hs, other offsets from dec. The
        // user-data count at dec + 336 therefore lies 16 bytes before hs.
        hs = dec + 352;
        // The extension dispatch table and the small tables as the program carries them.
        const u32 entries[10] = {0x0026DD98, 0x0026E3A8, 0x0026E7C0, 0x0026EB40, 0x0026F060,
                                 0x00270A98, 0x0026F708, 0x0026F970, 0x00270490, 0x002708A8};
        for (u32 i = 0; i < 10; ++i) st<u32>(ctx(), 0x004AEE90 + 4 * i, entries[i]);
        // The three tables hold values from different tens, so a result shows both the table and
        // the index it came from: 11 can only be entry 1 of the table at 0x004AEE50.
        for (u32 i = 0; i < 4; ++i) {
            st<u32>(ctx(), 0x004AEE50 + 4 * i, 10 + i);
            st<u32>(ctx(), 0x004AEE70 + 4 * i, 20 + i);
            st<u32>(ctx(), 0x004AEE80 + 4 * i, 30 + i);
        }
        for (u32 i = 0; i < 8; ++i) st<u8>(ctx(), 0x004AEE60 + i, (u8)(0x40 + i));
        // These eight bytes are the mark written into the picture user data ahead of a second
        // field's data.
        put(0x004AEE68, {1, 2, 3, 4, 5, 6, 7, 8});
    }
    u32 errors() { return ld<u32>(ctx(), hs + 1272); }
    u32 word(u32 offset) { return ld<u32>(ctx(), hs + offset); }
    // Runs a parser on bytes put at `at`; returns the end address minus `at`.
    u32 parse(GuestFunction parser, const Bits& b, u32 at = 0x00400000) {
        put(at, b.bytes);
        // A slice start code follows the data, so a parser that runs to the next start code, as
        // the user data one does, stops exactly at the end of b.
        put(at + (u32)b.bytes.size(), {0, 0, 1, 0x01, 0, 0, 0, 0});
        return call(ctx(), parser, 0, dec, at) - at;
    }
    // Each call uses the same object and data addresses, so finish the checks on one stream before
    // building the next.
    guest_fakes::SjModel& stream(const std::vector<u8>& bytes) {
        guest_fakes::SjModel& m = sj.make(ctx(), 0x01800000, 0x01810000, 0x10000);
        sj.fill(ctx(), m, bytes);
        return m;
    }
    u32 dec = 0, hs = 0;
};

TEST_F(HeadersTest, TheDriverReadsEveryHeaderUpToTheFirstSlice) {
    Bits b;
    sequence_header(b, {});
    sequence_extension(b);
    b.code(0x1B8).put(0, 1).put(1, 5).put(2, 6).put(1, 1).put(3, 6).put(4, 6).put(1, 1).put(0, 1);
    picture_header(b, 5, 1);
    coding_extension(b);
    b.code(0x101).put(0x12345, 24);
    guest_fakes::SjModel& m = stream(b.bytes);
    EXPECT_EQ(call(ctx(), func_0026C880, 0, dec, m.object), 0u);
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(m.count[1], 7u);  // the data line at the slice's start code
    EXPECT_EQ(ld<u8>(ctx(), m.base + m.start[1] + 3), 0x01);
    u32 info = dec + 88;
    EXPECT_EQ(ld<u32>(ctx(), info + 0), 720u);
    EXPECT_EQ(ld<u32>(ctx(), info + 4), 480u);
    // Sizes in macroblocks: 720 / 16 = 45 and 480 / 16 = 30.
    EXPECT_EQ(ld<u32>(ctx(), info + 8), 45u);
    EXPECT_EQ(ld<u32>(ctx(), info + 12), 30u);
    EXPECT_EQ(ld<u32>(ctx(), info + 16), 4u);
    EXPECT_EQ(ld<u32>(ctx(), info + 20), 5u);
    EXPECT_EQ(ld<u32>(ctx(), info + 24), 1u);
    EXPECT_EQ(ld<u32>(ctx(), info + 32), 1u);
    EXPECT_EQ(ld<u32>(ctx(), info + 44), 4u);
    EXPECT_EQ(ld<u32>(ctx(), info + 48), 1u);
    EXPECT_EQ(ld<u32>(ctx(), info + 52), 1u);
    EXPECT_EQ(ld<u32>(ctx(), info + 72), 12500u);
    EXPECT_EQ(ld<u32>(ctx(), info + 76), 112u);
    // 0x45 is entry 5 of the eight-byte table that SetUp fills with 0x40 + i.
    EXPECT_EQ(ld<u8>(ctx(), info + 84), 0x44 + 1);  // progressive 1, repeat 0, top field first 1
    EXPECT_EQ(ld<u8>(ctx(), info + 89), 2);
    EXPECT_EQ(ld<u8>(ctx(), info + 93), 0x48);
    EXPECT_EQ(word(1156), 3u);
    EXPECT_EQ(word(792), 11u);
}

TEST_F(HeadersTest, TheDriverStopsAtASliceAnOrderErrorOrTheEndOfData) {
    // A slice as the first code is left for the caller: all 8 bytes stay in the data line and its
    // start does not move.
    guest_fakes::SjModel& slice = stream({0, 0, 1, 0x01, 5, 6, 7, 8});
    EXPECT_EQ(call(ctx(), func_0026C880, 0, dec, slice.object), 0u);
    EXPECT_EQ(slice.count[1], 8u);
    EXPECT_EQ(slice.start[1], 0u);
    // A GOP header right after a sequence header: consumed, one error, -2, the information kept.
    Bits b;
    sequence_header(b, {});
    b.code(0x1B8).put(0, 27);
    b.code(0x100).put(0, 32);
    // A recognisable value in the first information word shows whether a failing call overwrites
    // it; a successful one would store the width 720.
    st<u32>(ctx(), dec + 88, 0x1234);
    guest_fakes::SjModel& m = stream(b.bytes);
    EXPECT_EQ(call(ctx(), func_0026C880, 0, dec, m.object), 0xFFFFFFFEu);
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), dec + 88), 0x1234u);
    EXPECT_EQ(ld<u8>(ctx(), m.base + m.start[1] + 3), 0x00);  // left after the GOP header
    // The error count keeps growing over calls; an empty buffer changes nothing.
    guest_fakes::SjModel& empty = stream({});
    EXPECT_EQ(call(ctx(), func_0026C880, 0, dec, empty.object), 0u);
    EXPECT_EQ(errors(), 1u);
}

TEST_F(HeadersTest, SequenceHeaderChecksItsValuesAndDerivesTheSizes) {
    // Errors and warnings are counted apart. A size that is not a multiple of 16 only warns, once
    // per dimension: 712 gives one warning, 700 by 470 gives two. A zero width, aspect codes 0 and
    // 5, rate codes 0 and 9, a cleared marker and a set constrained flag are errors.
    struct Case {
        Sequence s;
        u32 errors, warnings;
    } cases[] = {
        {{}, 0, 0},
        {{712, 480}, 0, 1},
        {{0, 480}, 1, 0},
        {{720, 480, 0}, 1, 0},
        {{720, 480, 5}, 1, 0},
        {{720, 480, 2, 0}, 1, 0},
        {{720, 480, 2, 9}, 1, 0},
        {{720, 480, 2, 4, 100, 0}, 1, 0},
        {{720, 480, 2, 4, 100, 1, 10, 1}, 1, 0},
        {{700, 470}, 0, 2},
    };
    for (const Case& k : cases) {
        // The parser adds to both counts and leaves an expectation behind, so all four words are
        // cleared to keep the rows independent.
        st<u32>(ctx(), hs + 1272, 0);
        st<u32>(ctx(), hs + 1276, 0);
        st<u32>(ctx(), hs + 776, 0);
        st<u32>(ctx(), hs + 780, 0);
        Bits b;
        sequence_header(b, k.s);
        EXPECT_EQ(parse(func_0026CE00, b), 12u);
        EXPECT_EQ(errors(), k.errors) << k.s.width << " " << k.s.aspect << " " << k.s.rate;
        EXPECT_EQ(word(1276), k.warnings) << k.s.width;
        // Word 776 at 16 means that an extension must come next, and word 780 is its identifier,
        // here 1 for the sequence extension. Rows with errors set the expectation too.
        EXPECT_EQ(word(776), 16u);
        EXPECT_EQ(word(780), 1u);
    }
    Sequence with_matrix;
    with_matrix.intra_matrix = true;
    Bits b;
    sequence_header(b, with_matrix);
    EXPECT_EQ(parse(func_0026CE00, b), 12u + 64);
    // Macroblock height by progressive_sequence and picture_structure.
    struct Size {
        u32 progressive, structure, mb_height, coded_height;
    } sizes[] = {{1, 3, 30, 480}, {0, 3, 30, 480}, {0, 1, 15, 240}, {0, 2, 15, 240}};
    for (const Size& z : sizes) {
        st<u32>(ctx(), hs + 72, z.progressive);
        st<u32>(ctx(), hs + 280, z.structure);
        // This entry takes the header state, not the record, and works from the 720 by 480 left by
        // the last parsed header. A field picture halves the height: 480 / 2 = 240 lines, 240 / 16
        // = 15 macroblock rows.
        call(ctx(), func_0026CC88, 0, hs);
        EXPECT_EQ(word(720), z.mb_height);
        EXPECT_EQ(word(952), z.coded_height);
        EXPECT_EQ(word(956), 360u);
    }
}

TEST_F(HeadersTest, UserDataIsDeliveredToTheOutputOfItsLevel) {
    guest_fakes::SjModel& out = sj.make(ctx(), 0x01800100, 0x01820000, 0x100);
    st<u32>(ctx(), hs + 1156, 1);
    // Outputs are 12 bytes apart, so level 1 has its Sj object at 280 + 12 and its call-back 4
    // bytes further on.
    st<u32>(ctx(), dec + 280 + 12, out.object);
    u32 level_seen = 99;
    f.on(0x00033400, [&](GuestContext* c) { level_seen = arg<1>(c); });
    st<u32>(ctx(), dec + 280 + 16, 0x00033400);
    Bits b;
    b.code(0x1B2).put(0xAABBCC, 24);
    EXPECT_EQ(parse(func_0026D748, b), 7u);
    EXPECT_EQ(out.count[1], 7u);
    EXPECT_EQ(get(out.base, 7), std::vector<u8>({0, 0, 1, 0xB2, 0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(level_seen, 1u);
    Bits none;
    none.code(0x1B2);
    EXPECT_EQ(parse(func_0026D748, none), 4u);
    // Picture level on a second field: the mark first, what fits of it, nothing of the data.
    st<u32>(ctx(), hs + 1156, 3);
    st<u32>(ctx(), hs + 964, 1);
    st<u32>(ctx(), dec + 328, 0x00300000);
    st<u32>(ctx(), dec + 332, 10);
    // With 6 of 10 bytes used, 4 are free: half of the eight-byte mark fits, the count stops at
    // 10, and the parser still passes over all 7 bytes of input.
    st<u32>(ctx(), dec + 336, 6);
    EXPECT_EQ(parse(func_0026D748, b), 7u);
    EXPECT_EQ(ld<u32>(ctx(), dec + 336), 10u);
    EXPECT_EQ(get(0x00300006, 4), std::vector<u8>({1, 2, 3, 4}));
}

TEST_F(HeadersTest, ExtensionsAreCheckedForOrderAndLevel) {
    // A sequence extension after a sequence header: no error; chroma 4:2:2 is forced to 4:2:0.
    Bits seq;
    sequence_header(seq, {});
    parse(func_0026CE00, seq);
    Bits ext;
    sequence_extension(ext, 1, 2);
    EXPECT_EQ(parse(func_0026DB18, ext), 10u);
    // The order is right, so the one error comes from chroma value 2; word 76 still ends as 1 and
    // the expectation in word 776 is cleared.
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(word(76), 1u);
    EXPECT_EQ(word(776), 0u);
    // A picture coding extension at level 1 where a sequence extension is expected: two errors.
    st<u32>(ctx(), hs + 1272, 0);
    parse(func_0026CE00, seq);
    Bits coding;
    coding_extension(coding);
    parse(func_0026DB18, coding);
    EXPECT_EQ(errors(), 2u);
    // Identifiers without a parser: one error, end after the identifier.
    for (u32 id : {6u, 0u, 11u, 15u}) {
        st<u32>(ctx(), hs + 1272, 0);
        st<u32>(ctx(), hs + 1156, 3);
        Bits x;
        x.code(0x1B5).put(id, 4).put(0xFFFFFFF, 28);
        // The result is 5 because the 4 identifier bits after the 4-byte start code round up to
        // one byte; the 28 bits behind them are not consumed.
        EXPECT_EQ(parse(func_0026DB18, x), 5u) << id;
        EXPECT_EQ(errors(), 1u) << id;
    }
}

TEST_F(HeadersTest, FieldPicturesAlternateTheirParityAndResetTheUserData) {
    st<u32>(ctx(), hs + 1156, 3);
    st<u32>(ctx(), hs + 72, 0);
    // Structure 2 after structure 1 completes a pair and gets parity 1. It keeps the count of 55,
    // since both fields add to the user data of one picture; a frame or a first field starts again
    // from 0.
    struct Step {
        u32 structure, parity;
        bool reset;
    } steps[] = {{3, 0, true}, {1, 0, true}, {2, 1, false}, {1, 0, true}};
    for (const Step& s : steps) {
        st<u32>(ctx(), dec + 336, 55);
        Bits b;
        coding_extension(b, s.structure);
        parse(func_0026DB18, b);
        EXPECT_EQ(word(964), s.parity) << s.structure;
        EXPECT_EQ(ld<u32>(ctx(), dec + 336), s.reset ? 0u : 55u);
        EXPECT_EQ(word(800), 20u);
        EXPECT_EQ(word(816), 30u);
    }
    // Picture display extension of an interlaced frame with repeat_first_field: three pairs.
    st<u32>(ctx(), hs + 280, 3);
    st<u32>(ctx(), hs + 308, 1);
    Bits d;
    d.code(0x1B5).put(7, 4);
    for (u32 i = 0; i < 3; ++i) d.put(0x100 + i, 16).put(1, 1).put(0x200 + i, 16).put(1, 1);
    // Each pair takes 34 bits, two 16-bit offsets with a marker bit each: 4 + 102 = 106 bits,
    // rounded up to 14 bytes after the start code.
    EXPECT_EQ(parse(func_0026DB18, d), 4u + (4 + 3 * 34 + 7) / 8);
    EXPECT_EQ(word(56), 3u);
    EXPECT_EQ(word(360), 0x102u);
    EXPECT_EQ(word(372), 0x202u);
}

TEST_F(HeadersTest, PictureHeaderChecksTheMpeg2Values) {
    // The row with f_code 3 and full_pel 1 on type 3 counts four errors, two wrong values in each
    // of its two pairs. Types 0 and 5 are errors but carry no pairs, so they stay at 8 bytes.
    struct Case {
        u32 type, f_code, full_pel, length, errors;
    } cases[] = {{1, 7, 0, 8, 0}, {2, 7, 0, 9, 0}, {2, 1, 0, 9, 1}, {3, 7, 0, 9, 0}, {3, 3, 1, 9, 4}, {0, 7, 0, 8, 1}, {5, 7, 0, 8, 1}};
    for (const Case& k : cases) {
        st<u32>(ctx(), hs + 1272, 0);
        // An expectation of 4 lets a picture header through without an order error.
        st<u32>(ctx(), hs + 776, 4);
        st<u32>(ctx(), hs + 780, 0);
        u32 count = ld<u32>(ctx(), hs + 1192 + 4 * k.type);
        Bits b;
        picture_header(b, 9, k.type, k.f_code, k.full_pel);
        EXPECT_EQ(parse(func_00271050, b), k.length) << k.type;
        EXPECT_EQ(errors(), k.errors) << k.type << " " << k.f_code;
        // The count for each type goes up even when the type itself is an error.
        EXPECT_EQ(ld<u32>(ctx(), hs + 1192 + 4 * k.type), count + 1);
        EXPECT_EQ(word(776), 16u);
        EXPECT_EQ(word(780), 8u);
    }
    // One byte of extra information: 9 more bits, the byte kept.
    Bits x;
    x.code(0x100).put(1, 10).put(1, 3).put(0, 16).put(1, 1).put(0xA5, 8).put(0, 1);
    EXPECT_EQ(parse(func_00271050, x), 9u);  // 62 + 9 bits
    EXPECT_EQ(word(252), 0xA5u);
    EXPECT_EQ(word(248), 0u);
    // While a sequence extension is expected: one order error.
    st<u32>(ctx(), hs + 1272, 0);
    st<u32>(ctx(), hs + 776, 16);
    st<u32>(ctx(), hs + 780, 1);
    Bits i;
    picture_header(i, 0, 1);
    parse(func_00271050, i);
    EXPECT_EQ(errors(), 1u);
}

}  // namespace
