// The scene mode manager: creation from a source scene, a request of the same kind, a pending
// replacement and the step that carries it out, the glide, the destructor and the hold flags.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
// Drives a scene stage in guest memory through its entry points, then reads back its fields and
// the calls the recording fakes saw. SetUp lays out the owner, its row lists, a source scene and
// one row. The request and step helpers empty the call log before they enter the guest code, so a
// check after them sees the calls of that entry alone. Within the creation test the blocks build
// on each other: the manager made by the first request is the one that later requests reuse, ask
// to end and finally see replaced.
GUEST_DECLARE_EU(func_00313E40);
GUEST_DECLARE_EU(func_003141E0);
GUEST_DECLARE_EU(func_003141A0);
GUEST_DECLARE_EU(func_00314390);
GUEST_DECLARE_EU(func_003143E0);
GUEST_DECLARE_EU(func_00312090);
GUEST_DECLARE_EU(func_00313B30);
GUEST_DECLARE_EU(func_00313AD0);
GUEST_DECLARE_EU(func_00314F20);
}  // namespace guest

namespace sctest {
namespace {

// An address needs a place in the SetUp list as well; the constant alone installs no fake.
constexpr u32 k_translate = 0x00106BA8, k_vec = 0x0013E630, k_root_ctor = 0x00141AA0, k_ready = 0x001419B0,
              k_anim_start = 0x00151A90, k_anim_fill = 0x00155540, k_anim_ctor = 0x001559F0,
              k_anim_release = 0x00155760, k_anim_dtor = 0x00155870, k_key = 0x00157FC0, k_rotate = 0x00158980,
              k_display = 0x001582B0, k_clear = 0x001CA970, k_append = 0x001CA9B0, k_base_dtor = 0x001E6920,
              k_take = 0x001E7110, k_view = 0x001E78C0, k_mgr_ctor = 0x001E7F50, k_identity = 0x002AC130,
              k_divide = 0x002ACF00, k_norm = 0x002AD410, k_k1_dtor = 0x002B2FE0, k_k1 = 0x002B3040,
              k_k0_dtor = 0x002B30A0, k_k0 = 0x002B3100, k_mode32 = 0x00344910, k_free = 0x001004B0;
constexpr u32 k_owner = 0x00C00000, k_source = 0x00C10000, k_record = 0x00C20000, k_models = 0x00C21000,
              k_table = 0x00C30000, k_rows = 0x00C31000, k_mode = 0x00C40000, k_comp = 0x00C41000;

// The stage at k_owner finds its row through k_table, while the animation comes from the source:
// k_source leads to k_record, that to k_models, and entry 3 there is the one the row names.
class SceneModeTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_translate, k_vec, k_root_ctor, k_ready, k_anim_start, k_anim_fill, k_anim_ctor,
                                   k_anim_release, k_anim_dtor, k_key, k_rotate, k_display, k_clear, k_append,
                                   k_base_dtor, k_take, k_view, k_mgr_ctor, k_identity, k_divide, k_norm, k_k1_dtor,
                                   k_k1, k_k0_dtor, k_k0, k_mode32, k_free});
        install(0, fakes);
        // The ModeManager constructor and the take-over give the manager tables and a mode.
        actions[k_take] = [](GuestContext* c) {
            u32 m = arg<0>(c);
            st<u32>(c, m + 4016, k_mode);
            st<u32>(c, m + 4020, k_comp);
        };
        // Mode 1 is what selects the row at k_rows + 136, rows being 136 bytes apart.
        actions[k_mgr_ctor] = [](GuestContext* c) { st<u16>(c, arg<0>(c) + 918, 1); };
        // Divides the four floats in place instead of only recording the call, since the guest
        // code goes on with the result.
        actions[k_divide] = [](GuestContext* c) {
            for (int i = 0; i < 4; ++i) st_f(c, arg<0>(c) + 4 * i, ld_f(c, arg<0>(c) + 4 * i) / arg_f<0>(c));
        };
        // Adds the vector in the third argument to the translation at +48 of the second and stores
        // the sum in the first. The x of 8.0 expected at k_owner + 48 depends on it.
        actions[k_translate] = [](GuestContext* c) {
            for (int i = 0; i < 3; ++i) st_f(c, arg<0>(c) + 48 + 4 * i, ld_f(c, arg<1>(c) + 48 + 4 * i) + ld_f(c, arg<2>(c) + 4 * i));
        };
        // The manager class's table names the record fakes.
        for (u32 slot = 0; slot < k_table_slots; slot += 4) st<u32>(ctx(), 0x004DDD90 + slot, k_record_fn + slot);
        for (u32 i = 0; i < 216; i += 4) st<u32>(ctx(), k_owner + i, 0);
        SceneStage::cameras.set(ctx(), k_owner, k_table);
        // Row index n finds its rows through the word at 8 + 8n of the table, so index 2 reads
        // offset 24.
        st<u32>(ctx(), k_table + 8 + 8 * 2, k_rows);  // row index 2
        st<u32>(ctx(), k_source + 4040, k_record);
        st<u32>(ctx(), k_record + 84, k_models);
        st<u32>(ctx(), k_models + 4 * 3, 0x00C50000);
        // Mode 1's row: animation record 3, display code 0x0102, target x 8.0, start x 0.0.
        u32 row = k_rows + 136;
        st<s16>(ctx(), row + 128, 3);
        // These two halfwords make up the display code, the first in the high byte: 1 << 8 | 2 =
        // 0x0102.
        st<s16>(ctx(), row + 130, 1);
        st<s16>(ctx(), row + 132, 2);
        st_f(ctx(), row + 80, 8.0f);
        st_f(ctx(), row + 112, 0.0f);
        // A bit set beforehand lets the check tell added bits from a plain store: 0x10 becomes
        // 0x1A, while k_comp goes from 0 to 0x0A.
        st<u16>(ctx(), k_mode, 0x10);
        st<u16>(ctx(), k_comp, 0);
    }
    // Gives the stage's manager after the request, or 0 when none could be made. For a kind other
    // than the current one this is still the old manager, because the replacement waits for a
    // step.
    u32 request(u32 source, s32 index, s32 kind) {
        calls.clear();
        call(ctx(), func_00313E40, 0u, k_owner, source, (u32)index, (u32)kind);
        return SceneStage::mode_object.get(ctx(), k_owner);
    }
    void step(f32 dt) {
        calls.clear();
        call(ctx(), func_003141E0, 0u, k_owner, dt);
    }
};

