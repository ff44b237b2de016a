// The placed model's part slots over a hand-built locator block, with the C library's sprintf
// and strcmp (the locators are found by their formatted names) and recording fakes for the
// registry: set-up, the named matrix, the enter step's flags and the shrinking per-frame step.
#include <cstring>

#include "guest/objects_m/placed_model.h"
#include "tests/guest/objects_i/oi_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001E3CE0);
GUEST_DECLARE_EU(func_001E3A30);
GUEST_DECLARE_EU(func_001E3670);
GUEST_DECLARE_EU(func_001E38C0);
GUEST_DECLARE_EU(func_001E3E70);
}  // namespace guest

namespace {

using namespace guest;
using namespace oi_test;

constexpr u32 k_request = 0x00170270;

std::vector<std::vector<f32>> g_placed;  // the matrices given to slot +116
void fake_place(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    std::vector<f32> m(16);
    for (u32 i = 0; i < 16; ++i) m[i] = ld_f(ctx, arg<1>(ctx) + 4 * i);
    g_placed.push_back(m);
}
void fake_product(GuestContext* ctx, u32 entry) {  // rows of a1 times a2, a0 may be a1
    recording_fake(ctx, entry);
    f32 out[16] = {};
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            for (u32 k = 0; k < 4; ++k) out[4 * r + c] += ld_f(ctx, arg<1>(ctx) + 16 * r + 4 * k) * ld_f(ctx, arg<2>(ctx) + 16 * k + 4 * c);
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, out[i]);
}
void fake_identity(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
void fake_set16(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 8; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, ctx->fpr[12 + i]);
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, arg<0>(ctx) + 32 + 4 * i, ld<u32>(ctx, reg(ctx, SP) + 8 * i));
}

class PartSlotTest : public ObjectsITest {
protected:
    void SetUp() override {
        ObjectsITest::SetUp();
        g_placed.clear();
        for (u32 a : {0x00157630u, 0x00170670u, 0x00170490u, 0x00170450u, k_request, 0x001F2260u, 0x001F2090u})
            h.add(a, recording_fake, "fake");
        h.add(0x00106578, fake_product, "product");
        h.add(0x002AC130, fake_identity, "identity");
        h.add(0x002AC180, fake_set16, "set16");
        h.add(0x00020000 + 0x80, fake_place, "place");  // slot +116 of table 0x4000 + 0x100 lands at +0x174
        strcpy((char*)g_ram + 0x004A8CD8, "loc%02d");
        // Objects the registry hands out: table at +144 whose slot +116 is the placing fake.
        for (u32 i = 0; i < 16; ++i) {
            u32 x = 0x00C80000 + 0x200 * i;
            st<u32>(ctx(), x + 144, 0x00004000 - 116 + 0x80);
        }
        for (u32 off = 0; off < 0x200; off += 4) st<u32>(ctx(), 0x00004000 - 116 + 0x80 + off, 0x00020000 + 0x80);
    }
    // A locator block of `count` entries; entry i (from 1) is named "loc<i-1>" unless `unnamed`.
    u32 block(u32 count, s32 unnamed = -1) {
        u32 b = mem(32 + 96 * count);
        st<u32>(ctx(), b + 8, count);
        st<u32>(ctx(), b + 12, 32);
        for (u32 i = 1; i < count; ++i) {
            u32 e = b + 32 + 96 * i;
            for (u32 w = 0; w < 16; ++w) st_f(ctx(), e + 4 * w, w % 5 == 0 ? 1.0f : 0.0f);
            st_f(ctx(), e + 52, (f32)i);  // row 3 y = the entry index
            if ((s32)i - 1 != unnamed) snprintf((char*)g_ram + e + 64, 16, "loc%02u", i - 1);
        }
        return b;
    }
    u32 slot(u32 b, u16 mode) {
        u32 p = mem(24);
        st<u16>(ctx(), p + 16, mode);
        run(func_001E3CE0, p, b, 0x99u);
        return p;
    }
    void enter(u32 p, u32 flags) {
        u32 f = mem(4);
        st<u32>(ctx(), f, flags);
        run(func_001E3A30, p, 0x55u, f);
    }
};

