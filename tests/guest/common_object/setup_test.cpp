// The factory classes' set-up and clear methods: the parts they append and release in order, the
// values they hand their parts, the continuation entries, the heap-held emitter parts and the
// message methods.
#include "tests/guest/common_object/co26_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0017FC50);
GUEST_DECLARE_EU(func_0017FDB0);
GUEST_DECLARE_EU(func_00181120);
GUEST_DECLARE_EU(func_001812E0);
GUEST_DECLARE_EU(func_001814A0);
GUEST_DECLARE_EU(func_00181540);
GUEST_DECLARE_EU(func_00181610);
GUEST_DECLARE_EU(func_001816C0);
GUEST_DECLARE_EU(func_001817E0);
GUEST_DECLARE_EU(func_00181EE0);
GUEST_DECLARE_EU(func_00182360);
GUEST_DECLARE_EU(func_00182640);
GUEST_DECLARE_EU(func_00182580);
GUEST_DECLARE_EU(func_001828B0);
GUEST_DECLARE_EU(func_00182980);
GUEST_DECLARE_EU(func_00183780);
GUEST_DECLARE_EU(func_001837C0);
GUEST_DECLARE_EU(func_001838A0);
GUEST_DECLARE_EU(func_00183980);
GUEST_DECLARE_EU(func_00183A20);
GUEST_DECLARE_EU(func_00183B00);
GUEST_DECLARE_EU(func_00183BE0);
GUEST_DECLARE_EU(func_00183D30);
GUEST_DECLARE_EU(func_00183E80);
GUEST_DECLARE_EU(func_00184080);
GUEST_DECLARE_EU(func_00181270);
GUEST_DECLARE_EU(func_00181720);
GUEST_DECLARE_EU(func_00181E60);
GUEST_DECLARE_EU(func_00182540);
GUEST_DECLARE_EU(func_00183CC0);
GUEST_DECLARE_EU(func_00183E10);
GUEST_DECLARE_EU(func_00184020);
GUEST_DECLARE_EU(func_00182310);
GUEST_DECLARE_EU(func_00182E30);
GUEST_DECLARE_EU(func_00183420);
GUEST_DECLARE_EU(func_00182B10);
GUEST_DECLARE_EU(func_00182AB0);
GUEST_DECLARE_EU(func_00183380);
GUEST_DECLARE_EU(func_001829C0);
GUEST_DECLARE_EU(func_00182900);
GUEST_DECLARE_EU(func_001825C0);
}  // namespace guest

