// The first classes of the second share: part orders, the effect members, the leaves and the clear.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
// The tests below reckon return addresses and inner entries from the first address, so it has to
// match the name. The second address is the first plus 0x6330 in each of these rows: 0x00397810 +
// 0x6330 = 0x0039DB40.
GUEST_DECLARE2(func_00397810, 0x00397810, 0x0039DB40);
GUEST_DECLARE2(func_00398180, 0x00398180, 0x0039E4B0);
GUEST_DECLARE2(func_00398A50, 0x00398A50, 0x0039ED80);
GUEST_DECLARE2(func_00398CC0, 0x00398CC0, 0x0039EFF0);
GUEST_DECLARE2(func_00399240, 0x00399240, 0x0039F570);
GUEST_DECLARE2(func_00399150, 0x00399150, 0x0039F480);
GUEST_DECLARE2(func_00399200, 0x00399200, 0x0039F530);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class FirstClasses : public FactoryTest {};

TEST_F(FirstClasses, PartOrdersMembersLeavesAndTheClear) {
    {
        // The parts start at 384: one of 1600 bytes, then one of 1408, and 384 + 1600 + 1408 =
        // 3392. A part keeps a pointer to its virtual base at +448. The base lies 1516 bytes into
        // the larger kind and 1340 into the smaller, so 384 + 448 = 832 holds o + 1900 and 1984 +
        // 448 = 2432 holds o + 3324.
        const u32 o = object(3392);
        call(ctx(), func_00397810, 0x00100008u, o, 1u);
        // With `rel` set the expected word is an address inside this object, given as an offset
        // from `o`; otherwise it is the literal value. Each part has four rows: the pointer, then
        // its base's +20, -4 and +16, which for 1900 are 1920, 1896 and 1916. The word at -4 keeps
        // the all-ones pattern of storage no constructor wrote.
        const struct {
            u32 at, value;
            bool rel;
        } words[] = {{832, 1900, true},  {1920, 0, false}, {1896, 0xFFFFFFFF, false}, {1916, 0x004D0E2C, false},
                     {2432, 3324, true}, {3344, 0, false}, {3320, 0xFFFFFFFF, false}, {3340, 0x004D0FB8, false}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), o + w.at), w.rel ? o + w.value : w.value) << w.at;
        calls.clear();
        const u32 q = object(3392);
        // The same two kinds in the other order: the smaller part fills 384 to 1792, so the larger
        // one has its pointer at 1792 + 448 = 2240, its base at 1792 + 1516 = 3308 and that base's
        // table at 3308 + 16 = 3324.
        call(ctx(), func_00398180, 0x00100008u, q, 1u);
        EXPECT_EQ(ld<u32>(ctx(), q + 2240), q + 3308);
        EXPECT_EQ(ld<u32>(ctx(), q + 3324), 0x004D0E2Cu);
    }
    {
        calls.clear();
        const u32 o = object(3040);
        call(ctx(), func_00398A50, 0x00100008u, o, 1u);
        // The members are 672 bytes apart, at 352, 1024, 1696 and 2368, and the last one ends
        // exactly at the object's size: 2368 + 672 = 3040.
        for (u32 m = o + 352; m < o + 3040; m += 672) {
            EXPECT_EQ(ld<u32>(ctx(), m + 8), 0x004CE180u);
            EXPECT_EQ(ld<u32>(ctx(), m + 336), 0x004CE200u);
            EXPECT_EQ(ld<u32>(ctx(), m + 664), 0u);
            // The last word of the member stays all ones right after a cleared one, so a clear
            // that ran four bytes too far would fail here.
            EXPECT_EQ(ld<u32>(ctx(), m + 668), 0xFFFFFFFFu);
        }
        EXPECT_EQ(calls_to(0x001E9FD0).size(), 4u);  // each member over the 0x4CED40 node part
        // Index 3 is the fourth member, 352 + 3 * 672 = 2368, and the callee gets the address 640
        // bytes into it.
        EXPECT_EQ(calls_to(0x00149480)[3].a0, o + 2368 + 640);
        EXPECT_EQ(ld<u16>(ctx(), o + 344), 0u);
    }
    {
        calls.clear();
        const u32 o = object(3072);
        call(ctx(), func_00398CC0, 0x00100008u, o, 1u);
        // These words belong to three subobjects which the ElementPart block further down finds
        // through pointers: 2312 + 20 = 2332, 2336 + 280 = 2616 and 2624 + 416 = 3040.
        for (u32 at : {2332u, 2616u, 3040u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
        // The last sixteen bytes of the object must stay unwritten.
        for (u32 at = 3056; at < 3072; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0xFFFFFFFFu) << at;
    }
    {  // The ExtPartFactoryBase leaf: its constant 15 at +1984, nothing after it.
        calls.clear();
        const u32 o = object(2048);
        call(ctx(), func_00399240, 0x00100008u, o, 1u);
        // The part takes 1600 bytes from 384, so the constant follows it directly: 384 + 1600 =
        // 1984.
        EXPECT_EQ(ld<u32>(ctx(), o + 1984), 15u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1988), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 384 + 8), 0x004D0CC0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004E1920u);
        calls.clear();
        // The release call is expected from the table 0x004E18A0, although the constructor has
        // just left 0x004E1920 at +144. The destructor therefore has to go by its base's table,
        // not by the one it finds in the object.
        const u32 base_release = slot(0x004E18A0, 52);
        // A flag of 2 also frees the object, hence the closing 0x001004B0 call. The part is passed
        // minus one and the level below 0, so neither is given a positive flag of its own.
        run(ctx(), func_00399150, o, 2);
        EXPECT_EQ(calls, (std::vector<Call>{vc(base_release, o), dc(0x00189A30, o + 384, k_minus_one), dc(0x00170C10, o, 0),
                                            vc(0x001004B0, o)}));
    }
    {  // The clear: the part's body before the PartList clear, whose result it returns.
        calls.clear();
        const u32 o = object(1856);
        const u32 body = slot(0x004D0E50, 76);
        // No constructor has run on this object, so the part's table word, at 384 + 8 = 392, is
        // stored by hand for the clear to find slot 76 through it.
        st<u32>(ctx(), o + 392, 0x004D0E50);
        // The planted result has to come back out of func_00399200 itself, which proves that the
        // value of its last call is handed on unchanged.
        result(0x001B56D0, 0x42);
        set_reg(ctx(), A1, 0x77);
        EXPECT_EQ(call(ctx(), func_00399200, 0x00100008u, o), 0x42u);
        EXPECT_EQ(calls, (std::vector<Call>{vc(body, o + 384), vc(0x001B56D0, o)}));
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003992B0, 0x003992B0, 0x0039F5E0);
GUEST_DECLARE2(func_00399460, 0x00399460, 0x0039F790);
GUEST_DECLARE2(func_003996A0, 0x003996A0, 0x0039F9D0);
GUEST_DECLARE2(func_0039A250, 0x0039A250, 0x003A0580);
GUEST_DECLARE2(func_0039A6F0, 0x0039A6F0, 0x003A0A20);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class DescribedReturnAddresses : public FactoryTest {};

