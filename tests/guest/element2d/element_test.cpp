// The element base, the element layer and the draw updates of the rectangle, sprite and quad
// elements.
#include <cmath>

#include "tests/guest/element2d/e2d_test.h"

namespace guest {
GUEST_DECLARE2(func_0014E840, 0x0014E840, 0x0014EA50);
GUEST_DECLARE2(func_0014E870, 0x0014E870, 0x0014EA80);
GUEST_DECLARE2(func_0014E8A0, 0x0014E8A0, 0x0014EAB0);
GUEST_DECLARE2(func_0014E8D0, 0x0014E8D0, 0x0014EAE0);
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);
// The Japanese address here, 0x0014EB40, is also the European address of another function declared
// near the end. An address identifies a function only together with its release.
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);
GUEST_DECLARE2(func_0014E7E0, 0x0014E7E0, 0x0014E9F0);
GUEST_DECLARE2(func_0014AFB0, 0x0014AFB0, 0x0014B1B0);
GUEST_DECLARE2(func_0014AC10, 0x0014AC10, 0x0014AE10);
GUEST_DECLARE2(func_0014AE40, 0x0014AE40, 0x0014B040);
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);
GUEST_DECLARE2(func_0014E1C0, 0x0014E1C0, 0x0014E3D0);
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);
GUEST_DECLARE2(func_0014CB10, 0x0014CB10, 0x0014CD20);
GUEST_DECLARE2(func_0014D3E0, 0x0014D3E0, 0x0014D5F0);
GUEST_DECLARE2(func_0014C9A0, 0x0014C9A0, 0x0014CBB0);
GUEST_DECLARE2(func_0014AEC0, 0x0014AEC0, 0x0014B0C0);
GUEST_DECLARE2(func_0014AE30, 0x0014AE30, 0x0014B030);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_obj = 0x00600000;

// Compares floats by their bit patterns: a NaN is not equal to itself, and -0 and 0 compare equal
// although their bits differ.
u32 bits(f32 f) {
    u32 u;
    __builtin_memcpy(&u, &f, 4);
    return u;
}

// The colour record's setters, as the layout library gives them: one float each.
template <u32 Off>
void colour_setter(GuestContext* ctx, u32) {
    st_f(ctx, arg<0>(ctx) + Off, arg_f<0>(ctx));
}

class E2dTest : public ElementTest {
protected:
    void SetUp() override {
        // The four setters are listed at two sets of addresses with the same offsets, and release
        // keeps those the selected program has. The list must be complete before
        // ElementTest::SetUp, because that already installs it.
        extra = {{0x00162D00, 4, colour_setter<0>, "func_00162D00"},  {0x00162CF0, 4, colour_setter<4>, "func_00162CF0"},
                 {0x00162CE0, 4, colour_setter<8>, "func_00162CE0"},  {0x00162CD0, 4, colour_setter<12>, "func_00162CD0"},
                 {0x00163900, 4, colour_setter<0>, "func_00163900"},  {0x001638F0, 4, colour_setter<4>, "func_001638F0"},
                 {0x001638E0, 4, colour_setter<8>, "func_001638E0"},  {0x001638D0, 4, colour_setter<12>, "func_001638D0"}};
        ElementTest::SetUp();
    }
    // An element whose word +12 names a RootObject part at obj + r with the given vtable.
    void element_at(u32 obj, f32 depth, u8 resort = 0) {
        // Builds the element by hand, without its constructor. The depth is written directly, so
        // the resort flag is exactly what the caller asked for. vtable(1) marks the element's own
        // calls and vtable(2) those of its root part, which is how the draw test tells them apart.
        clear(obj, 0x40);
        Element2D::depth.set(ctx(), obj, depth);
        Element2D::resort.set(ctx(), obj, resort);
        Element2D::vtable.set(ctx(), obj, vtable(1));
        Element2D::root.set(ctx(), obj, obj + 0x30);
        RootObject::vtable.set(ctx(), obj + 0x30, vtable(2));
    }
    // Walks the layer's list and on the way checks every back link and, at the end, the stored
    // count, so each comparison of an order also verifies the list's structure.
    std::vector<u32> order(u32 layer) {
        std::vector<u32> out;
        u32 previous = 0;
        for (u32 e = ElementLayer::first.get(ctx(), layer); e != 0; e = Element2D::next.get(ctx(), e)) {
            EXPECT_EQ(Element2D::previous.get(ctx(), e), previous) << std::hex << e;
            previous = e;
            out.push_back(e);
            // Ends the walk if a broken link has made the list circular; the seventeen entries
            // then fail the comparison.
            if (out.size() > 16) break;
        }
        EXPECT_EQ(ElementLayer::count.get(ctx(), layer), (s32)out.size());
        return out;
    }
};

