// The mesh drawable and the model copy elements over a hand-built model: the gathering of model
// records (with the skip rule), the part setters, attaching by layer kind, the broadcast, the
// merge build's header bits and format mask, the posed build's matrix count, and the update.
#include <cstring>

#include "guest/factory_methods_a/mesh_drawable.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001EFC10);
GUEST_DECLARE_EU(func_001EFFC0);
GUEST_DECLARE_EU(func_001EF9E0);
GUEST_DECLARE_EU(func_001F0210);
GUEST_DECLARE_EU(func_001F03F0);
GUEST_DECLARE_EU(func_001F03C0);
GUEST_DECLARE_EU(func_001F0360);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_data_objects = 0x00D00000;  // the fake data object of record r is k_data_objects + r's index

// Shared ground for the drawable and copy element tests. Guest calls land in recording fakes, and
// the model is small enough for record order and counts to be worked out by hand.
class MeshCopyTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        // These get the plain recording fake. Tests that need a callee to fill memory replace some
        // of them later, such as 0x00154480 in record_fakes, so this loop has to run first.
        for (u32 a : {0x001417A0u, 0x00140230u, 0x002A2950u, 0x002A28D0u, 0x002A27A0u, 0x002A25F0u, 0x002B27C0u,
                      0x001EA6C0u, 0x001EA3F0u, 0x00240930u, 0x002AB090u, 0x002A3210u, 0x0016B870u, 0x00141A10u,
                      0x00139590u, 0x0013FEC0u, 0x00142850u, 0x002B0FA0u, 0x002B1350u, 0x002B1310u, 0x002B12E0u,
                      0x00154480u, 0x001543C0u, 0x00153C90u, 0x00153B70u, 0x00151AE0u, 0x00151DD0u, 0x00152660u,
                      0x002A2540u, 0x00150190u, 0x001418F0u, 0x002B2810u, 0x00151230u, 0x00141890u, 0x001416B0u})
            fake(a, recording_fake);
        class_slots(MeshPart::vt, 11);
        // Every model record's data object carries recording table 3.
        fake(0x00141500, [](GuestContext* c, u32 entry) {
            recording_fake(c, entry);
            // The object's place comes from the low 12 bits of the record's address, so records 28
            // bytes apart get objects 0x700 apart. The table is written before the object is
            // returned because the caller goes straight on to call its slots.
            u32 d = k_data_objects + 0x40 * (arg<0>(c) & 0xFFF);
            st<u32>(c, d, class_table(3));
            ret(c, d);
        });
        // The pointer array's entry k is a layer whose node list is at a fixed place.
        fake(0x002AAE30, [](GuestContext* c, u32 entry) {
            recording_fake(c, entry);
            // Layer k sits at 0x00D80000 + 0x100 * k and its first word points 0x40 further on.
            // Layer 2 therefore gives list 0x00D80240, and the address alone tells which layer was
            // picked.
            u32 layer = 0x00D80000 + 0x100 * arg<1>(c);
            st<u32>(c, layer, layer + 0x40);
            ret(c, layer);
        });
        model = mem(280);
        u32 array = mem(12);
        // The count is 3, but just entries 0 and 2 are filled below. The null entry 1 makes the
        // builds prove that they step over a gap.
        st<u16>(ctx(), model + 264, 3);
        st<u32>(ctx(), model + 272, array);
        e0 = element(0, 2);
        // Flag 0x20 is what the skip rule looks for, so this element's one record drops out when
        // skipping is asked for.
        e2 = element(0x20, 1);
        st<u32>(ctx(), array, e0);
        st<u32>(ctx(), array + 8, e2);
    }
    u32 element(u16 flags, u16 records) {
        u32 e = mem(64), r = mem(28 * records + 4);
        st<u16>(ctx(), e + 48, flags);
        st<u16>(ctx(), e + 52, records);
        st<u32>(ctx(), e + 56, r);
        // The first word carries the element's flags and the record's index, for example
        // 0x00330001 for e0's second record. The merge test checks which of its bits reach the
        // built header.
        for (u32 j = 0; j < records; ++j) st<u32>(ctx(), r + 28 * j, 0x00330000u | flags | j);
        return e;
    }
    u32 source(u32 element) { return ld<u32>(ctx(), element + 56); }
    // Gives the root and three embedded objects separate table numbers, 4 to 7, so a recorded slot
    // call shows which of them received it.
    u32 drawable() {
        u32 d = mem(MeshDrawable::size);
        st<u32>(ctx(), d + 16, class_table(4));
        st<u32>(ctx(), d + 176, class_table(5));
        st<u32>(ctx(), d + 472, class_table(6));
        st<u32>(ctx(), d + 568, class_table(7));
        return d;
    }
    u32 model = 0, e0 = 0, e2 = 0;
};

