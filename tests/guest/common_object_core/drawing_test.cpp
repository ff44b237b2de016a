// The drawing side of the common object family: element parts (step, colour, attachment, reset,
// rebind), the facing part's transform, the drawable base's draw pass and attachment, the common
// object's playback and draw pass, the oriented updates, the node drawable's methods and the facing
// part's destructor.
#include <cmath>

#include "tests/guest/common_object_core/co_fixture.h"

namespace {

using namespace guest;
using namespace co_test;

// ---- Host matrices -------------------------------------------------------------------------------
struct M4 {
    f32 m[16];
};
M4 ident() {
    M4 r{};
    for (int i = 0; i < 16; i += 5) r.m[i] = 1.0f;
    return r;
}
M4 mul(const M4& a, const M4& b) {
    M4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r.m[4 * i + j] += a.m[4 * i + k] * b.m[4 * k + j];
    return r;
}
M4 translation(f32 x, f32 y, f32 z) {
    M4 r = ident();
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}
M4 rot_z(f32 a) {
    M4 r = ident();
    r.m[0] = std::cos(a), r.m[1] = std::sin(a), r.m[4] = -std::sin(a), r.m[5] = std::cos(a);
    return r;
}
M4 rot_y(f32 a) {
    M4 r = ident();
    r.m[0] = std::cos(a), r.m[2] = -std::sin(a), r.m[8] = std::sin(a), r.m[10] = std::cos(a);
    return r;
}
M4 rot_x(f32 a) {
    M4 r = ident();
    r.m[5] = std::cos(a), r.m[6] = std::sin(a), r.m[9] = -std::sin(a), r.m[10] = std::cos(a);
    return r;
}
M4 transpose3(M4 a) {
    M4 r = a;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[4 * i + j] = a.m[4 * j + i];
    return r;
}
M4 get(GuestContext* c, u32 at) {
    M4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = ld_f(c, at + 4 * i);
    return r;
}
void put(GuestContext* c, u32 at, const M4& m) {
    for (int i = 0; i < 16; ++i) st_f(c, at + 4 * i, m.m[i]);
}
void expect_matrix(GuestContext* c, u32 at, const M4& want, const char* what) {
    M4 got = get(c, at);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << what << " element " << i;
}

constexpr u32 SYSTEM_FN = 0x00139590, READY = 0x001419B0;
constexpr u32 SLOT_FAKE = 0x00001400;  // a recording fake behind every slot of a test table

class Drawing : public CoTest {
protected:
    void SetUp() override {
        // The presets' packet setters and the callees of other areas record.
        preset_fakes = {SYSTEM_FN, SLOT_FAKE, 0x002B0FA0u, 0x002B1350u, 0x002B1310u, 0x002B12E0u, 0x002AC180u, 0x001B8870u, 0x001B8A80u,
                      0x001B8B40u, 0x001B8C20u, 0x001B8C90u, 0x00150980u, 0x001509F0u, 0x00150AA0u, 0x00152BB0u,
                      0x00152A10u, 0x00152C10u, 0x002B7860u, 0x002B0F40u, 0x002B12C0u, 0x002B79D0u, 0x002B7A10u,
                      0x002AAE30u, 0x002AB090u, 0x002A3210u, 0x00240980u, 0x00240930u, 0x00151A90u, 0x00151620u,
                      0x00152C90u, 0x00152CF0u, 0x00147530u, 0x00147860u, 0x001478B0u, 0x002AD2E0u, 0x002AD410u,
                      0x002AD200u, 0x002ACE80u, 0x001479C0u, 0x00185270u, 0x00185200u, 0x00150E60u, 0x00183290u,
                      0x002A2540u, 0x002A5950u, 0x002AB240u, 0x00150670u, 0x001F0FC0u};
        CoTest::SetUp();
        system = mem(48);
        default_owner = mem(256);
        st<s32>(ctx(), system + 40, 77);
        st<u32>(ctx(), system + 12, default_owner);
        result(SYSTEM_FN, system);
        fake_do(READY, [](GuestContext* c) { ret(c, ld<u32>(c, arg<0>(c))); });
        table = mem(0x200);
        for (u32 s = 0; s < 0x200; s += 4) st<u32>(ctx(), table + s, SLOT_FAKE);
        // The matrix routines on the host.
        fake_do(0x002AC130, [](GuestContext* c) { put(c, arg<0>(c), ident()); });
        fake_do(0x0013AEA0, [](GuestContext* c) { put(c, arg<0>(c), ident()); });
        fake_do(0x002ABB90, [](GuestContext* c) { put(c, arg<0>(c), mul(get(c, arg<1>(c)), get(c, arg<2>(c)))); });
        fake_do(0x002ABA40, [](GuestContext* c) {  // a rigid inverse; the tests' matrices have no translation here
            put(c, arg<0>(c), transpose3(get(c, arg<0>(c))));
        });
        fake_do(0x002ABA00, [](GuestContext* c) { put(c, arg<0>(c), transpose3(get(c, arg<0>(c)))); });
        fake_do(0x0013ADA0, [](GuestContext* c) { put(c, arg<0>(c), get(c, arg<1>(c))); });
        fake_do(0x00147BD0, [](GuestContext* c) { ret(c, arg<0>(c) + 48); });
        fake_do(0x00147BA0, [](GuestContext* c) { put_vector(c, arg<0>(c), 0, 0, 0, 1.0f); });
        fake_do(0x001DFB00, [](GuestContext* c) { st128(c, arg<0>(c), ld128(c, arg<1>(c) + 48)); });
        fake_do(0x001DFA10, [](GuestContext* c) {
            M4 t = ident();
            for (int i = 0; i < 4; ++i) t.m[12 + i] = ld_f(c, arg<1>(c) + 4 * i);
            put(c, arg<0>(c), t);
        });
        fake_do(0x0013AE00, [](GuestContext* c) { put(c, arg<0>(c), mul(rot_y(ld_f(c, arg<1>(c))), get(c, arg<0>(c)))); });
    }
    // The Euler angles' order table, for the upright facing (order 4: its yaw is the second angle).
    void euler_orders() {
        const u32 offsets[6] = {0x50, 0xD8, 0x160, 0x1E8, 0x270, 0x2F8};
        for (u32 i = 0; i < 6; ++i) st<u32>(ctx(), 0x004A9040 + 4 * i, 0x001E9970 + offsets[i]);
    }
    // An object of `bytes` whose main and test tables are the test table.
    u32 object(u32 bytes) {
        u32 o = mem(bytes);
        st<u32>(ctx(), o + 8, table);
        st<u32>(ctx(), o + 104, table);
        st<u32>(ctx(), o + 160, table);
        return o;
    }
    // An element part laid out as a complete object of `bytes` with its bases at root, list, stream.
    u32 element_part(u32 bytes = 1168, u32 root = 416, u32 list = 448, u32 stream = 736) {
        u32 o = object(bytes);
        st<u32>(ctx(), o + 176, o + list);
        st<u32>(ctx(), o + 180, o + stream);
        st<u32>(ctx(), o + list + 256, o + root);
        put_vector(ctx(), o + 384, 1.0f, 1.0f, 1.0f, 1.0f);
        return o;
    }
    // The slot calls made on the test table, by slot offset.
    std::vector<Call> slot_calls() const { return calls_to(SLOT_FAKE); }
    u32 system = 0, default_owner = 0, table = 0;
};

// ---- ElementPart -----------------------------------------------------------------------------------
TEST_F(Drawing, ElementPartStepsByDurationAndAttachment) {
    struct Case {
        f32 duration;
        u32 state;
        std::vector<u32> results;
        f32 elapsed;
    };
    const Case cases[] = {{-1.0f, 1, {0, 0}, 0.0f}, {-1.0f, 0, {1}, 0.0f}, {2.0f, 1, {0, 1}, 2.0f}, {0.0f, 2, {1}, 0.0f}};
    for (const Case& c : cases) {
        u32 o = element_part();
        st<u32>(ctx(), o + 144, c.state);
        st_f(ctx(), o + 408, c.duration);
        put_vector(ctx(), o + 384, 0.5f, 0.25f, 1.0f, 1.0f);
        calls.clear();
        for (u32 r : c.results) EXPECT_EQ(run(ctx(), func_001EB7B0, o, 1.0f), r) << c.duration;
        EXPECT_EQ(ld_f(ctx(), o + 412), c.elapsed);
        // No track: the colour is the part's, no visibility call, no advance.
        EXPECT_TRUE(slot_calls().empty());
        EXPECT_TRUE(calls_to(0x001B8B40).empty());
        EXPECT_EQ(ld_f(ctx(), o + 736 + 224), 0.5f);
        EXPECT_EQ(ld_f(ctx(), o + 736 + 228), 0.25f);
    }
    // With a track: sampled through the channel mask, hidden when the track says 0, advanced by dt.
    u32 o = element_part();
    st<u32>(ctx(), o + 144, 1);
    st<u32>(ctx(), o + 224, 0x00C80000);
    put_vector(ctx(), o + 384, 0.5f, 0.5f, 1.0f, 2.0f);
    fake_do(0x001B8870, [](GuestContext* c) { st_f(c, arg<1>(c), 0.5f); });
    fake_do(0x001B8B40, [](GuestContext* c) { EXPECT_EQ(ld_f(c, arg<1>(c)), 0.75f); });
    calls.clear();
    EXPECT_EQ(run(ctx(), func_001EB7B0, o, 0.75f), 0u);
    EXPECT_EQ(calls_to(0x001B8B40).at(0).a[0], o + 192);
    EXPECT_EQ(calls_to(0x001B8870).at(0).a[2], 0x004FFB3Cu);
    ASSERT_EQ(slot_calls().size(), 1u);
    EXPECT_EQ(slot_calls()[0].a[1], 1u);  // the track's value is 0: hidden
    const f32 want[4] = {0.25f, 0.5f, 1.0f, 2.0f};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld_f(ctx(), o + 736 + 224 + 4 * i), want[i]);
    // The rewound step starts the track from 0.
    st_f(ctx(), o + 228, 3.0f);
    run(ctx(), func_001EB860, o, 0.75f);
    EXPECT_EQ(ld_f(ctx(), o + 228), 0.0f);
}

