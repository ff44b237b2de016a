// The factory classes' methods as tables of cases on objects whose parts carry recording class
// tables: releases, set-ups (ids, list order, placements, floats, presets), setters by identifier,
// broadcasts, the hold-and-fade step, the attaches and the stretch along z.
#include "tests/guest/factory_methods_a/factory_fixture.h"

namespace {

using Offsets = std::vector<u32>;

// Calls methods by guest address on made-up objects and compares the calls they send to their
// parts. object() lays out a block with recording class tables at the given part offsets, at()
// runs a method on it, and args_of() with the object's address turns recorded pointers back into
// part offsets, so a case can simply list offsets. The matrix fakes write real values, since the
// expected placements depend on them. g_calls and g_placed collect across calls, so they are
// cleared before a new case is counted, and arguments passed by pointer are read from guest memory
// after the method has returned.
const u32 k_colour = slot_fn(2, 0x5C), k_broadcast = slot_fn(1, 80), k_stop = slot_fn(1, 92);

// Writes only four elements of a row-major 4x4: cosines at +20 and +40 (elements 5 and 10), the
// sine at +24 (6) and its negative at +36 (9). The other twelve stay as they are, so the matrix
// has to be an identity already. The angle comes through a pointer, not in a float register.
void fake_rotation_x(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    f32 a = ld_f(ctx, arg<1>(ctx));
    st_f(ctx, arg<0>(ctx) + 20, std::cos(a));
    st_f(ctx, arg<0>(ctx) + 24, std::sin(a));
    st_f(ctx, arg<0>(ctx) + 36, -std::sin(a));
    st_f(ctx, arg<0>(ctx) + 40, std::cos(a));
}


class FactoryClassesTest : public FactorySetupsTest {
protected:
    void SetUp() override {
        FactorySetupsTest::SetUp();
        fake(0x002AC130, fake_identity);
        fake(0x00180B40, fake_rotation_x);
        fake(0x002ABB90, fake_product);
        fake(0x002ACE80, fake_apply);
        // These have no effect but the record, so a test that cares about one of them, such as the
        // attach at 0x001B53B0, checks its arguments and its place in the order.
        for (u32 a : {0x001EA540u, 0x001EA6C0u, 0x001EA4D0u, 0x001CE980u, 0x001D3BC0u, 0x001D0870u, 0x001D18E0u, 0x001D0E80u,
                      0x001D4C80u, 0x001D4060u, 0x001B53B0u, 0x001CE100u})
            fake(a, recording_fake);
    }
    // Reads n consecutive floats of guest memory, for vectors and colours that were handed over by
    // address.
    std::vector<f32> floats(u32 at, u32 n) {
        std::vector<f32> out;
        for (u32 i = 0; i < n; ++i) out.push_back(ld_f(ctx(), at + 4 * i));
        return out;
    }
    // The colour each call of a colour slot received, as (offset of the part, alpha).
    std::vector<std::pair<u32, f32>> colours(u32 slot, u32 o) {
        // The alpha is the colour's fourth float, at +12. It is read when this helper runs, so it
        // shows the buffer as the method left it and not as it was at the call.
        std::vector<std::pair<u32, f32>> out;
        for (const Call& c : calls_to(slot)) out.push_back({c.a[0] - o, ld_f(ctx(), c.a[1] + 12)});
        return out;
    }
};

TEST_F(FactoryClassesTest, ReleasesCallEveryPartInOrderThenClearEvenWithoutASetUp) {
    struct Case {
        u32 release;
        Offsets parts;
    } cases[] = {
        {0x001F6610, {384, 1792, 3200, 4608, 6016, 7616}}, {0x001F6C10, {352}},
        {0x001F7AA0, {384, 1984, 3392}},                   {0x001F81C0, {384, 1792, 3200, 4608, 6016}},
        {0x001F8530, {384, 1792, 3392, 4992}},             {0x001F8FF0, {352, 1520, 2784}},
        {0x001F93D0, {352, 1520, 2784}},                   {0x001F9D20, {352, 1616, 2880, 5696, 6960}},
        {0x001FA390, {384, 1984, 3584, 4992}},             {0x001FA660, {384, 1984}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // One layout serves every row. It has parts at offsets that a given class does not use, so
        // a release sent to a wrong part would show up as an extra offset.
        u32 o = object(8832, {352, 384, 1520, 1616, 1792, 1984, 2784, 2880, 3200, 3392, 3584, 4608, 4992, 5696, 6016, 6960, 7616});
        at(c.release, o);
        EXPECT_EQ(args_of(k_release, 0, o), c.parts) << std::hex << c.release;
        ASSERT_EQ(count_of(0x001B56D0), 1u);
        EXPECT_EQ(g_calls.back().address, 0x001B56D0u) << std::hex << c.release;
    }
}

TEST_F(FactoryClassesTest, SetUpsListTheirPartsWithTheirIds) {
    // Parts get their ids in two ways, and a row splits them: 0x001F85A0 lists four parts, of
    // which two get 0 and 3 through 0x001EAC90 and two hold 1 and 2 at their reset. Row 0x001F9430
    // shows that the list need not follow the offsets, with 1520 ahead of 352.
    struct Case {
        u32 setup;
        Offsets entries;
        Offsets common_ids;  // the ids func_001EAC90 got, in order
        Offsets ext_ids;     // the ids extended parts held at their reset
    } cases[] = {
        {0x001F66A0, {384, 1792, 3200, 4608, 6016, 7616}, {0, 0, 0, 1, 3}, {2}},
        {0x001F6870, {384, 1792, 3200, 4608}, {19, 19, 20, 20}, {}},
        {0x001F6D80, {384, 1984, 2624}, {}, {4, 5}},
        {0x001F71F0, {384, 1792, 3200, 4608, 6016}, {6, 7, 8, 9, 10}, {}},
        {0x001F7B00, {384, 1984, 3392}, {41, 41}, {40}},
        {0x001F8240, {384, 1792, 3200, 4608, 6016}, {11, 12, 13, 14}, {}},
        {0x001F85A0, {384, 1792, 3392, 4992}, {0, 3}, {1, 2}},
        {0x001F9430, {1520, 352, 2784}, {}, {}},
        {0x001F9890, {384, 1792, 3200, 4608, 6016, 7424, 8832}, {16, 17, 18, 19, 20, 25}, {}},
        {0x001FA0A0, {384, 1792}, {4, 6}, {}},
        {0x001FA260, {384, 1792, 3200, 4608, 6016}, {3, 3, 3, 3, 3}, {}},
        {0x001FA400, {384, 1984, 3584, 4992}, {17, 17}, {16, 16}},
        {0x001FA5A0, {384}, {13}, {}},
        {0x001FA6B0, {384, 1984}, {15}, {14}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_reset_ids.clear();
        u32 o = object(10240, {352, 384, 1520, 1792, 1984, 2624, 2784, 3200, 3392, 3584, 4608, 4992, 6016, 7424, 8832});
        at(c.setup, o);
        EXPECT_EQ(entries(o), c.entries) << std::hex << c.setup;
        EXPECT_EQ(args_of(0x001EAC90, 1), c.common_ids) << std::hex << c.setup;
        Offsets ext;
        // Takes indices 0, 2, 4 and so on; ids at odd indices are not compared.
        for (size_t i = 0; i < g_reset_ids.size(); i += 2) ext.push_back(g_reset_ids[i]);
        EXPECT_EQ(ext, c.ext_ids) << std::hex << c.setup;
        // 0x001B5750 has to be the very first call of a set-up, before a part is given its id or
        // listed.
        EXPECT_EQ(g_calls.front().address, 0x001B5750u) << std::hex << c.setup;
    }
}

TEST_F(FactoryClassesTest, SetUpsPlaceTheirPartsAndGiveThemFloats) {
    // Five parts share one matrix shifted up by 13.0, handed over in index order.
    u32 o = object(7432, {384, 1792, 3200, 4608, 6016});
    at(0x001F71F0, o);
    EXPECT_EQ(count_of(0x0013AEA0), 1u);
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{384, 1792, 3200, 4608, 6016}));
    for (const Matrix& m : g_placed) expect_matrix(m, translation(0, 13.0f, 0), "shift");

    // The floats of the staggered parts go out in their own order, not the list's.
    g_calls.clear();
    o = object(6016, {384, 1792, 3200, 4608});
    at(0x001F6870, o);
    // Read together with the values below: 3200 gets 4.0 and 1792 gets 8.0, although 1792 is
    // second in the list.
    EXPECT_EQ(args_of(k_phase, 0, o), (Offsets{384, 3200, 1792, 4608}));
    std::vector<f32> values;
    for (const Call& c : calls_to(k_phase)) values.push_back(c.f[0]);
    EXPECT_EQ(values, (std::vector<f32>{0.0f, 4.0f, 8.0f, 12.0f}));

    // The rotation is the left operand: the shift by -21.0 stays in row 3, unturned.
    g_calls.clear();
    g_placed.clear();
    o = object(4608, {384, 1792, 3200});
    // The angle is guest data that the set-up reads, so it must be planted first. With zero the
    // rotation would be an identity and the order of the operands could not be told.
    st_f(ctx(), factory_gp_less(31596), 0.5f);
    at(0x001F7670, o);
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{3200, 1792}));
    // With the operands swapped, row 3 would be turned as well: element 13 would be -21 cos 0.5,
    // about -18.43, and element 14 would be -21 sin 0.5, about -10.07.
    Matrix want = translation(0, -21.0f, 0);
    want.m[5] = want.m[10] = std::cos(0.5f);
    want.m[6] = std::sin(0.5f);
    want.m[9] = -std::sin(0.5f);
    expect_matrix(g_placed[0], want, "+3200");
    expect_matrix(g_placed[1], translation(0, -0.5f, 0), "+1792");

    // Matrices written into the extended parts' own matrices, through a copy, turned by the
    // angles at their small-data addresses.
    g_calls.clear();
    o = object(4640, {384, 1984, 2624});
    at(0x001F6D80, o);
    EXPECT_EQ(args_of(0x0013AE00, 1), (Offsets{factory_gp_less(31588), factory_gp_less(31584)}));
    EXPECT_EQ(count_of(0x0013ADA0), 2u);
    // This byte and the next one lie at +1332 of the two extended parts: 384 + 1332 = 1716 and
    // 2624 + 1332 = 3956.
    EXPECT_EQ(ld<u8>(ctx(), o + 1716), 1);
    EXPECT_EQ(ld<u8>(ctx(), o + 3956), 1);
    auto strip = calls_to(0x001D2B40);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0].a[0] - o, 1984u);
    EXPECT_EQ(strip[0].a[1], 4u);
    EXPECT_EQ(strip[0].f[0], 2.0f);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(ld<u32>(ctx(), strip[0].a[2] + 4 * k), (std::array<u32, 4>{224, 32, 256, 64})[k]);

    // The two extended parts share the orientation turned about X, written in place.
    g_calls.clear();
    o = object(6400, {384, 1792, 3392, 4992});
    // Zero angles give sines and cosines of exactly 0 and 1, so the vectors below can be compared
    // for equality.
    st_f(ctx(), factory_gp_less(31612), 0.0f);
    st_f(ctx(), factory_gp_less(31608), 0.0f);
    at(0x001F85A0, o);
    for (u32 p : {1792u, 3392u}) {
        EXPECT_EQ(ld<u8>(ctx(), o + p + 1504), 1);
        EXPECT_EQ(floats(o + p + 1472, 4), (std::vector<f32>{0, 1, 0, 1}));
        EXPECT_EQ(floats(o + p + 1488, 3), (std::vector<f32>{1, 0, 0}));
    }
    EXPECT_EQ(order_of({0x001EA6C0, 0x001EA540}), (std::vector<u32>{0, 1}));
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{384}));  // +4992 stays unplaced
}