// Both setters compare the new depth with the stored one and raise the resort flag if they differ.
// Neither clears it: a flag raised earlier must survive an unchanged depth until the layer has
// sorted the element.
TEST_F(E2dTest, PositionAndDepthSetFlagTheResortInBothReleases) {
    const u32 v = 0x00610000;
    const f32 nan = std::nanf("");
    struct Case {
        f32 stored, given;
        u8 before, after;
    };
    // The comparison is one of floats, not of bits. NaN over NaN raises the flag, as NaN differs
    // from itself, while 0 over -0 does not.
    const Case cases[] = {{5.0f, 5.0f, 0, 0}, {5.0f, 5.0f, 1, 1}, {5.0f, 6.0f, 0, 1}, {5.0f, 6.0f, 1, 1},
                          {nan, nan, 0, 1},   {5.0f, nan, 0, 1},  {-0.0f, 0.0f, 0, 0}};
    for (int r : {0, 1}) {
        release(r);
        for (const Case& c : cases) {
            clear(k_obj, 0x40);
            Element2D::depth.set(ctx(), k_obj, c.stored);
            Element2D::resort.set(ctx(), k_obj, c.before);
            st_f(ctx(), v, 10.0f);
            st_f(ctx(), v + 4, 20.0f);
            st_f(ctx(), v + 8, c.given);
            st<u32>(ctx(), v + 12, 0x12345678);
            call(ctx(), func_0014E770, 0, k_obj, v);
            EXPECT_EQ(Element2D::resort.get(ctx(), k_obj), c.after) << r << " " << c.stored << " " << c.given;
            EXPECT_EQ(Element2D::x.get(ctx(), k_obj), 10.0f);
            EXPECT_EQ(Element2D::y.get(ctx(), k_obj), 20.0f);
            EXPECT_EQ(ld<u32>(ctx(), k_obj + 44), 0x12345678u);  // w copied as it stands

            // The first setter has already stored the given depth, so the starting state is put
            // back; otherwise the second one would compare equal values.
            Element2D::depth.set(ctx(), k_obj, c.stored);
            Element2D::resort.set(ctx(), k_obj, c.before);
            call(ctx(), func_0014E7A0, 0, k_obj, c.given);
            EXPECT_EQ(Element2D::resort.get(ctx(), k_obj), c.after) << r;
            // The depth is stored even when the flag stays down: after 0 over -0 the sign bit is
            // gone.
            EXPECT_EQ(bits(Element2D::depth.get(ctx(), k_obj)), bits(c.given));
        }
    }
}

// The second argument says whether this is the complete object, and only its low 16 bits count:
// 0x10000 acts like 0. If they are zero, the root part belongs to a larger object and must already
// be linked.
TEST_F(E2dTest, ConstructorBuildsTheVirtualBaseOnlyForANonZeroLowHalf) {
    for (u32 flag : {0u, 0x10000u, 0xFFFFu, 1u}) {
        g_calls.clear();
        clear(k_obj, 0xC0);
        // Marks the words at +148 to +156, so that one the constructor leaves alone can be told
        // from one it sets to zero.
        for (u32 i = 148; i < 160; i += 4) st<u32>(ctx(), k_obj + i, 0xAAAAAAAA);
        bool built = (flag & 0xFFFF) != 0;
        if (!built) Element2D::root.set(ctx(), k_obj, k_obj + 0x200);  // the complete object's part
        EXPECT_EQ(call(ctx(), func_0014EA30, 0, k_obj, flag), k_obj);
        u32 part = built ? k_obj + 160 : k_obj + 0x200;
        EXPECT_EQ(Element2D::root.get(ctx(), k_obj), part) << flag;
        EXPECT_EQ(calls_to(0x00141AA0).size(), built ? 1u : 0u) << flag;
        EXPECT_EQ(Element2D::vtable.get(ctx(), k_obj), 0x004C91D0u);
        EXPECT_EQ(RootObject::vtable.get(ctx(), part), 0x004C9200u);
        // The adjustment is the part's usual place, +160, less its real one. It is 0 for a part
        // built here and 160 - 512 = -352 for the one at +0x200.
        EXPECT_EQ(RootObject::adjust.get(ctx(), part), (s32)(k_obj + 160 - part));
        EXPECT_EQ(Element2D::stretch.get(ctx(), k_obj), 1);
        EXPECT_EQ(Element2D::w.get(ctx(), k_obj), 1.0f);
        EXPECT_EQ(Element2D::layer.get(ctx(), k_obj), 0u);
        EXPECT_EQ(ld<u32>(ctx(), k_obj + 152), 0xAAAAAAAAu);  // only a reset defines the PRIM words
        ASSERT_EQ(calls_to(0x002B1080).size(), 1u);
        EXPECT_EQ(calls_to(0x002B1080)[0].a[0], k_obj + 48);
    }
}