namespace {

using namespace guest;
using namespace co_test;

enum : u32 {
    COMMON_RESET = 0x001EAC90, EXT_RESET = 0x001ED2A0, EMITTER_RANGE = 0x001DA290, EMITTER_COLOURS = 0x001D9B90,
    RECORD_RANGES = 0x001DAC40, RANDOM = 0x00194460, ARRAY_NEW = 0x00102580, ARRAY_DELETE = 0x001022C0,
    HEAP_EMITTER_SETUP = 0x001D9540, EMITTER_MATRIX = 0x001D9000, BLEND_NORMAL = 0x001EA6C0,
    TEST_PRESET_DEPTH = 0x002B12E0,  // the depth test of the test-state presets
};

using Offsets = std::vector<u32>;

// One row for each set-up method. The parts are byte offsets from the object and serve twice: to
// place the test tables before the run and to compare with the list after it.
struct SetupCase {
    const char* name;
    GuestFunction setup;
    Offsets parts;  // in append order
};

// Other tests pick rows 8 (nine parts) and 9 (five parts) by index, so a new row belongs at the
// end.
const SetupCase k_setups[] = {
    {"two ext, id 35", func_0017FC50, {384, 1984}},
    {"two ext, ids 32 and 34", func_0017FDB0, {384, 1984}},
    {"common and ext", func_00181120, {384, 1792}},
    {"four ext and an emitter", func_001812E0, {384, 1984, 3584, 5184, 6784}},
    {"emitter manager", func_001814A0, {352}},
    {"ext 9 and 11", func_00181540, {384, 1984}},
    {"ext 6 and 7", func_00181610, {384, 1984}},
    {"ext 8 and 7", func_001816C0, {384, 1984}},
    {"nine parts", func_001817E0, {384, 1984, 3584, 5184, 6784, 8192, 9600, 11008, 12416}},
    {"five parts", func_00181EE0, {384, 1984, 3584, 4992, 6400}},
    {"mirrored pair", func_00182360, {384, 1792}},
    {"transformed pair", func_00182640, {384, 1792}},
    {"blended emitter", func_00182580, {352}},
    {"emitter with slot 288", func_001828B0, {352}},
    {"plain emitter", func_00182980, {352}},
    {"common 16", func_00183780, {384}},
    {"oriented 28, turned", func_001837C0, {384}},
    {"oriented 28, turned again", func_001838A0, {384}},
    {"oriented 28", func_00183980, {384}},
    {"oriented 27, turned", func_00183A20, {384}},
    {"oriented 27, turned again", func_00183B00, {384}},
    {"oriented 27", func_00183BE0, {384}},
    {"three emitters and records", func_00183D30, {352, 1552, 2752, 3392}},
    {"two emitters, records, manager", func_00183E80, {352, 1552, 2752, 3392}},
    {"emitter, records, manager", func_00184080, {352, 1552, 2192}},
};

class SetupTest : public Co26Test {
protected:
    // One size serves all classes. The largest has its last part at 12416, and the destruction
    // tests give that class 13200 bytes.
    static constexpr u32 k_bytes = 14000;
    // Lays out the object before a set-up runs. The set-up calls its parts through their tables,
    // so a part missing from the list would be called through a null table word.
    u32 object_for(const Offsets& parts) {
        u32 o = mem(k_bytes);
        st<u32>(ctx(), o + 144, OBJECT_TABLE);
        for (u32 p : parts) {
            st<u32>(ctx(), o + p + 8, PART_TABLE);
            st<u32>(ctx(), o + p + 96 + 8, PART_TABLE);  // the test packet's, for the presets' notification
        }
        return o;
    }
    u32 sp_before = 0;
    // Keeps the stack pointer from just before a run, so that the test can check that the method
    // gave back its whole frame.
    void keep_sp() { sp_before = reg(ctx(), SP); }
};

TEST_F(SetupTest, EverySetUpAppendsItsPartsInOrderAndLeavesTheStackAsItWas) {
    for (const SetupCase& c : k_setups) {
        SCOPED_TRACE(c.name);
        u32 o = object_for(c.parts);
        keep_sp();
        calls.clear();
        run(ctx(), c.setup, o);
        // The comparison covers order and number as well as the offsets, so a part appended twice
        // or too early fails.
        EXPECT_EQ(listed(o), c.parts);
        EXPECT_EQ(reg(ctx(), SP), sp_before);
        // The part list's reset comes first.
        ASSERT_FALSE(calls.empty());
    }
}

// Both classes keep the id at +1512 of each part. The first gives both parts 35, while the second
// gives them 32 and 34.
TEST_F(SetupTest, EntryIdsAndPartValues) {
    u32 o = object_for({384, 1984});
    run(ctx(), func_0017FC50, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 384 + 1512), 35u);
    EXPECT_EQ(ld<u32>(ctx(), o + 1984 + 1512), 35u);
    auto s328 = slot_calls(328);
    ASSERT_GE(s328.size(), 2u);
    // The first two calls of slot 328 both go to the part at +384, with 0.0 and then 1.5, so the
    // order of the calls matters and not just the last value.
    EXPECT_EQ(s328[0].a[0], o + 384);
    EXPECT_EQ(s328[0].f[0], 0.0f);
    EXPECT_EQ(s328[1].a[0], o + 384);
    EXPECT_EQ(s328[1].f[0], 1.5f);

