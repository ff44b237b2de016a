// The shadow stage's frame steps on a 4 x 4 ground of fake receivers: the ground set-up, the
// cells around a subject, the aim along the light (and the subjects it skips), the ready query
// and the two walks around the passes.
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002B9420);
GUEST_DECLARE_EU(func_002B9690);
GUEST_DECLARE_EU(func_002B9B00);
GUEST_DECLARE_EU(func_002B9BB0);
GUEST_DECLARE_EU(func_002B9C90);
GUEST_DECLARE_EU(func_002B9EA0);
}  // namespace guest

namespace fe_test {
namespace {

// The stage, the passes, the receivers and the subjects all share this one table, so a logged slot
// does not tell which kind of object was called. k_slot + 76 is a receiver's entry in the ground
// tests and a pass's entry in the last one; a[0] tells them apart.
constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_cell_flag = 0x0016BE30, k_cell_colour = 0x0016BE00, k_receiver_word = 0x001EF0E0, k_holder_flag = 0x0016B600,
              k_state = 0x00164EB0, k_cell_of = 0x001689D0, k_draw_state = 0x001419B0, k_key_index = 0x00151580,
              k_record = 0x00151560, k_scale = 0x002ACFD0, k_rebuild = 0x0015CEB0, k_base_ready = 0x001685F0;

// Builds a stage with a 4 x 4 grid of cells, a receiver in each, and two projectors, then runs one
// frame step at a time against faked callees. Subjects are left out of the set-up: a test makes
// them with subject() and stores them at stage + 428 or + 432, the words for projectors 0 and 1.
class ShadowFrameTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        fake({k_cell_flag, k_cell_colour, k_receiver_word, k_holder_flag, 0x0016B630, 0x0016B660, k_state, k_cell_of, k_draw_state,
              k_key_index, k_record, k_scale, k_rebuild, k_base_ready, 0x00163DC0, 0x002AD410, 0x00167F00, 0x00168280});
        // This fake does real arithmetic, since the aim builds the camera position from its
        // result: four floats scaled by f12 into the first argument. As all four are scaled, w is
        // too.
        on(k_scale, [](GuestContext* g) {
            for (u32 k = 0; k < 16; k += 4) st_f(g, arg<0>(g) + k, ld_f(g, arg<1>(g) + k) * g->fpr[12]);
            return arg<0>(g);
        });
        stage = mem(480);
        st<u32>(ctx(), stage + 56, k_vt);
        st<u16>(ctx(), stage + 288, 4);
        st<u16>(ctx(), stage + 290, 4);
        cells = mem(16 * 336);
        st<u32>(ctx(), stage + 300, cells);
        for (u32 c = 0; c < 16; ++c) {
            u32 r = mem(32);
            st<u32>(ctx(), r + 16, k_vt);
            st<u32>(ctx(), cells + 336 * c + 320, r);
        }
        holder = mem(32);
        st<u32>(ctx(), stage + 388, holder);
        // The projectors sit behind pointers at stage + 420, with their colour values in a
        // parallel array at + 436: 0.5 for the first and 1.5 for the second. The halfword at + 418
        // is their count.
        for (u32 i = 0; i < 2; ++i) {
            u32 p = mem(24);
            st<u32>(ctx(), p + 4, 0x00A00000 + i);  // texture
            u32 pass = mem(1024);
            st<u32>(ctx(), pass + 176, k_vt);
            st<u32>(ctx(), p + 8, pass);
            st<u32>(ctx(), p + 12, 0x00B00000 + i);  // shadow node
            st<u32>(ctx(), stage + 420 + 4 * i, p);
            st_f(ctx(), stage + 436 + 4 * i, 0.5f + i);
        }
        st<u16>(ctx(), stage + 418, 2);
    }
    // Cells are stored row by row along x, so (3, 1) is index 1 * 4 + 3 = 7.
    u32 cell(u32 x, u32 z) { return cells + 336 * (z * 4 + x); }
    u32 pass(u32 i) { return ld<u32>(ctx(), ld<u32>(ctx(), stage + 420 + 4 * i) + 8); }
    // The cells whose slot was switched on (flag 0) for a slot, as (x, z).
    std::vector<std::pair<u32, u32>> lit(u32 slot) {
        // The index is recovered from the cell's address, and the order of the calls is kept, so
        // comparing the result also checks the order in which cells are lit.
        std::vector<std::pair<u32, u32>> out;
        for (const Call& c : calls_to(k_cell_flag))
            if (c.a[1] == 0 && c.a[2] == slot) out.push_back({(c.a[0] - cells) / 336 % 4, (c.a[0] - cells) / 336 / 4});
        return out;
    }
    // A subject whose model's position record holds `pos`.
    u32 subject(f32 x, f32 y, f32 z) {
        u32 s = mem(1024), m = mem(1024), rec = mem(288);
        st<u32>(ctx(), s + 276, k_vt);
        st<u32>(ctx(), s + 912, m);
        u32 root = mem(32);
        st<u32>(ctx(), root + 16, k_vt);
        st<u32>(ctx(), m + 256, root);
        st_f(ctx(), rec + 112, x);
        st_f(ctx(), rec + 116, y);
        st_f(ctx(), rec + 120, z);
        st_f(ctx(), rec + 124, 1.0f);
        // Filed under the model's address, because the k_record fake looks the record up by its
        // first argument.
        records[m] = rec;
        return s;
    }
    u32 stage = 0, cells = 0, holder = 0;
    std::map<u32, u32> records;
};

