// A decoding unit's input: the stream version, start-code stepping, user data and its tags, the
// MPEG-1 header readers, the MPEG-2 path through the decoder, and the unit's header scan.
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
// Feeds hand-built MPEG byte streams to a decoding unit's header functions and checks the return
// code, the unit's fields and how much input is left. The fixture makes a unit and registers an
// error callback on it before each test body runs. Streams are written bit by bit and loaded into
// a modelled Sj buffer, where index 1 describes the data and index 0 the free space, so consumed
// bytes move from count[1] to count[0]. Other functions take their input straight from guest
// memory, some of them through an address-and-size pair. Unit fields carry over from one call to
// the next, so tests with several cases reset the fields that matter first.
GUEST_DECLARE2(func_002779C0, 0x002779C0, 0x0027A910);
GUEST_DECLARE2(func_00277E38, 0x00277E38, 0x0027AD88);
GUEST_DECLARE2(func_002761F0, 0x002761F0, 0x00279140);
GUEST_DECLARE2(func_00277688, 0x00277688, 0x0027A5D8);
GUEST_DECLARE2(func_002777E0, 0x002777E0, 0x0027A730);
GUEST_DECLARE2(func_00277310, 0x00277310, 0x0027A260);
GUEST_DECLARE2(func_00276298, 0x00276298, 0x002791E8);
GUEST_DECLARE2(func_00276950, 0x00276950, 0x002798A0);
GUEST_DECLARE2(func_00276BC0, 0x00276BC0, 0x00279B10);
GUEST_DECLARE2(func_00275EF0, 0x00275EF0, 0x00278E40);
GUEST_DECLARE2(func_00275B20, 0x00275B20, 0x00278A70);
GUEST_DECLARE2(func_00275A60, 0x00275A60, 0x002789B0);
GUEST_DECLARE2(func_00275838, 0x00275838, 0x00278788);
GUEST_DECLARE2(func_00276150, 0x00276150, 0x002790A0);
GUEST_DECLARE2(func_002782C8, 0x002782C8, 0x0027B218);
GUEST_DECLARE2(func_00277928, 0x00277928, 0x0027A878);
}  // namespace guest

