// The destructor frame, its flags, the stages in their order with the vtable words in place at
// every virtual call, and the inner entries.
#include "guest/factory_dtors_a/factory_dtors_a.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001F2670);
GUEST_DECLARE_EU(func_00203BE0);
GUEST_DECLARE_EU(func_00203D10);
GUEST_DECLARE_EU(func_00204490);
GUEST_DECLARE_EU(func_002045D0);
GUEST_DECLARE_EU(func_00204910);
GUEST_DECLARE_EU(func_00204B70);
GUEST_DECLARE_EU(func_00204DD0);
GUEST_DECLARE_EU(func_00204F30);
GUEST_DECLARE_EU(func_002050E0);
GUEST_DECLARE_EU(func_00205D10);
GUEST_DECLARE_EU(func_00205F50);
GUEST_DECLARE_EU(func_00205FE0);
GUEST_DECLARE_EU(func_002071C0);
GUEST_DECLARE_EU(func_00207010);
GUEST_DECLARE_EU(func_00207AF0);
GUEST_DECLARE_EU(func_00207EE0);
GUEST_DECLARE_EU(func_00208090);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

enum : u32 {
    FREE = 0x001004B0, ARRAY = 0x00102360, NODE = 0x002409D0, STREAM = 0x002A2540, ROOT = 0x0013B950,
    FACTORY = 0x00170C10, COMMON_BASE = 0x001849F0, EXT_BASE = 0x00185000, COMPACT = 0x001B3370,
    LIST = 0x00150190, COMMON_PART = 0x001ED9E0, EXT_PART = 0x00189A30, ELEMENT_PART = 0x001EDBE0,
    SCHEDULED = 0x001B1080, TRACK = 0x00185270, CURSOR = 0x00185200, ELEMENT = 0x00150E60, RSO = 0x00183290,
};

class Destructors : public FactoryTest {
protected:
    void SetUp() override {
        FactoryTest::SetUp();
        factory_release = slot(0x004CD7D0, 52);
        draw_part_hook = slot(0x004C8AE0, 20);
    }
    // The FactoryObject stage as its description gives it, inline.
    std::vector<Call> factory_stage(u32 o) const {
        return {vc(factory_release, o), vc(draw_part_hook, o + 160), dc(NODE, o, 0)};
    }
    // The CommonPart stage at p, whose body runs through `body`.
    std::vector<Call> common_stage(u32 p, u32 body) const {
        return {vc(body, p), dc(COMMON_BASE, p, 0), dc(ROOT, p + 1340, 0)};
    }
    std::vector<Call> ext_stage(u32 p, u32 body) const {
        return {vc(body, p), dc(EXT_BASE, p, 0), dc(ROOT, p + 1516, 0)};
    }
    std::vector<Call> element_stage(u32 p, u32 body) const {
        return {vc(body, p), dc(COMPACT, p, 0), dc(STREAM, p + 832, 0), dc(LIST, p + 544, 0),
                dc(ROOT, p + 520, 0)};
    }
    static void append(std::vector<Call>& to, const std::vector<Call>& more) { to.insert(to.end(), more.begin(), more.end()); }
    u32 factory_release = 0, draw_part_hook = 0;
};

// Flags 1 and 0x7FFF release; 0, -1, 0x8000, 0xFFFF and 0x10000 do not: the low halfword, signed.
TEST_F(Destructors, TheReleaseTestReadsTheLowHalfwordSigned) {
    const struct {
        u64 flags;
        bool released;
    } cases[] = {{1, true}, {0x7FFF, true}, {0, false}, {k_minus_one, false}, {0x8000, false}, {0xFFFF, false}, {0x10000, false}};
    const u32 set_release = slot(0x004CD5A0, 52);
    for (const auto& c : cases) {
        calls.clear();
        const u32 o = object(2048);
        EXPECT_EQ(run(ctx(), func_00203BE0, o, c.flags), o);
        std::vector<Call> want = {vc(set_release, o), {ARRAY, o + 352, 0x001B1080, 400, 4}};
        append(want, factory_stage(o));
        if (c.released) want.push_back(vc(FREE, o));
        EXPECT_EQ(calls.size(), want.size()) << c.flags;
        for (size_t i = 0; i < want.size() && i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].fn, want[i].fn) << c.flags << " call " << i;
            EXPECT_EQ(calls[i].a0, want[i].a0) << c.flags << " call " << i;
            if (want[i].fn == ARRAY) { EXPECT_TRUE(calls[i] == want[i]); }
        }
        // Each level's table is in place at its release call.
        EXPECT_EQ(calls[0].w144, 0x004CD5A0u);
        EXPECT_EQ(calls[0].w172, 0x004CD5B8u);
        EXPECT_EQ(calls[2].w144, 0x004CD7D0u);
        EXPECT_EQ(calls[2].w172, 0x004CD7E8u);
        EXPECT_EQ(calls[3].w12, 0x004C8AE0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004C8AC0u);
    }
}