TEST_F(Drawing, ElementPartAttachDetachAndQueries) {
    u32 o = element_part(), node = mem(16);
    run(ctx(), func_001EBAF0, o, 0u, node);
    EXPECT_EQ(ld<u32>(ctx(), o + 404), default_owner);
    auto add = calls_to(0x00150AA0);
    ASSERT_EQ(add.size(), 1u);
    EXPECT_EQ(add[0].a[0], o + 176);
    EXPECT_EQ(add[0].a[1], default_owner);
    EXPECT_EQ(add[0].a[2], node);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 1u);
    // Attached already: not even the owner word changes.
    calls.clear();
    run(ctx(), func_001EBAF0, o, 0x1234u, node);
    EXPECT_EQ(ld<u32>(ctx(), o + 404), default_owner);
    EXPECT_TRUE(calls_to(0x00150AA0).empty());
    // The detached query by state; detach acts only when attached.
    const u32 detached[4] = {1, 0, 0, 1};
    for (u32 s = 0; s < 4; ++s) {
        st<u32>(ctx(), o + 144, s);
        EXPECT_EQ(run(ctx(), func_001EBA30, o), detached[s]) << s;
        if (s == 1) continue;
        calls.clear();
        run(ctx(), func_001EBA80, o);
        EXPECT_TRUE(calls_to(0x001509F0).empty()) << s;
        EXPECT_EQ(ld<u32>(ctx(), o + 144), s);
    }
    st<u32>(ctx(), o + 144, 1);
    run(ctx(), func_001EBA80, o);
    EXPECT_EQ(calls_to(0x001509F0).at(0).a[1], default_owner);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 2u);
    EXPECT_EQ(ld<s32>(ctx(), o + 156), 77);
    // Both hidden bytes; the owner forgotten.
    run(ctx(), func_001EBA10, o, 0x101u);
    EXPECT_EQ(ld<u8>(ctx(), o + 416 + 8), 1u);
    EXPECT_EQ(run(ctx(), func_001EBA00, o), 1u);
    run(ctx(), func_001EBB80, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 404), 0u);
}

