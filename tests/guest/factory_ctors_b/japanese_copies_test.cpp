// The Japanese copies of the factory-class constructors and destructors: each runs from the
// Japanese table at its European address + 0x6330, stores the Japanese tables, calls the Japanese
// callees and sets return addresses inside itself.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0038C0E0, 0x0038C0E0, 0x00392410);
GUEST_DECLARE2(func_003951B0, 0x003951B0, 0x0039B4E0);
GUEST_DECLARE2(func_003A3240, 0x003A3240, 0x003A9570);
GUEST_DECLARE2(func_003A5220, 0x003A5220, 0x003AB550);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class JapaneseCopies : public FactoryTest {};

constexpr u32 k_jp_node = 0x00243A30, k_jp_root = 0x00141C80, k_jp_object_base = 0x001B4F00, k_jp_part_dtor = 0x001EF820,
              k_jp_root_dtor = 0x00171830;
// The Japanese CommonPart constructor (func_0038C3F0's copy at 0x392720) builds its AnimationSet
// through func_00155990, whose Japanese address no description gives: a Japanese construction of a
// CommonPart by that constructor ends there in the fatal dump.
// Before it, the FactoryObject's node and the CommonPart's RootObject, RenderStateObject and
// composite element, which other areas give their Japanese records: where one is still missing the
// run stops at it instead.
std::string jp_part_gap() {
    const std::string before = testing_support::calls_into_nothing(1, {k_jp_node, k_jp_root, 0x001B5380, 0x001530D0});
    return (before.empty() ? "" : before + "|") +
           "call to func_00155990, which is not built for the Japanese release.*from func_00392720";
}

// The copy of func_003A52D0 through the Japanese table at 0x3AB600: the root's copy, then the
// CommonPart constructor's copy, which stops at its AnimationSet.
TEST_F(JapaneseCopies, SinglePartClassReachesTheJapaneseCommonPartConstructor) {
    japanese();
    const u32 o = object(1856);
    EXPECT_DEATH(call_ptr(ctx(), 0x003AB600, 0x00100008u, o, 1u), jp_part_gap());
}

// The CommonPart constructor's copy up to that call: its RootObject, RenderStateObject and
// composite element at the Japanese addresses, returning into the copy.
TEST_F(JapaneseCopies, CommonPartConstructorCopyUpToItsAnimationSet) {
    japanese();
    const u32 p = object(1408);
    EXPECT_DEATH(call_ptr(ctx(), 0x00392720, 0x00100008u, p, 1u, 8u), jp_part_gap());
    EXPECT_TRUE(testing_support::program_has(1, 0x00392720));
}

// Destructor copies with a callee the Japanese release names nowhere: each runs its Japanese
// stages up to that callee and ends there in the fatal dump naming it.
TEST_F(JapaneseCopies, DestructorsEndAtTheirUnnamedCallees) {
    constexpr u32 k_jp_single_base = 0x004E1F20 + 0x6A80, k_jp_ext_base = 0x004E18A0 + 0x6A80;
    const struct {
        u32 jp;                // the copy (European function + 0x6330)
        u32 tables[2];         // Japanese class tables whose release slot +52 it calls
        u32 part_table;        // 0, or the Japanese table whose slot +76 the part's body call takes
        u32 root_at;           // the part's RootObject, 0 when the part is not unwound inline
        const char* gap;
    } rows[] = {
        {0x003A2EB0, {0x004E1520 + 0x6A80, 0x004D6710 + 0x6930}, 0, 0, "func_00189A30"},  // func_0039CB80
        {0x0039F5E0, {k_jp_ext_base, 0}, 0x004D0CC0 + 0x6930, 1516, "func_00185000"},      // func_003992B0
        {0x00392570, {k_jp_single_base, 0}, 0x004D0E50 + 0x6930, 1340, "func_001849F0"},   // func_0038C240
        {0x0039F480, {0x004E1920 + 0x6A80, k_jp_ext_base}, 0, 0, "func_00189A30"},         // func_00399150
        {0x003924C0, {0, 0}, 0x004D0E50 + 0x6930, 0, "func_001B56D0"},                     // func_0038C190
        {0x0039F530, {0, 0}, 0x004D0E50 + 0x6930, 0, "func_001B56D0"},                     // func_00399200
    };
    japanese();
    for (const auto& r : rows) {
        const u32 o = object(4096);
        for (u32 t : r.tables)
            if (t != 0) slot(t, 52);
        if (r.part_table != 0) {
            slot(r.part_table, 76);
            st<u32>(ctx(), o + 384 + 8, r.part_table);
        }
        if (r.root_at != 0) common_part(o + 384, r.root_at);
        char gap[96];
        snprintf(gap, sizeof gap, "call to %s, which is not built for the Japanese release", r.gap);
        EXPECT_DEATH(call_ptr(ctx(), r.jp, 0x00100008u, o, 1u), gap) << std::hex << r.jp;
    }
}