namespace {

using namespace guest;
using namespace sofdec_test;

// Holds the unit under test, the address of its info block 464 bytes in, and the codes its error
// callback received. `seen` grows across calls within a test, so a test clears it before it counts
// reports.
class UnitInputTest : public SofdecTest {
protected:
    // The order matters: the unit must exist before the callback can be registered on it. The
    // callback at 0x00033400 is a host function that stores its second argument, the error code,
    // in `seen`.
    void SetUp() override {
        SofdecTest::SetUp();
        start_layer();
        unit = call(ctx(), func_00277E38, 0);
        info = unit + 464;
        f.on(0x00033400, [this](GuestContext* c) { seen.push_back(arg<1>(c)); });
        call(ctx(), func_00275838, 0, unit, 0x00033400u, 0u);
        // A memory Sj buffer over a range: all of it data.
        f.on(MEMORY_SJ, [this](GuestContext* c) {
            // The model is 16 bytes larger than the range, and those 16 bytes form the free part,
            // starting where the data end. A range of 26 bytes gives 26 of data at offset 0 and 16
            // free at offset 26.
            guest_fakes::SjModel& m = sj.make(c, 0x01800F00, arg<0>(c), arg<1>(c) + 16);
            m.start[1] = 0;
            m.count[1] = arg<1>(c);
            m.start[0] = arg<1>(c);
            m.count[0] = 16;
            ret(c, m.object);
        });
    }
    // Loads the bytes as the data of a 0x10000-byte Sj buffer. Calls without an object address
    // share 0x01800000 and the same storage, so finish the checks on one stream before making the
    // next.
    guest_fakes::SjModel& stream(const std::vector<u8>& bytes, u32 object = 0x01800000) {
        guest_fakes::SjModel& m = sj.make(ctx(), object, 0x01810000, 0x10000);
        sj.fill(ctx(), m, bytes);
        return m;
    }
    u32 unit = 0, info = 0;
    std::vector<u32> seen;
};

// Writes an MPEG-1 sequence header. The fixed fields and both matrix flags come to 96 bits, so it
// takes 12 bytes, or 12 + 2 * 64 = 140 with matrices. The first matrix starts at bit 95 and so
// lies across byte boundaries, while the second starts at bit 608, which is byte 76.
static std::vector<u8> mpeg1_sequence(u32 w, u32 h, bool matrices = false) {
    Bits b;
    b.code(0x1B3).put(w, 12).put(h, 12).put(1, 4).put(3, 4).put(0x3FFFF, 18).put(1, 1).put(20, 10).put(1, 1);
    b.put(matrices, 1);
    if (matrices)
        for (int i = 0; i < 64; ++i) b.put(8, 8);
    b.put(matrices, 1);
    if (matrices)
        for (int i = 0; i < 64; ++i) b.put(8, 8);
    return b.bytes;
}
// Writes a GOP header with the time code 1:02:03, picture 4. Its 32 + 27 = 59 bits round up to 8
// bytes.
static std::vector<u8> mpeg1_gop() {
    Bits b;
    b.code(0x1B8).put(0, 1).put(1, 5).put(2, 6).put(1, 1).put(3, 6).put(4, 6).put(1, 1).put(0, 1);
    return b.bytes;
}
// Writes a picture header whose length depends on the type. Type 1 takes 62 bits, or 8 bytes; type
// 2 adds a 4-bit forward vector field and type 3 a backward one as well, giving 66 and 70 bits,
// both 9 bytes. The two full-pel flags differ, forward 0 and backward 1, so a reader that mixes
// them up is caught.
static std::vector<u8> mpeg1_picture(u32 type, u32 f_code = 3) {
    Bits b;
    b.code(0x100).put(7, 10).put(type, 3).put(900, 16);
    if (type >= 2) b.put(0, 1).put(f_code, 3);
    if (type == 3) b.put(1, 1).put(f_code, 3);
    b.put(0, 1);
    return b.bytes;
}
static std::vector<u8> cat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The code after the 0xB3 header decides: the extension 0xB5 means version 2, a GOP or a picture
// means 1, and no further start code leaves it at 0.
TEST_F(UnitInputTest, StreamVersionByTheStartCodeAfterTheFirstSequenceHeader) {
    u32 chunk = 0x00200000;
    struct Case {
        std::vector<u8> bytes;
        u32 version;
    } cases[] = {
        {{0, 0, 1, 0xB3, 1, 2, 3, 0, 0, 1, 0xB5, 0x14}, 2},
        {{0, 0, 1, 0xB3, 1, 2, 3, 0, 0, 1, 0xB8, 0x14}, 1},
        {{0, 0, 1, 0xB3, 1, 2, 3, 0, 0, 1, 0x00, 0x14}, 1},
        {{0, 0, 1, 0xB3, 1, 2, 3, 4, 5}, 0},
    };
    for (const Case& k : cases) {
        // The version is cached here, so without the reset every case after the first would return
        // the first one's answer.
        st<u32>(ctx(), unit + 856, 0);
        put(0x00300000, k.bytes);
        st<u32>(ctx(), chunk, 0x00300000);
        st<u32>(ctx(), chunk + 4, (u32)k.bytes.size());
        EXPECT_EQ(call(ctx(), func_002761F0, 0, unit, chunk), k.version);
    }
    // The chunk still holds the last case, which alone would give 0, so a result of 1 can only
    // come from the stored value.
    st<u32>(ctx(), unit + 856, 1);  // once known, kept
    EXPECT_EQ(call(ctx(), func_002761F0, 0, unit, chunk), 1u);
}

TEST_F(UnitInputTest, StartCodeSteppingReleasesWhatComesBefore) {
    std::vector<u8> bytes(200, 0x55);
    bytes[100] = 0, bytes[101] = 0, bytes[102] = 1, bytes[103] = 0xB3;
    guest_fakes::SjModel& m = stream(bytes);
    // The result tells the kind of code found, 64 for 0xB3, and 0 means none. The buffer is left
    // standing on the start code itself. Without a code the last 3 bytes stay, because they could
    // be the beginning of a start code whose rest arrives later.
    EXPECT_EQ(call(ctx(), func_00277688, 0, m.object), 64u);
    EXPECT_EQ(m.count[1], 100u);
    EXPECT_EQ(m.count[0], 0x10000u - 100);
    guest_fakes::SjModel& none = stream(std::vector<u8>(1000, 0x55));
    EXPECT_EQ(call(ctx(), func_00277688, 0, none.object), 0u);
    EXPECT_EQ(none.count[1], 3u);
    // The wanted kinds only: the GOP and user data are dropped, the picture stops the skip.
    guest_fakes::SjModel& s = stream(cat({mpeg1_gop(), {0, 0, 1, 0xB2, 9, 9}, mpeg1_picture(1)}));
    // The mask 4 asks for a picture. Of the 8 + 6 + 8 = 22 bytes the first 14 are released, and
    // the picture header stays unread.
    EXPECT_EQ(call(ctx(), func_002777E0, 0, unit, 4u, s.object), 0u);
    EXPECT_EQ(s.count[1], 8u);
    // Out of data: -2, or -3 with parameter 1 set.
    guest_fakes::SjModel& e = stream({0, 0, 1, 0x01, 1, 2});
    EXPECT_EQ((s32)call(ctx(), func_002777E0, 0, unit, 4u, e.object), -2);
    st<u32>(ctx(), unit + 404, 1);
    guest_fakes::SjModel& e3 = stream({0, 0, 1, 0x01, 1, 2});
    EXPECT_EQ((s32)call(ctx(), func_002777E0, 0, unit, 4u, e3.object), -3);
}

TEST_F(UnitInputTest, UserDataReachItsOutputsAndTheTagsOfSequenceUserData) {
    // After a picture header: the latest user data into the picture buffer, cut to its capacity.
    std::vector<u8> data = {0, 0, 1, 0xB2};
    // The payload counts up from 0x10 so that a copied byte shows where it came from. The user
    // data with its start code are 4 + 16 = 20 bytes, 4 more than the picture buffer's capacity
    // set below.
    for (int i = 0; i < 16; ++i) data.push_back((u8)(0x10 + i));
    data.insert(data.end(), {0, 0, 1, 0x00, 0, 0, 0, 0});
    put(0x00300000, data);
    st<u32>(ctx(), unit + 948, 3);
    st<u32>(ctx(), unit + 1000, 0x00310000);
    st<u32>(ctx(), unit + 1004, 16);
    guest_fakes::SjModel& out = sj.make(ctx(), 0x01800200, 0x01830000, 0x1000);
    st<u32>(ctx(), unit + 952 + 36, out.object);
    EXPECT_EQ(call(ctx(), func_00277310, 0, unit, 0x00300000u, (u32)data.size()), 0u);
    // Only the picture buffer is cut, to 16 bytes; the Sj output gets all 20. The start code is
    // copied too, so byte 15 of the buffer is payload byte 11, 0x10 + 11 = 0x1B.
    EXPECT_EQ(ld<u32>(ctx(), unit + 1008), 16u);
    EXPECT_EQ(out.count[1], 20u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00310000 + 15), 0x1B);
    // The end not seen in the chunk: -1.
    EXPECT_EQ(call(ctx(), func_00277310, 0, unit, 0x00300000u, 12u), 0xFFFFFFFFu);
    // The tags of sequence user data.
    put(0x004AEFB0, {'S', 'F', 'D', 'I', 'N', 'F', 'O', 0});
    put(0x004AEFB8, {'S', 'F', 'D', 'S', 'I', 'Z', 'E', 0});
    // Fields are eight characters wide and padded with spaces. The values begin 16 characters
    // after the start of their tag, so 320, 240 and 3 stand at offsets 16, 24 and 32 of the
    // SFDSIZE entry.
    std::string text = "SFDINFO xxxxxxxx1       SFDSIZE xxxxxxxx320     240     3       ";
    std::vector<u8> tagged = {0, 0, 1, 0xB2};
    for (char c : text) tagged.push_back((u8)c);
    tagged.insert(tagged.end(), {0, 0, 1, 0x00, 0, 0, 0, 0});
    put(0x00300000, tagged);
    // This field records which header came last: 1 makes the user data count as the sequence's,
    // where 3 above made them the picture's.
    st<u32>(ctx(), unit + 948, 1);
    call(ctx(), func_00277310, 0, unit, 0x00300000u, (u32)tagged.size());
    EXPECT_EQ(ld<u32>(ctx(), unit + 916), 3u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 860), 320u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 864), 240u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 868), 3u);
}