TEST_F(ShadowFrameTest, GroundIsHandedTheProjectorsOnceTheStageHasStarted) {
    // Set-up needs both a base that has finished starting and a ready byte still 0; the third row
    // shows that it does not run twice.
    struct Case {
        u32 state;  // what the base answers: 1 while starting
        u8 ready_before;
        bool sets_up;
    } cases[] = {{1, 0, false}, {0, 0, true}, {0, 1, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        st<u8>(ctx(), stage + 416, c.ready_before);
        // Bit 8 is set in every answer, so a test of the whole word would take 0x100 for still
        // starting, and the step must return only the low byte.
        on(k_state, [c](GuestContext*) { return c.state | 0x100; });  // the low byte counts
        EXPECT_EQ(run(ctx(), func_002B9EA0, stage), c.state);
        EXPECT_EQ(ld<u8>(ctx(), stage + 416), c.sets_up || c.ready_before ? 1u : 0u);
        auto given = calls_to(k_slot + 76);
        // 16 cells for each of 2 projectors.
        ASSERT_EQ(given.size(), c.sets_up ? 32u : 0u);
        if (!c.sets_up) continue;
        EXPECT_EQ(given[0].a[0], ld<u32>(ctx(), cell(0, 0) + 320));
        EXPECT_EQ(given[0].a[1], 0x00A00000u);
        EXPECT_EQ(given[31].a[1], 0x00A00001u);
        EXPECT_EQ(given[31].a[2], 1u);
        // Call 16 already belongs to projector 1, so the walk takes all cells of one projector
        // before the next. With the cells outside, it would still be projector 0, at cell 8.
        EXPECT_EQ(calls_to(k_receiver_word)[16].a[1], pass(1) + 1280);
        EXPECT_EQ(calls_to(k_cell_flag).size(), 32u);
        EXPECT_EQ(calls_to(k_cell_flag)[0].a[1], 1u);  // off
        EXPECT_EQ(calls_to(k_holder_flag).size(), 2u);
    }
}

TEST_F(ShadowFrameTest, ASubjectLightsTheCellsAroundItInsideTheGrid) {
    // The subject's cell and its eight neighbours, less those outside the grid: 4 remain in a
    // corner, 9 inside. The order is the centre, the straight neighbours, then the diagonals.
    struct Case {
        u16 cx, cz;
        std::vector<std::pair<u32, u32>> cells;
    } cases[] = {
        {0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {2, 1, {{2, 1}, {2, 2}, {2, 0}, {3, 1}, {1, 1}, {3, 2}, {1, 0}, {3, 0}, {1, 2}}},
        {3, 3, {{3, 3}, {3, 2}, {2, 3}, {2, 2}}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        on(k_cell_of, [c](GuestContext* g) {
            st<u16>(g, arg<2>(g), c.cx);
            st<u16>(g, arg<3>(g), c.cz);
            return 0u;
        });
        run(ctx(), func_002B9690, stage, mem(16), 1u);
        EXPECT_EQ(lit(1), c.cells) << c.cx << "," << c.cz;
        EXPECT_EQ(calls_to(k_slot + 76).size(), c.cells.size());
        auto colour = calls_to(k_cell_colour);
        ASSERT_EQ(colour.size(), c.cells.size());
        // The value comes from the slot's own entry at stage + 436 + 4 * 1, which SetUp made 0.5 +
        // 1.
        EXPECT_FLOAT_EQ(colour[0].f12, 1.5f);
        EXPECT_EQ(colour[0].a[1], 1u);
        auto h = calls_to(k_holder_flag);
        ASSERT_EQ(h.size(), 1u);
        // The holder's flag has the same sense as the cells': 0 is on.
        EXPECT_EQ(h[0].a[1], 0u);
    }
}

TEST_F(ShadowFrameTest, AimPutsTheCameraFarAlongTheLight) {
    // The light vector, with w at 1 just like the position's. Scaling and adding all four would
    // give a w of 10001, but the eye must come out with 1.
    st_f(ctx(), stage + 448, 0.0f);
    st_f(ctx(), stage + 452, 0.0f);
    st_f(ctx(), stage + 456, -1.0f);
    st_f(ctx(), stage + 460, 1.0f);
    u32 s = subject(10.0f, 0.0f, 0.0f);
    st<u32>(ctx(), stage + 428, s);
    on(k_draw_state, [](GuestContext*) { return 1u; });
    on(k_key_index, [](GuestContext*) { return 3u; });
    on(k_record, [this](GuestContext* g) { return records[arg<0>(g)]; });
    on(k_cell_of, [](GuestContext* g) {
        st<u16>(g, arg<2>(g), 1);
        st<u16>(g, arg<3>(g), 1);
        return 0u;
    });
    run(ctx(), func_002B9420, stage);
    u32 q = pass(0);
    // The target is the subject's position and the eye is that position plus 10000 times the
    // light: z = 0 + 10000 * -1.
    const f32 eye[4] = {10.0f, 0.0f, -10000.0f, 1.0f}, target[4] = {10.0f, 0.0f, 0.0f, 1.0f};
    for (u32 k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(ld_f(ctx(), q + 800 + 4 * k), eye[k]) << k;
        EXPECT_FLOAT_EQ(ld_f(ctx(), q + 816 + 4 * k), target[k]) << k;
    }
    // One rebuild for two projectors, since only the first has a subject.
    ASSERT_EQ(calls_to(k_rebuild).size(), 1u);
    EXPECT_EQ(calls_to(k_rebuild)[0].a[0], q + 784);
    ASSERT_EQ(calls_to(k_record).size(), 1u);
    // The index answered by k_key_index is what selects the position record.
    EXPECT_EQ(calls_to(k_record)[0].a[1], 3u);
    EXPECT_EQ(calls_to(k_cell_flag).size(), 32u + 9u);  // every slot off, then the subject's cells on
}

TEST_F(ShadowFrameTest, AimSkipsSubjectsThatCannotCastAShadow) {
    // Each round breaks one condition and keeps the others good, so the missing aim can be put
    // down to that condition alone.
    enum Skip { no_model, not_drawn, hidden, no_record, no_projectors };
    for (Skip why : {no_model, not_drawn, hidden, no_record, no_projectors}) {
        g_calls.clear();
        u32 s = subject(1.0f, 0.0f, 1.0f);
        if (why == no_model) st<u32>(ctx(), s + 912, 0);
        st<u32>(ctx(), stage + 428, s);
        st<u32>(ctx(), stage + 432, 0);
        st<u16>(ctx(), stage + 418, why == no_projectors ? 0 : 2);
        on(k_draw_state, [why](GuestContext*) { return why == not_drawn ? 2u : 1u; });
        on(k_slot + 32, [why](GuestContext*) { return why == hidden ? 1u : 0u; });
        // 0xFFFF means there is no record, and k_record must then not be asked at all.
        on(k_key_index, [why](GuestContext*) { return why == no_record ? 0xFFFFu : 0u; });
        on(k_record, [this](GuestContext* g) { return records[arg<0>(g)]; });
        run(ctx(), func_002B9420, stage);
        EXPECT_TRUE(calls_to(k_rebuild).empty()) << why;
        EXPECT_TRUE(lit(0).empty()) << why;
        // Switching the slots off comes before the subjects are looked at, so a skipped subject
        // still costs the 32 cell calls and 2 holder calls. Only a projector count of 0 removes
        // them.
        EXPECT_EQ(calls_to(k_cell_flag).size(), why == no_projectors ? 0u : 32u) << why;
        EXPECT_EQ(calls_to(k_holder_flag).size(), why == no_projectors ? 0u : 2u) << why;
        // This call is made once whatever happens to the subjects, even with no projectors.
        EXPECT_EQ(calls_to(0x00163DC0).size(), 1u);
        if (why == no_record) { EXPECT_TRUE(calls_to(k_record).empty()); }
    }
    st<u32>(ctx(), stage + 428, 0);
}

TEST_F(ShadowFrameTest, ReadyAndTheWalksAroundThePasses) {
    u32 s = subject(0, 0, 0);
    // Only projector 1 gets a subject; the empty word of projector 0 must neither hold back
    // readiness nor lead to a call.
    st<u32>(ctx(), stage + 432, s);
    st<u32>(ctx(), s + 256, 0x00CC0000);
    // Both answers must be nonzero in the low byte: 0x100 and 0x200 count as not ready.
    struct Case {
        u32 base, subject_ready, want;
    } cases[] = {{1, 1, 1}, {0x100, 1, 0}, {1, 0x200, 0}};
    for (const Case& c : cases) {
        on(k_base_ready, [c](GuestContext*) { return c.base; });
        on(k_slot + 28, [c](GuestContext*) { return c.subject_ready; });
        EXPECT_EQ(run(ctx(), func_002B9B00, stage), c.want);
    }
    // Both passes receive this float as an integer, cut and not rounded: 3.9 arrives as 3.
    st_f(ctx(), 0x004B79C8, 3.9f);
    // The two walks react to opposite states: the first calls slot 24 with the shadow node when
    // the draw state is 1, the second calls slot 20 with it when the state is 0. The calls on the
    // passes themselves come twice in either state, once for each projector.
    for (u32 drawn : {1u, 0u}) {
        g_calls.clear();
        on(k_draw_state, [drawn](GuestContext*) { return drawn; });
        run(ctx(), func_002B9BB0, stage);
        EXPECT_EQ(calls_to(k_slot + 68).size(), 2u);
        auto before = calls_to(k_slot + 24);
        ASSERT_EQ(before.size(), drawn ? 1u : 0u);
        if (drawn) { EXPECT_EQ(before[0].a[1], 0x00B00001u); }
        g_calls.clear();
        run(ctx(), func_002B9C90, stage);
        auto after = calls_to(k_slot + 20);
        ASSERT_EQ(after.size(), drawn ? 0u : 1u);
        if (!drawn) { EXPECT_EQ(after[0].a[1], 0x00B00001u); }
        auto depth = calls_to(k_slot + 76);
        ASSERT_EQ(depth.size(), 2u);
        EXPECT_EQ(depth[1].a[0], pass(1));
        EXPECT_EQ(depth[1].a[1], 3u);
        EXPECT_EQ(calls_to(k_slot + 64).size(), 2u);
    }
}

}  // namespace
}  // namespace fe_test