TEST_F(FactoryClassesTest, EmitterSetUpsPassTheirRowsAndPresetAfterTheAppend) {
    struct Case {
        u32 setup, routine;
        u32 count, cell;
    } cases[] = {{0x001F8B40, 0x001D18E0, 32, 2}, {0x001F8C40, 0x001D18E0, 32, 1}, {0x001F8E90, 0x001D18E0, 128, 2},
                 {0x001F91B0, 0x001D18E0, 128, 2}, {0x001F8CA0, 0x001D0E80, 32, 2}, {0x001F8DE0, 0x001D0E80, 32, 1},
                 {0x001F8880, 0x001D0870, 64, 2}, {0x001F8A90, 0x001D0870, 64, 0}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = object(1024, {352});
        at(c.setup, o);
        auto e = calls_to(c.routine);
        ASSERT_EQ(e.size(), 1u) << std::hex << c.setup;
        EXPECT_EQ(e[0].a[0] - o, 352u);
        EXPECT_EQ(e[0].a[1], c.count) << std::hex << c.setup;
        EXPECT_EQ(e[0].a[2], c.cell) << std::hex << c.setup;
        EXPECT_EQ(entries(o), (Offsets{352}));
        EXPECT_EQ(order_of({c.routine, 0x001B50F0, 0x001EA540, 0x001EA6C0}), (std::vector<u32>{0, 1, 2, 3}));
        // 448 is 352 + 96: the preset goes to a block 96 bytes into the part. The same distance
        // gives 480 for a part at 384.
        EXPECT_EQ(args_of(0x001EA540, 0, o), (Offsets{448}));
    }
    auto e = calls_to(0x001D0870);  // the last case's: white and grey, no flag byte
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].a[3], 0u);
    EXPECT_EQ(floats(e[0].a[4], 4), (std::vector<f32>{1, 1, 1, 1}));
    EXPECT_EQ(floats(e[0].a[5], 4), (std::vector<f32>{0.3f, 0.3f, 0.3f, 1}));
    EXPECT_EQ(e[0].f[3], 0.66f);

    // The particle field is set up, preset and coloured before it is listed last.
    g_calls.clear();
    u32 o = object(6688, {384, 1792, 3200, 4608, 6016});
    at(0x001F8240, o);
    // The first four 4s are the appends of the ordinary parts; then come the field's own calls, 0
    // to 3, and its append closes the row.
    EXPECT_EQ(order_of({0x00222680, 0x001EA6C0, 0x001EA4D0, slot_fn(1, 176), 0x001B50F0}),
              (std::vector<u32>{4, 4, 4, 4, 0, 1, 2, 3, 4}));
    EXPECT_EQ(floats(calls_to(slot_fn(1, 176))[0].a[1], 4), (std::vector<f32>{0.3f, 0.2f, 0.1f, 1.0f}));
    EXPECT_EQ(args_of(0x001EA540, 0, o), (Offsets{480, 1888, 3296}));
}

