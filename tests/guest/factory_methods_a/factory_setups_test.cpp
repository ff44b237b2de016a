// The factory classes' set-ups, releases, placements, member set-ups and event handlers on an
// object whose parts carry recording class tables, with host fakes for the part list, the part
// resets and the matrix routines that keep what the set-ups hand on.
#include "tests/guest/factory_methods_a/factory_fixture.h"

namespace {

using Offsets = std::vector<u32>;

// The offsets show the part sizes: plain parts lie 1408 bytes apart (384, 1792, 3200) and extended
// ones 1600 apart (384, 1984). Plain parts receive the id as an argument of the reset, extended
// ones have it stored beforehand.
TEST_F(FactorySetupsTest, SetUpsResetEachPartWithItsIdAndListThemInOrder) {
    struct Case {
        u32 setup;
        Offsets parts;
        Offsets ids;  // the ids in reset order
        bool ext;     // extended parts: the id stands at +1512 before the reset
    } cases[] = {
        {0x001F4120, {384}, {4}, false},
        {0x001F4160, {384}, {2}, false},
        {0x001F41A0, {384}, {3}, false},
        {0x001F4AC0, {384, 1792}, {14, 15}, false},
        {0x001F4DD0, {384}, {13}, false},
        {0x001F5270, {384}, {5}, false},
        {0x001F5920, {384, 1792, 3200}, {6, 8, 9}, false},
        {0x001F5DA0, {384, 1792}, {0, 1}, false},
        {0x001F5FE0, {384, 1984}, {22, 23}, true},
        {0x001F6040, {384}, {21}, false},
        {0x001F64C0, {384, 1984}, {11, 12}, true},
        {0x001F6560, {384}, {10}, false},
    };
    for (const Case& c : cases) {
        // The records are cleared per case because the checks below compare whole call lists.
        g_calls.clear();
        g_reset_ids.clear();
        u32 o = object(4800, {});
        // Non-zero starting values make the later zero check prove that the set-up reset the list.
        st<u32>(ctx(), o + 332, 0x1234);
        st<u16>(ctx(), o + 348, 1);
        at(c.setup, o);
        EXPECT_EQ(ld<u32>(ctx(), o + 332), 0u);
        EXPECT_EQ(entries(o), c.parts) << std::hex << c.setup;
        if (c.ext) {
            EXPECT_EQ(args_of(0x001ED2A0, 0, o), c.parts);
            // The step of 2 skips the +1412 word that fake_base_reset pushes after each +1512
            // word.
            for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(g_reset_ids[2 * i], c.ids[i]);
        } else {
            EXPECT_EQ(args_of(0x001EAC90, 0, o), c.parts);
            EXPECT_EQ(args_of(0x001EAC90, 1), c.ids);
        }
        // Each part is appended right after its reset.
        u32 reset = c.ext ? 0x001ED2A0 : 0x001EAC90;
        // order_of gives each call as its index in the address list, so reset, append, reset,
        // append reads 0, 1, 0, 1. Resetting all parts first would give 0, 0, 1, 1 and fail.
        std::vector<u32> order = order_of({reset, 0x001B50F0});
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i % 2) << std::hex << c.setup;
    }
}

// The set-up resets the list's state words but not its count, so six entries result from two runs.
// The release still calls each of the three parts once: it works from the members, not from the
// list.
TEST_F(FactorySetupsTest, ARepeatedSetUpAppendsBehindTheFirstAndTheReleaseEmptiesTheList) {
    u32 o = object(4800, {384, 1792, 3200});
    at(0x001F5920, o);
    at(0x001F5920, o);
    EXPECT_EQ(entries(o), (Offsets{384, 1792, 3200, 384, 1792, 3200}));
    at(0x001F58C0, o);
    EXPECT_EQ(args_of(k_release, 0, o), (Offsets{384, 1792, 3200}));
    // The count and all 32 slots are checked, because clearing the count alone would leave old
    // pointers behind.
    EXPECT_EQ(ld<s16>(ctx(), o + 344), 0);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ld<u32>(ctx(), o + 204 + 4 * i), 0u);
    // Three releases, then one clear: the list must not be emptied until the parts have been
    // released.
    EXPECT_EQ(order_of({k_release, 0x001B56D0}), (std::vector<u32>{0, 0, 0, 1}));
}

