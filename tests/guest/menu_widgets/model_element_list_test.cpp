// The model element list: its opacity setter, the build from model data and from another list,
// its two parameters, the direction vector, and its this-adjusting entries, over fake drawable
// records, packets and matrix helpers.
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Runs the list's guest functions one at a time on lists laid out by hand in guest memory, then
// checks two things: the words left in that memory and the arguments the faked callees recorded.
// The fixture installs the fakes and the packet and parameter tables first, because the bodies
// under test reach other code by address or through a table slot. Results are read with calls_to,
// which searches the shared g_calls, so a test that counts calls over several runs clears g_calls
// between them.
GUEST_DECLARE_EU(func_0022AEC0);
// The second address is the body in the Japanese program. It runs once select(1) has been called,
// which is why the death test looks for func_0022CDB0 in the message.
GUEST_DECLARE2(func_0022AED0, 0x0022AED0, 0x0022CDB0);
GUEST_DECLARE_EU(func_0022B0A0);
GUEST_DECLARE_EU(func_0022B1A0);
GUEST_DECLARE_EU(func_0022B2B0);
GUEST_DECLARE_EU(func_0022B340);
GUEST_DECLARE2(func_0022B420, 0x0022B420, 0x0022D370);
GUEST_DECLARE_EU(func_0022B6E0);
GUEST_DECLARE_EU(func_0022B750);
GUEST_DECLARE_EU(func_0022B770);
GUEST_DECLARE_EU(func_0022B7A0);
}  // namespace guest

namespace fe_test {
namespace {

// Guest addresses of the callees to be faked. Each one used here must also appear in the fake list
// in SetUp, since calls_to and on identify a callee by this address.
constexpr u32 k_ready = 0x001419B0, k_block = 0x0013FEC0, k_ref_flags = 0x001417A0, k_streams = 0x00140230,
              k_attach = 0x001416B0, k_record_ctor = 0x00154480, k_subs = 0x001543C0, k_copy = 0x00154210,
              k_mode_a = 0x00153B70, k_mode_b = 0x00153C00, k_update = 0x00151AE0, k_dtor = 0x0015A2B0,
              k_alpha = 0x002B0FA0, k_atest = 0x002B1350, k_datest = 0x002B1310, k_ztest = 0x002B12E0,
              k_kind0 = 0x002B3100, k_kind1 = 0x002B3040, k_append = 0x001CA9B0, k_remove = 0x001CA990,
              k_identity = 0x002AC130, k_transpose = 0x002ABA00, k_times = 0x002ACE80, k_normalise = 0x002AD410,
              k_node_update = 0x002B7860, k_alloc_array = 0x00100530;
// A _vt constant is where a table is written in guest memory; the matching _slots constant is the
// base of the fake functions it leads to. A call through byte offset 12 of the packet table is
// therefore found under k_packet_slots + 12.
constexpr u32 k_packet_vt = 0x00006000, k_packet_slots = 0x00030000, k_param_vt = 0x00006400,
              k_param_slots = 0x00031000;

class ModelElementListTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_ready, k_block, k_ref_flags, k_streams, k_attach, k_record_ctor, k_subs, k_copy, k_mode_a, k_mode_b,
              k_update, k_dtor, k_alpha, k_atest, k_datest, k_ztest, k_kind0, k_kind1, k_append, k_remove,
              k_identity, k_transpose, k_times, k_normalise, k_node_update, k_alloc_array});
        table(k_packet_vt, k_packet_slots);
        table(k_param_vt, k_param_slots);
        // The build writes its record pointers into this array and the tests read them back, so
        // the fake has to hand out real guest memory.
        on(k_alloc_array, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        // The packets start at +144 and +240 in the record, and each keeps its table word 8 bytes
        // in, hence +152 and +248. Without them the commit calls through slot +12 would have no
        // table to go through.
        on(k_record_ctor, [](GuestContext* c) {  // a record with its two packets' tables
            st<u32>(c, arg<0>(c) + 152, k_packet_vt);
            st<u32>(c, arg<0>(c) + 248, k_packet_vt);
            return arg<0>(c);
        });
        // Stores the sub-record array at record +56, where the build looks for it. The lambda
        // reads subs_ when it is called, so assigning subs_ later in SetUp is early enough.
        on(k_subs, [this](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 56, subs_);
            return 0u;
        });
        // This answer is right only for an identity matrix. With any other matrix the vector still
        // comes back unchanged, so the direction test checks a real matrix through the rows given
        // to k_transpose and not through the result.
        on(k_times, [](GuestContext* c) {  // the identity's product: the vector itself
            st128(c, arg<0>(c), ld128(c, arg<1>(c)));
            return arg<0>(c);
        });
        // Room for eight sub-records of 28 bytes; the build test uses two.
        subs_ = mem(28 * 8);
    }
    // Makes the least the opacity setter needs: one record reached through the pointer array at
    // +272, with both packet tables in place. The opacity at +268 starts at 9.0, a value no case
    // passes in, so a setter that leaves it alone can be told from one that stores.
    u32 list_with_record() {
        u32 l = mem(1024), arr = mem(16), r = mem(288);
        st<u32>(ctx(), r + 152, k_packet_vt);
        st<u32>(ctx(), r + 248, k_packet_vt);
        st<u32>(ctx(), arr, r);
        st<u32>(ctx(), l + 272, arr);
        st_f(ctx(), l + 268, 9.0f);
        return l;
    }
    u32 subs_ = 0;
};

