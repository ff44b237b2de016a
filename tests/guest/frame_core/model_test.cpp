// Matrices, angles and the RootObject destructor; model and animation relocation on hand-built
// blocks; mesh draw objects over fake draw classes (stream filling, two-bone pre-transform and
// normal packing, bone tables, instances); the free camera.
#include <cmath>
#include <map>

#include "guest/frame_core/frame_core.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/frame_core/fc_functions.h"

namespace {

using namespace guest;
using namespace fc_test;

void put_vec(GuestContext* ctx, u32 a, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, a, x);
    st_f(ctx, a + 4, y);
    st_f(ctx, a + 8, z);
    st_f(ctx, a + 12, w);
}

// ---- Matrices and angles -----------------------------------------------------------------------
class Matrices : public FrameCoreTest {};

TEST_F(Matrices, RotationsApplyOnTheLeft) {
    u32 m = mem(64), angle = mem(4);
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), m + 4 * i, (f32)(i + 1));
    st_f(ctx(), angle, 0.0f);
    EXPECT_EQ(run(ctx(), func_0013AD00, m, angle), m);
    for (u32 i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(ld_f(ctx(), m + 4 * i), (f32)(i + 1));
    st_f(ctx(), angle, 1.5707964f);
    run(ctx(), func_0013AD00, m, angle);
    for (u32 j = 0; j < 4; ++j) {
        EXPECT_NEAR(ld_f(ctx(), m + 4 * j), (f32)(5 + j), 1e-5);        // row 0: the old row 1
        EXPECT_NEAR(ld_f(ctx(), m + 16 + 4 * j), -(f32)(1 + j), 1e-5);  // row 1: the old row 0, negated
        EXPECT_FLOAT_EQ(ld_f(ctx(), m + 32 + 4 * j), (f32)(9 + j));
        EXPECT_FLOAT_EQ(ld_f(ctx(), m + 48 + 4 * j), (f32)(13 + j));
    }
}