TEST_F(FactoryClassesTest, SettersActOnlyOnTheirIdentifiers) {
    u32 o = object(8832, {352, 384, 1520, 1792, 1984, 2624, 2784, 3200, 4608});
    u32 colour = mem(16);
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), colour + 4 * k, 0.25f * (f32)(k + 1));
    struct Case {
        u32 setter, id;
        std::vector<std::pair<u32, u32>> calls;  // (slot function, part offset) in order
    } cases[] = {
        {0x001F6C90, 3, {{k_colour, 384}, {slot_fn(1, 200), 1984}, {k_colour, 2624}}},
        {0x001F6C90, 1, {}},
        {0x001F7570, 3, {{k_colour, 384}}},
        {0x001F7570, 4, {}},
        {0x001F7BF0, 3, {{slot_fn(1, 220), 352}}},
        {0x001F80C0, 3, {{k_colour, 384}, {k_colour, 1792}, {k_colour, 3200}, {k_colour, 4608}}},
        {0x001F80C0, 15, {}},
        {0x001F8F90, 1, {{k_stop, 352}, {k_stop, 1520}}},
        {0x001F8F90, 2, {}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        at(c.setter, o, c.id, colour);
        // Every recorded call is compared, not only the colour ones, so a call too many or out of
        // order fails. An empty list in a row means that the identifier must cause no call at all.
        std::vector<std::pair<u32, u32>> got;
        for (const Call& call : g_calls) got.push_back({call.address, call.a[0] - o});
        EXPECT_EQ(got, c.calls) << std::hex << c.setter << " id " << c.id;
        for (const Call& call : g_calls) {
            if (call.address != k_stop) {
                EXPECT_EQ(floats(call.a[1], 4), (std::vector<f32>{0.25f, 0.5f, 0.75f, 1.0f}));
            }
        }
    }

    // Stores by identifier; anything else leaves the object as it was.
    struct Store {
        u32 setter, id, at;
        u32 before, after;
    } stores[] = {
        {0x001F6F60, 1, 7428, 0, 0x41A00000},  {0x001F6F60, 2, 7428, 0, 0},       {0x001F80C0, 15, 6672, 1, 0},
        {0x001F8460, 1, 1008, 1, 0},           {0x001F8460, 2, 1008, 1, 1},       {0x001F89E0, 13, 1020, 0, 0x40A00000},
        {0x001F89E0, 12, 996, 0, 0x40A00000},  {0x001F89E0, 1, 988, 1, 0},        {0x001F89E0, 0, 988, 1, 1},
        {0x001F8D80, 1, 988, 1, 0},            {0x001F8F90, 1, 3420, 1, 0},       {0x001F8F90, 0, 3420, 1, 1},
    };
    u32 five = mem(16);
    st_f(ctx(), five, 5.0f);
    for (const Store& s : stores) {
        u32 p = object(8832, {352, 384, 1520, 1792, 3200, 4608});
        // These four offsets hold single bytes; a word access there would take in the three bytes
        // after them as well.
        bool byte = s.at == 6672 || s.at == 1008 || s.at == 988 || s.at == 3420;
        if (byte)
            st<u8>(ctx(), p + s.at, (u8)s.before);
        else
            st<u32>(ctx(), p + s.at, s.before);
        at(s.setter, p, s.id, s.id == 1 ? 0u : five);  // identifier 1 never reads $a2
        EXPECT_EQ(byte ? ld<u8>(ctx(), p + s.at) : ld<u32>(ctx(), p + s.at), s.after) << std::hex << s.setter << " id " << s.id;
    }

    // The length parameter goes to the object's own slot +128; nothing else does.
    g_calls.clear();
    at(0x001F9A90, o, 5, five);
    // Identifier 4 comes with a null pointer, and the count of one below shows that it is ignored.
    at(0x001F9A90, o, 4, 0);
    ASSERT_EQ(count_of(k_length), 1u);
    EXPECT_EQ(calls_to(k_length)[0].f[0], 5.0f);
}