TEST_F(ModelElementListTest, OpacityChoosesTranslucentOrOpaqueState) {
    struct Case {
        f32 v;
        std::vector<u32> alpha, atest;
        f32 stored;
        bool second_mode;
    } cases[] = {
        {0.5f, {0, 1, 2, 1, 64}, {1, 5, 120, 1}, 0.5f, true},
        {0.25f, {0, 1, 2, 1, 32}, {1, 5, 120, 1}, 0.25f, true},
        {1.0f, {0, 1, 1, 1, 0}, {1, 0, 0, 3}, 9.0f, false},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 l = list_with_record(), v = mem(16);
        u32 r = ld<u32>(ctx(), ld<u32>(ctx(), l + 272));
        st_f(ctx(), v, c.v);
        // The opacity is passed by address: v is a guest pointer to the float, not the float
        // itself.
        run(ctx(), func_0022AED0, l, v);
        SCOPED_TRACE(c.v);
        EXPECT_EQ(ld_f(ctx(), l + 268), c.stored);
        auto a = calls_to(k_alpha);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].a[0], r + 144);
        for (u32 i = 0; i < 5; ++i) EXPECT_EQ(a[0].a[1 + i], c.alpha[i]) << i;
        auto t = calls_to(k_atest);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].a[0], r + 240);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(t[0].a[1 + i], c.atest[i]) << i;
        // Depth test and first mode call take the same arguments in both states; the second mode
        // call belongs to the translucent state alone.
        EXPECT_EQ(calls_to(k_ztest)[0].a[2], 2u);
        EXPECT_EQ(calls_to(k_mode_a)[0].a[1], 128u);
        EXPECT_EQ(calls_to(k_mode_b).size(), c.second_mode ? 1u : 0u);
        // The opaque state sets the record's halfword +48 to 4, the same value the build leaves
        // there for a new opaque record.
        if (!c.second_mode) { EXPECT_EQ(ld<u16>(ctx(), r + 48), 4u); }
        // Both packets are committed, the blend packet at +144 before the test packet at +240.
        auto commit = calls_to(k_packet_slots + 12);
        ASSERT_EQ(commit.size(), 2u);
        EXPECT_EQ(commit[0].a[0], r + 144);
        EXPECT_EQ(commit[1].a[0], r + 240);
    }
}

