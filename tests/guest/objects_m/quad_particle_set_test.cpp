// The quad particle set over recording fakes of the mesh stream's channel writers: the set-up's
// entries, an element's fade, motion, shrink and expiry, the owner's emission ring and level
// timer, the texture selection, the creator and the take-down.
#include <cstring>

#include "guest/objects_m/objects_m.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001E4440);
GUEST_DECLARE_EU(func_001E49C0);
GUEST_DECLARE_EU(func_001E4310);
GUEST_DECLARE_EU(func_001E4870);
GUEST_DECLARE_EU(func_001E46B0);
GUEST_DECLARE_EU(func_001E6FF0);
GUEST_DECLARE_EU(func_001E58C0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The addresses double as channel keys: the fake stores the address it was entered through, and
// entries_of filters on it.
constexpr u32 k_position = 0x002B8BB0, k_size = 0x002B88F0, k_rect = 0x002B8820, k_colour = 0x002B8A90,
              k_flag = 0x002B8730;

// One captured channel write. The words stay raw bits, so a test compares colours as hex and turns
// floats back with u2f.
struct Entry {
    u32 channel, index;
    u32 w[4];
};
std::vector<Entry> g_entries;
// Copies the source words during the call, so a later reuse of that buffer cannot change what was
// captured. Four words are read whatever the channel, so a test should look only at those its
// channel means.
void fake_channel(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    Entry e{entry, arg<1>(ctx), {}};
    for (u32 i = 0; i < 4; ++i) e.w[i] = ld<u32>(ctx, arg<2>(ctx) + 4 * i);
    g_entries.push_back(e);
}
// Keeps the call order, so where a pass writes one entry per element, position i belongs to
// element i.
std::vector<Entry> entries_of(u32 channel) {
    std::vector<Entry> out;
    for (const Entry& e : g_entries)
        if (e.channel == channel) out.push_back(e);
    return out;
}
// Really copies, because position code reads the result back. It does not record, so these calls
// never show up in g_calls.
void fake_copy3(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 3; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, ld<u32>(ctx, arg<1>(ctx) + 4 * i));
}

class QuadSetTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        g_entries.clear();
        for (u32 a : {k_position, k_size, k_rect, k_colour, k_flag}) fake(a, fake_channel);
        fake(0x001CA290, fake_copy3);
        for (u32 a : {0x001EBF90u, 0x001EA760u, 0x001EA4D0u, 0x002B84E0u, 0x002A27A0u, 0x002B1080u, 0x002B7B40u,
                      0x002B2810u, 0x002B27C0u, 0x002A28D0u, 0x002B7AC0u, 0x002B13D0u, 0x002B1020u, 0x002ABA40u,
                      0x001EBC00u, 0x002B7860u, 0x002A2950u, 0x002B1430u})
            fake(a, recording_fake);
        // The loop above also lists this address, and this version has to be the one in force: it
        // stores a class table in the mesh's first word, through which the set-up then makes its
        // slot +12 call.
        fake(0x002B84E0, [](GuestContext* c, u32 entry) {
            recording_fake(c, entry);
            st<u32>(c, arg<0>(c), class_table(6));
        });
        set = mem(656);
        st<u32>(ctx(), set + 616, 0x00C10000);
        rect = mem(16);
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), rect + 4 * i, 0.25f * (f32)i);
        vec = mem(16);
        st_f(ctx(), vec, 7.0f);
    }
    // The float argument goes in fpr[12] and ends up at set +632. The element and mesh addresses
    // are read back from the set afterwards, so element, start and step work only once this has
    // run.
    void setup(u32 count) {
        ctx()->fpr[12] = 10.0f;
        run(ctx(), func_001E4440, set, count, rect, vec, 3u);
        elements = ld<u32>(ctx(), set + 624);
        mesh = ld<u32>(ctx(), set + 628);
    }
    u32 element(u32 i) { return elements + 48 * i; }
    // Makes an element live by hand, without the emission code: +44 is the active byte, +20 the
    // life, +16 the peak opacity and +24 the age. Position, speed and size keep their earlier
    // values.
    void start(u32 i, f32 life, f32 peak) {
        u32 e = element(i);
        st<u8>(ctx(), e + 44, 1);
        st_f(ctx(), e + 20, life);
        st_f(ctx(), e + 16, peak);
        st_f(ctx(), e + 24, 0.0f);
    }
    void step(u32 i, f32 dt) {
        ctx()->fpr[12] = dt;
        run(ctx(), func_001E49C0, element(i), mesh, i);
    }
    u32 set = 0, rect = 0, vec = 0, elements = 0, mesh = 0;
};