// Each call returns to its calling instruction + 8: the destructor's calls follow the call
// instructions of its code (jalr for the virtual calls, jal for the direct ones) in order, and the
// release is the last of them; without its code in guest memory a destructor names itself.
TEST_F(Destructors, EveryCallReturnsToItsCallSitePlusEight) {
    const u32 self = 0x001F2670, size = 268;
    h.add(self, func_001F2670, "func_001F2670", size);  // the table gives the body's extent
    memset(g_ram + self, 0, size);
    const u32 jalr = 0x0320F809, jal_node = (3u << 26) | (0x002409D0 >> 2), jal_free = (3u << 26) | (0x001004B0 >> 2);
    const u32 sites[5] = {self + 0x24, self + 0x5C, self + 0x90, self + 0xC0, self + 0xF4};
    const u32 words[5] = {jalr, jalr, jalr, jal_node, jal_free};
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), sites[i], words[i]);
    const u32 base_release = slot(0x004CD740, 52);
    for (u64 flags : {1ull, 0ull}) {
        calls.clear();
        const u32 o = object(512);
        EXPECT_EQ(run(ctx(), func_001F2670, o, flags), o);
        const std::vector<u32> want_fns = {base_release, factory_release, draw_part_hook, NODE, FREE};
        const size_t n = flags == 1 ? 5 : 4;  // without the release the fifth site is not reached
        ASSERT_EQ(calls.size(), n) << flags;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(calls[i].fn, want_fns[i]) << flags << " call " << i;
            EXPECT_EQ(calls[i].ra, sites[i] + 8) << flags << " call " << i;
        }
    }
    // The code gone from guest memory: the destructor's own address, as before any program.
    memset(g_ram + self, 0xFF, size);
    calls.clear();
    run(ctx(), func_001F2670, object(512), 1);
    ASSERT_FALSE(calls.empty());
    for (const Call& c : calls) EXPECT_EQ(c.ra, self);
}

TEST_F(Destructors, ANullObjectGivesZeroWithNoCallAndNoStoreOutsideTheFrame) {
    for (GuestFunction fn : {func_001F2670, func_00203D10, func_002050E0, func_00204910, func_00208090}) {
        calls.clear();
        memset(g_ram + k_objects - 0x100, 0xFF, 0x100);
        set_reg64(ctx(), S0, 0x1111);
        set_reg64(ctx(), S1, 0x2222);
        const u32 sp = reg(ctx(), SP);
        EXPECT_EQ(run(ctx(), fn, 0, 1), 0u);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(reg(ctx(), SP), sp);
        EXPECT_EQ(reg64(ctx(), S0), 0x1111u);
        EXPECT_EQ(reg64(ctx(), S1), 0x2222u);
        EXPECT_EQ(reg(ctx(), RA), 0x00100008u);
        // The frame holds the saved registers; nothing else moved.
        EXPECT_EQ(ld<u64>(ctx(), sp - 48 + 32), 0x00100008u);
        EXPECT_EQ(ld<u64>(ctx(), sp - 48 + 16), 0x2222u);
        EXPECT_EQ(ld<u64>(ctx(), sp - 48), 0x1111u);
        EXPECT_EQ(ld<u32>(ctx(), 0), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), 144), 0xFFFFFFFFu);
    }
}

