// The breakable parts: construction, set-up with the ground point, chains, restore, flag tests
// and element calls, over a hand-made stage owner.
#include "guest/battle_support/stage_part.h"
#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

// Chooses the answer of the query fake: 0 is a miss and anything else is a hit that moves the
// ground point to y 77.
u32 g_hit;
std::string hx(u32 v) {
    char b[16];
    snprintf(b, sizeof b, "%X", v);
    return b;
}
void identity(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
// Bit 8 is set in both answers, so a caller testing the whole register would take a miss for a
// hit. On a hit y alone is written, and the other components stay as the caller left them.
void query(GuestContext* ctx, u32) {
    note("query " + hx(arg<0>(ctx)) + " " + std::to_string(ld_f(ctx, arg<1>(ctx) + 4)));
    if (g_hit) st_f(ctx, arg<2>(ctx) + 4, 77.0f);
    ret(ctx, g_hit ? 0x101 : 0x100);  // only the low byte is the answer
}
// One fake serves several slots: the entry address less 0x00F10000 is the slot offset, so
// 0x00F10034 is noted as elem52.
void elem_slot(GuestContext* ctx, u32 entry) { note("elem" + std::to_string(entry - 0x00F10000) + " " + hx(arg<0>(ctx)) + " " + hx(arg<1>(ctx))); }
void comp_slot(GuestContext* ctx, u32) { note("comp " + hx(arg<0>(ctx)) + " " + hx(arg<1>(ctx))); }
void dirty(GuestContext* ctx, u32) { note("dirty " + hx(arg<0>(ctx))); }

class BreakableTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        g_hit = 0;
        install({{0x002AC130, 4, identity, "identity"}, {0x0023D570, 4, query, "query"}, {0x00F10034, 4, elem_slot, "e52"},
                 {0x00F1006C, 4, elem_slot, "e108"}, {0x00F2005C, 4, comp_slot, "c92"}, {0x002A1E20, 4, dirty, "dirty"}});
        st<u32>(ctx(), 0x00E10000 + 52, 0x00F10034);
        st<u32>(ctx(), 0x00E10000 + 108, 0x00F1006C);
        st<u32>(ctx(), 0x00E20000 + 92, 0x00F2005C);
        owner = mem(480);
        u32 recs = mem(112 * 3), elems = mem(12), comps = mem(8);
        for (u32 i = 0; i < 3; ++i) {
            u32 e = mem(360);
            st<u32>(ctx(), e + 276, 0x00E10000);
            // Every matrix word tells where it came from: word w of element i holds 10 i + w, so
            // the y translation of element 1, word 13, is 23.
            for (u32 w = 0; w < 16; ++w) st_f(ctx(), e + 288 + 4 * w, (f32)(10 * i + w));
            st<u32>(ctx(), elems + 4 * i, e);
            elem[i] = e;
            // The halfword at +98 of a record becomes the part's flags. Record 1 differs from the
            // others so that set-up can be seen both with and without the call of slot +52.
            st<u16>(ctx(), recs + 112 * i + 98, (u16)(i == 1 ? 0x0106 : 0x0002));
        }
        comp = mem(160);
        st<u32>(ctx(), comp + 144, 0x00E20000);
        // The companion is stored at index 1, so a part reaches it with an attachment of 1.
        st<u32>(ctx(), comps + 4, comp);
        LayoutOwner::first_records.set(ctx(), owner, recs);
        LayoutOwner::first_objects.set(ctx(), owner, elems);
        LayoutOwner::third_objects.set(ctx(), owner, comps);
    }
    u32 owner = 0, comp = 0, elem[3] = {};
};