TEST_F(Matrices, DefaultConstructionBuildsTheStaticIdentityOnce) {
    u32 a = mem(64), b = mem(64);
    run(ctx(), func_0013AEA0, a);
    run(ctx(), func_0013AEA0, b);
    EXPECT_EQ(count_of(0x002AC180), 1u);
    EXPECT_EQ(ld<u8>(ctx(), static_identity_built), 1u);
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(ld_f(ctx(), static_identity_matrix + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(ld_f(ctx(), b + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
    }
    // The copy: the source's rows over an identity.
    u32 src = mem(64);
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), src + 4 * i, (f32)i);
    EXPECT_EQ(run(ctx(), func_0013ADA0, a, src), a);
    for (u32 i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(ld_f(ctx(), a + 4 * i), (f32)i);
}

TEST_F(Matrices, AngleSetterKeepsValuesInPiRange) {
    struct Case {
        f32 in, out;
    };
    for (Case c : {Case{3.1415927f, 3.1415927f}, Case{-3.1415927f, -3.1415927f}, Case{4.0f, -2.2831852f},
                   Case{-4.0f, 2.2831852f}, Case{7.0f, 0.71681476f}, Case{1.0f, 1.0f}}) {
        u32 a = mem(8);
        call(ctx(), func_0013AF50, 0x00100008, a, c.in);
        EXPECT_NEAR(ld_f(ctx(), a), c.out, 2e-6) << c.in;
        run(ctx(), func_0013B000, a);
        EXPECT_EQ(ret_f_of(ctx()), ld_f(ctx(), a));
    }
}

TEST_F(Matrices, RootObjectDestructorFreesOnAPositiveHalfword) {
    class_slots(RootObject::vt_root, 4);
    for (auto [flags, frees] : {std::pair<u32, bool>{1, true}, {0x10000, false}, {0xFFFFFFFF, false}}) {
        g_freed.clear();
        u32 o = mem(24);
        EXPECT_EQ(run(ctx(), func_0013B950, o, flags), o);
        EXPECT_EQ(RootObject::vtable.get(ctx(), o), RootObject::vt_root);
        EXPECT_EQ(calls_to(slot_fn(4, 12)).back().a[0], o);
        EXPECT_EQ(!g_freed.empty(), frees) << flags;
    }
    EXPECT_EQ(run(ctx(), func_0013B950, 0u, 1u), 0u);
}

// ---- Relocation ------------------------------------------------------------------------------------
class Relocation : public FrameCoreTest {
protected:
    // A model file of two meshes: mesh 0 with every array, mesh 1 with positions only.
    u32 model(f32 weight_a) {
        u32 f = mem(0x400);
        st<u32>(ctx(), f + 8, 0x40);  // block
        st<u16>(ctx(), f + 0x40 + 2, 2);
        st<u32>(ctx(), f + 0x40 + 4, 0x80);
        st<u32>(ctx(), f + 0x40 + 8, 0x100);  // mesh records
        u32 m0 = f + 0x100, m1 = m0 + 48;
        st<u16>(ctx(), m0 + 2, 2);
        st<u16>(ctx(), m0 + 8, 0x000B);
        for (u32 k = 0; k < 6; ++k) st<u32>(ctx(), m0 + 12 + 4 * k, 0x200 + 0x20 * k);
        st_f(ctx(), f + 0x2A0, 1.0f);  // weights at 0x2A0: A, B, A, B
        st_f(ctx(), f + 0x2A8, weight_a);
        st<u16>(ctx(), m1 + 2, 1);
        st<u32>(ctx(), m1 + 12, 0x300);
        return f;
    }
};

TEST_F(Relocation, ModelFileOnceAndTheOneBoneWeights) {
    for (f32 w : {1.0f, 0.99999994f}) {
        u32 f = model(w);
        run(ctx(), func_0013FED0, f);
        u32 block = f + 0x40, m0 = f + 0x100, m1 = m0 + 48;
        EXPECT_EQ(ld<u32>(ctx(), f + 8), block);
        EXPECT_EQ(ld<u32>(ctx(), f + 12), 1u);
        EXPECT_EQ(ld<u32>(ctx(), block + 4), f + 0x80);
        EXPECT_EQ(run(ctx(), func_0013FEC0, f), block);
        EXPECT_EQ(ld<u32>(ctx(), m0 + 12), f + 0x200);
        EXPECT_EQ(ld<u32>(ctx(), m0 + 28), f + 0x280);
        EXPECT_EQ(ld<u32>(ctx(), m0 + 32), w == 1.0f ? 0u : f + 0x2A0);
        EXPECT_EQ(ld<u32>(ctx(), m1 + 12), f + 0x300);
        EXPECT_EQ(ld<u32>(ctx(), m1 + 16), 0u);  // absent arrays stay absent
        run(ctx(), func_0013FED0, f);
        EXPECT_EQ(ld<u32>(ctx(), m0 + 12), f + 0x200);  // a second call changes nothing
        // The mesh flags: bits 0-2 replaced.
        run(ctx(), func_0013FE60, f, 4u);
        EXPECT_EQ(ld<u16>(ctx(), m0 + 8), 0x000Cu);
    }
}

TEST_F(Relocation, AnimationRecords) {
    u32 r = mem(0x200);
    st<u16>(ctx(), r + 8, 2);
    st<u32>(ctx(), r + 12, 0x40);
    st<u32>(ctx(), r + 0x40 + 36, 0x100);  // entry 0, channel 0
    st<u32>(ctx(), r + 0x100 + 8, 0x120);
    st<u32>(ctx(), r + 0x70 + 44, 0x140);  // entry 1, channel 2; its +8 absent
    st<u32>(ctx(), r + 0x140 + 12, 0x160);
    run(ctx(), func_001400B0, r);
    EXPECT_EQ(ld<u32>(ctx(), r + 12), r + 0x40);
    EXPECT_EQ(ld<u32>(ctx(), r + 0x40 + 36), r + 0x100);
    EXPECT_EQ(ld<u32>(ctx(), r + 0x100 + 8), r + 0x120);
    EXPECT_EQ(ld<u32>(ctx(), r + 0x140 + 8), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r + 0x140 + 12), r + 0x160);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 1u);
    run(ctx(), func_001400B0, r);
    EXPECT_EQ(ld<u32>(ctx(), r + 12), r + 0x40);
    // No entries: marked without touching +12.
    u32 empty = mem(32);
    st<u32>(ctx(), empty + 12, 0x55);
    run(ctx(), func_001400B0, empty);
    EXPECT_EQ(ld<u32>(ctx(), empty + 12), 0x55u);
    EXPECT_EQ(ld<u32>(ctx(), empty + 16), 1u);
}