TEST_F(Drawing, ElementPartResetRestartAndRebind) {
    u32 o = element_part();
    run(ctx(), func_001EBB90, o, 9u, 2.5f);
    EXPECT_EQ(ld<u32>(ctx(), o + 148), 1u);
    EXPECT_EQ(ld<u32>(ctx(), o + 416 + 4), 1u);
    EXPECT_EQ(ld<s32>(ctx(), o + 400), 9);
    EXPECT_EQ(ld_f(ctx(), o + 408), 2.5f);
    expect_matrix(ctx(), o + 320, ident(), "part matrix");
    EXPECT_EQ(calls_to(0x002B0FA0).at(0).a[0], o);  // additive blending on the part
    // Restart with a track: rewound and looping, the class told with (a, b), the time cleared.
    st<u32>(ctx(), o + 224, 0x00C80000);
    st_f(ctx(), o + 412, 4.0f);
    calls.clear();
    run(ctx(), func_001EB8E0, o, 5u, 6u);
    EXPECT_EQ(calls_to(0x001B8C90).at(0).a[0], o + 192);
    EXPECT_EQ(ld<u8>(ctx(), o + 234), 1u);
    auto told = slot_calls();
    ASSERT_EQ(told.size(), 2u);  // visibility from the colour update, then the restart slot
    EXPECT_EQ(told[1].a[1], 5u);
    EXPECT_EQ(told[1].a[2], 6u);
    EXPECT_EQ(ld_f(ctx(), o + 412), 0.0f);
    // Rebind: the key's entry feeds the element, the cursor and the matrix track; a missing key
    // changes nothing.
    u32 keys = mem(32), entries = mem(28 * 2);
    PartTable::count.set(ctx(), keys, 2);
    PartTable::entries.set(ctx(), keys, entries);
    st<s32>(ctx(), entries + 28, 9);
    st<u32>(ctx(), entries + 28 + 8, 0x111);
    st<u32>(ctx(), entries + 28 + 20, 0x222);
    st<u32>(ctx(), entries + 28 + 24, 0x333);
    for (s32 k : {9, 10}) {
        st<s32>(ctx(), o + 400, k);
        result(0x001F0FC0, k == 9 ? entries + 28 : entries + 56);
        calls.clear();
        run(ctx(), func_001EB980, o, keys);
        if (k == 10) {
            EXPECT_TRUE(calls_to(0x00150980).empty());
            continue;
        }
        EXPECT_EQ(order_of({0x00150980, 0x001B8C20, 0x00152BB0, 0x00152A10}),
                  (std::vector<u32>{0x00150980, 0x001B8C20, 0x00152BB0, 0x00152A10}));
        EXPECT_EQ(calls_to(0x00150980)[0].a[1], 0x111u);
        EXPECT_EQ(calls_to(0x001B8C20)[0].a[1], 0x222u);
        EXPECT_EQ(ld<u32>(ctx(), o + 304), 0x333u);
        EXPECT_EQ(calls_to(0x00152BB0)[0].a[0], o + 448);
        EXPECT_EQ(calls_to(0x00152BB0)[0].a[1], o + 240);
    }
}