TEST_F(SceneModeTest, CreationAndRequests) {
    SceneStage::window_request.set(ctx(), k_owner, 1);
    u32 m = request(k_source, 2, 7);
    ASSERT_EQ(m, k_heap);
    EXPECT_EQ(of(0x00100670).at(0).a[0], 4224u);
    // Creation stores pointers to two inner parts: the one at m + 4112 in +912 and the one at m +
    // 4176 in +256. The destructor test, which runs no creation, writes the second by hand.
    EXPECT_EQ(ld<u32>(ctx(), m + 912), m + 4112);
    EXPECT_EQ(ld<u32>(ctx(), m + 256), m + 4176);
    EXPECT_EQ(ld<u32>(ctx(), m + 276), 0x004DDD90u);
    EXPECT_EQ(ld<u32>(ctx(), m + 4176 + 16), 0x004DDE94u);
    EXPECT_EQ(ld<u32>(ctx(), m + 4176 + 20), 0u);
    EXPECT_EQ(ld<s32>(ctx(), m + 4096), 7);
    EXPECT_EQ(of(k_mgr_ctor).at(0).a[1], 0u);
    EXPECT_EQ(of(k_anim_fill).at(0).a[1], 0x00C50000u);
    EXPECT_EQ(of(k_display).at(0).a[1], 0x0102u);
    EXPECT_EQ(ld<u16>(ctx(), k_mode), 0x1Au);
    EXPECT_EQ(ld<u16>(ctx(), k_comp), 0x0Au);
    EXPECT_TRUE(of(k_mode32).empty());
    EXPECT_EQ(of(k_record_fn + 196).at(0).a[1], 1u);
    EXPECT_EQ(ld_f(ctx(), k_owner + 48), 8.0f);
    EXPECT_EQ(of(k_append).size(), 2u);
    EXPECT_EQ(of(k_append)[1].a[1], k_owner + 144);

    // Same kind: the hold told 0 first, the new row placed, the animation loaded again.
    st<u32>(ctx(), k_table + 8 + 8 * 5, k_rows);
    // For the same kind the new source is not taken over: the row becomes 5, but the source stays
    // k_source and the manager is the same block.
    EXPECT_EQ(request(0x00C60000, 5, 7), m);
    EXPECT_EQ(order().front(), k_record_fn + 196);
    EXPECT_EQ(calls.front().a[1], 0u);
    EXPECT_EQ(SceneStage::row.get(ctx(), k_owner), 5);
    EXPECT_EQ(SceneStage::source.get(ctx(), k_owner), k_source);
    EXPECT_EQ(of(k_anim_fill).size(), 1u);
    // With neither hold flag set, the hold slot is not called at all, not even with 0.
    SceneStage::window_request.set(ctx(), k_owner, 0);
    request(k_source, 2, 7);
    EXPECT_TRUE(of(k_record_fn + 196).empty());

    // Another kind: the manager asked to end, the request kept; asked again while pending.
    SceneStage::screen.set(ctx(), k_owner, 0x00C70000);
    // A request made while another is pending overwrites the stored kind, so 9 takes the place of
    // 8 and is the kind created by the step further down.
    for (s32 kind : {8, 9}) {
        EXPECT_EQ(request(k_source, 2, kind), m);
        EXPECT_EQ(of(k_record_fn + 24).at(0).a[1], 0x00C70000u + 928);
        EXPECT_EQ(SceneStage::flag.get(ctx(), k_owner), 1u);
        EXPECT_EQ(SceneStage::kind.get(ctx(), k_owner), kind);
    }
    EXPECT_EQ(call(ctx(), func_00314390, 0u, k_owner), 0u);

    // The step replaces it once it is no longer drawn and has finished.
    answers[k_ready] = 2;
    // This step must keep the old manager because its slot +28 still answers 0; once that answers
    // 1, the next step replaces it.
    step(1.0f);
    EXPECT_EQ(SceneStage::mode_object.get(ctx(), k_owner), m);
    answers[k_record_fn + 28] = 1;
    // Moves the fake heap on, so that the new manager's address is known and differs from the old
    // one.
    next_block = k_heap + 0x4000;
    step(1.0f);
    u32 fresh = SceneStage::mode_object.get(ctx(), k_owner);
    EXPECT_EQ(fresh, k_heap + 0x4000);
    EXPECT_EQ(of(k_record_fn + 8).at(0).a[0], m);
    EXPECT_EQ(ld<s32>(ctx(), fresh + 4096), 9);
    EXPECT_EQ(SceneStage::flag.get(ctx(), k_owner), 0u);
    EXPECT_EQ(of(k_record_fn + 240).back().a[0], fresh);
    // The new manager's update gets a time of 0.0 although the step itself was given 1.0.
    EXPECT_EQ(of(k_record_fn + 240).back().f[0], 0.0f);
    call(ctx(), func_003143E0, 0u, k_owner);
    EXPECT_EQ(SceneStage::mode_object.get(ctx(), k_owner), 0u);
    EXPECT_EQ(call(ctx(), func_00314390, 0u, k_owner), 1u);
    // No memory for a manager: nothing after the stored request.
    fail_bytes = 4224;
    // The kind is stored before the allocation, so it reads 3 even though no manager came of the
    // request.
    EXPECT_EQ(request(k_source, 2, 3), 0u);
    EXPECT_EQ(order(), (std::vector<u32>{0x00100670}));
    EXPECT_EQ(SceneStage::kind.get(ctx(), k_owner), 3);
}

