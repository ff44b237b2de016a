// The factory classes' test fixture: an object whose parts carry recording class tables, with
// host fakes for the part list, the part resets and the matrix routines that keep what the
// set-ups hand on.
#pragma once
#include <array>
#include <cmath>
#include <cstring>

#include "guest/factory_methods_a/factory_parts.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

// Recording table 1 on every part: slot +76 at slot_fn(1, 76); slots +328 and +336 run past the
// table into table 2, at slot_fn(2, 0x48) and slot_fn(2, 0x50). The object's own table is 5.
constexpr u32 k_part_table = 1, k_object_table = 5;
// Slot calls are looked up by these addresses. The +328 key follows from a 256-byte table spacing:
// 328 - 256 = 0x48, so the call lands in table 2. +336 likewise gives 0x50.
const u32 k_release = slot_fn(1, 76), k_phase = slot_fn(2, 0x48), k_placement = slot_fn(2, 0x50),
          k_length = slot_fn(5, 128);

// Four rows of four floats, for row vectors: the translation sits in words 12 to 14.
struct Matrix {
    f32 m[16];
};
std::vector<Matrix> g_placed;  // the matrices slot +336 received
// One call of fake_axis_set: the receiving part's guest address, then the four floats behind its
// third and fourth arguments.
struct Axis {
    u32 part;
    f32 d[4], r[4];
};
std::vector<Axis> g_axes;
// Each reset pushes two words, +1512 then +1412, so reset n has its entries at 2n and 2n + 1.
std::vector<u32> g_reset_ids;  // the id word an extended or 1472-byte part held at its reset

