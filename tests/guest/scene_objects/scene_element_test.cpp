// The scene element object's methods (colour, draw, attach and detach, clear and reset) and the
// this-adjusting entries of its parts.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002BA4F0);
GUEST_DECLARE_EU(func_002BA520);
GUEST_DECLARE_EU(func_002BA550);
GUEST_DECLARE_EU(func_002BA5B0);
GUEST_DECLARE_EU(func_002BA660);
GUEST_DECLARE_EU(func_002BA7B0);
GUEST_DECLARE_EU(func_002BA7F0);
GUEST_DECLARE_EU(func_002BA820);
GUEST_DECLARE_EU(func_002BA830);
GUEST_DECLARE_EU(func_002BA850);
GUEST_DECLARE_EU(func_002BA860);
GUEST_DECLARE_EU(func_002BA870);
GUEST_DECLARE_EU(func_002BA880);
GUEST_DECLARE_EU(func_002BA8A0);
GUEST_DECLARE_EU(func_002BA8B0);
GUEST_DECLARE_EU(func_002BA8D0);
GUEST_DECLARE_EU(func_002BA910);
GUEST_DECLARE_EU(func_002BA930);
}  // namespace guest

namespace fe_test {
namespace {

// A virtual call through the table at k_vt is logged under k_slot plus the byte offset of its
// slot, so k_slot + 16 is the entry at offset 16.
constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_packets = 0x0014DDB0, k_draw = 0x0014DCC0, k_draw_state = 0x001419B0, k_remove_child = 0x00240930,
              k_leave_lists = 0x002A3210, k_list_leave = 0x00152AA0, k_add_child = 0x00240980, k_block = 0x002AAE30,
              k_insert = 0x002AB090, k_list_reset = 0x00152AF0, k_unlink = 0x00240890, k_clear_word = 0x0014E7D0,
              k_list_step = 0x001536F0, k_reset = 0x0014E1C0, k_preset = 0x001EA540, k_dtor = 0x001C5A10,
              k_answers_3 = 0x001C5130, k_draw_request = 0x0014DAD0, k_attach_current = 0x0014DB30;

// Holds one hand-laid element object in guest memory, with the guest functions its methods call
// replaced by fakes. The tests run a method on it, then read the call log and the object's words;
// the object's parts are told apart by the address each call receives in a[0].
class SceneElementTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        fake({0x00139590, k_packets, k_draw, k_draw_state, k_remove_child, k_leave_lists, k_list_leave, k_add_child, k_block,
              k_insert, k_list_reset, k_unlink, k_clear_word, k_list_step, k_reset, k_preset, k_dtor, k_answers_3,
              k_draw_request, k_attach_current});
        sys = mem(48);
        st<u32>(ctx(), sys + 12, 0x00E10000);  // the default scene
        on(0x00139590, [this](GuestContext*) { return sys; });
        // The object as its constructor lays it out: parts at +96, +464, +752, offset words 0.
        o = mem(1200);
        // The element part keeps the root object's address at its +12. Draw, attach and detach all
        // decide from this object, so the tests steer them through its words or through
        // k_draw_state.
        root = mem(32);
        st<u32>(ctx(), o, o + 96);
        st<u32>(ctx(), o + 4, o + 464);
        st<u32>(ctx(), o + 8, o + 752);
        // This is the table word of the part at +16, which is the address the virtual draw call
        // and k_preset receive.
        st<u32>(ctx(), o + 24, k_vt);
        st<u32>(ctx(), o + 96 + 12, root);
    }
    u32 sys = 0, o = 0, root = 0;
};

TEST_F(SceneElementTest, ColourIsGivenAndTaken) {
    u32 in = mem(16), out = mem(16);
    // Four different values, so a swapped or repeated component shows up; all are exact in binary,
    // which allows EXPECT_EQ.
    const f32 c[4] = {0.25f, 0.5f, 0.75f, 0.125f};
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), in + 4 * k, c[k]);
    run(ctx(), func_002BA520, o, in);
    EXPECT_EQ(calls_to(k_packets).at(0).a[0], o + 96);
    // The getter returns its colour through memory: the result address comes first and the object
    // second, the reverse of the setter's order.
    run(ctx(), func_002BA4F0, out, o);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), out + 4 * k), c[k]) << k;
    run(ctx(), func_002BA7F0, o);
    EXPECT_EQ(calls_to(k_reset).at(0).a[0], o + 96);
    EXPECT_EQ(calls_to(k_preset).at(0).a[0], o + 16);
}