    o = object_for({384, 1984});
    run(ctx(), func_0017FDB0, o);
    // These offsets count from the object: 1896 is 384 + 1512 and 3496 is 1984 + 1512. The flags
    // at 1716 and 3316 are both at +1332 of their part.
    EXPECT_EQ(ld<u32>(ctx(), o + 1896), 32u);
    EXPECT_EQ(ld<u32>(ctx(), o + 3496), 34u);
    EXPECT_EQ(ld<u8>(ctx(), o + 1716), 1);
    EXPECT_EQ(ld<u8>(ctx(), o + 3316), 1);
}

// Runs a full cycle on one object. Entries left over from the first round would show as more than
// four offsets at the end.
TEST_F(SetupTest, SetUpClearSetUpListsEachPartOnce) {
    u32 o = object_for({352, 1552, 2752, 3392});
    run(ctx(), func_00183D30, o);
    run(ctx(), func_00183CC0, o);
    EXPECT_TRUE(listed(o).empty());
    run(ctx(), func_00183D30, o);
    EXPECT_EQ(listed(o), (Offsets{352, 1552, 2752, 3392}));
}

struct ClearCase {
    const char* name;
    GuestFunction clear;
    Offsets released;
};

// The order in each row is the order of release, which here is also ascending by offset. The first
// row goes from 3584 to 6784 without 5184.
const ClearCase k_clears[] = {
    {"three of four ext and the emitter", func_00181270, {384, 1984, 3584, 6784}},
    {"nine parts", func_00181720, {384, 1984, 3584, 5184, 6784, 8192, 9600, 11008, 12416}},
    {"five parts", func_00181E60, {384, 1984, 3584, 4992, 6400}},
    {"pair", func_00182310, {384, 1792}},
    {"emitter", func_00182540, {352}},
    {"four particle parts", func_00183CC0, {352, 1552, 2752, 3392}},
    {"four particle parts again", func_00183E10, {352, 1552, 2752, 3392}},
    {"three particle parts", func_00184020, {352, 1552, 2192}},
};

TEST_F(SetupTest, EveryClearReleasesItsPartsInOrderThenEmptiesTheList) {
    for (const ClearCase& c : k_clears) {
        SCOPED_TRACE(c.name);
        u32 o = object_for(c.released);
        // The parts are appended directly through the list's own append function, so the clear
        // method is tested without running a set-up first.
        for (u32 p : c.released) run(ctx(), func_001B50F0, o, o + p);
        // Dropping the calls made so far leaves just those of the clear method for the slot 76
        // check.
        calls.clear();
        run(ctx(), c.clear, o);
        EXPECT_EQ(slot_parts(76, o), c.released);
        EXPECT_EQ(PartList::count.get(ctx(), o), 0);
    }
}

TEST_F(SetupTest, NinePartAndFivePartPlacement) {
    // Turn constants in small data: 0 except the one under test.
    u32 o = object_for(k_setups[8].parts);
    run(ctx(), func_001817E0, o);
    // The part at +384 gets no axis set; +3584 and +5184 do.
    EXPECT_EQ(ld<u8>(ctx(), o + 384 + 1504), 0);
    // The byte at +1504 is 1 once a part's axis has been set, and the axis itself is the vector at
    // +1488, whose x is checked below.
    EXPECT_EQ(ld<u8>(ctx(), o + 3584 + 1504), 1);
    EXPECT_EQ(ld<u8>(ctx(), o + 5184 + 1504), 1);
    EXPECT_EQ(ld_f(ctx(), o + 3584 + 1488), -1.0f);
    // The emitter's matrix is T(0, -10, 0).
    EXPECT_EQ(ld_f(ctx(), o + 12416 + 640 + 52), -10.0f);
    // The matrix starts at +640 of the emitter. Its first element is still 1.0, so the translation
    // came without a scale or a turn.
    EXPECT_EQ(ld_f(ctx(), o + 12416 + 640), 1.0f);
    // Slot +336 of +8192 with T(0, -5, 0); slot +340 four times with (0, -10, 0, 1).
    auto s336 = slot_calls(336);
    // Of the three calls, the first has to go to the part at +8192 and the last to the one at
    // +11008.
    ASSERT_EQ(s336.size(), 3u);
    EXPECT_EQ(s336[0].a[0], o + 8192);
    EXPECT_EQ(s336[2].a[0], o + 11008);
    EXPECT_EQ(slot_parts(340, o), (Offsets{384, 1984, 3584, 5184}));
}