// Takes a host copy, so the values stay valid after the guest memory is reused.
Matrix read_matrix(GuestContext* ctx, u32 m) {
    Matrix out;
    for (u32 i = 0; i < 16; ++i) out.m[i] = ld_f(ctx, m + 4 * i);
    return out;
}
// Words 0, 5, 10 and 15 get 1.0; with zero arguments the result is the identity.
[[maybe_unused]] Matrix translation(f32 x, f32 y, f32 z) {
    Matrix out{};
    for (u32 i = 0; i < 4; ++i) out.m[5 * i] = 1.0f;
    out.m[12] = x;
    out.m[13] = y;
    out.m[14] = z;
    return out;
}
// Compares within a few units in the last place, since expected values may come from a host cosine
// or a sum.
[[maybe_unused]] void expect_matrix(const Matrix& got, const Matrix& want, const char* what) {
    for (u32 i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(got.m[i], want.m[i]) << what << " word " << i;
}

// The part list as the game keeps it: the append has no bound of its own here.
void fake_append(GuestContext* ctx, u32 entry) {
    // The list starts at +204 and its signed count is at +344. With 32 entries the next store
    // would land on +332, the word the list reset clears.
    recording_fake(ctx, entry);
    u32 o = arg<0>(ctx);
    s16 n = ld<s16>(ctx, o + 344);
    st<u32>(ctx, o + 204 + 4 * (u32)n, arg<1>(ctx));
    st<s16>(ctx, o + 344, (s16)(n + 1));
}
// Leaves the count and the entries alone, which is why a second set-up appends behind the first.
void fake_list_reset(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    st<u32>(ctx, arg<0>(ctx) + 332, 0);
    st<u16>(ctx, arg<0>(ctx) + 348, 0);
    st<u16>(ctx, arg<0>(ctx) + 350, 0);
}
// Zeroes all 32 slots whatever the count says, so stale pointers past the count go too.
void fake_list_clear(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 32; ++i) st<u32>(ctx, arg<0>(ctx) + 204 + 4 * i, 0);
    st<s16>(ctx, arg<0>(ctx) + 344, 0);
}
// Pushes both possible id positions because the fake cannot tell the part kinds apart; the test
// picks the one that applies.
void fake_base_reset(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_reset_ids.push_back(ld<u32>(ctx, arg<0>(ctx) + 1512));
    g_reset_ids.push_back(ld<u32>(ctx, arg<0>(ctx) + 1412));
}
void fake_identity(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
// Copies raw words into the last row (bytes 48 to 63), so the vector's fourth word replaces word
// 15 of the matrix.
void fake_translation(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, arg<0>(ctx) + 48 + 4 * i, ld<u32>(ctx, arg<1>(ctx) + 4 * i));
    ret(ctx, arg<0>(ctx));
}
// The arguments are guest addresses used as offsets into g_ram; memmove allows source and
// destination to overlap.
void fake_copy(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    memmove(g_ram + arg<0>(ctx), g_ram + arg<1>(ctx), 64);
    ret(ctx, arg<0>(ctx));
}
// Multiplies columns 0 to 2 of all four rows, translation row included: a z offset of 2 scaled by
// 3 becomes 6. Column 3 is untouched.
void fake_scale(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 row = 0; row < 4; ++row)
        for (u32 c = 0; c < 3; ++c) {
            u32 a = arg<0>(ctx) + 16 * row + 4 * c;
            st_f(ctx, a, ld_f(ctx, a) * ld_f(ctx, arg<1>(ctx) + 4 * c));
        }
    ret(ctx, arg<0>(ctx));
}
// The angle arrives by pointer. Four words are written, so the caller must have filled the rest of
// the matrix, for instance with the identity.
void fake_rotation(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    f32 a = ld_f(ctx, arg<1>(ctx));  // about Z
    st_f(ctx, arg<0>(ctx) + 0, std::cos(a));
    st_f(ctx, arg<0>(ctx) + 4, std::sin(a));
    st_f(ctx, arg<0>(ctx) + 16, -std::sin(a));
    st_f(ctx, arg<0>(ctx) + 20, std::cos(a));
}
// Both operands are read before the first store, so the destination may be one of them. X cross Y
// gives +Z here, and the fourth word is set to 1.
void fake_cross(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    f32 a[3], b[3];
    for (u32 i = 0; i < 3; ++i) a[i] = ld_f(ctx, arg<1>(ctx) + 4 * i), b[i] = ld_f(ctx, arg<2>(ctx) + 4 * i);
    st_f(ctx, arg<0>(ctx), a[1] * b[2] - a[2] * b[1]);
    st_f(ctx, arg<0>(ctx) + 4, a[2] * b[0] - a[0] * b[2]);
    st_f(ctx, arg<0>(ctx) + 8, a[0] * b[1] - a[1] * b[0]);
    st_f(ctx, arg<0>(ctx) + 12, 1.0f);
}
// The matrix product, left operand first, and a row vector times a matrix.
[[maybe_unused]] void fake_product(GuestContext* ctx, u32 entry) {
    // Both operands are copied first, so the destination may alias either. For row vectors the
    // left matrix takes effect first.
    recording_fake(ctx, entry);
    Matrix l = read_matrix(ctx, arg<1>(ctx)), r = read_matrix(ctx, arg<2>(ctx));
    for (u32 i = 0; i < 4; ++i)
        for (u32 j = 0; j < 4; ++j) {
            f32 sum = 0;
            for (u32 k = 0; k < 4; ++k) sum += l.m[4 * i + k] * r.m[4 * k + j];
            st_f(ctx, arg<0>(ctx) + 16 * i + 4 * j, sum);
        }
}
// The fourth component weights the translation row: with w = 2 an x offset of 10 adds 20. The
// input is read in full before any store, so working in place is fine.
[[maybe_unused]] void fake_apply(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    Matrix m = read_matrix(ctx, arg<2>(ctx));
    f32 v[4], out[4];
    for (u32 i = 0; i < 4; ++i) v[i] = ld_f(ctx, arg<1>(ctx) + 4 * i);
    for (u32 j = 0; j < 4; ++j) out[j] = v[0] * m.m[j] + v[1] * m.m[4 + j] + v[2] * m.m[8 + j] + v[3] * m.m[12 + j];
    for (u32 j = 0; j < 4; ++j) st_f(ctx, arg<0>(ctx) + 4 * j, out[j]);
}
// The four components come in registers fpr[12] to fpr[15], while the destination is the first
// integer argument.
void fake_vec4(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, ctx->fpr[12 + i]);
}
// The vectors are copied during the call because the pointers may refer to the caller's stack,
// which is reused afterwards.
void fake_axis_set(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    Axis a{arg<0>(ctx), {}, {}};
    for (u32 i = 0; i < 4; ++i) a.d[i] = ld_f(ctx, arg<2>(ctx) + 4 * i), a.r[i] = ld_f(ctx, arg<3>(ctx) + 4 * i);
    g_axes.push_back(a);
}
// Keeps the matrix contents as well as the recorded pointer, since successive placements can pass
// the same temporary address.
void fake_placement(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    g_placed.push_back(read_matrix(ctx, arg<1>(ctx)));
}