TEST_F(SceneElementTest, DrawOnlyWhileTheRootObjectAllowsIt) {
    for (u8 held : {0, 1}) {
        g_calls.clear();
        // A nonzero byte at root + 8 holds back both the virtual call and k_draw; with 0 both run
        // once, and k_draw gets the caller's second argument unchanged.
        st<u8>(ctx(), root + 8, held);
        run(ctx(), func_002BA550, o, 0x777u);
        ASSERT_EQ(calls_to(k_slot + 16).size(), held ? 0u : 1u);
        ASSERT_EQ(calls_to(k_draw).size(), held ? 0u : 1u);
        if (held) continue;
        EXPECT_EQ(calls_to(k_slot + 16)[0].a[0], o + 16);
        EXPECT_EQ(calls_to(k_draw)[0].a[0], o + 96);
        EXPECT_EQ(calls_to(k_draw)[0].a[1], 0x777u);
    }
}

TEST_F(SceneElementTest, AttachPicksTheDrawListFromTheRootObject) {
    // The word at root + 4 picks the block index: 2 gives 0, 1 gives 2, 0 gives 1, and 3 gives no
    // block. A zero scene or parent asks for the default, and the four rows cover each mix of
    // given and defaulted.
    struct Case {
        u32 v;
        s32 block;  // -1: none
        u32 scene, parent;
    } cases[] = {{2, 0, 0x00E20000, 0x00E30000}, {1, 2, 0, 0}, {0, 1, 0x00E20000, 0}, {3, -1, 0, 0x00E30000}};
    for (const Case& c : cases) {
        g_calls.clear();
        st<u32>(ctx(), root + 4, c.v);
        u32 scene = c.scene != 0 ? c.scene : 0x00E10000u, parent = c.parent != 0 ? c.parent : 0x00539670u;
        u32 block = mem(16), list = mem(24);
        // The chain attach follows: scene + 208 gives the first argument of k_block, the first
        // word of the returned block is the list, and the list's word at +16 is passed on as the
        // third argument of k_insert, here 5.
        st<u32>(ctx(), block, list);
        st<s32>(ctx(), list + 16, 5);
        st<u32>(ctx(), scene + 208, 0x00E40000);
        on(k_block, [block](GuestContext*) { return block; });
        run(ctx(), func_002BA660, o, c.scene, c.parent);
        EXPECT_EQ(ld<u32>(ctx(), o + 12), parent);
        const Call add = calls_to(k_add_child).at(0);
        EXPECT_EQ(add.a[0], parent);
        EXPECT_EQ(add.a[1], o + 752);
        auto blocks = calls_to(k_block);
        ASSERT_EQ(blocks.size(), c.block < 0 ? 0u : 1u) << c.v;
        if (c.block >= 0) {
            EXPECT_EQ(blocks[0].a[0], 0x00E40000u);
            EXPECT_EQ(blocks[0].a[1], (u32)c.block);
            const Call ins = calls_to(k_insert).at(0);
            EXPECT_EQ(ins.a[0], list);
            EXPECT_EQ(ins.a[1], o + 752);
            EXPECT_EQ(ins.a[2], 5u);
        }
        const Call reset = calls_to(k_list_reset).at(0);  // also without a list
        EXPECT_EQ(reset.a[0], o + 464);
        EXPECT_EQ(reset.a[1], scene);
        EXPECT_EQ(reset.a[2], parent);
    }
}