// ---- FacingElementPart transform ------------------------------------------------------------------
TEST_F(Drawing, FacingPartFacesTheViewByMode) {
    const M4 parent = mul(rot_z(0.7f), translation(3.0f, 4.0f, 5.0f));
    const M4 view_turn = rot_y(0.5f), before = mul(rot_z(0.2f), translation(1.0f, 1.0f, 1.0f));
    // A view whose inverse turns by 0.3 about X and then by 0.5 about Y: upright keeps the yaw alone.
    const M4 pitched = mul(rot_y(-0.5f), rot_x(-0.3f));
    euler_orders();
    struct Case {
        s32 mode;
        M4 view;
        M4 want;
    };
    const Case cases[] = {
        {0, ident(), translation(3.0f, 4.0f, 5.0f)},  // faces the view whatever the parent's rotation
        {0, view_turn, mul(transpose3(view_turn), translation(3.0f, 4.0f, 5.0f))},
        {2, pitched, mul(rot_y(0.5f), translation(3.0f, 4.0f, 5.0f))},
        {1, view_turn, before},  // no facing: the world matrix as it stood
        {-1, ident(), before},
    };
    for (const Case& c : cases) {
        u32 o = element_part(1264, 520, 544, 832), n = o + 832, view = mem(144), p = mem(64);
        put(ctx(), o + 320, ident());
        put(ctx(), o + 416, ident());
        put(ctx(), n, ident());
        put(ctx(), n + 64, before);
        st<u32>(ctx(), n + 140, 3);
        st<s32>(ctx(), o + 516, c.mode);
        put(ctx(), view, c.view);
        st<u32>(ctx(), 0x005000D0, view);
        put(ctx(), p, parent);
        calls.clear();
        run(ctx(), func_001EAD20, o, p, 0x55u);
        expect_matrix(ctx(), n + 64, c.want, "world");
        expect_matrix(ctx(), n + 240, c.want, "render");
        EXPECT_EQ(ld<u32>(ctx(), n + 140), 0u) << c.mode;
        auto update = calls_to(0x002B7860);
        ASSERT_EQ(update.size(), 1u);
        EXPECT_EQ(update[0].a[1], n + 64);
        EXPECT_EQ(update[0].a[2], 0x55u);
    }
    // Without a current view the scene object's matrix is used.
    u32 o = element_part(1264, 520, 544, 832), scene = mem(144), p = mem(64);
    put(ctx(), o + 320, ident());
    put(ctx(), o + 416, ident());
    put(ctx(), o + 832, ident());
    put(ctx(), scene, view_turn);
    put(ctx(), p, translation(1.0f, 2.0f, 3.0f));
    st<u32>(ctx(), 0x005000D0, 0);
    result(0x00150670, scene);
    run(ctx(), func_001EAD20, o, p, 0u);
    expect_matrix(ctx(), o + 832 + 64, mul(transpose3(view_turn), translation(1.0f, 2.0f, 3.0f)), "scene view");
}

TEST_F(Drawing, FacingPartAxisBranchAndResetAndComposition) {
    // About the axis: a negative dot product turns from the negated vector and then by pi.
    for (f32 dot : {-1.0f, 0.0f}) {
        u32 o = element_part(1264, 520, 544, 832), view = mem(144), p = mem(64);
        put(ctx(), o + 832, ident());
        put(ctx(), p, ident());
        st<u32>(ctx(), 0x005000D0, view);
        st<u8>(ctx(), o + 512, 1);
        put_vector(ctx(), o + 496, 0.0f, 0.0f, 1.0f, 1.0f);
        result(0x002AD2E0, f2w(dot));
        calls.clear();
        run(ctx(), func_001EAD20, o, p, 0u);
        auto arc = calls_to(0x00147530), pi = calls_to(0x001478B0);
        ASSERT_EQ(arc.size(), 1u);
        if (dot < 0.0f) {
            ASSERT_EQ(pi.size(), 1u);
            EXPECT_EQ(pi[0].a[1], o + 480);
            EXPECT_EQ(pi[0].f[0], 3.14159274f);
            EXPECT_EQ(ld_f(ctx(), arc[0].a[1] + 8), -1.0f);
            EXPECT_EQ(ld_f(ctx(), arc[0].a[1] + 12), 1.0f);
        } else {
            EXPECT_TRUE(pi.empty());
            EXPECT_EQ(arc[0].a[1], o + 496);
        }
    }
    // The transform reset keeps the mode.
    u32 o = element_part(1264, 520, 544, 832);
    st<s32>(ctx(), o + 516, 2);
    st<u8>(ctx(), o + 512, 1);
    st<u32>(ctx(), o + 404, 0x77);
    run(ctx(), func_001EB500, o);
    EXPECT_EQ(ld<s32>(ctx(), o + 516), 2);
    EXPECT_EQ(ld<u8>(ctx(), o + 512), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 404), 0u);
    EXPECT_EQ(ld_f(ctx(), o + 480 + 12), 1.0f);
    expect_matrix(ctx(), o + 416, ident(), "facing matrix");
    // Composition: part matrix x local x parent.
    u32 e = element_part(), p = mem(64);
    const M4 part = translation(1.0f, 0.0f, 0.0f), local = rot_z(0.4f), par = translation(0.0f, 5.0f, 0.0f);
    put(ctx(), e + 320, part);
    put(ctx(), e + 736, local);
    put(ctx(), p, par);
    st<u32>(ctx(), e + 736 + 140, 7);
    run(ctx(), func_001EB630, e, p, 3u);
    expect_matrix(ctx(), e + 736 + 64, mul(mul(part, local), par), "composed");
    EXPECT_EQ(ld<u32>(ctx(), e + 736 + 140), 4u);
}

