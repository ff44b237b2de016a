// The image part and the part stages: attaching a source, readiness with and without the picture
// element, the setters, the release and the stage destructors; and the item list's broadcasts to
// its part, items and highlight, over fake elements and class tables.
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Runs the guest routines of the image part, its destructor stages and the item list over
// hand-built objects, and checks the recorded calls and the fields left behind. A part holds two
// elements of its own, at +80 and +464, and a pointer at +864 to a picture element that exists
// only once a source is attached. The tests get that state by running func_00229470 through
// attached(), so most of them depend on it working. Separate slot ranges for own elements,
// picture, part, items and highlight tell who received a call.
GUEST_DECLARE_EU(func_00229470);
GUEST_DECLARE_EU(func_002291C0);
GUEST_DECLARE_EU(func_002290A0);
GUEST_DECLARE_EU(func_002290F0);
GUEST_DECLARE_EU(func_00229140);
GUEST_DECLARE_EU(func_002292A0);
GUEST_DECLARE_EU(func_00229330);
GUEST_DECLARE_EU(func_002293D0);
GUEST_DECLARE_EU(func_00228C10);
GUEST_DECLARE_EU(func_00228CF0);
GUEST_DECLARE_EU(func_00228D50);
GUEST_DECLARE_EU(func_00225410);
GUEST_DECLARE_EU(func_00225550);
GUEST_DECLARE_EU(func_00225740);
GUEST_DECLARE_EU(func_00225680);
}  // namespace guest

namespace fe_test {
namespace {

constexpr u32 k_ready = 0x001419B0, k_element_ctor = 0x0014E400, k_element_dtor = 0x0014E280,
              k_position = 0x0014E770, k_alpha = 0x00162CD0, k_system = 0x00139590;
constexpr u32 k_texture_fakes[] = {0x0014FE60, 0x0014FCE0, 0x0014F940, 0x0014F0A0};
constexpr u32 k_el_vt = 0x00006000, k_el_slots = 0x00030000, k_root_vt = 0x00006400, k_root_slots = 0x00031000,
              k_pic_vt = 0x00006800, k_pic_slots = 0x00032000, k_pic_root_vt = 0x00006C00,
              k_pic_root_slots = 0x00033000, k_part_vt = 0x00007000, k_part_slots = 0x00034000,
              k_item_vt = 0x00007400, k_item_slots = 0x00035000, k_hl_vt = 0x00007800, k_hl_slots = 0x00036000;

class ImagePartTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_ready, k_element_ctor, k_element_dtor, k_position, k_alpha, k_system});
        for (u32 a : k_texture_fakes) fake({a});
        table(k_el_vt, k_el_slots);
        table(k_root_vt, k_root_slots);
        table(k_pic_vt, k_pic_slots);
        table(k_pic_root_vt, k_pic_root_slots);
        table(k_part_vt, k_part_slots);
        table(k_item_vt, k_item_slots);
        table(k_hl_vt, k_hl_slots);
        // The table of the third destructor stage; the next one belongs to the base object inside
        // the part.
        table(0x004D9050, 0x00040000);
        table(0x004C8A90, 0x00041000);
        // The fake constructor must set these pointers, because attaching a source makes virtual
        // calls on the new element straight away. The root is placed at +272, inside the element's
        // 384 bytes, so it needs no block of its own.
        on(k_element_ctor, [](GuestContext* c) {  // the picture element gets its tables
            u32 e = arg<0>(c), root = e + 272;
            st<u32>(c, e + 8, k_pic_vt);
            st<u32>(c, e + 12, root);
            st<u32>(c, root + 16, k_pic_root_vt);
            return e;
        });
        system_ = mem(64);
        // The value that func_002292A0 is expected to copy into the part at +60.
        st<u32>(ctx(), system_ + 40, 1234);
        on(k_system, [this](GuestContext*) { return system_; });
    }
    u32 part() {
        // The two elements are 384 bytes each and adjoin: 80 + 384 = 464, and 464 + 384 = 848,
        // where the part's byte fields begin.
        u32 p = mem(880);
        for (u32 e : {p + 80, p + 464}) {
            u32 root = mem(32);
            st<u32>(ctx(), e + 8, k_el_vt);
            st<u32>(ctx(), e + 12, root);
            st<u32>(ctx(), root + 16, k_root_vt);
        }
        st<u32>(ctx(), p + 36, k_part_vt);
        return p;
    }
    // Gives a part whose source has the given size. The size sits in two 16-bit fields of the
    // source, and the part takes it over as floats.
    u32 attached(u16 w = 64, u16 h = 32) {
        u32 p = part(), source = mem(64);
        st<u16>(ctx(), source + 36, w);
        st<u16>(ctx(), source + 38, h);
        st_f(ctx(), p + 0, 7.0f);
        run(ctx(), func_00229470, p, source, 0u);
        return p;
    }
    u32 system_ = 0;
};