TEST_F(SceneElementTest, DetachOnlyFromAnAttachedDrawEntry) {
    // Only draw state 1 detaches; 2 and 0 leave the parent word as it was. The second row has no
    // parent, so k_remove_child is skipped while the draw lists are still left.
    struct Case {
        u32 state, parent, scene;
        bool detaches;
    } cases[] = {{1, 0x00539670, 0, true}, {1, 0, 0x00E20000, true}, {2, 0x00539670, 0, false}, {0, 0x00539670, 0, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        st<u32>(ctx(), o + 12, c.parent);
        on(k_draw_state, [c](GuestContext*) { return c.state; });
        run(ctx(), func_002BA5B0, o, c.scene);
        EXPECT_EQ(calls_to(k_draw_state).at(0).a[0], root);
        EXPECT_EQ(ld<u32>(ctx(), o + 12), c.detaches ? 0u : c.parent);
        EXPECT_EQ(calls_to(k_remove_child).size(), c.detaches && c.parent ? 1u : 0u);
        auto lists = calls_to(k_leave_lists);
        ASSERT_EQ(lists.size(), c.detaches ? 1u : 0u);
        if (!c.detaches) continue;
        // As in attach, a zero scene stands for the default one, and both leave calls must get the
        // resolved address.
        u32 scene = c.scene != 0 ? c.scene : 0x00E10000u;
        EXPECT_EQ(lists[0].a[0], scene);
        EXPECT_EQ(lists[0].a[1], o + 752);
        EXPECT_EQ(calls_to(k_list_leave).at(0).a[1], scene);
    }
}

TEST_F(SceneElementTest, EntriesAddThePartsOffsetWordAndContinue) {
    // Each entry gets the address of a part, reads the offset word at part + word, and passes part
    // + offset + constant to its target. With func_002BA870 and an offset of 0x40 that is o + 68 +
    // 64 + 28 = o + 160. The constants of 28 lead to the element part at +96, the negative ones
    // back to the start of the object.
    struct Case {
        GuestFunction entry;
        u32 part, word;
        s32 constant;
        u32 target;
    } cases[] = {
        {func_002BA820, 304, 148, -304, k_dtor},      {func_002BA850, 96, 356, -96, k_dtor},
        {func_002BA860, 68, 20, -68, k_answers_3},    {func_002BA870, 68, 20, 28, k_draw_request},
        {func_002BA880, 68, 20, 28, k_attach_current}, {func_002BA8A0, 68, 20, -68, k_dtor},
        {func_002BA8D0, 464, 280, -464, k_answers_3}, {func_002BA910, 464, 280, -464, k_dtor},
        {func_002BA930, 752, 416, -752, k_dtor},
    };
    for (const Case& c : cases) {
        for (u32 shift : {0u, 0x40u}) {  // the offset word moves the object
            g_calls.clear();
            st<u32>(ctx(), o + c.part + c.word, shift);
            run(ctx(), c.entry, o + c.part, 0x5u);
            // The entry makes this one call and nothing else, and the second argument must come
            // through untouched.
            ASSERT_EQ(g_calls.size(), 1u);
            EXPECT_EQ(g_calls[0].address, c.target);
            // The cast makes a negative constant wrap modulo 2^32, so the unsigned sum still
            // subtracts: o + 304 + 0 - 304 is o.
            EXPECT_EQ(g_calls[0].a[0], o + c.part + shift + (u32)c.constant) << c.part << " " << c.word;
            EXPECT_EQ(g_calls[0].a[1], 0x5u);
            // Back to 0, because the checks after the loop expect the parts at their plain
            // offsets, and a leftover 0x40 would shift the object.
            st<u32>(ctx(), o + c.part + c.word, 0);
        }
    }
    // Into this class's own methods: the clear from the element part, the colour from the list part ($a1).
    g_calls.clear();
    run(ctx(), func_002BA830, o + 96);
    EXPECT_EQ(calls_to(k_unlink).at(0).a[0], o + 752);
    EXPECT_EQ(calls_to(k_clear_word).at(0).a[0], o + 96);
    EXPECT_EQ(calls_to(k_list_step).at(0).a[0], o + 464);
    u32 out = mem(16);
    // The colour's first component lies at +192 of the element part, so the value planted here
    // must come out of the getter.
    st_f(ctx(), o + 96 + 192, 0.5f);
    run(ctx(), func_002BA8B0, out, o + 464);
    EXPECT_EQ(ld_f(ctx(), out), 0.5f);
}

}  // namespace
}  // namespace fe_test