// The flags decide two things apart: any of the non-zero values here releases the root part, but
// -1 does not free the memory while 1 does.
TEST_F(E2dTest, DestructorDetachesThenReleasesTheBaseAndFreesByItsFlags) {
    struct Case {
        u32 flags;
        bool released, freed;
    };
    for (Case c : {Case{0, false, false}, Case{0xFFFFFFFF, true, false}, Case{1, true, true}}) {
        g_calls.clear();
        clear(k_obj, 0xC0);
        // A wrong table on purpose: the detach is reached through slot +24, so the destructor has
        // to put its own table back before it makes that call.
        Element2D::vtable.set(ctx(), k_obj, 0x12345678);
        Element2D::root.set(ctx(), k_obj, k_obj + 160);
        // Slot +24 is the detach: the element's vtable is its own again when it runs.
        u32 vt = 0x004C91D0;
        st<u32>(ctx(), vt + 24, k_methods + 4 * 3);
        // Slot +12 of the root object's table is its release hook. The destructor must have set
        // this table on the part for the fake to be reached.
        st<u32>(ctx(), 0x004C8A90 + 12, k_methods + 4 * 4);
        EXPECT_EQ(call(ctx(), func_0014E960, 0, k_obj, c.flags), k_obj);
        ASSERT_FALSE(g_calls.empty());
        EXPECT_EQ(g_calls[0].fn, k_methods + 12);
        EXPECT_EQ(g_calls[0].a[0], k_obj);
        // The sub-object is destroyed with -1 whatever the outer flags are, as it lies inside the
        // element and has no memory of its own to free.
        EXPECT_EQ(calls_to(0x002B1020)[0].a[1], 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(k_methods + 16).size(), c.released ? 1u : 0u) << c.flags;
        if (c.released) {
            EXPECT_EQ(calls_to(k_methods + 16)[0].a[0], k_obj + 160);
        }
        EXPECT_EQ(calls_to(0x001004B0).size(), c.freed ? 1u : 0u) << c.flags;
    }
    // A null object is answered with null before anything is called, even though the flags ask for
    // a free.
    g_calls.clear();
    EXPECT_EQ(call(ctx(), func_0014E960, 0, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
}

// Each setter forwards to a single call on the sub-object at +48, the one the constructor builds,
// with the five fields in the next argument registers.
TEST_F(E2dTest, BlendSettersAndResetPassTheirAlphaFields) {
    struct Case {
        GuestFunction fn;
        u32 a, b, c, d, fix;
    };
    // func_0014E8A0 and func_0014E900 pass the same five fields, so this table cannot tell the two
    // apart.
    const Case cases[] = {{func_0014E840, 0, 2, 0, 2, 0}, {func_0014E870, 0, 2, 2, 2, 128}, {func_0014E8A0, 0, 1, 0, 1, 0},
                          {func_0014E8D0, 1, 0, 0, 1, 0}, {func_0014E900, 0, 1, 0, 1, 0},   {func_0014E930, 0, 2, 0, 1, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        call(ctx(), c.fn, 0, k_obj);
        ASSERT_EQ(g_calls.size(), 1u);
        const Call& k = g_calls[0];
        EXPECT_EQ(k.a[0], k_obj + 48);
        EXPECT_EQ((std::vector<u32>{k.a[1], k.a[2], k.a[3], k.a[4], k.a[5]}), (std::vector<u32>{c.a, c.b, c.c, c.d, c.fix}));
    }
    g_calls.clear();
    // Both PRIM words and both flags start non-zero, so the reset has to write each of them,
    // including those that end as zero.
    st<u32>(ctx(), k_obj + 152, 7);
    st<u32>(ctx(), k_obj + 156, 7);
    Element2D::once.set(ctx(), k_obj, 1);
    Element2D::resort.set(ctx(), k_obj, 1);
    call(ctx(), func_0014E7E0, 0, k_obj);
    EXPECT_EQ(Element2D::prim_set.get(ctx(), k_obj), 64u);
    EXPECT_EQ(Element2D::prim_clear.get(ctx(), k_obj), 0u);
    EXPECT_EQ(Element2D::once.get(ctx(), k_obj), 0);
    EXPECT_EQ(Element2D::resort.get(ctx(), k_obj), 0);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].fn, 0x002B0FA0u);
    EXPECT_EQ(g_calls[1].fn, 0x002B0F90u);
    EXPECT_EQ(g_calls[1].a[1], 0u);
}

// Insertion walks from the front and stops at the first unflagged element whose depth is not
// smaller. With a at 5, b at 5 goes before it, d at 9 goes to the end and c at 1 to the front,
// which gives c, b, a, d.
TEST_F(E2dTest, LayerKeepsAscendingDepthAndPassesOverFlaggedElements) {
    const u32 layer = 0x00640000, a = 0x00650000, b = 0x00650100, c = 0x00650200, d = 0x00650300;
    for (int r : {0, 1}) {
        release(r);
        clear(layer, 112);
        element_at(a, 5.0f);
        element_at(b, 5.0f);
        element_at(c, 1.0f);
        element_at(d, 9.0f);
        call(ctx(), func_0014AD50, 0, layer, a);
        EXPECT_EQ(order(layer), (std::vector<u32>{a}));
        EXPECT_EQ(Element2D::next.get(ctx(), a), 0u);
        call(ctx(), func_0014AD50, 0, layer, b);  // equal depth goes first
        call(ctx(), func_0014AD50, 0, layer, d);
        call(ctx(), func_0014AD50, 0, layer, c);
        EXPECT_EQ(order(layer), (std::vector<u32>{c, b, a, d})) << r;

        // Moved elements are re-sorted: the last unlinked goes back in first.
        Element2D::depth.set(ctx(), c, 7.0f);
        Element2D::resort.set(ctx(), c, 1);
        Element2D::depth.set(ctx(), d, 0.5f);
        Element2D::resort.set(ctx(), d, 1);
        // Both flagged elements are taken out before either goes back. d finds its place before b,
        // and c then lands behind a, as 7 is above 5.
        call(ctx(), func_0014AC10, 0, layer);
        EXPECT_EQ(order(layer), (std::vector<u32>{d, b, a, c})) << r;
        for (u32 e : {a, b, c, d}) EXPECT_EQ(Element2D::resort.get(ctx(), e), 0);

        // A single flagged element is passed over even by a smaller depth.
        clear(layer, 112);
        element_at(a, 5.0f);
        element_at(c, 1.0f);
        call(ctx(), func_0014AD50, 0, layer, a);
        Element2D::resort.set(ctx(), a, 1);
        call(ctx(), func_0014AD50, 0, layer, c);
        EXPECT_EQ(order(layer), (std::vector<u32>{a, c})) << r;
    }
}

// The layer's gate is asked first, through the root part; then the test state is sent, and after
// it each element's gate decides whether its draw follows. A gate that answers 0 lets the drawing
// happen.
TEST_F(E2dTest, LayerDrawsShownElementsInOrderUnderItsTestState) {
    const u32 layer = 0x00640000, a = 0x00650000, b = 0x00650100, part = 0x00660000;
    clear(layer, 112);
    ElementLayer::root.set(ctx(), layer, part);
    RootObject::vtable.set(ctx(), part, vtable(5));
    // The packet lies at layer + 16 and its table word at +24. The call must get the packet's
    // address, not the layer's, which is checked below.
    st<u32>(ctx(), layer + 24, vtable(6));  // the TestStatePacket's vtable
    element_at(a, 1.0f);
    element_at(b, 2.0f);
    call(ctx(), func_0014AD50, 0, layer, b);
    call(ctx(), func_0014AD50, 0, layer, a);
    // The first draw has to sort b back in before it walks the list; otherwise its flag would stay
    // up.
    Element2D::resort.set(ctx(), b, 1);  // re-sorted before drawing

    struct Case {
        u32 layer_gate, element_gate;
        std::vector<u32> calls;  // methods: 5 layer gate, 6 test state, 2 element gate, 1 element draw
    };
    // 0x100 shows the difference in width: the layer's gate is cut to its low byte, 0, and the
    // layer draws, while the element's gate is taken whole and both elements are skipped.
    const Case cases[] = {
        {0, 0, {5, 6, 2, 1, 2, 1}},
        {0x100, 0, {5, 6, 2, 1, 2, 1}},  // only the low byte of the layer's gate counts
        {1, 0, {5}},
        {0, 0x100, {5, 6, 2, 2}},  // the element's gate counts whole
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_returns[k_methods + 20] = c.layer_gate;
        g_returns[k_methods + 8] = c.element_gate;
        call(ctx(), func_0014AB50, 0, layer, 0x99u);
        std::vector<u32> got;
        // Turns a fake method's address back into its table number, so the expected lists above
        // can be written as small digits.
        for (const Call& k : g_calls) got.push_back((k.fn - k_methods) / 4);
        EXPECT_EQ(got, c.calls) << c.layer_gate << " " << c.element_gate;
        for (const Call& k : g_calls) {
            if (k.fn == k_methods + 4) {
                EXPECT_EQ(k.a[1], 0x99u);
            }
            if (k.fn == k_methods + 24) {
                EXPECT_EQ(k.a[0], layer + 16);
            }
        }
        // In the full sequence, the calls at index 3 and 5 are the two element draws: a at depth 1
        // comes before b at depth 2, although b was inserted first.
        if (c.layer_gate == 0 && c.element_gate == 0) {
            EXPECT_EQ(g_calls[3].a[0], a);
            EXPECT_EQ(g_calls[5].a[0], b);
        }
    }
    // An empty layer still sends its test state.
    g_returns.clear();
    g_calls.clear();
    call(ctx(), func_0014AE30, 0, layer);
    call(ctx(), func_0014AB50, 0, layer, 0u);
    EXPECT_EQ(calls_to(k_methods + 24).size(), 1u);
}

TEST_F(E2dTest, LayerResetSetsTheTestStateAndDetachUnlinks) {
    const u32 layer = 0x00640000, a = 0x00650000, b = 0x00650100, c = 0x00650200;
    clear(layer, 112);
    st<u32>(ctx(), layer + 24, vtable(6));
    element_at(a, 1.0f);
    call(ctx(), func_0014AD50, 0, layer, a);
    call(ctx(), func_0014AE40, 0, layer);
    EXPECT_EQ(order(layer), (std::vector<u32>{}));
    EXPECT_EQ(calls_to(0x002B1350)[0].a[1], 1u);
    EXPECT_EQ(calls_to(0x002B1350)[0].a[2], 5u);
    EXPECT_EQ(calls_to(0x002B1350)[0].a[3], 128u);
    EXPECT_EQ(calls_to(0x002B1350)[0].a[4], 1u);
    EXPECT_EQ(calls_to(0x002B12E0)[0].a[2], 2u);
    // The test state is sent last, after its fields have been set; sent earlier, it would carry
    // the old ones.
    EXPECT_EQ(g_calls.back().fn, k_methods + 24);

    for (int r : {0, 1}) {
        release(r);
        clear(layer, 112);
        element_at(a, 1.0f);
        element_at(b, 2.0f);
        element_at(c, 3.0f);
        for (u32 e : {a, b, c}) {
            call(ctx(), func_0014AD50, 0, layer, e);
            // The detach finds the list through this field, and inserting by func_0014AD50 alone
            // is not relied on to set it.
            Element2D::layer.set(ctx(), e, layer);
        }
        // Takes out the middle element first, then the head, then the last one left, so each kind
        // of unlinking is used. order checks the back links and the count after the first and at
        // the end.
        call(ctx(), func_0014C9A0, 0, b);
        EXPECT_EQ(order(layer), (std::vector<u32>{a, c}));
        EXPECT_EQ(Element2D::layer.get(ctx(), b), 0u);
        call(ctx(), func_0014C9A0, 0, a);
        call(ctx(), func_0014C9A0, 0, c);
        EXPECT_EQ(order(layer), (std::vector<u32>{}));
        call(ctx(), func_0014C9A0, 0, c);  // not attached: nothing
    }
}

// A layer destroyed while elements are still in its list (its release hook, the real reset, empties
// the list) lets them go: each forgets the layer, so that its own detach afterwards does nothing
// instead of walking the list of a layer that is no more.
TEST_F(E2dTest, ALayerThatGoesLetsItsElementsGo) {
    // Puts the real reset at its guest address, so that the destructor's call through the table
    // runs it instead of a recording fake. The list of fakes is fixed at installation, hence the
    // second release.
    extra.push_back({0x0014AE40, 4, func_0014AE40, "func_0014AE40"});
    release(0);
    const u32 layer = 0x00640000, a = 0x00650000, b = 0x00650100;
    clear(layer, 112);
    st<u32>(ctx(), layer + 24, vtable(6));
    st<u32>(ctx(), ElementLayer::vt_layer + 12, 0x0014AE40);  // the layer's release hook: its reset
    for (u32 e : {a, b}) {
        element_at(e, e == a ? 1.0f : 2.0f);
        call(ctx(), func_0014AD50, 0, layer, e);
        Element2D::layer.set(ctx(), e, layer);
    }
    // Flags 0 destroy the layer without freeing it, so its memory can still be read below.
    call(ctx(), func_0014AEC0, 0, layer, 0u);
    for (u32 e : {a, b}) {
        EXPECT_EQ(Element2D::layer.get(ctx(), e), 0u) << std::hex << e;
        // The link must go too: an element that kept it would still point at another one of the
        // old list.
        EXPECT_EQ(Element2D::next.get(ctx(), e), 0u) << std::hex << e;
    }
    call(ctx(), func_0014C9A0, 0, b);  // its detach: nothing left to do
    call(ctx(), func_0014C9A0, 0, a);
    EXPECT_EQ(ElementLayer::count.get(ctx(), layer), 0);
}

// A layer's clear drops its list and leaves the elements as they are: an element detached after it
// is no longer in the list and forgets the layer (the walk ends at the list's end), whatever else
// the layer lists by then.
TEST_F(E2dTest, AnElementItsLayerNoLongerListsForgetsTheLayer) {
    for (int r : {0, 1}) {
        release(r);
        const u32 layer = 0x00640000, a = 0x00650000, b = 0x00650100;
        clear(layer, 112);
        for (u32 e : {a, b}) element_at(e, e == a ? 1.0f : 2.0f);
        call(ctx(), func_0014AD50, 0, layer, a);
        Element2D::layer.set(ctx(), a, layer);
        call(ctx(), func_0014AE30, 0, layer);  // the clear: a still names the layer
        // The layer now lists b alone while a still names the layer. Detaching a walks past b to
        // the end of the list and must neither unlink b nor lower the count.
        call(ctx(), func_0014AD50, 0, layer, b);
        Element2D::layer.set(ctx(), b, layer);
        call(ctx(), func_0014C9A0, 0, a);
        EXPECT_EQ(Element2D::layer.get(ctx(), a), 0u);
        EXPECT_EQ(order(layer), (std::vector<u32>{b}));
        call(ctx(), func_0014C9A0, 0, b);
        EXPECT_EQ(order(layer), (std::vector<u32>{}));
    }
}

// A sprite built and reset with white colour, positioned, then drawn.
class SpriteTest : public E2dTest {
protected:
    // Constructs a complete sprite (flag 1), resets it and gives it a size of 32 by 16. The calls
    // made so far are dropped, so a test sees just those of its own draw update.
    void build() {
        st<u8>(ctx(), SpriteElement::default_inset, 0);
        call(ctx(), func_0014E400, 0, k_obj, 1u);
        call(ctx(), func_0014E1C0, 0, k_obj);
        TexturedElement::width.set(ctx(), k_obj, 32.0f);
        TexturedElement::height.set(ctx(), k_obj, 16.0f);
        g_calls.clear();
    }
    void colour(f32 r, f32 g, f32 b, f32 a) {
        // The textured and the rectangle elements keep their colour at different offsets. Both are
        // written because the tests run the draw updates of several element kinds over this one
        // object.
        for (u32 base : {TexturedElement::colour, RectElement::colour}) {
            st_f(ctx(), k_obj + base, r);
            st_f(ctx(), k_obj + base + 4, g);
            st_f(ctx(), k_obj + base + 8, b);
            st_f(ctx(), k_obj + base + 12, a);
        }
    }
    std::vector<u32> bytes_sent(u32 fn) {
        auto c = calls_to(fn);
        EXPECT_EQ(c.size(), 1u);
        if (c.empty()) return {};
        // The colour is sent as one word with the first component in the lowest byte. It comes
        // from the words copied during the call, as the argument itself is only a pointer.
        u32 w = c[0].at_a1[0];
        return {w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF, w >> 24};
    }
    std::vector<s32> words_sent(u32 fn) {
        const Call c = calls_to(fn).at(0);
        return {(s32)c.at_a1[0], (s32)c.at_a1[1], (s32)c.at_a1[2], (s32)c.at_a1[3]};
    }
};

TEST_F(SpriteTest, ResetDefinesColourRectangleAndPrimWords) {
    build();
    EXPECT_EQ(ColourRGBA::red.get(ctx(), k_obj + 192), 1.0f);
    EXPECT_EQ(ColourRGBA::alpha.get(ctx(), k_obj + 192), 1.0f);
    EXPECT_EQ(TexturedElement::right.get(ctx(), k_obj), 0.0f);
    EXPECT_EQ(Element2D::prim_set.get(ctx(), k_obj), 64u);
    EXPECT_EQ(Element2D::root.get(ctx(), k_obj), k_obj + 356);
    EXPECT_EQ(Element2D::vtable.get(ctx(), k_obj), 0x004C90D0u);
    // The sprite's root part lies at its usual place, +356, so nothing needs adjusting; the part
    // forms tested further down show the other case.
    EXPECT_EQ(RootObject::adjust.get(ctx(), k_obj + 356), 0);
}

TEST_F(SpriteTest, ColourBytesOfTheThreeDrawUpdates) {
    struct Case {
        f32 r, g, b, a;
        std::vector<u32> textured, rect;
    };
    // In each row a textured colour byte is half the rectangle's plus one: 255 gives 127 + 1 =
    // 128, 127 gives 64 and 0 gives 1. Alpha is scaled by 128 and cut in both, so 0.999 becomes
    // 127, and 2.0 becomes 256, whose low 8 bits are 0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, {128, 128, 128, 128}, {255, 255, 255, 128}},
        {0.0f, 0.0f, 0.0f, 0.0f, {1, 1, 1, 0}, {0, 0, 0, 0}},
        {0.5f, 0.0f, 0.0f, 0.999f, {64, 1, 1, 127}, {127, 0, 0, 127}},
        {-0.004f, 0.0f, 0.0f, 2.0f, {128, 1, 1, 0}, {254, 0, 0, 0}},  // no clamping: low 8 bits
    };
    build();
    for (const Case& c : cases) {
        colour(c.r, c.g, c.b, c.a);
        g_calls.clear();
        call(ctx(), func_0014DDB0, 0, k_obj);
        EXPECT_EQ(bytes_sent(0x002A71C0), c.textured) << c.r << " " << c.a;
        g_calls.clear();
        call(ctx(), func_0014D3E0, 0, k_obj);
        EXPECT_EQ(bytes_sent(0x002A6B90), c.textured) << c.r << " " << c.a;
        ASSERT_EQ(calls_to(0x002B0F60).size(), 1u);
        // The quad's update also hands its alpha byte to 0x002B0F60, here without any texture set;
        // the sprite's update makes no such call in that case.
        EXPECT_EQ(calls_to(0x002B0F60)[0].a[1], c.textured[3]);
        g_calls.clear();
        call(ctx(), func_0014CB10, 0, k_obj);
        EXPECT_EQ(bytes_sent(0x002A7670), c.rect) << c.r << " " << c.a;
    }
}

