// The common-part factory classes of the third share: their parts' places and virtual bases.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE2(func_003A5340, 0x003A5340, 0x003AB670);
GUEST_DECLARE2(func_003A85E0, 0x003A85E0, 0x003AE910);
GUEST_DECLARE2(func_003A8A70, 0x003A8A70, 0x003AEDA0);
GUEST_DECLARE2(func_003ACB30, 0x003ACB30, 0x003B2E60);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class CommonPartClasses : public FactoryTest {};

TEST_F(CommonPartClasses, PartsLieBackToBackWithTheirVirtualBases) {
    // A row gives the constructor, the object's size, the table at +144 and one pair per part. The
    // distance within a pair tells the kind: 1724 - 832 = 892 for a part of 1408 bytes, 1900 - 832
    // = 1068 for one of 1600. In the first row the parts start at 384, 1792, 3392 and 4992, and
    // the last ends at 6400, the size.
    const struct {
        GuestFunction fn;
        u32 size, v;
        std::vector<std::pair<u32, u32>> pointers;  // pointer place, virtual base
    } rows[] = {
        {func_003A5340, 6400, 0x004D7890, {{832, 1724}, {2240, 3308}, {3840, 4908}, {5440, 6332}}},
        {func_003A8A70, 4800, 0x004D8190, {{832, 1900}, {2432, 3324}, {3840, 4732}}},
        {func_003ACB30, 9408, 0x004D8A10, {{832, 1900}, {2432, 3500}, {4032, 5100}, {5632, 6524}, {7040, 7932}, {8448, 9340}}},
    };
    for (const auto& r : rows) {
        const u32 o = object(r.size);
        EXPECT_EQ(call(ctx(), r.fn, 0x00100008u, o, 1u), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), r.v);
        // The second table word is the first plus 0x18 in all three classes.
        EXPECT_EQ(ld<u32>(ctx(), o + 172), r.v + 0x18);
        for (const auto& [at, base] : r.pointers) {
            EXPECT_EQ(ld<u32>(ctx(), o + at), o + base) << at;
            // Around each base, the word just before it must stay unwritten and the word at +20
            // must be cleared.
            EXPECT_EQ(ld<u32>(ctx(), o + base - 4), 0xFFFFFFFFu) << base;
            EXPECT_EQ(ld<u32>(ctx(), o + base + 20), 0u) << base;
        }
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0xFFFFFFFFu);
    }
    const u32 o = object(7424);
    call(ctx(), func_003A85E0, 0x00100008u, o, 1u);
    // Unlike the three classes in the rows, this one clears a word at 352, and only that one: the
    // next stays all ones.
    EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 356), 0xFFFFFFFFu);
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003A52D0, 0x003A52D0, 0x003AB600);
GUEST_DECLARE2(func_003A5220, 0x003A5220, 0x003AB550);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class SinglePartClasses : public FactoryTest {};

TEST_F(SinglePartClasses, KeyTablesAndTheTwoReleaseCalls) {
    const u32 o = object(1856);
    call(ctx(), func_003A52D0, 0x00100008u, o, 1u);
    EXPECT_EQ(ld<u32>(ctx(), o + 1792), 16u);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004E0C20u);
    EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004E0C38u);
    EXPECT_EQ(ld<u32>(ctx(), o + 832), o + 1724);
    EXPECT_EQ(ld<u32>(ctx(), o + 1720), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), o + 1796), 0xFFFFFFFFu);
    // Both tables are given a release slot, though only the base's may be called. The own one is
    // there so that a wrong call would be recorded and caught by the last check in the loop.
    const u32 own = slot(0x004E0C20, 52), base = slot(0x004E1F20, 52);
    // The object is freed when the low sixteen bits, read as a signed number, are above zero: 1
    // and 0x10001 both give 1. The others give 0, -1, -32767 for 0x8001, and 0 again for 0x10000.
    static constexpr u64 cases[] = {1, 0x10001, 0, k_minus_one, 0x8001, 0x10000};
    for (const u64 flags : cases) {
        // The six cases share one object, so the record is emptied before each run.
        calls.clear();
        run(ctx(), func_003A5220, o, flags);
        const bool freed = flags == 1 || flags == 0x10001;
        std::vector<Call> want = {vc(base, o), dc(0x001ED9E0, o + 384, k_minus_one), dc(0x00170C10, o, 0)};
        if (freed) want.push_back(vc(0x001004B0, o));
        EXPECT_EQ(calls, want) << flags;
        EXPECT_TRUE(calls_to(own).empty());
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003B32D0, 0x003B32D0, 0x003B9600);
GUEST_DECLARE2(func_003B3310, 0x003B3310, 0x003B9640);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class PartSetUp : public FactoryTest {};