class FactorySetupsTest : public FrameCoreTest {
protected:
    void SetUp() override {
        // The base set-up comes first, then the namespace-level lists are emptied, as they outlive
        // a single test.
        FrameCoreTest::SetUp();
        g_placed.clear();
        g_axes.clear();
        g_reset_ids.clear();
        // Two list-reset addresses share one fake, so tests can treat both alike.
        fake(0x001B50F0, fake_append);
        fake(0x001B5750, fake_list_reset);
        fake(0x001B4FF0, fake_list_reset);
        fake(0x001B56D0, fake_list_clear);
        fake(0x001ED2A0, fake_base_reset);
        fake(0x0013AEA0, fake_identity);
        fake(0x00164B80, fake_translation);
        fake(0x0013ADA0, fake_copy);
        fake(0x00180BE0, fake_scale);
        fake(0x0013AD00, fake_rotation);
        fake(0x002AD200, fake_cross);
        fake(0x0013E630, fake_vec4);
        fake(0x001811E0, fake_axis_set);
        fake(k_placement, fake_placement);
        // These routines are recorded without further effect. A test that needs the pointed-to
        // data installs its own fake over the entry afterwards.
        for (u32 a : {0x001EAC90u, 0x001EBB90u, 0x00180B40u, 0x0013AE00u, 0x00222680u, 0x001D2B40u, 0x001D27D0u,
                      0x001D5480u, 0x001CFA20u, 0x001CFC80u, 0x001EA760u, 0x002A2BB0u, 0x001B55D0u, 0x00152A10u,
                      0x001B1730u, 0x001B16A0u, 0x001B5170u})
            fake(a, recording_fake);
    }
    // An object of the size asked whose parts at every offset a test names carry table 1.
    u32 object(u32 bytes, std::initializer_list<u32> parts) {
        // The class-table word stands at +144 in the object but at +8 in each part; parts not
        // named here get no table.
        u32 o = mem(bytes);
        st<u32>(ctx(), o + 144, class_table(k_object_table));
        for (u32 p : parts) st<u32>(ctx(), o + p + 8, class_table(k_part_table));
        return o;
    }
    // Passes integer arguments alone; a method taking a float is called through call_ptr directly.
    u32 at(u32 address, u32 o, u32 a1 = 0, u32 a2 = 0) { return call_ptr(ctx(), address, 0x00100008u, o, a1, a2); }
    // Returns entries relative to the object, so a part at o + 384 reads as 384 wherever the
    // object was allocated.
    std::vector<u32> entries(u32 o) {
        std::vector<u32> out;
        for (s16 i = 0; i < ld<s16>(ctx(), o + 344); ++i) out.push_back(ld<u32>(ctx(), o + 204 + 4 * (u32)i) - o);
        return out;
    }
    // One argument of each recorded call, in call order. Pass the object as base to get part
    // offsets, or leave it 0 for plain values such as ids.
    std::vector<u32> args_of(u32 address, u32 index, u32 base = 0) {
        std::vector<u32> out;
        for (const Call& c : calls_to(address)) out.push_back(c.a[index] - base);
        return out;
    }
};

}  // namespace