// The Japanese lists' u16 +928 at 1 makes their opaque state a fixed half blend (ALPHA 0, 1, 2,
// 1, 64) with the alpha test off; the European list has no such word there. The Japanese body
// runs until its first callee without a Japanese address, the ALPHA set-up: its arguments show
// the choice.
TEST_F(ModelElementListTest, TheJapaneseHalfTranslucentModeReplacesTheOpaqueState) {
    fake({0x001546C0});  // the record's mode bits in the Japanese program
    u32 l = list_with_record(), v = mem(16);
    st<u16>(ctx(), l + 928, 1);
    st_f(ctx(), v, 1.0f);
    // The European body runs first with +928 already at 1 and still gives the opaque arguments,
    // which shows that it ignores the word.
    run(ctx(), func_0022AED0, l, v);
    auto a = calls_to(k_alpha);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].a[3], 1u);  // the European opaque state
    EXPECT_EQ(a[0].a[5], 0u);
    select(1);
    // EXPECT_DEATH runs the call in a child process, so the list in this process is untouched and
    // can be used again. In the message a3 is the callee's fourth argument and t1 its sixth, the
    // same ones read above as a[3] and a[5]; hexadecimal 40 is the 64 of the half blend.
    EXPECT_DEATH(run(ctx(), func_0022AED0, l, v),
                 "func_002B0FA0, which is not built for the Japanese release.*from func_0022CDB0.*"
                 "a3=0000000000000002.*t1=0000000000000040");
    // With the word back at 0 the Japanese body picks the same 1 and 0 as the European one.
    st<u16>(ctx(), l + 928, 0);
    EXPECT_DEATH(run(ctx(), func_0022AED0, l, v), "from func_0022CDB0.*a3=0000000000000001.*t1=0000000000000000");
}

// Covers the build twice on the same list, first with nothing marked and then with two of three
// entries marked, and afterwards the copy of the result into a second list.
TEST_F(ModelElementListTest, BuildsOneRecordFromTheMarkedEntries) {
    u32 model = mem(16), block = mem(16), entries = mem(48 * 3), owner = mem(1024), owner_records = mem(16);
    on(k_block, [block](GuestContext*) { return block; });
    // The block holds its entry count at +2 and the address of its 48-byte entries at +8.
    st<u16>(ctx(), block + 2, 3);
    st<u32>(ctx(), block + 8, entries);
    st<u32>(ctx(), owner + 272, owner_records);
    // The owner's word +900 is handed on to the stream and copy calls, and its halfword +898 ends
    // up in the list at the same offset.
    st<u32>(ctx(), owner + 900, 0x00ABC000);
    st<u16>(ctx(), owner + 898, 0x1234);
    u32 src[3];
    for (u32 i = 0; i < 3; ++i) {
        u32 rec = mem(64), sub = mem(32);
        st<u32>(ctx(), owner_records + 4 * i, rec);
        st<u32>(ctx(), rec + 56, sub);
        // Gives each source different flag bits. Under the mask 0x110000 entries 0 and 2 keep both
        // bits, while the unmarked entry 1 (0x01FE01FE) keeps just 0x100000, so using the wrong
        // source would change the expected flags.
        st<u32>(ctx(), sub, 0x00FF00FFu * (i + 1));
        src[i] = sub;
    }
    // No entry marked: 0, nothing allocated.
    u32 l = mem(1024);
    st<u32>(ctx(), l + 256, 0x00777000);
    EXPECT_EQ(run(ctx(), func_0022B6E0, l, model, owner), 0u);
    EXPECT_TRUE(calls_to(0x00100670).empty());
    EXPECT_EQ(calls_to(k_ready)[0].a[0], 0x00777000u);

    // Bit 3 of the halfword at +8 marks an entry: 8 and 0x18 have it and 7 does not, so entries 0
    // and 2 are taken.
    st<u16>(ctx(), entries + 8, 8);
    st<u16>(ctx(), entries + 48 * 1 + 8, 7);
    st<u16>(ctx(), entries + 48 * 2 + 8, 0x18);
    // A leftover matrix pointer, put there so that the build's clearing of +924 can be seen.
    st<u32>(ctx(), l + 924, 0x00DEAD00);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0022B6E0, l, model, owner), 1u);
    u32 r = ld<u32>(ctx(), ld<u32>(ctx(), l + 272));
    // Both marked entries share one record; their number shows up in the sub-record count of 2
    // instead.
    EXPECT_EQ(ld<u16>(ctx(), l + 264), 1u);
    EXPECT_EQ(calls_to(k_subs)[0].a[1], 2u);
    auto flags = calls_to(k_ref_flags);
    ASSERT_EQ(flags.size(), 2u);
    // Sub-records are filled without gaps: the second one, 28 bytes on, belongs to source entry 2.
    // Its flags are 0x110000 | 0x1000101 = 0x1110101.
    EXPECT_EQ(flags[0].a[0], subs_);
    EXPECT_EQ(flags[0].a[1], (0x00FF00FFu & 0x110000) | 0x1000101);
    EXPECT_EQ(flags[1].a[0], subs_ + 28);
    EXPECT_EQ(flags[1].a[1], ((0x00FF00FFu * 3) & 0x110000) | 0x1000101);
    auto streams = calls_to(k_streams);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[1].a[1], src[2]);
    EXPECT_EQ(streams[1].a[2], 0x00ABC000u);
    EXPECT_EQ(calls_to(k_attach)[1].a[1], r);
    EXPECT_EQ(ld<u16>(ctx(), r + 48), 4u);
    EXPECT_EQ(ld<u16>(ctx(), r + 50), 0u);
    EXPECT_EQ(calls_to(k_alpha)[0].a[3], 1u);  // opaque
    EXPECT_EQ(ld<u32>(ctx(), l + 912), owner);
    EXPECT_EQ(ld<u16>(ctx(), l + 898), 0x1234u);
    EXPECT_EQ(ld<u32>(ctx(), l + 924), 0u);
    // Two registrations, as many as func_0022B340 makes when both parameters are created.
    EXPECT_EQ(calls_to(k_append).size(), 2u);

    // A second list built from the first copies its records.
    g_calls.clear();
    u32 copy = mem(1024);
    run(ctx(), func_0022B0A0, copy, l, owner);
    EXPECT_EQ(ld<u16>(ctx(), copy + 264), 1u);
    auto c = calls_to(k_copy);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].a[1], r);
    EXPECT_EQ(c[0].a[2], 0x00ABC000u);
    EXPECT_EQ(calls_to(k_append).size(), 2u);
}