TEST_F(PartSetUp, CursorsKeyResetAndAppend) {
    const u32 o = object(2048);
    st<u32>(ctx(), o + 1792, 7);
    call(ctx(), func_003B32D0, 0x00100008u, o);
    // The word at 1792, just past a smaller part, is passed on as an argument of the second call.
    // The last call takes the object and then its part.
    EXPECT_EQ(calls, (std::vector<Call>{vc(0x001B5750, o), dc(0x001EAC90, o + 384, 7), dc(0x001B50F0, o + 384 - 384, o + 384)}));
    calls.clear();
    st<u32>(ctx(), o + 1984, 15);
    call(ctx(), func_003B3310, 0x00100008u, o);
    // For a larger part the word is read from 1984 and stored into the part instead of being
    // passed: 384 + 1512 = 1896, the word before the virtual base, which the constructors leave
    // unwritten. The matching place in a smaller part, 1720, must stay untouched.
    EXPECT_EQ(ld<u32>(ctx(), o + 1896), 15u);
    EXPECT_EQ(ld<u32>(ctx(), o + 1720), 0xFFFFFFFFu);
    EXPECT_EQ(calls, (std::vector<Call>{vc(0x001B5750, o), vc(0x001ED2A0, o + 384), dc(0x001B50F0, o, o + 384)}));
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003A9A50, 0x003A9A50, 0x003AFD80);
GUEST_DECLARE2(func_003AD5D0, 0x003AD5D0, 0x003B3900);
GUEST_DECLARE2(func_003B1C90, 0x003B1C90, 0x003B7FC0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class MemberClasses : public FactoryTest {};

TEST_F(MemberClasses, CompositeMemberAngleRecordAndParticleElement) {
    {
        const u32 p = object(1184);
        call(ctx(), func_003A9A50, 0x00100008u, p, 1u);
        // In charge, the constructor sets the three pointers itself, and the cleared words are
        // found from their targets: 432 + 20 = 452, 464 + 280 = 744 and 752 + 416 = 1168.
        EXPECT_EQ(ld<u32>(ctx(), p + 720), p + 432);
        EXPECT_EQ(ld<u32>(ctx(), p + 176), p + 464);
        EXPECT_EQ(ld<u32>(ctx(), p + 180), p + 752);
        for (u32 at : {452u, 744u, 1168u}) EXPECT_EQ(ld<u32>(ctx(), p + at), 0u) << at;
        EXPECT_EQ(ld<u32>(ctx(), p + 464 + 276), 0x004CEBFCu);
        EXPECT_EQ(ld<u32>(ctx(), p + 428), 0x3F800000u);
        EXPECT_EQ(calls_to(0x00141AA0).size(), 1u);
        // 0x10000 is not in charge: the pointers as they were, the stores through them.
        calls.clear();
        // The pointers must be planted first: fresh storage reads all ones, and the stores that go
        // through them would land at a wild address.
        const u32 q = object(1184);
        st<u32>(ctx(), q + 176, q + 464);
        st<u32>(ctx(), q + 180, q + 752);
        st<u32>(ctx(), q + 720, q + 432);
        // The low sixteen bits are zero, so no RootObject is built, but the subobjects still get
        // their tables and cleared words.
        call(ctx(), func_003A9A50, 0x00100008u, q, 0x10000u);
        EXPECT_TRUE(calls_to(0x00141AA0).empty());
        EXPECT_EQ(ld<u32>(ctx(), q + 752 + 144), 0x004CEC44u);
        EXPECT_EQ(ld<u32>(ctx(), q + 1168), 0u);
    }
    {
        calls.clear();
        const u32 p = object(736);
        call(ctx(), func_003AD5D0, 0x00100008u, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 720), 0x004CE498u);
        EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x004CE3E0u);
        // As single-precision floats the two words are minus pi and plus pi.
        EXPECT_EQ(ld<u32>(ctx(), p + 708), 0xC0490FDBu);
        EXPECT_EQ(ld<u32>(ctx(), p + 712), 0x40490FDBu);
        EXPECT_EQ(ld<u32>(ctx(), p + 700), 0x3F800000u);
    }
    {
        calls.clear();
        const u32 p = object(1056);
        call(ctx(), func_003B1C90, 0x00100008u, p);
        EXPECT_EQ(calls_to(0x00190900)[0].a1, 6u);
        EXPECT_EQ(ld<u32>(ctx(), p + 0), 0x004CCDC0u);
        // These bits are 60.0 as a single-precision float; the word after them stays unwritten.
        EXPECT_EQ(ld<u32>(ctx(), p + 1032), 0x42700000u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1036), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), p + 1052), 0x3F800000u);
    }
}

}  // namespace