// The FactoryObject constructor's copy: the root's tables and the registers it leaves.
TEST_F(JapaneseCopies, FactoryObjectCopyLeavesTheJapaneseRootTables) {
    japanese();
    const u32 o = object(384);
    KV_RUN_OR_STOP(testing_support::calls_into_nothing(1, {k_jp_node}), {
        EXPECT_EQ(call_ptr(ctx(), 0x00390ED0, 0x00100008u, o), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D4100u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004D4118u);
        EXPECT_EQ(reg(ctx(), V1), 0x004D4100u);
        EXPECT_EQ(ld<u32>(ctx(), o + 180), 0x3F800000u);
        for (u32 at = 204; at < 332; at += 4) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].ra, 0x00390EE4u);
    });
}

// Leaf constructors of the three subsystems, by the Japanese table: the root's copy, the part
// (the CommonPartExt copy built here, which reaches the RootObject and CommonObjectBase
// constructors; the CommonPart copy at 0x392720, which stops at its AnimationSet), the key, the
// leaf's tables moved by 0x6A80.
TEST_F(JapaneseCopies, LeafConstructorsOfEachShare) {
    const struct {
        u32 jp;
        bool ext;
        u32 key, table;  // European table
    } rows[] = {
        {0x0039B590, false, 9, 0x004E1BA0},   // func_00395260
        {0x003A9620, false, 1, 0x004E10A0},   // func_003A32F0
        {0x003A17C0, true, 20, 0x004E1620},   // func_0039B490
        {0x003AE3B0, false, 7, 0x004E0BA0},   // func_003A8080
    };
    japanese();
    for (const auto& r : rows) {
        calls.clear();
        const u32 o = object(2048);
        if (!r.ext) {
            EXPECT_DEATH(call_ptr(ctx(), r.jp, 0x00100008u, o, 1u), jp_part_gap()) << std::hex << r.jp;
            continue;
        }
        const std::string gap = testing_support::calls_into_nothing(1, {k_jp_node, k_jp_root, k_jp_object_base});
        if (!gap.empty()) {
            EXPECT_DEATH(call_ptr(ctx(), r.jp, 0x00100008u, o, 1u), gap) << std::hex << r.jp;
            continue;
        }
        EXPECT_EQ(call_ptr(ctx(), r.jp, 0x00100008u, o, 1u), o) << std::hex << r.jp;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].fn, k_jp_node);
        EXPECT_EQ(calls[0].ra, 0x00390EE4u);
        const std::vector<Call> root = calls_to(k_jp_root), base = calls_to(k_jp_object_base);
        ASSERT_EQ(root.size(), 1u);
        ASSERT_EQ(base.size(), 1u);
        EXPECT_EQ(root[0].a0, o + 384 + 1516);
        EXPECT_EQ(root[0].ra, 0x003955F0u);
        EXPECT_EQ(base[0], (Call{k_jp_object_base, o + 384, 0, 8, k_any32, 0, 0, 0, 0, 0, 0, {}, 0}));
        // The CommonPartExt level's first word, moved by 0x6930.
        EXPECT_EQ(ld<u32>(ctx(), o + 384 + 8), 0x004D75F0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1984), r.key);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), r.table + 0x6A80) << std::hex << r.jp;
        EXPECT_EQ(ld<u32>(ctx(), o + 172), r.table + 0x6A80 + 0x18) << std::hex << r.jp;
    }
}