TEST_F(FactoryClassesTest, BroadcastsReachTheListsTheirClassesName) {
    struct Case {
        u32 method;
        Offsets lists;
    } cases[] = {{0x001F75D0, {576}}, {0x001F8170, {576, 1984, 3392}}, {0x001F8500, {576}}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 o = object(4800, {});
        at(c.method, o, 7);
        ASSERT_EQ(count_of(0x001B55D0), 1u);
        EXPECT_EQ(calls_to(0x001B55D0)[0].a[1], 7u);
        // 0x00152A10 gets the address of a list 192 bytes into a part: 576 is 384 + 192, 1984 is
        // 1792 + 192 and 3392 is 3200 + 192.
        EXPECT_EQ(args_of(0x00152A10, 0, o), c.lists) << std::hex << c.method;
        for (const Call& l : calls_to(0x00152A10)) EXPECT_EQ(l.a[1], 0x8000u);
        // Only the first class presets a test state, its first part's.
        EXPECT_EQ(args_of(0x001EA540, 0, o), c.method == 0x001F75D0 ? Offsets{480} : Offsets{});
    }
    // The drawable's list is the one its pointer names at the call.
    g_calls.clear();
    u32 o = object(1024, {});
    // 528 is 352 + 176, a pointer field of the drawable. The value is arbitrary and only has to
    // come back unchanged as the argument.
    st<u32>(ctx(), o + 528, 0x00123450);
    at(0x001F7C50, o, 7);
    EXPECT_EQ(args_of(0x00152A10, 0), (Offsets{0x00123450}));
}