// Each row gives the exact member offsets in release order, so both a skipped part and a swapped
// pair show up.
TEST_F(FactorySetupsTest, ReleasesReleaseTheirPartsThenClearTheList) {
    struct Case {
        u32 release;
        Offsets parts;
    } cases[] = {
        {0x001F3A50, {352}},
        {0x001F48B0, {352}},
        {0x001F49A0, {352}},
        {0x001F4A70, {384, 1792}},
        {0x001F4B20, {384, 1984, 3584, 5184}},
        {0x001F4D90, {384}},
        {0x001F4E10, {384, 1984, 3392, 4800, 9024, 10432, 11840}},
        {0x001F5150, {352, 1536}},
        {0x001F5230, {384}},
        {0x001F52B0, {384}},
        {0x001F5330, {384, 1792, 3200}},
        {0x001F54E0, {384}},
        {0x001F5590, {384}},
        {0x001F5640, {384, 1792}},
        {0x001F5730, {384, 1984, 3584}},
        {0x001F58C0, {384, 1792, 3200}},
        {0x001F5990, {384, 1984, 3584, 5184}},
        {0x001F5D50, {384, 1792}},
        {0x001F5E20, {352}},
        {0x001F5F10, {352}},
        {0x001F6230, {384, 1792, 3200}},
        {0x001F6350, {384, 1856}},
        {0x001F6470, {384, 1984}},
        {0x001F6520, {384}},
        {0x001F2B40, {352, 1616, 2880}},  // the stretch class
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // A single layout serves every row: all offsets used by any case carry a class table. A
        // release that touches a part outside its own row is therefore recorded and fails the
        // comparison.
        u32 o = object(16064, {352, 384, 1536, 1616, 1792, 1856, 1984, 2880, 3200, 3392, 3584, 4800, 5184, 9024, 10432,
                               11840});
        // A count of 11 matches no row's number of parts, so a release that walked the list
        // instead of its members would give a different call list.
        st<s16>(ctx(), o + 344, 11);  // whatever the count was
        at(c.release, o);
        EXPECT_EQ(args_of(k_release, 0, o), c.parts) << std::hex << c.release;
        EXPECT_EQ(count_of(0x001B56D0), 1u);
        EXPECT_EQ(ld<s16>(ctx(), o + 344), 0);
    }
}

// One extended part is followed by ten plain ones that each get a phase. In the first case the
// plain parts begin at 384 + 1600 = 1984, in the second at 16064 + 1600 = 17664.
TEST_F(FactorySetupsTest, PhasedGroupsGetTheirPhasesAsTheyAreListed) {
    struct Case {
        u32 setup, ext, ext_id, first, id_a, id_b;
    } cases[] = {{0x001F4EB0, 384, 9, 1984, 11, 12}, {0x001F3E70, 16064, 21, 17664, 23, 24}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_reset_ids.clear();
        Offsets parts;
        // Ten parts of 1408 bytes take 14080 bytes: the first group ends at 1984 + 14080 = 16064,
        // where the second group starts, and that one ends at 31744, the size allocated below.
        for (u32 k = 0; k < 10; ++k) parts.push_back(c.first + 1408 * k);
        // Allocated without the object's own class table: part tables are enough for these
        // set-ups.
        u32 o = mem(31744);
        for (u32 p : parts) st<u32>(ctx(), o + p + 8, class_table(k_part_table));
        at(c.setup, o);
        Offsets want{c.ext};
        want.insert(want.end(), parts.begin(), parts.end());
        EXPECT_EQ(entries(o), want);
        // Entry 0 is the +1512 word of the first reset, which belongs to the extended part.
        EXPECT_EQ(g_reset_ids[0], c.ext_id);
        EXPECT_EQ(args_of(0x001EAC90, 1), (Offsets{c.id_a, c.id_a, c.id_a, c.id_a, c.id_a, c.id_b, c.id_b, c.id_b, c.id_b, c.id_b}));
        auto phases = calls_to(k_phase);
        ASSERT_EQ(phases.size(), 10u);
        // Each half steps by 12 and the second half starts 6 later, so the ten phases together
        // cover 0 to 54 in steps of 6.
        f32 want_phase[] = {0, 12, 24, 36, 48, 6, 18, 30, 42, 54};
        for (u32 k = 0; k < 10; ++k) {
            EXPECT_EQ(phases[k].a[0], o + parts[k]);
            EXPECT_EQ(phases[k].f[0], want_phase[k]);
        }
        // Reset, append and phase for one part before the next part is reset.
        std::vector<u32> order = order_of({0x001EAC90, 0x001B50F0, k_phase});
        // Index 0 is the append of the extended part, whose own reset is not among the addresses
        // asked for. From index 1 on, the sequence repeats reset, append, phase, hence (i - 1) %
        // 3.
        for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (i - 1) % 3) << i;
    }
}

// Each record pairs two axis vectors with fourth component 1. The count check matters as much as
// the values: a part left out of a row must receive no record.
TEST_F(FactorySetupsTest, AxisRecordsGoToTheNamedPartsOnly) {
    const f32 z[4] = {0, 0, 1, 1}, x[4] = {1, 0, 0, 1}, y[4] = {0, 1, 0, 1}, mz[4] = {0, 0, -1, 1};
    struct Case {
        u32 setup;
        Offsets parts;
        const f32* d;
        const f32* r;
    } cases[] = {
        {0x001F3D60, {384, 1984}, z, x},
        {0x001F4B90, {384, 1984, 3584, 5184}, y, mz},
        {0x001F5790, {384, 3584}, y, mz},  // the middle part keeps what its reset left
        {0x001F5A00, {384, 1984, 3584, 5184}, z, x},
    };
    for (const Case& c : cases) {
        g_axes.clear();
        // 6784 is 384 plus four parts of 1600 bytes, enough for the largest row. No part tables
        // are needed, as the records go through a fixed address, not a slot.
        u32 o = object(6784, {});
        at(c.setup, o);
        // Stops the test on a wrong count, because the loop below indexes the expected parts by
        // the number of records.
        ASSERT_EQ(g_axes.size(), c.parts.size()) << std::hex << c.setup;
        for (size_t i = 0; i < g_axes.size(); ++i) {
            EXPECT_EQ(g_axes[i].part, o + c.parts[i]);
            for (u32 k = 0; k < 4; ++k) {
                EXPECT_EQ(g_axes[i].d[k], c.d[k]);
                EXPECT_EQ(g_axes[i].r[k], c.r[k]);
            }
        }
        // This set-up also writes a matrix at +1408 of each part, a move of -6 along Z; the other
        // rows are not checked for it.
        if (c.setup == 0x001F5A00)
            for (u32 p : c.parts) expect_matrix(read_matrix(ctx(), o + p + 1408), translation(0, 0, -6.0f), "second matrix");
    }
}

