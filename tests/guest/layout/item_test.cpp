// Layout slots and items: the slot's release, blackout and end poll, its build when the heap has
// nothing, and the item routines over the main element and its row.
#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// Runs the slot and item routines on structures laid out by hand in guest memory, then checks the
// words they leave behind and the calls they make. The fixture builds one item with a main element
// and a row of four more elements, and gives each object a numbered fake vtable. A virtual call
// through one of those tables ends in the shared log g_calls, where calls_to() and notified() find
// it by that number. The log and guest memory carry over within a test, so stages that count calls
// afresh clear the log first and then reset the fields they compare.
GUEST_DECLARE2(func_0015F500, 0x0015F500, 0x00160100);
GUEST_DECLARE2(func_0015F7F0, 0x0015F7F0, 0x001603F0);
GUEST_DECLARE2(func_0015F380, 0x0015F380, 0x0015FF80);
GUEST_DECLARE2(func_0015F450, 0x0015F450, 0x00160050);
GUEST_DECLARE2(func_0015F9E0, 0x0015F9E0, 0x001605E0);
GUEST_DECLARE2(func_00160730, 0x00160730, 0x00161330);
GUEST_DECLARE2(func_0015FBE0, 0x0015FBE0, 0x001607E0);
GUEST_DECLARE2(func_0015FCB0, 0x0015FCB0, 0x001608B0);
GUEST_DECLARE2(func_0015FDA0, 0x0015FDA0, 0x001609A0);
GUEST_DECLARE2(func_0015FE30, 0x0015FE30, 0x00160A30);
GUEST_DECLARE2(func_001602B0, 0x001602B0, 0x00160EB0);
GUEST_DECLARE2(func_001609A0, 0x001609A0, 0x001615A0);
GUEST_DECLARE2(func_0015FF30, 0x0015FF30, 0x00160B30);
GUEST_DECLARE2(func_001601E0, 0x001601E0, 0x00160DE0);
GUEST_DECLARE2(func_00160510, 0x00160510, 0x00161110);
GUEST_DECLARE_EU(func_0016E300);
GUEST_DECLARE_EU(func_0016E310);
GUEST_DECLARE_EU(func_0016E320);
GUEST_DECLARE_EU(func_0016E330);
GUEST_DECLARE_EU(func_0016EA00);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_slot = 0x00600000, k_item = 0x00610000, k_element = 0x00620000, k_row = 0x00630000;
// The main element and the four row elements share these arrays in blocks of 0x100 bytes: block 0
// is the element's and block i + 1 belongs to row item i. The last block of offsets starts at
// 0x00640400, still below k_corners.
const u32 k_offsets = 0x00640000, k_corners = 0x00641000, k_colours = 0x00642000, k_in = 0x00650000, k_out = 0x00651000;

// Records the requested size and answers 0, so the caller goes on as if the heap had no block
// left.
void fake_no_block(GuestContext* ctx, u32) {
    g_calls.push_back({0x00100670, {arg<0>(ctx)}, 0, {}});
    ret(ctx, 0);
}
// Stands in for both screen queries, so the two get the same answer and a test cannot tell one
// from the other.
void fake_screen(GuestContext* ctx, u32) { ret_f(ctx, 448.0f); }