TEST_F(DescribedReturnAddresses, DestructorsAndConstructorsOfTheSecondShare) {
    {  // The ExtPartFactoryBase destructor, its calls in order with their return addresses.
        const u32 o = object(2048);
        // The destructor runs without a constructor before it, so the part must be prepared with
        // its virtual base 1516 bytes in. That is why the call to 0x0013B950 below is expected on
        // 384 + 1516 = 1900.
        common_part(o + 384, 1516);
        const u32 base = slot(0x004E18A0, 52), body = slot(0x004D0CC0, 76), root = slot(0x004CD7D0, 52), hook = slot(0x004C8AE0, 20);
        // The low sixteen bits of the flag are 1 and the bit above them makes no difference: the
        // object is still freed at the end.
        run(ctx(), func_003992B0, o, 0x10001);
        // The order matters: the class's release, the part's body and its destruction, the part's
        // virtual base, and then the root's own steps. The free comes last because the calls
        // before it still work on the object.
        const std::vector<Call> want = {vc(base, o), vc(body, o + 384), dc(0x00185000, o + 384, 0), dc(0x0013B950, o + 1900, 0),
                                        vc(root, o), vc(hook, o + 160), dc(0x002409D0, o, 0), vc(0x001004B0, o)};
        EXPECT_EQ(calls, want);
        // Comparing Call values leaves out the return address, so it is checked separately. A MIPS
        // call returns past its delay slot, eight bytes after the call itself: a return at +0x44
        // means a call at +0x3C.
        const u32 ras[] = {0x44, 0xEC, 0xF8, 0x104, 0x134, 0x15C, 0x180, 0x198};
        // The bound on `calls.size()` keeps the index valid when a call is missing, since the
        // EXPECT_EQ above reports a mismatch but lets the test go on.
        for (u32 i = 0; i < 8 && i < calls.size(); ++i) EXPECT_EQ(calls[i].ra, 0x003992B0u + ras[i]) << i;
        EXPECT_EQ(ld<u32>(ctx(), o + 1920), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1916), 0x004D0E2Cu);
    }
    {  // A leaf destructor: +0x60, +0x6C, +0x78, +0x90.
        calls.clear();
        const u32 o = object(1856);
        const u32 base = slot(0x004E1F20, 52);
        run(ctx(), func_00399460, o, 3);
        // This one must be an ASSERT: the loop below indexes four entries without a bound of its
        // own.
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].fn, base);
        const u32 ras[] = {0x60, 0x6C, 0x78, 0x90};
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(calls[i].ra, 0x00399460u + ras[i]) << i;
    }
    {  // One part: the Node +0x1C, the part's two calls +0xF4 and +0x104.
        calls.clear();
        const u32 o = object(1792);
        call(ctx(), func_003996A0, 0x00100008u, o, 1u);
        EXPECT_EQ(calls_to(0x00240AE0)[0].ra, 0x003996A0u + 0x1C);
        // The RootObject call returns sixteen bytes before the part's constructor does, so the
        // class builds the virtual base first and the part over it.
        EXPECT_EQ(calls_to(0x00141AA0)[0].ra, 0x003996A0u + 0xF4);
        EXPECT_EQ(calls_to(0x001B3AD0)[0].ra, 0x003996A0u + 0x104);
        // The single part starts at 384, and this class stores nothing in the word at 352, well
        // before it.
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0xFFFFFFFFu);
    }
    {  // Two parts, the CommonPartExt first.
        calls.clear();
        const u32 o = object(3392);
        call(ctx(), func_0039A6F0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2432), o + 3324);
        EXPECT_EQ(ld<u32>(ctx(), o + 3320), 0xFFFFFFFFu);
        // Index 1 is the second part's RootObject, while the same part's constructor below has
        // index 0: the first part, being of the larger kind, goes through 0x001B38B0 instead.
        EXPECT_EQ(calls_to(0x00141AA0)[1].ra, 0x0039A6F0u + 0x1AC);
        EXPECT_EQ(calls_to(0x001B3AD0)[0].ra, 0x0039A6F0u + 0x1BC);
        EXPECT_EQ(calls_to(0x001B38B0)[0].ra, 0x0039A6F0u + 0x108);
    }
    {  // The ElementPart class: +352 cleared, the part's pointers.
        calls.clear();
        const u32 o = object(3072);
        call(ctx(), func_0039A250, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
        // The pointers lead to the three subobjects whose cleared words are checked last. The one
        // at 2592 lies inside the subobject at 2336 (2336 + 256) and points back to 2312, just
        // before it.
        EXPECT_EQ(ld<u32>(ctx(), o + 2592), o + 2312);
        EXPECT_EQ(ld<u32>(ctx(), o + 1968), o + 2336);
        EXPECT_EQ(ld<u32>(ctx(), o + 1972), o + 2624);
        for (u32 at : {2332u, 2616u, 3040u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_0039B620, 0x0039B620, 0x003A1950);
GUEST_DECLARE2(func_0039CC60, 0x0039CC60, 0x003A2F90);
GUEST_DECLARE2(func_0039CB80, 0x0039CB80, 0x003A2EB0);
GUEST_DECLARE2(func_0039CCF0, 0x0039CCF0, 0x003A3020);
GUEST_DECLARE2(func_0039CE60, 0x0039CE60, 0x003A3190);
GUEST_DECLARE2(func_0039CAF0, 0x0039CAF0, 0x003A2E20);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class ArrayAndEffectClasses : public FactoryTest {};

TEST_F(ArrayAndEffectClasses, PartRunsArraysAndEffectMembers) {
    {
        // Eight parts of the smaller kind: 384 + 8 * 1408 = 11648. The last begins at 10240, which
        // puts its pointer at 10688 and its virtual base at 10240 + 1340 = 11580. Index 7 below
        // picks the calls made for it.
        const u32 o = object(11648);
        call(ctx(), func_0039B620, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 10688), o + 11580);
        EXPECT_EQ(ld<u32>(ctx(), o + 11576), 0xFFFFFFFFu);
        const std::vector<Call> roots = calls_to(0x00141AA0);
        ASSERT_EQ(roots.size(), 8u);
        EXPECT_EQ(roots[7].ra, 0x0039B620u + 0x5E4);
        EXPECT_EQ(calls_to(0x001B3AD0)[7].ra, 0x0039B620u + 0x5F4);
    }
    {  // The array class: the sixteen elements by the array routine, destroyed before the part.
        calls.clear();
        // One larger part from 384 to 1984, then sixteen elements of 1408 bytes: 1984 + 16 * 1408
        // = 24512.
        const u32 o = object(24512);
        call(ctx(), func_0039CC60, 0x00100008u, o, 1u);
        const std::vector<Call> arrays = calls_to(0x001023D0);
        ASSERT_EQ(arrays.size(), 1u);
        // The array routine gets the first element, the element's constructor, its destructor and
        // the stride. The destructor's address comes back in the 0x00102360 call below.
        EXPECT_EQ(arrays[0].a0, o + 1984);
        EXPECT_EQ(arrays[0].a1, 0x0039CCF0u);
        EXPECT_EQ(arrays[0].a2, 0x001ED9E0u);
        EXPECT_EQ(arrays[0].a3, 1408u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004E1520u);
        calls.clear();
        // Two levels release here: the class through its own table and then its base through
        // 0x004D6710, where the leaf destructors above make a single such call.
        const u32 own = slot(0x004E1520, 52), base = slot(0x004D6710, 52);
        run(ctx(), func_0039CB80, o, 1);
        // The elements go in one call, with the stride 1408 and the count 16, before the part that
        // lies ahead of them at 384. The written-out zeros fill the remaining fields of Call.
        EXPECT_EQ(calls, (std::vector<Call>{vc(own, o), vc(base, o), {0x00102360, o + 1984, 0x001ED9E0, 1408, 16, 0, 0, 0, 0, 0, 0, {}, 0},
                                            dc(0x00189A30, o + 384, k_minus_one), dc(0x00170C10, o, 0), vc(0x001004B0, o)}));
        EXPECT_EQ(calls[2].ra, 0x0039CB80u + 0x8C);
        EXPECT_EQ(calls.back().ra, 0x0039CB80u + 0xBC);
    }
    {  // The element: a CommonPart whose RootObject lies inside it.
        calls.clear();
        // The element is built alone here, so the offsets are the part's own: the base at 1340,
        // its cleared word at 1340 + 20 = 1360 and its table at 1340 + 16 = 1356.
        const u32 e = object(1408);
        call(ctx(), func_0039CCF0, 0x00100008u, e, 1u);
        EXPECT_EQ(ld<u32>(ctx(), e + 448), e + 1340);
        EXPECT_EQ(ld<u32>(ctx(), e + 1360), 0u);
        EXPECT_EQ(ld<u32>(ctx(), e + 1356), 0x004D0FB8u);
        EXPECT_EQ(ld<u32>(ctx(), e + 1336), 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(0x00141AA0)[0].ra, 0x0039CCF0u + 0x2C);
    }
    {  // The 0x4CE0B0 members over the effect member constructor.
        calls.clear();
        const u32 o = object(3040);
        call(ctx(), func_0039CE60, 0x00100008u, o, 1u);
        for (u32 k = 0; k < 4; ++k) {
            const u32 m = o + 352 + 672 * k;
            EXPECT_EQ(ld<u32>(ctx(), m + 8), 0x004CE0B0u);
            // The bits 0x3F800000 are 1.0 as a single-precision float.
            EXPECT_EQ(ld<u32>(ctx(), m + 652), 0x3F800000u);
            EXPECT_EQ(ld<u32>(ctx(), m + 668), 0xFFFFFFFFu);
        }
        EXPECT_EQ(calls_to(0x00183640).size(), 4u);
        // Index 2 is the third member, two strides of 672 past the first.
        EXPECT_EQ(calls_to(0x00183640)[2].a0, o + 352 + 1344);
    }
    {  // Over the class of 0x39DD50: its CommonPart with 2.
        calls.clear();
        const u32 o = object(5568);
        call(ctx(), func_0039CAF0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D26C0u);
        EXPECT_EQ(calls_to(0x00155990).back().a1, 2u);  // the AnimationSet of the CommonPart at +4160
        // Sixteen bytes between the end of what the base stores and the part at 4160 stay
        // unwritten; the part then fills the rest, 4160 + 1408 = 5568.
        for (u32 at = 4144; at < 4160; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0xFFFFFFFFu);
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_0039FA90, 0x0039FA90, 0x003A5DC0);
GUEST_DECLARE2(func_0039F350, 0x0039F350, 0x003A5680);
GUEST_DECLARE2(func_0039E250, 0x0039E250, 0x003A4580);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class LaterClasses : public FactoryTest {};

TEST_F(LaterClasses, FieldsTheArrayAndTheInnerEntry) {
    {
        const u32 o = object(3584);
        call(ctx(), func_0039FA90, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u8>(ctx(), o + 352), 0u);
        // Only one byte is cleared at 352: its neighbour must stay all ones, so a word-wide store
        // would fail here.
        EXPECT_EQ(ld<u8>(ctx(), o + 353), 0xFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 356), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 360), 0xFFFFFFFFu);
        // The second part is of the larger kind: it starts at 1984, with its pointer at 1984 + 448
        // = 2432 and its base at 1984 + 1516 = 3500, and ends at 3584, the object's size.
        EXPECT_EQ(ld<u32>(ctx(), o + 2432), o + 3500);
    }
    {
        calls.clear();
        const u32 o = object(24512);
        call(ctx(), func_0039E250, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1896), 0xFFFFFFFFu);
        const std::vector<Call> arrays = calls_to(0x001023D0);
        ASSERT_EQ(arrays.size(), 1u);
        EXPECT_EQ(arrays[0].a0, o + 1984);
        // The elements come from the same constructor as those of func_0039CC60, which the suite
        // above also runs on a lone element.
        EXPECT_EQ(arrays[0].a1, 0x0039CCF0u);
    }
    {  // 0x39F49C: nine words from the registers, $v0 = $s1, the 64-byte frame's epilogue.
        calls.clear();
        const u32 o = object(1984), p = o + 384;
        // Entering in the middle skips whatever set this pointer, so it is planted: the part's
        // virtual base is at p + 1516, where two of the checked words lie.
        st<u32>(ctx(), p + 448, p + 1516);
        // The frame is opened by hand because the entry lies past the prologue. The epilogue must
        // take the return address from +48, so $ra ends as 0x00100040 and not as the 0x00100008
        // given to call_at.
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 64);
        const u32 sp = reg(ctx(), SP);
        st<u64>(ctx(), sp + 48, 0x00100040);
        set_reg(ctx(), S0, p);
        set_reg(ctx(), S1, o);
        // The code before the entry would have left these values in the registers. $a1 has only
        // the upper half of a table address; $a2, $a3, $t0 and $t1 hold whole addresses, which
        // turn up below at 1212, 1148, 952 and 1516 + 16.
        set_reg(ctx(), A1, 0x004D0000);
        set_reg(ctx(), A2, 0x004D0DCC);
        set_reg(ctx(), A3, 0x004D0DC0);
        set_reg(ctx(), T0, 0x004D0D90);
        set_reg(ctx(), T1, 0x004D0E2C);
        call_at(ctx(), func_0039F350, 0x0039F49C, 0x00100008u);
        EXPECT_EQ(reg(ctx(), V0), o);
        EXPECT_EQ(reg(ctx(), SP), sp + 64);
        EXPECT_EQ(reg(ctx(), RA), 0x00100040u);
        const struct {
            u32 at, value;
        } words[] = {{468, 0x004D0D28}, {1516 + 16, 0x004D0E2C}, {624, 0x004D0D70}, {952, 0x004D0D90}, {1148, 0x004D0DC0},
                     {1212, 0x004D0DCC}, {1288, 0x004D0DE0}, {1516 + 20, 0}, {1512, 0xFFFFFFFF}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), p + w.at), w.value) << w.at;
        // The part's own table word at +8 is not among the stores left after this entry, so it
        // still reads all ones.
        EXPECT_EQ(ld<u32>(ctx(), p + 8), 0xFFFFFFFFu);
        EXPECT_TRUE(calls.empty());
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003A1330, 0x003A1330, 0x003A7660);
GUEST_DECLARE2(func_003A0910, 0x003A0910, 0x003A6C40);
GUEST_DECLARE2(func_003A11E0, 0x003A11E0, 0x003A7510);
GUEST_DECLARE2(func_003A2180, 0x003A2180, 0x003A84B0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class PartRuns : public FactoryTest {};

TEST_F(PartRuns, SevenPartsTheSizeArgumentAndTheDrawableMember) {
    {
        const u32 o = object(11008);
        call(ctx(), func_003A1330, 0x00100008u, o, 1u);
        // Three smaller parts from 384 and then four larger ones from 4608: the fourth pointer is
        // at 4608 + 448 = 5056, its base at 4608 + 1516 = 6124. The last part ends at 9408 + 1600
        // = 11008.
        const u32 pointers[7] = {832, 2240, 3648, 5056, 6656, 8256, 9856};
        const u32 bases[7] = {1724, 3132, 4540, 6124, 7724, 9324, 10924};
        for (u32 k = 0; k < 7; ++k) {
            EXPECT_EQ(ld<u32>(ctx(), o + pointers[k]), o + bases[k]) << k;
            EXPECT_EQ(ld<u32>(ctx(), o + bases[k] - 4), 0xFFFFFFFFu) << k;
        }
        const std::vector<Call> roots = calls_to(0x00141AA0);
        ASSERT_EQ(roots.size(), 7u);
        EXPECT_EQ(roots[6].ra, 0x003A1330u + 0x530);
        // Index 3 is the fourth of the larger parts, the last of the seven; its constructor
        // returns sixteen bytes after its RootObject call.
        EXPECT_EQ(calls_to(0x001B38B0)[3].ra, 0x003A1330u + 0x540);
        EXPECT_EQ(calls_to(0x00240AE0)[0].ra, 0x003A1330u + 0x20);
    }
    {
        calls.clear();
        const u32 o = object(1792);
        call(ctx(), func_003A0910, 0x00100008u, o, 1u);
        // The third argument reaches the part's constructor as 2.
        EXPECT_EQ(calls_to(0x001B3AD0)[0].a2, 2u);
        EXPECT_EQ(calls_to(0x001B3AD0)[0].ra, 0x003A0910u + 0x104);
        EXPECT_EQ(calls_to(0x00141AA0)[0].ra, 0x003A0910u + 0xF4);
    }
    {
        calls.clear();
        const u32 o = object(1056);
        call(ctx(), func_003A11E0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 360), 0x004CEEE0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 848), 0x004CEF68u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1024), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1028), 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(0x00149480)[0].a0, o + 1040);
        EXPECT_EQ(calls_to(0x00149480)[0].ra, 0x003A11E0u + 0x130);
    }
    {
        calls.clear();
        const u32 o = object(1856);
        call(ctx(), func_003A2180, 0x00100008u, o, 1u);
        // After a smaller part the constant sits at 384 + 1408 = 1792, where the leaf with a
        // larger part has it at 1984.
        EXPECT_EQ(ld<u32>(ctx(), o + 1792), 15u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1796), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004E14B8u);
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_0039FD10, 0x0039FD10, 0x003A6040);
GUEST_DECLARE2(func_003A0040, 0x003A0040, 0x003A6370);
GUEST_DECLARE2(func_003A05E0, 0x003A05E0, 0x003A6910);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class ConstructorEntries : public FactoryTest {
protected:
    // Builds the 80-byte frame which the skipped prologue would have opened: `ra` at +64 and $s0
    // to $s3 at +0, +16, +32 and +48. The saved values are 0x5000 + k, so a reloaded register
    // shows its slot: $s2 must read 0x5002. $sp stays lowered until the guest code raises it.
    u32 frame(u64 ra) {
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 80);
        const u32 sp = reg(ctx(), SP);
        st<u64>(ctx(), sp + 64, ra);
        for (u32 k = 0; k < 4; ++k) st<u64>(ctx(), sp + 16 * k, 0x5000 + k);
        return sp;
    }
};