TEST_F(SetupTest, EmitterRangesComeBeforeItsAppend) {
    // The bounds as the emitter sees them, and the part count then.
    std::vector<f32> bounds;
    // The start value -1 cannot be a real count, so the check also fails if the colour routine is
    // never called.
    s16 count_at_colours = -1;
    // Declared before the fakes because the colour fake captures it by reference; it must hold the
    // object's address by the time the set-up runs.
    u32 o = 0;
    fake_do(EMITTER_RANGE, [&bounds](GuestContext* c) {
        // The bounds are copied while the call runs, minimum first and maximum second, because the
        // vectors need not outlive the call.
        for (u32 i = 0; i < 4; ++i) bounds.push_back(ld_f(c, arg<1>(c) + 4 * i));
        for (u32 i = 0; i < 4; ++i) bounds.push_back(ld_f(c, arg<2>(c) + 4 * i));
    });
    fake_do(EMITTER_COLOURS, [&count_at_colours, &o](GuestContext* c) { count_at_colours = PartList::count.get(c, o); });
    o = object_for(k_setups[8].parts);
    run(ctx(), func_001817E0, o);
    EXPECT_EQ(bounds, (std::vector<f32>{-20.0f, -20.0f, -20.0f, 1.0f, 20.0f, 20.0f, 20.0f, 1.0f}));
    // When the colours are set, the eight other parts are already listed and the emitter is not;
    // its own append then makes nine.
    EXPECT_EQ(count_at_colours, 8);
    EXPECT_EQ(PartList::count.get(ctx(), o), 9);

    // Entered after step 12 with the bits of 12.0 in $a1: the frame as the full entry leaves it.
    bounds.clear();
    o = object_for(k_setups[9].parts);
    u32 sp0 = reg(ctx(), SP);
    // Builds by hand the 1152-byte frame that the skipped start of the method would have made. The
    // epilogue loads $s0, $s1 and $ra from the three slots filled below.
    u32 sp = sp0 - 1152;
    st<u64>(ctx(), sp + 1104, 0xAAAA);
    st<u64>(ctx(), sp + 1120, 0xBBBB);
    st<u64>(ctx(), sp + 1136, 0xCCCC);
    set_reg(ctx(), SP, sp);
    // From this entry on the method expects the object in $s0, so the register must be set as the
    // skipped part would have left it.
    set_reg(ctx(), S0, o);
    calls.clear();
    // The value in $a1 supplies the upper bound alone: the maximum becomes 12.0 on each axis while
    // the minimum stays at -20.0.
    run_at(ctx(), func_00181EE0, 0x00181EE0 + 0x320, o, f2w(12.0f));
    EXPECT_EQ(bounds, (std::vector<f32>{-20.0f, -20.0f, -20.0f, 1.0f, 12.0f, 12.0f, 12.0f, 1.0f}));
    EXPECT_TRUE(calls_to(COMMON_RESET).empty());  // steps 1 to 12 did not run
    // The earlier parts are absent because the steps that append them were skipped.
    EXPECT_EQ(listed(o), (Offsets{6400}));
    EXPECT_EQ(ld_f(ctx(), o + 6400 + 640 + 52), -10.0f);
    EXPECT_EQ(reg(ctx(), SP), sp0);
    EXPECT_EQ(reg64(ctx(), S0), 0xAAAAu);
    EXPECT_EQ(reg64(ctx(), S1), 0xBBBBu);
    EXPECT_EQ(reg64(ctx(), RA), 0xCCCCu);
}