// g_fail_bytes makes the allocation of that size fail and 0 lets all succeed. The 48-byte
// parameter goes to +916 and the 64-byte one to +920, and losing one must not stop the other from
// being made, listed and later released.
TEST_F(ModelElementListTest, ParametersAreCreatedRegisteredAndReleased) {
    for (u32 fail : {0u, 48u, 64u}) {
        g_calls.clear();
        g_fail_bytes = fail;
        u32 l = mem(1024);
        run(ctx(), func_0022B340, l);
        u32 p = ld<u32>(ctx(), l + 916), q = ld<u32>(ctx(), l + 920);
        EXPECT_EQ(p == 0, fail == 48);
        EXPECT_EQ(q == 0, fail == 64);
        auto appended = calls_to(k_append);
        ASSERT_EQ(appended.size(), fail ? 1u : 2u);  // a parameter not made is not listed
        EXPECT_EQ(appended[0].a[0], l);
        if (p) {
            EXPECT_EQ(ld<u32>(ctx(), p + 32), 0x004CAEB0u);
            EXPECT_EQ(ld_f(ctx(), calls_to(k_kind0)[0].a[1] + 12), 1.0f);
        }
        if (q) {
            EXPECT_EQ(ld<u32>(ctx(), q + 32), 0x004CAE70u);
            EXPECT_EQ(ld_f(ctx(), calls_to(k_kind1)[0].a[2] + 4), 1.0f);
        }
        // Release through the RootObject side's entry: its word +20 leads back to the list.
        for (u32 x : {p, q})
            if (x) st<u32>(ctx(), x + 32, k_param_vt);
        st<u32>(ctx(), l + 912, 0x00555000);
        u32 root = l + 256;
        // The word is 928 - 256 = 672, so the root's address plus this word is l + 928.
        st<u32>(ctx(), root + 20, 928 - 256);
        g_calls.clear();
        run(ctx(), func_0022B750, root);
        EXPECT_EQ(calls_to(k_remove).size(), fail ? 1u : 2u);
        EXPECT_EQ(calls_to(k_param_slots + 8).size(), fail ? 1u : 2u);
        EXPECT_EQ(ld<u32>(ctx(), l + 912), 0u);
        EXPECT_EQ(ld<u32>(ctx(), l + 916), 0u);
        EXPECT_EQ(ld<u32>(ctx(), l + 920), 0u);
    }
}