// Three object layouts are covered in turn. The placements are compared by value, using the copies
// fake_placement took.
TEST_F(FactorySetupsTest, LocalPlacementsReachTheirPartsThroughSlot336) {
    u32 o = object(4608, {384, 1792, 3200});
    at(0x001F5390, o);
    // The receiving parts are checked apart from the matrices; both lists are in call order, so
    // g_placed[1] belongs to +1792.
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{384, 1792, 3200}));
    ASSERT_EQ(g_placed.size(), 3u);
    expect_matrix(g_placed[0], translation(0, 0, -2.0f), "+384");
    expect_matrix(g_placed[1], translation(0, 0, 1.0f), "+1792");
    expect_matrix(g_placed[2], translation(0, 0, 2.0f), "+3200");

    // The common part is reset, listed and placed before the extended part is reset.
    g_calls.clear();
    // g_placed must be emptied too, or index 0 below would still be the matrix for +384.
    g_placed.clear();
    o = object(6400, {3392, 4800});
    // 0x3F000000 is the bit pattern of 0.5f. The set-up hands on the address of this word, and the
    // check below compares that address, not the value.
    st<u32>(ctx(), 0x004FFC30, 0x3F000000);
    at(0x001F41E0, o);
    EXPECT_EQ(entries(o), (Offsets{3392, 4800}));
    // Reads as common reset, its placement, extended reset, turn, second placement. The turn must
    // come before the last placement.
    EXPECT_EQ(order_of({0x001EAC90, k_placement, 0x001ED2A0, 0x00180B40}), (std::vector<u32>{0, 1, 2, 3, 1}));
    expect_matrix(g_placed[0], translation(0, -0.5f, 0), "+3392");
    EXPECT_EQ(calls_to(0x00180B40)[0].a[1], 0x004FFC30u);
    // These offsets lie in the extended part at 4800: 6272 is +1472 and 6288 is +1488 for the two
    // vectors, and 6304 is +1504 for the flag byte.
    EXPECT_EQ(ld<u8>(ctx(), o + 6304), 1);
    for (u32 k = 0; k < 4; ++k) {
        f32 d[] = {0, 1, 0, 1}, axis[] = {1, 0, 0, 1};
        EXPECT_EQ(ld_f(ctx(), o + 6272 + 4 * k), d[k]);
        EXPECT_EQ(ld_f(ctx(), o + 6288 + 4 * k), axis[k]);
    }

    // The two 1472-byte parts: ids at +1412, flags at +1408, each turned about X.
    g_calls.clear();
    g_reset_ids.clear();
    // 3328 is 384 plus two parts of 1472 bytes, and the second part starts at 384 + 1472 = 1856.
    o = object(3328, {384, 1856});
    at(0x001F63A0, o);
    EXPECT_EQ(entries(o), (Offsets{384, 1856}));
    // Odd indices select the +1412 words: entry 1 comes from the first reset and entry 3 from the
    // second.
    EXPECT_EQ(g_reset_ids[1], 8u);
    EXPECT_EQ(g_reset_ids[3], 9u);
    // 1792 is 384 + 1408 and 3264 is 1856 + 1408, the flag byte of each part.
    EXPECT_EQ(ld<u8>(ctx(), o + 1792), 1);
    EXPECT_EQ(ld<u8>(ctx(), o + 3264), 1);
    // Each part takes its angle from its own word, and the two words are adjacent in guest data.
    EXPECT_EQ(args_of(0x00180B40, 1), (Offsets{0x004FFC1C, 0x004FFC20}));
}

// The angle is the unsigned draw divided by 2^32, times pi: 0x80000000 gives half of pi, and
// 0xFFFFFFFF gives pi to float precision. Read as signed, the middle draw would turn the wrong
// way.
TEST_F(FactorySetupsTest, TheRandomTurnIsDrawnAtEverySetUp) {
    struct Case {
        u32 draw;
        f32 angle;
    } cases[] = {{0, 0.0f}, {0x80000000u, 1.5707964f}, {0xFFFFFFFFu, 3.1415927f}};
    for (const Case& c : cases) {
        // Sets what the draw routine returns, so the angle is fixed for this case.
        g_result[0x00194460] = c.draw;
        u32 o = object(1984, {384});
        at(0x001F6080, o);
        // Starts from the identity and fills in the four rotation words with the signs
        // fake_rotation uses.
        Matrix want = translation(0, 0, 0);
        want.m[0] = want.m[5] = std::cos(c.angle);
        want.m[1] = std::sin(c.angle);
        want.m[4] = -std::sin(c.angle);
        expect_matrix(read_matrix(ctx(), o + 384 + 1408), want, "second matrix");
    }
    // The call record is not cleared inside the loop, so three calls mean one draw for each
    // set-up.
    EXPECT_EQ(count_of(0x00194460), 3u);
}

