/*
 * Prepares guest memory and fake functions so that the object classes can run on their own. SetUp
 * first collects the addresses to fake in preset_fakes, then runs CoTest::SetUp, and only after
 * that fills the test tables and gives the matrix and vector routines a host action. Those actions
 * work on guest memory through small helpers for row-major 4 x 4 matrices. The remaining methods
 * build a test object and turn recorded calls and list entries back into offsets from it.
 */
#include "tests/guest/common_object/co26_fixture.h"

#include <cmath>

namespace co_test {

using namespace guest;

namespace {
// The functions of other areas that guest/common_object and its core call.
constexpr u32 k_other_callees[] = {
#include "tests/guest/common_object/co26_callees.inc"
};
}  // namespace

namespace {
// The sums are gathered in r and reach guest memory at the end, so `to` may be the same matrix as
// a or b; co26_turn relies on that.
void co26_product(GuestContext* c, u32 to, u32 a, u32 b) {
    f32 r[16];
    for (u32 i = 0; i < 4; ++i)
        for (u32 j = 0; j < 4; ++j) {
            f32 sum = 0.0f;
            for (u32 k = 0; k < 4; ++k) sum += ld_f(c, a + 16 * i + 4 * k) * ld_f(c, b + 16 * k + 4 * j);
            r[4 * i + j] = sum;
        }
    for (u32 i = 0; i < 16; ++i) st_f(c, to + 4 * i, r[i]);
}
void co26_copy(GuestContext* c, u32 to, u32 from) {
    for (u32 i = 0; i < 16; ++i) st<u32>(c, to + 4 * i, ld<u32>(c, from + 4 * i));
}
// M := R x M for the rotation R with the cosine and sine at (p, p), (p, q), (q, p), (q, q).
void co26_turn(GuestContext* c, u32 m, f32 angle, u32 p, u32 q, bool y) {
    f32 r[16];
    for (u32 i = 0; i < 16; ++i) r[i] = i % 5 == 0 ? 1.0f : 0.0f;
    f32 cs = std::cos(angle), sn = std::sin(angle);
    r[5 * p] = cs;
    r[5 * q] = cs;
    // With (p, q) = (0, 1) and y false, element 1 becomes sin and element 4 becomes -sin; y true
    // swaps the two signs.
    r[4 * p + q] = y ? -sn : sn;
    r[4 * q + p] = y ? sn : -sn;
    // co26_product reads its operands from guest memory, so the rotation has to be stored there
    // first. Each turn overwrites the 64 bytes from 0x3800, which lie past both test tables.
    u32 tmp = 0x00003800;
    for (u32 i = 0; i < 16; ++i) st_f(c, tmp + 4 * i, r[i]);
    co26_product(c, m, tmp, m);
}
}  // namespace

void Co26Test::SetUp() {
    for (u32 a : k_other_callees)
        if (a != 0x00100670 && a != 0x00100530 && a != 0x001004B0) preset_fakes.push_back(a);
    preset_fakes.push_back(VSLOT);
    for (u32 s = 0; s < 0x200; s += 4) preset_fakes.push_back(PART_SLOT + s);
    for (u32 s = 0; s < 0x100; s += 4) preset_fakes.push_back(OBJECT_SLOT + s);
    CoTest::SetUp();
    for (u32 a = 0x004C8000; a < 0x004D2000; a += 4) st<u32>(ctx(), a, VSLOT);
    for (u32 s = 0; s < 0x200; s += 4) st<u32>(ctx(), PART_TABLE + s, PART_SLOT + s);
    for (u32 s = 0; s < 0x100; s += 4) st<u32>(ctx(), OBJECT_TABLE + s, OBJECT_SLOT + s);
    // The matrix and vector routines of other areas, done on the host.
    auto identity = [](GuestContext* c) { put_identity(c, arg<0>(c)); ret(c, arg<0>(c)); };
    fake_do(0x0013AEA0, identity);
    fake_do(0x002AC130, identity);
    fake_do(0x0013ADA0, [](GuestContext* c) { co26_copy(c, arg<0>(c), arg<1>(c)); ret(c, arg<0>(c)); });
    fake_do(0x002ABB90, [](GuestContext* c) { co26_product(c, arg<0>(c), arg<1>(c), arg<2>(c)); });
    // The operands are swapped here: argument 2 is the left matrix, while the routine above takes
    // argument 1 as the left one.
    fake_do(0x00106578, [](GuestContext* c) { co26_product(c, arg<0>(c), arg<2>(c), arg<1>(c)); });
    fake_do(0x0013AD00, [](GuestContext* c) { co26_turn(c, arg<0>(c), ld_f(c, arg<1>(c)), 0, 1, false); });
    fake_do(0x0013AE00, [](GuestContext* c) { co26_turn(c, arg<0>(c), ld_f(c, arg<1>(c)), 0, 2, true); });
    // Writes just the four elements of a turn about X, so the matrix must already hold the other
    // twelve. The angle arrives in a float register, not through a pointer as in the two turns
    // above.
    fake_do(0x002AC0A0, [](GuestContext* c) {
        u32 m = arg<0>(c);
        f32 a = arg_f<0>(c);
        st_f(c, m + 20, std::cos(a));
        st_f(c, m + 24, std::sin(a));
        st_f(c, m + 36, -std::sin(a));
        st_f(c, m + 40, std::cos(a));
    });
    fake_do(0x00164B80, [](GuestContext* c) {
        for (u32 i = 0; i < 4; ++i) st<u32>(c, arg<0>(c) + 48 + 4 * i, ld<u32>(c, arg<1>(c) + 4 * i));
    });
    fake_do(0x0013E630, [](GuestContext* c) {
        put_vector(c, arg<0>(c), arg_f<0>(c), arg_f<1>(c), arg_f<2>(c), arg_f<3>(c));
        ret(c, arg<0>(c));
    });
    fake_do(0x002AC180, [](GuestContext* c) {
        u32 m = arg<0>(c), sp = reg(c, SP);
        for (u32 i = 0; i < 8; ++i) st_f(c, m + 4 * i, c->fpr[12 + i]);
        // Rows 2 and 3 come from the stack, where each float takes the first word of an 8-byte
        // slot.
        for (u32 i = 0; i < 8; ++i) st<u32>(c, m + 32 + 4 * i, ld<u32>(c, sp + 8 * i));
        ret(c, m);
    });
    // The cross product and the normalisation of the axis setter.
    fake_do(0x002AD200, [](GuestContext* c) {
        u32 r = arg<0>(c), a = arg<1>(c), b = arg<2>(c);
        f32 ax = ld_f(c, a), ay = ld_f(c, a + 4), az = ld_f(c, a + 8), bx = ld_f(c, b), by = ld_f(c, b + 4), bz = ld_f(c, b + 8);
        put_vector(c, r, ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx, 1.0f);
    });
    fake(0x002AD410);
}

u32 Co26Test::factory(u32 bytes, std::initializer_list<u32> parts) {
    u32 o = mem(bytes);
    st<u32>(ctx(), o + 144, OBJECT_TABLE);
    for (u32 p : parts) st<u32>(ctx(), o + p + 8, PART_TABLE);
    return o;
}

std::vector<u32> Co26Test::slot_parts(u32 slot, u32 object) const {
    std::vector<u32> out;
    for (const Call& c : slot_calls(slot)) out.push_back(c.a[0] - object);
    return out;
}

// The differences are unsigned, so a part held outside the object still gives a definite value
// that a test can compare with part - object.
std::vector<u32> Co26Test::listed(u32 object) {
    std::vector<u32> out;
    for (s32 i = 0; i < PartList::count.get(ctx(), object); ++i) out.push_back(PartList::entry(ctx(), object, i) - object);
    return out;
}

void Co26Test::empty_list(u32 object) { PartList::count.set(ctx(), object, 0); }

}  // namespace co_test
