// The compact factory classes: the root by its constructor, the base's tables, the base level by
// called constructors, the class's tables, and the class level of the three that have one.
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE2(func_003A8EC0, 0x003A8EC0, 0x003AF1F0);
GUEST_DECLARE2(func_003A99E0, 0x003A99E0, 0x003AFD10);
GUEST_DECLARE2(func_003A9CA0, 0x003A9CA0, 0x003AFFD0);
GUEST_DECLARE2(func_003A9EA0, 0x003A9EA0, 0x003B01D0);
GUEST_DECLARE2(func_003A9F10, 0x003A9F10, 0x003B0240);
GUEST_DECLARE2(func_003A9F80, 0x003A9F80, 0x003B02B0);
GUEST_DECLARE2(func_003AD570, 0x003AD570, 0x003B38A0);
GUEST_DECLARE2(func_003AD7A0, 0x003AD7A0, 0x003B3AD0);
GUEST_DECLARE2(func_003ADDF0, 0x003ADDF0, 0x003B4120);
GUEST_DECLARE2(func_003ADF10, 0x003ADF10, 0x003B4240);
GUEST_DECLARE2(func_003AE200, 0x003AE200, 0x003B4530);
GUEST_DECLARE2(func_003AF310, 0x003AF310, 0x003B5640);
GUEST_DECLARE2(func_003AF370, 0x003AF370, 0x003B56A0);
GUEST_DECLARE2(func_003AF3D0, 0x003AF3D0, 0x003B5700);
GUEST_DECLARE2(func_003AF430, 0x003AF430, 0x003B5760);
GUEST_DECLARE2(func_003AF490, 0x003AF490, 0x003B57C0);
GUEST_DECLARE2(func_003B28E0, 0x003B28E0, 0x003B8C10);
GUEST_DECLARE2(func_003B2950, 0x003B2950, 0x003B8C80);
GUEST_DECLARE2(func_003B29C0, 0x003B29C0, 0x003B8CF0);
GUEST_DECLARE2(func_003B2A30, 0x003B2A30, 0x003B8D60);
GUEST_DECLARE2(func_003B2AA0, 0x003B2AA0, 0x003B8DD0);
GUEST_DECLARE2(func_003B2B10, 0x003B2B10, 0x003B8E40);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

enum : u32 { NODE_CTOR = 0x00240AE0, ROOT_CTOR = 0x00141AA0, RESET = 0x001B4EB0 };

// The object's tables when a member constructor at +352 runs.
u32 g_member_tables[2];
// Runs in place of a member's constructor and notes which tables the object has at that moment.
// The member lies at +352, so taking 352 off the address in $a0 gives the object. This shows the
// order of the stores, which the finished object cannot: by then the class's tables have replaced
// the base's.
void member_seen(GuestContext* ctx, u32) {
    const u32 o = reg(ctx, A0) - 352;
    g_member_tables[0] = ld<u32>(ctx, o + 144);
    g_member_tables[1] = ld<u32>(ctx, o + 172);
}

class CompactClasses : public FactoryTest {};

