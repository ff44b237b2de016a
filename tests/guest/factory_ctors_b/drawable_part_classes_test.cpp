// The factory classes with drawable, NodeDrawable and two-base parts: every row's tables and its
// first part, and the rows whose fields, order or parts stand out.
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE2(func_003A63C0, 0x003A63C0, 0x003AC6F0);
GUEST_DECLARE2(func_003A6500, 0x003A6500, 0x003AC830);
GUEST_DECLARE2(func_003A6650, 0x003A6650, 0x003AC980);
GUEST_DECLARE2(func_003A6E00, 0x003A6E00, 0x003AD130);
GUEST_DECLARE2(func_003A83D0, 0x003A83D0, 0x003AE700);
GUEST_DECLARE2(func_003A9FF0, 0x003A9FF0, 0x003B0320);
GUEST_DECLARE2(func_003AA130, 0x003AA130, 0x003B0460);
GUEST_DECLARE2(func_003AB0B0, 0x003AB0B0, 0x003B13E0);
GUEST_DECLARE2(func_003AB600, 0x003AB600, 0x003B1930);
GUEST_DECLARE2(func_003AB740, 0x003AB740, 0x003B1A70);
GUEST_DECLARE2(func_003AD070, 0x003AD070, 0x003B33A0);
GUEST_DECLARE2(func_003AD210, 0x003AD210, 0x003B3540);
GUEST_DECLARE2(func_003AD3C0, 0x003AD3C0, 0x003B36F0);
GUEST_DECLARE2(func_003ADA50, 0x003ADA50, 0x003B3D80);
GUEST_DECLARE2(func_003ADCA0, 0x003ADCA0, 0x003B3FD0);
GUEST_DECLARE2(func_003ADF70, 0x003ADF70, 0x003B42A0);
GUEST_DECLARE2(func_003AE0B0, 0x003AE0B0, 0x003B43E0);
GUEST_DECLARE2(func_003AE2A0, 0x003AE2A0, 0x003B45D0);
GUEST_DECLARE2(func_003AE3B0, 0x003AE3B0, 0x003B46E0);
GUEST_DECLARE2(func_003AF4F0, 0x003AF4F0, 0x003B5820);
GUEST_DECLARE2(func_003AF660, 0x003AF660, 0x003B5990);
GUEST_DECLARE2(func_003AF7B0, 0x003AF7B0, 0x003B5AE0);
GUEST_DECLARE2(func_003B05D0, 0x003B05D0, 0x003B6900);
GUEST_DECLARE2(func_003B0A20, 0x003B0A20, 0x003B6D50);
GUEST_DECLARE2(func_003B12D0, 0x003B12D0, 0x003B7600);
GUEST_DECLARE2(func_003B1960, 0x003B1960, 0x003B7C90);
GUEST_DECLARE2(func_003B1AB0, 0x003B1AB0, 0x003B7DE0);
GUEST_DECLARE2(func_003B20E0, 0x003B20E0, 0x003B8410);
GUEST_DECLARE2(func_003B2220, 0x003B2220, 0x003B8550);
GUEST_DECLARE2(func_003B2380, 0x003B2380, 0x003B86B0);
GUEST_DECLARE2(func_003B2470, 0x003B2470, 0x003B87A0);
GUEST_DECLARE2(func_003B2B80, 0x003B2B80, 0x003B8EB0);
GUEST_DECLARE2(func_003B2E10, 0x003B2E10, 0x003B9140);
GUEST_DECLARE2(func_003B30B0, 0x003B30B0, 0x003B93E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

enum : u32 {
    NODE_CTOR = 0x00240AE0, ROOT_CTOR = 0x00141AA0, DRAWABLE_BASE = 0x00303970, CLASS_4D2340 = 0x00303880,
    NODE_DRAWABLE = 0x00183640, NODE_1850 = 0x00183140,
    PARTICLE_4CCFC0 = 0x001918C0, PARTICLE_BASE = 0x00190900, FOUR_FLOATS = 0x0013E630, IDENTITY = 0x00183610,
    POINT = 0x00149480, BLEND_PACKET = 0x002B1080, MATRIX = 0x002AC130, STATE_MEMBER = 0x002A7760, RESET = 0x001B4EB0, RSO_CTOR = 0x001B3F50, EXT_BASE = 0x001B38B0, BASE_CTOR = 0x001B3AD0,
};

class DrawablePartClasses : public FactoryTest {};

// Every row: the class's tables, the first call after the root's Node (callee, its $a0 from the
// object) and the part's first and fifth words where the row has a part at +352.
TEST_F(DrawablePartClasses, EveryRowsTablesAndFirstPart) {
    const struct {
        GuestFunction fn;
        u32 size, v, first, first_at, w8, w5_at, w5;
    } rows[] = {
        {func_003A63C0, 1056, 0x004D7C10, CLASS_4D2340, 352, 0x004D2400, 496, 0x004D2488},
        {func_003A6500, 1056, 0x004D7C90, BLEND_PACKET, 352, 0x004D2340, 496, 0x004D23C8},
        {func_003A6650, 1056, 0x004D7D10, DRAWABLE_BASE, 352, 0x004CE8A0, 496, 0x004CE928},
        {func_003A6E00, 9536, 0x004D7E90, ROOT_CTOR, 1724, 0, 0, 0},
        {func_003A83D0, 2496, 0x004D8090, ROOT_CTOR, 1724, 0, 0, 0},
        {func_003A9FF0, 1056, 0x004D8210, CLASS_4D2340, 352, 0x004D2400, 496, 0x004D2488},
        {func_003AA130, 1056, 0x004D8290, BLEND_PACKET, 352, 0x004D2340, 496, 0x004D23C8},
        {func_003AB0B0, 2112, 0x004D8510, ROOT_CTOR, 2048, 0, 0, 0},
        {func_003AB600, 1056, 0x004D8610, CLASS_4D2340, 352, 0x004D2400, 496, 0x004D2488},
        {func_003AB740, 1056, 0x004D8690, BLEND_PACKET, 352, 0x004D2340, 496, 0x004D23C8},
        {func_003AD070, 1632, 0x004CB1A0, NODE_DRAWABLE, 352, 0x004D0260, 336, 0x004D02E0},
        {func_003AD210, 1696, 0x004CB290, NODE_DRAWABLE, 352, 0x004D0260, 336, 0x004D02E0},
        {func_003AD3C0, 1696, 0x004CB310, NODE_DRAWABLE, 352, 0x004D0260, 336, 0x004D02E0},
        {func_003ADA50, 1088, 0x004D21C0, BLEND_PACKET, 352, 0x004CE3E0, 496, 0x004CE468},
        {func_003ADCA0, 1088, 0x004D2240, DRAWABLE_BASE, 352, 0x004CE6F0, 496, 0x004CE778},
        {func_003ADF70, 1056, 0x004D2540, CLASS_4D2340, 352, 0x004D2400, 496, 0x004D2488},
        {func_003AE0B0, 1056, 0x004D25C0, BLEND_PACKET, 352, 0x004D2340, 496, 0x004D23C8},
        {func_003AE2A0, 384, 0x004CD740, RESET, 0, 0, 0, 0},
        {func_003AE3B0, 1056, 0x004CB390, DRAWABLE_BASE, 352, 0x004CDEB0, 496, 0x004CDF38},
        {func_003AF4F0, 1056, 0x004CBA10, DRAWABLE_BASE, 352, 0x004CE8A0, 496, 0x004CE928},
        {func_003AF660, 1136, 0x004CBB90, NODE_1850, 352, 0x004CF1E0, 336, 0x004CF260},
        {func_003AF7B0, 13120, 0x004CC010, ROOT_CTOR, 1900, 0, 0, 0},
        {func_003B05D0, 7488, 0x004CBD90, ROOT_CTOR, 1900, 0, 0, 0},
        {func_003B0A20, 1008, 0x004CBE10, DRAWABLE_BASE, 352, 0x004CF510, 496, 0x004CF598},
        {func_003B12D0, 7104, 0x004CC090, ROOT_CTOR, 1900, 0, 0, 0},
        {func_003B1960, 1120, 0x004CC190, NODE_1850, 352, 0x004CF690, 336, 0x004CF710},
        {func_003B1AB0, 2176, 0x004CC3A0, NODE_1850, 352, 0x004CC420, 336, 0x004CC4A0},
        {func_003B20E0, 992, 0x004CC310, NODE_DRAWABLE, 352, 0x004CFC50, 336, 0x004CFCD0},
        {func_003B2220, 1024, 0x004CBA90, DRAWABLE_BASE, 352, 0x004CE320, 496, 0x004CE3A8},
        {func_003B2380, 368, 0x004CC550, 0, 0, 0, 0, 0},
        {func_003B2470, 368, 0x004CC5D0, 0, 0, 0, 0, 0},
        {func_003B2B80, 4032, 0x004CCA50, NODE_1850, 352, 0x004D0470, 336, 0x004D04F0},
        {func_003B2E10, 4096, 0x004CCAD0, NODE_1850, 352, 0x004D0470, 336, 0x004D04F0},
        {func_003B30B0, 2896, 0x004CCB50, NODE_1850, 352, 0x004D0470, 336, 0x004D04F0},
    };
    for (const auto& r : rows) {
        calls.clear();
        const u32 o = object(r.size);
        EXPECT_EQ(call(ctx(), r.fn, 0x00100008u, o, 1u), o) << std::hex << r.v;
        EXPECT_EQ(ld<u32>(ctx(), o + 144), r.v) << std::hex << r.v;
        EXPECT_EQ(ld<u32>(ctx(), o + 172), r.v + 0x18) << std::hex << r.v;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], dc(NODE_CTOR, o, k_any)) << std::hex << r.v;
        if (r.first == 0) {
            EXPECT_EQ(calls.size(), 1u) << std::hex << r.v;
            EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
            EXPECT_EQ(ld<u32>(ctx(), o + 356), 0xFFFFFFFFu);
            continue;
        }
        ASSERT_GE(calls.size(), 2u) << std::hex << r.v;
        EXPECT_EQ(calls[1].fn, r.first) << std::hex << r.v;
        EXPECT_EQ(calls[1].a0, o + r.first_at) << std::hex << r.v;
        if (r.w8 == 0) continue;
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 8), r.w8) << std::hex << r.v;
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + r.w5_at), r.w5) << std::hex << r.v;
    }
}