TEST_F(Drawing, FacingPartDestructorStagesAndFlags) {
    struct Case {
        u32 flags;
        bool bases, freed;
    };
    // The stage tables and those of the bases' own destructors lead to the slot fake.
    for (u32 v : {0x004D0FE0u, 0x004D1160u, 0x004C94B0u, 0x004C8A90u, 0x004D0AC0u, 0x004CD8E0u, 0x004CB220u}) {
        for (u32 s : {12u, 16u, 76u}) st<u32>(ctx(), v + s, SLOT_FAKE);
    }
    fake(0x002B13D0);
    fake(0x002B1020);
    for (Case c : {Case{0xFFFFFFFFu, true, false}, Case{0, false, false}, Case{0x8001, true, false}, Case{1, true, true}}) {
        u32 o = element_part(1264, 520, 544, 832);
        calls.clear();
        freed.clear();
        EXPECT_EQ(run(ctx(), func_001EDBE0, o, c.flags), o);
        // Slot +76 once in each stage's table, then the bases with flags 0.
        auto body = slot_calls();
        ASSERT_GE(body.size(), 2u);
        EXPECT_EQ(body[0].w8, 0x004D0FE0u);
        EXPECT_EQ(body[1].w8, 0x004D1160u);
        ASSERT_EQ(calls_to(0x00150E60).size(), 1u);
        EXPECT_EQ(calls_to(0x00150E60)[0].a[0], o + 176);
        EXPECT_EQ(calls_to(0x00150E60)[0].a[1], 0u);
        // The element part's offset words are left; the ElementList's destruction rewrites the
        // RootObject's for its own stage.
        EXPECT_EQ(ld<u32>(ctx(), o + 544 + 280), o + 448 - (o + 544));
        EXPECT_EQ(ld<u32>(ctx(), o + 520 + 20), c.bases ? 304u : o + 416 - (o + 520));
        EXPECT_EQ(calls_to(0x002A2540).size(), c.bases ? 1u : 0u) << c.flags;
        EXPECT_EQ(freed.size(), c.freed ? 1u : 0u) << c.flags;
    }
    EXPECT_EQ(run(ctx(), func_001EDBE0, 0u, 1u), 0u);
}

// ---- DrawableBase ------------------------------------------------------------------------------------
TEST_F(Drawing, DrawableBaseDrawPassOrder) {
    for (u32 veto : {1u, 0u}) {
        for (bool with_texture : {false, true}) {
            u32 o = object(624), c = 0x00E00000;
            u32 node_table = mem(64), member_table = mem(64), texture = mem(64), texture_table = mem(32);
            u32 root_table = mem(64);
            st<u32>(ctx(), o + 160, root_table);
            slot(root_table, 32, 0x1500, veto);
            st<u32>(ctx(), o + 320, node_table);
            slot(node_table, 24, 0x1510);
            u32 m1 = mem(16), m2 = mem(16);
            st<u32>(ctx(), m1, member_table);
            st<u32>(ctx(), m2, member_table);
            st<u32>(ctx(), m1 + 4, m2);
            st<u32>(ctx(), o + 484, m1);
            slot(member_table, 24, 0x1520);
            st<u32>(ctx(), texture + 60, texture_table);
            slot(texture_table, 16, 0x1530);
            st<u32>(ctx(), o + 620, with_texture ? texture : 0);
            calls.clear();
            run(ctx(), func_001EBC00, o, c);
            auto seen = order_of({0x1510, 0x1530, 0x002B0F40, 0x002B12C0, 0x1520});
            if (veto) {
                EXPECT_TRUE(seen.empty());
                continue;
            }
            std::vector<u32> want = {0x1510};
            if (with_texture) want.push_back(0x1530);
            for (u32 a : {0x002B0F40u, 0x002B12C0u, 0x1520u, 0x1520u}) want.push_back(a);
            EXPECT_EQ(seen, want);
            EXPECT_EQ(calls_to(0x1520)[0].a[0], m1);
            EXPECT_EQ(calls_to(0x1520)[1].a[0], m2);
            EXPECT_EQ(calls_to(0x002B12C0)[0].a[0], o + 96);
            EXPECT_EQ(calls_to(0x002B12C0)[0].a[1], c);
        }
    }
}