TEST_F(QuadSetTest, TheSetUpWritesEveryEntryAndKeepsTheVector) {
    setup(3);
    ASSERT_NE(elements, 0u);
    ASSERT_NE(mesh, 0u);
    // The element array and the mesh stream are the blocks the heap gave, apart from each other.
    EXPECT_GE(elements, k_heap_base);
    EXPECT_GE(mesh, k_heap_base);
    EXPECT_GE(mesh, elements + 3 * 48);
    EXPECT_EQ(calls_to(0x002B84E0).at(0).a[0], mesh);
    EXPECT_EQ(ld<u16>(ctx(), set + 636), 3);
    EXPECT_EQ(ld_f(ctx(), set + 632), 10.0f);
    EXPECT_EQ(ld<u32>(ctx(), set + 148), 2u);
    EXPECT_EQ(calls_to(0x001EA760).at(0).a[1], 3u);
    EXPECT_EQ(calls_to(slot_fn(6, 12)).at(0).a[1], 88u);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[0], 0x00C10000u);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[1], mesh);
    EXPECT_EQ(ld_f(ctx(), set + 400), 7.0f);
    for (u32 i = 0; i < 3; ++i) {
        // The set-up's default peak is 0.333; the fade test overrides it with 1.0 to get the full
        // alpha of 128.
        EXPECT_EQ(ld_f(ctx(), element(i) + 16), 0.333f);
        EXPECT_EQ(ld_f(ctx(), element(i) + 36), 1.0f);
    }
    auto colours = entries_of(k_colour);
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[2].index, 2u);
    EXPECT_EQ(colours[0].w[0], 0x00808080u);
    EXPECT_EQ(entries_of(k_rect).at(1).w[3], f2u(0.75f));
    EXPECT_EQ(calls_to(k_flag).at(0).a[2], 0x004FFB24u);
    EXPECT_EQ(calls_to(k_flag).at(0).a[0], mesh + 112);

    // Kept last because the failing size stays set for the rest of the test. 144 bytes is the mesh
    // stream's allocation, so the element array before it still succeeds.
    g_fail_bytes = 144;
    EXPECT_DEATH(setup(3), "quad particle set: no mesh stream of 144 bytes");
}

