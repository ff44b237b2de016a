// The Japanese copies of the factory-class methods: every method of the object factory's classes
// from guest 0x1F65A0 to 0x2039D0, and the set-up method at 0x1F3B00, runs from the Japanese table
// at its European address + 0x1E40 with the same size, and does the European run's work through
// the Japanese callees, with its return addresses inside itself and its constants read at the same
// offsets from the Japanese $gp. A copy whose run reaches a callee that the Japanese program lacks
// ends there in the fatal dump naming it.
#include <algorithm>
#include <cstdio>

#include "tests/guest/factory_methods_a/factory_fixture.h"

extern const GuestTableSet FC_GUEST_TABLES;

namespace {

constexpr u32 k_shift = 0x1E40, k_bytes = 0xC000;  // the largest object of the classes lies within
constexpr u32 k_gp_eu = 0x00507770, k_gp_jp = 0x0050E570;

// The callees the methods declare with their Japanese addresses, European to Japanese.
constexpr std::pair<u32, u32> k_callees[] = {
    {0x00100430, 0x00100430}, {0x001004B0, 0x001004B0}, {0x00100530, 0x00100530}, {0x00100670, 0x00100670},
    {0x001022C0, 0x001022C0}, {0x00102360, 0x00102360}, {0x00102580, 0x00102580}, {0x00139590, 0x00139590},
    {0x00139AB0, 0x00139AB0}, {0x00139F30, 0x00139F30}, {0x0013A040, 0x0013A040}, {0x0013A470, 0x0013A470},
    {0x0013AD00, 0x0013AD00}, {0x0013ADA0, 0x0013ADA0}, {0x0013AE00, 0x0013AE00}, {0x0013AEA0, 0x0013AEA0},
    {0x0013E630, 0x0013E810}, {0x0013FEC0, 0x001400A0}, {0x0013FED0, 0x001400B0}, {0x001419B0, 0x00141B90},
    {0x0014F2D0, 0x0014FC00}, {0x0014F8D0, 0x00150410}, {0x0014F940, 0x00150480}, {0x00150190, 0x00150CE0},
    {0x00150D60, 0x001518B0}, {0x001511E0, 0x00151D30}, {0x00151230, 0x00151D80}, {0x00151560, 0x001520B0},
    {0x00151AE0, 0x00152630}, {0x00151DD0, 0x00152920}, {0x00152580, 0x001530D0}, {0x00152660, 0x001531B0},
    {0x00152A10, 0x00153560}, {0x00153B70, 0x001546C0}, {0x00153C90, 0x001547E0}, {0x001543C0, 0x00154F10},
    {0x00154480, 0x00154FD0}, {0x00156870, 0x001573C0}, {0x001569F0, 0x00157540}, {0x00156AD0, 0x00157620},
    {0x001575C0, 0x00158110}, {0x00157630, 0x00158180}, {0x001628C0, 0x001634C0}, {0x00162930, 0x00163530},
    {0x001629F0, 0x001635F0}, {0x00162B30, 0x00163730}, {0x00164B80, 0x00165780}, {0x00194460, 0x001953A0}, {0x001B50F0, 0x001B6520},
    {0x001B5750, 0x001B6B80}, {0x001B5FF0, 0x001B7420}, {0x001B6630, 0x001B7A60}, {0x001EAC90, 0x001ECAD0},
    {0x001ED2A0, 0x001EF0E0}, {0x001F22E0, 0x001F4120}, {0x001F2320, 0x001F4160}, {0x002A2950, 0x002A58A0},
    {0x002A78D0, 0x002AA820}, {0x002AB090, 0x002ADFE0}, {0x002ABB90, 0x002AEAE0}, {0x002AC130, 0x002AF080},
    {0x002ACE80, 0x002AFDD0}, {0x002AD200, 0x002B0150}, {0x002AD410, 0x002B0360}, {0x002B2810, 0x002B5760},
    {0x002F9E50, 0x002FEC10},
};
u32 japanese_callee(u32 eu) {
    for (const auto& [e, j] : k_callees)
        if (e == eu) return j;
    return 0;
}

// The fakes of the fixture that keep state the methods read back, by European address.
const std::pair<u32, GuestFunction> k_stateful[] = {
    {0x001B50F0, fake_append},   {0x001B5750, fake_list_reset}, {0x001B4FF0, fake_list_reset}, {0x001B56D0, fake_list_clear},
    {0x001ED2A0, fake_base_reset}, {0x0013AEA0, fake_identity}, {0x00164B80, fake_translation}, {0x0013ADA0, fake_copy},
    {0x00180BE0, fake_scale},    {0x0013AD00, fake_rotation},   {0x002AD200, fake_cross},      {0x0013E630, fake_vec4},
    {0x001811E0, fake_axis_set},
};

// Every function of another area that the two folders call, by its European address: each a
// recording fake in the European runs unless the fixture keeps state there.
constexpr u32 k_other_areas[] = {
    0x00100430, 0x001004B0, 0x00100530, 0x00100670, 0x001022C0, 0x00102360, 0x00102580, 0x00138B20, 0x00139590,
    0x00139AB0, 0x00139F30, 0x0013A040, 0x0013A470, 0x0013A4F0, 0x0013AA20, 0x0013AD00, 0x0013ADA0, 0x0013AE00,
    0x0013AEA0, 0x0013C6B0, 0x0013E630, 0x0013FEC0, 0x0013FED0, 0x001400B0, 0x00140230, 0x00141500, 0x001416B0,
    0x001417A0, 0x001419B0, 0x00141A10, 0x00141B60, 0x00142850, 0x0014F2D0, 0x00150190, 0x00150D60, 0x001511E0,
    0x00151230, 0x00151560, 0x00151AE0, 0x00151DD0, 0x00152580, 0x00152660, 0x00152A10, 0x00153B70, 0x00153C90,
    0x001543C0, 0x00154480, 0x00155540, 0x001559F0, 0x00156870, 0x001569F0, 0x00156AA0, 0x00156AD0, 0x001575C0,
    0x00157630, 0x0015BF10, 0x001628C0, 0x00162930, 0x001629F0, 0x00162B30, 0x00164B80, 0x0016B870, 0x00178930,
    0x0017BE30, 0x0017E130, 0x00180B40, 0x00180BE0, 0x001811E0, 0x00194460, 0x001B16A0, 0x001B1730, 0x001B3C90,
    0x001B4FF0, 0x001B50F0, 0x001B5170, 0x001B53B0, 0x001B55D0, 0x001B56D0, 0x001B5750, 0x001B5C20, 0x001B5C90,
    0x001B5E20, 0x001B5E90, 0x001B5FF0, 0x001B6510, 0x001B6550, 0x001B6630, 0x001CE100, 0x001CE980, 0x001D0870,
    0x001D0E80, 0x001D18E0, 0x001D27D0, 0x001D2B40, 0x001D2C90, 0x001D3690, 0x001D3BC0, 0x001D4060, 0x001D4C80,
    0x001D5140, 0x001D5480, 0x001EA3F0, 0x001EA4D0, 0x001EA540, 0x001EA6C0, 0x001EA760, 0x001EAC90, 0x001EBB90,
    0x001ED2A0, 0x00222680, 0x00222B70, 0x00222B80, 0x00240930, 0x00240980, 0x002A2540, 0x002A25F0, 0x002A2670,
    0x002A27A0, 0x002A27F0, 0x002A28D0, 0x002A2950, 0x002A2BB0, 0x002A3210, 0x002A78D0, 0x002AAE30, 0x002AB090,
    0x002ABB90, 0x002AC130, 0x002ACE80, 0x002AD200, 0x002AD410, 0x002B0FA0, 0x002B12E0, 0x002B1310, 0x002B1350,
    0x002B27C0, 0x002B2810, 0x002BFA70, 0x002EC6C0, 0x002F24D0, 0x002F9E10, 0x002F9E50, 0x002FA470, 0x00351070,
    0x003510E0,
};

u32 size_in(int release, u32 address) {
    const GuestTableSet& t = FC_GUEST_TABLES;
    for (s32 i = 0; i < t.count[release]; ++i)
        if (t.table[release][i].address == address) return t.table[release][i].size;
    return 0;
}
// The methods of the two subsystems: the European functions of the range and the set-up method.
std::vector<u32> methods() {
    const GuestTableSet& t = FC_GUEST_TABLES;
    std::vector<u32> out;
    for (s32 i = 0; i < t.count[0]; ++i) {
        const GuestFunctionRecord& r = t.table[0][i];
        if (r.size != 0 && ((r.address >= 0x001F65A0 && r.address <= 0x002039D0) || r.address == 0x001F3B00)) out.push_back(r.address);
    }
    return out;
}

struct MethodRun {
    std::vector<Call> calls;
    u64 object;  // a digest of the object's bytes after the run
    u32 v0;
};
u64 digest(const u8* p, u32 n) {
    u64 h = 0xCBF29CE484222325ull;
    for (u32 i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;  // no poll: host bytes
    return h;
}

class JapaneseMethodCopies : public FactorySetupsTest {
protected:
    void SetUp() override {
        FactorySetupsTest::SetUp();
        for (u32 a : k_other_areas) {
            bool stateful = false;
            for (const auto& [s, f] : k_stateful) stateful |= s == a;
            if (!stateful) fake(a, recording_fake);
        }
    }
    // Every word of the object names the part table, so any part a method reaches has one; the
    // part list and the object's own table are set as the game leaves them.
    void fill(u32 o) {
        for (u32 at = 0; at < k_bytes; at += 4) st<u32>(ctx(), o + at, class_table(k_part_table));
        for (u32 at = 204; at < 352; at += 4) st<u32>(ctx(), o + at, 0);
        st<u32>(ctx(), o + 144, class_table(k_object_table));
    }
    MethodRun run(u32 address, u32 o, u32 a1, u32 a2) {
        // The same registers for both runs: the float arguments are compared too.
        h.reset_context();
        fill(o);
        g_calls.clear();
        MethodRun r;
        r.v0 = call_ptr(ctx(), address, 0x00100008u, o, a1, a2);
        r.calls = g_calls;
        r.object = digest(g_ram + o, k_bytes);
        return r;
    }
    // The small data below $gp, the same values in both releases: the angles the methods read.
    void small_data() {
        for (u32 n = 4; n <= 32768; n += 4) {
            const f32 v = 0.01f * (f32)(n % 997);
            st_f(ctx(), k_gp_eu - n, v);
            st_f(ctx(), k_gp_jp - n, v);
        }
    }
    // The Japanese table with the fixture's fakes at the callees' Japanese addresses, where the
    // Japanese program has a function there.
    void japanese_callees() {
        use_japanese();
        for (const auto& [e, j] : k_callees) {
            if (!testing_support::program_has(1, j)) continue;
            GuestFunction fn = recording_fake;
            for (const auto& [s, f] : k_stateful)
                if (s == e) fn = f;
            fake(j, fn);
        }
    }
    // The first callee of a European run that the Japanese program cannot reach: one it names
    // nowhere, or one at a Japanese address its table lacks; 0 for none.
    static u32 unreachable(const MethodRun& r) {
        for (const Call& c : r.calls) {
            if (c.address < 0x00100000 || c.address >= 0x004D0000) continue;  // the recording class tables
            const u32 j = japanese_callee(c.address);
            if (j == 0 || !testing_support::program_has(1, j)) return c.address;
        }
        return 0;
    }
};

// Parameter 1 stops or fades, 3 colours, 5 sets the length, 12 and 13 the emitter values.
constexpr u32 k_params[] = {0, 1, 3, 5, 12, 13};

TEST_F(JapaneseMethodCopies, EveryCopyHasItsEuropeanSizeAtItsAddressPlus0x1E40) {
    const std::vector<u32> all = methods();
    EXPECT_EQ(all.size(), 371u);
    for (u32 eu : all) EXPECT_EQ(size_in(1, eu + k_shift), size_in(0, eu)) << std::hex << eu;
}

TEST_F(JapaneseMethodCopies, EachCopyDoesTheEuropeanWorkThroughTheJapaneseCallees) {
    const u32 o = mem(k_bytes), colour = mem(16);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), colour + 4 * i, 0.25f + (f32)i);
    small_data();
    const std::vector<u32> all = methods();
    std::vector<MethodRun> european;
    for (u32 eu : all)
        for (u32 p : k_params) european.push_back(run(eu, o, p, colour));

