// Factory-class set-ups that place their parts once they are reset and listed: axis records of
// extended parts, a local placement matrix handed to a part, or a matrix written straight into an
// extended part's second matrix.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

// Builds 4x4 placement matrices in guest stack memory and delivers them to the parts of an object,
// either through a slot of the part's table or by writing them into the part's own fields. One
// Placement becomes a matrix in placements_matrix; the functions after it differ in where the
// result goes, and the product variant multiplies two of them. Orientation is separate: a
// direction plus its normalised cross product with a second vector. The set-ups at the end reset
// and list a part before they place it, and rely on factory_setup for the list itself.
GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // translation into row 3
GUEST_DECLARE_EU(func_00180B40);  // rotate about X by the angle at an address
GUEST_DECLARE(func_0013AE00);  // rotate about Y
GUEST_DECLARE(func_0013AD00);  // rotate about Z
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random next
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE_EU(func_00180BE0);  // scale by three floats at an address

namespace {

constexpr FactoryPartKind placements_cp = factory_common, placements_cpx = factory_common_ext;
// Holds for extended parts only: the 1472-byte kind keeps its id at +1412, inside the 64 bytes a
// matrix stored here would cover.
constexpr u32 placements_second_matrix = 1408;

// Used below as direction and reference pairs (z with x, y with z, y with minus z). The two must
// not be parallel, or their cross product is zero and leaves nothing to normalise.
constexpr f32 placements_z[3] = {0, 0, 1}, placements_x[3] = {1, 0, 0}, placements_y[3] = {0, 1, 0},
              placements_minus_z[3] = {0, 0, -1};

}  // namespace

// The placement matrix at m; `scratch` is 16 bytes for the translation vector.
void placements_matrix(GuestContext* ctx, u32 m, u32 scratch, const Placement& p, u32 ra) {
    // Done for every kind, so m may be a stack slot with old contents.
    call(ctx, func_0013AEA0, ra, m);
    switch (p.kind) {
        case placement_t:
            // The translation is passed by guest address, so it has to be laid out in memory
            // first. Rotations leave scratch untouched.
            st_f(ctx, scratch, p.x);
            st_f(ctx, scratch + 4, p.y);
            st_f(ctx, scratch + 8, p.z);
            st_f(ctx, scratch + 12, 1.0f);
            call(ctx, func_00164B80, ra, m, scratch);
            break;
        // p.angle is the guest address of a float, not the angle. The callee reads it during this
        // call, so the float must be in place before the matrix is built.
        case placement_rx: call(ctx, func_00180B40, ra, m, p.angle); break;
        case placement_ry: call(ctx, func_0013AE00, ra, m, p.angle); break;
        case placement_rz: call(ctx, func_0013AD00, ra, m, p.angle); break;
        case placement_s:
            // A scale needs the 16 bytes of scratch as well, just like a translation.
            st_f(ctx, scratch, p.x);
            st_f(ctx, scratch + 4, p.y);
            st_f(ctx, scratch + 8, p.z);
            st_f(ctx, scratch + 12, 1.0f);
            call(ctx, func_00180BE0, ra, m, scratch);
            break;
    }
}

// M(part; p): the matrix copied and handed to the part's slot +336.
void placements_local(GuestContext* ctx, u32 part, const Placement& p, u32 ra) {
    // Slot +336 is for the common and extended parts; a drawable takes its matrix through +208 and
    // has to use placements_to_slot directly.
    placements_to_slot(ctx, part, factory_slot_placement, p, ra);
}

// S(part; p): the matrix stored into the extended part's second matrix, no call.
void placements_second(GuestContext* ctx, u32 part, const Placement& p, u32 ra) {
    // 64 bytes for the matrix, then 16 at 0x40 for the scratch vector.
    Frame f(ctx, 0x50);
    u32 m = f.at(0);
    placements_matrix(ctx, m, f.at(0x40), p, ra);
    // Sixteen words fill +1408 to +1471 and stop right before the direction vector, which
    // func_001F41E0 writes at +1472 of an extended part.
    fma_copy_words(ctx, part + placements_second_matrix, m, 16);
}