TEST_F(MeshCopyTest, PartsGatherTheModelsRecordsLeavingOutFlaggedElementsWhenAsked) {
    // Skipping leaves e0's 2 records; otherwise e2 adds a third. 0x100 has a low byte of 0 and so
    // counts as no skip.
    struct Case {
        u32 skip;
        u16 records;
    } cases[] = {{1, 2}, {0x100, 3}, {0, 3}};  // only the skip flag's low byte counts
    for (const Case& c : cases) {
        g_calls.clear();
        u32 d = drawable();
        call(ctx(), func_001EF450, 0x00100008u, d, model, 2u, c.skip);
        u32 parts = MeshDrawable::parts.get(ctx(), d);
        ASSERT_NE(parts, 0u);
        EXPECT_EQ(MeshDrawable::part_count.get(ctx(), d), 2);
        for (u32 i = 0; i < 2; ++i) {
            u32 p = parts + 128 * i;
            EXPECT_EQ(MeshPart::record_count.get(ctx(), p), c.records);
            EXPECT_EQ(MeshPart::hidden.get(ctx(), p), 1);
            // The link points into the part itself, so its value differs from part to part.
            EXPECT_EQ(MeshPart::colour_link.get(ctx(), p), p + 64);
            EXPECT_EQ(ld_f(ctx(), p + 76), 1.0f);
            EXPECT_EQ(MeshPart::vtable.get(ctx(), p), MeshPart::vt);
        }
        auto built = calls_to(0x00140230);
        // Each part builds its own set of records: 2 parts of 3 records make 6 calls. Part 0 comes
        // first, with its records in element order.
        ASSERT_EQ(built.size(), 2u * c.records);
        EXPECT_EQ(built[0].a[1], source(e0));
        EXPECT_EQ(built[1].a[1], source(e0) + 28);
        if (c.records == 3) {
            EXPECT_EQ(built[2].a[1], source(e2));
        }
        // The built records lie side by side, 28 bytes apart like their sources.
        EXPECT_EQ(built[1].a[0], built[0].a[0] + 28);
        for (const Call& b : built) EXPECT_EQ(b.a[3], 0x10000001u);
        EXPECT_EQ(calls_to(0x001417A0).at(0).a[1], 0x10000001u);
        // Each record's data object is sized (slot +16 with 128, then +12 with 64) and linked.
        EXPECT_EQ(calls_to(slot_fn(3, 16)).at(0).a[1], 128u);
        EXPECT_EQ(calls_to(slot_fn(3, 12)).at(0).a[1], 64u);
        EXPECT_EQ(count_of(0x002A27F0), 2u * c.records);
        EXPECT_EQ(calls_to(0x002A2670).back().a[1], 0x8002u);
        EXPECT_EQ(calls_to(0x001EA3F0).at(0).a[1], 120u);
        EXPECT_EQ(MeshDrawable::layer_kind.get(ctx(), d), 0u);
    }
}