// With a life of 100 the steps reach ages 20, 40, 70 and 99. Alpha climbs to 128 at age 40 and
// falls towards 0 at 100: 20/40 gives 64, 30/60 gives 64, and 1/60 of 128 truncates to 2. The size
// factor is 1 - age/200, so 0.65 at age 70. The cases share one element and depend on their order.
TEST_F(QuadSetTest, AnElementFadesInAndOutShrinksAndExpires) {
    setup(1);
    struct Case {
        f32 dt;
        u32 alpha;
        f32 scale;
    } cases[] = {{20.0f, 64, 0.9f}, {20.0f, 128, 0.8f}, {30.0f, 64, 0.65f}, {29.0f, 2, 0.505f}};
    start(0, 100.0f, 1.0f);
    st_f(ctx(), element(0) + 28, 1.0f);   // speed
    st_f(ctx(), element(0) + 32, -0.01f);  // acceleration
    st_f(ctx(), element(0) + 36, 2.0f);
    for (const Case& c : cases) {
        g_entries.clear();
        g_calls.clear();
        step(0, c.dt);
        EXPECT_EQ(entries_of(k_colour).at(0).w[0], 0x00606060u | c.alpha << 24) << c.dt;
        EXPECT_FLOAT_EQ(u2f(entries_of(k_size).at(0).w[0]), 2.0f * c.scale);
        EXPECT_EQ(calls_to(k_flag).at(0).a[2], 0x004FFB20u);
    }
    // The speeds used are 1.0, 0.8, 0.6 and 0.3: each step moves with the old speed and only then
    // adds -0.01 x dt. Updating the speed first would give a different sum.
    EXPECT_NEAR(ld_f(ctx(), element(0) + 4), 20.0f + 20.0f * 0.8f + 30.0f * 0.6f + 29.0f * 0.3f, 1e-4);  // speed x dt, then the speed
    g_entries.clear();
    g_calls.clear();
    // Age 99 + 5 passes the life of 100, so the age is held at 100, the active byte is cleared and
    // one last colour with alpha 0 is written, which keeps the expired quad from staying visible.
    step(0, 5.0f);
    EXPECT_EQ(ld<u8>(ctx(), element(0) + 44), 0);
    EXPECT_EQ(ld_f(ctx(), element(0) + 24), 100.0f);
    EXPECT_EQ(entries_of(k_colour).at(0).w[0], 0x00606060u);
    EXPECT_EQ(calls_to(k_flag).at(0).a[2], 0x004FFB1Cu);
    g_calls.clear();
    step(0, 5.0f);  // inactive: nothing
    EXPECT_TRUE(g_calls.empty());

    // With the byte at +640 clear, the query answers 1 while the set's single element is inactive
    // and 0 as soon as it is live again.
    st<u8>(ctx(), set + 640, 0);
    EXPECT_EQ(run(ctx(), func_001E4310, set), 1u);
    start(0, 100.0f, 1.0f);
    EXPECT_EQ(run(ctx(), func_001E4310, set), 0u);
}

// Puts an owner around a four-element set. All ten level records hold the same values, so a test's
// choice of level does not alter the expected size or acceleration.
class EmissionTest : public QuadSetTest {
protected:
    void SetUp() override {
        QuadSetTest::SetUp();
        setup(4);
        st<u32>(ctx(), set + 8, class_table(7));
        o = mem(4096);
        ModeManagerBase::particles.set(ctx(), o, set);
        // Each ring slot names the node of its own number, so the node numbers looked up show
        // directly which ring positions were used.
        for (u32 k = 0; k < 14; ++k) st<u16>(ctx(), o + 2490 + 2 * k, (u16)k);
        for (u32 l = 0; l < 10; ++l) {
            st_f(ctx(), 0x004B3EF0 + 16 * l + 4, 2.0f);
            st_f(ctx(), 0x004B3EF0 + 16 * l + 8, 0.5f);
            st_f(ctx(), 0x004B3EF0 + 16 * l + 12, 0.25f);
        }
        u32 w = mem(64);
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), w + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        st_f(ctx(), w + 48, 1.0f);  // the owner stands at x = 1
        st<u32>(ctx(), o + 912, w);
        // Node n stands at x = 10 + n, and each node has its own record, so an element's x tells
        // which node it came from.
        fake(0x00151560, [](GuestContext* c, u32 entry) {
            recording_fake(c, entry);
            u32 rec = 0x00C30000 + 288 * arg<1>(c);
            st_f(c, rec + 112, 10.0f + (f32)arg<1>(c));
            ret(c, rec);
        });
    }
    // Sets level, timer and interval anew on each call but leaves the ring position at +2484 and
    // the set's next element at +638 alone, so successive calls in a test continue from one
    // another.
    void emit(u16 level, f32 timer, f32 interval, f32 dt) {
        st<u16>(ctx(), o + 2486, level);
        st_f(ctx(), o + 2520, timer);
        st_f(ctx(), o + 2524, interval);
        ctx()->fpr[12] = dt;
        run(ctx(), func_001E4C60, o);
    }
    u32 o = 0;
};