// Sprite rectangles are kept in sixteenths: x 10 becomes 160 and width 32 becomes 512. In the 50
// Hz mode y and height also grow by 8/7, so 224 becomes 256, or 4096 in sixteenths, and 448
// becomes 512, or 8192. It takes both the mode and the element's flag.
TEST_F(SpriteTest, FiftyHertzStretchesYAndHeightOfFlaggedElements) {
    struct Case {
        u32 video;  // 0: the 50 Hz mode
        u8 flag;
        s32 y, h;
    };
    build();
    Element2D::x.set(ctx(), k_obj, 10.0f);
    Element2D::y.set(ctx(), k_obj, 224.0f);
    TexturedElement::height.set(ctx(), k_obj, 448.0f);
    for (Case c : {Case{0, 1, 4096, 8192}, Case{0, 0, 3584, 7168}, Case{1, 1, 3584, 7168}}) {
        g_returns[0x002BFA70] = c.video;
        Element2D::stretch.set(ctx(), k_obj, c.flag);
        call(ctx(), func_0014DDB0, 0, k_obj);
        EXPECT_EQ(SpriteElement::rect_x.get(ctx(), k_obj), 160);
        EXPECT_EQ(SpriteElement::rect_y.get(ctx(), k_obj), c.y) << c.video << " " << (int)c.flag;
        EXPECT_EQ(SpriteElement::rect_width.get(ctx(), k_obj), 512);
        EXPECT_EQ(SpriteElement::rect_height.get(ctx(), k_obj), c.h);
        call(ctx(), func_0014D3E0, 0, k_obj);
        // The quad sprite keeps its rectangle in whole units, hence the division by 16; the
        // stretch itself is the same.
        EXPECT_EQ(QuadSpriteElement::rect_y.get(ctx(), k_obj), c.y / 16);
        EXPECT_EQ(QuadSpriteElement::rect_height.get(ctx(), k_obj), c.h / 16);
    }
}