TEST_F(ImagePartTest, AttachedSourceGetsItsOwnPictureElement) {
    u32 p = attached();
    u32 e = ld<u32>(ctx(), p + 864);
    ASSERT_NE(e, 0u);
    // Allocations are recorded in order, so index 2 is the third one, and its 384 bytes are the
    // size of one element.
    EXPECT_EQ(calls_to(0x00100670)[2].a[0], 384u);  // after the packet record and the texture
    EXPECT_EQ(calls_to(k_element_ctor)[0].a[1], 1u);
    EXPECT_EQ(calls_to(k_pic_slots + 20)[0].a[0], e);
    EXPECT_EQ(ld<u32>(ctx(), e + 160), ld<u32>(ctx(), p + 76));
    // The part's position is its first field, so the part's own address serves as the vector.
    EXPECT_EQ(calls_to(k_position)[0].a[1], p);
    // Width and height, then the picture's edges in texels. The far edges are inclusive, so 64 by
    // 32 ends at 63 and 31.
    const f32 want[] = {64.0f, 32.0f, 0.0f, 0.0f, 63.0f, 31.0f};
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(ld_f(ctx(), e + 164 + 4 * i), want[i]) << i;
    EXPECT_EQ(calls_to(k_pic_slots + 36).size(), 1u);
    EXPECT_EQ(ld_f(ctx(), p + 16), 64.0f);
    EXPECT_EQ(ld_f(ctx(), p + 20), 32.0f);
}

TEST_F(ImagePartTest, ReadinessOfThePartAndItsPicture) {
    // Without a picture, state 2 or an element answering 0 in its low byte makes the part not
    // ready. With one, the picture's answer alone counts: state 2 and two elements not ready still
    // give 1 when the picture is ready.
    struct Case {
        bool picture;
        u32 state, a, b, pic;
        u32 result;
    } cases[] = {
        {false, 3, 1, 1, 0, 1}, {false, 0, 1, 1, 0, 1},     {false, 2, 1, 1, 0, 0}, {false, 3, 0x100, 1, 0, 0},
        {false, 3, 1, 0, 0, 0}, {true, 2, 0, 0, 1, 1},      {true, 3, 1, 1, 0x100, 0},
    };
    for (const Case& c : cases) {
        u32 p = c.picture ? attached() : part();
        g_calls.clear();
        on(k_ready, [&](GuestContext*) { return c.state; });
        u32 ra = ld<u32>(ctx(), p + 80 + 12);
        // Both elements share one slot, so the handler tells them apart by the root it is called
        // on; the other root gets the second answer.
        on(k_root_slots + 24, [&, ra](GuestContext* g) { return arg<0>(g) == ra ? c.a : c.b; });
        on(k_pic_root_slots + 24, [&](GuestContext*) { return c.pic; });
        EXPECT_EQ(run(ctx(), func_002291C0, p), c.result) << c.picture << c.state << c.a << c.b << c.pic;
        EXPECT_EQ(calls_to(k_root_slots + 24).size(), 2u);  // both elements are always asked
        if (!c.picture) {
            g_calls.clear();
            EXPECT_EQ(run(ctx(), func_00225680, p), c.result);  // the plain part's readiness
        }
    }
}