void placements_to_slot(GuestContext* ctx, u32 part, u32 slot, const Placement& p, u32 ra) {
    Frame f(ctx, 0x90);
    u32 m = f.at(0), copy = f.at(0x40);
    placements_matrix(ctx, m, f.at(0x80), p, ra);
    call(ctx, func_0013ADA0, ra, copy, m);
    // The slot receives the address of the copy in this frame, which is good only while the call
    // runs.
    vcall(ctx, part, factory_part_vtable, slot, ra, copy);
}

void placements_store(GuestContext* ctx, u32 matrix, const Placement& p, u32 ra) {
    Frame f(ctx, 0x90);
    u32 m = f.at(0), copy = f.at(0x40);
    placements_matrix(ctx, m, f.at(0x80), p, ra);
    call(ctx, func_0013ADA0, ra, copy, m);
    // Four rows of 16 bytes, the whole matrix.
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st128(ctx, matrix + 16 * i, ld128(ctx, copy + 16 * i));
    }
}

void placements_product_at(GuestContext* ctx, u32 q, const Placement& left, const Placement& right, u32 ra) {
    Frame f(ctx, 0x150);
    // Five matrices of 64 bytes and one vector make up the 0x150 bytes. Both builds can share
    // scratch because the first has already gone into m when the second begins.
    u32 m = f.at(0), r = f.at(0x40), l = f.at(0x80), p = f.at(0xC0), n = f.at(0x100), scratch = f.at(0x140);
    placements_matrix(ctx, m, scratch, right, ra);
    call(ctx, func_0013ADA0, ra, r, m);
    placements_matrix(ctx, n, scratch, left, ra);
    call(ctx, func_0013ADA0, ra, l, n);
    // The product is formed in p, apart from its operands. The rows copied below then replace the
    // whole identity put into q, so q ends up holding the product alone.
    call(ctx, func_002ABB90, ra, p, l, r);
    call(ctx, func_002AC130, ra, q);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st128(ctx, q + 16 * i, ld128(ctx, p + 16 * i));
    }
}

void placements_product(GuestContext* ctx, u32 part, const Placement& left, const Placement& right, u32 ra) {
    Frame f(ctx, 0x40);
    placements_product_at(ctx, f.at(0), left, right, ra);
    vcall(ctx, part, factory_part_vtable, factory_slot_placement, ra, f.at(0));
}

void factory_orient_inline(GuestContext* ctx, u32 part, u32 flag_at, u32 direction_at, u32 normal_at, u32 a, u32 b, u32 ra) {
    Frame f(ctx, 0x20);
    u32 t = f.at(0), n = f.at(0x10);
    st<u8>(ctx, part + flag_at, 1);
    // The direction is written before a and b are read for the cross product, so b must not point
    // at the part's own direction field.
    fma_copy_words(ctx, part + direction_at, a, 4);
    // With a = (0, 0, 1) and b = (1, 0, 0) the cross product is (0, 1, 0). It is normalised on the
    // stack, and the part receives only the finished vector.
    call(ctx, func_002AD200, ra, t, a, b);
    fma_copy_words(ctx, n, t, 4);
    call(ctx, func_002AD410, ra, n);
    fma_copy_words(ctx, part + normal_at, n, 4);
}

void factory_orient_const(GuestContext* ctx, u32 part, u32 flag_at, u32 direction_at, u32 normal_at, const f32 a[3],
                          const f32 b[3], u32 ra) {
    Frame f(ctx, 0x20);
    u32 va = f.at(0), vb = f.at(0x10);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        st_f(ctx, va + 4 * i, a[i]);
        st_f(ctx, vb + 4 * i, b[i]);
    }
    st_f(ctx, va + 12, 1.0f);
    st_f(ctx, vb + 12, 1.0f);
    factory_orient_inline(ctx, part, flag_at, direction_at, normal_at, va, vb, ra);
}