TEST_F(MeshCopyTest, PartSettersNeedTheArrayAndAPartIndexBelowTheCount) {
    u32 d = drawable();
    u32 object = mem(64);
    // Attaching copies this word into the part's colour_word96. A null object stores 0 there
    // instead of being read.
    st<u32>(ctx(), object + 16, 0x1234);
    call(ctx(), func_001EF130, 0x00100008u, d, object, 0u);  // no array: nothing
    call(ctx(), func_001EF450, 0x00100008u, d, model, 2u, 0u);
    u32 p1 = MeshDrawable::parts.get(ctx(), d) + 128;
    call(ctx(), func_001EF130, 0x00100008u, d, object, 1u);
    EXPECT_EQ(MeshPart::attached.get(ctx(), p1), object);
    EXPECT_EQ(MeshPart::colour_word96.get(ctx(), p1), 0x1234u);
    call(ctx(), func_001EF130, 0x00100008u, d, 0u, 1u);
    EXPECT_EQ(MeshPart::colour_word96.get(ctx(), p1), 0u);
    call(ctx(), func_001EF0C0, 0x00100008u, d, 0u, 1u);
    EXPECT_EQ(MeshPart::hidden.get(ctx(), p1), 0);
    // The value goes in float register 12, so the integer arguments are just the drawable and the
    // part index.
    ctx()->fpr[12] = 0.25f;
    call(ctx(), func_001EF080, 0x00100008u, d, 1u);
    EXPECT_EQ(ld_f(ctx(), p1 + 76), 0.25f);
    call(ctx(), func_001EF0E0, 0x00100008u, d, 9u, 1u);
    EXPECT_EQ(MeshPart::colour_word80.get(ctx(), p1), 9u);
    // This address is just past the second part. The marker 0x77 would become 9 if index 2, equal
    // to the count, got through the bounds check.
    u32 next = p1 + 128;
    st<u32>(ctx(), next + 80, 0x77);
    call(ctx(), func_001EF0E0, 0x00100008u, d, 9u, 2u);  // past the parts: skipped
    EXPECT_EQ(ld<u32>(ctx(), next + 80), 0x77u);
}

TEST_F(MeshCopyTest, AttachingPicksTheLayerByKindAndOnlyOnce) {
    // Kind does not equal layer index: 0, 1 and 2 pick layers 1, 2 and 0. The -1 stands for no
    // layer, which is what kind 3 gets.
    struct Case {
        u32 kind;
        s32 layer;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, -1}};
    u32 holder = mem(256), system = mem(64);
    // Attaching takes the holder from the system's word +12. Detaching copies word +40 into the
    // drawable's stamp, hence the 500 checked at the end.
    st<u32>(ctx(), system + 12, holder);
    st<u32>(ctx(), system + 40, 500);
    g_result[0x00139590] = system;
    for (const Case& c : cases) {
        g_calls.clear();
        u32 d = drawable();
        MeshDrawable::layer_kind.set(ctx(), d, c.kind);
        st<u8>(ctx(), d + 8, 1);
        call(ctx(), func_001EF210, 0x00100008u, d, 0u, 0u);
        EXPECT_EQ(MeshDrawable::parent.get(ctx(), d), 0x00539670u);
        // The drawable is linked by the part of it at +32, not by its start. The layer list and
        // the later unlink must use that same address.
        EXPECT_EQ(calls_to(0x00240980).at(0).a[1], d + 32);
        EXPECT_EQ(MeshDrawable::holder.get(ctx(), d), holder);
        auto added = calls_to(0x002AB090);
        if (c.layer < 0) {
            // Kind 3 joins no layer list, yet parent, holder and state are still set, so it counts
            // as attached and is detached like the others.
            EXPECT_TRUE(added.empty());
        } else {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(calls_to(0x002AAE30).at(0).a[1], (u32)c.layer);
            EXPECT_EQ(added[0].a[0], 0x00D80000u + 0x100 * (u32)c.layer + 0x40);
            EXPECT_EQ(added[0].a[1], d + 32);
        }
        EXPECT_EQ(MeshDrawable::state.get(ctx(), d), 1u);
        EXPECT_EQ(ld<u8>(ctx(), d + 8), 0);
        g_calls.clear();
        // A repeat attach must make no calls at all, or the node at +32 would be linked a second
        // time.
        call(ctx(), func_001EF210, 0x00100008u, d, 0u, 0u);  // attached already
        EXPECT_TRUE(g_calls.empty());

        g_result[0x001419B0] = 1;
        call(ctx(), func_001EF170, 0x00100008u, d);
        EXPECT_EQ(calls_to(0x00240930).at(0).a[1], d + 32);
        EXPECT_EQ(calls_to(0x002A3210).at(0).a[0], holder);
        EXPECT_EQ(MeshDrawable::parent.get(ctx(), d), 0u);
        // Detaching clears the parent but moves the state on to 2 rather than back to 0.
        EXPECT_EQ(MeshDrawable::state.get(ctx(), d), 2u);
        EXPECT_EQ(MeshDrawable::stamp.get(ctx(), d), 500u);
    }
}

