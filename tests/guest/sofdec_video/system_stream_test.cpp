// The MPEG system-stream parser: the handle table with its life cycle, error records and
// accessors, and the parse step over packs, system headers and packets.
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002744D8, 0x002744D8, 0x00277428);
GUEST_DECLARE2(func_002745E0, 0x002745E0, 0x00277530);
GUEST_DECLARE2(func_00274878, 0x00274878, 0x002777C8);
GUEST_DECLARE2(func_00274A18, 0x00274A18, 0x00277968);
GUEST_DECLARE2(func_00274298, 0x00274298, 0x002771E8);
GUEST_DECLARE2(func_00274708, 0x00274708, 0x00277658);
GUEST_DECLARE2(func_002747B0, 0x002747B0, 0x00277700);
GUEST_DECLARE2(func_002723F8, 0x002723F8, 0x00275348);
GUEST_DECLARE2(func_00272450, 0x00272450, 0x002753A0);
GUEST_DECLARE2(func_002724F0, 0x002724F0, 0x00275440);
GUEST_DECLARE2(func_00274300, 0x00274300, 0x00277250);
GUEST_DECLARE2(func_00272540, 0x00272540, 0x00275490);
}  // namespace guest

namespace {

using namespace guest;
using namespace sofdec_test;

constexpr u32 AREA = 0x00534AE0, DATA = 0x00400000, CONSUMED = 0x00200000, KINDS = 0x00200004;

class SystemStreamTest : public SofdecTest {
protected:
    // The base SetUp runs first so its fakes are in place before func_002744D8 builds a table of 8
    // entries at AREA. The byte at 0x004AEFA8 is planted before that call too.
    void SetUp() override {
        SofdecTest::SetUp();
        st<u8>(ctx(), 0x004AEFA8, 4);
        EXPECT_EQ(call(ctx(), func_002744D8, 0, 8u, AREA), 0u);
        // Runs only in a test that registers 0x00033400 through func_00274708; the second argument
        // it stores is the error code.
        f.on(0x00033400, [this](GuestContext* c) { errors.push_back(arg<1>(c)); });
    }
    // The entries follow a 16-byte table header, whose word at +8 holds the last error; entry(2)
    // is AREA + 528.
    u32 entry(u32 i) { return AREA + 16 + 256 * i; }
    // Parses the bytes with a fresh handle; returns {consumed, kinds}.
    std::pair<u32, u32> parse(u32 handle, const std::vector<u8>& bytes) {
        put(DATA, bytes);
        // The 0xEE tail replaces what a longer earlier parse left behind the data, so a read past
        // the given size can't meet an old start code.
        put(DATA + (u32)bytes.size(), std::vector<u8>(16, 0xEE));
        EXPECT_EQ(call(ctx(), func_00272540, 0, handle, DATA, (u32)bytes.size(), CONSUMED, KINDS), 0u);
        return {ld<u32>(ctx(), CONSUMED), ld<u32>(ctx(), KINDS)};
    }
    std::vector<u32> errors;
};

// 12 bytes: the 4-byte code, then 64 bits holding a 33-bit time split 3/15/15 by marker bits and a
// 22-bit rate of 3000.
static Bits pack() {
    Bits b;
    b.code(0x1BA).put(2, 4).put(1, 3).put(1, 1).put(0x1234, 15).put(1, 1).put(0x5678, 15).put(1, 1).put(1, 1);
    b.put(3000, 22).put(1, 1);
    return b;
}
// Takes 12 bytes plus 3 for each entry. The length field leaves out the code and itself, hence 6 +
// 3 * entries: two entries give length 12 and 18 bytes in all.
static void system_header(Bits& b, u32 audio, u32 video, u32 entries) {
    b.code(0x1BB).put(6 + 3 * entries, 16).put(1, 1).put(5000, 22).put(1, 1).put(audio, 6).put(1, 1).put(0, 1);
    b.put(1, 1).put(1, 1).put(1, 1).put(video, 5).put(0xFF, 8);
    for (u32 i = 0; i < entries; ++i) b.put(0xC0 + i, 8).put(3, 2).put(i & 1, 1).put(100 + i, 13);
}
// Five bytes: the prefix and a 33-bit time split 3/15/15, each part closed by a marker bit. Prefix
// 2 is a lone stamp; 3 followed by 1 is a pair.
static void time_stamp(Bits& b, u32 prefix, u64 t) {
    b.put(prefix, 4).put((u32)(t >> 30) & 7, 3).put(1, 1).put((u32)(t >> 15) & 0x7FFF, 15).put(1, 1).put((u32)t & 0x7FFF, 15).put(1, 1);
}

TEST_F(SystemStreamTest, HandlesAreTakenInTableOrderAndFreed) {
    std::vector<u32> handles;
    for (int i = 0; i < 8; ++i) handles.push_back(call(ctx(), func_00274878, 0));
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(handles[i], entry(i));
    // With all 8 entries taken, creation returns 0 instead of a handle.
    EXPECT_EQ(call(ctx(), func_00274878, 0), 0u);
    EXPECT_EQ(call(ctx(), func_00274A18, 0, entry(2)), 0u);
    EXPECT_EQ(call(ctx(), func_00274878, 0), entry(2));
    u32 h = entry(2);
    EXPECT_EQ(ld<u32>(ctx(), h + 16), 2u);
    EXPECT_EQ(ld<u32>(ctx(), h + 212), 0x002725E8u);
    // Creation fills these bytes with 0xFF, so a field no header has set reads as -1. Later tests
    // rely on this to tell an unread field from a parsed one.
    for (u32 o = 24; o < 208; ++o) ASSERT_EQ(ld<u8>(ctx(), h + o), 0xFF) << o;
    // A destroyed handle is invalid; its reports go to the table's record and call-back.
    EXPECT_EQ(call(ctx(), func_00274708, 0, 0u, 0x00033400u, 9u), 0u);
    call(ctx(), func_00274A18, 0, h);
    u32 out = 0x00200100;
    EXPECT_EQ(call(ctx(), func_00274298, 0, h, out), 0xFF020201u);
    EXPECT_EQ(ld<u32>(ctx(), AREA + 8), 0xFF020201u);
    ASSERT_EQ(errors.size(), 1u);
    // Reads back the registered function, its argument 9 and the last error code, in that order.
    EXPECT_EQ(call(ctx(), func_002747B0, 0, 0u, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out), 0x00033400u);
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 9u);
    EXPECT_EQ(ld<u32>(ctx(), out + 8), 0xFF020201u);
    EXPECT_EQ(call(ctx(), func_00274A18, 0, h), 0xFF020103u);
    EXPECT_EQ(call(ctx(), func_002723F8, 0, h, 1u), 0xFF020302u);
    EXPECT_EQ(call(ctx(), func_00272450, 0, h, 1u, 2u), 0xFFFFFFFFu);
    // Three reports: the failed read at 0xFF020201, the second destroy and func_002723F8.
    // func_00272450 returned -1 without one.
    EXPECT_EQ(errors.size(), 3u);  // the slot setters do not report
    // Non-zero values show that the parser clears both outputs even when it rejects the handle.
    st<u32>(ctx(), CONSUMED, 5);
    st<u32>(ctx(), KINDS, 5);
    EXPECT_EQ(call(ctx(), func_00272540, 0, h, DATA, 10u, CONSUMED, KINDS), 0xFF020301u);
    EXPECT_EQ(ld<u32>(ctx(), CONSUMED), 0u);
    EXPECT_EQ(ld<u32>(ctx(), KINDS), 0u);
    // Tear-down frees every entry; a set-up with no entries creates none.
    call(ctx(), func_002745E0, 0);
    // 1 in an entry's first word marks it free.
    EXPECT_EQ(ld<u32>(ctx(), entry(7)), 1u);
    call(ctx(), func_002744D8, 0, 0u, AREA);
    EXPECT_EQ(call(ctx(), func_00274878, 0), 0u);
}