// The relocators' inner entries, through the table, run the rest of their function: the mesh
// record's from its word +24, +28 or +32 on (two entries each) with the record and base in $a0
// and $a1, then the weight test; the animation record's from its entry array's word on.
TEST_F(Relocation, InnerEntriesRelocateTheRestOfTheirRecord) {
    const struct {
        u32 entry;
        u32 first;  // the first word relocated
    } cases[] = {{0x00140000, 24}, {0x00140008, 24}, {0x00140014, 28}, {0x0014001C, 28}, {0x00140024, 32}, {0x00140028, 32}};
    for (const auto& c : cases) {
        u32 f = mem(0x400), m = f + 0x100;
        st<u16>(ctx(), m + 2, 1);
        for (u32 k = 0; k < 6; ++k) st<u32>(ctx(), m + 12 + 4 * k, 0x200 + 0x20 * k);
        st_f(ctx(), f + 0x2A0, 0.5f);  // the weights stay
        call_ptr(ctx(), c.entry, 0x00100008u, m, f);
        for (u32 off = 12; off <= 32; off += 4)
            EXPECT_EQ(ld<u32>(ctx(), m + off), 0x200 + 0x20 * (off - 12) / 4 + (off >= c.first ? f : 0)) << std::hex << c.entry << " +" << std::dec << off;
        // All weights 1.0: the array is dropped after the words.
        st<u32>(ctx(), m + 32, 0x2A0);
        st_f(ctx(), f + 0x2A0, 1.0f);
        call_ptr(ctx(), c.entry, 0x00100008u, m, f);
        EXPECT_EQ(ld<u32>(ctx(), m + 32), 0u) << std::hex << c.entry;
    }
    // The animation record entered at its array word, already marked or not, is relocated.
    u32 r = mem(0x200);
    st<u16>(ctx(), r + 8, 1);
    st<u32>(ctx(), r + 12, 0x40);
    st<u32>(ctx(), r + 0x40 + 36, 0x100);
    st<u32>(ctx(), r + 16, 1);
    call_ptr(ctx(), 0x001400E0, 0x00100008u, r);
    EXPECT_EQ(ld<u32>(ctx(), r + 12), r + 0x40);
    EXPECT_EQ(ld<u32>(ctx(), r + 0x40 + 36), r + 0x100);
    EXPECT_EQ(ld<u32>(ctx(), r + 16), 1u);
}

// ---- Mesh draw objects -------------------------------------------------------------------------------
// The draw classes on the host: each builds the streams of its layout for the vertex count, as
// the mesh stream classes do.
constexpr u32 k_draw_slots = 3;
std::map<u32, u32> g_class_code;  // constructor address -> mesh format code

void fake_draw_class(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx)}, {}, 0});
    u32 o = arg<0>(ctx), n = arg<1>(ctx), code = g_class_code[entry];
    for (u32 i = 0; i < 160; i += 4) st<u32>(ctx, o + i, 0);  // the base part's fields start cleared
    st<u32>(ctx, o, class_table(k_draw_slots));
    st<u32>(ctx, o + 4, 0);
    VertexStream::vertex_count.set(ctx, o, (u16)n);
    if (n == 0) return;
    u32 twice = (code & mesh_two_bones) ? 2 : 1;
    struct S {
        u32 bit, index, bytes, mult;
    };
    const S streams[5] = {{1, 0, 16, twice}, {mesh_normals, 1, 8, twice}, {mesh_texcoords, 2, 8, 1}, {mesh_colours, 3, 4, 1},
                          {0, 4, 8, 1}};
    for (const S& s : streams) {
        if (s.bit != 1 && s.bit != 0 && !(code & s.bit)) continue;
        if (s.index == 4 && n == 0) continue;
        u32 storage = heap_take(s.bytes * s.mult * n);
        for (u32 i = 0; i < s.bytes * s.mult * n; i += 4) st<u32>(ctx, storage + i, 0);
        st<u32>(ctx, o + 8 + 4 * s.index, storage);
        st<u8>(ctx, o + 40 + s.index, (u8)s.mult);
        st<u32>(ctx, o + 4, ld<u32>(ctx, o + 4) | (1u << s.index));
    }
}
const u32 k_elem_bytes[5] = {16, 8, 8, 4, 8};
template <u32 Stream>
void fake_element(GuestContext* ctx, u32 entry) {
    u32 o = arg<0>(ctx), base = ld<u32>(ctx, o + 8 + 4 * Stream);
    u32 mult = Stream == 4 ? 1 : ld<u8>(ctx, o + 40 + Stream);
    ret(ctx, base ? base + arg<1>(ctx) * k_elem_bytes[Stream] * (mult ? mult : 1) : 0u);
}
template <u32 Stream>
void fake_stream_setup(GuestContext* ctx, u32 entry) {
    g_calls.push_back({entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)}, {}, 0});
    u32 o = arg<0>(ctx);
    st<u32>(ctx, o + 8 + 4 * Stream, arg<1>(ctx));
    if (Stream < 4) st<u8>(ctx, o + 40 + Stream, (u8)arg<3>(ctx));
}

