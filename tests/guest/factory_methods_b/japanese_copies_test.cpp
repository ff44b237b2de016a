// The Japanese copies of the factory-class methods: each runs from the Japanese table at its
// European address + 0x1E40, with the same size, and does the European run's work through the
// Japanese part-list and part-reset functions, with its return addresses inside itself.
#include <algorithm>
#include <cstdio>

#include "tests/guest/factory_methods_a/factory_fixture.h"

extern const GuestTableSet FC_GUEST_TABLES;

namespace {

constexpr u32 k_shift = 0x1E40, k_bytes = 12288;

// The callees of the copies, European to Japanese.
constexpr std::pair<u32, u32> k_callees[] = {
    {0x001B50F0, 0x001B6520},  // part list append
    {0x001B5750, 0x001B6B80},  // part list reset
    {0x001EAC90, 0x001ECAD0},  // CommonPart reset with its id
    {0x001ED2A0, 0x001EF0E0},  // common base reset
};

// The European addresses of the methods with a Japanese copy, by family: set-ups made of part
// resets alone, colour setters and other parameter setters, the stops, the empty method.
constexpr u32 k_copies[] = {
    0x001F6870, 0x001F6C90, 0x001F6F00, 0x001F6F60, 0x001F7370, 0x001F73F0, 0x001F7530, 0x001F7570, 0x001F7910,
    0x001F7BF0, 0x001F7F20, 0x001F80C0, 0x001F8400, 0x001F8460, 0x001F89E0, 0x001F8D80, 0x001F8F90, 0x001F9260,
    0x001F9370, 0x001F9A90, 0x001FA0A0, 0x001FA260, 0x001FA320, 0x001FA5A0, 0x001FA620, 0x001FA8B0, 0x001FA9F0,
    0x001FB780, 0x001FB810, 0x001FB9A0, 0x001FBB20, 0x001FC470, 0x001FC500, 0x001FCBB0, 0x001FCD50, 0x001FD980,
    0x001FDA30, 0x001FDC30, 0x001FDDA0, 0x001FE020, 0x001FE060, 0x001FE2A0, 0x001FE560, 0x001FEA10, 0x001FEBD0,
    0x001FED10, 0x001FEE40, 0x001FEEA0, 0x001FF310, 0x001FF570, 0x001FFA40, 0x001FFAB0, 0x001FFC70, 0x001FFCF0,
    0x00200660, 0x002008A0, 0x002008E0, 0x00200C00, 0x00201980, 0x00201A30, 0x00201B40, 0x00201CC0, 0x00202810,
    0x00202930, 0x002029A0, 0x00202A90, 0x00202BD0, 0x00202EC0, 0x00203250, 0x00203340, 0x00203600, 0x002036A0
};

u32 size_in(int release, u32 address) {
    const GuestTableSet& t = FC_GUEST_TABLES;
    for (s32 i = 0; i < t.count[release]; ++i)
        if (t.table[release][i].address == address) return t.table[release][i].size;
    return 0;
}

struct MethodRun {
    std::vector<Call> calls;
    std::vector<u8> object;
    u32 v0;
};

class JapaneseMethodCopies : public FactorySetupsTest {
protected:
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
        r.object.assign(g_ram + o, g_ram + o + k_bytes);
        return r;
    }
};

TEST_F(JapaneseMethodCopies, EachCopyDoesTheEuropeanWorkThroughTheJapaneseCallees) {
    const u32 o = mem(k_bytes), colour = mem(16);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), colour + 4 * i, 0.25f + (f32)i);
    // Parameter 1 stops or fades, 3 colours, 5 sets the length, 12 and 13 the emitter values.
    const u32 params[] = {0, 1, 3, 5, 12, 13};
    std::vector<MethodRun> european;
    for (u32 eu : k_copies)
        for (u32 p : params) european.push_back(run(eu, o, p, colour));

    use_japanese();
    fake(0x001B6520, fake_append);
    fake(0x001B6B80, fake_list_reset);
    fake(0x001EF0E0, fake_base_reset);
    fake(0x001ECAD0, recording_fake);
    size_t at = 0, appends = 0;
    for (u32 eu : k_copies) {
        const u32 jp = eu + k_shift, size = size_in(0, eu);
        ASSERT_NE(size, 0u) << std::hex << eu;
        EXPECT_EQ(size_in(1, jp), size) << std::hex << eu;
        for (u32 p : params) {
            const MethodRun& want = european[at++];
            const MethodRun got = run(jp, o, p, colour);
            char what[64];
            snprintf(what, sizeof what, "copy of 0x%08X with parameter %u", eu, p);
            appends += (size_t)std::count_if(got.calls.begin(), got.calls.end(), [](const Call& c) { return c.address == 0x001B6520; });
            EXPECT_EQ(got.v0, want.v0) << what;
            EXPECT_TRUE(got.object == want.object) << what;
            ASSERT_EQ(got.calls.size(), want.calls.size()) << what;
            for (size_t c = 0; c < want.calls.size(); ++c) {
                Call w = want.calls[c];
                for (const auto& [e, j] : k_callees)
                    if (w.address == e) w.address = j;
                if (w.ra >= eu && w.ra < eu + size) w.ra += k_shift;
                const Call& g = got.calls[c];
                EXPECT_EQ(g.address, w.address) << what << ", call " << c;
                EXPECT_EQ(g.ra, w.ra) << what << ", call " << c;
                EXPECT_EQ(0, std::memcmp(g.a, w.a, sizeof w.a)) << what << ", call " << c;
                EXPECT_EQ(0, std::memcmp(g.f, w.f, sizeof w.f)) << what << ", call " << c;
            }
        }
    }
    // The set-ups list their parts through the Japanese append (the calls above compared equal).
    EXPECT_GT(appends, 50u);
}

}  // namespace