// Five drawables are listed and four of them get an axis vector with its flag. The middle one at
// 2880 keeps flag 0, which is checked separately.
TEST_F(FactorySetupsTest, DrawableSetUpsListTheirPartsAndGiveAxisRecords) {
    struct Case {
        u32 setup;
        Offsets ids;
    } cases[] = {{0x001F4330, {34, 35, 38, 36, 37}}, {0x001F45E0, {10, 9, 8, 10, 9}}};
    for (const Case& c : cases) {
        g_calls.clear();
        // The last drawable starts at 6960 and takes 1264 bytes, which gives 8224.
        u32 o = object(8224, {});
        at(c.setup, o);
        EXPECT_EQ(entries(o), (Offsets{352, 1616, 2880, 5696, 6960}));
        EXPECT_EQ(args_of(0x001EBB90, 1), c.ids);
        EXPECT_EQ(calls_to(0x001EBB90)[0].f[0], -1.0f);
        // In each part the vector occupies +496 to +511 and the flag byte follows at +512.
        for (u32 p : {352u, 1616u, 5696u, 6960u}) {
            EXPECT_EQ(ld<u8>(ctx(), o + p + 512), 1) << p;
            f32 want[] = {0, -1, 0, 1};
            for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), o + p + 496 + 4 * k), want[k]) << p;
        }
        EXPECT_EQ(ld<u8>(ctx(), o + 2880 + 512), 0);
        // The length goes through slot +128 of the object's own table, not through a part's, and
        // is passed once.
        auto length = calls_to(k_length);
        ASSERT_EQ(length.size(), 1u);
        EXPECT_EQ(length[0].f[0], 0.1f);
    }

    // A drawable with a strip emitter: the emitter is entry 1, given its rectangle of words.
    g_calls.clear();
    u32 o = object(2800, {});
    at(0x001F51A0, o);
    // The emitter at 1536 is no drawable: it is listed, but the drawable reset runs once, with id
    // 6.
    EXPECT_EQ(entries(o), (Offsets{352, 1536}));
    EXPECT_EQ(args_of(0x001EBB90, 1), (Offsets{6}));
    auto strip = calls_to(0x001D2B40);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0].a[1], 8u);
    EXPECT_EQ(strip[0].f[0], 7.0f);
}

// Rows without a record use constants built into the set-up and a count of 64. Rows with one read
// the count and five floats from guest data, so the test plants its own values there. The
// rectangle is a constant in both kinds.
TEST_F(FactorySetupsTest, ParticleFieldSetUpsPassTheirRectangleAndFloats) {
    struct Case {
        u32 setup;
        f32 rect[4];
        f32 floats[5];
        u32 record;  // a parameter record in guest data, or 0
    } cases[] = {
        {0x001F48F0, {0.56640625f, 0.44140625f, 0.68359375f, 0.55859375f}, {2, 4, 1, 40, 20}, 0},
        {0x001F49E0, {0.56640625f, 0.44140625f, 0.68359375f, 0.55859375f}, {2, 1, 1, 50, 40}, 0},
        {0x001F5E60, {0.50390625f, 0.78515625f, 0.62109375f, 0.90234375f}, {2, 4, 1, 40, 20}, 0},
        {0x001F5F50, {0.50390625f, 0.78515625f, 0.62109375f, 0.90234375f}, {2, 1, 1, 50, 40}, 0},
        {0x001F3530, {0.41015625f, 0.19140625f, 0.52734375f, 0.30859375f}, {3, 5, 7, 11, 13}, 0x004BD510},
        {0x001F36E0, {0.41015625f, 0.19140625f, 0.52734375f, 0.30859375f}, {3, 5, 7, 11, 13}, 0x004BD4B0},
    };
    // Static because the fake is a lambda without captures, which cannot reach a local variable of
    // the test.
    static f32 seen[4];
    // Replaces the plain recorder so that the rectangle is read during the call, while the pointer
    // passed as third argument is still valid.
    fake(0x00222680, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        for (u32 i = 0; i < 4; ++i) seen[i] = ld_f(c, arg<2>(c) + 4 * i);
    });
    // Rectangle values are multiples of 1/256, for example 0.56640625 = 145/256, so floats hold
    // them exactly and the comparison can be exact.
    for (const Case& c : cases) {
        g_calls.clear();
        u32 count = 64;
        if (c.record) {
            // 48 differs from the built-in 64, so the count check shows that the record was read.
            // The floats follow the count word from +4 on.
            count = 48;
            st<u32>(ctx(), c.record, count);
            for (u32 i = 0; i < 5; ++i) st_f(ctx(), c.record + 4 + 4 * i, c.floats[i]);
        }
        u32 o = object(1024, {});
        st<u8>(ctx(), o + 1008, 0);
        at(c.setup, o);
        auto field = calls_to(0x00222680);
        ASSERT_EQ(field.size(), 1u);
        EXPECT_EQ(field[0].a[0], o + 352);
        EXPECT_EQ(field[0].a[1], count);
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(seen[i], c.rect[i]) << std::hex << c.setup;
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(field[0].f[i], c.floats[i]) << std::hex << c.setup;
        // The fifth float is taken from the live register after the set-up returns, so a fake that
        // runs after the field routine must not write fpr[16].
        EXPECT_EQ(ctx()->fpr[16], c.floats[4]);
        EXPECT_EQ(entries(o), Offsets{352});
        EXPECT_EQ(ld<u8>(ctx(), o + 1008), 0);  // spawning stays off
    }
}