void factory_stretch(GuestContext* ctx, u32 o, f32 x, const Stretch& s, u32 ra) {
    // With knee 4, far_div 2, far_rate 1 and tip_back 1: x = 2 gives near 0.5 and t 0, so the far
    // pieces are flat and stand at 4; x = 6 gives near 1 and t 1, the far pieces start at 5 and
    // the tip stands at 5. At x = knee both branches agree on near 1 and t 0, so nothing jumps. x
    // is not clamped, and far_div must not be zero.
    f32 near = 1.0f, t = 0.0f;
    if (x < s.knee)
        near = fdiv(x, s.knee);
    else
        t = fdiv(fsub(x, s.knee), s.far_div);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    static constexpr u32 nears[] = {352, 5696}, fars[] = {1616, 6960};
    placements_store(ctx, m, placements_s(1.0f, 1.0f, near), ra);
    for (u32 p : nears) {
        poll(ctx);
        // +416 is the drawable's own matrix, written directly without a call; for the first near
        // piece that is object + 768.
        fma_copy_words(ctx, o + p + 416, m, 16);
    }
    // m is reused, so the near pieces must have their copy by now. The scale is the left operand
    // and the translation the right; swapping them would change whether the offset itself is
    // scaled by t.
    placements_product_at(ctx, m, placements_s(1.0f, 1.0f, t), placements_t(0, 0, fadd(s.knee, fmul(s.far_rate, t))), ra);
    for (u32 p : fars) {
        poll(ctx);
        fma_copy_words(ctx, o + p + 416, m, 16);
    }
    placements_to_slot(ctx, o + 2880, 208, placements_t(0, 0, fsub(x, s.tip_back)), ra);
}

// A(part; d, r): the axis record through the extended base's setter.
void placements_axis(GuestContext* ctx, u32 part, const f32 d[3], const f32 r[3], u32 ra) {
    Frame f(ctx, 0x20);
    u32 direction = f.at(0), reference = f.at(0x10);
    // The fourth component is 1.0 in both vectors, which live on the stack only for the setter
    // call.
    call(ctx, func_0013E630, ra, direction, d[0], d[1], d[2], 1.0f);
    call(ctx, func_0013E630, ra, reference, r[0], r[1], r[2], 1.0f);
    call(ctx, func_001811E0, ra, part, 1u, direction, reference);
}

GUEST_FUNCTION_EU(0x001F3D60, 0x110, func_001F3D60) {
    u32 o = arg<0>(ctx);
    // Extended parts lie 1600 bytes apart: 384 + 1600 = 1984.
    static constexpr FactorySetupPart parts[] = {{384, placements_cpx, 3}, {1984, placements_cpx, 4}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, placements_z, placements_x, self);
    placements_axis(ctx, o + 1984, placements_z, placements_x, self);
}

GUEST_FUNCTION_EU(0x001F41E0, 0x150, func_001F41E0) {
    u32 o = arg<0>(ctx);
    // The list is reset by hand because here the first part is placed before the second is reset,
    // an order factory_setup cannot give.
    call(ctx, func_001B5750, self, o);
    factory_part_setup(ctx, o, {3392, placements_cp, 0}, self);
    placements_local(ctx, o + 3392, placements_t(0, -0.5f, 0), self);
    factory_part_setup(ctx, o, {4800, placements_cpx, 1}, self);
    // Writes flag, direction and axis straight into the part. Direction y crossed with reference z
    // stores the axis (1, 0, 0).
    factory_drawable_axis(ctx, o + 4800, 1504, 1472, 1488, placements_y, placements_z, self);
    placements_local(ctx, o + 4800, placements_r(placement_rx, 0x004FFC30), self);
}

GUEST_FUNCTION_EU(0x001F4B90, 0x200, func_001F4B90) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {
        {384, placements_cpx, 16}, {1984, placements_cpx, 17}, {3584, placements_cpx, 18}, {5184, placements_cpx, 19}};
    factory_setup(ctx, o, parts, self);
    // Walks the same row as the set-up, so offsets are kept in one place.
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        placements_axis(ctx, o + p.offset, placements_y, placements_minus_z, self);
    }
}

GUEST_FUNCTION_EU(0x001F5390, 0x150, func_001F5390) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cp, 0}, {1792, placements_cp, 1}, {3200, placements_cp, 2}};
    factory_setup(ctx, o, parts, self);
    // The three parts stand at -2, 1 and 2 along z, so the gaps are 3 and 1, not even.
    placements_local(ctx, o + 384, placements_t(0, 0, -2.0f), self);
    placements_local(ctx, o + 1792, placements_t(0, 0, 1.0f), self);
    placements_local(ctx, o + 3200, placements_t(0, 0, 2.0f), self);
}