TEST_F(ImagePartTest, SettersReachThePictureElementOnlyWhenThereIsOne) {
    // The part's fields and its own two elements must be reached in both passes, the picture only
    // in the second; a null pointer at +864 must be skipped.
    for (bool picture : {false, true}) {
        u32 p = picture ? attached() : part();
        u32 e = ld<u32>(ctx(), p + 864);
        g_calls.clear();
        run(ctx(), func_002290A0, p, 0.25f);
        EXPECT_EQ(ld_f(ctx(), p + 32), 0.25f);
        EXPECT_EQ(calls_to(k_alpha).size(), picture ? 1u : 0u);
        u32 v = mem(16);
        st_f(ctx(), v + 4, 9.0f);
        run(ctx(), func_002290F0, p, v);
        EXPECT_EQ(ld_f(ctx(), p + 4), 9.0f);
        EXPECT_EQ(calls_to(k_position).size(), picture ? 1u : 0u);
        // The argument is wider than a byte, and the field at +56 must hold 1 afterwards.
        run(ctx(), func_00229140, p, 0x101u);
        EXPECT_EQ(ld<u8>(ctx(), p + 56), 1u);
        EXPECT_EQ(calls_to(k_root_slots + 28).size(), 2u);
        EXPECT_EQ(calls_to(k_pic_root_slots + 28).size(), picture ? 1u : 0u);
        // Starts from state 2 so that the change to 1 shows; func_002292A0 below then takes the
        // part from 1 back to 2.
        st<u32>(ctx(), p + 48, 2);
        run(ctx(), func_00229330, p, 5u);
        EXPECT_EQ(ld<u32>(ctx(), p + 48), 1u);
        EXPECT_EQ(calls_to(k_el_slots + 112).size(), 2u);
        EXPECT_EQ(calls_to(k_el_slots + 112)[0].a[1], 5u);
        EXPECT_EQ(calls_to(k_pic_slots + 112).size(), picture ? 1u : 0u);
        on(k_ready, [](GuestContext*) { return 1u; });
        run(ctx(), func_002292A0, p);
        EXPECT_EQ(ld<u32>(ctx(), p + 48), 2u);
        EXPECT_EQ(ld<u32>(ctx(), p + 60), 1234u);
        EXPECT_EQ(calls_to(k_el_slots + 44).size(), 2u);
        EXPECT_EQ(calls_to(k_pic_slots + 44).size(), picture ? 1u : 0u);
        if (picture) { EXPECT_EQ(calls_to(k_pic_slots + 44)[0].a[0], e); }
        // Goes back to 0, so that the answer given for func_002292A0 does not reach the attaching
        // in the next pass.
        on(k_ready, [](GuestContext*) { return 0u; });
    }
}

TEST_F(ImagePartTest, ReleaseKeepsACallersRecord) {
    // The byte at +848 says that the record belongs to the caller. It protects only the record:
    // picture element and texture are deleted in both cases.
    struct Case {
        u8 not_owned;
        bool destroyed;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        u32 p = attached();
        u32 e = ld<u32>(ctx(), p + 864), record = mem(32), texture = ld<u32>(ctx(), p + 76);
        // Record and texture keep their table pointers at different offsets, +28 and +60. Both
        // lead to the slots of the part's own elements, so the exact count below also shows that
        // those two are not deleted here.
        st<u32>(ctx(), record + 28, k_el_vt);
        st<u32>(ctx(), texture + 60, k_el_vt);
        st<u32>(ctx(), p + 72, record);
        st<u8>(ctx(), p + 848, c.not_owned);
        g_calls.clear();
        run(ctx(), func_002293D0, p);
        EXPECT_EQ(calls_to(k_pic_slots + 8)[0].a[0], e);
        EXPECT_EQ(calls_to(k_pic_slots + 8)[0].a[1], 1u);
        auto deletes = calls_to(k_el_slots + 8);  // the record (when owned), then the texture
        ASSERT_EQ(deletes.size(), c.destroyed ? 2u : 1u);
        if (c.destroyed) { EXPECT_EQ(deletes[0].a[0], record); }
        EXPECT_EQ(deletes.back().a[0], texture);
        // The pointer to a caller's record is cleared too, although the record itself lives on.
        for (u32 off : {68u, 72u, 76u, 864u}) EXPECT_EQ(ld<u32>(ctx(), p + off), 0u) << off;
        EXPECT_EQ(ld<u8>(ctx(), p + 848), 0u);
    }
}

TEST_F(ImagePartTest, StageDestructors) {
    // A flag of 1 frees the part, while 0 and 0xFFFFFFFF only end it; the last is what the part
    // passes on to its embedded elements.
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 p = part();
        EXPECT_EQ(run(ctx(), func_00228C10, p, c.flags), p);
        EXPECT_EQ(calls_to(0x00040000 + 80)[0].a[0], p);  // the third stage's release
        auto d = calls_to(k_element_dtor);
        ASSERT_EQ(d.size(), 2u);
        // The elements go in reverse order of their place in the part, the one at +464 first.
        EXPECT_EQ(d[0].a[0], p + 464);
        EXPECT_EQ(d[1].a[0], p + 80);
        EXPECT_EQ(d[0].a[1], 0xFFFFFFFFu);
        // The base object lies 48 bytes into the part with its table pointer at +16, which is the
        // +64 checked next.
        EXPECT_EQ(calls_to(0x00041000 + 12)[0].a[0], p + 48);
        EXPECT_EQ(ld<u32>(ctx(), p + 64), 0x004C8A90u);
        EXPECT_EQ(ld<u32>(ctx(), p + 36), 0x004D8C00u);
        EXPECT_EQ(g_freed.size(), c.freed ? 1u : 0u);
        g_freed.clear();
        for (GuestFunction fn : {func_00228CF0, func_00228D50}) {
            // Cleared before each of the other two destructors, so that each has to write the
            // table pointer itself.
            st<u32>(ctx(), p + 36, 0);
            EXPECT_EQ(run(ctx(), fn, p, c.flags), p);
            EXPECT_EQ(ld<u32>(ctx(), p + 36), 0x004D8C00u);
        }
        EXPECT_EQ(g_freed.size(), c.freed ? 2u : 0u);
    }
    // Null comes back as null from all three, even with the flag that asks for a free.
    for (GuestFunction fn : {func_00228C10, func_00228CF0, func_00228D50}) EXPECT_EQ(run(ctx(), fn, 0u, 1u), 0u);
}