// Leaf destructors of the three subsystems: the leaf's and the base's Japanese tables, the base's
// release call, the part and the root by their Japanese destructors, the free under the flag test.
TEST_F(JapaneseCopies, LeafDestructorsOfEachShare) {
    const struct {
        GuestFunction fn;
        u32 jp, table, base;  // European tables
        u32 ra_part, ra_root, ra_free;  // offsets from the copy's address
    } rows[] = {
        {func_0038C0E0, 0x00392410, 0x004E1FA0, 0x004E1F20, 0, 0, 0},
        {func_003951B0, 0x0039B4E0, 0x004E1BA0, 0x004E1F20, 0, 0, 0},
        {func_003A3240, 0x003A9570, 0x004E10A0, 0x004E1F20, 0x6C, 0x78, 0x90},
        {func_003A5220, 0x003AB550, 0x004E0C20, 0x004E1F20, 0, 0, 0},
    };
    japanese();
    const u32 base_release = slot(0x004E1F20 + 0x6A80, 52);
    for (const auto& r : rows) {
        const u32 own = slot(r.table + 0x6A80, 52);
        for (const u64 flags : {1ull, 0ull}) {
            calls.clear();
            const u32 o = object(1856);
            const std::string gap = testing_support::calls_into_nothing(1, {k_jp_part_dtor, k_jp_root_dtor});
            if (!gap.empty()) {
                EXPECT_DEATH(run(ctx(), r.fn, o, flags), gap) << std::hex << r.jp;
                continue;
            }
            EXPECT_EQ(run(ctx(), r.fn, o, flags), o);
            std::vector<Call> want = {vc(base_release, o), dc(k_jp_part_dtor, o + 384, k_minus_one), dc(k_jp_root_dtor, o, 0)};
            if (flags == 1) want.push_back(vc(0x001004B0, o));
            EXPECT_EQ(calls, want) << std::hex << r.jp;
            EXPECT_TRUE(calls_to(own).empty());
            ASSERT_EQ(calls.size(), want.size());
            // The base's tables stand when its release call runs.
            EXPECT_EQ(calls[0].w144, r.base + 0x6A80);
            EXPECT_EQ(calls[0].w172, r.base + 0x6A80 + 0x18);
            EXPECT_EQ(calls[1].ra, r.jp + r.ra_part);
            EXPECT_EQ(calls[2].ra, r.jp + r.ra_root);
            if (flags == 1) { EXPECT_EQ(calls[3].ra, r.jp + r.ra_free); }
        }
    }
}

// The Japanese release's names of the guest functions the copies call, and its data ranges: a copy
// runs as its European function does, with every guest address moved by these rows.
struct JapaneseName {
    u32 eu, jp;
};
constexpr JapaneseName k_japanese_names[] = {
    {0x001004B0, 0x001004B0}, {0x00102360, 0x00102360}, {0x001023D0, 0x001023D0}, {0x0013E630, 0x0013E810}, {0x00141AA0, 0x00141C80}, {0x00149480, 0x00149680},
    {0x00150D60, 0x001518B0}, {0x001538E0, 0x00154430}, {0x00152580, 0x001530D0}, {0x00170C10, 0x00171830}, {0x00183140, 0x00184080},
    {0x00183610, 0x00184550}, {0x00183640, 0x00184580}, {0x0018ECE0, 0x0018FC20}, {0x00190900, 0x00191840},
    {0x001918C0, 0x00192800}, {0x001B38B0, 0x001B4CE0}, {0x001B3AD0, 0x001B4F00}, {0x001B3D00, 0x001B5130},
    {0x001B3EF0, 0x001B5320}, {0x001B3F30, 0x001B5360}, {0x001B3F50, 0x001B5380}, {0x001B4EB0, 0x001B62E0},
    {0x001B50F0, 0x001B6520}, {0x001B5750, 0x001B6B80}, {0x001EAC90, 0x001ECAD0}, {0x001ED2A0, 0x001EF0E0},
    {0x001ED9E0, 0x001EF820}, {0x00240AE0, 0x00243A30}, {0x002A25B0, 0x002A5500}, {0x002A2950, 0x002A58A0},
    {0x002AC130, 0x002AF080}, {0x002B1080, 0x002B3FD0}, {0x002B1430, 0x002B4380}, {0x002B2810, 0x002B5760},
    {0x002B7B40, 0x002BAA90}, {0x00303880, 0x00308740}, {0x00303970, 0x00308830}, {0x00303ED0, 0x00308D90},
};
constexpr u32 k_own_first = 0x0038AA40, k_own_last = 0x003B3690, k_own_shift = 0x6330;
struct JapaneseData {
    u32 first, last, shift;
};
constexpr JapaneseData k_japanese_data[] = {
    {0x004C8AC0, 0x004C8AE0, 0x6900}, {0x004C98B0, 0x004D8A28, 0x6930}, {0x004E05A0, 0x004E1FB8, 0x6A80}};