TEST_F(SystemStreamTest, PackSystemHeaderAndPacketInOneStep) {
    u32 h = call(ctx(), func_00274878, 0);
    Bits pk = pack();
    auto one = parse(h, [&] {
        std::vector<u8> v = pk.bytes;
        // Three bytes are too few for a start code, so the step ends after the pack and leaves
        // them unconsumed.
        v.insert(v.end(), {1, 2, 3});
        return v;
    }());
    EXPECT_EQ(one.first, 12u);
    EXPECT_EQ(one.second, 0x10000u);
    EXPECT_EQ(ld<u32>(ctx(), h + 32), 1u);
    EXPECT_EQ(ld<u32>(ctx(), h + 36), 3000u);
    // The three time parts joined again: 1, 0x1234 and 0x5678 at bits 30, 15 and 0.
    EXPECT_EQ(ld<u64>(ctx(), h + 24), (1ull << 30) | (0x1234ull << 15) | 0x5678);
    u32 entries_seen = 0, stream_seen = 0;
    f.on(0x00033500, [&](GuestContext* c) { entries_seen = ld<u32>(c, arg<1>(c) + 12); });
    f.on(0x00033600, [&](GuestContext* c) { stream_seen = arg<1>(c); });
    // Both call-backs are set on the handle after the first parse, so what they record comes from
    // the second one alone.
    call(ctx(), func_00272450, 0, h, 0x00033500u, 0u);
    call(ctx(), func_002724F0, 0, h, 0x00033600u, 0u);
    Bits b = pack();
    system_header(b, 1, 1, 2);
    // A 19-byte packet header: code 4, length 2, one stuffing byte, buffer size 2 and two stamps
    // of 5 each.
    b.code(0x1E0).put(2000, 16).put(0xFF, 8).put(1, 2).put(1, 1).put(46, 13);
    time_stamp(b, 3, 90000);
    time_stamp(b, 1, 87000);
    auto all = parse(h, b.bytes);
    EXPECT_EQ(all.first, 12u + 18 + 19);
    // One bit for each kind of item met, OR-ed over the step; 0x10000 is the pack, as in the parse
    // above.
    EXPECT_EQ(all.second, 0x70000u);
    EXPECT_EQ(entries_seen, 2u);
    EXPECT_EQ(stream_seen, 0xE0u);
    // The scale bit is 1, so the size counts units of 1024: 46 * 1024 = 47104.
    EXPECT_EQ(ld<u32>(ctx(), h + 200), 47104u);
    // Payload bytes still to come. The length counts from after its own field, 6 bytes in, so 13
    // of the 2000 were header and 1987 remain.
    EXPECT_EQ(ld<u32>(ctx(), h + 204), 2000u + 6 - 19);
    EXPECT_EQ(ld<s64>(ctx(), h + 168), 90000);
    EXPECT_EQ(ld<s64>(ctx(), h + 176), 87000);
    EXPECT_EQ(ld<u32>(ctx(), h + 188), 1u);
    EXPECT_EQ(ld<u32>(ctx(), h + 72 + 4), 5000u);  // the system header copied to block 0
}