TEST_F(ImagePartTest, ItemListBroadcastsReachPartItemsAndHighlight) {
    // The highlight pointer is set in every case, so the byte at +166 alone decides whether it is
    // called. With no items the part and the highlight must still be reached.
    struct Case {
        u16 items;
        u8 highlight;
    } cases[] = {{0, 1}, {3, 0}, {3, 1}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 w = mem(200), p = part(), items = mem(528 * 3), hl = mem(32);
        st<u16>(ctx(), w + 106, 2);
        st<u32>(ctx(), w + 112, p);
        st<u32>(ctx(), w + 140, items);
        st<u16>(ctx(), w + 148, c.items);
        // Items lie 528 bytes apart and keep their table pointer at +8, the highlight keeps its
        // own at +16.
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), items + 528 * i + 8, k_item_vt);
        st<u32>(ctx(), hl + 16, k_hl_vt);
        st<u32>(ctx(), w + 156, hl);
        st<u8>(ctx(), w + 166, c.highlight);
        run(ctx(), func_00225410, w, 0x42u);
        EXPECT_EQ(calls_to(k_part_slots + 100)[0].a[1], 0x42u);
        auto item_calls = calls_to(k_item_slots + 136);
        ASSERT_EQ(item_calls.size(), c.items);
        // The third item's address proves the stride: the array's start plus 2 * 528.
        if (c.items) { EXPECT_EQ(item_calls[2].a[0], items + 528 * 2); }
        EXPECT_EQ(calls_to(k_hl_slots + 28).size(), c.highlight ? 1u : 0u);
        run(ctx(), func_00225740, w);
        EXPECT_EQ(calls_to(k_part_slots + 92).size(), 1u);
        EXPECT_EQ(calls_to(k_item_slots + 44).size(), c.items);
        EXPECT_EQ(calls_to(k_hl_slots + 20).size(), c.highlight ? 1u : 0u);
    }
    // Readiness: the items are asked up to the first not ready; the highlight is asked still.
    struct Ready {
        // Answers count by their low byte again: 0x100 and 0x200 both mean not ready. A part that
        // is not ready does not cut the item loop short, so all three items are asked, while a
        // second item not ready ends it after two.
        u32 part, second_item, highlight;
        u32 result, items_asked;
    } ready[] = {{1, 1, 1, 1, 3}, {0x100, 1, 1, 0, 3}, {1, 0x200, 1, 0, 2}, {1, 1, 0, 0, 3}};
    for (const Ready& r : ready) {
        g_calls.clear();
        u32 w = mem(200), p = part(), items = mem(528 * 3), hl = mem(32);
        st<u16>(ctx(), w + 106, 2);
        st<u32>(ctx(), w + 112, p);
        st<u32>(ctx(), w + 140, items);
        st<u16>(ctx(), w + 148, 3);
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), items + 528 * i + 8, k_item_vt);
        st<u32>(ctx(), hl + 16, k_hl_vt);
        st<u32>(ctx(), w + 156, hl);
        st<u8>(ctx(), w + 166, 1);
        on(k_part_slots + 96, [&](GuestContext*) { return r.part; });
        // Only the second item, 528 bytes into the array, gives the answer of the case; the others
        // are ready.
        on(k_item_slots + 132, [&, items](GuestContext* g) { return arg<0>(g) == items + 528 ? r.second_item : 1u; });
        on(k_hl_slots + 24, [&](GuestContext*) { return r.highlight; });
        EXPECT_EQ(run(ctx(), func_00225550, w), r.result);
        EXPECT_EQ(calls_to(k_item_slots + 132).size(), r.items_asked);
        EXPECT_EQ(calls_to(k_hl_slots + 24).size(), 1u);
    }
}

}  // namespace
}  // namespace fe_test
