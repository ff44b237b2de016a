// The second share's rows and the inner entries of func_0020FF90 and func_0021FE10.
#include "guest/factory_dtors_b/factory_dtors_b.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0020FF90);
GUEST_DECLARE_EU(func_0021FE10);
GUEST_DECLARE_EU(func_00216F20);
GUEST_DECLARE_EU(func_00215C30);
GUEST_DECLARE_EU(func_00210630);
GUEST_DECLARE_EU(func_00219E80);
GUEST_DECLARE_EU(func_00214700);
GUEST_DECLARE_EU(func_00221D10);
GUEST_DECLARE_EU(func_00220A10);
GUEST_DECLARE_EU(func_0021E000);
GUEST_DECLARE_EU(func_0021BCE0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

// Each address here also stands in k_callees, so a call to it is recorded and its body never runs.
// A name added here needs its address there too, or the tests cannot see the call. The enum is
// unscoped so that the names convert to u32 inside vc, dc and Call.
enum : u32 {
    FREE = 0x001004B0, NODE = 0x002409D0, STREAM = 0x002A2540, ROOT = 0x0013B950, FACTORY = 0x00170C10,
    COMMON_BASE = 0x001849F0, EXT_BASE = 0x00185000, COMPACT = 0x001B3370, LIST = 0x00150190,
    COMMON_PART = 0x001ED9E0, EXT_PART = 0x00189A30, ELEMENT_PART = 0x001EDBE0, TRACK = 0x00185270,
    CURSOR = 0x00185200, ELEMENT = 0x00150E60, RSO = 0x00183290, ARRAY = 0x00102360, MEMBER_BASE = 0x00185CA0,
};

// Expected call lists are built from stages, and the helpers below give the stages that several
// classes share. Virtual calls are told apart by the class table they go through, since each table
// slot leads to a stub address of its own.
class SecondShare : public FactoryTest {
protected:
    // The base SetUp must run first: it fills guest memory with 0xFF, which would wipe the stub
    // addresses that slot() writes into the class tables. The slot offset goes with the kind of
    // table: 52 for a factory object, 20 for the DrawPart, 76 for a part's body.
    void SetUp() override {
        FactoryTest::SetUp();
        factory_release = slot(0x004CD7D0, 52);
        draw_part_hook = slot(0x004C8AE0, 20);
        common_body = slot(0x004D0E50, 76);
        ext_body = slot(0x004D0CC0, 76);
        element_body = slot(0x004D0FE0, 76);
        compact_body = slot(0x004D1160, 76);
    }
    // The tail shared by the factory classes whose base steps run inline: the base table's slot
    // 52, the DrawPart at +160, then the node destructor with flags 0. FREE is left out because it
    // depends on the flags, so callers append it themselves.
    std::vector<Call> factory_stage(u32 o) const { return {vc(factory_release, o), vc(draw_part_hook, o + 160), dc(NODE, o, 0)}; }
    static void append(std::vector<Call>& to, const std::vector<Call>& more) { to.insert(to.end(), more.begin(), more.end()); }
    // Stands in for the prologue that an inner entry skips: a 48-byte frame with the return
    // address at +32, the object in $s1 and the flags in $s0. Flags of 1 make the tests expect a
    // final FREE, flags of 0 do not.
    void open_frame(u32 o, u64 flags) {
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 48);
        st<u64>(ctx(), reg(ctx(), SP) + 32, 0x00100008u);
        set_reg64(ctx(), S1, o);
        set_reg64(ctx(), S0, flags);
    }
    // An object of class 0x4D4EF0 with its parts' bases in place.
    u32 composite_object() {
        // The helper writes the virtual-base pointers that the destructor follows; left at 0xFF
        // they would lead nowhere. The ElementPart at +1520 gets its root at 2040, list at 2064
        // and stream at 2352; the compact part at +352 gets 768, 800 and 1088.
        const u32 o = object(3500);
        element_part(o + 1520, 520, 544, 832);
        element_part(o + 352, 416, 448, 736);
        return o;
    }
    // The steps after the ElementPart's body call: its base destructor, then stream, list and
    // root. The body call is left to the caller, which puts it in front.
    std::vector<Call> element_calls(u32 o) const {
        return {dc(COMPACT, o + 1520, 0), dc(STREAM, o + 2352, 0), dc(LIST, o + 2064, 0), dc(ROOT, o + 2040, 0)};
    }
    // The first three calls are the compact part's members, from the highest offset down. The
    // resume test drops exactly these three for one entry, so their place at the front matters.
    std::vector<Call> compact_calls(u32 o) const {
        return {dc(TRACK, o + 592, 0), dc(CURSOR, o + 544, 0), dc(ELEMENT, o + 528, 0), dc(RSO, o + 352, 0),
                dc(STREAM, o + 1088, 0), dc(LIST, o + 800, 0), dc(ROOT, o + 768, 0)};
    }
    u32 factory_release = 0, draw_part_hook = 0, common_body = 0, ext_body = 0, element_body = 0, compact_body = 0;
};