TEST_F(ConstructorEntries, EachResumesOnTheRegistersAndFrameItFinds) {
    {  // 0x3A0030: only $sp raised; 0x3A0018: $ra and $s0 to $s3 reloaded too; $v0 kept.
        const u32 sp = frame(0x00100040);
        set_reg(ctx(), V0, 0x99);
        call_at(ctx(), func_0039FD10, 0x003A0030, 0x00100008u);
        EXPECT_EQ(reg(ctx(), SP), sp + 80);
        // This entry lies past the reloads, so $ra still holds the address passed to call_at, not
        // the one saved in the frame.
        EXPECT_EQ(reg(ctx(), RA), 0x00100008u);
        const u32 sp2 = frame(0x00100040);
        call_at(ctx(), func_0039FD10, 0x003A0018, 0x00100008u);
        EXPECT_EQ(reg(ctx(), SP), sp2 + 80);
        EXPECT_EQ(reg(ctx(), RA), 0x00100040u);
        EXPECT_EQ(reg64(ctx(), S2), 0x5002u);
        EXPECT_EQ(reg(ctx(), V0), 0x99u);
    }
    {  // From its own address the whole object; from +0x4 the same object, $sp 80 bytes high.
        const u32 o = object(3392);
        const u32 sp = reg(ctx(), SP);
        call(ctx(), func_003A0040, 0x00100008u, o);
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(reg(ctx(), V0), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D6D90u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2240), o + 3308);
        EXPECT_EQ(ld<u32>(ctx(), o + 3304), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 180), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), o + 328), 0u);
        EXPECT_EQ(calls_to(0x00240AE0)[0].ra, 0x003A0060u);
        EXPECT_EQ(calls_to(0x001B38B0)[0].ra, 0x003A01FCu);
        const u32 q = object(3392);
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 160);  // room for the frame it does not open
        const u32 sp2 = reg(ctx(), SP);
        set_reg(ctx(), A0, q);
        call_at(ctx(), func_003A0040, 0x003A0044, 0x00100008u);
        // The entry at +0x4 skips the instruction that lowers $sp by 80, yet the epilogue still
        // raises it by 80.
        EXPECT_EQ(reg(ctx(), SP), sp2 + 80);
        EXPECT_EQ(ld<u32>(ctx(), q + 3304), 0xFFFFFFFFu);
        // +0x88 with $a2 = 32: the clearing loop stores its eight words once.
        const u32 z = object(3392);
        frame(0x00100040);
        set_reg(ctx(), S3, z);
        set_reg(ctx(), A1, z);
        // With 32 in $a2 the loop must end after one pass: the word at 232 is cleared and the
        // next, at 236, is not. $s3 carries the object, which comes back in $v0.
        set_reg(ctx(), A2, 32);
        call_at(ctx(), func_003A0040, 0x003A00C8, 0x00100008u);
        EXPECT_EQ(ld<u32>(ctx(), z + 232), 0u);
        EXPECT_EQ(ld<u32>(ctx(), z + 236), 0xFFFFFFFFu);
        EXPECT_EQ(reg(ctx(), V0), z);
    }
    {  // 0x3A0824: one more part, the CommonPartExt at $s1, its RootObject pointed at from +4032.
        calls.clear();
        // The parts at 1984 and 3584 are both of the larger kind, 1600 bytes each, and the last
        // ends at 3584 + 1600 = 5184. The word checked at 4032 is the third part's pointer, 3584 +
        // 448.
        const u32 o = object(5184), second = o + 1984, third = o + 3584;
        st<u32>(ctx(), third + 448, third + 1516);
        frame(0x00100040);
        set_reg(ctx(), S3, o);
        set_reg(ctx(), S2, second);
        set_reg(ctx(), S1, third);
        // Both registers hold the second part's virtual base, which is not finished at this entry:
        // its word at +20 must be cleared by the code that follows.
        set_reg(ctx(), A1, second + 1516);
        set_reg(ctx(), V1, second + 1516);
        call_at(ctx(), func_003A05E0, 0x003A0824, 0x00100008u);
        EXPECT_EQ(ld<u32>(ctx(), second + 1516 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), second + 1512), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 4032), third + 1516);
        EXPECT_EQ(fns(), (std::vector<u32>{0x00141AA0, 0x001B38B0}));
        EXPECT_EQ(calls[0].ra, 0x003A0840u);
        EXPECT_EQ(calls[1].ra, 0x003A0850u);
        EXPECT_EQ(ld<u32>(ctx(), third + 1288), 0x004D0DE0u);
        EXPECT_EQ(ld<u32>(ctx(), third + 1512), 0xFFFFFFFFu);
        EXPECT_EQ(reg(ctx(), V0), o);
        EXPECT_EQ(reg(ctx(), RA), 0x00100040u);
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003A28E0, 0x003A28E0, 0x003A8C10);
GUEST_DECLARE2(func_003A36C0, 0x003A36C0, 0x003A99F0);
GUEST_DECLARE2(func_003A3D90, 0x003A3D90, 0x003AA0C0);
GUEST_DECLARE2(func_003A3410, 0x003A3410, 0x003A9740);
GUEST_DECLARE2(func_003A3860, 0x003A3860, 0x003A9B90);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class LastClasses : public FactoryTest {};