// A called function's Japanese address; 0 where the Japanese release names none.
u32 japanese_function(u32 eu) {
    if (eu >= k_own_first && eu <= k_own_last) return eu + k_own_shift;
    for (const JapaneseName& n : k_japanese_names)
        if (n.eu == eu) return n.jp;
    return 0;
}
// An argument: a function the Japanese release names (an element constructor or destructor handed
// to the array routines) moves to that name; anything else stays.
u32 japanese_argument(u32 eu) {
    const u32 jp = japanese_function(eu);
    return jp != 0 ? jp : eu;
}
// A return address: inside the subsystem it moves with the copy; the test's own caller stays.
u32 japanese_code(u32 eu) { return eu >= k_own_first && eu <= k_own_last ? eu + k_own_shift : eu; }
// A stored word: a table address moves by its data range, anything else stays.
u32 japanese_word(u32 eu) {
    for (const JapaneseData& d : k_japanese_data)
        if (eu >= d.first && eu <= d.last) return eu + d.shift;
    return eu;
}

// What one run leaves: the calls and the object's words.
struct CopyRun {
    std::vector<Call> calls;
    std::vector<u32> words;
};
constexpr u32 k_run_bytes = 0x8000;

std::string calls_text(const std::vector<Call>& e, const std::vector<Call>& j) {
    std::string t;
    char b[64];
    for (size_t k = 0; k < std::max(e.size(), j.size()); ++k) {
        snprintf(b, sizeof b, "%08x %08x | %08x %08x\n", k < e.size() ? e[k].fn : 0, k < e.size() ? e[k].ra : 0,
                 k < j.size() ? j[k].fn : 0, k < j.size() ? j[k].ra : 0);
        t += b;
    }
    return t;
}

class JapaneseRelocation : public FactoryTest {
protected:
    CopyRun run_copy(u32 address, u32 o) {
        for (u32 at = 0; at < k_run_bytes; at += 4) st<u32>(ctx(), o + at, 0xFFFFFFFF);
        calls.clear();
        h.reset_context();
        call_ptr(ctx(), address, 0x00100008u, o, 1u);
        CopyRun r{calls, {}};
        for (u32 at = 0; at < k_run_bytes; at += 4) r.words.push_back(ld<u32>(ctx(), o + at));
        return r;
    }
    // Every function of `copies` by the European table, then by the Japanese one at its address +
    // 0x6330: the same calls to the Japanese names with the return addresses moved, the same
    // arguments, the same words with every table address moved. A copy whose European function
    // reaches a callee that the Japanese release names nowhere (the CommonPart constructor's
    // AnimationSet among them) ends, in the Japanese release, in the fatal dump naming it.
    void expect_relocated(const std::vector<u32>& copies) {
        const u32 o = object(k_run_bytes);
        european_bodies();
        std::vector<CopyRun> europe;
        for (u32 eu : copies) europe.push_back(run_copy(eu, o));
        japanese();
        for (size_t i = 0; i < copies.size(); ++i) {
            const u32 eu = copies[i];
            // The first callee the Japanese run cannot reach: one the Japanese release names
            // nowhere, or one whose Japanese record another area has still to give.
            char gap[96] = "";
            for (const Call& c : europe[i].calls) {
                const u32 jp = japanese_function(c.fn);
                if (jp == 0) {
                    snprintf(gap, sizeof gap, "call to func_%08X, which is not built for the Japanese release", c.fn);
                    break;
                }
                if (!testing_support::program_has(1, jp)) {
                    snprintf(gap, sizeof gap, "call to %08X, which is not a known function", jp);
                    break;
                }
            }
            if (gap[0] != 0) {
                EXPECT_DEATH(run_copy(eu + k_own_shift, o), gap) << std::hex << eu;
                continue;
            }
            const CopyRun j = run_copy(eu + k_own_shift, o);
            const std::vector<Call>& e_calls = europe[i].calls;
            const std::vector<Call>& j_calls = j.calls;
            ASSERT_EQ(j_calls.size(), e_calls.size()) << std::hex << eu << "\n" << calls_text(e_calls, j_calls);
            for (size_t k = 0; k < e_calls.size(); ++k) {
                const Call &a = e_calls[k], &b = j_calls[k];
                EXPECT_EQ(b.fn, japanese_function(a.fn)) << std::hex << eu << " call " << k;
                EXPECT_EQ(b.ra, japanese_code(a.ra)) << std::hex << eu << " call " << k;
                EXPECT_EQ(b.a0, a.a0) << std::hex << eu << " call " << k;
                EXPECT_EQ(b.a1, (u64)(s64)(s32)japanese_argument((u32)a.a1)) << std::hex << eu << " call " << k;
                EXPECT_EQ(b.a2, japanese_argument(a.a2)) << std::hex << eu << " call " << k;
                EXPECT_EQ(b.w144, japanese_word(a.w144)) << std::hex << eu << " call " << k;
                EXPECT_EQ(b.w172, japanese_word(a.w172)) << std::hex << eu << " call " << k;
            }
            u32 differing = 0;
            for (size_t w = 0; w < j.words.size(); ++w)
                if (j.words[w] != japanese_word(europe[i].words[w]) && differing++ < 4)
                    ADD_FAILURE() << std::hex << eu << ": +" << 4 * w << " holds " << j.words[w] << ", European "
                                  << europe[i].words[w];
            EXPECT_EQ(differing, 0u) << std::hex << eu;
        }
    }
};