TEST_F(SystemStreamTest, PacketHeadersByStreamKind) {
    u32 h = call(ctx(), func_00274878, 0);
    Bits audio;
    // Scale bit 0 means units of 128 bytes: 32 * 128 = 4096. The header is 4 + 2 + 2 + 5 = 13
    // bytes, which leaves 1000 - 7 = 993 of payload.
    audio.code(0x1C0).put(1000, 16).put(1, 2).put(0, 1).put(32, 13);
    time_stamp(audio, 2, 4500);
    auto a = parse(h, audio.bytes);
    EXPECT_EQ(a.first, 13u);
    EXPECT_EQ(ld<u32>(ctx(), h + 200), 4096u);
    // A lone stamp sets only the field at +168; the second keeps the -1 from creation.
    EXPECT_EQ(ld<s64>(ctx(), h + 176), -1);
    EXPECT_EQ(ld<u32>(ctx(), h + 204), 993u);
    EXPECT_EQ(ld<u32>(ctx(), h + 188), 0u);
    Bits padding;
    // A 0x1BE packet's header ends right after the length, so the full 100 bytes remain as
    // payload.
    padding.code(0x1BE).put(100, 16);
    EXPECT_EQ(parse(h, padding.bytes).first, 6u);
    EXPECT_EQ(ld<u32>(ctx(), h + 204), 100u);
    EXPECT_EQ(ld<u32>(ctx(), h + 188), 3u);
    EXPECT_EQ(ld<s64>(ctx(), h + 168), 4500);  // the stamps keep their values
    // With 1 in this slot the length after 0x1BE is read as 32 bits, making the header 8 bytes. A
    // 16-bit read would take the zero upper half of 100 as the length.
    call(ctx(), func_002723F8, 0, h, 1u);
    Bits wide;
    wide.code(0x1BE).put(100, 32);
    EXPECT_EQ(parse(h, wide.bytes).first, 8u);
    call(ctx(), func_002723F8, 0, h, 2u);
    // The end code is no item; nothing is consumed.
    auto end = parse(h, {0, 0, 1, 0xB9, 0, 0});
    EXPECT_EQ(end.first, 0u);
    // The end code shows only in the kinds, so a caller that checks the consumed count alone would
    // miss it.
    EXPECT_EQ(end.second, 0x80000u);
}