class ItemTest : public ElementTest {
protected:
    void SetUp() override {
        extra = {{0x002BF970, 4, fake_screen, "func_002BF970"}, {0x002BF9A0, 4, fake_screen, "func_002BF9A0"}};
        for (u32 a : {0x0022ABA0u, 0x0022ABE0u}) extra.push_back({a, 4, at(a), "fake"});
        ElementTest::SetUp();
        clear(k_item, 112);
        LayoutItem::vtable.set(ctx(), k_item, vtable(1));
        LayoutItem::element.set(ctx(), k_item, k_element);
        LayoutItem::items.set(ctx(), k_item, k_row);
        clear(k_element, 256);
        Element2D::vtable.set(ctx(), k_element, vtable(2));
        LayoutItemElement::offsets.set(ctx(), k_element, k_offsets);
        LayoutItemElement::corners.set(ctx(), k_element, k_corners);
        LayoutItemElement::colours.set(ctx(), k_element, k_colours);
        // Row items lie 224 bytes apart and take vtables 3 to 6, after 1 for the item and 2 for
        // the main element. They get no corner array, so that pointer stays zero from the clear.
        for (u32 i = 0; i < 4; ++i) {
            u32 r = k_row + 224 * i;
            clear(r, 224);
            Element2D::vtable.set(ctx(), r, vtable(3 + i));
            LayoutItemElement::offsets.set(ctx(), r, k_offsets + 0x100 * (i + 1));
            LayoutItemElement::colours.set(ctx(), r, k_colours + 0x100 * (i + 1));
        }
        count(4);
    }
    // A template argument must be known at compile time, so an address from the loop in SetUp has
    // to be mapped to its fake here. Another address needs its own case, or it falls to the
    // default and is logged as 0x0022ABE0.
    static GuestFunction at(u32 a) {
        switch (a) {
        case 0x0022ABA0: return fake<0x0022ABA0>;
        default: return fake<0x0022ABE0>;
        }
    }
    // Sets the row length the item routines read. It is signed because the move test also passes
    // -1.
    void count(s32 n) { st<s32>(ctx(), 0x004FF840, n); }
    void floats(u32 at, std::vector<f32> v) {
        for (u32 i = 0; i < v.size(); ++i) st_f(ctx(), at + 4 * i, v[i]);
    }
    std::vector<f32> read(u32 at, u32 n) {
        std::vector<f32> v;
        for (u32 i = 0; i < n; ++i) v.push_back(ld_f(ctx(), at + 4 * i));
        return v;
    }
    // Counts the calls made through vtable(n), whichever of its slots was used, since they share
    // one recording method.
    size_t notified(u32 n) { return calls_to(k_methods + 4 * n).size(); }
};

// The members are listed in the order the release deletes them, not by offset. For each one, vt_at
// tells where in the object its vtable pointer sits, and the fake must be put at that place for
// the delete to be recorded.
TEST_F(ItemTest, SlotReleaseDeletesEachMemberOnceAndClearsEveryWord) {
    call(ctx(), func_0015F9E0, 0, k_slot);
    EXPECT_EQ(LayoutSlot::vtable.get(ctx(), k_slot), 0x004C9BF8u);
    const u32 members[] = {36, 8, 12, 24, 28, 16, 20};
    const u32 vt_at[] = {28, 144, 144, 4, 4, 176, 8};
    for (u32 i = 0; i < 7; ++i) {
        // An empty member must be passed over without a call, which is why 0x00700800 is absent
        // from the expected order.
        if (i == 2) continue;  // +12 stays empty
        u32 m = 0x00700000 + 0x400 * i;
        st<u32>(ctx(), m + vt_at[i], vtable(7 + i));
        st<u32>(ctx(), k_slot + members[i], m);
    }
    st<u32>(ctx(), 0x005000D0, 0x1234);
    call(ctx(), func_0015F7F0, 0, k_slot);
    EXPECT_EQ(ld<u32>(ctx(), 0x005000D0), 0u);
    std::vector<u32> order;
    // Methods 7 to 15 cover the tables given to the members, so calls on the item, the element or
    // the row do not enter the order.
    for (const Call& c : g_calls)
        if (c.fn >= k_methods + 28 && c.fn < k_methods + 64) {
            order.push_back(c.a[0]);
            EXPECT_EQ(c.a[1], 1u);
        }
    EXPECT_EQ(order, (std::vector<u32>{0x00700000, 0x00700400, 0x00700C00, 0x00701000, 0x00701400, 0x00701800}));
    for (u32 w : members) EXPECT_EQ(ld<u32>(ctx(), k_slot + w), 0u) << w;
}