// The common-part factory classes: the root and one to eight CommonParts and CommonPartExt parts
// built in the body.
TEST_F(JapaneseRelocation, CommonPartClasses) {
    expect_relocated({0x003A5340, 0x003A5720, 0x003A5DD0, 0x003A5F90, 0x003A6150, 0x003A7AF0, 0x003A7D60,
                      0x003A80F0, 0x003A85E0, 0x003A8A70, 0x003AA280, 0x003AA4F0, 0x003AA9F0, 0x003AADD0,
                      0x003AB270, 0x003AB9B0, 0x003ABDB0, 0x003AC2D0, 0x003AC540, 0x003AC700, 0x003AC8C0,
                      0x003ACB30, 0x003AE570, 0x003AE730, 0x003AE8F0, 0x003AEAB0, 0x003AED20, 0x003AEEE0,
                      0x003AF150, 0x003B0360, 0x003B0B80, 0x003B0DF0, 0x003B1060, 0x003B16F0, 0x003B1D00,
                      0x003B2560, 0x003B2720});
}

// Two of them as the Japanese release's names give them: func_003A5DD0 is func_003AC100, with its
// class's tables moved by 0x6930 and the root's copy at 0x390ED0.
TEST_F(JapaneseRelocation, CommonPartClassByItsJapaneseName) {
    japanese();
    const u32 o = object(1856);
    KV_RUN_OR_STOP(testing_support::calls_into_nothing(1, {k_jp_node, k_jp_root, k_jp_object_base}), {
        EXPECT_EQ(call_ptr(ctx(), 0x003AC100, 0x00100008u, o, 1u), o);
        EXPECT_EQ(fns(), (std::vector<u32>{k_jp_node, k_jp_root, k_jp_object_base}));
        EXPECT_EQ(calls[0].ra, 0x003AC100u);  // the root is built in the body
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D7A10u + 0x6930u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004D7A28u + 0x6930u);
    });
}