TEST_F(EmissionTest, TheTimerEmitsAtTheNamedNodesInTurn) {
    emit(0, 0.0f, 2.0f, 1.0f);
    EXPECT_EQ(count_of(0x00151560), 0u);
    EXPECT_EQ(calls_to(slot_fn(7, 96)).at(0).f[0], 1.0f);  // the set advances whatever the level

    g_calls.clear();
    st<u16>(ctx(), o + 2484, 6);
    // The timer goes 5.0, 3.0, 1.0 and stops below the interval. At this level the ring wraps
    // after position 7, although fourteen slots are filled.
    emit(3, 4.0f, 2.0f, 1.0f);  // 5.0 with interval 2.0: two emissions, 1.0 left
    EXPECT_EQ(ld_f(ctx(), o + 2520), 1.0f);
    EXPECT_EQ(ld<u16>(ctx(), o + 2484), 0);  // 6, 7, then back to 0
    auto nodes = calls_to(0x00151560);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].a[1], 6u);
    EXPECT_EQ(nodes[1].a[1], 7u);
    EXPECT_EQ(ld<u8>(ctx(), element(0) + 44), 1);
    EXPECT_EQ(ld_f(ctx(), element(0)), 15.0f);  // the node at x 16, less the owner's x 1
    EXPECT_EQ(ld_f(ctx(), element(1)), 16.0f);
    EXPECT_EQ(ld_f(ctx(), element(0) + 36), 2.0f);
    EXPECT_EQ(ld_f(ctx(), element(0) + 32), 0.25f);
    EXPECT_EQ(ld<u16>(ctx(), set + 638), 2);

    // An empty slot emits nothing but the ring moves on.
    st<u16>(ctx(), o + 2490, 0xFFFF);
    g_calls.clear();
    // 1.0 + 1.0 only equals the interval, and that already counts as one emission.
    emit(3, 1.0f, 2.0f, 1.0f);
    EXPECT_EQ(count_of(0x00151560), 0u);
    EXPECT_EQ(ld<u16>(ctx(), o + 2484), 1);

    // The streak adds a thin element when the draw's low two bits are 0.
    st<u8>(ctx(), o + 2488, 1);
    // 4 has its low two bits clear without being 0. Elements 2 and 3 are then filled, the ordinary
    // one first and the thin one after it, and the next-element index wraps from 4 to 0.
    g_result[0x00194460] = 4;
    emit(3, 1.0f, 2.0f, 1.0f);
    EXPECT_EQ(ld<u16>(ctx(), set + 638), 0);  // two more: 2, 3, then wrapped
    EXPECT_FLOAT_EQ(ld_f(ctx(), element(3) + 36), 0.04f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), element(3) + 40), 1.0f);

    // Each emission takes the interval off the timer, so with an interval of 0 the loop could not
    // finish; the code stops with a message instead.
    EXPECT_DEATH(emit(3, 1.0f, 0.0f, 1.0f), "never ends the emission");
}