// Each row sends one code to one handler and lists the effects expected; a row with no effect
// shows that the code is ignored.
TEST_F(FactorySetupsTest, EventHandlersActOnlyOnTheirCodes) {
    u32 data = mem(16);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), data + 4 * i, 1.0f + (f32)i);
    // This overwrites the first float, so the first vector component is the bit pattern of the
    // integer 3.
    st<u32>(ctx(), data, 3);  // the blend mode word as well
    struct Case {
        u32 handler, code;
        bool stops;       // the spawning byte +1008 goes to 0
        Offsets vectors;  // slot fns that get a vector, in order
        u32 blend;        // calls of the blend mode
    } cases[] = {
        {0x001F4890, 1, true, {}, 0},   {0x001F4890, 2, false, {}, 0}, {0x001F4980, 1, true, {}, 0},
        {0x001F5E00, 1, true, {}, 0},   {0x001F5EF0, 1, true, {}, 0},  {0x001F5EF0, 0x100000001ull & 0xFFFFFFFF, true, {}, 0},
        {0x001F2F70, 1, true, {}, 0},   {0x001F3000, 11, false, {}, 1}, {0x001F3090, 3, false, {slot_fn(1, 176)}, 0},
        {0x001F3120, 4, false, {}, 0},  {0x001F39F0, 3, false, {slot_fn(1, 200)}, 0},
        {0x001F39F0, 1, false, {}, 0},  {0x001F50D0, 3, false, {slot_fn(1, 220), slot_fn(1, 200)}, 0},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = object(1600, {352, 1536});
        // The pattern covers +1000 to +1015. Index 8 is the spawning byte at +1008, and the other
        // 15 bytes catch a store that is too wide or misplaced.
        memset(g_ram + o + 1000, 0x5A, 16);
        at(c.handler, o, c.code, data);
        for (u32 i = 0; i < 16; ++i)
            EXPECT_EQ(ld<u8>(ctx(), o + 1000 + i), i == 8 && c.stops ? 0 : 0x5A) << std::hex << c.handler << " " << i;
        // The blend mode passed must be the word at the start of the data, which is 3.
        EXPECT_EQ(count_of(0x001EA760), c.blend);
        if (c.blend) {
            EXPECT_EQ(calls_to(0x001EA760)[0].a[1], 3u);
        }
        // Rows with two slots must pass both the same address: the first call sets the reference
        // and later ones are compared with it.
        u32 shared = 0;
        for (size_t i = 0; i < c.vectors.size(); ++i) {
            auto got = calls_to(c.vectors[i]);
            ASSERT_EQ(got.size(), 1u) << std::hex << c.handler;
            if (i == 0) shared = got[0].a[1];
            EXPECT_EQ(got[0].a[1], shared);  // one stack copy for both members
        }
    }
}

// All four set-ups share one record layout, a count word and then seven floats, and differ in the
// record's address and the routine called.
TEST_F(FactorySetupsTest, EmitterSetUpsReadTheirParameterRecords) {
    struct Case {
        u32 setup, record, routine;
    } cases[] = {{0x001F32B0, 0x004BD590, 0x001CFA20}, {0x001F3350, 0x004BD570, 0x001CFC80},
                 {0x001F33F0, 0x004BD550, 0x001CFA20}, {0x001F3490, 0x004BD530, 0x001CFC80}};
    static f32 seen[4];
    // One fake serves both emitter routines; it records the call and copies the rectangle while
    // the pointer is valid.
    for (u32 a : {0x001CFA20u, 0x001CFC80u})
        fake(a, [](GuestContext* c, u32 entry) {
            recording_fake(c, entry);
            for (u32 i = 0; i < 4; ++i) seen[i] = ld_f(c, arg<2>(c) + 4 * i);
        });
    for (const Case& c : cases) {
        g_calls.clear();
        st<u32>(ctx(), c.record, 9);
        // The seven values run from 0.5 to 6.5 and are all different, so two swapped parameters
        // would be noticed.
        for (u32 i = 0; i < 7; ++i) st_f(ctx(), c.record + 4 + 4 * i, 0.5f + (f32)i);
        u32 o = object(1024, {});
        at(c.setup, o);
        auto got = calls_to(c.routine);
        ASSERT_EQ(got.size(), 1u) << std::hex << c.setup;
        EXPECT_EQ(got[0].a[0], o + 352);
        EXPECT_EQ(got[0].a[1], 9u);
        // Seven floats occupy fpr[12] to fpr[18]; they are read after the set-up has returned, so
        // nothing later may overwrite them.
        for (u32 i = 0; i < 7; ++i) EXPECT_EQ(ctx()->fpr[12 + i], 0.5f + (f32)i);
        f32 rect[] = {0.31640625f, 0.94140625f, 0.37109375f, 0.99609375f};
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(seen[i], rect[i]);
        EXPECT_EQ(entries(o), Offsets{352});
    }

    // The emitter list and the emitter part: their own routines, then the member listed.
    static u32 words[4];
    // Here the rectangle consists of integer words, so it is read as u32 and not as floats.
    fake(0x001D27D0, [](GuestContext* c, u32 entry) {
        recording_fake(c, entry);
        for (u32 i = 0; i < 4; ++i) words[i] = ld<u32>(c, arg<2>(c) + 4 * i);
    });
    g_calls.clear();
    u32 o = object(1024, {});
    at(0x001F3A90, o);
    auto list = calls_to(0x001D27D0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].a[1], 12u);
    EXPECT_EQ(list[0].a[3], 4u);
    EXPECT_EQ(list[0].a[4], 5u);
    EXPECT_EQ(list[0].f[0], 1.0f);
    EXPECT_EQ((std::vector<u32>(words, words + 4)), (std::vector<u32>{7, 0, 86, 16}));
    EXPECT_EQ(entries(o), Offsets{352});
    // A fresh, larger object, because this part starts at 384 and not at 352.
    o = object(1984, {});
    at(0x001F52F0, o);
    EXPECT_EQ(calls_to(0x001D5480)[0].a[1], 4u);
    EXPECT_EQ(entries(o), Offsets{384});
}