GUEST_FUNCTION_EU(0x001F5520, 0x70, func_001F5520) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cp, 16}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_r(placement_rx, 0x004FFC2C), self);
}

GUEST_FUNCTION_EU(0x001F55D0, 0x70, func_001F55D0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cp, 15}};
    factory_setup(ctx, o, parts, self);
    placements_local(ctx, o + 384, placements_r(placement_ry, 0x004FFC28), self);
}

GUEST_FUNCTION_EU(0x001F5690, 0xA0, func_001F5690) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cp, 10}, {1792, placements_cp, 14}};
    factory_setup(ctx, o, parts, self);
    // Only the second part is moved; the first keeps what its reset gave it.
    placements_local(ctx, o + 1792, placements_t(0, 0, 8.0f), self);
}

GUEST_FUNCTION_EU(0x001F5790, 0x130, func_001F5790) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cpx, 11}, {1984, placements_cpx, 12}, {3584, placements_cpx, 13}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, placements_y, placements_minus_z, self);
    placements_axis(ctx, o + 3584, placements_y, placements_minus_z, self);  // the middle part gets none
}

GUEST_FUNCTION_EU(0x001F5A00, 0x350, func_001F5A00) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {
        {384, placements_cpx, 2}, {1984, placements_cpx, 3}, {3584, placements_cpx, 4}, {5184, placements_cpx, 5}};
    factory_setup(ctx, o, parts, self);
    // Two passes: the four axis records are finished before the first matrix is written.
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        placements_axis(ctx, o + p.offset, placements_z, placements_x, self);
    }
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        placements_second(ctx, o + p.offset, placements_t(0, 0, -6.0f), self);
    }
}

GUEST_FUNCTION_EU(0x001F6080, 0xE0, func_001F6080) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cpx, 17}};
    factory_setup(ctx, o, parts, self);
    // A fresh angle in [0, pi] at every set-up, read by the rotation through its address.
    u32 r = call(ctx, func_00194460, self);
    // The random word times 2^-32 gives a fraction, then times pi: 0x80000000 becomes 0.5 and so
    // about 1.5708. The float is put in guest memory because a rotation carries only an address,
    // and this frame must outlast placements_second.
    Frame f(ctx, 0x10);
    u32 angle = f.at(0);
    st_f(ctx, angle, fmul(fmul((f32)r, 2.3283064e-10f), 3.1415927f));
    placements_second(ctx, o + 384, placements_r(placement_rz, angle), self);
}

GUEST_FUNCTION_EU(0x001F6160, 0xD0, func_001F6160) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cp, 16}, {1792, placements_cpx, 20}};
    factory_setup(ctx, o, parts, self);
    // Only the extended part is turned, through its second matrix; the value 4.0 then goes to both
    // parts.
    placements_second(ctx, o + 1792, placements_r(placement_ry, 0x004FFC24), self);
    vcall(ctx, o + 384, factory_part_vtable, factory_slot_phase, self, 4.0f);
    vcall(ctx, o + 1792, factory_part_vtable, factory_slot_phase, self, 4.0f);
}

GUEST_FUNCTION_EU(0x001F6290, 0xC0, func_001F6290) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, placements_cp, 13}, {1792, placements_cp, 14}, {3200, placements_cp, 15}};
    factory_setup(ctx, o, parts, self);
    // Lowers the first part by half a unit; the other two are not placed here.
    placements_local(ctx, o + 384, placements_t(0, -0.5f, 0), self);
}

GUEST_FUNCTION_EU(0x001F63A0, 0xD0, func_001F63A0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, factory_base_1472, 8}, {1856, factory_base_1472, 9}};
    factory_setup(ctx, o, parts, self);
    // 1792 and 3264 are the same byte, +1408, of the parts at 384 and 1856. This kind has no
    // second matrix there, so placements_second must not be used on it: it would overwrite this
    // byte and the id at +1412.
    st<u8>(ctx, o + 1792, 1);
    st<u8>(ctx, o + 3264, 1);
    placements_local(ctx, o + 384, placements_r(placement_rx, 0x004FFC1C), self);
    placements_local(ctx, o + 1856, placements_r(placement_rx, 0x004FFC20), self);
}

}  // namespace guest