TEST_F(Drawing, DrawableBaseAttachReleaseAndReset) {
    u32 lists[3], records[3], owner_lists = mem(16);
    for (u32 k = 0; k < 3; ++k) {
        lists[k] = mem(32);
        records[k] = mem(16);
        st<u32>(ctx(), records[k], lists[k]);
        st<u32>(ctx(), lists[k] + 16, 4 + k);
    }
    st<u32>(ctx(), default_owner + 208, owner_lists);
    fake_do(0x002AAE30, [&](GuestContext* c) { ret(c, records[arg<1>(c)]); });
    for (std::pair<u32, s32> l : {std::pair<u32, s32>{2, 0}, {0, 1}, {1, 2}, {5, -1}}) {
        u32 o = object(624);
        st<u32>(ctx(), o + 148, l.first);
        calls.clear();
        run(ctx(), func_001EBDF0, o, 0u, 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 608), default_owner);
        EXPECT_EQ(ld<u32>(ctx(), o + 612), 0x00539670u);
        auto inserts = calls_to(0x002AB090);
        if (l.second < 0) {
            EXPECT_TRUE(inserts.empty());
        } else {
            ASSERT_EQ(inserts.size(), 1u);
            EXPECT_EQ(inserts[0].a[0], lists[l.second]);
            EXPECT_EQ(inserts[0].a[1], o + 176);
            EXPECT_EQ(inserts[0].a[2], 4u + (u32)l.second);
        }
        EXPECT_EQ(calls_to(0x00240980).at(0).a[1], o + 176);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 1u);
        calls.clear();
        run(ctx(), func_001EBDF0, o, 0u, 0u);  // attached: nothing
        EXPECT_TRUE(calls_to(0x00240980).empty());
        EXPECT_EQ(run(ctx(), func_001EBCC0, o), 0u);
        run(ctx(), func_001EBD60, o);
        EXPECT_EQ(calls_to(0x00240930).at(0).a[0], 0x00539670u);
        EXPECT_EQ(calls_to(0x002A3210).at(0).a[0], default_owner);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 2u);
        EXPECT_EQ(ld<s32>(ctx(), o + 156), 77);
        EXPECT_EQ(run(ctx(), func_001EBCC0, o), 1u);
    }
    // Reset: its own render member bound, the colour member white and linked.
    u32 o = object(624);
    run(ctx(), func_001EBF90, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 148), 1u);
    EXPECT_EQ(ld<u32>(ctx(), o + 616), o + 496);
    EXPECT_EQ(ld_f(ctx(), o + 556), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), o + 528), o + 544);
    EXPECT_EQ(calls_to(0x002B7A10).at(0).a[1], o + 496);
    // Texture binding, then release with and without a bound member.
    u32 texture = mem(64);
    st<u32>(ctx(), texture + 16, 0xAB);
    run(ctx(), func_001EBD50, o, texture);
    EXPECT_EQ(ld<u32>(ctx(), o + 576), 0xABu);
    for (u32 pass = 0; pass < 2; ++pass) {
        calls.clear();
        run(ctx(), func_001EBF50, o);
        EXPECT_EQ(calls_to(0x002B79D0).size(), pass == 0 ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 616), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 620), 0u);
    }
    // The forwarders pass (object, a, b) to slots +164 and +168.
    calls.clear();
    run(ctx(), func_001EBD20, o, 1u, 2u);
    run(ctx(), func_001EBCF0, o, 3u, 4u);
    ASSERT_EQ(slot_calls().size(), 2u);
    EXPECT_EQ(slot_calls()[1].a[2], 4u);
}

// ---- CommonObjectBase playback --------------------------------------------------------------------
TEST_F(Drawing, PlaybackStartDelayAndStart) {
    u32 o = object(1400);
    st<u32>(ctx(), o + 144, 1);
    put_vector(ctx(), o + 1296, 1.0f, 0.5f, 1.0f, 1.0f);
    // A delay of 1.0 with steps of 0.375: two steps return before the layout, the third runs with
    // the 0.125 left.
    run(ctx(), func_001ECE50, o, 1.0f);
    EXPECT_EQ(ld_f(ctx(), o + 1328), -1.0f);
    EXPECT_EQ(slot_calls().back().a[1], 1u);  // hidden
    for (u32 i = 0; i < 3; ++i) {
        calls.clear();
        EXPECT_EQ(run(ctx(), func_001ECCF0, o, 0.375f), 0u);
        EXPECT_EQ(calls_to(0x00151620).size(), i < 2 ? 0u : 1u) << i;
    }
    EXPECT_EQ(ld_f(ctx(), o + 1328), 0.125f);
    EXPECT_EQ(calls_to(0x00151620)[0].f[0], 0.125f);
    EXPECT_EQ(slot_calls().at(0).a[1], 0u);  // shown
    EXPECT_EQ(ld_f(ctx(), o + 704 + 4), 0.5f);  // no colour track: the base colour
    // A delay of 0 stores -0.0, which is no pending delay.
    run(ctx(), func_001ECE50, o, 0.0f);
    EXPECT_TRUE(std::signbit(ld_f(ctx(), o + 1328)));
    calls.clear();
    run(ctx(), func_001ECCF0, o, 0.5f);
    EXPECT_EQ(calls_to(0x00151620).size(), 1u);
    // The layout's end finishes a non-looping object; a detached one is finished anyway.
    result(0x00151620, 1);
    EXPECT_EQ(run(ctx(), func_001ECCF0, o, 0.5f), 1u);
    // Start at t: t at the length changes nothing; a length with its top bit set is unsigned.
    for (std::pair<u32, u32> c : {std::pair<u32, u32>{5, 0}, {0x80000000u, 1}}) {
        st<u32>(ctx(), o + 1164, c.first);
        calls.clear();
        EXPECT_EQ(run(ctx(), func_001ECC50, o, 5.0f), 1u);
        EXPECT_EQ(calls_to(0x00151A90).size(), c.second);
    }
    // A colour track without loop hides the object once its time reaches the length.
    u32 data = mem(16);
    st_f(ctx(), data + 8, 2.0f);
    st<u32>(ctx(), o + 1200, data);
    st_f(ctx(), o + 1204, 2.0f);
    result(0x00151620, 0);
    result(0x001B8A80, 1);
    calls.clear();
    run(ctx(), func_001ECCF0, o, 0.5f);
    EXPECT_TRUE(calls_to(0x001B8B40).empty());
    EXPECT_EQ(slot_calls().at(0).a[1], 1u);
    EXPECT_EQ(calls_to(0x001B8870).at(0).a[2], 0x004FFB38u);
}