TEST_F(Destructors, TheObjectAndFlagsLiveInTheRowsRegistersAndTheCallersComeBack) {
    // func_00204490 keeps the object in $s0; the others in $s1.
    u32 seen_s0 = 0, seen_s1 = 0;
    h.add(0x001DC1B0, [](GuestContext* c, u32) { ret(c, 0); }, "probe");
    const u32 o = object(1200);
    set_reg64(ctx(), S0, 7);
    set_reg64(ctx(), S1, 9);
    struct Probe {
        static void at(GuestContext* c, u32) {
            st<u32>(c, 0x00000100, reg(c, S0));
            st<u32>(c, 0x00000104, reg(c, S1));
        }
    };
    h.add(0x00170C10, Probe::at, "probe");
    run(ctx(), func_00204490, o, 1);
    seen_s0 = ld<u32>(ctx(), 0x100);
    seen_s1 = ld<u32>(ctx(), 0x104);
    EXPECT_EQ(seen_s0, o);
    EXPECT_EQ(seen_s1, 1u);
    EXPECT_EQ(reg64(ctx(), S0), 7u);
    EXPECT_EQ(reg64(ctx(), S1), 9u);
    EXPECT_EQ(reg(ctx(), V0), o);
}

TEST_F(Destructors, TheCommonPartStageStoresItsFamilyAndCallsInOrder) {
    const u32 o = object(1800), p = o + 384;
    common_part(p, 1340);
    const u32 own = slot(0x004D2DF0, 52), body = slot(0x004D0E50, 76);
    run(ctx(), func_00207010, o, 0);
    std::vector<Call> want = {vc(own, o)};
    append(want, common_stage(p, body));
    append(want, factory_stage(o));
    EXPECT_EQ(calls, want);
    EXPECT_EQ(calls[1].w8, 0x004D0E50u);
    const struct {
        u32 at, value;
    } words[] = {{p + 8, 0x004D0E50},    {p + 104, 0x004D0E64},  {p + 160, 0x004D0E78},  {p + 468, 0x004D0EB8},
                 {p + 1340 + 16, 0x004D0FB8}, {p + 624, 0x004D0F00}, {p + 952, 0x004D0F20}, {p + 1148, 0x004D0F50},
                 {p + 1212, 0x004D0F5C}, {p + 1288, 0x004D0F70}, {p + 1340 + 20, 0}};
    for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), w.at), w.value) << w.at - p;
    // Bytes no stage names stay as they were.
    EXPECT_EQ(ld<u32>(ctx(), p + 4), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), o + 148), 0xFFFFFFFFu);
}

TEST_F(Destructors, TheElementPartStagesRunFromTheLastPartAndTheEntryResumesInTheFirst) {
    const u32 o = object(4200);
    for (u32 n : {352u, 1616u, 2880u}) element_part(o + n, 520, 544, 832);
    const u32 own = slot(0x004D1EB0, 52), body = slot(0x004D0FE0, 76);
    run(ctx(), func_00203D10, o, 1);
    std::vector<Call> want = {vc(own, o)};
    for (u32 n : {2880u, 1616u, 352u}) append(want, element_stage(o + n, body));
    append(want, factory_stage(o));
    want.push_back(vc(FREE, o));
    EXPECT_EQ(calls, want);
    const u32 p = o + 352, e = p + 544, s = p + 832, r = p + 520;
    EXPECT_EQ(ld<u32>(ctx(), p + 188), 0x004D1048u);
    EXPECT_EQ(ld<u32>(ctx(), e + 276), 0x004D10ECu);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 0x004D10C8u);
    EXPECT_EQ(ld<u32>(ctx(), s + 144), 0x004D1134u);
    EXPECT_EQ(ld<u32>(ctx(), r + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), e + 280), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 416), 0u);

    // At 0x203E00: the ElementList's offset word from $v1 at $a1 + 280, the stream's from $v0, the
    // body through $a0, then the rest.
    calls.clear();
    const u32 o2 = object(4200);
    for (u32 n : {352u, 1616u, 2880u}) element_part(o2 + n, 520, 544, 832);
    set_reg64(ctx(), SP, reg64(ctx(), SP) - 48);
    set_reg64(ctx(), S1, o2);
    set_reg64(ctx(), S0, 0);
    const u32 e2 = o2 + 2880 + 544;
    set_reg(ctx(), A1, e2);
    set_reg(ctx(), V1, 0x1234);
    set_reg(ctx(), V0, o2 + 3712 + 8);
    set_reg(ctx(), A0, o2 + 2880);
    st<u32>(ctx(), o2 + 2880 + 8, 0x004D0FE0);  // stored by the steps before the entry
    run_at(ctx(), func_00203D10, 0x00203E00, reg(ctx(), A0), reg64(ctx(), A1));
    EXPECT_EQ(ld<u32>(ctx(), e2 + 280), 0x1234u);
    EXPECT_EQ(ld<u32>(ctx(), o2 + 3712 + 416), 8u);
    std::vector<Call> rest = {vc(body, o2 + 2880), dc(COMPACT, o2 + 2880, 0), dc(STREAM, o2 + 3712, 0),
                              dc(LIST, o2 + 3424, 0), dc(ROOT, o2 + 3400, 0)};
    for (u32 n : {1616u, 352u}) append(rest, element_stage(o2 + n, body));
    append(rest, factory_stage(o2));
    EXPECT_EQ(calls, rest);
    EXPECT_EQ(reg(ctx(), V0), o2);
}