class Meshes : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        const std::pair<u32, u32> classes[] = {
            {0x002B38F0, 0x00000001}, {0x002B5920, 0x00000111}, {0x002B3C40, 0x00010001}, {0x002B5D30, 0x00010111},
            {0x002B34F0, 0x00110001}, {0x002B7730, 0x00110111}, {0x002B4C60, 0x00001011}};
        for (auto [ctor, code] : classes) {
            g_class_code[ctor] = code;
            fake(ctor, fake_draw_class);
        }
        fake(0x002A2BB0, fake_element<0>);
        fake(0x002A2B80, fake_element<1>);
        fake(0x002A2B50, fake_element<2>);
        fake(0x002A2B20, fake_element<3>);
        fake(0x002A2B00, fake_element<4>);
        fake(0x002A2F00, fake_stream_setup<0>);
        fake(0x002A2E40, fake_stream_setup<1>);
        fake(0x002A2D80, fake_stream_setup<2>);
        fake(0x002A2CC0, fake_stream_setup<3>);
        fake(0x002A2BE0, fake_stream_setup<4>);
        for (u32 k = 0; k < 5; ++k) st_f(ctx(), 0x004FF7B0 + 4 * k, 10.0f + (f32)k);  // K0 .. K4
        nodes = mem(288 * 4);
        binds = mem(64 * 4);
        for (u32 g = 0; g < 4; ++g) {
            for (u32 i = 0; i < 16; ++i) st_f(ctx(), binds + 64 * g + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
            st_f(ctx(), binds + 64 * g + 48, 100.0f * (f32)(g + 1));  // a translation along x
        }
    }
    // A mesh record of n vertices with every array, its palette {1, 2, 3, 255}.
    u32 mesh(u32 n) {
        u32 m = mem(48);
        st<u16>(ctx(), m + 2, (u16)n);
        u32 pos = mem(16 * n), nrm = mem(8 * n), col = mem(4 * n), tex = mem(8 * n), bones = mem(4 * n), w = mem(8 * n);
        st<u32>(ctx(), m + 12, pos);
        st<u32>(ctx(), m + 16, nrm);
        st<u32>(ctx(), m + 20, col);
        st<u32>(ctx(), m + 24, tex);
        st<u32>(ctx(), m + 28, bones);
        st<u32>(ctx(), m + 32, w);
        for (u32 k = 0; k < 12; ++k) st<u8>(ctx(), m + 36 + k, k < 3 ? (u8)(k + 1) : 255);
        for (u32 i = 0; i < n; ++i) {
            put_vec(ctx(), pos + 16 * i, 1.0f + i, 2.0f, 3.0f, 1.0f);
            st<u64>(ctx(), tex + 8 * i, 0x1111222233334444ull + i);
            st<u32>(ctx(), col + 4 * i, 0xAABBCC00 + i);
        }
        return m;
    }
    u32 record(u32 code) {
        u32 r = mem(MeshDrawRecord::size);
        MeshDrawRecord::code.set(ctx(), r, code);
        return r;
    }
    u32 pos_elem(u32 o, u32 i, u32 mult) { return ld<u32>(ctx(), o + 8) + 16 * mult * i; }
    u32 ctl_elem(u32 o, u32 i) { return ld<u32>(ctx(), o + 24) + 8 * i; }
    u32 nodes = 0, binds = 0;
};