TEST_F(Drawing, PlaybackRestartAndDrawPass) {
    u32 o = object(1400);
    st<u8>(ctx(), o + 1332, 1);
    st_f(ctx(), o + 1324, 2.0f);
    run(ctx(), func_001ECEE0, o, 7u, 8u);
    EXPECT_EQ(calls_to(0x00151A90).at(0).a[2], 1u);
    EXPECT_EQ(ld<u8>(ctx(), o + 1210), 1u);
    EXPECT_EQ(ld_f(ctx(), o + 1328), -2.0f);
    auto told = slot_calls();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].a[1], 7u);  // the restart slot, then hidden for the delay
    EXPECT_EQ(told[1].a[1], 1u);
    // Draw pass: zero entries skipped, the element state first when asked, and a count that drops
    // during the loop ends it.
    u32 elems = mem(16), e_table = mem(32), stream_table = mem(32);
    st<u32>(ctx(), o + 624, stream_table);
    slot(stream_table, 24, 0x1540);
    u32 e1 = mem(16), e2 = mem(16), e3 = mem(16);
    for (u32 e : {e1, e2, e3}) st<u32>(ctx(), e, e_table);
    st<u32>(ctx(), elems, e1);
    st<u32>(ctx(), elems + 4, 0);
    st<u32>(ctx(), elems + 8, e2);
    st<u32>(ctx(), elems + 12, e3);
    st<u32>(ctx(), o + 464, elems);
    st<u8>(ctx(), o + 1333, 1);
    fake_do(0x1550, [o](GuestContext* c) {
        if (arg<0>(c) == ld<u32>(c, ld<u32>(c, o + 464) + 8)) st<u16>(c, o + 456, 3);
    });
    st<u32>(ctx(), e_table + 24, 0x1550);
    st<u16>(ctx(), o + 456, 4);
    calls.clear();
    run(ctx(), func_001ECB30, o, 0x00E00000u);
    EXPECT_EQ(order_of({0x1540, 0x002B0F40, 0x002B12C0, 0x00152CF0, 0x00152C90, 0x1550}),
              (std::vector<u32>{0x1540, 0x002B0F40, 0x002B12C0, 0x00152CF0, 0x00152C90, 0x1550, 0x00152CF0, 0x00152C90,
                                0x1550}));
    EXPECT_EQ(calls_to(0x1540)[0].a[0], o + 480);
    // Vetoed: nothing drawn.
    st<u32>(ctx(), table + 324, 0x1560);
    fake(0x1560, 1);
    calls.clear();
    run(ctx(), func_001ECB30, o, 0x00E00000u);
    EXPECT_TRUE(calls_to(0x002B0F40).empty());
}

// ---- Oriented and extended updates ----------------------------------------------------------------
TEST_F(Drawing, OrientedUpdatesKeepThePositionAndTakeTheirOrientation) {
    const M4 local = mul(rot_z(0.9f), translation(2.0f, 0.0f, 0.0f)), parent = translation(0.0f, 3.0f, 0.0f);
    u32 o = object(1520), p = mem(64);
    put(ctx(), o + 480, local);
    put(ctx(), o + 1344, ident());
    put(ctx(), p, parent);
    st<u32>(ctx(), o + 620, 3);
    run(ctx(), func_001EC010, o, p, 9u);
    expect_matrix(ctx(), o + 544, translation(2.0f, 3.0f, 0.0f), "oriented");
    expect_matrix(ctx(), o + 720, translation(2.0f, 3.0f, 0.0f), "oriented copy");
    EXPECT_EQ(ld<u32>(ctx(), o + 620), 0u);
    EXPECT_EQ(calls_to(0x002B7860).at(0).a[1], o + 544);
    // Extended: mode 1 leaves the world matrix, yet copies it and clears the bits.
    u32 x = object(1520);
    const M4 before = rot_z(0.3f);
    put(ctx(), x + 544, before);
    put(ctx(), x + 480, ident());
    put(ctx(), x + 1344, ident());
    put(ctx(), x + 1408, ident());
    st<u32>(ctx(), x + 1508, 1);
    st<u32>(ctx(), x + 620, 3);
    st<u32>(ctx(), 0x005000D0, mem(144));
    put(ctx(), ld<u32>(ctx(), 0x005000D0), ident());
    run(ctx(), func_001EC270, x, p, 0u);
    expect_matrix(ctx(), x + 544, before, "mode 1");
    expect_matrix(ctx(), x + 720, before, "mode 1 copy");
    EXPECT_EQ(ld<u32>(ctx(), x + 620), 0u);
    // Screen-facing: the view's inverse rotation at the position.
    const M4 view_turn = rot_y(0.6f);
    put(ctx(), ld<u32>(ctx(), 0x005000D0), view_turn);
    st<u32>(ctx(), x + 1508, 0);
    put(ctx(), x + 480, local);
    run(ctx(), func_001EC270, x, p, 0u);
    expect_matrix(ctx(), x + 544, mul(transpose3(view_turn), translation(2.0f, 3.0f, 0.0f)), "billboard");
    // Upright: the yaw of the view alone.
    euler_orders();
    put(ctx(), ld<u32>(ctx(), 0x005000D0), mul(rot_y(-0.5f), rot_x(-0.3f)));
    st<u32>(ctx(), x + 1508, 2);
    run(ctx(), func_001EC270, x, p, 0u);
    expect_matrix(ctx(), x + 544, mul(rot_y(0.5f), translation(2.0f, 3.0f, 0.0f)), "upright");
    // About the axis A (+1472): a negative F . n turns from -F (+1488) and then by pi about A.
    st<u8>(ctx(), x + 1504, 1);
    st<u32>(ctx(), x + 1508, 0);
    put_vector(ctx(), x + 1488, 0.0f, 0.0f, 1.0f, 1.0f);
    for (f32 dot : {-1.0f, 0.0f}) {
        result(0x002AD2E0, f2w(dot));
        calls.clear();
        run(ctx(), func_001EC270, x, p, 0u);
        auto arc = calls_to(0x00147530), pi = calls_to(0x001478B0);
        ASSERT_EQ(arc.size(), 1u);
        EXPECT_EQ(calls_to(0x002AD200).at(0).a[1], x + 1472);
        if (dot < 0.0f) {
            ASSERT_EQ(pi.size(), 1u);
            EXPECT_EQ(pi[0].a[1], x + 1472);
            EXPECT_EQ(ld_f(ctx(), arc[0].a[1] + 8), -1.0f);
        } else {
            EXPECT_TRUE(pi.empty());
            EXPECT_EQ(arc[0].a[1], x + 1488);
        }
    }
    // The reset keeps the mode and the vectors.
    st<u8>(ctx(), x + 1504, 1);
    st<u32>(ctx(), x + 1508, 2);
    put_vector(ctx(), x + 1472, 0.0f, 1.0f, 0.0f, 1.0f);
    run(ctx(), func_001ECA30, x);
    EXPECT_EQ(ld<u8>(ctx(), x + 1504), 0u);
    EXPECT_EQ(ld<u32>(ctx(), x + 1508), 2u);
    EXPECT_EQ(ld_f(ctx(), x + 1476), 1.0f);
    expect_matrix(ctx(), x + 1408, ident(), "orientation");
}