TEST_F(MeshCopyTest, TheBroadcastStopsAtTheRootsOwnAnswer) {
    u32 d = drawable();
    call(ctx(), func_001EF450, 0x00100008u, d, model, 2u, 0u);
    u32 parts = MeshDrawable::parts.get(ctx(), d);
    // Replaces each part's own table with recording table 8, so that the broadcast's calls to the
    // parts can be told from those to the embedded objects.
    for (u32 i = 0; i < 2; ++i) st<u32>(ctx(), parts + 128 * i, class_table(8));
    for (u32 answer : {1u, 0u}) {
        g_calls.clear();
        g_result[slot_fn(4, 32)] = answer;
        // The broadcast is entered with d + 32 and steps back by 32, which is why the root's slot
        // sees d.
        call(ctx(), func_001F03F0, 0x00100008u, d + 32, 6u);
        EXPECT_EQ(calls_to(slot_fn(4, 32)).at(0).a[0], d);
        // Each number is a position in this list. An answer of 0 lets the call go on to the
        // objects at +176, +472 and +568 and then to both parts, giving 0, 1, 2, 3, 3. A non-zero
        // answer ends it at the root.
        std::vector<u32> order = order_of({slot_fn(5, 24), slot_fn(6, 16), slot_fn(7, 16), slot_fn(8, 24)});
        EXPECT_EQ(order, answer ? std::vector<u32>{} : (std::vector<u32>{0, 1, 2, 3, 3}));
    }
    // Released: the array through its destructor, every word back to 0, the draw entry reset.
    g_calls.clear();
    call(ctx(), func_001EF380, 0x00100008u, d);
    EXPECT_EQ(calls_to(0x001022C0).at(0).a[0], parts);
    EXPECT_EQ(MeshDrawable::parts.get(ctx(), d), 0u);
    EXPECT_EQ(MeshDrawable::part_count.get(ctx(), d), 0);
    EXPECT_EQ(count_of(0x00141A10), 1u);
}

class CopyElementTest : public MeshCopyTest {
protected:
    // The word at +256 points to the base part at +916, which the destructor test enters by. The
    // 960 bytes leave room for that part's fields behind it.
    u32 copy() {
        u32 e = mem(960);
        st<u32>(ctx(), e + 256, e + 916);
        st<u32>(ctx(), e + 276, class_table(9));
        return e;
    }
    // The record the element builds, with room for its model part records.
    void record_fakes() {
        // The real builder would leave the record ready to use, so the fake fills in what the
        // caller touches next: a pointer at +56 to space for the model part records, and tables
        // for the two packets whose slots get called.
        fake(0x00154480, [](GuestContext* c, u32 entry) {
            recording_fake(c, entry);
            st<u32>(c, arg<0>(c) + 56, 0x00D40000);
            st<u32>(c, arg<0>(c) + 152, class_table(12));  // the blend and test packets
            st<u32>(c, arg<0>(c) + 248, class_table(12));
        });
    }
};

