// Rows of the destructor tables: the classes over an intermediate base, the member holders, the
// oriented and compact parts, and the inner entries of the later tables.
#include "guest/factory_dtors_a/factory_dtors_a.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_00209490);
GUEST_DECLARE_EU(func_002090A0);
GUEST_DECLARE_EU(func_00209BA0);
GUEST_DECLARE_EU(func_00209F90);
GUEST_DECLARE_EU(func_0020A470);
GUEST_DECLARE_EU(func_0020A6D0);
GUEST_DECLARE_EU(func_0020B7F0);
GUEST_DECLARE_EU(func_0020BD40);
GUEST_DECLARE_EU(func_0020C700);
GUEST_DECLARE_EU(func_0020D720);
GUEST_DECLARE_EU(func_0020DDD0);
GUEST_DECLARE_EU(func_0020DEA0);
GUEST_DECLARE_EU(func_0020DF60);
GUEST_DECLARE_EU(func_0020EC10);
GUEST_DECLARE_EU(func_0020ED70);
GUEST_DECLARE_EU(func_0020F150);
GUEST_DECLARE_EU(func_0020F3F0);
GUEST_DECLARE_EU(func_0020F6B0);
GUEST_DECLARE_EU(func_00205B00);
GUEST_DECLARE_EU(func_00204870);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

enum : u32 {
    FREE = 0x001004B0, NODE = 0x002409D0, STREAM = 0x002A2540, ROOT = 0x0013B950, FACTORY = 0x00170C10,
    COMMON_BASE = 0x001849F0, EXT_BASE = 0x00185000, ORIENTED_BASE = 0x001B3180, COMPACT = 0x001B3370,
    LIST = 0x00150190, COMMON_PART = 0x001ED9E0, EXT_PART = 0x00189A30, TRACK = 0x00185270, CURSOR = 0x00185200,
    ELEMENT = 0x00150E60, RSO = 0x00183290,
};

// Tests build the expected log from the stage helpers and mostly compare it whole, so a call that
// is missing, extra or out of order fails. Flag 1 adds a last release of the object through FREE;
// flag 0 leaves it out.
class Rows : public FactoryTest {
protected:
    void SetUp() override {
        FactoryTest::SetUp();
        // These four table words are shared by several tests, so they are set here; each test adds
        // those of its own classes. The number slot returns is what the log shows for a call
        // through that word.
        factory_release = slot(0x004CD7D0, 52);
        draw_part_hook = slot(0x004C8AE0, 20);
        common_body = slot(0x004D0E50, 76);
        ext_body = slot(0x004D0CC0, 76);
    }
    std::vector<Call> factory_stage(u32 o) const { return {vc(factory_release, o), vc(draw_part_hook, o + 160), dc(NODE, o, 0)}; }
    // The body call comes first, then the part's base goes, and the RootObject at +1340 last. The
    // ext form below keeps this order and differs in its table, base and root offset, +1516.
    std::vector<Call> common_stage(u32 p) const { return {vc(common_body, p), dc(COMMON_BASE, p, 0), dc(ROOT, p + 1340, 0)}; }
    std::vector<Call> ext_stage(u32 p) const { return {vc(ext_body, p), dc(EXT_BASE, p, 0), dc(ROOT, p + 1516, 0)}; }
    static void append(std::vector<Call>& to, const std::vector<Call>& more) { to.insert(to.end(), more.begin(), more.end()); }
    // The frame an inner entry runs on, with the object and flags where the main entry keeps them.
    void open_frame(u32 o, u64 flags) {
        // The exit adds these 48 bytes back to $sp and takes $ra from +32. The slots below +32 are
        // not written, so what $s0 and $s1 hold after an inner entry means nothing and is not
        // checked.
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 48);
        st<u64>(ctx(), reg(ctx(), SP) + 32, 0x00100008u);
        set_reg64(ctx(), S1, o);
        set_reg64(ctx(), S0, flags);
    }
    u32 factory_release = 0, draw_part_hook = 0, common_body = 0, ext_body = 0;
};