// The inset is added to the first corner and taken from the extent in 32 bits that wrap, as the
// guest's addu and subu do, also where the conversion has saturated: a texture rectangle whose
// right edge lies far left of its left edge (2^28 texels, 2^32 in 1/16) gives an extent of INT_MIN,
// less the inset 0x7FFFFF90; a left edge 2^28 texels in gives INT_MAX, plus the inset 0x8000006F.
TEST_F(SpriteTest, TheTextureRectangleInsetWrapsLikeTheGuestsArithmetic) {
    struct Case {
        f32 left, top, right, bottom;
        std::vector<u32> words;
    };
    // The first row is the plain case: 32 texels are 512 sixteenths, and 512 - 112 = 400. In the
    // last, the left edge saturates to 0x80000000 and gains 0x70, while the width saturates to
    // 0x7FFFFFFF and loses it, giving 0x7FFFFF8F.
    const Case cases[] = {
        {0.0f, 0.0f, 32.0f, 32.0f, {112, 112, 400, 400}},
        {0.0f, 0.0f, -268435456.0f, 32.0f, {112, 112, 0x7FFFFF90u, 400}},
        {268435456.0f, 0.0f, 268435456.0f, -268435456.0f, {0x8000006Fu, 112, 0xFFFFFF90u, 0x7FFFFF90u}},
        {-268435456.0f, 268435456.0f, 0.0f, 268435456.0f, {0x80000070u, 0x8000006Fu, 0x7FFFFF8Fu, 0xFFFFFF90u}},
    };
    build();
    // Set after build, so that it replaces the inset the element got there.
    SpriteElement::inset.set(ctx(), k_obj, 112);
    for (const Case& c : cases) {
        TexturedElement::left.set(ctx(), k_obj, c.left);
        TexturedElement::top.set(ctx(), k_obj, c.top);
        TexturedElement::right.set(ctx(), k_obj, c.right);
        TexturedElement::bottom.set(ctx(), k_obj, c.bottom);
        g_calls.clear();
        call(ctx(), func_0014DDB0, 0, k_obj);
        const std::vector<s32> sent = words_sent(0x002A7240);
        // The words are compared as unsigned, since several expected values lie above the signed
        // range.
        EXPECT_EQ(std::vector<u32>(sent.begin(), sent.end()), c.words) << c.left << " " << c.top << " " << c.right << " " << c.bottom;
    }
}