// Runs the update once without a matrix and once with one. The float at 0x004FFC38 supplies the
// vector's second component.
TEST_F(ModelElementListTest, DirectionFollowsTheMatrixThenTheNodeUpdates) {
    st_f(ctx(), 0x004FFC38, 0.25f);
    u32 l = mem(1024), dir = mem(64);
    st<u32>(ctx(), l + 920, dir);
    std::vector<f32> rows;
    // Copies the matrix during the call, when its contents are certain to be those the callee was
    // given.
    on(k_transpose, [&rows](GuestContext* c) {
        for (u32 i = 0; i < 16; ++i) rows.push_back(ld_f(c, arg<0>(c) + 4 * i));
        return 0u;
    });
    // Without a matrix the identity orients the vector: (0, up, 1) before normalising.
    run(ctx(), func_0022B1A0, l, 0x00111000u, 0x00222000u);
    // The second identity call stands in for the absent matrix; the run with a matrix makes just
    // one.
    EXPECT_EQ(calls_to(k_identity).size(), 2u);
    const f32 want[4] = {0.0f, 0.25f, 1.0f, 1.0f};
    // k_normalise is faked with no action, so the vector at +48 still has its plain values and can
    // be compared exactly.
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), dir + 48 + 4 * i), want[i]) << i;
    auto node = calls_to(k_node_update);
    ASSERT_EQ(node.size(), 1u);
    EXPECT_EQ(node[0].a[0], l + 288);
    EXPECT_EQ(node[0].a[1], 0x00111000u);
    EXPECT_EQ(node[0].a[2], 0x00222000u);

    // With a matrix its first three rows are taken, the fourth is (0, 0, 0, 1).
    u32 m = mem(64);
    // Numbers the elements 1 to 16, so a fourth row taken from the matrix would show as 13 to 16
    // and not as 0, 0, 0, 1.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), m + 4 * i, (f32)(i + 1));
    run(ctx(), func_0022AEC0, l, m);
    // The setter keeps the matrix's address, not a copy, so the matrix must stay valid until the
    // update has read it.
    EXPECT_EQ(ld<u32>(ctx(), l + 924), m);
    // Drops the rows of the first run, so that a size of 16 means exactly one transpose.
    rows.clear();
    g_calls.clear();
    run(ctx(), func_0022B1A0, l, 0u, 0u);
    ASSERT_EQ(rows.size(), 16u);
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(rows[i], (f32)(i + 1)) << i;
    EXPECT_EQ(rows[12], 0.0f);
    EXPECT_EQ(rows[15], 1.0f);
    EXPECT_EQ(calls_to(k_identity).size(), 1u);
}

// Each entry receives an address inside the list, +288 or +704, and must subtract that offset
// before passing the call on with its second argument unchanged.
TEST_F(ModelElementListTest, EntriesFromTheStreamAndTheMember) {
    u32 l = mem(1024);
    run(ctx(), func_0022B770, l + 288, 0x77u);
    auto up = calls_to(k_update);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].a[0], l);
    EXPECT_EQ(up[0].a[1], 0x77u);
    run(ctx(), func_0022B7A0, l + 704, 1u);
    EXPECT_EQ(calls_to(k_dtor)[0].a[0], l);
    EXPECT_EQ(calls_to(k_dtor)[0].a[1], 1u);
}

}  // namespace
}  // namespace fe_test