    japanese_callees();
    size_t at = 0, compared = 0, ended = 0;
    for (u32 eu : all) {
        const u32 jp = eu + k_shift, size = size_in(0, eu);
        bool died = false;
        for (u32 p : k_params) {
            const MethodRun& want = european[at++];
            char what[64];
            snprintf(what, sizeof what, "copy of 0x%08X with parameter %u", eu, p);
            if (const u32 gap = unreachable(want)) {
                // One run per copy shows where it stops.
                if (died) continue;
                died = true;
                ++ended;
                const u32 j = japanese_callee(gap);
                char message[80];
                if (j == 0) snprintf(message, sizeof message, "call to func_%08X, which is not built for the Japanese release", gap);
                else snprintf(message, sizeof message, "call to %08X, which is not a known function", j);
                EXPECT_DEATH(run(jp, o, p, colour), message) << what;
                continue;
            }
            ++compared;
            const MethodRun got = run(jp, o, p, colour);
            EXPECT_EQ(got.v0, want.v0) << what;
            EXPECT_EQ(got.object, want.object) << what;
            ASSERT_EQ(got.calls.size(), want.calls.size()) << what;
            for (size_t c = 0; c < want.calls.size(); ++c) {
                Call w = want.calls[c];
                if (const u32 j = japanese_callee(w.address)) w.address = j;
                if (w.ra >= eu && w.ra < eu + size) w.ra += k_shift;
                // An argument that is the address of a small datum below $gp is the Japanese one.
                for (u32& a : w.a)
                    if (a >= k_gp_eu - 32768 && a < k_gp_eu) a += k_gp_jp - k_gp_eu;
                const Call& g = got.calls[c];
                EXPECT_EQ(g.address, w.address) << what << ", call " << c;
                EXPECT_EQ(g.ra, w.ra) << what << ", call " << c;
                EXPECT_EQ(0, std::memcmp(g.a, w.a, sizeof w.a)) << what << ", call " << c;
                EXPECT_EQ(0, std::memcmp(g.f, w.f, sizeof w.f)) << what << ", call " << c;
            }
        }
    }
    EXPECT_GT(compared, 100u);
    printf("%zu runs compared, %zu copies end at a callee the Japanese program lacks\n", compared, ended);
}