// The extreme points of the part of the last type-4 record: vertices in two blocks of one element
// and one of a second element, an empty element slot between them.
class ExtremePointsTest : public FactorySetupsTest {
protected:
    // Builds three 208-byte records, two of them of type 4, with a part in the matching list
    // slots. Tests add vertices through block and elements.
    void SetUp() override {
        FactorySetupsTest::SetUp();
        // Returns the address of a vertex: the array pointer at +8 of the block plus 16 bytes per
        // index.
        fake(0x002A2BB0, [](GuestContext* c, u32) { ret(c, ld<u32>(c, arg<0>(c) + 8) + 16 * arg<1>(c)); });
        // Returns the address of a placement: the pointer at +900 plus 288 bytes per index.
        fake(0x00151560, [](GuestContext* c, u32) { ret(c, ld<u32>(c, arg<0>(c) + 900) + 288 * arg<1>(c)); });
        o = object(1024, {});
        data = mem(48);
        records = mem(208 * 3);
        st<u32>(ctx(), o + 356, records);
        st<s16>(ctx(), o + 360, 3);
        part = mem(1408);
        // Record index and list index correspond: record 2 is the last of type 4, so the part in
        // list slot 2 must be used.
        st<u32>(ctx(), o + 204 + 4 * 2, part);
        // Record 0 is of type 4 as well, but its part has no vertices set; picking the first match
        // instead of the last would miss the expected points.
        st<u32>(ctx(), o + 204, mem(1408));  // another type-4 part, earlier in the list
        st<s16>(ctx(), records + 174, 4);
        st<s16>(ctx(), records + 208 + 174, 7);
        st<s16>(ctx(), records + 416 + 174, 4);
        // The placement: a translation by (10, 20, 30).
        u32 placements = mem(288 * 2);
        // The pointer is at +900 of a sub-object at +192 of the part, the address the placement
        // routine is given.
        st<u32>(ctx(), part + 192 + 900, placements);
        // The matrix lies at +64 of placement 1. Its diagonal words are 20 bytes apart, and the
        // offsets 48, 52 and 56 below are its translation row.
        for (u32 i = 0; i < 4; ++i) st_f(ctx(), placements + 288 + 64 + 20 * i, 1.0f);
        st_f(ctx(), placements + 288 + 64 + 48, 10.0f);
        st_f(ctx(), placements + 288 + 64 + 52, 20.0f);
        st_f(ctx(), placements + 288 + 64 + 56, 30.0f);
    }
    // A vertex block of the points, linked behind `after` (0: the element's first).
    u32 block(std::initializer_list<std::array<f32, 4>> points, u32 element, u32 after) {
        // A block has its vertex pointer at +8, its vertex count at +28 and its link at +68.
        u32 b = mem(80), v = mem(16 * (u32)points.size());
        st<u16>(ctx(), b + 28, (u16)points.size());
        st<u32>(ctx(), b + 8, v);
        u32 i = 0;
        // The conditional at the end advances i once the fourth component has been stored.
        for (const auto& p : points)
            for (u32 k = 0; k < 4; ++k) st_f(ctx(), v + 16 * i + 4 * k, p[k]), k == 3 ? ++i : 0;
        // The element points at the first block itself, but a link points 64 bytes into the next
        // block, so a reader must subtract 64 to get back to its start.
        if (after == 0) st<u32>(ctx(), element + 36, b);
        else st<u32>(ctx(), after + 68, b + 64);
        return b;
    }
    // The element count at +456 is 16 bits wide and the pointer array is at +464. A 0 in the list
    // makes an empty slot that must be skipped.
    void elements(std::initializer_list<u32> list) {
        u32 array = mem(4 * (u32)list.size()), i = 0;
        for (u32 e : list) st<u32>(ctx(), array + 4 * i++, e);
        st<u16>(ctx(), part + 456, (u16)list.size());
        st<u32>(ctx(), part + 464, array);
    }
    // The handler's output is three points of 16 bytes each, which fill the 48 bytes of data.
    std::array<f32, 4> point(u32 k) {
        std::array<f32, 4> out;
        for (u32 i = 0; i < 4; ++i) out[i] = ld_f(ctx(), data + 16 * k + 4 * i);
        return out;
    }
    u32 o = 0, data = 0, records = 0, part = 0;
};