TEST_F(Destructors, TheTwentyTwoPartsGoFromTheLastWithTheBasesPartsOutOfLine) {
    const u32 o = object(31800);
    for (u32 n = 17664; n <= 30336; n += 1408) common_part(o + n, 1340);
    common_part(o + 16064, 1516);
    const u32 body = slot(0x004D0E50, 76), ext_body = slot(0x004D0CC0, 76), base = slot(0x004D2E70, 52);
    run(ctx(), func_002050E0, o, 1);
    std::vector<Call> want;
    for (s32 n = 30336; n >= 17664; n -= 1408) append(want, common_stage(o + n, body));
    append(want, ext_stage(o + 16064, ext_body));
    want.push_back(vc(base, o));
    for (s32 n = 14656; n >= 1984; n -= 1408) want.push_back(dc(COMMON_PART, o + n, k_minus_one));
    want.push_back(dc(EXT_PART, o + 384, k_minus_one));
    want.push_back(dc(FACTORY, o, 0));
    want.push_back(vc(FREE, o));
    EXPECT_EQ(calls, want);
    EXPECT_EQ(calls[want.size() - 2].w144, 0x004D2E70u);
}

// The inner entries of the part runs: each resumes at its word with the registers it reads.
TEST_F(Destructors, InnerEntriesResumeAtTheirStepWithTheRegistersTheyRead) {
    const u32 body = slot(0x004D0E50, 76), ext_body = slot(0x004D0CC0, 76);
    slot(0x004D2E70, 52);
    {  // func_002050E0 + 0x520: the seventh word of the part at +21888 from $a3, then $a2, $a1, $v1.
        const u32 o = object(31800);
        for (u32 n = 17664; n <= 30336; n += 1408) common_part(o + n, 1340);
        common_part(o + 16064, 1516);
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 48);
        st<u64>(ctx(), reg(ctx(), SP) + 32, 0x00100008u);
        set_reg64(ctx(), S1, o);
        set_reg64(ctx(), S0, 0);
        set_reg(ctx(), A3, 0xA3);
        set_reg(ctx(), A2, 0xA2);
        set_reg(ctx(), A1, 0x10000);
        set_reg(ctx(), V1, 0x20000);
        const u32 part_reg = o + 21888;
        set_reg(ctx(), A0, part_reg);
        st<u32>(ctx(), part_reg + 8, 0x004D0E50);  // stored by the steps before the entry
        call_at(ctx(), func_002050E0, 0x00205600, 0x00100008u);
        const u32 p = o + 21888;
        EXPECT_EQ(ld<u32>(ctx(), p + 952), 0xA3u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1148), 0xA2u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1212), 0x10F5Cu);
        EXPECT_EQ(ld<u32>(ctx(), p + 1288), 0x20F70u);
        EXPECT_EQ(ld<u32>(ctx(), p + 104), 0xFFFFFFFFu);  // the steps before the entry do not run
        std::vector<Call> want = common_stage(p, body);
        for (s32 n = 21888 - 1408; n >= 17664; n -= 1408) append(want, common_stage(o + n, body));
        append(want, ext_stage(o + 16064, ext_body));
        EXPECT_EQ(std::vector<Call>(calls.begin(), calls.begin() + (long)want.size()), want);
        EXPECT_EQ(calls.back().fn, 0x00170C10u);
    }
    {  // func_00204F30 + 0xD0: the epilogue after $ra: $s1, $s0 back, 48 bytes popped, $v0 kept.
        calls.clear();
        const u32 sp = reg(ctx(), SP) - 48;
        set_reg64(ctx(), SP, sp);
        st<u64>(ctx(), sp + 16, 0x5151);
        st<u64>(ctx(), sp + 0, 0x5050);
        set_reg(ctx(), V0, 0x77);
        call_at(ctx(), func_00204F30, 0x00205000, 0x00100010u);
        EXPECT_EQ(reg(ctx(), SP), sp + 48);
        EXPECT_EQ(reg64(ctx(), S1), 0x5151u);
        EXPECT_EQ(reg64(ctx(), S0), 0x5050u);
        EXPECT_EQ(reg(ctx(), V0), 0x77u);
        EXPECT_EQ(reg(ctx(), RA), 0x00100010u);
        EXPECT_TRUE(calls.empty());
    }
    {  // func_00207EE0 + 0x120: the rest of the FactoryObject stage, then the release.
        calls.clear();
        const u32 o = object(2400);
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 48);
        set_reg64(ctx(), S1, o);
        set_reg64(ctx(), S0, 1);
        st<u32>(ctx(), o + 144, 0x004CD7D0);
        call_at(ctx(), func_00207EE0, 0x00208000, 0x00100008u);
        std::vector<Call> want = factory_stage(o);
        want.push_back(vc(FREE, o));
        EXPECT_EQ(calls, want);
    }
    {  // func_002071C0 + 0x40: the part at +14656 after its body call.
        calls.clear();
        const u32 o = object(16100);
        for (u32 n = 1984; n <= 14656; n += 1408) common_part(o + n, 1340);
        common_part(o + 384, 1516);
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 48);
        set_reg64(ctx(), S1, o);
        set_reg64(ctx(), S0, 0);
        call_at(ctx(), func_002071C0, 0x00207200, 0x00100008u);
        std::vector<Call> want = {dc(COMMON_BASE, o + 14656, 0), dc(ROOT, o + 14656 + 1340, 0)};
        for (s32 n = 13248; n >= 1984; n -= 1408) append(want, common_stage(o + n, body));
        append(want, ext_stage(o + 384, ext_body));
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
    }
}