TEST_F(UnitInputTest, Mpeg1ReadersFillTheUnitAndConsumeTheirHeaders) {
    guest_fakes::SjModel& s = stream(cat({mpeg1_sequence(352, 240), {0, 0, 1, 0x01}}));
    EXPECT_EQ(call(ctx(), func_00276298, 0, unit, s.object, 0u), 0u);
    EXPECT_EQ(s.count[1], 4u);
    // Sizes are stored in macroblocks of 16 pixels: 352 / 16 = 22 and 240 / 16 = 15. The value at
    // unit + 832 is the last macroblock's index, 22 * 15 - 1 = 329.
    EXPECT_EQ(ld<u32>(ctx(), info + 8), 22u);
    EXPECT_EQ(ld<u32>(ctx(), info + 12), 15u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 832), 329u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 680), 0x3FFFFu);
    EXPECT_EQ(ld<u32>(ctx(), info + 76), 20u);
    EXPECT_EQ(ld<u8>(ctx(), info + 90), 1);
    EXPECT_EQ(ld<u32>(ctx(), info + 52), 1u);
    guest_fakes::SjModel& m = stream(cat({mpeg1_sequence(352, 240, true), {0, 0, 1, 0x01}}));
    call(ctx(), func_00276298, 0, unit, m.object, 0u);
    EXPECT_EQ(m.count[1], 4u);
    // The consumed bytes must all return to the free part, so the two counts still add up to the
    // buffer's size.
    EXPECT_EQ(0x10000u - m.count[0] - m.count[1], 0u);
    EXPECT_EQ(m.start[1], 140u);
    guest_fakes::SjModel& g = stream(cat({mpeg1_gop(), {0, 0, 1, 0x00}}));
    call(ctx(), func_00276950, 0, unit, g.object, 0u);
    EXPECT_EQ(g.start[1], 8u);
    EXPECT_EQ(ld<u32>(ctx(), info + 32), 1u);
    EXPECT_EQ(ld<u32>(ctx(), info + 36), 2u);
    EXPECT_EQ(ld<u32>(ctx(), info + 40), 3u);
    EXPECT_EQ(ld<u32>(ctx(), info + 44), 4u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 692), 1u);
    struct Case {
        u32 type, consumed;
    } cases[] = {{1, 8}, {2, 9}, {3, 9}};
    for (const Case& k : cases) {
        // A marker that a type 1 picture must leave alone, as it has no vector fields. For the
        // other types the f_code 3 is stored less one, as 2.
        st<u32>(ctx(), unit + 752, 0x77);
        guest_fakes::SjModel& p = stream(cat({mpeg1_picture(k.type), {0, 0, 1, 0x01}}));
        EXPECT_EQ(call(ctx(), func_00276BC0, 0, unit, p.object, 0u), 0u);
        EXPECT_EQ(p.start[1], k.consumed) << k.type;
        EXPECT_EQ(ld<u32>(ctx(), unit + 700), 900u);
        EXPECT_EQ(ld<u32>(ctx(), unit + 752), k.type == 1 ? 0x77u : 2u);
    }
    // These values are left by the last case, type 3, so that case has to stay at the end of the
    // table.
    EXPECT_EQ(ld<u32>(ctx(), unit + 756), 25u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 760), 4u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 784), 1u);
    // A header cut off by the end of the data: nothing consumed, -3.
    std::vector<u8> cut = mpeg1_gop();
    // Cuts the 8-byte header to 6 bytes. Leaving the input untouched lets the same header be read
    // again once more data have arrived.
    cut.resize(6);
    guest_fakes::SjModel& c = stream(cut);
    EXPECT_EQ((s32)call(ctx(), func_00276950, 0, unit, c.object, 0u), -3);
    EXPECT_EQ(c.count[1], 6u);
    EXPECT_EQ(c.start[1], 0u);
}

