// The flicker and sheet-cycle sprites: the set-ups' element calls, one step per interval passed,
// the flicker's scale within 5 %, the sheet's cells and sizes, the setters, the releases and
// their entries, and the mended fault of an update after a release.
#include "tests/guest/particle_emitters/emitter_test.h"

namespace emitter_test {
namespace {

namespace FS = FlickerSprite;
namespace SC = SheetCycleSprite;
namespace SE = SpriteElementSlots;

constexpr u32 kOwner = 0x00D00000;

// Fixture for the flicker and the sheet cycle, whose common fields (element, timer, interval) lie
// at the same offsets, so FS accessors also serve the sheet tests. No constructor runs here, so
// the tables and the interval are written by hand.
class FlickerSpritesTest : public EmitterTest {
protected:
    u32 obj = 0, colour = 0;

    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(1248);
        colour = mem(16);
        element_vector(ctx(), colour, 1.0f, 0.8f, 0.6f, 0.35f);
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + FS::element_part, table(2));
        FS::interval.set(ctx(), obj, 4.0f);  // as the constructors leave it
        on(0x001ED930, [](GuestContext* c) {
            FS::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        camera_maths(448.0f);
    }
    // Cells start at texel (0, 64), eight to a row, and the sprite is drawn at scale 10. With the
    // default 15 frames the second row is one cell short.
    void sheet(u32 cw, u32 ch, u32 frames = 15) {
        run(ctx(), func_001D8070, obj, colour, 0u, 64u, cw, ch, 8u, frames, 10.0f);
    }
    // The first diagonal entry of the local matrix. It equals the scale as long as the matrix
    // holds no turn.
    f32 scale() { return ld_f(ctx(), obj + BillboardDrawable::local_matrix); }
    // Picks out the calls made through the element's table, in the order they happened, by taking
    // the address range from the start of table 2 up to table 3.
    std::vector<Call> element_calls() {
        std::vector<Call> out;
        for (const Call& c : g_calls)
            if (c.address >= slot(2, 0) && c.address < slot(3, 0)) out.push_back(c);
        return out;
    }
};

TEST_F(FlickerSpritesTest, FlickerSetUpConfiguresAndLinksItsElement) {
    run(ctx(), func_001D7E20, obj, colour, 129u, 1u, 126u, 126u, 30.0f);
    u32 e = obj + FS::element_part;
    EXPECT_EQ(FS::element.get(ctx(), obj), e);
    EXPECT_FLOAT_EQ(FS::base.get(ctx(), obj), 30.0f);
    EXPECT_FLOAT_EQ(vec(obj + FS::colour, 3), 0.35f);
    auto calls = element_calls();
    // Exactly these five calls in this order: the element is initialised before it is configured,
    // and the commit comes after the colour, size and cell are in.
    ASSERT_EQ(calls.size(), 5u);
    const u32 slots[5] = {SE::slot_init, SE::slot_colour, SE::slot_size, SE::slot_cell, SE::slot_commit};
    for (u32 k = 0; k < 5; ++k) {
        EXPECT_EQ(calls[k].address, slot(2, slots[k]));
        EXPECT_EQ(calls[k].a[0], e);
    }
    // The element gets a colour of its own, with 0.5 as third component, and not the 0.6 that was
    // passed in. The passed colour is kept in the object and goes out through the object's colour
    // slot instead.
    EXPECT_FLOAT_EQ(vec(calls[1].a[1], 2), 0.5f);
    // The element stays a unit square. The 30 is kept as base and reaches the picture through the
    // local matrix.
    EXPECT_FLOAT_EQ(calls[2].f[0], 1.0f);
    EXPECT_FLOAT_EQ(calls[2].f[1], 1.0f);
    EXPECT_EQ(calls[3].a[1], 129u);
    EXPECT_EQ(calls[3].a[4], 126u);
    Call link = calls_to(0x002A27F0).at(0);
    EXPECT_EQ(link.a[0], kOwner);
    EXPECT_EQ(link.a[1], e);
    EXPECT_EQ(calls_to(slot(0, ParticleEmitter::slot_colour)).at(0).a[1], obj + FS::colour);
}

// The timer gains dt and a step is taken when it exceeds the interval of 4, which is then
// subtracted once. A step sets the scale to base x (0.95 + 0.1 r), so the draws 0, 1 and 0.5 give
// 28.5, 31.5 and 30. The first row leaves the scale at 0 because neither the set-up nor the
// restart writes the matrix, and because no draw is used up without a step.
TEST_F(FlickerSpritesTest, FlickerStepsOncePerPassedIntervalWithinFivePercent) {
    run(ctx(), func_001D7E20, obj, colour, 0u, 0u, 32u, 32u, 30.0f);
    run(ctx(), func_001D7DC0, obj, 1u, 2u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 2u);
    random_values({0u, 0xFFFFFFFFu, 0x80000000u});
    const struct {
        f32 dt, timer, scale;
    } cases[] = {
        {4.0f, 4.0f, 0.0f},       // equal to the interval: no step
        {0.5f, 0.5f, 28.5f},      // 0.95 x base
        {10.0f, 6.5f, 31.5f},     // one step however large dt is: 1.05 x base
        {0.0f, 2.5f, 30.0f},      // the rest worked off in a later call
    };
    for (auto c : cases) {
        EXPECT_EQ(run(ctx(), func_001D7CB0, obj, c.dt), 0u);
        EXPECT_FLOAT_EQ(FS::timer.get(ctx(), obj), c.timer);
        EXPECT_FLOAT_EQ(scale(), c.scale) << c.dt;
    }
    // The third diagonal entry follows the scale as well, while the last row stays (0, ..., 1): a
    // step scales the sprite without moving it.
    EXPECT_FLOAT_EQ(ld_f(ctx(), obj + BillboardDrawable::local_matrix + 40), 30.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), obj + BillboardDrawable::local_matrix + 60), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), obj + BillboardDrawable::local_matrix + 48), 0.0f);
    // The setter changes base alone here. The matrix takes up a new base at a later step.
    run(ctx(), func_001D7BE0, obj, 12.0f);
    EXPECT_FLOAT_EQ(FS::base.get(ctx(), obj), 12.0f);
}