TEST_F(Meshes, ACodeWithoutADrawClassBuildsNothing) {
    u32 r = record(0x00000101);
    MeshDrawRecord::object.set(ctx(), r, 0x1234);
    u32 m = mesh(2);
    call(ctx(), func_001416F0, 0x00100008, r, m, 0u, nodes, binds);
    EXPECT_EQ(MeshDrawRecord::object.get(ctx(), r), 0x1234u);  // +20 is not written
    EXPECT_EQ(run(ctx(), func_00141500, r), 0u);
    EXPECT_EQ(count_of(slot_fn(k_draw_slots, 28)), 0u);  // and nothing is called through it
    // No memory for the object: it is stored as 0 and the builder stops.
    g_fail_bytes = 160;
    u32 r2 = record(0x00000001);
    call(ctx(), func_001416F0, 0x00100008, r2, m, 0u, nodes, binds);
    EXPECT_EQ(MeshDrawRecord::object.get(ctx(), r2), 0u);
    EXPECT_EQ(count_of(slot_fn(k_draw_slots, 12)), 0u);
}

TEST_F(Meshes, OneBoneMeshFillsItsStreamsAndBoneTable) {
    u32 r = record(0x00010111), m = mesh(2);
    st_f(ctx(), ld<u32>(ctx(), m + 12) + 16 + 12, 0.5f);   // vertex 1's w
    st<u8>(ctx(), ld<u32>(ctx(), m + 28) + 0, 2);           // vertex 0's local bone A
    st<u8>(ctx(), ld<u32>(ctx(), m + 28) + 4, 1);
    st<u64>(ctx(), ld<u32>(ctx(), m + 16) + 8, 0x0102030405060708ull);  // vertex 1's normal
    call(ctx(), func_001416F0, 0x00100008, r, m, 1u, nodes, binds);
    u32 o = MeshDrawRecord::object.get(ctx(), r);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(calls_to(slot_fn(k_draw_slots, 12))[0].a[1], 0x0Cu | 0x10 | 0x40);
    EXPECT_EQ(calls_to(slot_fn(k_draw_slots, 28))[0].a[1], 2u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), pos_elem(o, 0, 1)), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), pos_elem(o, 1, 1) + 12), 1.0f);  // w brought to 1.0
    EXPECT_EQ(ld<u16>(ctx(), ctl_elem(o, 0) + 6), 8u);          // 4 x local bone A, bit 15 clear
    EXPECT_EQ(ld<u16>(ctx(), ctl_elem(o, 1) + 6), 0x8004u);     // w was not 1.0
    EXPECT_EQ(ld<u64>(ctx(), ld<u32>(ctx(), o + 12) + 8), 0x0102030405060708ull);
    EXPECT_EQ(ld<u64>(ctx(), ld<u32>(ctx(), o + 16) + 8), 0x1111222233334445ull);
    // The palette's three bones before its 255.
    std::vector<Call> bones = calls_to(0x002B62F0);
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[2].a[1], nodes + 288 * 3 + 64);
    EXPECT_EQ(ld<u8>(ctx(), r + 8 + 2), 3u);
    EXPECT_EQ(ld<u8>(ctx(), r + 8 + 3), 0u);  // not written after the last bone
}