TEST_F(SetupTest, OrientedSetUpsDirectionAxisAndTurn) {
    // This word holds the turn angle. It is zeroed first so that the turning set-ups also leave an
    // identity matrix.
    st_f(ctx(), 0x004FF86C, 0.0f);
    const GuestFunction all[] = {func_001837C0, func_001838A0, func_00183980, func_00183A20, func_00183B00, func_00183BE0};
    // Runs parallel to the array above: entry i is the id that set-up i has to store.
    const u32 ids[] = {28, 28, 28, 27, 27, 27};
    for (u32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        u32 o = object_for({384});
        // The check at the end of the loop reads 1.0 here for all six set-ups, including the two
        // that make no turn.
        put_identity(ctx(), o + 1792);
        keep_sp();
        run(ctx(), all[i], o);
        EXPECT_EQ(ld<u32>(ctx(), o + 1896), ids[i]);
        EXPECT_EQ(ld<u8>(ctx(), o + 384 + 1504), 1);
        // Both vectors belong to the part at +384, the direction at +1472 and the axis at +1488,
        // each with a w of 1.0.
        const f32 dir[4] = {0.0f, 1.0f, 0.0f, 1.0f}, axis[4] = {-1.0f, 0.0f, 0.0f, 1.0f};
        for (u32 k = 0; k < 4; ++k) {
            EXPECT_EQ(ld_f(ctx(), o + 384 + 1472 + 4 * k), dir[k]);
            EXPECT_EQ(ld_f(ctx(), o + 384 + 1488 + 4 * k), axis[k]);
        }
        EXPECT_EQ(ld_f(ctx(), o + 1792), 1.0f);  // angle 0 (or none): the identity stays
        EXPECT_EQ(reg(ctx(), SP), sp_before);
    }
    // A turn of pi/2 about Z into the second matrix.
    st_f(ctx(), 0x004FF86C, 1.5707964f);
    // No identity is written beforehand this time, so the matrix checked below is the work of the
    // set-up alone.
    u32 o = object_for({384});
    run(ctx(), func_001837C0, o);
    // Row 0 gets +sin in column 1 and row 1 gets -sin in column 0, the signs that co26_turn
    // produces with y false.
    EXPECT_NEAR(ld_f(ctx(), o + 1792 + 4), 1.0f, 1e-6f);
    EXPECT_NEAR(ld_f(ctx(), o + 1792 + 16), -1.0f, 1e-6f);
}

TEST_F(SetupTest, OrientedEntryStoresTheIdFromV0) {
    u32 o = object_for({384});
    // The 80-byte frame stands in for the one made by the skipped prologue. The epilogue takes $s1
    // from +16 and $ra from +32, as the last two checks confirm.
    u32 sp0 = reg(ctx(), SP), sp = sp0 - 80;
    st<u64>(ctx(), sp + 0, 0x10);
    st<u64>(ctx(), sp + 16, 0x20);
    st<u64>(ctx(), sp + 32, 0x30);
    set_reg(ctx(), SP, sp);
    set_reg(ctx(), S1, o);
    set_reg(ctx(), V0, 5);
    // Starts 0x20 bytes into the method, after the id was chosen. $v0 therefore decides what is
    // stored: 5 here, where the full entry stores 27.
    run_at(ctx(), func_00183BE0, 0x00183BE0 + 0x20, o + 384);
    EXPECT_EQ(ld<u32>(ctx(), o + 1896), 5u);
    EXPECT_EQ(listed(o), (Offsets{384}));
    EXPECT_EQ(reg(ctx(), SP), sp0);
    EXPECT_EQ(reg64(ctx(), S1), 0x20u);
    EXPECT_EQ(reg64(ctx(), RA), 0x30u);
}