TEST_F(DrawablePartClasses, FieldsPointsAndMembersOfTheFirstGroup) {
    {  // Shape B builds the 0x4D2340 level in the body: its two words and its point.
        const u32 o = object(1056);
        call(ctx(), func_003A6500, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1024), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1028), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1032), 0u);
        EXPECT_EQ(calls.back(), dc(POINT, o + 1040, k_any));
    }
    {  // 60.0, 120.0, two zero words and two points.
        calls.clear();
        const u32 o = object(1056);
        call(ctx(), func_003A6650, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1008), 0x42700000u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1012), 0x42F00000u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1016), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1020), 0u);
        const std::vector<Call> points = calls_to(POINT);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].a0, o + 1024);
        EXPECT_EQ(points[1].a0, o + 1040);
    }
    {  // The render-state part: its RootObject placed by the class and built before the part.
        calls.clear();
        const u32 o = object(2112);
        call(ctx(), func_003AB0B0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 832), o + 2048);
        EXPECT_EQ(calls_to(ROOT_CTOR).size(), 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2064), 0x004CF418u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2068), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1720), 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(STATE_MEMBER).at(0).a0, o + 1728);
    }
    {  // Six CommonParts, then the member and its point.
        calls.clear();
        const u32 o = object(9536);
        call(ctx(), func_003A6E00, 0x00100008u, o, 1u);
        EXPECT_EQ(calls_to(BASE_CTOR).size(), 6u);
        EXPECT_EQ(ld<u32>(ctx(), o + 7424 + 1336), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 8840), 0x004CF060u);
        EXPECT_EQ(calls.back(), dc(POINT, o + 9504, k_any));
        for (u32 at = 9520; at < 9536; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0xFFFFFFFFu) << at;
    }
    {  // One CommonPart, the member with its three words.
        calls.clear();
        const u32 o = object(2496);
        call(ctx(), func_003A83D0, 0x00100008u, o, 1u);
        for (u32 at : {2448u, 2452u, 2456u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
        EXPECT_EQ(ld<u32>(ctx(), o + 2460), 0xFFFFFFFFu);
        EXPECT_EQ(calls.back(), dc(POINT, o + 2464, k_any));
    }
    {  // Shape C: a halfword at +1616, two words, the identity matrix at +1632.
        calls.clear();
        const u32 o = object(1696);
        call(ctx(), func_003AD210, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u16>(ctx(), o + 1616), 0u);
        EXPECT_EQ(ld<u16>(ctx(), o + 1618), 0xFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1620), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1624), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 976), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1000), 0x004D01A0u);
        EXPECT_EQ(calls.back(), dc(IDENTITY, o + 1632, k_any));
    }
    {  // Two NodeDrawable parts.
        calls.clear();
        const u32 o = object(1632);
        call(ctx(), func_003AD070, 0x00100008u, o, 1u);
        EXPECT_EQ(calls_to(NODE_DRAWABLE).size(), 2u);
        EXPECT_EQ(ld<u32>(ctx(), o + 992 + 336), 0x004D0150u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1616), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1620), 0u);
    }
    {  // The two-base part: its angle record at +1056, the derived word at its +16.
        calls.clear();
        const u32 o = object(1088);
        call(ctx(), func_003ADA50, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1072), 0x004CE498u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1060), 0xC0490FDBu);
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 496), 0x004CE468u);
    }
}