TEST_F(Meshes, BonesOfATwoBoneVertex) {
    u32 m = mesh(3);
    u32 bones = ld<u32>(ctx(), m + 28), w = ld<u32>(ctx(), m + 32);
    st<u8>(ctx(), m + 36 + 5, 2);  // palette slot 5 names bone 2, as slot 1 does
    struct Case {
        u8 la, lb;
        f32 wa, wb;
        u16 ga, gb, la_out, lb_out;
        f32 wa_out, wb_out;
    };
    for (Case c : {Case{0, 1, 0.3f, 0.7f, 1, 2, 0, 1, 0.3f, 0.7f}, Case{1, 5, 0.3f, 0.7f, 2, 2, 1, 5, 1.0f, 0.0f},
                   Case{255, 2, 0.3f, 0.7f, 3, 3, 2, 2, 0.0f, 1.0f}, Case{0, 255, 0.3f, 0.7f, 1, 1, 0, 0, 1.0f, 0.0f},
                   Case{255, 255, 0.3f, 0.7f, 255, 255, 255, 255, 1.0f, 0.0f}}) {
        st<u8>(ctx(), bones, c.la);
        st<u8>(ctx(), bones + 1, c.lb);
        st_f(ctx(), w, c.wa);
        st_f(ctx(), w + 4, c.wb);
        u32 out = mem(16);
        run(ctx(), func_00141330, m, 0u, out, out + 2, out + 4, out + 6, out + 8, out + 12);
        EXPECT_EQ(ld<u16>(ctx(), out), c.ga);
        EXPECT_EQ(ld<u16>(ctx(), out + 2), c.gb);
        EXPECT_EQ(ld<u16>(ctx(), out + 4), c.la_out);
        EXPECT_EQ(ld<u16>(ctx(), out + 6), c.lb_out);
        EXPECT_FLOAT_EQ(ld_f(ctx(), out + 8), c.wa_out);
        EXPECT_FLOAT_EQ(ld_f(ctx(), out + 12), c.wb_out);
    }
}

TEST_F(Meshes, TwoBoneVerticesArePreTransformedAndNormalsPacked) {
    u32 r = record(0x00110111), m = mesh(2);
    u32 bones = ld<u32>(ctx(), m + 28), w = ld<u32>(ctx(), m + 32), nrm = ld<u32>(ctx(), m + 16);
    // Vertex 0: weights (1.0, 0.0): untransformed. Vertex 1: bones 1 and 2 at 0.5 each.
    st<u8>(ctx(), bones + 0, 0), st<u8>(ctx(), bones + 1, 1);
    st<u8>(ctx(), bones + 4, 0), st<u8>(ctx(), bones + 5, 1);
    st_f(ctx(), w + 0, 1.0f), st_f(ctx(), w + 4, 0.0f);
    st_f(ctx(), w + 8, 0.5f), st_f(ctx(), w + 12, 0.5f);
    for (u32 i = 0; i < 2; ++i) {
        st<s16>(ctx(), nrm + 8 * i, 4096);  // x 1.0
        st<s16>(ctx(), nrm + 8 * i + 2, -2048);
    }
    call(ctx(), func_001416F0, 0x00100008, r, m, 0u, nodes, binds);
    u32 o = MeshDrawRecord::object.get(ctx(), r);
    u32 p0 = pos_elem(o, 0, 2), p1 = pos_elem(o, 1, 2);
    EXPECT_FLOAT_EQ(ld_f(ctx(), p0 + 12), 11.0f);  // K1
    EXPECT_FLOAT_EQ(ld_f(ctx(), p0 + 16), 0.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), p0 + 28), 12.0f);  // K2
    // (P.x, P.y, P.z, K0) x bind(bone 1 = global 1, +200 on x) x 0.5; the other through bone 2.
    EXPECT_FLOAT_EQ(ld_f(ctx(), p1 + 0), 0.5f * (2.0f + 10.0f * 200.0f));
    EXPECT_FLOAT_EQ(ld_f(ctx(), p1 + 12), 0.5f * 10.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), p1 + 16), 0.5f * (2.0f + 10.0f * 300.0f));
    EXPECT_EQ(ld<u16>(ctx(), ctl_elem(o, 1) + 6), 0u);
    EXPECT_EQ(ld<u16>(ctx(), ctl_elem(o, 1) + 4), 4u);
    // Normals: vertex 0 as read with K3 and K4; vertex 1 normalised, halved and packed.
    u32 n0 = ld<u32>(ctx(), o + 12), n1 = n0 + 16;
    EXPECT_EQ(ld<s16>(ctx(), n0), 4096);
    EXPECT_EQ(ld<s16>(ctx(), n0 + 2), -2048);
    EXPECT_EQ(ld<u16>(ctx(), n0 + 6), (u16)53248);  // 13.0 (K3) x 4096, its low 16 bits
    EXPECT_EQ(ld<s16>(ctx(), n1 + 2), (s16)std::floor(-0.5f / std::sqrt(1.25f) * 0.5f * 4096.0f));
    EXPECT_EQ(ld<u16>(ctx(), n1 + 6), 0x0800u);  // w 1.0 x 0.5
}