// The part set-up methods' copies at 0x3B9600 and 0x3B9640: the Japanese part-list reset, the
// CommonPart resets and the append, the key copied as before.
TEST_F(JapaneseRelocation, PartSetUpMethods) {
    constexpr u32 k_reset = 0x001B6B80, k_keyed_reset = 0x001ECAD0, k_plain_reset = 0x001EF0E0, k_append = 0x001B6520;
    japanese();
    const u32 o = object(2048);
    st<u32>(ctx(), o + 1792, 7);
    KV_RUN_OR_STOP(testing_support::calls_into_nothing(1, {k_reset, k_keyed_reset, k_append}), {
        call_ptr(ctx(), 0x003B9600, 0x00100008u, o);
        EXPECT_EQ(calls, (std::vector<Call>{dc(k_reset, o, k_any), dc(k_keyed_reset, o + 384, 7), dc(k_append, o, o + 384)}));
        for (const Call& c : calls) EXPECT_EQ(c.ra, 0x003B9600u);
    });
    calls.clear();
    st<u32>(ctx(), o + 1984, 15);
    KV_RUN_OR_STOP(testing_support::calls_into_nothing(1, {k_reset, k_plain_reset, k_append}), {
        call_ptr(ctx(), 0x003B9640, 0x00100008u, o);
        EXPECT_EQ(calls, (std::vector<Call>{dc(k_reset, o, k_any), dc(k_plain_reset, o + 384, k_any), dc(k_append, o, o + 384)}));
        EXPECT_EQ(calls[1].w8, 0xFFFFFFFFu);  // nothing else of the part written
        EXPECT_EQ(ld<u32>(ctx(), o + 1896), 15u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1720), 0xFFFFFFFFu);
    });
}
TEST_F(JapaneseRelocation, PartSetUpMethodsRelocated) { expect_relocated({0x003B32D0, 0x003B3310}); }