// The end request: an existing manager gets its slot +24 with the view's +928 member, or 0
// without a view; without a manager nothing is called. The second argument is not used.
TEST_F(SceneModeTest, TheEndRequestHandsTheManagerTheViewsMember) {
    // Without a view the manager must get 0 itself, not 0 + 928. The third case has a view but no
    // manager, so no call may be made.
    const struct {
        bool manager;
        u32 view, a1;
        u32 calls, handed;
    } cases[] = {{true, 0x00C70000, 1, 1, 0x00C70000 + 928}, {true, 0, 0, 1, 0}, {false, 0x00C70000, 1, 0, 0}};
    u32 m = request(k_source, 2, 7);
    ASSERT_NE(m, 0u);
    for (const auto& k : cases) {
        SceneStage::mode_object.set(ctx(), k_owner, k.manager ? m : 0);
        SceneStage::screen.set(ctx(), k_owner, k.view);
        calls.clear();
        call(ctx(), func_003141A0, 0u, k_owner, k.a1);
        ASSERT_EQ(of(k_record_fn + 24).size(), k.calls) << k.view;
        EXPECT_EQ(calls.size(), k.calls);
        if (k.calls) {
            EXPECT_EQ(of(k_record_fn + 24)[0].a[0], m);
            EXPECT_EQ(of(k_record_fn + 24)[0].a[1], k.handed);
        }
        EXPECT_EQ(SceneStage::mode_object.get(ctx(), k_owner), k.manager ? m : 0u);  // the manager stays
    }
}