// The set-up methods that turn their parts read the angle at the same offset from the Japanese
// $gp: a different angle there places the part differently.
TEST_F(JapaneseMethodCopies, TheCopiesReadTheirAnglesBelowTheJapaneseGp) {
    const u32 o = mem(k_bytes);
    // The European runs tell which copies reach only callees the Japanese program has, and which
    // of those turn a part about Z by an angle of the small data below $gp.
    std::vector<MethodRun> european;
    for (u32 eu : methods()) european.push_back(run(eu, o, 0, 0));
    japanese_callees();
    auto angles = [](const MethodRun& r, u32 gp) {
        std::vector<u32> out;
        for (const Call& c : r.calls)
            if (c.address == 0x0013AD00 && c.a[1] >= gp - 32768 && c.a[1] < gp) out.push_back(gp - c.a[1]);
        return out;
    };
    size_t turning = 0, at = 0;
    for (u32 eu : methods()) {
        const MethodRun& want = european[at++];
        if (unreachable(want) != 0 || angles(want, k_gp_eu).empty()) continue;
        ++turning;
        // The copy turns by the angle at the same offset below the Japanese $gp.
        EXPECT_EQ(angles(run(eu + k_shift, o, 0, 0), k_gp_jp), angles(want, k_gp_eu)) << std::hex << eu;
    }
    if (turning == 0) GTEST_SKIP() << "every copy that turns a part by such an angle reaches a callee the Japanese program lacks";
}

}  // namespace