// Every other constructor of the three subsystems with a Japanese copy, by the file that builds it:
// the classes over drawable, node-drawable, element and compact parts, the multi-entry bodies at
// their main entry, the member and intermediate classes, the leaf rows with a further step.
struct CopyFamily {
    const char* name;
    std::vector<u32> functions;
};
const CopyFamily k_copy_families[] = {
    {"composite_classes", {0x003962F0, 0x00396E90, 0x00396240, 0x003963D0, 0x00396E20, 0x00396F70, 0x00397020}},
    {"construction_steps", {0x0038BF20, 0x00390050, 0x0038C3F0}},
    {"drawable_classes", {0x0038AC80, 0x00394BC0, 0x00394DC0, 0x0038B640, 0x0038B780, 0x0038EFB0, 0x0038F0F0, 0x003911C0, 0x00394210, 0x00394800, 0x00394F10}},
    {"multi_part_classes", {0x0038D510, 0x0038F900, 0x0038D350, 0x0038DBF0, 0x0038DDB0, 0x0038FDE0, 0x00391CF0, 0x00391EB0, 0x00392070, 0x00392230, 0x0038BB40, 0x0038E960, 0x00390790, 0x00390DE0, 0x003934B0, 0x00394360, 0x0038B8D0, 0x0038DF70, 0x0038ED40, 0x0038FB70, 0x00390B70, 0x00391310, 0x003915E0, 0x00392720, 0x00392990, 0x00393FA0, 0x0038C5E0, 0x0038D7A0, 0x0038E1E0, 0x0038E630, 0x0038F5D0, 0x00390250, 0x00391850, 0x003923F0, 0x00392C00, 0x00392F30, 0x00393B70}},
    {"part_classes", {0x0038ADD0, 0x0038D6D0, 0x0038AA40, 0x00393A90, 0x00394970, 0x00394AA0}},
    {"part_classes_395060", {0x00395060, 0x00395690, 0x003960F0, 0x00395B70, 0x00396C60, 0x00397490, 0x00397650, 0x00395900, 0x003969F0, 0x003970B0}},
    {"small_classes", {0x0038AF30, 0x0038B010, 0x0038B090, 0x0038B550, 0x0038AFB0, 0x0038B5D0, 0x0038C1D0, 0x0038CF60, 0x0038D080, 0x0038DB80, 0x0038E5C0, 0x003901E0, 0x0038F240, 0x0038F470, 0x0038F4E0, 0x0038F550, 0x003900C0, 0x00393890, 0x00393900, 0x003939A0, 0x00393A30, 0x00394740, 0x003947A0, 0x00394A40, 0x00394B60, 0x00394D00, 0x00394D60}},
    {"virtual_base_classes", {0x003952D0, 0x00395D30, 0x00396540, 0x0038B110, 0x0038D0F0, 0x00393260, 0x00396490}},
    {"classes_397810", {0x00398A50, 0x00397810, 0x00397A80, 0x00397C40, 0x00397E00, 0x00397FC0, 0x00398180, 0x003983F0, 0x003985B0, 0x00398890, 0x00398CC0, 0x00398F90}},
    {"classes_399460", {0x003996A0, 0x00399AA0, 0x00399C60, 0x00399E20, 0x0039A090, 0x0039A250, 0x0039A530, 0x0039A6F0, 0x0039A960, 0x0039AB20}},
    {"classes_39ad90", {0x0039D160, 0x0039AD90, 0x0039B000, 0x0039B620, 0x0039BCD0, 0x0039C0B0, 0x0039C490, 0x0039C7C0, 0x0039D3D0, 0x0039CE60, 0x0039D080, 0x0039CAF0, 0x0039CDE0, 0x0039CC60, 0x0039CCF0}},
    {"classes_39d700", {0x0039D700, 0x0039DAE0, 0x0039E250, 0x0039E430, 0x0039E810, 0x0039EA80, 0x0039EDB0, 0x0039EF70, 0x0039F190, 0x0039F350, 0x0039F510, 0x0039F780, 0x0039F8D0, 0x0039FA90}},
    {"classes_39fd10", {0x003A0040, 0x0039FD10, 0x003A02B0, 0x003A05E0, 0x003A0910, 0x003A0AD0, 0x003A0EB0, 0x003A11E0, 0x003A1330, 0x003A1930, 0x003A1BA0, 0x003A1CF0}},
    {"classes_3a2310", {0x003A2670, 0x003A28E0, 0x003A3720, 0x003A3860, 0x003A36C0}},
    {"classes_3a39b0", {0x003A39B0, 0x003A4000, 0x003A4390, 0x003A4550, 0x003A4710, 0x003A48D0, 0x003A5060, 0x003A4EA0, 0x003A3D90}},
    {"element_part_classes", {0x0039DD50}},
    {"compact_classes", {0x003A99E0, 0x003A8EC0, 0x003A9CA0, 0x003A9EA0, 0x003A9F10, 0x003A9F80, 0x003AD570, 0x003AD7A0, 0x003ADDF0, 0x003ADF10, 0x003AE200, 0x003AF310, 0x003AF370, 0x003AF3D0, 0x003AF430, 0x003AF490, 0x003B28E0, 0x003B2950, 0x003B29C0, 0x003B2A30, 0x003B2AA0, 0x003B2B10}},
    {"drawable_part_classes", {0x003AB0B0, 0x003A63C0, 0x003A6500, 0x003A6650, 0x003A6E00, 0x003A83D0, 0x003A9FF0, 0x003AA130, 0x003AB600, 0x003AB740, 0x003AD070, 0x003AD210, 0x003AD3C0, 0x003ADA50, 0x003ADCA0, 0x003ADF70, 0x003AE0B0}},
    {"drawable_part_classes_b", {0x003AE2A0, 0x003AE3B0, 0x003AF4F0, 0x003AF660, 0x003AF7B0, 0x003B05D0, 0x003B0A20, 0x003B12D0, 0x003B1960, 0x003B1AB0, 0x003B20E0, 0x003B2220, 0x003B2380, 0x003B2470, 0x003B2B80, 0x003B2E10, 0x003B30B0}},
    {"member_classes", {0x003A6CA0, 0x003AD8F0, 0x003AFEA0, 0x003AD6B0, 0x003ADBE0, 0x003AD800, 0x003AD5D0, 0x003ADBA0, 0x003ADE50, 0x003A9A50, 0x003B1C90}},
    {"multi_entry_classes", {0x003AFFF0, 0x003A7390, 0x003A67C0, 0x003B0100, 0x003B1F70, 0x003AB5A0}},
};

class JapaneseFamilies : public JapaneseRelocation, public ::testing::WithParamInterface<CopyFamily> {};

TEST_P(JapaneseFamilies, EveryCopyIsItsEuropeanFunctionRelocated) { expect_relocated(GetParam().functions); }

INSTANTIATE_TEST_SUITE_P(Constructors, JapaneseFamilies, ::testing::ValuesIn(k_copy_families),
                         [](const ::testing::TestParamInfo<CopyFamily>& i) { return std::string(i.param.name); });

}  // namespace