// Every row: the root by its constructor (its Node call returns inside it), the class's tables
// over the base's, and the base level's first member or part.
TEST_F(CompactClasses, EveryRowOverItsBase) {
    // The kind selects what is checked of the base level: a part of 1408 bytes, a part of 1600
    // bytes, a member at +352, or plain fields followed by a reset call.
    enum Kind { COMMON, EXT, MEMBER, FIELDS };
    const struct {
        GuestFunction fn;
        u32 size, base, v;
        Kind kind;
    } rows[] = {
        {func_003A8EC0, 31744, 0x004D2E70, 0x004D27D0, EXT},    {func_003A99E0, 2176, 0x004D2EF0, 0x004D2850, MEMBER},
        {func_003A9CA0, 6400, 0x004D5800, 0x004D2A50, COMMON},  {func_003A9EA0, 1792, 0x004D5680, 0x004D28D0, COMMON},
        {func_003A9F10, 1792, 0x004D5780, 0x004D2950, COMMON},  {func_003A9F80, 1792, 0x004D5700, 0x004D29D0, COMMON},
        {func_003AD570, 1088, 0x004D21C0, 0x004D20C0, MEMBER},  {func_003AD7A0, 1088, 0x004D2240, 0x004D2140, MEMBER},
        {func_003ADDF0, 1056, 0x004D2540, 0x004D22C0, MEMBER},  {func_003ADF10, 1056, 0x004D25C0, 0x004D24C0, MEMBER},
        {func_003AE200, 416, 0x004CD740, 0x004CD640, FIELDS},   {func_003AF310, 1056, 0x004CBA10, 0x004CB790, MEMBER},
        {func_003AF370, 1056, 0x004CBA10, 0x004CB810, MEMBER},  {func_003AF3D0, 1056, 0x004CBA10, 0x004CB890, MEMBER},
        {func_003AF430, 1056, 0x004CBA10, 0x004CB910, MEMBER},  {func_003AF490, 1056, 0x004CBA10, 0x004CB990, MEMBER},
        {func_003B28E0, 1984, 0x004CC9D0, 0x004CC6D0, EXT},     {func_003B2950, 1984, 0x004CC9D0, 0x004CC750, EXT},
        {func_003B29C0, 1984, 0x004CC9D0, 0x004CC7D0, EXT},     {func_003B2A30, 1984, 0x004CC9D0, 0x004CC850, EXT},
        {func_003B2AA0, 1984, 0x004CC9D0, 0x004CC8D0, EXT},     {func_003B2B10, 1984, 0x004CC9D0, 0x004CC950, EXT},
    };
    // Both addresses get the same handler because it only looks at $a0 and the object's two table
    // words.
    h.add(0x00303ED0, member_seen, "member");
    h.add(0x00303880, member_seen, "member");
    for (const auto& r : rows) {
        calls.clear();
        // Cleared for each row, so that tables noted for an earlier one cannot satisfy a later
        // check.
        g_member_tables[0] = g_member_tables[1] = 0;
        const u32 o = object(r.size);
        EXPECT_EQ(call(ctx(), r.fn, 0x00100008u, o, 1u), o) << std::hex << r.v;
        EXPECT_EQ(ld<u32>(ctx(), o + 144), r.v) << std::hex << r.v;
        EXPECT_EQ(ld<u32>(ctx(), o + 172), r.v + 0x18) << std::hex << r.v;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], dc(NODE_CTOR, o, k_any)) << std::hex << r.v;
        // The same return address holds for all rows: the Node call is made inside the shared root
        // constructor, not in the class's own code.
        EXPECT_EQ(calls[0].ra, 0x0038ABB4u) << std::hex << r.v;
        switch (r.kind) {
        case COMMON:
        case EXT:
            // The part starts at 384, and the 32 bytes ahead of it must stay unwritten.
            for (u32 at = 352; at < 384; ++at) EXPECT_EQ(ld<u8>(ctx(), o + at), 0xFFu) << std::hex << r.v;
            // The pointer at 384 + 448 = 832 must lead to the RootObject: 384 + 1516 = 1900 in the
            // larger kind, 384 + 1340 = 1724 in the smaller. The second recorded call must be its
            // construction at that address.
            EXPECT_EQ(ld<u32>(ctx(), o + 832), o + (r.kind == EXT ? 1900 : 1724)) << std::hex << r.v;
            EXPECT_EQ(calls[1], dc(ROOT_CTOR, o + (r.kind == EXT ? 1900 : 1724), k_any)) << std::hex << r.v;
            break;
        case MEMBER:
            // These are the rows whose member constructor is one of the two handled by
            // member_seen: the five over 0x004CBA10 and func_003ADF10. The tables it noted must
            // still be the base's, so the class's own are stored after the member is built.
            if (r.base == 0x004CBA10 || r.v == 0x004D24C0) {
                EXPECT_EQ(g_member_tables[0], r.base) << std::hex << r.v;
                EXPECT_EQ(g_member_tables[1], r.base + 0x18) << std::hex << r.v;
            } else {
                ASSERT_GE(calls.size(), 2u);
                // The composite member in charge builds its RootObject at its +432 first.
                EXPECT_EQ(calls[1].a0, o + (r.v == 0x004D2850 ? 352 + 432 : 352)) << std::hex << r.v;
            }
            break;
        case FIELDS:
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[1].fn, (u32)RESET);
            // The call record holds the object's words at +144 and +172 as they were when the
            // reset was called, so the base's tables must already be in place by then.
            EXPECT_EQ(calls[1].w144, r.base);
            EXPECT_EQ(calls[1].w172, r.base + 0x18);
            break;
        }
    }
}