// ---- NodeDrawable ---------------------------------------------------------------------------------
TEST_F(Drawing, NodeDrawableAttachDetachResetAndDraw) {
    u32 lists[3], records[3], owner_lists = mem(16);
    for (u32 k = 0; k < 3; ++k) {
        lists[k] = mem(32);
        records[k] = mem(16);
        st<u32>(ctx(), records[k], lists[k]);
    }
    st<u32>(ctx(), default_owner + 208, owner_lists);
    fake_do(0x002AAE30, [&](GuestContext* c) { ret(c, records[arg<1>(c)]); });
    u32 o = object(688);
    st<u32>(ctx(), o + 148, 2);
    run(ctx(), func_001ED7D0, o, 0u, 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 608), default_owner);
    EXPECT_EQ(ld<u32>(ctx(), o + 612), 0x00539670u);
    EXPECT_EQ(order_of({0x002AB090, 0x00240980}), (std::vector<u32>{0x002AB090, 0x00240980}));  // list, then tree
    const u32 not_attached[4] = {1, 0, 1, 1};
    for (u32 s = 0; s < 4; ++s) {
        st<u32>(ctx(), o + 144, s);
        EXPECT_EQ(run(ctx(), func_001ED690, o), not_attached[s]) << s;
    }
    for (u32 s : {0u, 2u, 3u}) {
        st<u32>(ctx(), o + 144, s);
        calls.clear();
        run(ctx(), func_001ED730, o);
        EXPECT_TRUE(calls_to(0x002A3210).empty());
        EXPECT_EQ(ld<u32>(ctx(), o + 608), default_owner);
    }
    st<u32>(ctx(), o + 144, 1);
    run(ctx(), func_001ED730, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 2u);
    EXPECT_EQ(ld<u32>(ctx(), o + 608), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 612), 0u);
    // Reset and bindings.
    run(ctx(), func_001ED930, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 616), o + 336);
    EXPECT_EQ(ld<u32>(ctx(), o + 336 + 32), o + 384);
    EXPECT_EQ(ld_f(ctx(), o + 396), 1.0f);
    u32 texture = mem(64), texture_table = mem(32);
    st<u32>(ctx(), texture + 16, 0xCD);
    st<u32>(ctx(), texture + 60, texture_table);
    slot(texture_table, 16, 0x1530);
    run(ctx(), func_001ED720, o, texture);
    EXPECT_EQ(ld<u32>(ctx(), o + 416), 0xCDu);
    // The plain draw pass: +544 x the leaf's world; the screen-facing one keeps only the
    // translation of placement x world with identities.
    u32 member_table = mem(32), root_table = mem(64);
    st<u32>(ctx(), o + 336, member_table);
    slot(member_table, 24, 0x1570);
    st<u32>(ctx(), o + 160, root_table);
    slot(root_table, 32, 0x1580, 0);
    const M4 world = mul(rot_z(0.5f), translation(4.0f, 5.0f, 6.0f)), own = translation(1.0f, 0.0f, 0.0f);
    put(ctx(), o + 240, world);
    put(ctx(), o + 544, own);
    put(ctx(), o + 624, ident());
    u32 drawn = mem(64);
    put(ctx(), drawn, ident());
    st<u32>(ctx(), 0x005001F4, drawn);
    calls.clear();
    run(ctx(), func_001ED570, o, 0x00E00000u);
    expect_matrix(ctx(), o + 480, mul(own, world), "plain");
    EXPECT_EQ(order_of({0x00001400, 0x1530, 0x002B0F40, 0x002B12C0, 0x1570}),
              (std::vector<u32>{0x00001400, 0x1530, 0x002B0F40, 0x002B12C0, 0x1570}));
    put(ctx(), o + 544, ident());
    run(ctx(), func_001ED330, o, 0x00E00000u);
    expect_matrix(ctx(), o + 480, translation(4.0f, 5.0f, 6.0f), "screen-facing");
    run(ctx(), func_001ED910, o);
    EXPECT_EQ(ld<u32>(ctx(), o + 616), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 620), 0u);
}

}  // namespace