TEST_F(SpriteTest, TextureRectangleInsetTexaAndPendingPrimBits) {
    build();
    TexturedElement::right.set(ctx(), k_obj, 32.0f);
    TexturedElement::bottom.set(ctx(), k_obj, 32.0f);
    SpriteElement::inset.set(ctx(), k_obj, 8);
    Element2D::depth.set(ctx(), k_obj, 77.9f);
    // Without a texture the register word and TEXA stay as they were.
    SpriteElement::packet_texture.set(ctx(), k_obj, 0x5555);
    call(ctx(), func_0014DDB0, 0, k_obj);
    // The inset moves the corner from 0 to 8 and shortens the extent once: 32 * 16 - 8 = 504.
    EXPECT_EQ(words_sent(0x002A7240), (std::vector<s32>{8, 8, 504, 504}));
    EXPECT_EQ(SpriteElement::packet_texture.get(ctx(), k_obj), 0x5555u);
    EXPECT_TRUE(calls_to(0x002B0F60).empty());
    // The depth is cut to a whole number, not rounded: 77.9 is sent as 77.
    EXPECT_EQ(calls_to(0x002A7160).at(0).a[1], 77u);
    ASSERT_EQ(calls_to(0x002A70F0).size(), 1u);
    // The reset left 64 in prim_set, and the first draw sends it and sets the word to zero. The
    // second draw therefore sends nothing, and the empty prim_clear word causes no call in either.
    EXPECT_EQ(calls_to(0x002A70F0)[0].a[1], 64u);
    EXPECT_TRUE(calls_to(0x002A70A0).empty());
    EXPECT_EQ(Element2D::prim_set.get(ctx(), k_obj), 0u);
    g_calls.clear();
    call(ctx(), func_0014DDB0, 0, k_obj);
    EXPECT_TRUE(calls_to(0x002A70F0).empty());
    EXPECT_TRUE(calls_to(0x002A70A0).empty());

    // With a texture: its register object, and TEXA by its CLUT format (PSMCT16 drops TA0).
    const u32 texture = 0x00680000;
    TexturedElement::texture.set(ctx(), k_obj, texture);
    TextureImage::texture_regs.set(ctx(), texture, 0x00681000);
    for (u32 psm : {0u, 2u}) {
        g_calls.clear();
        // The format is read from the texture at each draw, so changing it between two draws of
        // the same element is enough to change the value sent.
        TextureImage::clut_psm.set(ctx(), texture, psm);
        call(ctx(), func_0014DDB0, 0, k_obj);
        EXPECT_EQ(SpriteElement::packet_texture.get(ctx(), k_obj), 0x00681000u);
        const Call t = calls_to(0x002B0F60).at(0);
        EXPECT_EQ(t.a[1], psm == 2 ? 0u : 128u);
        EXPECT_EQ(t.a[2], 0u);
        EXPECT_EQ(t.a[3], 128u);
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_0014EB40, 0x0014EB40, 0x0014ED50);
GUEST_DECLARE2(func_0014EBC0, 0x0014EBC0, 0x0014EDD0);
GUEST_DECLARE2(func_0014EDA0, 0x0014EDA0, 0x0014EFB0);
GUEST_DECLARE2(func_0014ED60, 0x0014ED60, 0x0014EF70);
GUEST_DECLARE2(func_0014EAF0, 0x0014EAF0, 0x0014ED00);
}  // namespace guest