TEST_F(FactoryClassesTest, PartsHoldThenFadeOutOverTwentySteps) {
    u32 o = object(7432, {384, 1792, 3200, 4608, 6016});
    // The parts' own step reports 0 throughout, so the single 1 in the table can only come from
    // the end of the fade.
    g_result[0x001B5170] = 0;
    at(0x001F6F60, o, 1, 0);  // arms the fade
    // The rows run in sequence on one object, so each depends on those above it. The hold time
    // first adds up to 30 + 30 = 60; from then on the time step is taken off the 20.0, and alpha
    // is what is left over 20: 15 / 20 = 0.75, then 5 / 20 = 0.25. The step that uses up the rest
    // returns 1 and neither colours nor steps the parts, and the last row shows that this happens
    // once.
    struct Step {
        f32 dt;
        f32 hold, left;
        u32 result;
        bool coloured, stepped;
        f32 alpha;
    } steps[] = {
        {30.0f, 30.0f, 20.0f, 0, false, true, 0},     // holding: the fade waits
        {30.0f, 60.0f, 20.0f, 0, false, true, 0},     // the hold time reaches 60.0
        {5.0f, 60.0f, 15.0f, 0, true, true, 0.75f},   // fading
        {10.0f, 60.0f, 5.0f, 0, true, true, 0.25f},
        {5.0f, 60.0f, 0.0f, 1, false, false, 0},      // the fade ends: done, the parts not stepped
        {5.0f, 60.0f, 0.0f, 0, false, true, 0},       // afterwards the parts' own result
    };
    for (const Step& s : steps) {
        g_calls.clear();
        ctx()->fpr[12] = s.dt;  // the time step in $f12
        u32 r = call_ptr(ctx(), 0x001F6F80, 0x00100008u, o);
        EXPECT_EQ(r, s.result);
        EXPECT_EQ(ld_f(ctx(), o + 7424), s.hold);
        EXPECT_EQ(ld_f(ctx(), o + 7428), s.left);
        EXPECT_EQ(count_of(0x001B5170), s.stepped ? 1u : 0u);
        auto c = colours(k_colour, o);
        ASSERT_EQ(c.size(), s.coloured ? 5u : 0u);
        for (u32 i = 0; i < c.size(); ++i) {
            // The parts lie 1408 bytes apart from 384 on, which gives 384, 1792, 3200, 4608 and
            // 6016.
            EXPECT_EQ(c[i].first, 384 + 1408 * i);
            EXPECT_EQ(c[i].second, s.alpha);
        }
    }

    // The attach cancels a fade and gives the parts full colour before attaching.
    g_calls.clear();
    // Puts the object back in mid-fade: the hold time is full, and the setter on the next line
    // refills what is left to 20.0.
    st_f(ctx(), o + 7424, 60.0f);
    at(0x001F6F60, o, 1, 0);
    call_ptr(ctx(), 0x001F7090, 0x00100008u, o, 0x111u, 0x222u, 0x333u);
    EXPECT_EQ(ld_f(ctx(), o + 7424), 0.0f);
    EXPECT_EQ(ld_f(ctx(), o + 7428), 0.0f);
    ASSERT_EQ(colours(k_colour, o).size(), 5u);
    EXPECT_EQ(colours(k_colour, o)[4].second, 1.0f);
    auto a = calls_to(0x001B53B0);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ((std::array<u32, 4>{a[0].a[0] - o, a[0].a[1], a[0].a[2], a[0].a[3]}), (std::array<u32, 4>{0, 0x111, 0x222, 0x333}));
    // Being last in the record, the attach came after the five colour calls.
    EXPECT_EQ(g_calls.back().address, 0x001B53B0u);

    // The emitter's attach puts back the two values a setter may have changed.
    u32 e = object(1024, {352});
    u32 five = mem(16);
    st_f(ctx(), five, 5.0f);
    // Identifier 13 changes +1020 to 5.0, so the 40.0 below can only come from the attach.
    at(0x001F89E0, e, 13, five);
    at(0x001F8A20, e);
    EXPECT_EQ(ld_f(ctx(), e + 1020), 40.0f);
    EXPECT_EQ(ld_f(ctx(), e + 996), 1.0f);
}