TEST_F(SystemStreamTest, SystemHeadersGoToTheirStreamBlock) {
    u32 h = call(ctx(), func_00274878, 0);
    struct Case {
        u32 audio, video, block;
    } cases[] = {{1, 1, 0}, {0, 1, 1}, {0, 0, 2}};
    // One handle serves all three cases, and func_00274300 copies out the block asked for. Audio
    // and video counts both set select block 0, video alone block 1, neither block 2.
    for (const Case& k : cases) {
        Bits b;
        system_header(b, k.audio, k.video, 1);
        parse(h, b.bytes);
        u32 out = 0x00200100;
        call(ctx(), func_00274300, 0, h, out, k.block);
        EXPECT_EQ(ld<u32>(ctx(), out + 8), k.audio) << k.block;
        EXPECT_EQ(ld<u32>(ctx(), out + 12), k.video) << k.block;
    }
    // A stray byte before a packet start code belongs to the system header.
    Bits b;
    system_header(b, 1, 1, 0);
    // 0x2B has its top bit clear, unlike the entries' ids from 0xC0 up. The total is 12 for the
    // header without entries, 1 for the stray byte and 6 for the packet.
    b.put(0x2B, 8).code(0x1BE).put(10, 16);
    EXPECT_EQ(parse(h, b.bytes).first, 12u + 1 + 6);
    // More than 48 stream entries: read all, 48 handed to the call-back.
    u32 entries_seen = 0;
    f.on(0x00033500, [&](GuestContext* c) { entries_seen = ld<u32>(c, arg<1>(c) + 12); });
    call(ctx(), func_00272450, 0, h, 0x00033500u, 0u);
    Bits many;
    system_header(many, 1, 1, 50);
    // The cap of 48 limits what is handed on, not what is consumed: all 50 entries, 150 bytes, are
    // passed over.
    EXPECT_EQ(parse(h, many.bytes).first, 12u + 150);
    EXPECT_EQ(entries_seen, 48u);
}

TEST_F(SystemStreamTest, AHeaderTheRangeCutsOffConsumesNothing) {
    u32 h = call(ctx(), func_00274878, 0);
    Bits pk = pack();
    // 10 of the pack's 12 bytes, so the start code is whole but the rate is cut.
    std::vector<u8> cut(pk.bytes.begin(), pk.bytes.begin() + 10);
    cut.resize(10);
    put(DATA, cut);
    call(ctx(), func_00272540, 0, h, DATA, 10u, CONSUMED, KINDS);
    EXPECT_EQ(ld<u32>(ctx(), CONSUMED), 0u);
    EXPECT_EQ(ld<u32>(ctx(), KINDS), 0u);
    EXPECT_EQ(ld<u32>(ctx(), h + 36), 0xFFFFFFFFu);  // no field read from beyond the range
    // A whole pack and a cut-off packet: the pack alone.
    Bits b = pack();
    // The packet stops after 7 bytes, inside its buffer size field. The step keeps the finished
    // pack, and the caller can offer the packet again from offset 12 once more data is there.
    b.code(0x1E0).put(2000, 16).put(1, 2);
    std::vector<u8> part = b.bytes;
    put(DATA, part);
    call(ctx(), func_00272540, 0, h, DATA, (u32)part.size(), CONSUMED, KINDS);
    EXPECT_EQ(ld<u32>(ctx(), CONSUMED), 12u);
    EXPECT_EQ(ld<u32>(ctx(), KINDS), 0x10000u);
}

}  // namespace