TEST_F(DrawablePartClasses, FieldsOrderAndPartsOfTheSecondGroup) {
    {  // The factory fields before their reset, which the fake leaves undone.
        const u32 o = object(384);
        call(ctx(), func_003AE2A0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 364), 0u);
        EXPECT_EQ(ld<u16>(ctx(), o + 376), 0xFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 356), 0xFFFFFFFFu);
        EXPECT_EQ(calls.back(), dc(RESET, o, k_any));
    }
    {  // The three vectors by the four-float store, the two bytes, the last word.
        calls.clear();
        const u32 o = object(1056);
        call(ctx(), func_003AE3B0, 0x00100008u, o, 1u);
        const std::vector<Call> vectors = calls_to(FOUR_FLOATS);
        ASSERT_EQ(vectors.size(), 3u);
        const struct {
            u32 at;
            f32 x, y;
        } expected[] = {{992, 0.0f, 1.0f}, {1008, -10.0f, -10.0f}, {1024, 10.0f, 10.0f}};
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_EQ(vectors[i].a0, o + expected[i].at) << i;
            EXPECT_EQ(vectors[i].f12, expected[i].x) << i;
            EXPECT_EQ(vectors[i].f13, expected[i].y) << i;
        }
        EXPECT_EQ(ld<u8>(ctx(), o + 988), 0u);
        EXPECT_EQ(ld<u8>(ctx(), o + 989), 0u);
        EXPECT_EQ(ld<u16>(ctx(), o + 990), 0xFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1040), 0u);
    }
    {  // Two fields beyond the 0x4D1850 part, nothing between them.
        calls.clear();
        const u32 o = object(1136);
        call(ctx(), func_003AF660, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1040), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1124), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1044), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1128), 0xFFFFFFFFu);
    }
    {  // Four CommonPartExt parts, then the NodeDrawable part's point and fields.
        calls.clear();
        const u32 o = object(7488);
        call(ctx(), func_003B05D0, 0x00100008u, o, 1u);
        EXPECT_EQ(calls_to(EXT_BASE).size(), 4u);
        EXPECT_EQ(calls_to(POINT).back().a0, o + 7408);
        EXPECT_EQ(ld<u32>(ctx(), o + 7432), 0x3F800000u);
        EXPECT_EQ(ld<u8>(ctx(), o + 7444), 0u);
        for (u32 at = 7445; at < 7488; ++at) EXPECT_EQ(ld<u8>(ctx(), o + at), 0xFFu) << at;
    }
    {  // Two CommonPartExt parts below two CommonParts, then the member.
        calls.clear();
        const u32 o = object(7104);
        call(ctx(), func_003B12D0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1984 + 1512), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 4992 + 448), o + 4992 + 1340);
        EXPECT_EQ(ld<u32>(ctx(), o + 6408), 0x004CF5D0u);
        EXPECT_EQ(calls.back(), dc(MATRIX, o + 6400 + 640, k_any));
    }
    {  // The part as a base: built under the FactoryObject tables, then the class's words over it.
        calls.clear();
        const u32 o = object(2176);
        call(ctx(), func_003B1AB0, 0x00100008u, o, 1u);
        EXPECT_EQ((std::vector<u32>{NODE_CTOR, NODE_1850, PARTICLE_BASE, POINT, POINT, POINT}), fns());
        EXPECT_EQ(calls[2].a0, o + 1040);
        const struct {
            u32 at, value;
        } words[] = {{360, 0x004CC420}, {456, 0x004CC434}, {512, 0x004CC448}, {672, 0x004CC488}, {688, 0x004CC4A0},
                     {1040, 0x004CC4F0}, {1104, 0x004CC518}, {2096, 0}, {2104, 0}, {2160, 0}, {2164, 0xFFFFFFFF}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), o + w.at), w.value) << w.at;
        EXPECT_EQ(calls[3].a0, o + 2112);
    }
    {  // Four parts of the multi-part kinds, in ascending order.
        calls.clear();
        const u32 o = object(4096);
        call(ctx(), func_003B2E10, 0x00100008u, o, 1u);
        EXPECT_EQ((std::vector<u32>{NODE_CTOR, NODE_1850, PARTICLE_4CCFC0, NODE_1850, PARTICLE_4CCFC0, NODE_DRAWABLE,
                                    DRAWABLE_BASE, IDENTITY}),
                  fns());
        EXPECT_EQ(calls[2].a0, o + 352 + 688);
        const struct {
            u32 at, value;
        } words[] = {{352 + 688, 0x004D0540}, {352 + 752, 0x004D0568}, {352 + 1192, 0}, {1552 + 8, 0x004D0330},
                     {1552 + 688, 0x004D0400}, {1552 + 1192, 0x3F800000}, {1552 + 1196, 0}, {2752 + 336, 0x004D02E0},
                     {2752 + 628, 0}, {3392 + 496, 0x004D0228}, {3392 + 632, 0}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), o + w.at), w.value) << w.at;
        EXPECT_EQ(calls.back().a0, o + 3392 + 640);
    }
}

}  // namespace
