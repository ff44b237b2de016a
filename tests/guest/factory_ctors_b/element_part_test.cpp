// ElementParts inline and in called form, and the classes built of them.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0039DD50, 0x0039DD50, 0x003A4080);
GUEST_DECLARE2(func_00396540, 0x00396540, 0x0039C870);
GUEST_DECLARE2(func_003952D0, 0x003952D0, 0x0039B600);
GUEST_DECLARE2(func_00396490, 0x00396490, 0x0039C7C0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class ElementParts : public FactoryTest {};

TEST_F(ElementParts, ThreeElementPartsAndACommonPart) {
    const u32 o = object(5568);
    call(ctx(), func_0039DD50, 0x00100008u, o, 1u);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D6680u);
    for (u32 at : {892u, 1176u, 1600u, 2156u, 2440u, 2864u, 3420u, 3704u, 4128u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    for (u32 at = 4144; at < 4160; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0xFFFFFFFFu) << at;
    EXPECT_EQ(ld<u32>(ctx(), o + 4608), o + 5500);
    EXPECT_EQ(ld<u32>(ctx(), o + 5496), 0xFFFFFFFFu);
    const std::vector<Call> bases = calls_to(0x001B3AD0);
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_EQ(bases[0].a2, 2u);
    for (const Call& c : calls_to(0x002A25B0)) EXPECT_EQ(c.a1, 1u);
    for (const Call& c : calls_to(0x001538E0)) EXPECT_EQ(c.a1, 0u);
    // Each part: its bases, then its non-virtual part, its matrix, its two points.
    std::vector<u32> first;
    for (const Call& c : calls)
        if (c.a0 >= o + 352 && c.a0 < o + 1616) first.push_back(c.fn);
    EXPECT_EQ(first, (std::vector<u32>{0x00141AA0, 0x001538E0, 0x002A25B0, 0x001B3D00, 0x00183610, 0x00149480, 0x00149480}));
}

TEST_F(ElementParts, TheCalledFormAndTheCompositeClasses) {
    {  // Not in charge: no pointers, no bases; the caller's pointers carry the stores.
        const u32 q = object(1264);
        st<u32>(ctx(), q + 176, q + 544);
        st<u32>(ctx(), q + 180, q + 832);
        st<u32>(ctx(), q + 800, q + 520);
        call(ctx(), func_00396540, 0x00100008u, q, 0u);
        EXPECT_TRUE(calls_to(0x00141AA0).empty());
        EXPECT_TRUE(calls_to(0x001538E0).empty());
        EXPECT_EQ(ld<u32>(ctx(), q + 820), 0x004D10ECu);
        EXPECT_EQ(ld<u32>(ctx(), q + 540), 0u);
        EXPECT_EQ(ld<u32>(ctx(), q + 824), 0u);
        EXPECT_EQ(ld<u32>(ctx(), q + 1248), 0u);
        EXPECT_EQ(ld<u32>(ctx(), q + 492), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), q + 400), 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(0x002AC130)[0].a0, q + 416);
    }
    {  // The inline composite class: its compact class in charge at +352.
        calls.clear();
        const u32 o = object(3440);
        call(ctx(), func_003952D0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1056), o + 768);
        EXPECT_EQ(ld<u32>(ctx(), o + 528), o + 800);
        EXPECT_EQ(ld<u32>(ctx(), o + 532), o + 1088);
        for (u32 at : {788u, 1080u, 1504u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
        EXPECT_EQ(ld<u32>(ctx(), o + 3428), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2792), 0x004CE960u);
    }
    {  // The six-part class: its four ElementParts' RootObject pointers.
        calls.clear();
        const u32 o = object(8256);
        call(ctx(), func_00396490, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1152), o + 872);
        EXPECT_EQ(ld<u32>(ctx(), o + 2416), o + 2136);
        EXPECT_EQ(ld<u32>(ctx(), o + 6496), o + 6216);
        EXPECT_EQ(ld<u32>(ctx(), o + 7760), o + 7480);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D50F0u);
        EXPECT_EQ(calls_to(0x001B3D00).back().a0, o + 2880);
        EXPECT_EQ(calls_to(0x001B3D00).back().a1, 1u);
    }
}

}  // namespace