// Both sides are divided by the longer one, so a 64 x 32 cell becomes 1 x 0.5 and a 32 x 64 cell
// 0.5 x 1. The scale of 10 is in the matrix straight after the set-up, unlike the flicker, which
// waits for its first step.
TEST_F(FlickerSpritesTest, SheetSetUpKeepsTheCellAspectWithTheLongerSideOne) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    const struct {
        u32 cw, ch;
        f32 w, h;
    } cases[] = {{32, 32, 1.0f, 1.0f}, {64, 32, 1.0f, 0.5f}, {32, 64, 0.5f, 1.0f}};
    for (auto c : cases) {
        g_calls.clear();
        sheet(c.cw, c.ch);
        Call size = calls_to(slot(2, SE::slot_size)).at(0);
        EXPECT_FLOAT_EQ(size.f[0], c.w) << c.cw << "x" << c.ch;
        EXPECT_FLOAT_EQ(size.f[1], c.h);
        Call cell = calls_to(slot(2, SE::slot_cell)).at(0);
        EXPECT_EQ(cell.a[1], 0u);
        EXPECT_EQ(cell.a[2], 64u);
        EXPECT_EQ(cell.a[3], c.cw);
        EXPECT_FLOAT_EQ(scale(), 10.0f);
        EXPECT_EQ(SC::frames.get(ctx(), obj), 15u);
    }
}

TEST_F(FlickerSpritesTest, SheetStepsThroughTheCellsRowByRowAndWraps) {
    sheet(32, 32);
    run(ctx(), func_001D8010, obj, 0u, 0u);
    // Starts at 6 so that the three steps cross the end of a row of eight. Frame 7 is column 7,
    // row 0: x = 7 x 32 = 224, y = 64. Frame 8 is column 0, row 1: x = 0, y = 64 + 32 = 96.
    SC::frame.set(ctx(), obj, 6);
    const struct {
        u32 frame, x, y;
    } cases[] = {{7, 224, 64}, {8, 0, 96}, {9, 32, 96}};
    for (auto c : cases) {
        g_calls.clear();
        // Set just above the interval, so an update with dt 0 takes one step and leaves 0.5.
        FS::timer.set(ctx(), obj, 4.5f);
        EXPECT_EQ(run(ctx(), func_001D7F50, obj, 0.0f), 0u);
        EXPECT_EQ(SC::frame.get(ctx(), obj), c.frame);
        Call cell = calls_to(slot(2, SE::slot_cell)).at(0);
        EXPECT_EQ(cell.a[1], c.x) << c.frame;
        EXPECT_EQ(cell.a[2], c.y);
        EXPECT_FLOAT_EQ(FS::timer.get(ctx(), obj), 0.5f);
    }
    // Frame 14 is the last of 15; the step makes 15 % 15 = 0.
    SC::frame.set(ctx(), obj, 14);
    FS::timer.set(ctx(), obj, 4.5f);
    run(ctx(), func_001D7F50, obj, 0.0f);
    EXPECT_EQ(SC::frame.get(ctx(), obj), 0u);
    // No frames: the EE's division by 0 leaves the dividend, so the frame keeps counting.
    SC::frames.set(ctx(), obj, 0);
    SC::frame.set(ctx(), obj, 20);
    FS::timer.set(ctx(), obj, 4.5f);
    run(ctx(), func_001D7F50, obj, 0.0f);
    EXPECT_EQ(SC::frame.get(ctx(), obj), 21u);
    run(ctx(), func_001D8010, obj, 0u, 0u);
    EXPECT_EQ(SC::frame.get(ctx(), obj), 0u);
}