TEST_F(Meshes, InstanceSharesTheSourcesStreams) {
    u32 src = record(0x00000001), m = mesh(4);
    call(ctx(), func_001416F0, 0x00100008, src, m, 0u, nodes, binds);
    u32 o = MeshDrawRecord::object.get(ctx(), src);
    g_calls.clear();
    u32 inst = record(0);
    run(ctx(), func_00140230, inst, src, nodes, 0x00000111u);  // asks for normals the source lacks
    u32 d = MeshDrawRecord::object.get(ctx(), inst);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(MeshDrawRecord::code.get(ctx(), inst), 0x111u);
    EXPECT_EQ(MeshDrawRecord::source.get(ctx(), inst), src);
    EXPECT_EQ(ld<u32>(ctx(), d + 8), ld<u32>(ctx(), o + 8));
    EXPECT_EQ(calls_to(0x002A2F00)[0].a[2], 4u);
    EXPECT_EQ(calls_to(0x002A2F00)[0].a[4], 0u);  // not owned
    EXPECT_EQ(count_of(0x002A2E40), 0u);
    EXPECT_EQ(count_of(0x002A2BE0), 1u);
    EXPECT_EQ(calls_to(slot_fn(k_draw_slots, 28)).back().a[1], 4u);
    // Forwarders: the object's slots +12 and +16, list attach and detach.
    run(ctx(), func_00141600, inst, 1u, 7u);
    run(ctx(), func_00141600, inst, 0u, 8u);
    EXPECT_EQ(calls_to(slot_fn(k_draw_slots, 12)).back().a[1], 7u);
    EXPECT_EQ(calls_to(slot_fn(k_draw_slots, 16)).back().a[1], 8u);
    run(ctx(), func_001416B0, inst, 0x5555u);
    EXPECT_EQ(calls_to(0x002A27F0)[0].a[1], d);
}

// ---- Free camera --------------------------------------------------------------------------------------
class Camera : public Meshes {
protected:
    void SetUp() override {
        Meshes::SetUp();
        system = mem(SystemObject::size);
        st<u32>(ctx(), system_object_ptr, system);
        u32 table = mem(SystemTaskTable::size);
        SystemObject::task_table.set(ctx(), system, table);
        pads = mem(PadTask::size);
        SystemTaskTable::pad_task.set(ctx(), table, pads);
        scheduler = mem(TaskScheduler::size);
        run(ctx(), func_0013AA00, scheduler);
        run(ctx(), func_0013A900, scheduler, 96u);
        cam = mem(116);
        run(ctx(), func_0013A040, cam, 512u);
        Task::vtable.set(ctx(), cam, class_table(7));
        for (u32 a : {FreeCamera::yaw, FreeCamera::pitch}) Angle::vtable.set(ctx(), cam + a, k_angle_table);
        st_f(ctx(), 0x004FF780, 4.0f);   // start yaw (wrapped to -2.2831855)
        st_f(ctx(), 0x004FF784, 0.25f);  // start pitch
        st_f(ctx(), 0x004FF788, -1.0f);  // P1 .. P4
        st_f(ctx(), 0x004FF78C, -0.9f);
        st_f(ctx(), 0x004FF790, 1.0f);
        st_f(ctx(), 0x004FF794, 0.9f);
        st_f(ctx(), tree_root_step, 1.0f);
        view = mem(64);
    }
    f32 yaw() { return ld_f(ctx(), cam + FreeCamera::yaw); }
    f32 pitch() { return ld_f(ctx(), cam + FreeCamera::pitch); }
    u32 system = 0, pads = 0, scheduler = 0, cam = 0, view = 0;
};