TEST_F(SetupTest, MultiEmitterValuesAndItsEntry) {
    u32 o = object_for({352, 1552, 2752, 3392});
    run(ctx(), func_00183D30, o);
    auto r = calls_to(RECORD_RANGES);
    ASSERT_EQ(r.size(), 1u);
    // The six values are checked in the order of the float arguments, so two swapped ranges would
    // fail.
    const f32 want[6] = {10.0f, 30.0f, 4.0f, 8.0f, 0.2f, 2.0f};
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(r[0].f[i], want[i]);
    auto colours = calls_to(EMITTER_COLOURS);
    EXPECT_TRUE(colours.empty());

    o = object_for({352, 1552, 2192});
    run(ctx(), func_00184080, o);
    colours = calls_to(EMITTER_COLOURS);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].a[0], o + 2192);
    // The colours are read through the recorded pointers after the run, which works as long as
    // nothing has written to that memory since.
    EXPECT_EQ(ld_f(ctx(), colours[0].a[1] + 4), 0.45f);
    EXPECT_EQ(ld_f(ctx(), colours[0].a[2] + 4), 0.3f);

    // Entered at the delay slot of the colour call: the store, no call, the append, the epilogue.
    o = object_for({3392});
    u32 sp0 = reg(ctx(), SP), sp = sp0 - 96;
    st<u64>(ctx(), sp + 64, 0x64);
    st<u64>(ctx(), sp + 80, 0x80);
    set_reg(ctx(), SP, sp);
    set_reg(ctx(), S0, o);
    // The register holds the bits of a float, which the instruction at the entry stores at +56 of
    // the frame.
    set_reg(ctx(), V0, f2w(0.4f));
    calls.clear();
    // On MIPS the instruction in a delay slot runs together with the jump before it. Entering
    // right at that instruction performs the store without the call.
    run_at(ctx(), func_00183E80, 0x00183E80 + 0x180, 0u);
    EXPECT_EQ(ld_f(ctx(), sp + 56), 0.4f);
    EXPECT_TRUE(calls_to(EMITTER_COLOURS).empty());
    EXPECT_EQ(listed(o), (Offsets{3392}));
    EXPECT_EQ(reg(ctx(), SP), sp0);
    EXPECT_EQ(reg64(ctx(), S0), 0x64u);
    EXPECT_EQ(reg64(ctx(), RA), 0x80u);
}

TEST_F(SetupTest, TwoPartTransforms) {
    u32 o = object_for({384, 1792});
    run(ctx(), func_00182360, o);
    for (u32 node : {864u, 2272u}) {
        // A scale of 0.6 with z negated, which makes the mirror image. In the loop below i / 5
        // turns the diagonal elements 0, 5, 10 and 15 into the indexes 0 to 3.
        const f32 diag[4] = {0.6f, 0.6f, -0.6f, 1.0f};
        for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld_f(ctx(), o + node + 4 * i), i % 5 == 0 ? diag[i / 5] : 0.0f) << node << " " << i;
    }
    auto colour = slot_calls(344);
    ASSERT_EQ(colour.size(), 2u);
    auto s328 = slot_calls(328);
    ASSERT_EQ(s328.size(), 1u);
    EXPECT_EQ(s328[0].f[0], 7.0f);

    // Holds the angle of the second part's turn; zero makes the two matrices comparable element by
    // element.
    st_f(ctx(), 0x004FF870, 0.0f);
    o = object_for({384, 1792});
    std::vector<std::vector<f32>> got;
    // Each matrix is copied during its call, so the first stays available even if the method
    // builds the second in the same place.
    fake_do(PART_SLOT + 336, [&got](GuestContext* c) {
        std::vector<f32> m;
        for (u32 i = 0; i < 16; ++i) m.push_back(ld_f(c, arg<1>(c) + 4 * i));
        got.push_back(m);
    });
    run(ctx(), func_00182640, o);
    ASSERT_EQ(got.size(), 2u);
    // The translation is -1.0 and not -0.25, so the scale of 0.25 does not apply to it.
    const f32 first[16] = {0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.25f, 0, 0, -1.0f, 0, 1.0f};
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(got[0][i], first[i]) << i;
    EXPECT_EQ(got[1], got[0]);  // angle 0: the second part's matrix is the first's
}

// In both rows bytes is element + 16, the room the array takes in front of its single element. at0
// and at_max are the parameters expected for the smallest and the largest random word.
struct HeapCase {
    GuestFunction setup;
    u32 bytes, ctor, dtor, element;
    f32 at0, at_max;
    bool colour_only;
};