// The classes over an intermediate base: the base's table takes the release call, its parts or
// member go out of line with -1, the root by its call; the class's own table sees no call.
TEST_F(Rows, ClassesOverABaseReleaseThroughTheBaseAndDestroyItsPartsOutOfLine) {
    const struct {
        GuestFunction fn;
        u32 v, base;
        // The first arguments are offsets from the object, because its address is not known here;
        // the loop adds it. Parts run from the highest offset down, for example 4608, 3200, 1792,
        // 384.
        std::vector<Call> parts;
    } rows[] = {
        {func_00209BA0, 0x004D36F0, 0x004D8990, {dc(EXT_PART, 1792, k_minus_one), dc(COMMON_PART, 384, k_minus_one)}},
        {func_0020DDD0, 0x004D43F0, 0x004D6F90,
         {dc(COMMON_PART, 4608, k_minus_one), dc(COMMON_PART, 3200, k_minus_one), dc(COMMON_PART, 1792, k_minus_one),
          dc(COMMON_PART, 384, k_minus_one)}},
        {func_0020DEA0, 0x004D4470, 0x004D7010,
         {dc(EXT_PART, 3392, k_minus_one), dc(EXT_PART, 1792, k_minus_one), dc(COMMON_PART, 384, k_minus_one)}},
        {func_0020DF60, 0x004D44F0, 0x004D7090, {dc(0x001DCF40, 352, k_minus_one)}},
        {func_0020EC10, 0x004D4770, 0x004D4870, {dc(0x00185BD0, 352, k_minus_one)}},
        {func_0020F150, 0x004D4A70, 0x004D4B70, {dc(0x00186260, 352, k_minus_one)}},
        {func_00205B00, 0x004D28D0, 0x004D5680, {dc(COMMON_PART, 384, k_minus_one)}},
        {func_00204870, 0x004D22C0, 0x004D2540, {dc(0x00204910, 352, k_minus_one)}},
    };
    for (const auto& r : rows) {
        calls.clear();
        const u32 o = object(8000);
        // Both tables get a logged word at +52, so a call through the class's own table would show
        // up in the log and fail the test.
        const u32 own = slot(r.v, 52), base = slot(r.base, 52);
        // To be found again after the run, since the destructor keeps its flags in $s0 and has to
        // restore the caller's value.
        set_reg64(ctx(), S0, 0x5050);
        run(ctx(), r.fn, o, 1);
        std::vector<Call> want;
        const bool base_releases = r.fn != func_00204870;  // 0x4D2540's level has no release call
        if (base_releases) want.push_back(vc(base, o));
        for (Call c : r.parts) {
            c.a0 += o;
            want.push_back(c);
        }
        want.push_back(dc(FACTORY, o, 0));
        want.push_back(vc(FREE, o));
        // This row has no release entry, so the first element of want is the member at +352; it is
        // swapped for the call that the member's destructor makes, which gets 0 where the member
        // would have got -1.
        if (r.fn == func_00204870) {
            // The member's destructor is this folder's own: only its callee shows.
            want.erase(want.begin());
            want.insert(want.begin(), dc(0x001C8FD0, o + 352, 0));
        }
        EXPECT_EQ(calls, want) << std::hex << r.v;
        EXPECT_TRUE(calls_to(own).empty()) << std::hex << r.v;
        if (base_releases) {
            // w144 and w172 are the object's words at the time of the call: the base's tables have
            // to be in place before the release, the second 0x18 further on, as 0x004D8990 and
            // 0x004D89A8.
            EXPECT_EQ(calls[0].w144, r.base);
            EXPECT_EQ(calls[0].w172, r.base + 0x18);
        }
        EXPECT_EQ(reg64(ctx(), S0), 0x5050u);
    }
}