TEST_F(UnitInputTest, HeaderScanReadsEveryHeaderUpToTheFirstSlice) {
    // The scan stops in front of the slice, so its 5 bytes remain. The last-header field then
    // reads 3, since the picture header was the last one read.
    guest_fakes::SjModel& s = stream(cat({mpeg1_sequence(352, 240), {0, 0, 1, 0xB2, 1, 2}, mpeg1_gop(), mpeg1_picture(1),
                                          {0, 0, 1, 0x01, 0xEE}}));
    EXPECT_EQ(call(ctx(), func_00275EF0, 0, unit, s.object), 0u);
    EXPECT_EQ(s.count[1], 5u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 948), 3u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 856), 1u);
    EXPECT_EQ(ld<u32>(ctx(), info + 12), 15u);
    // The data end right after a picture header: -2 reported on the unit, -3 with parameter 1.
    for (u32 param1 : {0u, 1u}) {
        seen.clear();
        st<u32>(ctx(), unit + 404, param1);
        guest_fakes::SjModel& e = stream(mpeg1_picture(1));
        EXPECT_EQ((s32)call(ctx(), func_00275EF0, 0, unit, e.object), param1 ? -3 : -2);
        // Exactly one report is expected per failed scan, with the same code that the call
        // returns.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ((s32)seen[0], param1 ? -3 : -2);
    }
    // A sequence end between headers is passed.
    st<u32>(ctx(), unit + 404, 0);
    guest_fakes::SjModel& q = stream(cat({{0, 0, 1, 0xB7}, mpeg1_picture(1), {0, 0, 1, 0x01, 0xEE}}));
    EXPECT_EQ(call(ctx(), func_00275EF0, 0, unit, q.object), 0u);
    EXPECT_EQ(q.count[1], 5u);
}