// A failed request does not end the build: all seven sizes are still asked for, one after the
// other. Afterwards the member words must be zero, and so must the global word that was filled
// beforehand.
TEST_F(ItemTest, BuildWithoutAnyBlockSkipsEveryStepOfTheMissingMembers) {
    extra.push_back({0x00100670, 4, fake_no_block, "func_00100670"});
    release(0);
    call(ctx(), func_0015F9E0, 0, k_slot);
    st<u32>(ctx(), 0x005000D0, 0x1234);
    call(ctx(), func_0015F500, 0, k_slot);
    std::vector<u32> sizes;
    for (const Call& c : calls_to(0x00100670)) sizes.push_back(c.a[0]);
    EXPECT_EQ(sizes, (std::vector<u32>{176, 176, 928, 304, 496, 496, 32}));
    for (u32 w = 8; w <= 36; w += 4) EXPECT_EQ(ld<u32>(ctx(), k_slot + w), 0u) << w;
    EXPECT_EQ(ld<u32>(ctx(), 0x005000D0), 0u);
    EXPECT_TRUE(calls_to(0x0022ABE0).empty());
}

TEST_F(ItemTest, BlackoutAndTheEndPollOfTheAttachedItem) {
    call(ctx(), func_0015F9E0, 0, k_slot);
    // The blackout: colour B opaque black, slot +44, once.
    LayoutSlot::item.set(ctx(), k_slot, k_item);
    // Starting from 0.5 everywhere makes a change visible in each component, the alpha included.
    floats(k_item + 48, {0.5f, 0.5f, 0.5f, 0.5f});
    call(ctx(), func_0015F450, 0, k_slot);
    // The second call finds the blackout byte already set and does nothing, so the item is
    // notified once for the two calls.
    call(ctx(), func_0015F450, 0, k_slot);
    EXPECT_EQ(read(k_item + 48, 4), (std::vector<f32>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(notified(1), 1u);
    EXPECT_EQ(LayoutSlot::blackout.get(ctx(), k_slot), 1);

    struct Case {
        bool item;
        u8 blackout;
        u32 done, ready, finished;  // the item's slots +40, +28, +104
        u32 result;
        bool kept;  // the item stays attached
        u8 blackout_after;
    };
    // The poll answers 1 in three cases: no item is attached, the item says it is done, or a
    // blackout is on and the item is both ready and finished. Only the done item is detached. An
    // answer of 1 also clears the blackout, while an answer of 0 leaves it as it was. Without a
    // blackout, ready and finished count for nothing, as the third case shows.
    const Case cases[] = {
        {false, 1, 0, 0, 0, 1, false, 0}, {true, 1, 1, 0, 0, 1, false, 0}, {true, 0, 0, 1, 1, 0, true, 0},
        {true, 1, 0, 0, 1, 0, true, 1},   {true, 1, 0, 1, 1, 1, true, 0},  {true, 1, 0, 1, 0, 0, true, 1},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        LayoutSlot::item.set(ctx(), k_slot, c.item ? k_item : 0);
        LayoutSlot::blackout.set(ctx(), k_slot, c.blackout);
        // Distinct slots of the item's vtable answer from g_returns.
        u32 vt = 0x00718000;
        // Each slot first gets method 15, and then three are replaced by fakes with answers of
        // their own. A call through any other slot is therefore counted as well, so the check at
        // the end of the loop would also catch a stray one.
        for (u32 s = 0; s < 0x80; s += 4) st<u32>(ctx(), vt + s, k_methods + 4 * 15);
        st<u32>(ctx(), vt + 40, 0x00719000);
        st<u32>(ctx(), vt + 28, 0x00719004);
        st<u32>(ctx(), vt + 104, 0x00719008);
        LayoutItem::vtable.set(ctx(), k_item, vt);
        extra = {{0x00719000, 4, fake<0x00719000>, "done"}, {0x00719004, 4, fake<0x00719004>, "ready"},
                 {0x00719008, 4, fake<0x00719008>, "finished"}};
        release(0);
        g_returns[0x00719000] = c.done;
        g_returns[0x00719004] = c.ready;
        g_returns[0x00719008] = c.finished;
        EXPECT_EQ(call(ctx(), func_0015F380, 0, k_slot), c.result);
        EXPECT_EQ(LayoutSlot::item.get(ctx(), k_slot), c.kept ? k_item : 0u);
        EXPECT_EQ(LayoutSlot::blackout.get(ctx(), k_slot), c.blackout_after);
        // Slot +36 steps the item only when it is ready and not finished.
        EXPECT_EQ(calls_to(k_methods + 60).size(), c.kept && c.blackout && c.ready && !c.finished ? 1u : 0u);
    }
}

TEST_F(ItemTest, BoxesOfTheCornersAndOffsets) {
    // top-left, top-right, bottom-left, bottom-right
    floats(k_corners, {10.9f, 5.5f, 20.1f, 4.2f, 11.0f, 30.0f, 19.0f, 31.7f});
    // The corners are uneven so that the sides come from different points: left from top-left
    // (10.9), top from top-right (4.2), right from top-right (20.1) and bottom from bottom-right
    // (31.7).
    call(ctx(), func_0015FBE0, 0, k_out, k_item);
    EXPECT_EQ(ld<s32>(ctx(), k_out), 10);
    EXPECT_EQ(ld<s32>(ctx(), k_out + 4), 4);
    // Subtracting first would give 20.1 - 10.9 = 9.2 and so a width of 9, which is how this value
    // tells the two orders apart.
    EXPECT_EQ(ld<s32>(ctx(), k_out + 8), 10);   // 20 - 10, made integers first
    EXPECT_EQ(ld<s32>(ctx(), k_out + 12), 27);  // 31 - 4
    // This form gives the right and bottom sides instead of a width and height, as floats but
    // still cut to whole numbers.
    call(ctx(), func_0015FCB0, 0, k_out, k_item);
    EXPECT_EQ(read(k_out, 4), (std::vector<f32>{10.0f, 4.0f, 20.0f, 31.0f}));
    floats(k_offsets, {-1.0f, -2.0f, 3.0f, -2.5f, -1.5f, 4.0f, 2.0f, 5.0f});
    Element2D::x.set(ctx(), k_element, 100.0f);
    Element2D::y.set(ctx(), k_element, 50.0f);
    // The offset box keeps its fractions and is moved by the element's position: left is 100 - 1.5
    // = 98.5 and top is 50 - 2.5 = 47.5.
    call(ctx(), func_0015FDA0, 0, k_out, k_item);
    EXPECT_EQ(read(k_out, 4), (std::vector<f32>{98.5f, 47.5f, 103.0f, 55.0f}));
    // The extent test: exactly 512 by 448 passes.
    struct Extent {
        f32 w, h;
        u32 result;
    };
    for (const Extent& e : {Extent{512, 448, 1}, Extent{511.5f, 448, 0}, Extent{512, 447, 0}}) {
        // With only the last pair set, the box runs from (0, 0) to (w, h). Falling short in one
        // direction is enough to fail, and 511.5 is not rounded up to 512.
        floats(k_offsets, {0, 0, 0, 0, 0, 0, e.w, e.h});
        EXPECT_EQ(call(ctx(), func_001609A0, 0, k_item), e.result) << e.w << " " << e.h;
    }
}

TEST_F(ItemTest, MovePlacesTheRowAtThePointAndTheElementLessTheOrigin) {
    // A count of -1 must behave like 0. Taken as unsigned, it would send the loop far past the
    // row.
    for (s32 n : {2, 0, -1}) {
        g_calls.clear();
        count(n);
        for (u32 i = 0; i < 2; ++i) {
            // Values the move would not produce, so an untouched row item can be told from a
            // placed one.
            Element2D::x.set(ctx(), k_row + 224 * i, -7.0f);
            Element2D::depth.set(ctx(), k_row + 224 * i, 0.0f);
        }
        LayoutItem::origin_x.set(ctx(), k_item, 10.0f);
        LayoutItem::origin_y.set(ctx(), k_item, 20.0f);
        floats(k_in, {100.0f, 200.0f});
        call(ctx(), func_0015FE30, 0, k_item, k_in);
        // The element goes to the point less the origin, 100 - 10 = 90 and 200 - 20 = 180, while
        // the row items below get the point itself, 100.
        EXPECT_EQ(Element2D::x.get(ctx(), k_element), 90.0f);
        EXPECT_EQ(Element2D::y.get(ctx(), k_element), 180.0f);
        EXPECT_EQ(notified(2), 1u);  // the element is notified whatever the count
        EXPECT_EQ(Element2D::depth.get(ctx(), k_element), 2048.0f);
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_EQ(Element2D::x.get(ctx(), k_row + 224 * i), n > 0 ? 100.0f : -7.0f);
            // The row lies 16 below the element's depth of 2048.
            EXPECT_EQ(Element2D::depth.get(ctx(), k_row + 224 * i), n > 0 ? 2032.0f : 0.0f);
            EXPECT_EQ(notified(3 + i), n > 0 ? 1u : 0u);
        }
    }
}

TEST_F(ItemTest, OutlineMakesTheRowTheFourEdgesOfAFrame) {
    // Points top-left (0, 0), top-right (100, 0), bottom-left (0, 50), bottom-right (100, 50).
    const s16 points[8] = {0, 0, 100, 0, 0, 50, 100, 50};
    for (u32 i = 0; i < 8; ++i) st<s16>(ctx(), k_in + 2 * i, points[i]);
    floats(k_in + 32, {1.0f, 1.0f});
    // The points fill 16 bytes at k_in, so the two floats at +32 and +36 do not overlap them. Each
    // float is passed by its own address.
    call(ctx(), func_001602B0, 0, k_item, k_in, k_in + 32, k_in + 36);
    // Corners (x, y) of each edge in the order top-left, top-right, bottom-left, bottom-right.
    const std::vector<f32> edges[4] = {
        {1, -1, 101, -1, 1, 3, 101, 3},       // top: points 0 and 1
        {0, -1, 2, -1, 0, 53, 2, 53},         // left: points 0 and 2, one pixel either side
        {1, 49, 101, 49, 1, 53, 101, 53},     // bottom: points 2 and 3
        {100, -1, 102, -1, 100, 53, 102, 53}, // right: points 1 and 3
    };
    for (u32 i = 0; i < 4; ++i) {
        // The edges are centred one pixel right of and below their points. Top and bottom reach 2
        // above and below that centre, so the top edge spans y -1 to 3. Left and right reach 1 to
        // each side and run 2 past both ends, from -1 to 53, which makes them meet the outer sides
        // of the top and bottom edges.
        EXPECT_EQ(read(k_offsets + 0x100 * (i + 1), 8), edges[i]) << i;
        EXPECT_EQ(notified(3 + i), 1u);
    }
}

TEST_F(ItemTest, CornersColoursAndTheConstructor) {
    // The corner rebuild scales the offsets about offset 0 and places them at (x, y).
    floats(k_offsets, {2, 2, 6, 2, 2, 4, 6, 4});
    st<s16>(ctx(), k_in, 10);
    st<s16>(ctx(), k_in + 2, -20);
    st_f(ctx(), k_in + 4, 0.5f);
    call(ctx(), func_001601E0, 0, k_item, k_in);
    // Corner 1 has x = 10 + (6 - 2) * 0.5 = 12, and corner 2 has y = -20 + (4 - 2) * 0.5 = -19.
    // Offset 0 itself lands exactly on (10, -20).
    EXPECT_EQ(read(k_corners, 8), (std::vector<f32>{10, -20, 12, -20, 10, -19, 12, -19}));
    // Corners from the second array; slots +8 and +12 with the negated first pair of the first.
    const s16 a[8] = {3, 4, 0, 0, 0, 0, 0, 0}, b[8] = {1, 1, 2, 2, 3, 3, 4, 4};
    for (u32 i = 0; i < 8; ++i) {
        st<s16>(ctx(), k_in + 2 * i, a[i]);
        st<s16>(ctx(), k_in + 0x20 + 2 * i, b[i]);
    }
    // The calls are picked by index below, so any left from the corner rebuild would shift them.
    g_calls.clear();
    call(ctx(), func_00160510, 0, k_item, k_in, k_in + 0x20);
    EXPECT_EQ(read(k_corners, 8), (std::vector<f32>{1, 1, 2, 2, 3, 3, 4, 4}));
    const std::vector<Call> slots = calls_to(k_methods + 4);
    // Both slots lead to the same recording method, so only the order tells them apart. The
    // assertion ends the test here if a call is missing, because slots[1] is read next.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[1].a[1], k_in);
    // The negated values are passed by address and read back after the routine has returned, so
    // these checks belong before the next guest call.
    EXPECT_EQ(ld_f(ctx(), slots[1].a[2]), -3.0f);
    EXPECT_EQ(ld_f(ctx(), slots[1].a[3]), -4.0f);
    // Colours: A to the element's colour of each item, B to the four corners of each row item,
    // then colour B's alpha from A's.
    floats(k_item + 48, {0.1f, 0.2f, 0.3f, 0.4f});
    floats(k_item + 64, {0.5f, 0.6f, 0.7f, 0.8f});
    call(ctx(), func_0015FF30, 0, k_item);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(read(k_colours + 16 * i, 4), (std::vector<f32>{0.5f, 0.6f, 0.7f, 0.8f}));
        // The row still shows B's old alpha of 0.4, although the item's own B ends with 0.8. The
        // alpha is therefore copied after the row has been coloured, and swapping the two steps
        // would fail here.
        EXPECT_EQ(read(k_colours + 0x100 * (i + 1) + 48, 4), (std::vector<f32>{0.1f, 0.2f, 0.3f, 0.4f}));
    }
    EXPECT_EQ(ld_f(ctx(), k_item + 60), 0.8f);
    // The constructor: slot +20 through the construction-time vtable, then the class's.
    for (int r : {0, 1}) {
        release(r);
        // Cleared in each round, so the flag and the 1.0 at +76, the alpha of colour A, can only
        // come from the constructor.
        clear(0x00660000, 112);
        // The recording method goes into the construction-time table alone. One call to it shows
        // that slot +20 ran before the final vtable was stored.
        st<u32>(ctx(), (u32)LayoutItem::vt_item_building + 20, k_methods + 4);
        g_calls.clear();
        call(ctx(), func_00160730, 0, 0x00660000u);
        EXPECT_EQ(LayoutItem::vtable.get(ctx(), 0x00660000), r == 0 ? 0x004C9C30u : 0x004C9C30u + 0x6930u);
        EXPECT_EQ(LayoutItem::flag.get(ctx(), 0x00660000), 1);
        EXPECT_EQ(ld_f(ctx(), 0x00660000 + 76), 1.0f);
        ASSERT_EQ(notified(1), 1u);
        EXPECT_EQ(calls_to(k_methods + 4)[0].a[0], 0x00660000u);
    }
}