TEST_F(LastClasses, PartRunsMembersTheCompositeSubclassAndTheZeroConstant) {
    {
        const u32 o = object(10624);
        call(ctx(), func_003A28E0, 0x00100008u, o, 1u);
        // Two larger parts and then five smaller ones: the third starts at 3584, so its pointer is
        // at 4032 and its base at 3584 + 1340 = 4924. Index 4 below is the fifth of the smaller
        // ones.
        const u32 pointers[7] = {832, 2432, 4032, 5440, 6848, 8256, 9664};
        const u32 bases[7] = {1900, 3500, 4924, 6332, 7740, 9148, 10556};
        for (u32 k = 0; k < 7; ++k) EXPECT_EQ(ld<u32>(ctx(), o + pointers[k]), o + bases[k]) << k;
        EXPECT_EQ(calls_to(0x001B3AD0)[4].ra, 0x003A28E0u + 0x540);
    }
    {
        calls.clear();
        const u32 o = object(8256);
        call(ctx(), func_003A36C0, 0x00100008u, o, 1u);
        // The whole 0x4D7D90 object by its constructor first (its root's Node, its first part and
        // its compact class), then the two levels' tables over its own.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].fn, 0x00240AE0u);
        EXPECT_EQ(calls[0].a0, o);
        // The return address lies outside func_003A36C0, which shows that the Node is built inside
        // another constructor and not by code of this one.
        EXPECT_EQ(calls[0].ra, 0x003A7390u);
        EXPECT_EQ(ld<u32>(ctx(), o + 360), 0x004D0FE0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2888), 0x004D1160u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D2AD0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004D2AE8u);
    }
    {
        calls.clear();
        const u32 o = object(1136);
        call(ctx(), func_003A3D90, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 360), 0x004CF1E0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 688), 0x004CF260u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1040), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1124), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1044), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1128), 0xFFFFFFFFu);
    }
    {
        calls.clear();
        const u32 o = object(1856);
        call(ctx(), func_003A3410, 0x00100008u, o, 1u);
        // Here the constant itself is zero. Storage starts as all ones, so the check can only pass
        // if the constructor really stores it.
        EXPECT_EQ(ld<u32>(ctx(), o + 1792), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004E1020u);
    }
    {
        calls.clear();
        const u32 o = object(1056);
        call(ctx(), func_003A3860, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 848), 0x004D23C8u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1032), 0u);
        // The word at 1028 is skipped while the one after it, at 1032, is cleared.
        EXPECT_EQ(ld<u32>(ctx(), o + 1028), 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(0x00149480).back().ra, 0x003A3860u + 0x134);
    }
}

}  // namespace