TEST_F(SetupTest, HeapEmitterPartsTakeTheirRandomParameter) {
    const HeapCase k[] = {{func_00182E30, 1296, 0x00182F20, 0x00182B50, 1280, 60.0f, 120.0f, true},
                          {func_00183420, 1280, 0x00183500, 0x00183030, 1264, 90.0f, 120.0f, false}};
    // The array construction: a zeroed element with the test tables.
    fake_do(ARRAY_NEW, [](GuestContext* c) {
        // The element starts 16 bytes into the block, and that address is what the fake returns.
        // The tables go in at +8 and at +104, the latter for the packet at +96.
        u32 e = arg<0>(c) + 16;
        for (u32 i = 0; i < arg<3>(c); i += 4) st<u32>(c, e + i, 0);
        st<u32>(c, e + 8, PART_TABLE);
        st<u32>(c, e + 104, PART_TABLE);
        ret(c, e);
    });
    for (const HeapCase& c : k) {
        // The two extremes of the random word test both ends of the range: 60 to 120 for the first
        // class and 90 to 120 for the second.
        for (u32 r : {0u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(r);
            u32 o = object_for({});
            result(RANDOM, r);
            calls.clear();
            run(ctx(), c.setup, o);
            auto a = calls_to(ARRAY_NEW);
            ASSERT_EQ(a.size(), 1u);
            EXPECT_EQ(a[0].a[1], c.ctor);
            EXPECT_EQ(a[0].a[2], c.dtor);
            EXPECT_EQ(a[0].a[3], c.element);
            EXPECT_EQ(a[0].a[4], 1u);
            // The object keeps the pointer that the array construction returned, not the start of
            // the allocated block.
            u32 part = ld<u32>(ctx(), o + 352);
            EXPECT_EQ(part, a[0].a[0] + 16);
            auto s = calls_to(HEAP_EMITTER_SETUP);
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(s[0].a[0], part);
            EXPECT_EQ(s[0].f[0], r == 0 ? c.at0 : c.at_max);
            // The colour-only preset on the part's test-state packet at +96, depth always passing.
            auto depth = calls_to(TEST_PRESET_DEPTH);
            // Just the first class applies the colour-only preset, so for the second the record
            // must hold no such call.
            ASSERT_EQ(depth.size(), c.colour_only ? 1u : 0u);
            if (c.colour_only) {
                EXPECT_EQ(depth[0].a[0], part + 96);
                EXPECT_EQ(depth[0].a[2], 1u);
            }
            // The part lies outside the object, so its entry is compared as an unsigned
            // difference, the same way listed() computes it.
            EXPECT_EQ(listed(o), (Offsets{part - o}));
        }
    }
}

TEST_F(SetupTest, HeapEmitterFailedAllocationConfiguresNothing) {
    // Makes the allocation of 1296 bytes fail, which is the size the first class asks for: 1280 +
    // 16.
    fail_bytes = 1296;
    u32 o = object_for({});
    // A value other than 0 is placed here so that the null checked below must have been stored by
    // the set-up.
    st<u32>(ctx(), o + 352, 0xDEAD);
    run(ctx(), func_00182E30, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
    EXPECT_TRUE(calls_to(ARRAY_NEW).empty());
    EXPECT_TRUE(calls_to(HEAP_EMITTER_SETUP).empty());
    EXPECT_TRUE(calls_to(BLEND_NORMAL).empty());
    EXPECT_TRUE(listed(o).empty());
    // Its clear deletes a null array and empties the list again.
    run(ctx(), func_00182B10, o);
    // The clear does not test the pointer itself: the delete routine is called once, with null and
    // the element's destructor.
    auto d = calls_to(ARRAY_DELETE);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].a[0], 0u);
    EXPECT_EQ(d[0].a[1], 0x00182B50u);
}

// One message sent to one method. expect_call is the address of the single call it should cause.
struct MessageCase {
    const char* name;
    GuestFunction method;
    u32 code;
    u32 expect_call;  // 0: nothing
};