TEST_F(UnitInputTest, SkipsAndFindsOfTheNextHeader) {
    guest_fakes::SjModel& s = stream({0, 0, 1, 0xB2, 1, 2, 3, 0, 0, 1, 0xB8, 5, 5, 5});
    // The user data at the very start are not accepted as a header; the scan moves on to the GOP
    // code, which leaves 4 + 3 = 7 bytes.
    EXPECT_EQ(call(ctx(), func_00275B20, 0, unit, s.object), 0u);
    EXPECT_EQ(s.count[1], 7u);
    seen.clear();
    u32 chunk = 0x00200000, offset = 0x00200010;
    // Neither the slice nor the user data count as a header here, so the search runs to the end:
    // the offset becomes the chunk's size, 11, and the error goes to the callback as well.
    put(0x00300000, {1, 2, 0, 0, 1, 0x01, 3, 0, 0, 1, 0xB2});
    st<u32>(ctx(), chunk, 0x00300000);
    st<u32>(ctx(), chunk + 4, 11);
    EXPECT_EQ(call(ctx(), func_00275A60, 0, unit, chunk, offset), 0xFF030305u);
    EXPECT_EQ(ld<u32>(ctx(), offset), 11u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 0xFF030305u);
    put(0x00300000, {1, 2, 0, 0, 1, 0xB8});
    st<u32>(ctx(), chunk + 4, 6);
    EXPECT_EQ(call(ctx(), func_00275A60, 0, unit, chunk, offset), 0u);
    EXPECT_EQ(ld<u32>(ctx(), offset), 2u);
    // A null unit is answered with an error code of its own.
    EXPECT_EQ(call(ctx(), func_00275B20, 0, 0u, s.object), 0xFF03020Au);
}