TEST_F(PartSlotTest, TheSetUpAsksForOnePartObjectPerLocator) {
    struct Case {
        u16 mode;
        u32 count;
        std::vector<u32> ids;
    } cases[] = {{0, 4, {693, 12}}, {1, 4, {694}}, {0, 1, {693, 12}}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 b = block(c.count);
        u32 p = slot(b, c.mode);
        EXPECT_EQ(ld<u32>(ctx(), p), b);
        EXPECT_EQ(ld<u32>(ctx(), b + 12), b + 32);
        EXPECT_EQ(ld<u32>(ctx(), b + 16), 1u);
        u32 stub = ld<u32>(ctx(), p + 4);
        EXPECT_EQ(ld<u32>(ctx(), stub + 12), 0x004CA810u);
        EXPECT_EQ(ld_f(ctx(), stub + 20), 1.0f);
        auto kinds = calls_to(0x00170450);
        ASSERT_EQ(kinds.size(), c.ids.size());
        for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(kinds[i].a1, c.ids[i]);
        EXPECT_EQ(calls_to(0x00170490).at(0).a1, 0x99u);
    }
}

TEST_F(PartSlotTest, TheEnterStepPlacesEachObjectAtItsNamedLocator) {
    u32 b = block(15, 3);  // locator 3 has no entry of its name
    u32 p = slot(b, 0);
    h.add(k_request, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        static u32 n;
        ret(c, 0x00C80000 + 0x200 * (n++ % 16));
    }, "request");
    // Bit 2 skips locators 1 and 13; bit 13 + 1 marks locators 1 and 13 for shrinking, bit 13 + 4 locator 4.
    g_calls.clear();
    enter(p, 1u << 2 | 1u << 14 | 1u << 17);
    auto requests = calls_to(k_request);
    EXPECT_EQ(requests.size(), 12u);  // 14 locators less 1 and 13
    EXPECT_EQ(requests.at(0).a1, 693u);
    u32 objects = ld<u32>(ctx(), p + 12);
    EXPECT_EQ(ld<u32>(ctx(), objects + 4), 0u);
    EXPECT_NE(ld<u32>(ctx(), objects + 4 * 12), 0u);
    EXPECT_EQ(ld<u16>(ctx(), p + 18), 1u << 4);  // only placed objects mark the mask
    ASSERT_EQ(g_placed.size(), 12u);
    EXPECT_EQ(g_placed[0][13], 1.0f);  // locator 0 is entry 1
    EXPECT_EQ(g_placed[2][13], 0.0f);  // locator 3 has no named entry: the identity
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 1);
    EXPECT_EQ(g_placed[3][13], 5.0f);

    // The per-frame step shrinks the marked objects and spawns effects once s is below 0.3.
    g_calls.clear();
    g_placed.clear();
    ctx()->fpr[12] = 0.5f;
    run(func_001E3670, p, 0x55u);
    ASSERT_EQ(g_placed.size(), 1u);
    EXPECT_EQ(g_placed[0][0], 0.5f);
    EXPECT_EQ(g_placed[0][13], 2.5f);
    EXPECT_TRUE(calls_to(k_request).empty());
    g_placed.clear();
    g_calls.clear();
    ctx()->fpr[12] = 0.8f;
    run(func_001E3670, p, 0x55u);
    auto effects = calls_to(k_request);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].a1, 12u);
    ASSERT_EQ(g_placed.size(), 3u);  // the shrunken object, then the effect's code 5 and its place
    EXPECT_EQ(calls_to(0x00020080).at(1).a1, 5u);
    EXPECT_NEAR(g_placed[2][13], 0.2f * 5.0f + 0.1f, 1e-5);  // 0.1 above the shrunken object
    g_calls.clear();
    ctx()->fpr[12] = 1.0f;
    run(func_001E3670, p, 0x55u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(PartSlotTest, ThePlacedModelConstructorLeavesAnEmptyObject) {
    u32 o = mem(240);
    memset(g_ram + o, 0xAB, 240);
    EXPECT_EQ(run(func_001E3E70, o), o);
    EXPECT_EQ(ld_f(ctx(), o + 64 + 20), 1.0f);
    for (u32 off = 128; off <= 164; off += 4) EXPECT_EQ(ld<u32>(ctx(), o + off), 0u) << off;
    EXPECT_EQ(ld<u32>(ctx(), o + 188), 0x004C96B0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 224), 0x004CD1F8u);
    EXPECT_EQ(calls_to(0x00157630).at(0).a0, o + 172);
}

}  // namespace