TEST_F(SecondShare, TheCompositeClassRunsItsMemberAndTwoPartsInOrder) {
    const u32 o = composite_object();
    // The same slot offset, 52, is called twice on one object: first through this class's own
    // table, later through the base table in factory_stage, because the object's table word
    // changes between the stages.
    const u32 own = slot(0x004D4EF0, 52);
    run(ctx(), func_0020FF90, o, 1);
    std::vector<Call> want = {vc(own, o), dc(MEMBER_BASE, o + 2784, 0), vc(element_body, o + 1520)};
    append(want, element_calls(o));
    want.push_back(vc(compact_body, o + 352));
    append(want, compact_calls(o));
    append(want, factory_stage(o));
    want.push_back(vc(FREE, o));
    EXPECT_EQ(calls, want);
    // The words left behind in the object. Memory started as 0xFF, so even the zeros, such as the
    // root's word at 1520 + 520 + 20, prove that the destructor wrote them. The fakes write
    // nothing into the object, so these values come from the function under test.
    const struct {
        u32 at, value;
    } words[] = {{2792, 0x004CE960}, {2888, 0x004CE974}, {2944, 0x004CE988}, {3104, 0x004CE9C8}, {3280, 0x004CE9E8},
                 {1528, 0x004D0FE0}, {1708, 0x004D1048}, {1520 + 544 + 276, 0x004D10EC}, {1520 + 520 + 16, 0x004D10C8},
                 {1520 + 832 + 144, 0x004D1134}, {1520 + 236, 0x004D1074}, {1520 + 312, 0x004D1088}, {1520 + 520 + 20, 0},
                 {1520 + 544 + 280, 0}, {1520 + 832 + 416, 0}, {360, 0x004D1160}, {768 + 20, 0}};
    for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), o + w.at), w.value) << w.at;
}