TEST_F(SceneModeTest, GlideAndKeyValue) {
    u32 m = request(k_source, 2, 7);
    answers[k_ready] = 1;
    st<u32>(ctx(), k_source + 4108, 0x00C80000);
    st_f(ctx(), k_source + 4116, 0.0f);
    st_f(ctx(), 0x004B27A0, 0.5f);
    st<u16>(ctx(), k_source + 4124, 77);
    // Each step covers a quarter of the distance left to the target 8.0: 0 + 8 / 4 = 2.0, then 2 +
    // 6 / 4 = 3.5, then 3.5 + 4.5 / 4 = 4.625.
    const f32 xs[] = {2.0f, 3.5f, 4.625f};
    for (f32 x : xs) {
        step(1.5f);
        EXPECT_EQ(ld_f(ctx(), m + 4112 + 48), x);
        EXPECT_EQ(of(k_key).at(0).a[1], 77u);
        EXPECT_EQ(of(k_record_fn + 240).at(0).f[0], 1.5f);
    }
    // At 0.0 the key value was asked for on each step; 0.75 lies above the 0.5 stored at
    // 0x004B27A0, and the call is no longer made.
    st_f(ctx(), k_source + 4116, 0.75f);
    step(1.0f);
    EXPECT_TRUE(of(k_key).empty());
}

TEST_F(SceneModeTest, DestructorAndHoldFlags) {
    struct Row {
        u32 flags;
        bool root, freed;
    };
    // The root part is destroyed for each nonzero flags value here, but only 1 frees the block.
    // The low half of 0x10000 is 0, and that of 0xFFFFFFFF is -1 as a signed 16-bit value.
    const Row rows[] = {{0, false, false}, {1, true, true}, {0x10000, true, false}, {0xFFFFFFFF, true, false}};
    st<u32>(ctx(), 0x004C8A90 + 12, k_root_fn + 12);
    for (const Row& row : rows) {
        u32 m = 0x00C90000;
        st<u32>(ctx(), m + 256, m + 4176);
        // The destructor leaves an offset in this word, checked below, so it is put back to 0
        // before each row.
        st<u32>(ctx(), m + 4176 + 20, 0);
        st<u32>(ctx(), 0x004DDD90 + 12, k_record_fn + 12);
        st<u32>(ctx(), 0x004D0780 + 12, k_owner_fn + 12);
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00312090, 0u, m, row.flags), m);
        std::vector<u32> want{k_record_fn + 12, k_anim_dtor, k_owner_fn + 12, k_base_dtor};
        if (row.root) want.push_back(k_root_fn + 12);
        if (row.freed) want.push_back(k_free);
        EXPECT_EQ(order(), want) << row.flags;
        EXPECT_EQ(of(k_anim_dtor).at(0).a[1], 0xFFFFFFFFu);
        // The offset leads from the root part back to +4096: 4096 - 4176 = -80, compared as an
        // unsigned word.
        EXPECT_EQ(ld<u32>(ctx(), m + 4176 + 20), (u32)(m + 4096 - (m + 4176)));
    }
    EXPECT_EQ(call(ctx(), func_00312090, 0u, 0u, 1u), 0u);
    calls.clear();
    // The entry is given a pointer 288 bytes into the object, and the first call it makes must
    // carry the object's start.
    call(ctx(), func_00314F20, 0u, 0x00C90000u + 288, 0u);
    EXPECT_EQ(calls.front().a[0], 0x00C90000u);

    // Hold flags: either flag set tells the manager 1.
    SceneStage::mode_object.set(ctx(), k_owner, 0x00CA0000);
    st<u32>(ctx(), 0x00CA0000 + 276, k_record_table);
    struct Hold {
        GuestFunction fn;
        u8 flag;
        u32 told;
    };
    SceneStage::camera_request.set(ctx(), k_owner, 1);
    // The flags carry over from row to row, so the order matters. The first row clears the window
    // flag but the camera flag is still 1, giving 1; the second clears that too, giving 0; the
    // third changes nothing yet the manager is told again; the last sets the window flag, giving
    // 1.
    const Hold holds[] = {{func_00313B30, 0, 1}, {func_00313AD0, 0, 0}, {func_00313AD0, 0, 0}, {func_00313B30, 1, 1}};
    for (const Hold& h : holds) {
        calls.clear();
        call(ctx(), h.fn, 0u, k_owner, (u32)h.flag);
        ASSERT_EQ(of(k_record_fn + 196).size(), 1u);
        EXPECT_EQ(of(k_record_fn + 196)[0].a[1], h.told);
    }
    EXPECT_EQ(SceneStage::window_request.get(ctx(), k_owner), 1u);
    SceneStage::mode_object.set(ctx(), k_owner, 0);
    calls.clear();
    // Without a manager nobody is told, but the flag is still stored.
    call(ctx(), func_00313AD0, 0u, k_owner, 1u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(SceneStage::camera_request.get(ctx(), k_owner), 1u);
}

}  // namespace
}  // namespace sctest