TEST_F(Destructors, MemberStagesStoreTheMembersWordsBeforeItsLevels) {
    {  // func_002045D0: the six words of the 0x4CE3E0 member, its second base, its base level.
        const u32 o = object(1200);
        run(ctx(), func_002045D0, o, 0);
        const struct {
            u32 at, value;
        } words[] = {{360, 0x004CE3E0}, {456, 0x004CE3F4}, {512, 0x004CE408}, {672, 0x004CE448}, {848, 0x004CE468}, {1072, 0x004CE498}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), o + w.at), w.value) << w.at;
        std::vector<Call> want = {dc(0x001DC750, o + 1056, 0), dc(0x001DC570, o + 352, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
    }
    {  // func_00204DD0: the member's body through its own table, its holder, its base level.
        calls.clear();
        const u32 o = object(1200);
        const u32 own = slot(0x004D2640, 52), body = slot(0x004CEC70, 76);
        run(ctx(), func_00204DD0, o, 0);
        std::vector<Call> want = {vc(own, o), vc(body, o + 352), dc(0x0014A2A0, o + 992, k_minus_one),
                                  dc(0x001DBC40, o + 352, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        EXPECT_EQ(calls[1].w8, 0x004CEC70u);
        EXPECT_EQ(ld<u32>(ctx(), o + 688), 0x004CECF0u);
    }
    {  // func_00204910: a member class's own words, its base's, then the drawable level.
        calls.clear();
        const u32 m = object(600);
        run(ctx(), func_00204910, m, k_minus_one);
        EXPECT_EQ(calls, (std::vector<Call>{dc(0x001C8FD0, m, 0)}));
        EXPECT_EQ(calls[0].w8, 0x004D2340u);
        EXPECT_EQ(ld<u32>(ctx(), m + 496), 0x004D23C8u);
        EXPECT_EQ(ld<u32>(ctx(), m + 144), 0xFFFFFFFFu);
    }
    {  // func_00208090: the RenderStateGroup's packets, last first.
        calls.clear();
        const u32 g = object(320);
        run(ctx(), func_00208090, g, 1);
        EXPECT_EQ(calls, (std::vector<Call>{dc(0x002B0E10, g + 272, k_minus_one),
                                            dc(0x002B0E10, g + 224, k_minus_one),
                                            dc(0x002B1020, g + 128, 0),
                                            dc(0x002B13D0, g + 80, 0),
                                            dc(0x002A76F0, g, k_minus_one),
                                            vc(FREE, g)}));
        EXPECT_EQ(calls[2].w8, 0x004C98D0u);
        EXPECT_EQ(ld<u32>(ctx(), g + 88), 0x004C98B0u);
    }
}

TEST_F(Destructors, TheGroupedPartAndTheCompositeMemberUseTheirOwnVirtualBasePlaces) {
    {  // func_00207EE0: the 0x4CF2B0 part's offset word for its RootObject at part +1664.
        const u32 o = object(2400), p = o + 384;
        common_part(p, 1664);
        const u32 own = slot(0x004D2FF0, 52);
        run(ctx(), func_00207EE0, o, 0);
        EXPECT_EQ(ld<u32>(ctx(), p + 1664 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1664 + 16), 0x004CF418u);
        EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x004CF2B0u);
        // No body call at the part's own level: the RenderStateGroup at +1728 (this folder's own,
        // its packets faked), the part's CommonPart base with 0, its RootObject last.
        const u32 g = o + 1728;
        std::vector<Call> want = {vc(own, o),
                                  dc(0x002B0E10, g + 272, k_minus_one),
                                  dc(0x002B0E10, g + 224, k_minus_one),
                                  dc(0x002B1020, g + 128, 0),
                                  dc(0x002B13D0, g + 80, 0),
                                  dc(0x002A76F0, g, k_minus_one),
                                  dc(COMMON_PART, p, 0),
                                  dc(ROOT, o + 2048, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
    }
    {  // func_00207AF0: the composite member's bases 16 bytes on from a CompactObjectBase's.
        calls.clear();
        const u32 o = object(2400), m = o + 352;
        element_part(m, 432, 464, 752);
        const u32 own = slot(0x004D2EF0, 52), effect_body = slot(0x004CED40, 76);
        run(ctx(), func_00207AF0, o, 0);
        std::vector<Call> want = {vc(own, o),         vc(effect_body, o + 1536), dc(0x0017F030, o + 1536, 0),
                                  dc(COMPACT, m, 0),     dc(STREAM, o + 1104, 0),      dc(LIST, o + 816, 0),
                                  dc(ROOT, o + 784, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        EXPECT_EQ(ld<u32>(ctx(), m + 464 + 276), 0x004CEBFCu);
        EXPECT_EQ(ld<u32>(ctx(), m + 432 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), m + 752 + 416), 0u);
        EXPECT_EQ(ld<u32>(ctx(), m + 312), 0x004CEB98u);
    }
}

TEST_F(Destructors, ASubclassOfTheCompositeClassReleasesOnceThroughEachLevel) {
    const u32 o = object(8300);
    for (u32 n : {352u, 1616u, 5696u, 6960u}) element_part(o + n, 520, 544, 832);
    element_part(o + 2880, 416, 448, 736);
    common_part(o + 4096, 1516);
    for (u32 t : {0x004D0FE0u, 0x004D0CC0u, 0x004D1160u}) slot(t, 76);
    const u32 bad = slot(0x004D2AD0, 52), middle = slot(0x004D50F0, 52), own = slot(0x004D7D90, 52);
    run(ctx(), func_00205F50, o, 1);
    EXPECT_TRUE(calls_to(bad).empty());
    EXPECT_TRUE(calls_to(middle).empty());
    ASSERT_EQ(calls_to(own).size(), 1u);
    EXPECT_EQ(calls[0].fn, own);
    EXPECT_EQ(calls[0].w144, 0x004D7D90u);
    EXPECT_EQ(calls_to(factory_release).size(), 1u);
    EXPECT_EQ(calls_to(FREE).size(), 1u);
    EXPECT_EQ(calls.back().fn, (u32)FREE);
    // The composite part at +2880: its members, its RenderStateObject level, its bases at +3296 on.
    std::vector<u32> compact;
    for (const Call& c : calls)
        if (c.fn == TRACK || c.fn == CURSOR || c.fn == ELEMENT || c.fn == RSO) compact.push_back(c.a0 - o);
    EXPECT_EQ(compact, (std::vector<u32>{2880 + 240, 2880 + 192, 2880 + 176, 2880}));
    EXPECT_EQ(calls_to(ROOT)[3].a0, o + 3296);
}

}  // namespace