namespace {

TEST_F(E2dTest, AdjustingEntriesFindTheObjectFromItsPart) {
    // A sprite's RootObject part, in a complete sprite and in one embedded 0x40 bytes into a larger
    // object whose part lies after it: the method gets the sprite's address either way.
    struct Case {
        u32 sprite, part;
    };
    for (Case c : {Case{k_obj, k_obj + 356}, Case{k_obj + 0x40, k_obj + 0x300}}) {
        g_calls.clear();
        // The entry adds this word to the part's address and then subtracts 356. For the embedded
        // sprite it is 0x40 + 0x164 - 0x300 = -0x15C, which leads from +0x300 to +0x1A4 and on to
        // the sprite at +0x40.
        RootObject::adjust.set(ctx(), c.part, (s32)(c.sprite + 356 - c.part));
        call(ctx(), func_0014EB40, 0, c.part, 0x77u);
        ASSERT_EQ(calls_to(0x00145330).size(), 1u);
        EXPECT_EQ(calls_to(0x00145330)[0].a[0], c.sprite);
        EXPECT_EQ(calls_to(0x00145330)[0].a[1], 0x77u);
    }
    // The fixed form: the quad packet's second vtable pointer lies 12 bytes into the packet.
    g_calls.clear();
    // This entry subtracts a constant 12 and reads no adjustment word, so nothing has to be
    // prepared in the object.
    call(ctx(), func_0014EBC0, 0, k_obj + 12, 0x40u);
    EXPECT_EQ(calls_to(0x002A6A10).at(0).a[0], k_obj);
    EXPECT_EQ(calls_to(0x002A6A10).at(0).a[1], 0x40u);
    // A destructor entered through its entry keeps the caller's flags.
    g_calls.clear();
    clear(k_obj, 0xC0);
    Element2D::root.set(ctx(), k_obj, k_obj + 160);
    // The destructor behind the entry runs for real and calls through both tables, so the two
    // slots need a fake method to land in.
    st<u32>(ctx(), 0x004C91D0 + 24, k_methods);
    st<u32>(ctx(), 0x004C8A90 + 12, k_methods);
    call(ctx(), func_0014EAF0, 0, k_obj + 160, 1u);
    // The address freed is the element's start and not that of the part the entry was given.
    EXPECT_EQ(calls_to(0x001004B0).at(0).a[0], k_obj);

    // The layer's two part forms, in both releases: RootObject part at +84, StatePacket part at
    // +68 with its displacement at part + 12.
    const u32 layer = 0x00640000;
    for (int r : {0, 1}) {
        release(r);
        clear(layer, 112);
        // Non-zero values, so that the clear reached through the part at +84 has something to
        // change.
        ElementLayer::first.set(ctx(), layer, 0x1234);
        ElementLayer::count.set(ctx(), layer, 3);
        call(ctx(), func_0014EDA0, 0, layer + 84);
        EXPECT_EQ(ElementLayer::first.get(ctx(), layer), 0u) << r;
        EXPECT_EQ(ElementLayer::count.get(ctx(), layer), 0);
        st<s32>(ctx(), layer + 68 + 12, 0);
        call(ctx(), func_0014ED60, 0, layer + 68);  // the empty method: nothing changes
        EXPECT_EQ(ElementLayer::first.get(ctx(), layer), 0u);
    }
}

}  // namespace