TEST_F(BreakableTest, ConstructionAndSetUp) {
    u32 p = mem(208);
    // The 0xEE fill shows which bytes the constructor leaves alone; on zeroed memory a skipped
    // field would look like a cleared one.
    memset(g_ram + p, 0xEE, 208);
    EXPECT_EQ(run(0x00307070, p), p);
    EXPECT_EQ(StagePart::vtable.get(ctx(), p), 0x4DA2A8u);
    for (u32 at : {0u, 4u, 8u, 12u, 112u}) EXPECT_EQ(ld<u32>(ctx(), p + at), 0u) << at;
    // This word spans the halfwords at 18 and 20, both set to 0xFFFF, while the one at 16 keeps
    // its fill.
    EXPECT_EQ(ld<u32>(ctx(), p + 18), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u16>(ctx(), p + 16), 0xEEEE);  // not written
    EXPECT_EQ(ld<u32>(ctx(), p + 116), 0xEEEEEEEEu);
    for (u32 at : {96u, 128u, 144u, 160u, 176u}) EXPECT_EQ(ld_f(ctx(), p + at + 12), 1.0f) << at;
    g_calls.clear();
    run(0x00306F20, p, owner, 1u);
    EXPECT_EQ(StagePart::owner.get(ctx(), p), owner);
    EXPECT_EQ(StagePart::flags.get(ctx(), p), 0x0106);
    for (u32 w = 0; w < 16; ++w) EXPECT_EQ(ld_f(ctx(), p + 32 + 4 * w), (f32)(10 + w));
    // No hit: the ground point is the initial translation, w included.
    for (u32 w = 0; w < 4; ++w) EXPECT_EQ(ld_f(ctx(), p + 96 + 4 * w), (f32)(22 + w));
    EXPECT_EQ(StagePart::effect_timer.get(ctx(), p), 0.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"query " + hx(owner) + " 23.000000", "elem52 " + hx(elem[1]) + " 8002"}));
    g_hit = 1;
    g_calls.clear();
    run(0x00306F20, p, owner, 0u);
    // Offset 100 is the y of the ground point at 96, here taken from the query and not from the
    // element's matrix.
    EXPECT_EQ(ld_f(ctx(), p + 100), 77.0f);
    EXPECT_EQ(g_calls.size(), 1u);  // flags 0x2: no slot +52
}

TEST_F(BreakableTest, ChainsRestoreFlagsAndElementCalls) {
    u32 parts = mem(208 * 3);
    for (u32 i = 0; i < 3; ++i) {
        run(0x00307070, parts + 208 * i);
        run(0x00306F20, parts + 208 * i, owner, i);
    }
    run(0x00306F10, parts, parts + 208);
    run(0x00306F10, parts, parts + 416);  // two children: the higher one stays
    // The links now run 0 to 2 to 1, so the search for the end of the chain from part 0 must
    // return part 1, although part 2 has the higher address.
    run(0x00306F10, parts + 416, parts + 208);
    run(0x00306F00, parts + 416, parts);
    EXPECT_EQ(run(0x00306EF0, parts), parts + 416);
    EXPECT_EQ(StagePart::parent.get(ctx(), parts + 416), parts);
    EXPECT_EQ(run(0x00306E20, parts), parts + 208);
    EXPECT_EQ(run(0x00306E20, parts + 208), parts + 208);
    // Flag tests: only the low byte counts.
    const u32 flags[][3] = {{0x2, 0, 1}, {0x4, 1, 1}, {0x6, 1, 1}, {0x1, 0, 0}, {0x8, 0, 0}, {0x100, 0, 0}};
    // Each row holds the flags and the answers of the two tests. The first wants bit 0x4, the
    // second accepts 0x2 or 0x4, and 0x100 satisfies neither.
    u32 p = parts + 208;
    for (const auto& f : flags) {
        StagePart::flags.set(ctx(), p, (u16)f[0]);
        EXPECT_EQ(run(0x00305E20, p), f[1]) << f[0];
        EXPECT_EQ(run(0x00305E30, p), f[2]) << f[0];
    }
    // Restore: the initial matrix back, the element shown; the companion only when there is one.
    for (u32 w = 0; w < 16; ++w) st_f(ctx(), elem[1] + 288 + 4 * w, -1.0f);
    g_calls.clear();
    run(0x00306D50, p);
    // Word 15 of element 1 was 10 + 15 = 25 at set-up, so this value can only come from the copy
    // kept in the part, as the element was just overwritten with -1.
    EXPECT_EQ(ld_f(ctx(), elem[1] + 288 + 60), 25.0f);
    EXPECT_EQ(StagePart::state.get(ctx(), p), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"dirty " + hx(elem[1] + 288), "elem108 " + hx(elem[1]) + " 0"}));
    StagePart::attachment.set(ctx(), p, 1);
    g_calls.clear();
    run(0x00306D50, p);
    EXPECT_EQ(g_calls.back(), "comp " + hx(comp) + " 0");
    g_calls.clear();
    // The two arguments go to different objects: 5 to the element and 6 to the companion.
    run(0x00305D90, p, 5u, 6u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"elem108 " + hx(elem[1]) + " 5", "comp " + hx(comp) + " 6"}));
    // A part without an owner has no tables to look in, so the call must do nothing.
    StagePart::owner.set(ctx(), p, 0);
    g_calls.clear();
    run(0x00305D90, p, 5u, 6u);
    EXPECT_TRUE(g_calls.empty());
    // The element's matrix over an identity.
    u32 m = mem(64);
    // The owner is put back first because the element is reached through it. The restored matrix
    // gives 10 + 1 = 11 at word 1.
    StagePart::owner.set(ctx(), p, owner);
    run(0x003065B0, m, p);
    EXPECT_EQ(ld_f(ctx(), m + 4), 11.0f);
}

}  // namespace