TEST_F(CopyElementTest, TheMergeBuildsHeaderBitsAndFormatMaskFollowTheFlags) {
    record_fakes();
    // The header takes flags & 0x1111. The mask starts at 0xD8 and loses 0x10 for flag 0x10, 0x08
    // for 0x100 and 0xC0 for 0x110000; flags 0x1 and 0x1000 leave it alone. With 0x111111 all
    // three go and 0 is left.
    struct Case {
        u32 flags, header, mask;
    } cases[] = {{0, 0, 0xD8},          {0x1, 0x1, 0xD8},      {0x10, 0x10, 0xC8},
                 {0x100, 0x100, 0xD0},  {0x1000, 0x1000, 0xD8}, {0x110000, 0, 0x18},
                 {0x111111, 0x1111, 0x00}};
    st<u32>(ctx(), source(e0), 0x00110000u | 0x0F);  // its high bits carry over into the header
    for (const Case& c : cases) {
        g_calls.clear();
        u32 e = copy();
        EXPECT_EQ(call(ctx(), func_001EFC10, 0x00100008u, e, model, 0x00C80000u, c.flags), 1u);
        EXPECT_EQ(ld<u16>(ctx(), e + 264), 1);
        EXPECT_EQ(calls_to(0x001543C0).at(0).a[1], 3u);  // every non-null element, no skip rule
        auto headers = calls_to(0x001417A0);
        ASSERT_EQ(headers.size(), 3u);
        // The source word's low 0x0F is dropped and its 0x00110000 kept, so flags 0x111111 give
        // 0x1111 | 0x110000 = 0x111111.
        EXPECT_EQ(headers[0].a[1], c.header | 0x00110000u);
        // This source word is 0x00330001. Of it just the 0x110000 bits survive, neither the rest
        // of 0x33 nor the index.
        EXPECT_EQ(headers[1].a[1], c.header | (0x00330000u & 0x110000u));
        // Records from both elements go into one continuous array, so e2's record lands at index 2
        // whatever the gap in the model.
        for (u32 d = 0; d < 3; ++d) EXPECT_EQ(headers[d].a[0], 0x00D40000u + 28 * d);
        EXPECT_EQ(calls_to(0x00140230).at(2).a[1], source(e2));
        EXPECT_EQ(calls_to(0x00140230).at(2).a[2], 0x00C80000u);
        EXPECT_EQ(calls_to(0x00153B70).at(0).a[1], c.mask);
        EXPECT_EQ(calls_to(0x002B1350).at(0).a[1], 0u);  // alpha test off
    }
}

TEST_F(CopyElementTest, ThePosedBuildTakesAtMost105Matrices) {
    record_fakes();
    fake(0x00142850, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        // Filling the matrix with its source's address lets the test read back later which record
        // each matrix came from.
        for (u32 i = 0; i < 16; ++i) st<u32>(c, arg<0>(c) + 4 * i, arg<1>(c));  // the record's address
    });
    fake(0x0013FEC0, [](GuestContext* c, u32) {
        u32 m = 0x00D60000;
        // Two entries of 48 bytes starting at 0x00D61000, which is why two parts are expected and
        // the second is found at + 48.
        st<u16>(c, m + 2, 2);
        st<u32>(c, m + 8, 0x00D61000);
        ret(c, m);
    });
    // One count on each side of the limit: 3 is used in full, 120 is cut to 105.
    for (u16 count : {3, 120}) {
        g_calls.clear();
        u32 e = copy(), src = mem(904), records = 0x01800000;
        st<u16>(ctx(), src + 898, count);
        st<u32>(ctx(), src + 900, records);
        call(ctx(), func_001EFFC0, 0x00100008u, e, model, src);
        // The source is kept at +912 because the update reads its matrix from there later.
        EXPECT_EQ(ld<u32>(ctx(), e + 912), src);
        // This runs 105 times for both counts, so it follows the limit and not the source's count.
        EXPECT_EQ(count_of(0x002AC130), 105u);
        auto posed = calls_to(0x00142850);
        ASSERT_EQ(posed.size(), count > 105 ? 105u : (size_t)count);
        // Source records are 288 bytes apart. For a count of 120 the last one read is index 104.
        EXPECT_EQ(posed.back().a[1], records + 288 * ((u32)posed.size() - 1));
        auto parts = calls_to(0x00153C90);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[1].a[1], 0x00D61000u + 48);
        EXPECT_EQ(parts[0].a[4], records);
        u32 matrices = parts[0].a[5];
        // Matrices are 64 bytes each, so this is the third, and it must hold the address of the
        // third source record. Index 2 exists in both cases, as the smaller count is 3.
        EXPECT_EQ(ld<u32>(ctx(), matrices + 64 * 2), records + 288 * 2);
        // 216 is 0xD8, the same mask the merge build gives with no flags set.
        EXPECT_EQ(calls_to(0x00153B70).at(0).a[1], 216u);
        EXPECT_EQ(calls_to(0x002B1350).at(0).a[1], 1u);  // alpha test on
    }
}