// The four fractions are multiplied by 256 and passed as integers: 0.5 becomes 128 and 1.0 becomes
// 256. A negative extent keeps its sign, so -0.5 arrives as -128 and is neither clamped nor
// wrapped. The commit has to follow for the new rectangle, with no second initialisation.
TEST_F(FlickerSpritesTest, TexelRectangleFromFractionsOfTwoHundredFiftySix) {
    run(ctx(), func_001D7E20, obj, colour, 0u, 0u, 32u, 32u, 30.0f);
    u32 rect = mem(16);
    element_vector(ctx(), rect, 0.5f, 0.25f, 1.0f, -0.5f);
    g_calls.clear();
    run(ctx(), func_001D7BF0, obj, rect);
    auto calls = element_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].address, slot(2, SE::slot_texels));
    EXPECT_EQ(calls[0].a[1], 128u);
    EXPECT_EQ(calls[0].a[2], 64u);
    EXPECT_EQ(calls[0].a[3], 256u);
    EXPECT_EQ((s32)calls[0].a[4], -128);
    EXPECT_EQ(calls[1].address, slot(2, SE::slot_commit));
}

// The last two cases enter with an address 144 or 688 bytes inside the object and have to step
// back by that amount. Entered with obj + 688, the release must still unlink obj + element_part
// and hand obj itself to 0x001ED910.
TEST_F(FlickerSpritesTest, ReleasesAndTheirEntriesUnlinkTheElementOnce) {
    const struct {
        GuestFunction release;
        u32 by;
    } cases[] = {{func_001D7DE0, 0}, {func_001D8030, 0}, {func_001CA2B0, 144}, {func_001CA2D0, 688}};
    for (auto c : cases) {
        // Set up afresh for each case, since the previous release cleared the element pointer.
        sheet(32, 32);
        g_calls.clear();
        run(ctx(), c.release, obj + c.by);
        Call unlink = calls_to(0x002A27A0).at(0);
        EXPECT_EQ(unlink.a[1], obj + FS::element_part);
        EXPECT_EQ(FS::element.get(ctx(), obj), 0u);
        EXPECT_EQ(calls_to(0x001ED910).at(0).a[0], obj);
        g_calls.clear();
        run(ctx(), c.release, obj + c.by);
        // The first release leaves element at 0, so the second finds nothing to unlink and one
        // call remains.
        EXPECT_EQ(g_calls.size(), 1u);
    }
    // An update after the release advances the frame but gives no cell to address 0.
    FS::timer.set(ctx(), obj, 4.5f);
    g_calls.clear();
    run(ctx(), func_001D7F50, obj, 0.0f);
    EXPECT_EQ(SC::frame.get(ctx(), obj), 1u);
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace emitter_test

namespace emitter_test {
namespace {

namespace FB = FlipbookSprite;

// The flipbook sprite: the same sheet stepping on a NodeDrawable with its element at +624.
class FlipbookTest : public EmitterTest {
protected:
    u32 obj = 0, colour = 0;

    // Same preparation as for the flicker, but with the flipbook's own offsets, as its element
    // lies elsewhere in the object.
    void SetUp() override {
        EmitterTest::SetUp();
        obj = mem(1184);
        colour = mem(16);
        element_vector(ctx(), colour, 1.0f, 1.0f, 1.0f, 1.0f);
        st<u32>(ctx(), obj + 8, table(0));
        st<u32>(ctx(), obj + FB::element_part, table(2));
        FB::interval.set(ctx(), obj, 4.0f);
        on(0x001ED930, [](GuestContext* c) {
            FB::render_owner.set(c, arg<0>(c), kOwner);
            return 0u;
        });
        camera_maths(448.0f);
    }
    // Takes the latest cell call because the set-up makes one too. At least one must have been
    // recorded since g_calls was last cleared.
    Call cell() { return calls_to(slot(2, SpriteElementSlots::slot_cell)).back(); }
};

TEST_F(FlipbookTest, SetUpShowsTheFirstCellAndTheStartPicksARandomFrame) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    run(ctx(), func_001D7980, obj, colour, 0u, 64u, 32u, 32u, 8u, 15u, 2.0f);
    u32 e = obj + FB::element_part;
    EXPECT_EQ(FB::element.get(ctx(), obj), e);
    Call size = calls_to(slot(2, SpriteElementSlots::slot_size)).at(0);
    EXPECT_FLOAT_EQ(size.f[0], 1.0f);
    EXPECT_FLOAT_EQ(size.f[1], 1.0f);
    EXPECT_EQ(cell().a[2], 64u);
    EXPECT_EQ(calls_to(0x002A27F0).at(0).a[1], e);
    EXPECT_EQ(calls_to(slot(0, ParticleEmitter::slot_colour)).at(0).a[1], obj + FB::colour);
    EXPECT_FLOAT_EQ(ld_f(ctx(), obj + BillboardDrawable::local_matrix), 2.0f);
    // The object reports its set-up done after the first call of 0x00106578, not before it.
    EXPECT_GT(first(slot(0, ParticleEmitter::slot_setup_done)), first(0x00106578));
    random_values({37u});
    g_calls.clear();
    run(ctx(), func_001D78E0, obj, 1u, 2u);
    // The raw random number is reduced modulo the frame count, 37 % 15 = 7, and not scaled as a
    // fraction. No cell is sent at the start, so the element keeps its old cell until the first
    // step.
    EXPECT_EQ(FB::frame.get(ctx(), obj), 37u % 15);
    EXPECT_EQ(count(slot(2, SpriteElementSlots::slot_cell)), 0u);
    EXPECT_EQ(calls_to(0x001ED6F0).at(0).a[2], 2u);
}

// The timer carries over between calls: 4 + 0.5 leaves 0.5, then 0.5 + 10 leaves 6.5 and 6.5 + 10
// leaves 12.5. A large dt therefore builds up a backlog and does not skip frames.
TEST_F(FlipbookTest, UpdateAdvancesOneCellPerPassedIntervalAndWraps) {
    run(ctx(), func_001D7980, obj, colour, 0u, 64u, 32u, 32u, 8u, 15u, 1.0f);
    FB::frame.set(ctx(), obj, 6);
    EXPECT_EQ(run(ctx(), func_001D7820, obj, 4.0f), 0u);  // equal to the interval: nothing
    EXPECT_EQ(FB::frame.get(ctx(), obj), 6u);
    const struct {
        u32 frame, u, v;
        f32 timer;
    } cases[] = {{7, 224, 64, 0.5f}, {8, 0, 96, 6.5f}, {9, 32, 96, 12.5f}};
    f32 dt = 0.5f;
    for (auto c : cases) {
        EXPECT_EQ(run(ctx(), func_001D7820, obj, dt), 0u);
        dt = 10.0f;
        EXPECT_EQ(FB::frame.get(ctx(), obj), c.frame);
        EXPECT_EQ(cell().a[1], c.u);
        EXPECT_EQ(cell().a[2], c.v);
        EXPECT_FLOAT_EQ(FB::timer.get(ctx(), obj), c.timer);
    }
    FB::frame.set(ctx(), obj, 14);
    // The 12.5 left over is still above the interval, so a dt of 0 is enough for a step, from 14
    // round to 0.
    run(ctx(), func_001D7820, obj, 0.0f);
    EXPECT_EQ(FB::frame.get(ctx(), obj), 0u);
    g_calls.clear();
    run(ctx(), func_001D7940, obj);
    EXPECT_EQ(calls_to(0x002A27A0).at(0).a[1], obj + FB::element_part);
    EXPECT_EQ(FB::element.get(ctx(), obj), 0u);
}

}  // namespace
}  // namespace emitter_test