TEST_F(Rows, PartsOfTheOrientedAndCompactKindsStoreTheirFamiliesAndBasesInOrder) {
    {  // func_00209F90: two CommonPartOriented parts, their RootObjects at +3272 and +1800.
        const u32 o = object(3400);
        // The parts are 1472 bytes apart and the RootObject lies at +1416 of each: 1856 + 1416 =
        // 3272 and 384 + 1416 = 1800.
        common_part(o + 1856, 1416);
        common_part(o + 384, 1416);
        const u32 own = slot(0x004D37F0, 52), body = slot(0x004D0B30, 76);
        run(ctx(), func_00209F90, o, 0);
        std::vector<Call> want = {vc(own, o),          vc(body, o + 1856), dc(ORIENTED_BASE, o + 1856, 0), dc(ROOT, o + 3272, 0),
                                  vc(body, o + 384),   dc(ORIENTED_BASE, o + 384, 0), dc(ROOT, o + 1800, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        // The word at +8 as it was during the body call: the part's table must be stored before
        // the call is made through it.
        EXPECT_EQ(calls[1].w8, 0x004D0B30u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1856 + 1416 + 16), 0x004D0C9Cu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1856 + 1288), 0x004D0C50u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1800 + 20), 0u);
    }
    {  // func_0020D720: the compact part at +352, its seven calls.
        calls.clear();
        const u32 o = object(1600), p = o + 352;
        element_part(p, 416, 448, 736);
        const u32 own = slot(0x004D4270, 52), body = slot(0x004D1160, 76);
        run(ctx(), func_0020D720, o, 0);
        // After the body call the members go from the highest offset down, 592, 544, 528, then the
        // part itself, then its stream, list and root, again from the highest down.
        std::vector<Call> want = {vc(own, o),           vc(body, p),          dc(TRACK, o + 592, 0),   dc(CURSOR, o + 544, 0),
                                  dc(ELEMENT, o + 528, 0), dc(RSO, p, 0),     dc(STREAM, o + 1088, 0), dc(LIST, o + 800, 0),
                                  dc(ROOT, o + 768, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        EXPECT_EQ(ld<u32>(ctx(), o + 1088 + 144), 0x004D12B4u);
        EXPECT_EQ(ld<u32>(ctx(), o + 800 + 280), 0u);
    }
    {  // func_0020F6B0: the member at +2784, the ElementPart at +1520, the compact part at +352.
        calls.clear();
        const u32 o = object(3500);
        element_part(o + 1520, 520, 544, 832);
        element_part(o + 352, 416, 448, 736);
        const u32 own = slot(0x004D4CF0, 52), element_body = slot(0x004D0FE0, 76), compact_body = slot(0x004D1160, 76);
        run(ctx(), func_0020F6B0, o, 0);
        // The ElementPart has a single COMPACT call where the part at +352 makes four: TRACK,
        // CURSOR, ELEMENT and RSO. Both end with stream, list and root.
        std::vector<u32> want = {own, 0x00185CA0, element_body, COMPACT, STREAM, LIST, ROOT, compact_body, TRACK, CURSOR,
                                 ELEMENT, RSO, STREAM, LIST, ROOT, factory_release, draw_part_hook, NODE};
        EXPECT_EQ(fns(), want);
        EXPECT_EQ(calls[1].w8, 0x004CE960u);
        // Entry 6 is the first ROOT, 1520 + 520 = 2040, and entry 14 the second, 352 + 416 = 768;
        // the indices shift if want changes.
        EXPECT_EQ(calls[6].a0, o + 2040);
        EXPECT_EQ(calls[14].a0, o + 768);
    }
    {  // func_0020B7F0: the effect member between the two CommonPartExt parts, its body through 0x4CED40.
        calls.clear();
        const u32 o = object(4300);
        common_part(o + 2624, 1516);
        common_part(o + 384, 1516);
        const u32 own = slot(0x004D3C70, 52), member_body = slot(0x004CED40, 76);
        run(ctx(), func_0020B7F0, o, 0);
        std::vector<Call> want = {vc(own, o)};
        append(want, ext_stage(o + 2624));
        // The member lies between the parts, at 384 + 1600 = 1984, so it is destroyed between them
        // too.
        append(want, {vc(member_body, o + 1984), dc(0x0017F030, o + 1984, 0)});
        append(want, ext_stage(o + 384));
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        EXPECT_EQ(ld<u32>(ctx(), o + 1984 + 336), 0x004CEDC0u);
    }
    {  // func_0020F3F0: a member of 0x4CEA30 makes its body call through its own table.
        calls.clear();
        const u32 o = object(1100);
        const u32 own = slot(0x004D4BF0, 52), member_body = slot(0x004CEA30, 76);
        run(ctx(), func_0020F3F0, o, 0);
        std::vector<Call> want = {vc(own, o), vc(member_body, o + 352), dc(0x001843C0, o + 352, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 496), 0x004CEAB8u);
    }
}

TEST_F(Rows, InnerEntriesOfTheLaterTablesResumeWithTheRegistersTheyRead) {
    {  // 0x20A600: the release of the object in $s1 whatever the flags, then the frame's end.
        const u32 o = object(1800);
        // With flags 0 the main path makes no release; one is still expected here because the
        // entry lies past that test.
        open_frame(o, 0);
        const u32 sp = reg(ctx(), SP);
        call_at(ctx(), func_0020A470, 0x0020A600, 0x00100010u);
        EXPECT_EQ(calls, (std::vector<Call>{vc(FREE, o)}));
        EXPECT_EQ(reg(ctx(), V0), o);
        EXPECT_EQ(reg(ctx(), SP), sp + 48);
        EXPECT_EQ(reg(ctx(), RA), 0x00100008u);
    }
    {  // 0x20AA00: the CommonObjectBase call of the part at +3200 with $a0, then the rest.
        calls.clear();
        const u32 o = object(9100);
        // The part at +3200 is left unprepared: the entry needs only its address, from which the
        // RootObject is 3200 + 1340 = 4540.
        for (u32 n : {384u, 1792u}) common_part(o + n, 1340);
        open_frame(o, 1);
        set_reg(ctx(), A0, o + 3200);
        call_at(ctx(), func_0020A6D0, 0x0020AA00, 0x00100010u);
        std::vector<Call> want = {dc(COMMON_BASE, o + 3200, 0), dc(ROOT, o + 4540, 0)};
        append(want, common_stage(o + 1792));
        append(want, common_stage(o + 384));
        append(want, factory_stage(o));
        want.push_back(vc(FREE, o));
        EXPECT_EQ(calls, want);
    }
    {  // 0x209200: the CommonPartExt at +3584 from its RootObject's word, with the registers' values.
        calls.clear();
        const u32 o = object(6800), p = o + 3584, root = p + 1516;
        for (u32 n : {384u, 1984u, 3584u}) common_part(o + n, 1516);
        open_frame(o, 0);
        // The body call goes through this word, which the main path stores ahead of the entry.
        st<u32>(ctx(), p + 8, 0x004D0CC0);
        // Different values show which register feeds which word. $t1 and $a0 hold addresses and
        // $t2 is stored as it is; the other five are upper halves to which the code adds the low
        // part.
        const struct {
            Reg r;
            u32 v;
        } regs[] = {{T1, root}, {T2, 0x2C}, {T0, 0x100000}, {A3, 0x200000}, {A2, 0x300000}, {A1, 0x400000}, {V1, 0x500000}, {A0, p}};
        for (const auto& x : regs) set_reg(ctx(), x.r, x.v);
        call_at(ctx(), func_002090A0, 0x00209200, 0x00100010u);
        EXPECT_EQ(ld<u32>(ctx(), root + 16), 0x2Cu);
        // Offsets here are from the object: 3584 + 624 = 4208. With 0x004D0000 in $t0 the word
        // would be 0x004D0000 + 3440 = 0x004D0D70.
        EXPECT_EQ(ld<u32>(ctx(), o + 4208), 0x100000u + 3440);
        EXPECT_EQ(ld<u32>(ctx(), o + 4536), 0x200000u + 3472);
        EXPECT_EQ(ld<u32>(ctx(), o + 4732), 0x300000u + 3520);
        EXPECT_EQ(ld<u32>(ctx(), o + 4796), 0x400000u + 3532);
        EXPECT_EQ(ld<u32>(ctx(), o + 4872), 0x500000u + 3552);
        EXPECT_EQ(ld<u32>(ctx(), root + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 104), 0xFFFFFFFFu);
        std::vector<Call> want = ext_stage(p);
        append(want, ext_stage(o + 1984));
        append(want, ext_stage(o + 384));
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
    }
    {  // 0x209600: the CommonPart at +384 from its seventh word.
        calls.clear();
        const u32 o = object(3200), p = o + 384;
        common_part(p, 1340);
        open_frame(o, 0);
        st<u32>(ctx(), p + 8, 0x004D0E50);
        set_reg(ctx(), A3, 0x77);
        set_reg(ctx(), A2, 0x10000);
        set_reg(ctx(), A1, 0x20000);
        set_reg(ctx(), V1, 0x30000);
        set_reg(ctx(), A0, p);
        call_at(ctx(), func_00209490, 0x00209600, 0x00100010u);
        // $a3 already holds the finished word, so it is stored unchanged; the three after it are
        // formed past the entry, the first as 0x10000 + 3920.
        EXPECT_EQ(ld<u32>(ctx(), p + 952), 0x77u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1148), 0x10000u + 3920);
        EXPECT_EQ(ld<u32>(ctx(), p + 1212), 0x20000u + 3932);
        EXPECT_EQ(ld<u32>(ctx(), p + 1288), 0x30000u + 3952);
        std::vector<Call> want = common_stage(p);
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
    }
    {  // 0x20BE00: the tenth word is $v1 + 0xF70, the ninth $a1.
        calls.clear();
        const u32 o = object(7500), p = o + 6016;
        for (u32 n = 384; n <= 6016; n += 1408) common_part(o + n, 1340);
        open_frame(o, 0);
        st<u32>(ctx(), p + 8, 0x004D0E50);
        set_reg(ctx(), V1, 0x100000);
        set_reg(ctx(), A1, 0x1234);
        set_reg(ctx(), A0, p);
        call_at(ctx(), func_0020BD40, 0x0020BE00, 0x00100010u);
        EXPECT_EQ(ld<u32>(ctx(), o + 7228), 0x1234u);
        EXPECT_EQ(ld<u32>(ctx(), o + 7304), 0x100F70u);
        std::vector<Call> want = common_stage(p);
        // n must be signed: after 384 it becomes -1024 and ends the loop, whereas an unsigned
        // value would wrap to a huge one and go on.
        for (s32 n = 4608; n >= 384; n -= 1408) append(want, common_stage(o + n));
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
    }
    {  // 0x20C800: the part's last call is not made; the FactoryObject stage and the release.
        calls.clear();
        const u32 o = object(1800);
        open_frame(o, 1);
        call_at(ctx(), func_0020C700, 0x0020C800, 0x00100010u);
        std::vector<Call> want = factory_stage(o);
        want.push_back(vc(FREE, o));
        EXPECT_EQ(calls, want);
    }
    {  // 0x20EE00 stores $v0 at +848 and runs the FactoryObject stage; 0x20EE30 from its DrawPart stage.
        calls.clear();
        const u32 o = object(1100);
        open_frame(o, 0);
        set_reg(ctx(), V0, 0xABCD);
        call_at(ctx(), func_0020ED70, 0x0020EE00, 0x00100010u);
        EXPECT_EQ(ld<u32>(ctx(), o + 848), 0xABCDu);
        EXPECT_EQ(calls, factory_stage(o));
        calls.clear();
        // The first run has popped its frame and reloaded the registers, so a new one is opened;
        // $sp comes out the same because the exit gave the 48 bytes back.
        open_frame(o, 0);
        call_at(ctx(), func_0020ED70, 0x0020EE30, 0x00100010u);
        EXPECT_EQ(calls, (std::vector<Call>{vc(draw_part_hook, o + 160), dc(NODE, o, 0)}));
    }
    {  // 0x20F800: the ElementPart's body through $a0, its rest, the compact part, the root.
        calls.clear();
        const u32 o = object(3500);
        element_part(o + 1520, 520, 544, 832);
        element_part(o + 352, 416, 448, 736);
        const u32 element_body = slot(0x004D0FE0, 76);
        // The returned number is not needed, but the compact part's body call goes through this
        // word, so it must lead somewhere.
        slot(0x004D1160, 76);
        open_frame(o, 0);
        st<u32>(ctx(), o + 1520 + 8, 0x004D0FE0);
        set_reg(ctx(), A0, o + 1520);
        call_at(ctx(), func_0020F6B0, 0x0020F800, 0x00100010u);
        // Guards the range below: with fewer than five calls, begin() + 5 would run past the end.
        ASSERT_GE(calls.size(), 5u);
        // Only the ElementPart is checked call by call: 1520 + 832 = 2352, 1520 + 544 = 2064 and
        // 1520 + 520 = 2040.
        EXPECT_EQ(std::vector<Call>(calls.begin(), calls.begin() + 5),
                  (std::vector<Call>{vc(element_body, o + 1520), dc(COMPACT, o + 1520, 0), dc(STREAM, o + 2352, 0),
                                     dc(LIST, o + 2064, 0), dc(ROOT, o + 2040, 0)}));
        // The member at +2784 is destroyed ahead of this entry, so its destructor must not appear
        // in the log.
        EXPECT_TRUE(calls_to(0x00185CA0).empty());
        EXPECT_EQ(ld<u32>(ctx(), o + 1520 + 104), 0xFFFFFFFFu);
    }
}

}  // namespace