TEST_F(CopyElementTest, TheUpdateFollowsTheSourceUnlessSkippedAndTheDestructorTakesItDown) {
    u32 e = copy(), src = mem(416);
    // Sixteen different non-zero words, so a copy that is missing, short or out of order shows up
    // in the element's matrix at +528.
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), src + 352 + 4 * i, 0x100 + i);
    st<u32>(ctx(), e + 912, src);
    // While this byte is set, the update neither copies the matrix nor makes the call to
    // 0x00151AE0. Cleared below, it lets both happen, and the argument 4 is passed on.
    st<u8>(ctx(), e + 916 + 8, 1);
    call(ctx(), func_001F03C0, 0x00100008u, e + 288, 4u);
    EXPECT_EQ(ld<u32>(ctx(), e + 528), 0u);
    EXPECT_EQ(count_of(0x00151AE0), 0u);
    st<u8>(ctx(), e + 916 + 8, 0);
    call(ctx(), func_001EF9E0, 0x00100008u, e, 4u);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld<u32>(ctx(), e + 528 + 4 * i), 0x100 + i);
    EXPECT_EQ(calls_to(0x00151AE0).at(0).a[1], 4u);

    // The three tables share number 13, so slot calls made through any of them are counted
    // together below while the destructor changes tables from level to level.
    for (u32 table : {0x004D1BC0u, 0x004C93F0u, 0x004C8A90u}) class_slots(table, 13);
    for (u32 flags : {0u, 1u}) {
        g_calls.clear();
        g_freed.clear();
        // The destructor overwrites these two words, so they are put back for each round.
        // Otherwise the second round could pass on values left by the first.
        st<u32>(ctx(), e + 916 + 20, 0);
        st<u32>(ctx(), e + 916 + 16, class_table(10));
        // It is given the address of the base part at +916 and must work back to the element's
        // start, which it returns.
        EXPECT_EQ(call(ctx(), func_001F0360, 0x00100008u, e + 916, flags), e);  // through the virtual base
        EXPECT_EQ(ld<u32>(ctx(), e + 276), 0x004C93F0u);
        EXPECT_EQ(ld<u32>(ctx(), e + 916 + 20), (u32)-4);  // the element level's offset word
        EXPECT_EQ(order_of({0x00152660, 0x002A2540, 0x00150190}), (std::vector<u32>{0, 1, 2}));
        // Flag 1 takes the teardown one level further: the last table is then the root's, one more
        // slot call is made and one block is freed. With flag 0 it stops a level earlier and frees
        // nothing.
        EXPECT_EQ(ld<u32>(ctx(), e + 916 + 16), flags ? 0x004C8A90u : 0x004C9488u);
        EXPECT_EQ(g_freed.size(), flags);
        EXPECT_EQ(count_of(slot_fn(13, 12)), 2u + flags);  // each level's slot +12, then the root's
        // Teardown leaves 0x004C93F0 here, so the recording table is restored before the next
        // round.
        st<u32>(ctx(), e + 276, class_table(9));
    }
}

}  // namespace