TEST_F(Camera, StartSavesTheSwitchesAndASecondStartChangesNothing) {
    PadPortRecord::stick_dpad.set(ctx(), pad_record(pads, 0), 1);
    PadPortRecord::stick_dpad.set(ctx(), pad_record(pads, 1), 0);
    run(ctx(), func_0013B700, cam, 0u, view, 1u);
    EXPECT_EQ(FreeCamera::view.get(ctx(), cam), view);
    EXPECT_EQ(Task::state.get(ctx(), cam), Task::started);
    EXPECT_NEAR(yaw(), -2.2831855f, 1e-6);
    EXPECT_FLOAT_EQ(pitch(), 0.25f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), cam + FreeCamera::position + 12), 1.0f);
    EXPECT_EQ(ld<u8>(ctx(), cam + 112), 1u);
    EXPECT_EQ(ld<u8>(ctx(), cam + 113), 0u);
    EXPECT_EQ(PadPortRecord::stick_dpad.get(ctx(), pad_record(pads, 0)), 0u);
    run(ctx(), func_0013B700, cam, 0u, mem(64), 1u);
    EXPECT_EQ(FreeCamera::view.get(ctx(), cam), view);
    EXPECT_EQ(ld<u8>(ctx(), cam + 112), 1u);
    // The end restores the switches; a start works again.
    run(ctx(), func_0013B660, cam);
    EXPECT_EQ(PadPortRecord::stick_dpad.get(ctx(), pad_record(pads, 0)), 1u);
    EXPECT_EQ(FreeCamera::started.get(ctx(), cam), 0u);
}

TEST_F(Camera, PadControlTurnsAndClampsStrictly) {
    run(ctx(), func_0013B700, cam, 0u, view, 1u);
    u32 p0 = pad_record(pads, 0);
    // Both L1 and R1: up and down by the same step.
    PadPortRecord::held.set(ctx(), p0, 0x0C00);
    run(ctx(), func_0013B010, cam);
    EXPECT_NEAR(pitch(), 0.25f, 1e-6);
    // At the limit exactly: not clamped; past it: P2.
    call(ctx(), func_0013AF50, 0x00100008, cam + FreeCamera::pitch, -1.0f);
    PadPortRecord::held.set(ctx(), p0, 0);
    run(ctx(), func_0013B010, cam);
    EXPECT_FLOAT_EQ(pitch(), -1.0f);
    call(ctx(), func_0013AF50, 0x00100008, cam + FreeCamera::pitch, -1.01f);
    run(ctx(), func_0013B010, cam);
    EXPECT_FLOAT_EQ(pitch(), -0.9f);
    // Turning past pi continues from -pi.
    call(ctx(), func_0013AF50, 0x00100008, cam + FreeCamera::yaw, 3.14f);
    PadPortRecord::right_x.set(ctx(), p0, 1.0f);
    run(ctx(), func_0013B010, cam);
    EXPECT_NEAR(yaw(), 3.14f + 0.06f - 2 * 3.1415927f, 1e-5);
    // The left stick moves the point relative to the heading: at yaw 0, X forward along x.
    call(ctx(), func_0013AF50, 0x00100008, cam + FreeCamera::yaw, 0.0f);
    PadPortRecord::right_x.set(ctx(), p0, 0.0f);
    PadPortRecord::left_x.set(ctx(), p0, 0.5f);
    run(ctx(), func_0013B010, cam);
    EXPECT_FLOAT_EQ(ld_f(ctx(), cam + FreeCamera::position), 1.5f);
}

TEST_F(Camera, ViewUpdateWritesTheLookAtPoints) {
    run(ctx(), func_0013B700, cam, 0u, view, 1u);
    st_f(ctx(), 0x004FF798, 0.0f);  // H
    call(ctx(), func_0013AF50, 0x00100008, cam + FreeCamera::yaw, 0.0f);
    call(ctx(), func_0013AF50, 0x00100008, cam + FreeCamera::pitch, 0.0f);
    put_vec(ctx(), cam + FreeCamera::position, 1.0f, 2.0f, 3.0f, 1.0f);
    st_f(ctx(), view + 48, 5.0f);
    run(ctx(), func_0013AB80, cam);
    EXPECT_FLOAT_EQ(ld_f(ctx(), view + 16), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), view + 32), 11.0f);  // 10 along x at yaw and pitch 0
    EXPECT_FLOAT_EQ(ld_f(ctx(), view + 36), 2.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), view + 44), 1.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), view + 48), 0.0f);
    EXPECT_EQ(calls_to(0x0015CEB0)[0].a[0], view);
}

}  // namespace