TEST_F(UnitInputTest, HeadersFromMemoryThroughATemporaryBuffer) {
    std::vector<u8> bytes = cat({mpeg1_sequence(352, 240), mpeg1_picture(1), {0, 0, 1, 0x01, 7, 7}});
    put(0x00300000, bytes);
    u32 range = 0x00200000, consumed = 0x00200010;
    st<u32>(ctx(), range, 0x00300000);
    st<u32>(ctx(), range + 4, (u32)bytes.size());
    EXPECT_EQ(call(ctx(), func_00276150, 0, unit, range, consumed), 0u);
    // Everything but the slice is consumed: 12 + 8 + 6 = 26 bytes in the range, 20 reported. The
    // call must fail with -1 when the temporary buffer cannot be made, which the next line forces.
    EXPECT_EQ(ld<u32>(ctx(), consumed), (u32)bytes.size() - 6);
    f.value(MEMORY_SJ, 0);
    EXPECT_EQ(call(ctx(), func_00276150, 0, unit, range, consumed), 0xFFFFFFFFu);
    // Decodable: MPEG-1 always, MPEG-2 only with the decoder interface registered.
    EXPECT_EQ(call(ctx(), func_00277928, 0, 0x00300000u, (u32)bytes.size()), 1u);
}

TEST_F(UnitInputTest, Mpeg2HeadersGoThroughTheUnitsDecoder) {
    Bits b;
    b.code(0x1B3).put(720, 12).put(480, 12).put(2, 4).put(4, 4).put(12500, 18).put(1, 1).put(112, 10).put(0, 1).put(0, 1).put(0, 1);
    // The extension directly after the sequence header is what makes the stream MPEG-2. Its
    // leading 4 bits identify it, 1 for the sequence extension and 8 for the picture coding
    // extension further down.
    b.code(0x1B5).put(1, 4).put(0x48, 8).put(1, 1).put(1, 2).put(0, 2).put(0, 2).put(0, 12).put(1, 1).put(0, 8).put(0, 1).put(0, 2).put(0, 5);
    b.code(0x100).put(3, 10).put(1, 3).put(4500, 16).put(0, 1);
    b.code(0x1B5).put(8, 4).put(0xFFFF, 16).put(0, 2).put(3, 2).put(0, 10);
    b.code(0x101).put(0, 32);
    // Clears the sixteen words of the decoder interface table and then fills words 0 and 7 (28 /
    // 4), the only entries this scan is given.
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), 0x004AEE90 + 4 * i, 0);
    st<u32>(ctx(), 0x004AEE90, 0x0026DD98);
    st<u32>(ctx(), 0x004AEE90 + 28, 0x0026F970);
    guest_fakes::SjModel& s = stream(b.bytes);
    EXPECT_EQ(call(ctx(), func_00275EF0, 0, unit, s.object), 0u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 856), 2u);
    // This path stores the width in pixels, unlike the macroblock counts checked for MPEG-1. The
    // scan stops at the slice, leaving its 4-byte code and 4 bytes of payload.
    EXPECT_EQ(ld<u32>(ctx(), info), 720u);
    EXPECT_EQ(ld<u32>(ctx(), info + 20), 3u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 680), 12500u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 684), 112u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 700), 4500u);
    EXPECT_EQ(ld<u32>(ctx(), unit + 696), 1u);
    EXPECT_EQ(s.count[1], 8u);
    // Without the decoder interface: -1, nothing read.
    st<u32>(ctx(), 0x0040DBD8, 0);
    EXPECT_EQ(call(ctx(), func_002782C8, 0, unit, s.object), 0xFFFFFFFFu);
}

}  // namespace