TEST_F(EmissionTest, TheTextureSelectionPicksByTypeAndScalesTheRectangle) {
    u32 tex = mem(64), other = mem(64), entry_a = mem(176), entry_b = mem(176);
    st<u16>(ctx(), tex + 52, 128);
    st<u16>(ctx(), tex + 54, 256);
    st<u32>(ctx(), entry_a + 152, 99);
    st<u32>(ctx(), entry_a + 164, tex);
    st<u32>(ctx(), entry_b + 152, 41);
    st<u32>(ctx(), entry_b + 164, other);
    st<u16>(ctx(), other + 52, 256);
    st<u16>(ctx(), other + 54, 256);
    st<u32>(ctx(), 0x00524450 + 4 * 3, entry_a);
    st<u32>(ctx(), 0x00524450 + 4 * 7, entry_b);
    // Entry_b's type 41 equals the second of these two words and is what mode 0 must find;
    // entry_a's 99 equals neither and is what mode 1 must find.
    st<u32>(ctx(), 0x004FFB30, 40);
    st<u32>(ctx(), 0x004FFB34, 41);
    struct Case {
        u32 mode, texture;
        f32 x0, y1;
    } cases[] = {{1, 0, 48.5f / 128, 240.5f / 256}, {0, 0, 64.5f / 256, 255.5f / 256}, {2, 0, 0, 0}};
    // Filled in here because the addresses exist only at run time. A texture left at 0 marks the
    // mode that must select nothing and write no rectangle.
    cases[0].texture = tex;
    cases[1].texture = other;
    for (const Case& c : cases) {
        g_calls.clear();
        g_entries.clear();
        run(ctx(), func_001E58C0, o, c.mode);
        if (c.texture == 0) {
            EXPECT_TRUE(entries_of(k_rect).empty());
            continue;
        }
        EXPECT_EQ(calls_to(slot_fn(7, 84)).at(0).a[1], c.texture);
        EXPECT_EQ(ld<u32>(ctx(), set + 644), c.mode);
        auto rects = entries_of(k_rect);
        ASSERT_EQ(rects.size(), 4u);
        // The last of the four elements is checked, so the new rectangle has to reach the whole
        // set. Texel edges are divided by the texture's own width and height, hence 48.5/128
        // against 64.5/256.
        EXPECT_FLOAT_EQ(u2f(rects[3].w[0]), c.x0);
        EXPECT_FLOAT_EQ(u2f(rects[3].w[3]), c.y1);
    }
}

TEST_F(QuadSetTest, TheCreatorSetsUpTheOwnersSetAndTheDestructorTakesItDown) {
    u32 o = mem(4096);
    st<u16>(ctx(), o + 918, 4);
    st<u32>(ctx(), 0x004B2FA0 + 80 * 4 + 16, 2);  // blend word of id 4, variant 0
    st_f(ctx(), 0x004B2FA0 + 80 * 4, 0.5f);
    st<u16>(ctx(), o + 2486, 3);
    run(ctx(), func_001E5250, o);
    u32 s = ModeManagerBase::particles.get(ctx(), o);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(ld<u16>(ctx(), s + 636), 160);
    EXPECT_EQ(ld_f(ctx(), s + 632), 10.0f);
    EXPECT_EQ(ld_f(ctx(), s + 400), 0.5f);
    EXPECT_EQ(calls_to(0x001EA760).at(0).a[1], 2u);
    // 64.5/256, the same left edge that texture mode 0 gives for a texture 256 wide.
    EXPECT_EQ(entries_of(k_rect).at(0).w[0], f2u(0.251953125f));
    EXPECT_EQ(ld<u32>(ctx(), s + 8), 0x004D05C0u);
    EXPECT_EQ(ld<u16>(ctx(), o + 2486), 0);
    EXPECT_EQ(ld_f(ctx(), o + 2524), 2.0f);
    // 0xFFFF is the empty slot that the emission passes over, so a new owner emits nowhere until
    // its slots are filled.
    for (u32 k = 0; k < 14; ++k) EXPECT_EQ(ld<u16>(ctx(), o + 2490 + 2 * k), 0xFFFF);

    // The take-down makes virtual calls while the table at +8 changes, so these tables are all
    // given recording slots before it runs.
    for (u32 t : {0x004D05C0u, 0x004D12E0u, 0x004CB220u, 0x004C8A90u}) class_slots(t, 8);
    g_calls.clear();
    g_freed.clear();
    // The destructor is entered with a pointer 144 bytes into the set, yet it must answer and free
    // the set's own start.
    EXPECT_EQ(run(ctx(), func_001E6FF0, s + 144, 1u), s);
    EXPECT_EQ(count_of(slot_fn(8, 76)), 3u);
    EXPECT_EQ(order_of({0x002B27C0, 0x002A28D0, 0x002B7AC0, 0x002B13D0, 0x002B1020}),
              (std::vector<u32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ld<u32>(ctx(), s + 8), 0x004C98D0u);
    EXPECT_EQ(g_freed, std::vector<u32>{s});
}

}  // namespace