TEST_F(FactoryClassesTest, TheStretchScalesAndMovesThePartsAlongZ) {
    // For these rows the near scale is v / 33 held at 1, so 16.5 gives 0.5. The far part starts to
    // grow at 33: 60 gives (60 - 33) / 27 = 1 and a z of 33 + 15 = 48, and 87 gives 2 and 33 + 30
    // = 63. The tip lies at v - 1.
    struct Case {
        f32 v;
        f32 near_z, far_scale, far_z, tip_z;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 33.0f, -1.0f},
        {16.5f, 0.5f, 0.0f, 33.0f, 15.5f},
        {33.0f, 1.0f, 0.0f, 33.0f, 32.0f},
        {60.0f, 1.0f, 1.0f, 48.0f, 59.0f},
        {87.0f, 1.0f, 2.0f, 63.0f, 86.0f},  // no limit above 60.0
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_placed.clear();
        u32 o = object(8224, {352, 1616, 2880, 5696, 6960});
        ctx()->fpr[12] = c.v;
        call_ptr(ctx(), 0x001F9AD0, 0x00100008u, o);
        // The scale is set on the diagonal afterwards, so the expected shift is not multiplied by
        // it: at 87.0 the far matrix has scale 2 and z 63, not 126.
        Matrix near = translation(0, 0, 0), far = translation(0, 0, c.far_z);
        near.m[10] = c.near_z;
        far.m[10] = c.far_scale;
        // Near and far matrices are read from the parts themselves, at +416, while the tip's is
        // taken from the argument of its slot +208.
        for (u32 p : {352u, 5696u}) expect_matrix(read_matrix(ctx(), o + p + 416), near, "near");
        for (u32 p : {1616u, 6960u}) expect_matrix(read_matrix(ctx(), o + p + 416), far, "far");
        auto tip = calls_to(slot_fn(1, 208));
        ASSERT_EQ(tip.size(), 1u);
        EXPECT_EQ(tip[0].a[0] - o, 2880u);
        expect_matrix(read_matrix(ctx(), tip[0].a[1]), translation(0, 0, c.tip_z), "tip");
    }
}