// The record scene's empty methods return at once: every register as it was (their callers read on
// in their registers, the result register included) and the object they are given untouched.
TEST_F(ItemTest, TheRecordScenesEmptyMethodsChangeNothing) {
    const struct {
        GuestFunction fn;
        const char* name;
    } methods[] = {{func_0016E300, "func_0016E300"}, {func_0016E310, "func_0016E310"}, {func_0016E320, "func_0016E320"},
                   {func_0016E330, "func_0016E330"}, {func_0016EA00, "func_0016EA00"}};
    for (const auto& m : methods) {
        SCOPED_TRACE(m.name);
        // Since 13 is odd, the 256 bytes all differ, so a stray write or a shifted copy is very
        // likely to show.
        for (u32 i = 0; i < 256; ++i) g_ram[k_item + i] = (u8)(i * 13 + 7);
        // Starts at 1 because register 0 is fixed at zero. Each register holds its own number from
        // bit 8 up, so a move between two of them changes the context.
        for (u32 r = 1; r < 32; ++r) ctx()->gpr[r].lo = 0x5A5A000000000000ull | (u64)r << 8;
        for (u32 r = 0; r < 32; ++r) ctx()->fpr[r] = (f32)r + 0.5f;
        ctx()->gpr[A0].lo = k_item;
        ctx()->gpr[A1].lo = 1;
        ctx()->fpr[12] = 2.0f;
        const GuestContext before = *ctx();
        // The length is given explicitly because the pattern contains a zero byte, where a plain C
        // string would end.
        const std::string object((const char*)g_ram + k_item, 256);
        g_calls.clear();
        // Called directly and not through call(), which takes arguments to pass on, so the
        // registers are exactly those in the snapshot.
        m.fn(ctx(), 0);
        EXPECT_EQ(memcmp(&before, ctx(), sizeof before), 0);
        EXPECT_EQ(std::string((const char*)g_ram + k_item, 256), object);
        EXPECT_TRUE(g_calls.empty());
    }
}

}  // namespace