// The vertices are spread so that each result needs a different step: the link to the second block
// gives the largest z, the first block the largest x, and the element behind the empty slot the
// smallest x.
TEST_F(ExtremePointsTest, TheLargestZAndXAndTheSmallestXArePlaced) {
    u32 e0 = mem(64), e1 = mem(64);
    u32 b0 = block({{1, 2, 3, 1}, {4, 0, -1, 7}}, e0, 0);
    block({{4, 9, 9, 2}, {-2, 1, 3, 1}}, e0, b0);  // z 9 wins; x 4 ties and keeps the earlier one
    block({{-2, 5, 0, 3}, {-5, 0, 0, 1}}, e1, 0);
    elements({e0, 0, e1});
    EXPECT_EQ(call_ptr(ctx(), 0x001F3770, 0x00100008u, o, 17u, data), 1u);
    // The point (4, 9, 9, 2) has w = 2, so the translation counts twice: 4 + 2 * 10 = 24, 9 + 2 *
    // 20 = 49 and 9 + 2 * 30 = 69.
    EXPECT_EQ(point(0), (std::array<f32, 4>{4 + 2 * 10.0f, 9 + 2 * 20.0f, 9 + 2 * 30.0f, 2}));
    // With w = 7 the earlier vertex gives x = 4 + 70 = 74. Had the tie gone to the later one, with
    // w = 2, x would be 24.
    EXPECT_EQ(point(1), (std::array<f32, 4>{4 + 7 * 10.0f, 0 + 7 * 20.0f, -1 + 7 * 30.0f, 7}));
    EXPECT_EQ(point(2), (std::array<f32, 4>{-5 + 10.0f, 20.0f, 30.0f, 1}));
}

// The search starts from the origin, not from the first vertex. With all x and z negative, no
// vertex beats 0 for the two maxima, so these stay (0, 0, 0, 1) and are placed at (10, 20, 30).
TEST_F(ExtremePointsTest, UntouchedPointsStayAtTheOriginBeforeThePlacement) {
    struct Case {
        std::initializer_list<std::array<f32, 4>> points;
        bool empty;
    } cases[] = {{{{-1, 0, -2, 1}, {-3, 0, -4, 1}}, false}, {{}, true}};
    for (const Case& c : cases) {
        u32 e = mem(64);
        if (!c.empty) block(c.points, e, 0);
        elements(c.empty ? std::initializer_list<u32>{} : std::initializer_list<u32>{e});
        EXPECT_EQ(call_ptr(ctx(), 0x001F3770, 0x00100008u, o, 17u, data), 1u);
        EXPECT_EQ(point(0), (std::array<f32, 4>{10, 20, 30, 1}));
        EXPECT_EQ(point(1), (std::array<f32, 4>{10, 20, 30, 1}));
        // The smallest x is -3, placed at -3 + 10 = 7; without vertices it too stays at the origin
        // and gives 10.
        EXPECT_EQ(point(2)[0], c.empty ? 10.0f : 7.0f);
    }
}

TEST_F(ExtremePointsTest, OtherCodesOrNoTypeFourPartLeaveTheDataAlone) {
    // Distinct words across all 48 bytes, so that any store into the data is noticed.
    for (u32 i = 0; i < 12; ++i) st<u32>(ctx(), data + 4 * i, 0xABCD0000 + i);
    elements({});
    EXPECT_EQ(call_ptr(ctx(), 0x001F3770, 0x00100008u, o, 3u, data), 0u);
    // Record 1 has type 7, so changing records 0 and 2 leaves no type-4 record; the right code 17
    // must then return 0.
    st<s16>(ctx(), records + 174, 1);
    st<s16>(ctx(), records + 416 + 174, 1);
    EXPECT_EQ(call_ptr(ctx(), 0x001F3770, 0x00100008u, o, 17u, data), 0u);
    // The type is put back and the record count set to 0, so the answer depends on the count
    // alone.
    st<s16>(ctx(), records + 416 + 174, 4);
    st<s16>(ctx(), o + 360, 0);
    EXPECT_EQ(call_ptr(ctx(), 0x001F3770, 0x00100008u, o, 17u, data), 0u);
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(ld<u32>(ctx(), data + 4 * i), 0xABCD0000 + i);
}