TEST_F(CompactClasses, TheClassLevelsOfTheirOwn) {
    {  // Two groups of a CommonPartExt and ten CommonParts.
        // A group takes 1600 + 10 * 1408 = 15680 bytes, and 384 + 2 * 15680 = 31744. The second
        // group starts at 16064, so its first pointer is at 16512 and its first base at 16064 +
        // 1516 = 17580.
        const u32 o = object(31744);
        call(ctx(), func_003A8EC0, 0x00100008u, o, 1u);
        const struct {
            u32 pointer, base;
        } parts[] = {{832, 1900}, {2432, 3324}, {16512, 17580}, {18112, 19004}, {30784, 31676}};
        for (const auto& p : parts) {
            EXPECT_EQ(ld<u32>(ctx(), o + p.pointer), o + p.base) << p.base;
            EXPECT_EQ(ld<u32>(ctx(), o + p.base - 4), 0xFFFFFFFFu) << p.base;
            EXPECT_EQ(ld<u32>(ctx(), o + p.base + 20), 0u) << p.base;
        }
        // One RootObject for each part: two groups of eleven.
        EXPECT_EQ(calls_to(ROOT_CTOR).size(), 22u);
        EXPECT_EQ(ld<u32>(ctx(), o + 17664 + 8), 0x004D0E50u);
    }
    {  // A CommonPart and a CommonPartExt, twice.
        calls.clear();
        const u32 o = object(6400);
        call(ctx(), func_003A9CA0, 0x00100008u, o, 1u);
        // The parts start at 384, 1792, 3392 and 4800. The last is of the larger kind: 4800 + 448
        // = 5248 holds o + 6316, and it ends at 6400, the object's size.
        const struct {
            u32 pointer, base;
        } parts[] = {{832, 1724}, {2240, 3308}, {3840, 4732}, {5248, 6316}};
        for (const auto& p : parts) EXPECT_EQ(ld<u32>(ctx(), o + p.pointer), o + p.base) << p.base;
        EXPECT_EQ(ld<u32>(ctx(), o + 4800 + 1512), 0xFFFFFFFFu);
    }
    {  // The base's fields before their reset, then two four-word groups.
        calls.clear();
        const u32 o = object(416);
        call(ctx(), func_003AE200, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
        EXPECT_EQ(ld<u16>(ctx(), o + 376), 0xFFFFu);
        // A group is three zeros and a fourth word with the bits of 1.0. The two groups fill the
        // last 32 bytes, from 384 to 416.
        const u32 groups[8] = {0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000};
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<u32>(ctx(), o + 384 + 4 * i), groups[i]) << i;
    }
    {  // The composite member in charge, then the effect member at +1536.
        calls.clear();
        const u32 o = object(2176);
        call(ctx(), func_003A99E0, 0x00100008u, o, 1u);
        // The composite member starts at 352 and fills its pointers itself, as it does when built
        // alone with the flag 1. At 1184 bytes it reaches to 352 + 1184 = 1536, where the effect
        // member begins.
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 176), o + 352 + 464);
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 8), 0x004CEAF0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1536 + 8), 0x004CED40u);
    }
}

}  // namespace