// Each of the thirteen inner entries, from the registers its first instructions read.
TEST_F(SecondShare, TheCompositeClassResumesAtEachOfItsEntries) {
    // Values in `regs` are set exactly as given; only $a0 is made relative to the object, and only
    // when rel_a0 is true.
    struct Case {
        u32 entry;
        std::vector<std::pair<Reg, u32>> regs;  // values relative to the object where `rel` is set
        bool rel_a0;
        u32 a0_offset;
        u32 first;  // what the first call is
        u32 first_a0;
    };
    // `first` selects the stage where the expected list begins: MEMBER_BASE for the whole rest, 0
    // for the ElementPart's stage, 1 for the compact part's body, TRACK for the point past the
    // compact part's three members. Neighbouring rows show registers being built: 0x00210018 gets
    // $v0 as 0x004D0000, while one instruction later 0x0021001C gets the finished 0x004CE9E8.
    const Case cases[] = {
        {0x00210004, {{V0, 0x004CE988}, {A1, 0}}, true, 2784, MEMBER_BASE, 2784},
        {0x00210010, {{V1, 0x004CE9C8}, {A1, 0}}, true, 2784, MEMBER_BASE, 2784},
        {0x00210014, {{V1, 0x004CE9C8}, {V0, 0x004D0000}, {A1, 0}}, true, 2784, MEMBER_BASE, 2784},
        {0x00210018, {{V0, 0x004D0000}, {A1, 0}}, true, 2784, MEMBER_BASE, 2784},
        {0x0021001C, {{V0, 0x004CE9E8}, {A1, 0}}, true, 2784, MEMBER_BASE, 2784},
        {0x00210024, {}, false, 0, 0, 1520},
        {0x00210028, {}, true, 1520, 0, 1520},
        {0x00210048, {{V0, 0x004D0FF4}, {T0, 0x004D0000}}, true, 1520, 0, 1520},
        {0x00210054, {{V1, 0x004D1008}, {T0, 0x004D0000}}, true, 1520, 0, 1520},
        {0x00210128, {}, true, 352, 1, 352},
        {0x00210210, {}, false, 0, TRACK, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        const u32 o = composite_object();
        // The body calls find their table through the word at +8 of each part, 1520 + 8 and 352 +
        // 8 here, so a late entry would otherwise dispatch through 0xFFFFFFFF.
        st<u32>(ctx(), o + 1528, 0x004D0FE0);  // what the steps before the later entries stored
        st<u32>(ctx(), o + 360, 0x004D1160);
        open_frame(o, 1);
        for (const auto& [r, v] : c.regs) set_reg(ctx(), r, v);
        if (c.rel_a0) set_reg(ctx(), A0, o + c.a0_offset);
        call_at(ctx(), func_0020FF90, c.entry, 0x00100010u);
        // The expected list is always a suffix of the full destruction order; a later entry only
        // loses stages from the front.
        std::vector<Call> want;
        if (c.first == MEMBER_BASE) want.push_back(dc(MEMBER_BASE, o + 2784, 0));
        if (c.first != TRACK && c.first != 1) {
            want.push_back(vc(element_body, o + 1520));
            append(want, element_calls(o));
        }
        if (c.first != TRACK) want.push_back(vc(compact_body, o + 352));
        std::vector<Call> compact = compact_calls(o);
        // With the TRACK tag the list starts at the RSO call, as the track, cursor and element
        // destructors lie before this entry.
        if (c.first == TRACK) compact.erase(compact.begin(), compact.begin() + 3);
        append(want, compact);
        append(want, factory_stage(o));
        want.push_back(vc(FREE, o));
        EXPECT_EQ(calls, want) << std::hex << c.entry;
        // The recorder returns 0x5A5A5A5A by default, so finding the object in $v0 shows that the
        // function sets its own result after the last call.
        EXPECT_EQ(reg(ctx(), V0), o) << std::hex << c.entry;
    }
    // The member's words come from the registers the entry reads.
    const u32 o = composite_object();
    open_frame(o, 0);
    // A value no table has, so the word at 2784 + 160 can only have come from $v0. The two later
    // words are still built by the code after the entry, and the word at 2784 + 8 keeps its fill
    // because its store lies before the entry.
    set_reg(ctx(), V0, 0x11110000);
    set_reg(ctx(), A0, o + 2784);
    call_at(ctx(), func_0020FF90, 0x00210004, 0x00100010u);
    EXPECT_EQ(ld<u32>(ctx(), o + 2944), 0x11110000u);
    EXPECT_EQ(ld<u32>(ctx(), o + 3104), 0x004CE9C8u);
    EXPECT_EQ(ld<u32>(ctx(), o + 3280), 0x004CE9E8u);
    EXPECT_EQ(ld<u32>(ctx(), o + 2792), 0xFFFFFFFFu);
    {  // At 0x21002C the ElementPart's body goes through the compact part; at 0x210028 with $a0 = 0
       // the ElementPart's stage is skipped.
        calls.clear();
        const u32 o2 = composite_object();
        st<u32>(ctx(), o2 + 360, 0x004D1160);
        open_frame(o2, 0);
        call_at(ctx(), func_0020FF90, 0x0021002C, 0x00100010u);
        // One of the two calls is the ElementPart's stage, the other the compact part's own. The
        // ElementPart's base destructor still runs once.
        EXPECT_EQ(calls_to(compact_body).size(), 2u);
        EXPECT_TRUE(calls_to(element_body).empty());
        EXPECT_EQ(calls_to(COMPACT).size(), 1u);
        calls.clear();
        // The object can be used again because its word at +360 still holds 0x004D1160 after a
        // run. The frame has to be opened anew for each call.
        open_frame(o2, 0);
        set_reg(ctx(), A0, 0);
        call_at(ctx(), func_0020FF90, 0x00210028, 0x00100010u);
        EXPECT_TRUE(calls_to(COMPACT).empty());
        EXPECT_EQ(calls_to(compact_body).size(), 1u);
    }
}

TEST_F(SecondShare, TheDrawPartEntriesOfFunc0021FE10) {
    // `hook` expects the DrawPart's virtual call, `link_store` the rewrite of the word at +172,
    // and `node` the node destructor. They go false from left to right as the entry moves past
    // each step.
    const struct {
        u32 entry;
        bool hook, link_store, node;
    } cases[] = {
        {0x00220000, true, true, true},   {0x00220010, true, true, true},  {0x00220014, true, true, true},
        {0x0022001C, true, true, true},   {0x00220020, true, true, true},  {0x00220028, false, true, true},
        {0x0022002C, false, true, true},  {0x00220030, false, true, true}, {0x00220034, false, true, true},
        {0x00220038, false, true, true},  {0x0022004C, false, false, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        const u32 o = object(3200);
        // This is the DrawPart's table word, 160 + 12. The hook is called through it, and the last
        // entry, which stores nothing, must leave it as set here.
        st<u32>(ctx(), o + 172, 0x004C8AE0);
        open_frame(o, 1);
        set_reg(ctx(), A0, o + 160);
        // Only the entry at 0x00220030 is given the DrawPart's address in $v0; the other rows get
        // 0x004D0000.
        set_reg(ctx(), V0, c.entry == 0x00220030 ? o + 160 : 0x004D0000);
        set_reg(ctx(), T9, 0x004C8AE0);
        call_at(ctx(), func_0021FE10, c.entry, 0x00100010u);
        std::vector<Call> want;
        if (c.hook) want.push_back(vc(draw_part_hook, o + 160));
        if (c.node) want.push_back(dc(NODE, o, 0));
        want.push_back(vc(FREE, o));
        EXPECT_EQ(calls, want) << std::hex << c.entry;
        EXPECT_EQ(ld<u32>(ctx(), o + 172), c.link_store ? 0x004C8AC0u : 0x004C8AE0u) << std::hex << c.entry;
    }
}

TEST_F(SecondShare, ArraysMembersAndTheBaseShape) {
    {  // func_00216F20: the array of sixteen CommonParts before the CommonPartExt.
        // The sixteen elements of 1408 bytes start at +1984 and end at 24512, just inside the
        // object. The CommonPartExt at +384 has its root at 1900, below the array.
        const u32 o = object(24600);
        common_part(o + 384, 1516);
        const u32 own = slot(0x004D6710, 52);
        run(ctx(), func_00216F20, o, 0);
        // For the array call $a1 carries the element destructor's address instead of flags,
        // followed by the element size and count. The helper is a fake, so the sixteen single
        // destructions do not show.
        std::vector<Call> want = {vc(own, o), {ARRAY, o + 1984, COMMON_PART, 1408, 16, 0, 0, 0, 0, 0, 0, {}, 0}, vc(ext_body, o + 384),
                                  dc(EXT_BASE, o + 384, 0), dc(ROOT, o + 1900, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
    }
    {  // func_00215C30: four 0x4CE0B0 members without a body call at their level.
        calls.clear();
        const u32 o = object(3100);
        const u32 own = slot(0x004D6400, 52), member_body = slot(0x004CE0B0, 76);
        run(ctx(), func_00215C30, o, 0);
        std::vector<Call> want = {vc(own, o)};
        // The members lie 672 bytes apart and go from the highest down, each by a direct call with
        // flags 0.
        for (u32 m : {2368u, 1696u, 1024u, 352u}) want.push_back(dc(0x001DBE00, o + m, 0));
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        EXPECT_TRUE(calls_to(member_body).empty());
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 336), 0x004CE130u);
    }
    {  // func_00219E80: the fifth word of the DrawableBase-layout member at member +496.
        calls.clear();
        const u32 o = object(1100);
        slot(0x004D7090, 52);
        const u32 member_body = slot(0x004CEEE0, 76);
        run(ctx(), func_00219E80, o, 0);
        EXPECT_EQ(ld<u32>(ctx(), o + 848), 0x004CEF68u);
        // The word at member +336 must keep its fill: this layout has its fifth word at +496, that
        // is 352 + 496 = 848. Storing at the wrong offset would fail one of these two checks.
        EXPECT_EQ(ld<u32>(ctx(), o + 688), 0xFFFFFFFFu);
        EXPECT_EQ(calls[1].fn, member_body);
        // w8 was sampled during the call, so this shows that the member's table word was already
        // set when its body ran.
        EXPECT_EQ(calls[1].w8, 0x004CEEE0u);
    }
    {  // func_00210630: the six parts of 0x4D7D90 out of line, each with its own destructor.
        calls.clear();
        const u32 o = object(8300);
        const u32 own = slot(0x004D50F0, 52), base = slot(0x004D7D90, 52);
        run(ctx(), func_00210630, o, 1);
        // Out-of-line part destructors take flags of -1, compared over all 64 bits, while the
        // factory base takes 0. The first virtual call goes through the table 0x004D7D90, so the
        // stub in the class's own table stays uncalled.
        EXPECT_EQ(calls, (std::vector<Call>{vc(base, o), dc(ELEMENT_PART, o + 6960, k_minus_one), dc(ELEMENT_PART, o + 5696, k_minus_one),
                                            dc(EXT_PART, o + 4096, k_minus_one), dc(COMPACT, o + 2880, k_minus_one),
                                            dc(ELEMENT_PART, o + 1616, k_minus_one), dc(ELEMENT_PART, o + 352, k_minus_one),
                                            dc(FACTORY, o, 0), vc(FREE, o)}));
        EXPECT_TRUE(calls_to(own).empty());
    }
    {  // func_00214700: eight CommonParts, each part's body between the previous part's root and its base.
        calls.clear();
        const u32 o = object(11700);
        // Eight parts, from 384 to 384 + 7 * 1408 = 10240, each with its root pointer set before
        // the run.
        for (s32 n = 384; n <= 10240; n += 1408) common_part(o + n, 1340);
        slot(0x004D6180, 52);
        run(ctx(), func_00214700, o, 0);
        std::vector<u32> parts;
        for (const Call& c : calls)
            if (c.fn == common_body) parts.push_back(c.a0 - o);
        EXPECT_EQ(parts, (std::vector<u32>{10240, 8832, 7424, 6016, 4608, 3200, 1792, 384}));
    }
}

// The multi-part classes: parts from the highest offset, each kind's steps.
TEST_F(SecondShare, MultiPartClassesDestroyTheirPartsFromTheHighest) {
    {  // func_00221D10: the CommonParts at +8000, +6592, +5184, then the CommonPartExt at +3584, +1984, +384.
        // The CommonPartExts are 1600 bytes apart and the CommonParts 1408, so the two groups meet
        // at 3584 + 1600 = 5184. Their roots lie at different offsets too, 1516 and 1340.
        const u32 o = object(9500);
        for (u32 n : {5184u, 6592u, 8000u}) common_part(o + n, 1340);
        for (u32 n : {384u, 1984u, 3584u}) common_part(o + n, 1516);
        const u32 own = slot(0x004D8A10, 52);
        run(ctx(), func_00221D10, o, 0x10001);
        std::vector<Call> want = {vc(own, o)};
        for (u32 n : {8000u, 6592u, 5184u}) append(want, {vc(common_body, o + n), dc(COMMON_BASE, o + n, 0), dc(ROOT, o + n + 1340, 0)});
        for (u32 n : {3584u, 1984u, 384u}) append(want, {vc(ext_body, o + n), dc(EXT_BASE, o + n, 0), dc(ROOT, o + n + 1516, 0)});
        append(want, factory_stage(o));
        want.push_back(vc(FREE, o));  // the low half of 0x10001 is 1
        EXPECT_EQ(calls, want);
    }
    {  // func_00220A10: the CommonPartStateGroup's member after its eleven words, no body call.
        calls.clear();
        const u32 o = object(2200), p = o + 384;
        common_part(p, 1664);
        const u32 own = slot(0x004D8510, 52);
        // These flags are not zero, yet no FREE is expected: read as a signed 16-bit half, 0x8000
        // is negative.
        run(ctx(), func_00220A10, o, 0x8000);
        const u32 g = p + 1344;  // the RenderStateGroup, destroyed by the first share's own destructor
        // The group's members go from the highest offset down to the group's start, some with
        // flags of -1 and some with 0. Only then comes the part's base destructor, and its root
        // last.
        std::vector<Call> want = {vc(own, o), dc(0x002B0E10, g + 272, k_minus_one), dc(0x002B0E10, g + 224, k_minus_one),
                                  dc(0x002B1020, g + 128, 0), dc(0x002B13D0, g + 80, 0), dc(0x002A76F0, g, k_minus_one),
                                  dc(COMMON_PART, p, 0), dc(ROOT, p + 1664, 0)};
        append(want, factory_stage(o));
        EXPECT_EQ(calls, want);
        EXPECT_EQ(ld<u32>(ctx(), p + 1664 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1288), 0x004CF3D0u);
    }
    {  // func_0021E000: the drawable part 0x4CF060 at +7424 first, its body, its base.
        calls.clear();
        const u32 o = object(8200);
        // Only the five CommonParts get a root pointer; the drawable part follows them at 6016 +
        // 1408 = 7424.
        for (s32 n = 384; n <= 6016; n += 1408) common_part(o + n, 1340);
        slot(0x004D7E10, 52);
        const u32 drawable_body = slot(0x004CF060, 76);
        run(ctx(), func_0021E000, o, 0);
        ASSERT_GE(calls.size(), 3u);
        // Index 0 is the call through the class's own slot 52, so the parts start at index 1.
        EXPECT_EQ(calls[1].fn, drawable_body);
        EXPECT_EQ(calls[1].a0, o + 7424);
        EXPECT_TRUE(calls[2] == dc(0x001DD240, o + 7424, 0));
        EXPECT_EQ(ld<u32>(ctx(), o + 7424 + 496), 0x004CF0E8u);
        EXPECT_EQ(calls[3].fn, common_body);
        EXPECT_EQ(calls[3].a0, o + 6016);
    }
    {  // func_0021BCE0: the NodeDrawable-layout part keeps its fifth word at +336.
        calls.clear();
        const u32 o = object(1200);
        slot(0x004D7590, 52);
        slot(0x004CF1E0, 76);
        run(ctx(), func_0021BCE0, o, 0);
        // The reverse of the func_00219E80 case: here the word at +336 is written and the one at
        // +496 keeps its fill.
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 336), 0x004CF260u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 496), 0xFFFFFFFFu);
        EXPECT_TRUE(calls[2] == dc(0x00182C90, o + 352, 0));
    }
}

}  // namespace