// The middle piece is scaled along Z by the length and centred at 0.5 + length / 2, and the end
// piece sits at 1 + length: length 2 gives 1.5 and 3. A negative length is not clamped, as -1 puts
// both at 0.
TEST_F(FactorySetupsTest, TheStretchPlacesItsThreePieces) {
    struct Case {
        f32 length;
        f32 middle_z, end_z;
    } cases[] = {{0.0f, 0.5f, 1.0f}, {2.0f, 1.5f, 3.0f}, {-1.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        u32 o = object(4144, {352, 1616, 2880});
        // The length is a float argument, which the helper at() cannot pass.
        call_ptr(ctx(), 0x001F2920, 0x00100008u, o, c.length);
        expect_matrix(read_matrix(ctx(), o + 352 + 416), translation(0, 0, 0), "start");
        Matrix middle = translation(0, 0, c.middle_z);
        // Word 10 is the Z scale, so a length of 0 flattens the middle piece completely.
        middle.m[10] = c.length;
        expect_matrix(read_matrix(ctx(), o + 1616 + 416), middle, "middle");
        expect_matrix(read_matrix(ctx(), o + 2880 + 416), translation(0, 0, c.end_z), "end");
    }
}

TEST_F(FactorySetupsTest, TheStretchClassSetsUpAnswersItsEventsAndHandsOnValues) {
    u32 o = object(4144, {352, 1616, 2880});
    at(0x001F2BA0, o);
    EXPECT_EQ(entries(o), (Offsets{352, 1616, 2880}));
    EXPECT_EQ(args_of(0x001EBB90, 1), (Offsets{31, 30, 29}));
    for (u32 p : {352u, 1616u, 2880u}) {
        f32 want[] = {0, -1, 0, 1};
        for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld_f(ctx(), o + p + 496 + 4 * k), want[k]);
    }
    // The set-up passes its starting length through the object's own slot +128, the same slot that
    // event 5 uses below.
    EXPECT_EQ(calls_to(k_length).at(0).f[0], 0.1f);

    u32 data = mem(16);
    st_f(ctx(), data, 2.5f);
    // Code 3 hands one vector to all three pieces and code 5 sets the length; codes 4 and 0 must
    // do neither.
    struct Case {
        u32 code;
        size_t vectors, lengths;
    } cases[] = {{3, 3, 0}, {5, 0, 1}, {4, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        at(0x001F2870, o, c.code, data);
        auto vectors = calls_to(slot_fn(1, 220));
        ASSERT_EQ(vectors.size(), c.vectors);
        // Equal addresses show that the three pieces are given the same copy of the vector.
        for (size_t i = 0; i < vectors.size(); ++i) EXPECT_EQ(vectors[i].a[1], vectors[0].a[1]);
        ASSERT_EQ(count_of(k_length), c.lengths);
        if (c.lengths) {
            // The length is the first float of the event data.
            EXPECT_EQ(calls_to(k_length)[0].f[0], 2.5f);
        }
    }

    g_calls.clear();
    // Each piece gets a different word at +176, so the calls below show which piece each value was
    // read from and in what order.
    for (u32 p : {352u, 1616u, 2880u}) st<u32>(ctx(), o + p + 176, 0x00AA0000 + p);
    at(0x001F2AF0, o, 7u);
    // The caller's argument is passed on unchanged to this routine as well.
    EXPECT_EQ(calls_to(0x001B55D0).at(0).a[1], 7u);
    EXPECT_EQ(args_of(0x00152A10, 0), (Offsets{0x00AA0000 + 352, 0x00AA0000 + 1616, 0x00AA0000 + 2880}));
    EXPECT_EQ(args_of(0x00152A10, 1), (Offsets{1, 1, 1}));
}

TEST_F(FactorySetupsTest, PartRecordSetUpsAppendTheirRowsAndStartTheRecords) {
    // The value 12.5 is planted in guest data and must come back as the float of the second row,
    // which shows that the set-up reads it there.
    st_f(ctx(), 0x004B42E0, 12.5f);
    struct Case {
        u32 setup;
        Offsets ids, words;
        std::vector<f32> floats;
    } cases[] = {
        {0x001F2DF0, {26, 27, 28}, {2, 2, 0}, {10.0f, 12.5f, 0.0f}},
        {0x001F27B0, {3, 5}, {2, 0}, {17.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = object(1956, {});
        at(c.setup, o);
        EXPECT_EQ(args_of(0x001B1730, 1), c.ids);
        EXPECT_EQ(args_of(0x001B1730, 2), c.words);
        auto appends = calls_to(0x001B1730);
        for (size_t i = 0; i < appends.size(); ++i) EXPECT_EQ(appends[i].f[0], c.floats[i]);
        // The last call must be the one that starts the records, after every row has been
        // appended.
        EXPECT_EQ(order_of({0x001B1730, 0x001B16A0}).back(), 1u);
    }

    // The second base is evaluated again only while its factor is not 3.
    g_calls.clear();
    // The fields belong to the base at +160: the factor is at +180, the value it multiplies at
    // +184 and a word to be cleared at +196.
    u32 o = object(1956, {});
    st_f(ctx(), o + 184, 2.0f);
    st<u32>(ctx(), o + 196, 5);
    at(0x001F27B0, o);
    at(0x001F27B0, o);
    auto eval = calls_to(0x00141B60);
    // Two set-ups but one evaluation: the first stores 3 as the factor, and the second finds it
    // there and skips the step. The value passed is 2 * 3 = 6.
    ASSERT_EQ(eval.size(), 1u);
    EXPECT_EQ(eval[0].a[0], o + 160);
    EXPECT_EQ(eval[0].f[0], 6.0f);
    EXPECT_EQ(ld_f(ctx(), o + 180), 3.0f);
    EXPECT_EQ(ld<u32>(ctx(), o + 196), 0u);

    o = object(400, {});
    at(0x001F2780, o);
    EXPECT_EQ(ld<u16>(ctx(), o + 382), 30);
    // The inner routine is made to return 1 while the method must still return 0, so its result is
    // not passed through; the float argument is.
    g_result[0x001B5170] = 1;
    EXPECT_EQ(call_ptr(ctx(), 0x001F2850, 0x00100008u, o, 0.5f), 0u);
    EXPECT_EQ(calls_to(0x001B5170).at(0).f[0], 0.5f);
}

}  // namespace