TEST_F(FactoryClassesTest, TheTimedDrawableIsToldZeroFromTwoOnUntilTheNextAttach) {
    u32 o = object(3072, {384, 1792});
    at(0x001FB6C0, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
    const u32 show = slot_fn(1, 196);
    // Four steps of 0.5 reach exactly 2.0, which already counts, and the fifth shows that the 0 is
    // sent again on a later step.
    struct Step {
        f32 dt;
        bool zero;
    } steps[] = {{0.5f, false}, {0.5f, false}, {0.5f, false}, {0.5f, true}, {0.5f, true}};
    // The second round starts with the time already past 2.0, so it passes only if the attach sets
    // +352 back to zero.
    for (int round = 0; round < 2; ++round) {
        g_calls.clear();
        call_ptr(ctx(), 0x001FB630, 0x00100008u, o, 0u, 0u, 0u);
        EXPECT_EQ(order_of({0x001B53B0, show}), (std::vector<u32>{0, 1}));  // told 1 after the attach
        EXPECT_EQ(calls_to(show)[0].a[1], 1u);
        EXPECT_EQ(ld_f(ctx(), o + 352), 0.0f);
        for (const Step& s : steps) {
            g_calls.clear();
            ctx()->fpr[12] = s.dt;
            call_ptr(ctx(), 0x001FB5C0, 0x00100008u, o);
            EXPECT_EQ(count_of(show), s.zero ? 1u : 0u);
            EXPECT_EQ(count_of(0x001B5170), 1u);
        }
    }
    g_calls.clear();
    call_ptr(ctx(), 0x001FB630, 0x00100008u, o, 0u, 0u, 0u);
    ctx()->fpr[12] = 2.5f;  // one long step right after an attach
    call_ptr(ctx(), 0x001FB5C0, 0x00100008u, o);
    // The slot has been called twice by now, with 1 by the attach and with 0 by the step, so the
    // last call is the one to check.
    EXPECT_EQ(calls_to(show).back().a[1], 0u);
}

TEST_F(FactoryClassesTest, TheRandomTurnAtAttachSpansAFullCircle) {
    // The angle is draw / 2^32 of a turn with draw unsigned: 0x80000000 gives half a turn, not a
    // negative one. Floats just below 2^32 lie 256 apart, so 0xFFFFFF80 is halfway to 2^32 and is
    // expected to round up to a full turn, as 0xFFFFFFFF does. The range thus includes 6.2831855
    // itself.
    struct Case {
        u32 draw;
        f32 angle;
    } cases[] = {{0, 0.0f}, {0x80000000u, 3.1415927f}, {0xFFFFFF80u, 6.2831855f}, {0xFFFFFFFFu, 6.2831855f}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_result[0x00194460] = c.draw;
        u32 o = object(1792, {384});
        call_ptr(ctx(), 0x001FB8A0, 0x00100008u, o, 0x10u, 0x20u, 0x30u);
        EXPECT_EQ(order_of({0x001B53B0, 0x00194460, k_placement}), (std::vector<u32>{0, 1, 2}));
        EXPECT_EQ(count_of(0x00194460), 1u);
        EXPECT_EQ(ld_f(ctx(), calls_to(0x0013AE00)[0].a[1]), c.angle) << std::hex << c.draw;
    }
}

TEST_F(FactoryClassesTest, RowsShareOneMatrixOrTurnAndMirrorTheirParts) {
    u32 o = object(11648, {384, 1792, 3200, 4608, 6016, 7424, 8832, 10240});
    at(0x001FBF40, o);
    // Placement goes in pairs four parts apart: 384 with 6016, which is 384 + 4 * 1408, then 1792
    // with 7424 and so on. The floats checked below go only to the second four.
    EXPECT_EQ(args_of(k_placement, 0, o), (Offsets{384, 6016, 1792, 7424, 3200, 8832, 4608, 10240}));
    auto placed = calls_to(k_placement);
    for (const Call& c : placed) EXPECT_EQ(c.a[1], placed[0].a[1]);  // one and the same matrix
    EXPECT_EQ(args_of(k_phase, 0, o), (Offsets{6016, 7424, 8832, 10240}));
    EXPECT_EQ(order_of({k_placement, k_phase}).back(), 1u);

    // Each part its own angle; the second and fourth mirrored in x.
    g_calls.clear();
    g_placed.clear();
    o = object(6016, {384, 1792, 3200, 4608});
    // With every angle at zero the turn leaves element 0 alone, so its sign shows the mirroring
    // and nothing else.
    for (u32 k = 0; k < 4; ++k) st_f(ctx(), 0x004FFBA0 + 4 * k, 0.0f);
    at(0x001FC1C0, o);
    EXPECT_EQ(args_of(0x0013AE00, 1), (Offsets{0x004FFBA0, 0x004FFBA4, 0x004FFBA8, 0x004FFBAC}));
    ASSERT_EQ(g_placed.size(), 4u);
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(g_placed[k].m[0], k & 1 ? -1.0f : 1.0f) << k;
    std::vector<f32> phases;
    for (const Call& c : calls_to(k_phase)) phases.push_back(c.f[0]);
    EXPECT_EQ(phases, (std::vector<f32>{0.0f, 15.0f, 30.0f, 45.0f}));
    EXPECT_EQ(args_of(0x001EA540, 0, o), (Offsets{480, 1888, 3296, 4704}));

    // ... and the broadcast gives the mirrored parts' lists 0x8001.
    g_calls.clear();
    at(0x001FC160, o, 2);
    std::vector<u32> flags;
    for (const Call& c : calls_to(0x00152A10)) flags.push_back(c.a[1]);
    EXPECT_EQ(args_of(0x00152A10, 0, o), (Offsets{576, 1984, 3392, 4800}));
    EXPECT_EQ(flags, (std::vector<u32>{0x8000, 0x8001, 0x8000, 0x8001}));

    // Four emitters are all set up from one rectangle before any is listed.
    for (u32 setup : {0x001FAED0u, 0x001FC700u}) {
        g_calls.clear();
        o = object(3072, {352, 1024, 1696, 2368});
        at(setup, o);
        EXPECT_EQ(order_of({0x001CE100, 0x001B50F0}), (std::vector<u32>{0, 0, 0, 0, 1, 1, 1, 1}));
        EXPECT_EQ(entries(o), (Offsets{352, 1024, 1696, 2368}));
        auto e = calls_to(0x001CE100);
        // Equal pointers show that the four share one rectangle; its word at +4 is what differs
        // between the two set-ups.
        for (const Call& c : e) EXPECT_EQ(c.a[2], e[0].a[2]);
        EXPECT_EQ(ld<u32>(ctx(), e[0].a[2] + 4), setup == 0x001FAED0u ? 232u : 224u);
    }

    // The float of identifier 16 reaches the part; any other reads nothing.
    g_calls.clear();
    o = object(1792, {384});
    u32 v = mem(16);
    st_f(ctx(), v, 7.5f);
    at(0x001FA8B0, o, 16, v);
    // A null pointer with an identifier other than 16: the count of one shows that nothing was
    // passed on from it.
    at(0x001FA9F0, o, 15, 0);
    ASSERT_EQ(count_of(k_phase), 1u);
    EXPECT_EQ(calls_to(k_phase)[0].f[0], 7.5f);
}

TEST_F(FactoryClassesTest, TheLayoutSpreadsThreeDrawablesAlongZ) {
    // The first scale is t held at 1 but free to go negative, as -0.5 shows. The second scale
    // stays 0 up to t = 1 and is (3 - 1) / 2 = 1 at 3.0, its z being 1 plus that scale. The third
    // z is t + 1.
    struct Case {
        f32 t;
        f32 first_z, second_scale, second_z, third_z;
    } cases[] = {
        {0.1f, 0.1f, 0.0f, 1.0f, 1.1f}, {1.0f, 1.0f, 0.0f, 1.0f, 2.0f}, {3.0f, 1.0f, 1.0f, 2.0f, 4.0f}, {-0.5f, -0.5f, 0.0f, 1.0f, 0.5f}};
    for (const Case& c : cases) {
        u32 o = object(5568, {352, 1616, 2880, 4160});
        ctx()->fpr[12] = c.t;
        call_ptr(ctx(), 0x001FCE00, 0x00100008u, o);
        Matrix first = translation(0, 0, 0), second = translation(0, 0, c.second_z);
        first.m[10] = c.first_z;
        second.m[10] = c.second_scale;
        expect_matrix(read_matrix(ctx(), o + 352 + 416), first, "first");
        expect_matrix(read_matrix(ctx(), o + 1616 + 416), second, "second");
        expect_matrix(read_matrix(ctx(), o + 2880 + 416), translation(0, 0, c.third_z), "third");
    }

    // Both set-ups list the drawables and the part, give every drawable its basis, then lay
    // them out at 0.1.
    for (u32 setup : {0x001FD0A0u, 0x001F3B00u}) {
        g_calls.clear();
        u32 o = object(5568, {352, 1616, 2880, 4160});
        at(setup, o);
        EXPECT_EQ(entries(o), (Offsets{352, 1616, 2880, 4160}));
        EXPECT_EQ(args_of(0x001EBB90, 1), setup == 0x001FD0A0u ? (Offsets{11, 12, 13}) : (Offsets{28, 29, 30}));
        for (u32 d : {352u, 1616u, 2880u}) {
            EXPECT_EQ(ld<u8>(ctx(), o + d + 512), 1);
            EXPECT_EQ(floats(o + d + 480, 4), (std::vector<f32>{0, 0, 1, 1}));
            EXPECT_EQ(floats(o + d + 496, 4), (std::vector<f32>{0, -1, 0, 1}));
        }
        // 352 is the first drawable, 416 its matrix and 40 the z scale, element 10. Finding 0.1
        // there shows that the set-up itself ran the layout.
        EXPECT_FLOAT_EQ(ld_f(ctx(), o + 352 + 416 + 40), 0.1f);
    }

    // Colour to the three drawables' slot +220; the length to the object's own slot +128.
    g_calls.clear();
    u32 o = object(5568, {352, 1616, 2880});
    u32 v = mem(16);
    st_f(ctx(), v, 0.5f);
    at(0x001FCD50, o, 3, v);
    EXPECT_EQ(args_of(slot_fn(1, 220), 0, o), (Offsets{352, 1616, 2880}));
    at(0x001FCD50, o, 5, v);
    // Identifier 4 with a null pointer must do nothing, so the length count stays at one.
    at(0x001FCD50, o, 4, 0);
    ASSERT_EQ(count_of(k_length), 1u);
    EXPECT_EQ(calls_to(k_length)[0].f[0], 0.5f);
}

}  // namespace