TEST_F(SetupTest, MessageMethodsActOnTheirCodesOnly) {
    // Each method appears with at least one code it acts on and one it must ignore.
    const MessageCase k[] = {
        {"heap 5", func_00182AB0, 5, EMITTER_MATRIX}, {"heap 3", func_00182AB0, 3, PART_SLOT + 308},
        {"heap 2", func_00182AB0, 2, 0},              {"heap' 5", func_00183380, 5, EMITTER_MATRIX},
        {"heap' 3", func_00183380, 3, PART_SLOT + 308}, {"heap' 0", func_00183380, 0, 0},
        {"held 3", func_001829C0, 3, PART_SLOT + 300}, {"held 4", func_001829C0, 4, 0},
        {"release 1", func_00182900, 1, OBJECT_SLOT + 88}, {"release 0", func_00182900, 0, 0},
    };
    for (const MessageCase& c : k) {
        SCOPED_TRACE(c.name);
        u32 o = object_for({});
        u32 part = mem(1808);
        st<u32>(ctx(), part + 8, PART_TABLE);
        // The heap methods find their part through +352 and the held one through +2160. Setting
        // both lets one object serve every row.
        st<u32>(ctx(), o + 352, part);
        st<u32>(ctx(), o + 2160, part);
        u32 data = mem(16);
        put_vector(ctx(), data, 2.5f, 3.0f, 4.0f, 5.0f);
        calls.clear();
        run(ctx(), c.method, o, c.code, data);
        if (c.expect_call == 0) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].address, c.expect_call);
        // Code 5 passes the first float of the data by value, whereas the part slots get the
        // pointer to the data itself.
        if (c.expect_call == EMITTER_MATRIX) { EXPECT_EQ(calls[0].f[0], 2.5f); }
        if (c.expect_call == PART_SLOT + 308 || c.expect_call == PART_SLOT + 300) { EXPECT_EQ(calls[0].a[1], data); }
    }
    // Codes 5 and 7 of the held part's method copy the data.
    u32 o = object_for({});
    // 1808 bytes just cover the second of the two vectors checked below, which starts at +1792.
    u32 part = mem(1808), data = mem(16);
    st<u32>(ctx(), o + 2160, part);
    put_vector(ctx(), data, 1.0f, 2.0f, 3.0f, 4.0f);
    // Both codes run before the checks, so together they must have filled the vectors at +1776 and
    // +1792.
    run(ctx(), func_001829C0, o, 5u, data);
    run(ctx(), func_001829C0, o, 7u, data);
    EXPECT_EQ(ld_f(ctx(), part + 1776 + 12), 4.0f);
    EXPECT_EQ(ld_f(ctx(), part + 1792 + 4), 2.0f);
}

TEST_F(SetupTest, StepDoublesTheValueAndAndsThePartsResults) {
    u32 o = object_for({352, 384});
    // With no parts there is nothing to say no, so the AND of the results starts at 1 and stays
    // there.
    EXPECT_EQ(run(ctx(), func_001825C0, o, 0.5f), 1u);  // an empty list
    run(ctx(), func_001B50F0, o, o + 352);
    run(ctx(), func_001B50F0, o, o + 384);
    // The first part answers 0 and the second 1. A method that returned just the last answer would
    // give 1, and one that stopped at the first 0 would make a single call.
    fake_do(PART_SLOT + 96, [o](GuestContext* c) { ret(c, arg<0>(c) == o + 352 ? 0 : 1); });
    calls.clear();
    EXPECT_EQ(run(ctx(), func_001825C0, o, 0.5f), 0u);
    auto s = slot_calls(96);
    ASSERT_EQ(s.size(), 2u);  // every part is still called
    // The step passed in is 0.5 and each part must get 1.0, so the doubling happens once and does
    // not build up from part to part.
    EXPECT_EQ(s[0].f[0], 1.0f);
    EXPECT_EQ(s[1].f[0], 1.0f);
}

}  // namespace
